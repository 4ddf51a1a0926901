// The XML exchange commands of the competition window: the export of the whole database, of one
// task and of one task's results, and the import of task results. The window asks for the task
// and the file, shows progress and tells a failure; writing and reading the documents is the
// data store's work.
#pragma once

namespace Commands {

// Registers "mnuFileExportDB", "mnuFileExportTask", "mnuFileExportTaskResult" and
// "mnuFileImportTaskResult" with the competition window.
void RegisterExchangeCommands();

// The exchange commands, the main window's imports (ImportCommands.h) and New (NewCommand.h):
// the one registration of the file commands at start-up.
void RegisterFileCommands();

} // namespace Commands
