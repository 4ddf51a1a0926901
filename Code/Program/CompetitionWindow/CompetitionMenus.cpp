// The main window's Reports menu, Edit menu and toolbar as the active competition window sets
// them up for itself (see CompetitionMenus.h).
#include "CompetitionMenus.h"

#include "CommandIds.h"
#include "CompetitionWindowParts.h"
#include "IMainWindow.h"
#include "TopicForms.h"
#include "modMain.h"

#include <CIntelliListView.h>

#include <CDatabase.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using namespace CompetitionWindow;

namespace {

QHash<QString, CompetitionMenus::Command>& Commands()
{
    static QHash<QString, CompetitionMenus::Command> commands;
    return commands;
}

CompetitionMenus::ReportRun& ReportRunHook()
{
    static CompetitionMenus::ReportRun run;
    return run;
}

int32_t FileFormulaID(const VXDatabase::CDatabase& database)
{
    const QString key = FormulaKey(database.CompetitionObject()->Fields(QStringLiteral("comFormulaID"))->Value());
    return key.isEmpty() ? 0 : key.toInt();
}

// Whether a record form is registered for the node's topic: a result node's form follows its
// task's results type.
bool HasTopicForm(const VXDatabase::CDatabase& database, const QString& topic)
{
    if (topic.left(6) != QLatin1String("Result"))
        return TopicForms::IsRegistered(topic);
    const int32_t task = ResultTaskKey(topic);
    if (task == 0)
        return false;
    return TopicForms::IsRegistered(QStringLiteral("Result"), TaskResultsTypeOf(database.DatabaseObject(), task) == QLatin1String("DIRECT")
                                                                  ? QStringLiteral("DIRECT")
                                                                  : QString());
}

// The tool tip of a command disabled for a reason is that reason; without one it is the
// command's own again. The menu entries and buttons are the main window's, shared by every
// competition window, so each window sets them afresh when it fills the menus.
void GiveReason(QAction* item, const QString& reason)
{
    static const char* const OwnToolTip = "OwnToolTip";
    const QVariant own = item->property(OwnToolTip);
    if (reason.isEmpty()) {
        if (own.isValid()) {
            item->setToolTip(own.toString());
            item->setProperty(OwnToolTip, QVariant());
        }
        return;
    }
    if (!own.isValid())
        item->setProperty(OwnToolTip, item->toolTip());
    item->setToolTip(reason);
}

} // namespace

void CompetitionMenus::RegisterCommand(const QString& menuItem, Command command)
{
    if (command)
        Commands().insert(menuItem, std::move(command));
    else
        Commands().remove(menuItem);
}

bool CompetitionMenus::HasCommand(const QString& menuItem)
{
    return Commands().contains(menuItem);
}

const CompetitionMenus::Command* CompetitionMenus::FindCommand(const QString& menuItem)
{
    const auto found = Commands().constFind(menuItem);
    return found != Commands().constEnd() ? &found.value() : nullptr;
}

void CompetitionMenus::SetReportRun(ReportRun run)
{
    ReportRunHook() = std::move(run);
}

const CompetitionMenus::ReportRun& CompetitionMenus::TheReportRun()
{
    return ReportRunHook();
}

CompetitionMenus::CompetitionMenus(QPushButton* competitionProperties, QPushButton* catalogProperties)
    : m_competitionProperties(competitionProperties), m_catalogProperties(catalogProperties)
{
}

void CompetitionMenus::FillReportMenu(const VXDatabase::CDatabase& database)
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame)
        return;
    // The Score commands run what this window's walk finds, never a report another window
    // chose for another formula or file type.
    modMain::TaskResultReportKey.clear();
    modMain::CompetitionResultReportKey.clear();
    const ReportMenuPlan plan =
        PlanReportMenu(modMain::ReportCatalogue.get(), FileFormulaID(database), database.FileType());
    QMenu* dropDown = frame->ReportsDropDown();
    dropDown->clear();
    int position = 1;
    // A competition whose formula is not installed is shown, not scored: the lists that score
    // stay disabled and say why.
    const QString refusal = ScoringRefusal(database);
    for (const std::shared_ptr<CReport>& report : plan.placed) {
        QAction* entry = frame->mnuReport(position++);
        PlaceReportEntry(entry, dropDown, *report);
        const bool scores = report->Content() == QLatin1String("TaskResult")
                            || report->Content() == QLatin1String("CompetitionResult");
        const QString why = scores ? refusal : QString();
        for (QAction* item : {entry, dropDown->actions().last()}) {
            item->setEnabled(why.isEmpty());
            GiveReason(item, why);
        }
    }
    if (refusal.isEmpty()) {
        modMain::TaskResultReportKey = plan.taskResultKey;
        modMain::CompetitionResultReportKey = plan.competitionResultKey;
    }
    m_scoringRefusal = refusal;

    // A full menu (fifty entries placed, whether more would suit or not) keeps all fifty as they
    // are, a separator at the end included, and the Reports menu, its button and the button's
    // separator keep the visibility the window activated before gave them.
    if (!plan.full) {
        const bool any = !plan.placed.isEmpty();
        frame->WindowItems().mnuReports->menuAction()->setVisible(any);
        frame->ToolbarButton(CommandIds::mnuReports)->setVisible(any);
        frame->ToolbarButton(CommandIds::mnuSeparator3)->setVisible(any);
        for (int i = position; i <= ReportMenuEntries; ++i)
            frame->mnuReport(i)->setVisible(false);
        if (any && plan.placed.last()->Name() == QLatin1String("-")) {
            frame->mnuReport(position - 1)->setVisible(false);
            dropDown->actions().last()->setVisible(false);
        }
    }
    UpdateScoreCommands();
}

