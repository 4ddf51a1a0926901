// The services of the main window and its dialogs that do more than read a program-wide value:
// the help display, the error box and its guard, and the plug-ins made anew for a language. The
// values themselves (settings, language, folders, message box) are read from modMain.
#pragma once

#include <QString>

#include <functional>

namespace Automation {
class Error;
}

namespace Shell {

// The help file at a help context of the frame's commands; without one, its first page.
void ShowHelp(int context = 0);
// Where the frame's help commands go: the program's help display unless a test put its own
// recorder in place (an empty function puts the help display back).
using HelpDisplay = std::function<void(int context)>;
void SetHelpDisplay(HelpDisplay display);

// The error box; with resume the user may go on, otherwise (or on No) the program ends.
void ShowUnhandledError(const Automation::Error& error, const QString& message, const QString& source, bool resume);
// Runs a window event's handler; an error it lets escape goes to the error box with resume.
void Guard(const QString& source, const std::function<void()>& handler);

// Makes the report plug-in and the formula plug-ins anew for the current language and puts
// them in place only when all were made; on a failure the old ones stay, the error box says
// why, and the result is false.
bool ReloadPlugins();

} // namespace Shell
