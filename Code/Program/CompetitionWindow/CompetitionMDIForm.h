// The window of one open competition or catalogue file, a child of the main window's workspace.
// It owns the file's CDatabase from SetDatabase until it closes. Its left pane is the record tree
// (the folders of the file's topics and one result node per task), its right pane shows the
// summary panel of the file or the list of one topic, and a splitter shares the width between
// them. While it is the active window it keeps the main window's Reports menu, Edit menu and
// toolbar in step with itself.
//
// The window is made of parts, each a class of its own: the record tree (CompetitionTree.h), the
// record lists (CompetitionLists.h), the right pane with its summary panel and the splitter
// (CompetitionPanel.h), and the main window's menus as this window sets them (CompetitionMenus.h);
// the Ctrl state and the rules that need no widget are in CompetitionWindowParts.h. The window
// keeps what is its own (the database, the subwindow, the layout, the topic shown) and ties the
// parts together: CompetitionWindowFile.cpp (the open sequence and its failure texts, loading,
// closing, compaction), CompetitionMDIForm.cpp (activation, keys, showing a node, resizing) and
// CompetitionWindowSize.cpp (its size in the workspace).
//
// Commands that later parts of the program carry out (the record commands, copy and paste, the
// XML exchange and the report run) are registered with RegisterCommand and SetReportRun; until
// then the window keeps their menu items disabled and does nothing when they are called.
#pragma once

#include "CompetitionMenus.h"
#include "CompetitionWindowParts.h"
#include "ICompetitionWindow.h"
#include "IListViewHost.h"
#include "IParentForm.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class CIntelliListView;
class CompetitionLists;
class CompetitionPanel;
class CompetitionTree;
class CLayoutManager;
class IMainWindow;
class IRecordForm;
class QGroupBox;
class QMdiSubWindow;
class QHelpEvent;
class QTreeWidgetItem;

namespace Ui {
class CompetitionMDIForm;
}
namespace VXDatabase {
class CDatabase;
}

class CompetitionMDIForm : public QWidget, public ICompetitionWindow, public IParentForm, public IListViewHost {
    Q_OBJECT
public:
    explicit CompetitionMDIForm(QWidget* parent = nullptr);
    ~CompetitionMDIForm() override;

    // A command of the window that a later part of the program carries out, by the name of its
    // menu item (CommandIds.h): mnuEditAdd, mnuEditDelete, mnuEditCopy, mnuEditPaste,
    // mnuEditProperties, mnuFileProperties, mnuFileExportDB, mnuFileImportTaskResult,
    // mnuFileExportTask, mnuFileExportTaskResult. An empty function takes it back.
    using Command = CompetitionMenus::Command;
    static void RegisterCommand(const QString& menuItem, Command command);
    static bool HasCommand(const QString& menuItem);
    // The report run of a report entry and of the two Score commands, with the report's
    // identifier as decimal text. Without it a report entry does nothing and the Score commands
    // stay disabled.
    using ReportRun = CompetitionMenus::ReportRun;
    static void SetReportRun(ReportRun run);
    static bool HasReportRun();

    // Makes this the competition window the main window opens for every file.
    static void RegisterWindowFactory();

    // ICompetitionWindow: what the main window calls.
    QWidget* Window() override { return this; }
    QString DatabasePath() const override;
    void SetDatabase(const QString& strPath) override;
    void FollowFileChange() override;
    void CompressDatabase() override;
    void mnuFileExportDB_Click() override;
    void mnuFileImportTaskResult_Click() override;
    void mnuFileExportTask_Click() override;
    void mnuFileExportTaskResult_Click() override;
    void mnuFileProperties_Click() override;
    void mnuEditAdd_Click() override;
    void mnuEditDelete_Click() override;
    void mnuEditCopy_Click() override;
    void mnuEditPaste_Click() override;
    void mnuEditProperties_Click() override;
    void mnuEditScoreTask_Click() override;
    void mnuEditScoreCompetition_Click() override;
    void mnuReport_Click(const QString& strReportID) override;

    // IParentForm: what the record forms call.
    void RefreshListView(const QString& topic, int32_t key) override;
    bool MoveRecordset(const QString& topic, IRecordForm& form, int32_t direction) override;
    ListPlace PlaceInList(const QString& topic, int32_t key) const override;
    void SetCaption() override;
    void FillCompetitionValues() override;
    void FillReportMenu() override;
    void BuildTreeResults() override;
    // IListViewHost: what the list controllers call (and mnuEditProperties_Click above).
    bool CtrlKey() const override { return m_ctrl.Held(); }
    void PopupMenu(const QPoint& globalPosition) override;
    bool EditPropertiesEnabled() const override;
    QIcon ListViewHeaderIcon(int rank) const override;

