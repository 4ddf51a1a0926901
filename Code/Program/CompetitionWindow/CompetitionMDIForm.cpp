// The competition window's life once its file is open (activation, keys, resizing, the caption)
// and how it ties its parts together: what a chosen node shows, and the calls it hands on to the
// tree, the lists, the panel and the menus (see CompetitionMDIForm.h). Opening the file and
// closing it are in CompetitionWindowFile.cpp.
#include "CompetitionMDIForm.h"

#include "ui_CompetitionMDIForm.h"

#include "CommandIds.h"
#include "CompetitionLists.h"
#include "CompetitionPanel.h"
#include "CompetitionTree.h"
#include "CompetitionWindowParts.h"
#include "CMRUList.h"
#include "IMainWindow.h"
#include "MainFormServices.h"
#include "RunEventGate.h"
#include "TopicForms.h"
#include "modErrorBox.h"
#include "modHelp.h"
#include "modMain.h"

#include <CIntelliListView.h>

#include <CDatabase.h>
#include <CLanguage.h>
#include <CLayoutManager.h>
#include <CSettings.h>
#include <Twips.h>

#include <QHelpEvent>
#include <QToolTip>

#include <Automation/Error.h>
#include <Dao/Database.h>

#include <modTools.h>
#include <modToolsGui.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <functional>

using namespace CompetitionWindow;

namespace {

// Tells of every release of Ctrl in the program, whichever window it reaches.
class CtrlReleaseWatch final : public QObject {
public:
    CtrlReleaseWatch(QObject* owner, std::function<void()> released) : QObject(owner), m_released(std::move(released)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
            m_released();
        return false;
    }

private:
    std::function<void()> m_released;
};

// The help page of the window.
constexpr int kHelpContext = 1100;

const QString kSource = QStringLiteral("Vexal.CompetitionMDIForm.");

} // namespace

void CompetitionMDIForm::RegisterCommand(const QString& menuItem, Command command)
{
    CompetitionMenus::RegisterCommand(menuItem, std::move(command));
}

bool CompetitionMDIForm::HasCommand(const QString& menuItem)
{
    return CompetitionMenus::HasCommand(menuItem);
}

void CompetitionMDIForm::SetReportRun(ReportRun run)
{
    CompetitionMenus::SetReportRun(std::move(run));
}

void CompetitionMDIForm::RegisterWindowFactory()
{
    SetCompetitionWindowFactory([] { return new CompetitionMDIForm; });
}

bool CompetitionMDIForm::HasReportRun()
{
    return CompetitionMenus::HasReportRun();
}

CompetitionMDIForm::CompetitionMDIForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::CompetitionMDIForm>())
{
    ui->setupUi(this);
    setProperty("HelpContextID", kHelpContext);
    // The pictures first: a label that shows a picture keeps it when the texts are loaded.
    ui->imgHangglider->setPixmap(Pictures::Hangglider());
    ui->imgParaglider->setPixmap(Pictures::Paraglider());
    ui->imgCatalog->setPixmap(Pictures::Catalog());
    m_tree = std::make_unique<CompetitionTree>(ui->tvwMain, Pictures::TreeImages(style()));
    m_menus = std::make_unique<CompetitionMenus>(ui->cmdCompetitionProperties, ui->cmdCatalogProperties);
    m_panel = std::make_unique<CompetitionPanel>(this, *ui, [this] { Form_Resize(); });
    m_lists = std::make_unique<CompetitionLists>(*ui);
    ui->picSplitter->setBackgroundRole(QPalette::Dark);
    // A long task name in the tree stays whole and the tree scrolls sideways to it, instead of
    // ending in "..." at the splitter: the name and date are what tells tasks apart.
    ui->tvwMain->header()->setStretchLastSection(false);
    ui->tvwMain->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    ui->tvwMain->installEventFilter(this);
    ui->imgSplitter->installEventFilter(this);
    ui->tvwMain->viewport()->installEventFilter(this);
    connect(ui->tvwMain, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // A node chosen with the mouse or the keyboard; the window's own selections show their
        // node themselves.
        m_tree->NodeMadeCurrent(current);
        // The selected node shows its selected picture.
        m_tree->UpdateNodeIcons();
        if (current)
            Shell::Guard(kSource + QStringLiteral("tvwMain_NodeClick"), [this] { ShowNode(false); });
    });
    connect(ui->tvwMain, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // A click on the node already selected shows it again (the Results folder its hint).
        if (m_tree->ClickShows(item))
            Shell::Guard(kSource + QStringLiteral("tvwMain_NodeClick"), [this] { ShowNode(false); });
    });
    const auto properties = [this] {
        Shell::Guard(kSource + QStringLiteral("cmdProperties_Click"), [this] { mnuEditProperties_Click(); });
    };
    connect(ui->cmdCompetitionProperties, &QPushButton::clicked, this, properties);
    connect(ui->cmdCatalogProperties, &QPushButton::clicked, this, properties);
    const auto help = [this] { Shell::Guard(kSource + QStringLiteral("cmdHelp_Click"), [this] { ShowPanelHelp(); }); };
    connect(ui->cmdCompetitionHelp, &QPushButton::clicked, this, help);
    connect(ui->cmdCatalogHelp, &QPushButton::clicked, this, help);
}

