// The one help display of the program: every Help button, F1 and the Help menu open the help
// file that start-up chose (modMain::HelpFilePath) in the program's help window, at a topic.
// A window gives its help context number in the dynamic property "HelpContextID" (on itself or
// on a control, the nearest one from the control outwards counts); a window without a number
// is found in the help by its form class name (its object name).
#pragma once

#include <QString>

class QWidget;

namespace modHelp {

inline constexpr char HelpContextProperty[] = "HelpContextID";

// Opens the help at the context number; 0 opens the topic of the owner's window, or the
// contents when it has none. A topic without a page opens the contents with a line saying
// which one is missing; only a help file that is not installed is said in a message box.
void ShowHelp(QWidget* owner, int contextId);

// The topic of a control, as F1 and What's This open it: the control's own context number, else
// its window's, else the name of the nearest window of it that has a page; empty when none has.
QString HelpTopicOf(const QWidget* widget);
void ShowHelpOf(const QWidget* widget);

// The Help menu's commands: the help window at its Contents, Index or Search tab, and the page
// on using the help.
enum class HelpTab { Contents, Index, Search };
void ShowHelpTab(HelpTab tab);
void ShowHelpOnHelp();

// The context number of the widget: its own "HelpContextID", else its parents' nearest one, else 0.
int HelpContextOf(const QWidget* widget);

// Makes F1 open the help, and Shift+F1 enter What's This, in every window of the program, and
// gives every dialog with a topic the What's This button of its title bar; installing it twice
// changes nothing.
void InstallHelpKey();

// What's This: the pointer becomes the what's-this pointer and the next click on a control opens
// that control's topic instead of reaching the control; Escape leaves the mode.
void EnterWhatsThisMode();
void LeaveWhatsThisMode();
bool InWhatsThisMode();

} // namespace modHelp
