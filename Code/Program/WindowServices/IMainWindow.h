// What a window below the main window needs of it: the workspace its child windows live in, the
// recent-file list, the Edit and Reports menus and the toolbar buttons it enables and fills, and
// the calls that keep its count of open files. MainForm implements it and makes itself the
// instance while it exists; the competition window and the shared services reach the frame only
// through this, so they stand below it and never include it.
#pragma once

class CMRUList;
class QAction;
class QMdiArea;
class QMenu;
class QString;
class QWidget;

class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    // The program's frame while it exists, else none.
    static IMainWindow* Instance();
    static void SetInstance(IMainWindow* frame);

    // The frame as a widget: the parent of the windows it opens.
    virtual QWidget* Widget() = 0;
    virtual QMdiArea* Workspace() const = 0;
    virtual CMRUList& RecentFileList() = 0;
    // A competition window has loaded / is unloading.
    virtual void MDIOpenHandler() = 0;
    virtual void MDICloseHandler() = 0;

    // The items of the frame's menus that the active competition window sets for itself.
    struct WindowMenuItems {
        QMenu* mnuReports = nullptr;
        QAction* mnuEditAdd = nullptr;
        QAction* mnuEditDelete = nullptr;
        QAction* mnuEditCopy = nullptr;
        QAction* mnuEditPaste = nullptr;
        QAction* mnuEditProperties = nullptr;
        QAction* mnuSeparator8 = nullptr;
        QAction* mnuEditScoreTask = nullptr;
        QAction* mnuEditScoreCompetition = nullptr;
        QAction* mnuFileExportDB = nullptr;
        QAction* mnuFileImportTaskResult = nullptr;
        QAction* mnuFileExportTask = nullptr;
        QAction* mnuFileExportTaskResult = nullptr;
        QAction* mnuFileProperties = nullptr;
    };
    virtual WindowMenuItems WindowItems() const = 0;

    virtual QMenu* mnuEdit() const = 0;
    virtual QAction* mnuEditProperties() const = 0;
    virtual QAction* mnuReport(int i) const = 0;
    virtual QAction* ToolbarButton(const QString& key) const = 0;
    virtual QMenu* ReportsDropDown() const = 0;
};