CompetitionMDIForm::~CompetitionMDIForm()
{
    // The lists hold recordsets of the file: they go before the database.
    m_lists->Clear();
    m_database.reset();
}

QString CompetitionMDIForm::DatabasePath() const
{
    return m_database ? m_database->Path() : m_path;
}

// ---------------------------------------------------------------------------------------------
// Activation

void CompetitionMDIForm::WatchActivation()
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame)
        return;
    connect(frame->Workspace(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (!m_loaded)
            return;
        const bool nowActive = window && window == m_subWindow;
        if (nowActive && !m_active) {
            m_active = true;
            Shell::Guard(kSource + QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
        } else if (!nowActive && m_active) {
            m_active = false;
            Shell::Guard(kSource + QStringLiteral("Form_Deactivate"), [this] { Form_Deactivate(); });
        }
    });
    // Ctrl released in another window (after a Ctrl+V there) is none of this window's keys; the
    // hot-key captions shown while it was held go with its release wherever that happens.
    qApp->installEventFilter(new CtrlReleaseWatch(this, [this] {
        if (!m_loaded || !m_ctrl.Held())
            return;
        m_ctrl.Reset();
        Shell::Guard(kSource + QStringLiteral("Form_KeyUp"), [this] { SetTreeCaptions(false); });
    }));
}

// ---------------------------------------------------------------------------------------------
// Topics and lists

CIntelliListView* CompetitionMDIForm::TopicListView(const QString& topic, int16_t* clipboardFormat) const
{
    return m_lists->TopicListView(topic, clipboardFormat);
}

void CompetitionMDIForm::ShowTopicFrame(QGroupBox* shown, QWidget* control)
{
    m_panel->ShowFrame(shown, control);
    if (const QString key = SelectedNodeKey(); !key.isEmpty())
        m_currentTopic = key;
}

std::unique_ptr<IRecordForm> CompetitionMDIForm::TopicForm(const QString& topic) const
{
    if (FindListTopic(topic) && topic.left(6) != QLatin1String("Result"))
        return TopicForms::TopicForm(topic);
    if (topic == QLatin1String("Competition") || topic == QLatin1String("Catalog"))
        return TopicForms::TopicForm(topic);
    // Any other topic is a result node, whose task decides the form.
    const int32_t task = ResultTaskKey(topic);
    const QString resultsType = TaskResultsTypeOf(m_database->DatabaseObject(), task);
    return TopicForms::TopicForm(topic, resultsType);
}

