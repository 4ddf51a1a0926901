// Fills the command hooks of the main window and the competition window. Called once at
// start-up, before the main window loads.
#pragma once

namespace Commands {
void RegisterCommands();
}
