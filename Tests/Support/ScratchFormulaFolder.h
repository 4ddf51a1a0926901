// A scratch application folder holding the build's formula modules and their language files, with
// the modules loaded from it by the program's plug-in discovery. A module's settings and its
// cross-reference file live in its own folder, so whatever a test or the gallery does to them
// never reaches the build's application folder, which every other test reads.
#pragma once

#include <FormulaPlugins.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct ScratchFormulaFolder {
    ScratchFormulaFolder()
    {
        const QDir build(QStringLiteral(VX_APP_DIR));
        for (const QString& name : build.entryList({QStringLiteral("VXFormula*.so"), QStringLiteral("VXLang*.eng")},
                                                   QDir::Files))
            QFile::copy(build.filePath(name), dir.filePath(name));
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        formulas = LoadFormulaPlugins(dir.path());
    }
    QString Path() const { return dir.path(); }

    QTemporaryDir dir;
    FormulaCollection formulas;
};

// The scratch folder a test program loads the formula modules from, made on first use and kept
// until the program ends.
inline ScratchFormulaFolder& TestFormulaFolder()
{
    static ScratchFormulaFolder folder;
    return folder;
}