QString CompetitionMDIForm::RecordText(const QString& type, int32_t key) const
{
    const ListTopic* entry = type.startsWith(QLatin1String("do")) ? FindListTopic(type.mid(2)) : nullptr;
    if (!entry || !entry->textFields[0] || type.mid(2).left(6) == QLatin1String("Result"))
        return QString();
    const VXDatabase::CDataObjectPtr record = m_database->GetDataObject(type, key);
    QStringList parts;
    for (const char* field : entry->textFields) {
        if (field)
            parts << modTools::FormatValueOrEmpty(record->Fields(QString::fromLatin1(field))->Value());
    }
    return parts.join(QLatin1Char(' '));
}

void CompetitionMDIForm::RefreshListView(const QString& topic, int32_t key)
{
    if (CIntelliListView* list = TopicListView(topic))
        list->FillListView(key);
}

void CompetitionMDIForm::FollowFileChange()
{
    if (!m_database || !m_loaded)
        return;
    Automation::BusyScope busy(&modMain::AppBusyCursor());
    m_lists->Reopen();
    FillCompetitionValues();
    UpdateEditMenus();
}

bool CompetitionMDIForm::MoveRecordset(const QString& topic, IRecordForm& form, int32_t direction)
{
    return m_lists->MoveRecordset(topic, form, direction);
}

IParentForm::ListPlace CompetitionMDIForm::PlaceInList(const QString& topic, int32_t key) const
{
    const CIntelliListView* list = TopicListView(topic);
    const QTreeWidget* view = list ? list->ListView() : nullptr;
    const int count = view ? view->topLevelItemCount() : 0;
    const QString wanted = QStringLiteral("K") + QString::number(key);
    for (int i = 0; i < count; ++i) {
        if (view->topLevelItem(i)->data(0, Qt::UserRole).toString() == wanted)
            return {i == 0, i == count - 1};
    }
    return {};
}

QIcon CompetitionMDIForm::ListViewHeaderIcon(int rank) const
{
    return m_lists->HeaderIcon(rank);
}

// ---------------------------------------------------------------------------------------------
// The tree's parts the window hands out, and what a chosen node shows

const QHash<int, QString>& CompetitionMDIForm::HotKeys() const
{
    return m_tree->HotKeys();
}

bool CompetitionMDIForm::TreeHasFocus() const
{
    return m_tree->HasFocus();
}

QTreeWidgetItem* CompetitionMDIForm::Node(const QString& key) const
{
    return m_tree->Node(key);
}

QString CompetitionMDIForm::SelectedNodeKey() const
{
    return m_tree->SelectedNodeKey();
}

void CompetitionMDIForm::BuildTreeResults()
{
    if (m_database)
        m_tree->BuildResults(*m_database);
}

void CompetitionMDIForm::SetTreeCaptions(bool alternative)
{
    if (m_database)
        m_tree->SetCaptions(*m_database, alternative);
}

bool CompetitionMDIForm::SelectNode(const QString& nodeKey, bool focusList)
{
    if (!m_tree->Select(nodeKey))
        return false;
    ShowNode(focusList);
    return true;
}

void CompetitionMDIForm::ShowNode(bool focusList)
{
    Automation::BusyScope busy(&modMain::AppBusyCursor());
    QTreeWidgetItem* node = ui->tvwMain->currentItem();
    if (!node || !m_database)
        return;
    const QString key = node->data(0, Qt::UserRole).toString();
    CIntelliListView* list = TopicListView(key);
    if (key == QLatin1String("Competition")) {
        if (ui->fraCompetition->isHidden())
            ShowTopicFrame(ui->fraCompetition, ui->cmdCompetitionProperties);
    } else if (key == QLatin1String("Catalog")) {
        if (ui->fraCatalog->isHidden())
            ShowTopicFrame(ui->fraCatalog, ui->cmdCatalogProperties);
    } else if (key == QLatin1String("Result")) {
        ShowTopicFrame(ui->fraResultRoot, ui->lvwResult);
    } else if (key.left(6) == QLatin1String("Result")) {
        const int32_t task = ResultTaskKey(key);
        if (ui->fraResult->isHidden() || !m_resultCaption.endsWith(node->text(0))) {
            list->setQueryParameter(task);
            list->FillListView();
            ShowTopicFrame(ui->fraResult, ui->lvwResult);
        }
        if (focusList)
            ui->lvwResult->setFocus();
    } else if (list) {
        QGroupBox* frame = m_lists->TopicWidgetsOf(key).frame;
        if (frame->isHidden()) {
            list->FillListView();
            ShowTopicFrame(frame, list->ListView());
        }
        if (focusList)
            list->ListView()->setFocus();
    }
    UpdateEditMenus();
}

