// What the main window needs of a competition window: the file it shows, the way to open one,
// and the commands the main window routes to the active window. The competition window
// implements it; the main window knows no more of it than this.
//
// A competition window calls MainForm::MDIOpenHandler when it has loaded and
// MainForm::MDICloseHandler when it unloads, and takes its file off the recent-file list while
// it is open (RemoveEntry on load, AddEntry on unload). The routed operations handle their own
// failures; the routing adds no error handling of its own.
#pragma once

#include <QString>

#include <functional>

class QWidget;

class ICompetitionWindow {
public:
    virtual ~ICompetitionWindow() = default;

    // The window widget that the main window places in its workspace; it owns the object.
    virtual QWidget* Window() = 0;
    // The path of the open database file, as the window opened it.
    virtual QString DatabasePath() const = 0;
    // Loads the window, opens the file and returns the mouse pointer to normal; raises when the
    // file cannot be shown.
    virtual void SetDatabase(const QString& strPath) = 0;

    // The file's records were changed behind the window (an import into it): every list it has
    // filled and the summary panel show the file as it is now, as after a save of a record form.
    virtual void FollowFileChange() = 0;

    // The routed commands, named after the main window's menu items that run them.
    virtual void CompressDatabase() = 0;
    virtual void mnuFileExportDB_Click() = 0;
    virtual void mnuFileImportTaskResult_Click() = 0;
    virtual void mnuFileExportTask_Click() = 0;
    virtual void mnuFileExportTaskResult_Click() = 0;
    virtual void mnuFileProperties_Click() = 0;
    virtual void mnuEditAdd_Click() = 0;
    virtual void mnuEditDelete_Click() = 0;
    virtual void mnuEditCopy_Click() = 0;
    virtual void mnuEditPaste_Click() = 0;
    virtual void mnuEditProperties_Click() = 0;
    virtual void mnuEditScoreTask_Click() = 0;
    virtual void mnuEditScoreCompetition_Click() = 0;
    // strReportID: the report's identifier as decimal text, the Tag of the report menu entry.
    virtual void mnuReport_Click(const QString& strReportID) = 0;
};

// Makes a new, not yet loaded competition window. The competition window registers the one
// factory of the program; until one is registered the main window offers no command that
// opens a file.
using CompetitionWindowFactory = std::function<ICompetitionWindow*()>;

void SetCompetitionWindowFactory(CompetitionWindowFactory factory);
bool HasCompetitionWindowFactory();
// A new window from the registered factory; raises 429 when there is none.
ICompetitionWindow* CreateCompetitionWindow();
