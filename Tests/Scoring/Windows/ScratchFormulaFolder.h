// A scratch application folder holding the build's formula modules and their language files, with
// the modules loaded from it by the program's plug-in discovery. A module's settings and its
// cross-reference file live in its own folder, so whatever a test or the gallery does to them
// never reaches the build's application folder.
#pragma once

#include <FormulaPlugins.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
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
    QTemporaryDir dir;
    FormulaCollection formulas;
};

// Answers the cross-reference maker's file choice with path as a user would type it. Typed, the
// answer does not wait for the dialog to finish listing its folder, which selectFile does.
inline void ChooseFile(QFileDialog* choice, const QString& path)
{
    if (auto* name = choice->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        choice->selectFile(path);
    static_cast<QDialog*>(choice)->done(QDialog::Accepted);
}