void CompetitionMDIForm::SetResultCaption(int32_t taskPk)
{
    const Dao::Database& db = m_database->DatabaseObject();
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM lvwTask WHERE tasPk = ?1"), Dao::dbOpenSnapshot,
                                         {Automation::Variant(taskPk)});
    m_resultCaption = rs.EOF_() ? QString() : CompetitionTree::TaskCaption(rs);
    rs.Close();
    // The list shows the scores stored by the task's last scoring: a task marked for scoring (a
    // result changed since, or never scored) says so, or a corrected result would seem scored.
    Dao::Recordset marked = db.OpenRecordset(QStringLiteral("SELECT tasNeedsComputing FROM tblTask WHERE tasPk = ?1"),
                                             Dao::dbOpenSnapshot, {Automation::Variant(taskPk)});
    const Automation::Variant needs = marked.EOF_() ? Automation::Variant::Null() : marked.Fields(0).Value();
    marked.Close();
    QString title = m_resultCaption;
    if (!needs.IsNull() && Automation::CBool(needs))
        title += QLatin1Char(' ') + modMain::AppLanguage->LoadString(objectName(), QStringLiteral("strResultMarkedForScoring"));
    if (!m_resultCaption.isEmpty())
        ui->fraResult->setTitle(title);
}

// ---------------------------------------------------------------------------------------------
// The right pane and the splitter

int CompetitionMDIForm::RightPaneLeft() const
{
    return m_panel->RightPaneLeft();
}

int CompetitionMDIForm::SplitterLeft() const
{
    return m_panel->SplitterLeft();
}

QWidget* CompetitionMDIForm::CurrentFrame() const
{
    return m_panel->CurrentFrame();
}

QWidget* CompetitionMDIForm::CurrentControl() const
{
    return m_panel->CurrentControl();
}

void CompetitionMDIForm::FillCompetitionValues()
{
    if (m_database)
        m_panel->FillValues(*m_database);
}

void CompetitionMDIForm::ShowGliderPicture()
{
    if (m_database)
        m_panel->ShowGliderPicture(*m_database);
}

void CompetitionMDIForm::ShowPanelHelp()
{
    Shell::ShowHelp(modHelp::HelpContextOf(this));
}

// ---------------------------------------------------------------------------------------------
// The menus as this window sets them

void CompetitionMDIForm::FillReportMenu()
{
    if (m_database)
        m_menus->FillReportMenu(*m_database);
}

void CompetitionMDIForm::UpdateEditMenus()
{
    if (!m_database)
        return;
    const QString key = SelectedNodeKey();
    int16_t format = 0;
    CIntelliListView* list = TopicListView(key, &format);
    m_menus->UpdateEditMenus(*m_database, key, list, format);
}

void CompetitionMDIForm::PopupMenu(const QPoint& globalPosition)
{
    m_menus->PopupMenu(globalPosition);
}

bool CompetitionMDIForm::EditPropertiesEnabled() const
{
    return m_menus->EditPropertiesEnabled();
}

// ---------------------------------------------------------------------------------------------
// Activation, keys, resizing

void CompetitionMDIForm::Form_Activate()
{
    if (IMainWindow* frame = IMainWindow::Instance(); frame && m_database)
        frame->RecentFileList().SetFileInFront(m_database->Path());
    FillReportMenu();
    UpdateEditMenus();
    if (m_database)
        m_menus->UpdateScoreMenus(*m_database);
    m_menus->UpdateCommandHooks();
    m_ctrl.Reset();
}

