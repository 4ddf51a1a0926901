// The program as the main-window tests run it: an application folder of the test's own with
// the English language file, the program's settings and language objects on it, and the
// shared windows replaced by recorders (message box, help display, launcher notice, the ending
// of the program).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace modMain {
struct ProgramContext;
}

namespace TestProgram {

// Makes folder the application folder of the program's values (those of the test's
// modMain::ScopedProgramContext) and the settings and language objects work on it.
void SetUp(modMain::ProgramContext& program, const QString& folder);

// The message box's prompts since SetUp, and the answer it gives (6, Yes, at first).
QStringList& Messages();
// Those of them shown while a wait or progress window stood open behind them.
QStringList& BehindWaitWindows();
void SetAnswer(int answer);
// The help contexts shown (0 for the help's first page).
QList<int>& HelpShown();
// How many times the launcher was told.
int LauncherNotices();
// How many times the program would have ended.
int EndRequests();

} // namespace TestProgram
