// Registers the wizards with the New command and the import dialogs with the import commands.
// Called once at start-up, before the main window loads.
#pragma once

namespace Wizards {
void RegisterWizards();
}