void CompetitionMDIForm::Form_Deactivate()
{
    SetTreeCaptions(false);
}

bool CompetitionMDIForm::IsOwnKeyEvent(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    // A key that a child leaves alone travels on to its parents: it is the same event, handed
    // to an ancestor of the widget that saw it first.
    auto* last = qobject_cast<QWidget*>(m_lastKeyReceiver);
    if (event == m_lastKeyEvent && last && widget != last && widget->isAncestorOf(last))
        return false;
    m_lastKeyEvent = event;
    m_lastKeyReceiver = watched;
    return true;
}

void CompetitionMDIForm::Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift)
{
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) {
        if (EditPropertiesEnabled() && !m_tree->HasFocus())
            mnuEditProperties_Click();
    } else if (keyCode == Qt::Key_Insert) {
        IMainWindow* frame = IMainWindow::Instance();
        QAction* add = frame ? frame->WindowItems().mnuEditAdd : nullptr;
        if (add && add->isEnabled() && !m_tree->HasFocus())
            mnuEditAdd_Click();
    }
    // Ctrl alone: a digit of the keypad is no hot key, only one of the main keyboard.
    const Qt::KeyboardModifiers held =
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier);
    if (held == Qt::ControlModifier && m_tree->HotKeys().contains(keyCode)) {
        if (SelectNode(m_tree->HotKeys().value(keyCode), true) && m_panel->CurrentControl())
            m_panel->CurrentControl()->setFocus();
    }
    // The press of Ctrl itself is no hot key, so the captions may follow the hot keys.
    if (m_ctrl.KeyDown(keyCode, shift) == CtrlKeyState::Captions::Alternative)
        SetTreeCaptions(true);
}

void CompetitionMDIForm::Form_KeyUp(int keyCode, Qt::KeyboardModifiers shift)
{
    if (m_ctrl.KeyUp(keyCode, shift) == CtrlKeyState::Captions::Normal)
        SetTreeCaptions(false);
}

bool CompetitionMDIForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == ui->imgSplitter &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        Shell::Guard(kSource + QStringLiteral("imgSplitter_Mouse"), [&] {
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
                m_panel->SplitterDown();
            else if (type == QEvent::MouseMove)
                m_panel->SplitterMove(Twips::FromPixels(qRound(mouse->position().x())));
            else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
                     m_panel->SplitterMoving())
                m_panel->SplitterUp();
        });
        return true;
    }
    if (watched == ui->tvwMain->viewport() && type == QEvent::ToolTip) {
        if (ShowCutEntryTip(static_cast<QHelpEvent*>(event)))
            return true;
        QToolTip::hideText();
    }
    if (watched == ui->tvwMain->viewport() && type == QEvent::MouseButtonPress) {
        // The tree handles the press after this filter: a node it makes current meanwhile is
        // known to be shown by the press, until the press is over.
        m_tree->PressStarted();
        QMetaObject::invokeMethod(this, [this] { m_tree->PressEnded(); }, Qt::QueuedConnection);
    }
    if (watched == ui->tvwMain && (type == QEvent::FocusIn || type == QEvent::FocusOut))
        m_tree->setHasFocus(type == QEvent::FocusIn);
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && m_loaded && IsOwnKeyEvent(watched, event)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        const Qt::KeyboardModifiers shift = key->modifiers();
        if (type == QEvent::KeyPress)
            Shell::Guard(kSource + QStringLiteral("Form_KeyDown"), [&] { Form_KeyDown(code, shift); });
        else
            Shell::Guard(kSource + QStringLiteral("Form_KeyUp"), [&] { Form_KeyUp(code, shift); });
    }
    return QWidget::eventFilter(watched, event);
}

void CompetitionMDIForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layout)
        Shell::Guard(kSource + QStringLiteral("Form_Resize"), [this] { Form_Resize(); });
}

