// The report designer menu and Report Viewer (see ReportDesignerMenu.h).
#include "ReportDesignerMenu.h"

#include "CommandIds.h"
#include "CompetitionWindowParts.h"
#include "MainForm.h"
#include "MainFormServices.h"
#include "modMain.h"
#include "modToolsGui.h"

#include <CDatabase.h>
#include <CReportCollection.h>

#include <Automation/Error.h>
#include <Automation/UserInterface.h>

#include <QAction>
#include <QDir>
#include <QMenu>

namespace Commands {

namespace {

const QString kSource = QStringLiteral("Vexal.MainForm.mnuReportDesign_Click");

// The template database for one design run, closed whichever way the run ends.
class TemplateDatabase {
public:
    explicit TemplateDatabase(const QString& path)
    {
        m_database.setPath(path);
        m_database.OpenDB();
    }
    ~TemplateDatabase()
    {
        try {
            if (m_database.IsOpen())
                m_database.CloseDB();
        } catch (const Automation::Error&) {
            // Closing after a failure: the error that ended the run is the one shown.
        }
    }
    TemplateDatabase(const TemplateDatabase&) = delete;
    TemplateDatabase& operator=(const TemplateDatabase&) = delete;

    VXDatabase::CDatabase& Database() { return m_database; }

private:
    VXDatabase::CDatabase m_database;
};

void RunDesign(MainForm& frame, const QString& key)
{
    if (!modMain::ReportModule || !modMain::ReportCatalogue)
        Automation::Raise(Automation::errObjectNotSet, kSource, QStringLiteral("No report plug-in is installed."));
    const std::shared_ptr<CReport> report = modMain::ReportCatalogue->Item(key);
    std::shared_ptr<IVXFormula> formula;
    if (report->FormulaID() != 0) {
        const QString id = QString::number(report->FormulaID());
        if (!modMain::Formulas.Exists(id))
            Automation::Raise(Automation::errObjectNotSet, kSource,
                              QStringLiteral("The report '%1' needs the formula %2, which is not installed.")
                                  .arg(report->Name(), id));
        formula = modMain::Formulas.Item(id);
    }
    // Reports are designed on the template, which holds every table and stored query.
    TemplateDatabase database(modMain::TemplateDatabasePath);
    modMain::ReportModule->DoReport(std::make_shared<Dao::Database>(database.Database().DatabaseObject()), formula,
                                    report, modMain::ReportsFolder, enumViewDesign, &frame);
    database.Database().CloseDB();
}

} // namespace

void RegisterReportDesignerMenu()
{
    MainForm::RegisterReportDesignerFill([](MainForm& frame) { FillReportDesignerMenu(frame); });
    MainForm::RegisterCommand(CommandIds::mnuReportDesign,
                              [](MainForm& frame) { mnuReportDesign_Click(frame, frame.ChosenDesignerEntry()); });
    MainForm::RegisterCommand(CommandIds::mnuToolsReportViewer,
                              [](MainForm& frame) { mnuToolsReportViewer_Click(frame); });
}

void FillReportDesignerMenu(MainForm& frame)
{
    QMenu* dropDown = frame.DesignDropDown();
    dropDown->clear();
    int position = 1;
    bool full = false;
    if (modMain::ReportCatalogue) {
        for (const std::shared_ptr<CReport>& report : *modMain::ReportCatalogue) {
            CompetitionWindow::PlaceReportEntry(frame.mnuReportDesign(position++), dropDown, *report);
            if (position > CompetitionWindow::ReportMenuEntries) {
                full = true;
                break;
            }
        }
    }
    // The fill ends with the fiftieth entry, whether more follow or not: a full menu keeps the
    // visibility its submenu and its last drop-down item had, a separator in place 50 too.
    if (full)
        return;
    const bool any = position > 1;
    frame.mnuToolsReportDesigner()->menuAction()->setVisible(any);
    for (int i = position; i <= CompetitionWindow::ReportMenuEntries; ++i)
        frame.mnuReportDesign(i)->setVisible(false);
    if (any && dropDown->actions().last()->isSeparator())
        dropDown->actions().last()->setVisible(false);
}

void mnuReportDesign_Click(MainForm& frame, int index)
{
    QAction* entry = frame.mnuReportDesign(index);
    if (!entry || entry->isSeparator())
        return;
    try {
        Automation::BusyScope busy(&modMain::AppBusyCursor());
        RunDesign(frame, entry->property("Tag").toString());
    } catch (const Automation::Error& error) {
        // The busy pointer went with its scope; the box offers to go on, the run has ended.
        Shell::ShowUnhandledError(error, QStringLiteral("Cannot design the report"), kSource, true);
    }
}

void mnuToolsReportViewer_Click(MainForm& frame)
{
    const QString folder = modMain::OutputFolder;
    // The folder belongs to the program: before anything was exported it may not exist yet.
    QDir().mkpath(folder);
    if (!modTools::ShellOpenDocument(&frame, folder))
        modMain::AppMessageBox().MsgBox(
            modMain::AppLanguage->BuildMessage(QStringLiteral("MessageReportViewerFailed"),
                                               Automation::Variant(QDir::toNativeSeparators(folder))),
            Automation::vbExclamation);
}

} // namespace Commands
