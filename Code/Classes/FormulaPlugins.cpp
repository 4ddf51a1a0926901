// Finding, loading and keying the formula plug-ins of a folder (see FormulaPlugins.h).
#include "FormulaPlugins.h"

#include <Com/Module.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>

FormulaCollection LoadFormulaPlugins(const QString& folder)
{
    const QDir dir(folder);
    // Name filters match without regard to letter case unless told otherwise, as the old
    // system's file search did.
    const QStringList names =
        dir.entryList({QStringLiteral("VXFormula*.so")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    FormulaCollection formulas;
    QHash<QString, QString> fileOfKey;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const QString progId = QFileInfo(name).completeBaseName() + QStringLiteral(".CMain");
        std::shared_ptr<IVXFormula> formula = Com::QueryInterface<IVXFormula>(
            Com::Module::Load(path)->CreateObject(QStringLiteral("CMain")), progId + QStringLiteral(" of ") + path);
        const QString key = QString::number(formula->FormulaID());
        // The collection's own error would not say which two files collide.
        if (fileOfKey.contains(key))
            Automation::Raise(Automation::errKeyAlreadyAssociated, QStringLiteral("VXClasses.LoadFormulaPlugins"),
                              QStringLiteral("The formula identifier %1 of %2 is already that of %3")
                                  .arg(key, path, fileOfKey.value(key)));
        formulas.Add(formula, key);
        fileOfKey.insert(key, path);
    }
    return formulas;
}
