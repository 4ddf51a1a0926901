// The photo check sheet (see PhotoReportForm.h).
#include "PhotoReportForm.h"

#include "modLLTools.h"

#include <Automation/Variant.h>
#include <ReportKit/KitTypes.h>

using Automation::Variant;
using namespace ReportKit;
using namespace modReportData;

namespace {

const QString kPilots = QStringLiteral("SELECT * FROM rptPilot");
const QString kTask = QStringLiteral("SELECT * FROM rptTask");
const QString kTurnpoints = QStringLiteral("SELECT * FROM rptTaskTurnpoint");
constexpr int kColumns = 15;

} // namespace

void PhotoReportForm::DoReport(const Dao::Database& objDatabase, CReport& objReport)
{
    try {
        Run(objDatabase, objReport);
    } catch (const Automation::Error& error) {
        Abandon({&m_competition, &m_pilots, &m_task, &m_taskHead, &m_turnpoints});
        modLLTools::RaiseReportFailure(error, QStringLiteral("PhotoReportForm"), objReport.Name());
    }
}

void PhotoReportForm::Run(const Dao::Database& database, CReport& report)
{
    if (report.Parameter().isEmpty())
        report.setParameter(QStringLiteral("TaskList=0;"));
    const QString taskKey = QString::number(modLLTools::TaskKey(report.Parameter()));

    ll.StartVariables();
    DefineReportVariables(ll, database, report, m_reportDir, m_environment, m_competition);
    for (int i = 1; i <= kColumns; ++i)
        ll.DefineVariable(QStringLiteral("ColumnHeader.Turnpoint%1").arg(i), QStringLiteral("0"), kitTypeText);
    ll.StartFields();
    ll.DefineField(QStringLiteral("Table.LineType"), QStringLiteral("Table.LineType"), kitTypeText);
    for (const char* name :
         {"Task.NumberForPrinting", "TaskTurnpoint.DistanceDiffMiles", "TaskTurnpoint.DistanceTotalMiles"})
        ll.DefineField(QLatin1String(name), QLatin1String(name), kitTypeNumeric);
    DefineFields(ll, database, m_pilots, kPilots + QStringLiteral(" ORDER BY pilNumber"));
    DefineFields(ll, database, m_task, kTask + QStringLiteral(" WHERE tasPk = ") + taskKey);
    // The sheet's head names its task: the task's values as variables too, for the page objects.
    DefineVariables(ll, database, m_taskHead, kTask + QStringLiteral(" WHERE tasPk = ") + taskKey);
    DefineFields(ll, database, m_turnpoints, kTurnpoints + QStringLiteral(" WHERE tasPk = ") + taskKey);

    if (IsDesign()) {
        CloseRecordsets({&m_competition, &m_pilots, &m_task, &m_taskHead, &m_turnpoints});
        Design();
        return;
    }

    StartJob();
    DefineReportVariables(ll, database, report, m_reportDir, m_environment, m_competition);
    if (!m_taskHead->EOF_())
        DefineVariables(ll, database, m_taskHead, kTask);
    NewPage();
    SetLineType(QStringLiteral("Turnpoint"));
    Dao::Recordset& turnpoints = *m_turnpoints;
    if (!(turnpoints.BOF() && turnpoints.EOF_()))
        turnpoints.MoveFirst();
    while (WithinPages() && !turnpoints.EOF_()) {
        DefineFields(ll, database, m_turnpoints, kTurnpoints);
        ll.DefineField(QStringLiteral("TaskTurnpoint.DistanceDiffMiles"),
                       modLLTools::MilesText(turnpoints.Fields(QStringLiteral("ttpDistanceDiff")).Value()),
                       kitTypeNumeric);
        ll.DefineField(QStringLiteral("TaskTurnpoint.DistanceTotalMiles"),
                       modLLTools::MilesText(turnpoints.Fields(QStringLiteral("ttpDistanceTotal")).Value()),
                       kitTypeNumeric);
        PrintRepeated();
        turnpoints.MoveNext();
    }
    Progress(5);
    SetLineType(QStringLiteral("Empty"));
    PrintGap();
    PrintTurnpointHeader(true);

    SetLineType(QStringLiteral("Pilot"));
    Dao::Recordset& pilots = *m_pilots;
    if (!(pilots.BOF() && pilots.EOF_())) {
        pilots.MoveLast();
        pilots.MoveFirst();
    }
    const int n = pilots.RecordCount();
    for (int p = 0; WithinPages() && !pilots.EOF_(); ++p) {
        DefineFields(ll, database, m_pilots, kPilots);
        PrintPilotLine();
        Progress(static_cast<int>(Automation::RoundHalfEven(static_cast<double>(p) / n * 100.0 * 0.95 + 5.0)));
        pilots.MoveNext();
    }
    FinishJob(m_competition, m_task);
    CloseRecordsets({&m_competition, &m_pilots, &m_task, &m_taskHead, &m_turnpoints});
}

void PhotoReportForm::PrintPilotLine()
{
    if (ll.RemainingLines(QString()) == 0) {
        NewPage();
        PrintTurnpointHeader();
        SetLineType(QStringLiteral("Pilot"));
    }
    PrintChecked();
}

void PhotoReportForm::PrintTurnpointHeader(bool keepWithNext)
{
    SetLineType(QStringLiteral("Header"));
    Dao::Recordset& turnpoints = *m_turnpoints;
    // A task without turnpoints gets empty headings.
    const bool hasRows = !(turnpoints.BOF() && turnpoints.EOF_());
    if (hasRows)
        turnpoints.MoveLast();
    for (int i = 1; i <= kColumns; ++i) {
        const QString name = QStringLiteral("ColumnHeader.Turnpoint%1").arg(i);
        if (!hasRows || turnpoints.BOF()) {
            ll.DefineVariable(name, QString(), kitTypeText);
        } else {
            ll.DefineVariable(name, FieldValueText(turnpoints.Fields(QStringLiteral("ttpNrText"))), kitTypeText);
            turnpoints.MovePrevious();
        }
    }
    // After a long course the header goes with the first pilot to the next page.
    if (keepWithNext)
        PrintHeading({QStringLiteral("Header")}, {QStringLiteral("Pilot")});
    else
        PrintChecked();
}
