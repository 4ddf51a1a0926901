// The three imports of the main window's File menu, which bring data from outside into database
// files without opening a competition window: the conversion of a database of an earlier
// version of the program into a new competition file, the pilots of an XML exchange file and
// the turnpoints of an XML exchange file or a waypoint file into an existing file. Each command
// shows its source and target dialog, then runs its worker behind a progress window, and
// afterwards offers the import log when one exists.
#pragma once

#include <QString>
#include <QStringList>

class MainForm;

namespace Commands {

// The scratch file of the conversion, relative to the working folder (the application folder):
// written by the export of the old file, read by the import into the new one, left in place.
inline constexpr char ConversionScratchFile[] = "VexalDB.xml";

// Registers each import with the main window while its dialog is registered, and takes it back
// otherwise. Called after the import dialogs have registered, before the main window loads.
void RegisterImportCommands();

void mnuFileImport_Click(MainForm& frame);
void mnuFileImportPilot_Click(MainForm& frame);
void mnuFileImportTurnpoint_Click(MainForm& frame);

// The workers. Each tells its own failures (a warning or the error box) and raises nothing.
//
// The new competition is built under a name of its own in the target's folder and takes the
// target's place only when the whole file has been read in, so a failed conversion leaves an
// existing target as it was, even when the target is the source file itself.
void ImportVexal4(const QString& strImportPath, const QString& strOutputPath);
void ImportPilots(const QString& strDatabasePath, const QString& strImportPath);
// An XML exchange file when the extension of the file name is "XML" in any letter case,
// otherwise (another extension or none) a waypoint file. A waypoint file is asked about once,
// before anything is written, when it would overwrite turnpoints of the file.
void ImportTurnpoint(const QString& strDatabasePath, const QString& strImportPath);

// The names an import's message lists: the first ten, and " ..." when there are more.
QString FirstNames(const QStringList& names);

} // namespace Commands
