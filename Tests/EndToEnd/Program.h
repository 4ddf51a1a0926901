// The program as a meet director starts it, inside the test: an application folder of the test's
// own laid out like the build's (its libraries and plug-ins linked from there, its settings,
// language files, reports and template copied), the registrations of the program's main
// function, then the program's own start-up on that folder. Everything after that goes through
// the windows.
#pragma once

#include <QString>
#include <QTemporaryDir>

class MainForm;
class CompetitionMDIForm;

namespace EndToEnd {

class Program {
public:
    // Lays out the folder and writes the settings a first run would have left: no reload of
    // the last file, no first-start notice, compaction on close as given.
    Program();
    ~Program();

    // Runs the program's start-up; false when it did not show its main window.
    bool Start();
    // Closes the main window as the user does, and lets its windows go.
    void Quit();

    MainForm& Frame() const;
    QString Folder() const { return m_dir.path(); }
    QString DataFolder() const { return m_dir.path() + QStringLiteral("/Data"); }
    QString OutputFolder() const { return m_dir.path() + QStringLiteral("/Output"); }
    // The competition window of the file, or none.
    CompetitionMDIForm* Window(const QString& path) const;
    // The active competition window, or none.
    CompetitionMDIForm* ActiveWindow() const;

private:
    QTemporaryDir m_dir;
};

} // namespace EndToEnd