void CompetitionMenus::UpdateScoreCommands()
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame)
        return;
    const bool task = HasReportRun() && !modMain::TaskResultReportKey.isEmpty();
    const bool competition = HasReportRun() && !modMain::CompetitionResultReportKey.isEmpty();
    const IMainWindow::WindowMenuItems items = frame->WindowItems();
    items.mnuEditScoreTask->setEnabled(task);
    items.mnuEditScoreCompetition->setEnabled(competition);
    frame->ToolbarButton(CommandIds::mnuEditScoreTask)->setEnabled(task);
    frame->ToolbarButton(CommandIds::mnuEditScoreCompetition)->setEnabled(competition);
    for (QAction* item : {items.mnuEditScoreTask, items.mnuEditScoreCompetition,
                          frame->ToolbarButton(CommandIds::mnuEditScoreTask),
                          frame->ToolbarButton(CommandIds::mnuEditScoreCompetition)})
        GiveReason(item, m_scoringRefusal);
}

void CompetitionMenus::UpdateEditMenus(const VXDatabase::CDatabase& database, const QString& nodeKey,
                                       CIntelliListView* list, int16_t clipboardFormat)
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame)
        return;
    const Automation::Variant finished = database.CompetitionObject()->Fields(QStringLiteral("comFinished"))->Value();
    EditNode node;
    node.selected = !nodeKey.isEmpty();
    node.listTopic = list && nodeKey.left(6) != QLatin1String("Result");
    node.resultsFolder = nodeKey == QLatin1String("Result");
    node.editing = finished.IsNull() || !Automation::CBool(finished);
    if (node.listTopic) {
        node.hasItems = list->ListView()->topLevelItemCount() > 0;
        node.pasteOffered = PasteOffered(QGuiApplication::clipboard()->text(), clipboardFormat, database.Path());
    }
    const EditCommands commands = PlanEditCommands(node);
    // Until the part of the program that carries out a command is there, it stays disabled.
    // A flown result is shown through its formula, so a file whose formula is not installed
    // shows its results in the list only, its result form disabled saying why.
    const int32_t resultTask = nodeKey.startsWith(QLatin1String("Result")) ? ResultTaskKey(nodeKey) : 0;
    const bool flownResult = node.selected && resultTask != 0
                             && TaskResultsTypeOf(database.DatabaseObject(), resultTask) != QLatin1String("DIRECT");
    const QString formReason = flownResult ? ScoringRefusal(database) : QString();
    const bool hasForm = node.selected && HasTopicForm(database, nodeKey) && formReason.isEmpty();
    const IMainWindow::WindowMenuItems items = frame->WindowItems();
    GiveReason(items.mnuEditAdd, formReason);
    GiveReason(items.mnuEditProperties, formReason);
    items.mnuEditAdd->setEnabled(commands.add && hasForm && HasCommand(CommandIds::mnuEditAdd));
    items.mnuEditDelete->setEnabled(commands.remove && HasCommand(CommandIds::mnuEditDelete));
    items.mnuEditCopy->setEnabled(commands.copy && HasCommand(CommandIds::mnuEditCopy));
    items.mnuEditPaste->setEnabled(commands.paste && HasCommand(CommandIds::mnuEditPaste));
    items.mnuEditProperties->setEnabled(commands.properties && hasForm && HasCommand(CommandIds::mnuEditProperties));
    for (QAction* item : {items.mnuSeparator8, items.mnuEditScoreTask, items.mnuEditScoreCompetition})
        item->setVisible(true);
    const QString root = database.FileType() == VXDatabase::enumFileCatalog ? QStringLiteral("Catalog")
                                                                             : QStringLiteral("Competition");
    const bool panelProperties = HasCommand(CommandIds::mnuEditProperties) && TopicForms::IsRegistered(root);
    m_competitionProperties->setEnabled(panelProperties);
    m_catalogProperties->setEnabled(panelProperties);
}

void CompetitionMenus::UpdateScoreMenus(const VXDatabase::CDatabase& database)
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame)
        return;
    const bool competition = database.FileType() != VXDatabase::enumFileCatalog;
    for (QLatin1StringView key : {CommandIds::mnuSeparator4, CommandIds::mnuEditScoreTask,
                                  CommandIds::mnuEditScoreCompetition})
        frame->ToolbarButton(key)->setVisible(competition);
}

void CompetitionMenus::UpdateCommandHooks()
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame)
        return;
    // The window's file commands that later parts of the program carry out.
    const IMainWindow::WindowMenuItems items = frame->WindowItems();
    const std::pair<QLatin1StringView, QAction*> hooked[] = {
        {CommandIds::mnuFileExportDB, items.mnuFileExportDB},
        {CommandIds::mnuFileImportTaskResult, items.mnuFileImportTaskResult},
        {CommandIds::mnuFileExportTask, items.mnuFileExportTask},
        {CommandIds::mnuFileExportTaskResult, items.mnuFileExportTaskResult},
        {CommandIds::mnuFileProperties, items.mnuFileProperties},
    };
    for (const auto& [id, item] : hooked) {
        const bool filled = HasCommand(id);
        item->setEnabled(filled);
        if (QAction* button = frame->ToolbarButton(id))
            button->setEnabled(filled);
    }
}

void CompetitionMenus::PopupMenu(const QPoint& globalPosition)
{
    if (IMainWindow* frame = IMainWindow::Instance())
        frame->mnuEdit()->popup(globalPosition);
}

bool CompetitionMenus::EditPropertiesEnabled() const
{
    IMainWindow* frame = IMainWindow::Instance();
    return frame && frame->mnuEditProperties()->isEnabled();
}
