<<<<<<< HEAD
// What the record forms and the list view controllers call on the competition window that opened
// them: refreshing and moving through the topic's list after a save or for the navigation
// buttons, the window's own refreshes after a header record changed, and for the list views the
// Ctrl key, the Edit menu as pop-up, the Properties command and the nine header icons.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>

#include <cstdint>

class IRecordForm;
=======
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
>>>>>>> issue-15

class ICompetitionWindow {
public:
    virtual ~ICompetitionWindow() = default;

<<<<<<< HEAD
    // Refills the topic's list and selects the record of the key; a topic without a list does
    // nothing.
    virtual void RefreshListView(const QString& topic, int32_t key) = 0;
    // direction 0 first, 1 previous, 2 next, 3 last. False (after a beep) when the selected
    // record is already at that end. Either way the form's PrimaryKey is set to the record now
    // selected.
    virtual bool MoveRecordset(const QString& topic, IRecordForm& form, int32_t direction) = 0;
    // After the competition or catalogue form saved the header record.
    virtual void SetCaption() {}
    virtual void FillCompetitionValues() {}
    virtual void FillReportMenu() {}
    // After the task form saved a task.
    virtual void BuildTreeResults() {}

    // The Ctrl key is held (a column click then adds or removes the column from the sort).
    virtual bool CtrlKey() const = 0;
    // The Edit menu of the main window as the list's pop-up menu.
    virtual void PopupMenu(const QPoint& globalPosition) = 0;
    // Whether the Edit menu's Properties item is enabled, and running it (a double click).
    virtual bool EditPropertiesEnabled() const = 0;
    virtual void mnuEditProperties_Click() = 0;
    // The header icon of sort rank 1 to 9.
    virtual QIcon ListViewHeaderIcon(int rank) const = 0;
};
=======
    // The window widget that the main window places in its workspace; it owns the object.
    virtual QWidget* Window() = 0;
    // The path of the open database file, as the window opened it.
    virtual QString DatabasePath() const = 0;
    // Loads the window, opens the file and returns the mouse pointer to normal; raises when the
    // file cannot be shown.
    virtual void SetDatabase(const QString& strPath) = 0;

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
>>>>>>> issue-15