    // The window's database while it is open, else none.
    VXDatabase::CDatabase* DatabaseObject() const { return m_database.get(); }

    // What the commands of later parts work on: the key of the node last shown, the list
    // controller of a topic with its record kind's clipboard format (none and 0 for a topic
    // without a list), a new record form for a topic (none when no form is registered for it),
    // and a short text naming one record for messages.
    const QString& CurrentTopic() const { return m_currentTopic; }
    CIntelliListView* TopicListView(const QString& topic, int16_t* clipboardFormat = nullptr) const;
    std::unique_ptr<IRecordForm> TopicForm(const QString& topic) const;
    QString RecordText(const QString& type, int32_t key) const;
    // The key of the tree's selected node; empty when no node is selected.
    QString SelectedNodeKey() const;
    // Selects the tree node of the key and shows it, as a click on it does; false when the
    // file's tree has no such node.
    bool SelectNode(const QString& nodeKey, bool focusList = false);
    // Sets the Edit menu's commands for the node shown.
    void UpdateEditMenus();
    // Shows the paraglider or the hang glider by the competition's FAI class.
    void ShowGliderPicture();

    // The state the tests and the gallery look at.
    int RightPaneLeft() const;
    int SplitterLeft() const;
    QWidget* CurrentFrame() const;
    QWidget* CurrentControl() const;
    const QHash<int, QString>& HotKeys() const;
    bool TreeHasFocus() const;
    QTreeWidgetItem* Node(const QString& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Opening and closing (CompetitionWindowFile.cpp); activation, keys and resizing
    // (CompetitionMDIForm.cpp).
    enum class OpenOutcome { Shown, Release };
    OpenOutcome OpenFile(const QString& strPath);
    bool ResolveFormula();
    void RelocateSponsorGraphic();
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    void Form_KeyUp(int keyCode, Qt::KeyboardModifiers shift);
    void Form_Resize();
    void FitTreeToEntries();
    // The whole text of a tree entry the tree's width cuts, as a tool tip; false for an entry
    // shown whole or no entry.
    bool ShowCutEntryTip(QHelpEvent* help);
    void Form_Unload();
    void CloseCompressing();
    // Closes the window whose file a failed compaction left closed.
    void CloseOverClosedFile();
    void UndoLoad();
    // The window goes: where its file was the one in front, the window last in front of those
    // still open takes that place, else none does.
    void PassFileInFront(IMainWindow& frame, const QString& path);
    void CloseDatabase();
    void ReleaseWindow();
    void RunCommand(const QString& menuItem);
    void WatchActivation();
    bool IsOwnKeyEvent(QObject* watched, QEvent* event);

    // The window's size in the workspace (CompetitionWindowSize.cpp).
    void RestoreWindowSize();
    void SaveWindowSize();

    // Shows that frame of the right pane alone, its control the one a hot key focuses, and makes
    // the selected node's topic the current one; no frame hides them all.
    void ShowTopicFrame(QGroupBox* frame, QWidget* control);
    // What the tree's selected node stands for, shown in the right pane.
    void SetTreeCaptions(bool alternative);
    void ShowNode(bool focusList);
    // The result frame's title: the task's caption, and whether the task is marked for scoring.
    void SetResultCaption(int32_t taskPk);

    void ShowPanelHelp();

    std::unique_ptr<Ui::CompetitionMDIForm> ui;
    std::unique_ptr<VXDatabase::CDatabase> m_database;
    std::unique_ptr<CLayoutManager> m_layout;
    std::unique_ptr<CompetitionTree> m_tree;
    std::unique_ptr<CompetitionMenus> m_menus;
    std::unique_ptr<CompetitionPanel> m_panel;
    std::unique_ptr<CompetitionLists> m_lists;
    QString m_currentTopic;
    // The caption of the task whose results the result frame shows.
    QString m_resultCaption;
    QPointer<QMdiSubWindow> m_subWindow;
    QString m_path;
    CompetitionWindow::CtrlKeyState m_ctrl;
    bool m_loaded = false;
    bool m_active = false;
    bool m_closing = false;
    // The director was told that this file is not compacted (it has several names).
    bool m_toldNotCompacted = false;
    // The key event last seen, so that one key travelling up from a child to its parents is
    // handled once.
    const QEvent* m_lastKeyEvent = nullptr;
    QPointer<QObject> m_lastKeyReceiver;
};
