// The one help display of the program: every Help button and the F1 key open the help file that
// start-up chose (modMain::HelpFilePath) with the desktop's viewer, at a help context number.
// A window gives its context number in the dynamic property "HelpContextID" (on itself or on a
// control, the nearest one from the focused control outwards counts); F1 looks it up there.
#pragma once

class QWidget;

namespace modHelp {

inline constexpr char HelpContextProperty[] = "HelpContextID";

// Opens the help file at the context number (0: its start). A help file that is not installed
// is said in a message box instead; the owner is the window asking.
void ShowHelp(QWidget* owner, int contextId);

// The context number of the widget: its own "HelpContextID", else its parents' nearest one, else 0.
int HelpContextOf(const QWidget* widget);

// Makes F1 open the help in every window of the program; installing it twice changes nothing.
void InstallHelpKey();

} // namespace modHelp
