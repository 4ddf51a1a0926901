// The New command of the main window: the kind of file is asked in FileNewForm, the wizard of
// that kind builds the file, and the new file opens in a competition window. The command is
// offered while at least one wizard is registered.
#pragma once

class MainForm;

namespace Commands {

// Registers "mnuFileNew" with the main window when a wizard is registered, and takes it back
// otherwise. Called after the wizards have registered, before the main window loads.
void RegisterNewCommand();

void mnuFileNew_Click(MainForm& frame);

} // namespace Commands
