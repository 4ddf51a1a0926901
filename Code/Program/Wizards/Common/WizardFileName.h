// The file name of a new competition or catalogue, as the wizards' last page takes it: a name in
// the data folder, ".mdb" appended unless it ends so in any letter case, blanks kept as typed.
// A name holding "\" or "/" is refused, so a typed name never leaves the data folder. A path
// open in a competition window of the program is refused as well: on Linux the new file would
// replace it under the open window, whose later saves would go into the replaced file. So are the
// wizards' scratch names, since a run or a later start would replace or remove a file of one.
// A name that is a folder is refused: only a file can be replaced.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace WizardFileName {

enum enumFileNameVerdict {
    FileNameOK = 0,
    FileNameMissing = 1, // nothing but blanks
    FileNameWrong = 2,   // a folder separator in it
    FileNameOpen = 3,    // the file is open in a competition window
    FileNameExists = 4,  // another file has that name: the user is asked
    FileNameScratch = 5, // a name of the wizards' scratch files
};

struct Examined {
    enumFileNameVerdict verdict = FileNameOK;
    // The full path the name stands for; empty for a missing or wrong name.
    QString path;
};

// The verdict on a typed name, without asking anything. openPaths are compared as files, the
// way the main window tells whether a file is open.
Examined Examine(const QString& typed, const QString& dataFolder, const QStringList& openPaths);

// Why no new file can be made in the folder (it cannot be written, or it is gone), as the end of
// a sentence; empty when it can.
QString NewFileFolderRefusal(const QString& folder);

// The check of a wizard's file page, whose language section is formName: the message of a
// refused name (a file of that name this user may not replace, a folder he may not write among
// them), the overwrite question for an existing file. The path when the page may finish,
// nothing when it stays open.
std::optional<QString> Check(const QString& typed, const QString& dataFolder, const QStringList& openPaths,
                             const QString& formName);

} // namespace WizardFileName
