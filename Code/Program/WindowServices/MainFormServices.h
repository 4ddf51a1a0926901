// The program-wide values and shared windows that the main window and its dialogs use, as one
// short list over the start-up module and the shared small windows, so the frame reads like
// its design and names each service once.
#pragma once

#include <QString>

#include <functional>

class CLanguage;
class CSettings;
namespace Automation {
class Error;
class IBusyCursor;
class IMessageBox;
}

namespace Shell {

CSettings& Settings();
CLanguage& Language();
QString AppFolder();
QString DataFolder();
QString TemplateDatabasePath();

Automation::IMessageBox& MessageBox();
Automation::IBusyCursor* BusyCursor();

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

// Tells the launcher named on the command line, once, that the program has started.
void NotifyLauncher();

// Makes the report plug-in and the formula plug-ins anew for the current language and puts
// them in place only when all were made; on a failure the old ones stay, the error box says
// why, and the result is false.
bool ReloadPlugins();

} // namespace Shell
