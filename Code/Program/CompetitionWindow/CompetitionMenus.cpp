// The main window's Reports menu, Edit menu and toolbar as the active competition window sets
// them up for itself (see CompetitionMDIForm.h).
#include "CompetitionMDIForm.h"

#include "ui_CompetitionMDIForm.h"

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

using namespace CompetitionWindow;

namespace {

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

} // namespace

void CompetitionMDIForm::FillReportMenu()
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame || !m_database)
        return;
    // The Score commands run what this window's walk finds, never a report another window
    // chose for another formula or file type.
    modMain::TaskResultReportKey.clear();
    modMain::CompetitionResultReportKey.clear();
    const ReportMenuPlan plan =
        PlanReportMenu(modMain::ReportCatalogue.get(), FileFormulaID(*m_database), m_database->FileType());
    QMenu* dropDown = frame->ReportsDropDown();
    dropDown->clear();
    int position = 1;
    for (const std::shared_ptr<CReport>& report : plan.placed)
        PlaceReportEntry(frame->mnuReport(position++), dropDown, *report);
    modMain::TaskResultReportKey = plan.taskResultKey;
    modMain::CompetitionResultReportKey = plan.competitionResultKey;

    const bool any = !plan.placed.isEmpty();
    frame->WindowItems().mnuReports->menuAction()->setVisible(any);
    frame->ToolbarButton(CommandIds::mnuReports)->setVisible(any);
    frame->ToolbarButton(CommandIds::mnuSeparator3)->setVisible(any);
    // A full menu keeps all fifty entries as they are, its last one included.
    if (!plan.overflow) {
        for (int i = position; i <= ReportMenuEntries; ++i)
            frame->mnuReport(i)->setVisible(false);
        if (any && plan.placed.last()->Name() == QLatin1String("-")) {
            frame->mnuReport(position - 1)->setVisible(false);
            dropDown->actions().last()->setVisible(false);
        }
    }
    UpdateScoreCommands();
}

void CompetitionMDIForm::UpdateScoreCommands()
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
}

void CompetitionMDIForm::UpdateEditMenus()
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame || !m_database)
        return;
    const Automation::Variant finished = m_database->CompetitionObject()->Fields(QStringLiteral("comFinished"))->Value();
    const bool editing = finished.IsNull() || !Automation::CBool(finished);
    QTreeWidgetItem* node = ui->tvwMain->currentItem();
    const QString key = node ? node->data(0, Qt::UserRole).toString() : QString();
    int16_t format = 0;
    CIntelliListView* list = TopicListView(key, &format);
    const bool listTopic = list && key.left(6) != QLatin1String("Result");

    bool add = false, remove = false, copy = false, paste = false, properties = false;
    if (listTopic) {
        add = editing;
        const bool hasItems = list->ListView()->topLevelItemCount() > 0;
        remove = editing && hasItems;
        properties = hasItems;
        copy = hasItems;
        paste = editing && PasteOffered(QGuiApplication::clipboard()->text(), format, m_database->Path());
    } else if (node) {
        properties = key != QLatin1String("Result");
    }
    // Until the part of the program that carries out a command is there, it stays disabled.
    const bool hasForm = node && HasTopicForm(*m_database, key);
    const IMainWindow::WindowMenuItems items = frame->WindowItems();
    items.mnuEditAdd->setEnabled(add && hasForm && HasCommand(CommandIds::mnuEditAdd));
    items.mnuEditDelete->setEnabled(remove && HasCommand(CommandIds::mnuEditDelete));
    items.mnuEditCopy->setEnabled(copy && HasCommand(CommandIds::mnuEditCopy));
    items.mnuEditPaste->setEnabled(paste && HasCommand(CommandIds::mnuEditPaste));
    items.mnuEditProperties->setEnabled(properties && hasForm && HasCommand(CommandIds::mnuEditProperties));
    for (QAction* item : {items.mnuSeparator8, items.mnuEditScoreTask, items.mnuEditScoreCompetition})
        item->setVisible(true);
    const QString root = m_database->FileType() == VXDatabase::enumFileCatalog ? QStringLiteral("Catalog")
                                                                                : QStringLiteral("Competition");
    const bool panelProperties = HasCommand(CommandIds::mnuEditProperties) && TopicForms::IsRegistered(root);
    ui->cmdCompetitionProperties->setEnabled(panelProperties);
    ui->cmdCatalogProperties->setEnabled(panelProperties);
}

void CompetitionMDIForm::UpdateScoreMenus()
{
    IMainWindow* frame = IMainWindow::Instance();
    if (!frame || !m_database)
        return;
    const bool competition = m_database->FileType() != VXDatabase::enumFileCatalog;
    for (QLatin1StringView key : {CommandIds::mnuSeparator4, CommandIds::mnuEditScoreTask,
                                  CommandIds::mnuEditScoreCompetition})
        frame->ToolbarButton(key)->setVisible(competition);
}

void CompetitionMDIForm::UpdateCommandHooks()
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

void CompetitionMDIForm::PopupMenu(const QPoint& globalPosition)
{
    if (IMainWindow* frame = IMainWindow::Instance())
        frame->mnuEdit()->popup(globalPosition);
}

bool CompetitionMDIForm::EditPropertiesEnabled() const
{
    IMainWindow* frame = IMainWindow::Instance();
    return frame && frame->mnuEditProperties()->isEnabled();
}

QIcon CompetitionMDIForm::ListViewHeaderIcon(int rank) const
{
    return m_ilListView.value(std::clamp(rank, 1, 9) - 1);
}