void CompetitionMDIForm::FitTreeToEntries()
{
    // Each entry whole ("T3 Nobody Goes (16.12.2026)"): the column as wide as its widest entry,
    // with a scroll bar where the tree is narrower. The tree keeps the width the splitter gives
    // it, which is the director's to set: a long entry is reached by the scroll bar and named
    // whole by its tool tip.
    QTreeWidget* tree = ui->tvwMain;
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->resizeColumnToContents(0);
}

bool CompetitionMDIForm::ShowCutEntryTip(QHelpEvent* help)
{
    QTreeWidget* tree = ui->tvwMain;
    const QTreeWidgetItem* entry = tree->itemAt(help->pos());
    if (!entry)
        return false;
    const QRect shown = tree->visualItemRect(entry);
    const int textRight =
        shown.left() + tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(entry->text(0));
    if (shown.left() >= 0 && textRight <= tree->viewport()->width())
        return false;
    QToolTip::showText(help->globalPos(), entry->text(0), tree->viewport(), shown);
    return true;
}

void CompetitionMDIForm::Form_Resize()
{
    if (!m_layout)
        return;
    QTreeWidget* tree = ui->tvwMain;
    m_layout->Resize(this, int16_t(Twips::FromPixels(tree->x())), int16_t(Twips::FromPixels(tree->y())), 0);
    ui->imgSplitter->setGeometry(tree->x() + tree->width(), tree->y(), ui->imgSplitter->width(), tree->height());
}

void CompetitionMDIForm::SetCaption()
{
    const Automation::Variant name = m_database->CompetitionObject()->Fields(QStringLiteral("comName"))->Value();
    setWindowTitle(modTools::FormatValueOrEmpty(name) + QStringLiteral(" (") + m_database->Path() + QLatin1Char(')'));
}

// ---------------------------------------------------------------------------------------------
// Commands carried out by later parts of the program, and the report run

void CompetitionMDIForm::RunCommand(const QString& menuItem)
{
    const Command* command = CompetitionMenus::FindCommand(menuItem);
    if (command && m_database)
        (*command)(*this);
}

void CompetitionMDIForm::mnuFileExportDB_Click()
{
    RunCommand(CommandIds::mnuFileExportDB);
}

void CompetitionMDIForm::mnuFileImportTaskResult_Click()
{
    RunCommand(CommandIds::mnuFileImportTaskResult);
}

void CompetitionMDIForm::mnuFileExportTask_Click()
{
    RunCommand(CommandIds::mnuFileExportTask);
}

void CompetitionMDIForm::mnuFileExportTaskResult_Click()
{
    RunCommand(CommandIds::mnuFileExportTaskResult);
}

void CompetitionMDIForm::mnuFileProperties_Click()
{
    RunCommand(CommandIds::mnuFileProperties);
}

void CompetitionMDIForm::mnuEditAdd_Click()
{
    RunCommand(CommandIds::mnuEditAdd);
}

void CompetitionMDIForm::mnuEditDelete_Click()
{
    RunCommand(CommandIds::mnuEditDelete);
}

void CompetitionMDIForm::mnuEditCopy_Click()
{
    RunCommand(CommandIds::mnuEditCopy);
}

void CompetitionMDIForm::mnuEditPaste_Click()
{
    RunCommand(CommandIds::mnuEditPaste);
}

void CompetitionMDIForm::mnuEditProperties_Click()
{
    RunCommand(CommandIds::mnuEditProperties);
}

void CompetitionMDIForm::mnuEditScoreTask_Click()
{
    if (!modMain::TaskResultReportKey.isEmpty())
        mnuReport_Click(modMain::TaskResultReportKey);
}

void CompetitionMDIForm::mnuEditScoreCompetition_Click()
{
    if (!modMain::CompetitionResultReportKey.isEmpty())
        mnuReport_Click(modMain::CompetitionResultReportKey);
}

void CompetitionMDIForm::mnuReport_Click(const QString& strReportID)
{
    if (HasReportRun() && m_database)
        CompetitionMenus::TheReportRun()(*this, strReportID);
}
