// The file name of a new database file (see WizardFileName.h).
#include "WizardFileName.h"

#include "WizardScratch.h"

#include <FileIdentity.h>
#include <modMain.h>
#include <modTools.h>

#include <Automation/FileLock.h>
#include <Automation/SafeFile.h>
#include <Automation/UserInterface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace WizardFileName {

Examined Examine(const QString& typed, const QString& dataFolder, const QStringList& openPaths)
{
    Examined result;
    if (typed.trimmed().isEmpty()) {
        result.verdict = FileNameMissing;
        return result;
    }
    if (typed.contains(QLatin1Char('\\')) || typed.contains(QLatin1Char('/'))) {
        result.verdict = FileNameWrong;
        return result;
    }
    QString name = typed;
    if (!name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        name += QLatin1String(".mdb");
    result.path = modTools::CombinePath(dataFolder, name);
    const QFileInfo file(result.path);
    if (CWizardScratchFile::IsScratchName(file.absoluteFilePath(), QFileInfo(modMain::WizardScratchPath).absoluteFilePath())
        || IsSameFile(result.path, modMain::WizardScratchPath)) {
        result.verdict = FileNameScratch;
        return result;
    }
    // A link that names nothing is a name taken all the same: the new file would be made where
    // it points, in a folder that may not exist.
    if (!file.exists() && !file.isSymLink())
        return result;
    for (const QString& open : openPaths)
        if (IsSameFile(open, result.path)) {
            result.verdict = FileNameOpen;
            return result;
        }
    result.verdict = FileNameExists;
    return result;
}

QString NewFileFolderRefusal(const QString& folder)
{
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        return QString();
    const int cause = errno;
    return QStringLiteral("the folder '%1', in which the program makes its new files, cannot be written here (%2)")
        .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(cause)));
}

std::optional<QString> Check(const QString& typed, const QString& dataFolder, const QStringList& openPaths,
                             const QString& formName)
{
    const Examined examined = Examine(typed, dataFolder, openPaths);
    CLanguage& language = *modMain::AppLanguage;
    Automation::IMessageBox& box = modMain::AppMessageBox();
    const auto show = [&](const QString& id, const QString& param) {
        box.MsgBox(language.BuildMessage(id, Automation::Variant(param)),
                   Automation::vbExclamation | Automation::vbOKOnly);
    };
    const QString displayName = language.LoadControlName(formName, QStringLiteral("txtFileName"));
    switch (examined.verdict) {
    case FileNameMissing:
        show(QStringLiteral("MessageMissingValue"), displayName);
        return std::nullopt;
    case FileNameWrong:
        show(QStringLiteral("MessageWrongFileName"), displayName);
        return std::nullopt;
    case FileNameOpen:
        show(QStringLiteral("MessageNewFileOpen"), examined.path);
        return std::nullopt;
    case FileNameScratch:
        show(QStringLiteral("MessageNewFileScratch"), examined.path);
        return std::nullopt;
    case FileNameExists:
        // Only a file can be replaced: a folder of the name (or a device, a pipe) would be
        // offered and then refuse the rename, after every page was filled.
        if (const QFileInfo existing(examined.path); existing.isDir() || !existing.isFile()) {
            show(QStringLiteral("MessageNewFileNotReplaced"),
                 QString::fromLatin1(existing.isDir() ? "'%1' is a folder" : "'%1' is no file")
                     .arg(QDir::toNativeSeparators(examined.path)));
            return std::nullopt;
        }
        // A file this user may not replace is said before the question, whose Yes could only
        // end in that refusal; the page stays open for another name.
        if (const QString why = Automation::ReplaceRefusal(examined.path); !why.isEmpty()) {
            show(QStringLiteral("MessageNewFileNotReplaced"), why);
            return std::nullopt;
        }
        // Nor is a file another copy of the program holds open: the final rename refuses it.
        if (const Automation::FileLock held(examined.path); !held.IsHeld() && !held.Owner().isEmpty()) {
            show(QStringLiteral("MessageNewFileNotReplaced"),
                 QStringLiteral("'%1' is open in another copy of the program (%2)")
                     .arg(QDir::toNativeSeparators(examined.path), held.Owner()));
            return std::nullopt;
        }
        if (box.MsgBox(language.BuildMessage(QStringLiteral("QuestionFileOverwrite"), Automation::Variant(examined.path)),
                       Automation::vbQuestion | Automation::vbYesNo)
            != Automation::vbYes)
            return std::nullopt;
        return examined.path;
    case FileNameOK:
        // The folder may have been closed since the wizard began.
        if (const QString why = NewFileFolderRefusal(QFileInfo(examined.path).absolutePath()); !why.isEmpty()) {
            show(QStringLiteral("MessageNewFileNotMade"), why);
            return std::nullopt;
        }
        break;
    }
    return examined.path;
}

} // namespace WizardFileName
