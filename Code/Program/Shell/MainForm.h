// The program's multiple-document frame window. Every open competition or catalogue file is one
// child window of its workspace. The frame owns the only menu bar and toolbar of the program:
// commands on a file are routed to the active competition window, commands on the program as a
// whole (open, options, language, help, window arrangement) are the frame's own. It counts the
// open competition windows and shows, hides, enables and disables its menus by that count.
//
// Commands built by later parts of the program (new database, the imports, the report designer
// and the report viewer) are registered with RegisterCommand before the frame loads; until
// then their items stay disabled. Commands are named by their identifiers in CommandIds.h.
#pragma once

#include "IMainWindow.h"

#include <QList>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>

class CMRUList;
class ICompetitionWindow;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
namespace Ui {
class MainForm;
}

class MainForm : public QMainWindow, public IMainWindow {
    Q_OBJECT
public:
    // Loads the frame: texts, caption, recent files, language menu, report designer menu, and
    // the latest file when the settings ask for it.
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // The program's frame while it exists, for the windows that call back on it.
    static MainForm* Instance();
    QWidget* Widget() override { return this; }
    // The wait from a frame's load to its start-up work (the first-start help, the launcher's
    // notice): 4 seconds. Set before a frame is made, it holds for the frames made after; gives
    // back the wait it replaces.
    static int SetStartupDelay(int milliseconds);

    // A command of the frame that a later part of the program carries out, by menu item name
    // (mnuFileNew, mnuFileImport, mnuFileImportPilot, mnuFileImportTurnpoint,
    // mnuToolsReportViewer, and mnuReportDesign for every designer entry). Registered before
    // the frame loads; its item is enabled then. An empty function takes the registration back.
    using Command = std::function<void(MainForm&)>;
    static void RegisterCommand(const QString& menuItem, Command command);
    // Fills the report designer submenu and the mnuDesign drop-down at step 5 of the load;
    // without it the submenu stays hidden and the drop-down empty.
    static void RegisterReportDesignerFill(Command fill);
    // While the command mnuReportDesign runs: the designer entry (1 to 50) it was chosen by,
    // from the submenu or the drop-down; 0 otherwise.
    int ChosenDesignerEntry() const { return m_chosenDesignerEntry; }

    int16_t OpenWindowCount() const { return m_openWindowCount; }
    // A competition window has loaded / is unloading.
    void MDIOpenHandler() override;
    void MDICloseHandler() override;
    void OpenCompetitionWindow(const QString& strPath);

    CMRUList& RecentFileList() override;
    // The competition window whose subwindow is current in the workspace, or none.
    ICompetitionWindow* ActiveCompetitionWindow() const;
    QList<ICompetitionWindow*> CompetitionWindows() const;
    QMdiArea* Workspace() const override;

    // The Edit menu, which the record lists show as their pop-up menu, and its Properties
    // item, whose enabled state decides what a double click in a list does.
    QMenu* mnuEdit() const override;
    QAction* mnuEditProperties() const override;
    WindowMenuItems WindowItems() const override;
    // Entry i (1 to 50) of the Reports menu, of the report designer submenu, of the language
    // menu (1 to 20); none outside those; the toolbar button of a key; the drop-down lists of
    // mnuReports and mnuDesign.
    QAction* mnuReport(int i) const override;
    QAction* mnuReportDesign(int i) const;
    QMenu* mnuToolsReportDesigner() const;
    QAction* mnuToolsLanguage(int i) const;
    QAction* ToolbarButton(const QString& key) const override;
    QMenu* ReportsDropDown() const override;
    QMenu* DesignDropDown() const;

    // Runs the command of a menu item, as clicking it does. Any item of the menus may be named,
    // a numbered entry ("mnuReport_3") as well; unknown names do nothing.
    void RunMenuCommand(const QString& menuItem);
    // Runs a toolbar button's command by its key; unknown keys do nothing.
    void tlbMain_ButtonClick(const QString& key);
    // An item of a drop-down list chosen: position from 1.
    void tlbMain_ButtonMenuClick(const QString& key, int position);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void BuildToolbar();
    void ConnectMenus();
    void SetCaption();
    void ReloadLatestFile();
    void timStartup_Timer();
    void RestorePlace();
    void KeepPlace();

    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileMRU_Click(int index);
    void mnuToolsOptions_Click();
    void mnuToolsLanguage_Click(int index);
    void mnuHelpAbout_Click();
    void mnuWindow_Show();
    void RouteToActiveWindow(void (ICompetitionWindow::*operation)());
    void RunReportEntry(int index);
    void RunDesignerEntry(int index);

    void FillLanguageMenu();
    void CheckLanguageMenu();
    void FillReportDesignerMenu();

    void TileSubWindows(Qt::Orientation orientation);
    void ArrangeIcons();

    void NoWindowState();
    // The file commands that only work on an open window.
    QList<QAction*> FileWindowCommands() const;

    std::unique_ptr<Ui::MainForm> ui;
    std::unique_ptr<CMRUList> m_recentFiles;
    QTimer* m_timStartup;
    QMenu* m_reportsDropDown;
    QMenu* m_designDropDown;
    QList<QAction*> m_windowListActions;
    // The control arrays of the menus, from entry 1: the recent files (the separator
    // mnuFileMRU_1 is not among them), the reports, the report designer, the languages.
    QList<QAction*> m_mnuFileMRU;
    QList<QAction*> m_mnuReport;
    QList<QAction*> m_mnuReportDesign;
    QList<QAction*> m_mnuToolsLanguage;
    int16_t m_openWindowCount = 0;
    int m_chosenDesignerEntry = 0;
};
