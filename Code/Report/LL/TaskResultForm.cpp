// The task result report (see TaskResultForm.h).
#include "TaskResultForm.h"

#include "modLLTools.h"

#include <modScoringFilter.h>
#include <modUnits.h>

#include <Automation/Variant.h>
#include <ReportKit/KitTypes.h>

#include <cmath>

using Automation::Variant;
using namespace ReportKit;
using namespace modReportData;

namespace {

const QString kTask = QStringLiteral("SELECT * FROM rptTask");
const QString kTurnpoints = QStringLiteral("SELECT * FROM rptTaskTurnpoint");
const QString kResults = QStringLiteral("SELECT * FROM rptResult");
const QString kComments = QStringLiteral("SELECT * FROM rptResultComment");

void DefineMiles(CListPrintJob& ll, const QString& name, const QString& text)
{
    ll.DefineField(name, text, kitTypeNumeric);
}

} // namespace

void TaskResultForm::DoReport(const Dao::Database& objDatabase, const std::shared_ptr<IVXFormula>& ifcFormula,
                              CReport& objReport)
{
    try {
        Run(objDatabase, ifcFormula, objReport);
    } catch (const Automation::Error& error) {
        Abandon({&m_competition, &m_task, &m_turnpoints, &m_results, &m_comments});
        m_reportFields.clear();
        modLLTools::RaiseReportFailure(error, QStringLiteral("TaskResultForm"), objReport.Name());
    }
}

void TaskResultForm::DefineFormulaFields(bool definition)
{
    for (auto it = m_reportFields.cbegin(); it != m_reportFields.cend(); ++it) {
        const QString name = QStringLiteral("Formula.") + it.key();
        ll.DefineVariable(name, definition ? name : VariantText(it.value()), VarTypeToLL(it.value()));
    }
    ll.DefineVariable(QStringLiteral("Formula.Diagram"), QStringLiteral("Formula.Diagram"), kitTypeUserDrawing);
}

void TaskResultForm::DefinePilotFormulaFields(int32_t resPk)
{
    const ReportFieldDictionary fields = m_calculator->ResultFields(resPk);
    for (const QString& key : m_calculator->ResultFieldKeys()) {
        const Variant value = fields.value(key);
        ll.DefineField(QStringLiteral("Formula.") + key, VariantText(value), kitTypeText);
    }
}

void TaskResultForm::Run(const Dao::Database& database, const std::shared_ptr<IVXFormula>& formula, CReport& report)
{
    // Preparation, for every mode.
    if (report.Parameter().isEmpty())
        report.setParameter(QStringLiteral("TaskList=0;"));
    if (!formula)
        Automation::Raise(Automation::errObjectNotSet, QStringLiteral("VXReport.TaskResultForm.DoReport"),
                          QStringLiteral("The task result report needs the competition's formula."));
    m_calculator = formula->TaskResultCalculator();
    if (!m_calculator)
        Automation::Raise(Automation::errObjectNotSet, QStringLiteral("VXReport.TaskResultForm.DoReport"),
                          QStringLiteral("The formula offers no task result calculator."));
    const QString taskKey = QString::number(modLLTools::TaskKey(report.Parameter()));
    const QString filter = modScoringFilter::PilotFilter(
        modLLTools::ParameterBlock(QStringLiteral("PilotFilter"), report.Parameter()));
    // The filter's conditions may be joined by OR: kept together so they cannot widen the task.
    const QString pilotCondition = filter.isEmpty() ? QString() : QStringLiteral(" AND (") + filter + QLatin1Char(')');
    std::shared_ptr<IVXFormulaTaskResult> calculator = m_calculator;
    ll.setDrawingCallback([calculator](const QString& name, QPainter* painter, QRect rect, int32_t mode) {
        calculator->DrawReportDiagram(name, painter, rect, mode);
    });
    // The pages the run below prints, so that the designer shows each of them.
    ll.setPageKinds(QStringLiteral("Report.PageType"),
                    {{QStringLiteral("ResultPage"), QStringLiteral("ResultTable"), QString()},
                     {QStringLiteral("CommentPage"), QStringLiteral("CommentTable"), QString()},
                     {QStringLiteral("StatisticsPage"), QString(), QStringLiteral("Formula.PilotsTotal")},
                     {QStringLiteral("DiagramPage"), QString(), QStringLiteral("Formula.Diagram")}});

    ll.StartVariables();
    DefineReportVariables(ll, database, report, m_reportDir, m_environment, m_competition);
    DefineVariables(ll, database, m_task, kTask + QStringLiteral(" WHERE tasPk = ") + taskKey);
    ll.DefineVariable(QStringLiteral("Task.DistanceMiles"), QStringLiteral("Task.DistanceMiles"), kitTypeNumeric);
    m_reportFields = m_calculator->ReportFields();
    DefineFormulaFields(true);
    ll.DefineVariable(QStringLiteral("Report.PageType"), QStringLiteral("ResultPage"), kitTypeText);
    ll.StartFields();
    ll.DefineField(QStringLiteral("Table.LineType"), QStringLiteral("Table.LineType"), kitTypeText);
    for (const char* name : {"TaskTurnpoint.DistanceDiffMiles", "TaskTurnpoint.DistanceTotalMiles", "Result.SpeedMiles",
                             "Result.DistanceMiles", "Result.DistanceRealMiles"})
        DefineMiles(ll, QLatin1String(name), QLatin1String(name));
    ll.DefineField(QStringLiteral("ResultComment.PenaltyUnit"), QStringLiteral("ResultComment.PenaltyUnit"), kitTypeText);
    for (const QString& key : m_calculator->ResultFieldKeys())
        ll.DefineField(QStringLiteral("Formula.") + key, QStringLiteral("Formula.") + key, kitTypeText);
    DefineFields(ll, database, m_turnpoints, kTurnpoints + QStringLiteral(" WHERE tasPk = ") + taskKey);
    DefineFields(ll, database, m_results, kResults + QStringLiteral(" WHERE tasPk = ") + taskKey + pilotCondition);
    DefineFields(ll, database, m_comments, kComments + QStringLiteral(" WHERE tasPk = ") + taskKey + pilotCondition);

    if (IsDesign()) {
        CloseRecordsets({&m_competition, &m_task, &m_turnpoints, &m_results, &m_comments});
        m_reportFields.clear();
        Design();
        return;
    }

    StartJob();
    DefineReportVariables(ll, database, report, m_reportDir, m_environment, m_competition);
    DefineVariables(ll, database, m_task, kTask);
    const Variant distance = m_task->Fields(QStringLiteral("tasDistance")).Value();
    if (!distance.IsNull())
        ll.DefineVariable(QStringLiteral("Task.DistanceMiles"), modLLTools::MilesText(distance), kitTypeNumeric);
    DefineFormulaFields(false);
    ll.DefineVariable(QStringLiteral("Report.PageType"), QStringLiteral("ResultPage"), kitTypeText);
    NewPage();
    ll.EnableObject(QStringLiteral(":CommentTable"), false);

    // The head.
    if (!report.Comment().isEmpty()) {
        SetLineType(QStringLiteral("Comment"));
        PrintOnce();
        SetLineType(QStringLiteral("Empty"));
        PrintOnce();
    }
    SetLineType(QStringLiteral("Taskname"));
    PrintOnce();

    // The turnpoints.
    SetLineType(QStringLiteral("Turnpoints"));
    if (!(m_turnpoints->BOF() && m_turnpoints->EOF_()))
        m_turnpoints->MoveFirst();
    while (!m_turnpoints->EOF_() && WithinPages()) {
        DefineFields(ll, database, m_turnpoints, kTurnpoints);
        DefineMiles(ll, QStringLiteral("TaskTurnpoint.DistanceDiffMiles"),
                    modLLTools::MilesText(m_turnpoints->Fields(QStringLiteral("ttpDistanceDiff")).Value()));
        DefineMiles(ll, QStringLiteral("TaskTurnpoint.DistanceTotalMiles"),
                    modLLTools::MilesText(m_turnpoints->Fields(QStringLiteral("ttpDistanceTotal")).Value()));
        PrintRepeated();
        m_turnpoints->MoveNext();
    }
    Progress(5);

    PrintResults();
    PrintComments();

    // The statistics and diagram pages.
    const Variant resultsType = m_task->Fields(QStringLiteral("tasResultsType")).Value();
    const bool hasStatistics = !resultsType.IsNull() && Automation::CStr(resultsType) != QLatin1String("I");
    for (const auto& [variable, page] :
         {std::pair{QStringLiteral("Formula.PilotsTotal"), QStringLiteral("StatisticsPage")},
          std::pair{QStringLiteral("Formula.Diagram"), QStringLiteral("DiagramPage")}}) {
        if (!ll.IsVariableUsed(variable))
            continue;
        if (hasStatistics) {
            ll.DefineVariable(QStringLiteral("Report.PageType"), page, kitTypeText);
            NewPage();
        }
        Progress(100);
    }

    FinishJob(m_competition, m_task);
    CloseRecordsets({&m_competition, &m_task, &m_turnpoints, &m_results, &m_comments});
    m_reportFields.clear();
}

void TaskResultForm::PrintResults()
{
    const Dao::Database none;
    SetLineType(QStringLiteral("Empty"));
    PrintOnce();
    SetLineType(QStringLiteral("ResultsHeader"));
    PrintOnce();
    Dao::Recordset& results = *m_results;
    if (!(results.BOF() && results.EOF_())) {
        results.MoveLast();
        results.MoveFirst();
    }
    const int count = results.RecordCount();
    int i = 1;
    while (!results.EOF_() && WithinPages()) {
        DefineFields(ll, none, m_results, kResults);
        const Variant reachedES = results.Fields(QStringLiteral("resReachedES")).Value();
        const QString kind = !reachedES.IsNull() && Automation::CBool(reachedES) ? QStringLiteral("ResultsGoal")
                                                                                 : QStringLiteral("ResultsNoGoal");
        SetLineType(kind);
        for (const auto& [name, column] :
             {std::pair{QStringLiteral("Result.SpeedMiles"), QStringLiteral("resSpeed")},
              std::pair{QStringLiteral("Result.DistanceMiles"), QStringLiteral("resDistance")},
              std::pair{QStringLiteral("Result.DistanceRealMiles"), QStringLiteral("resDistanceReal")}})
            DefineMiles(ll, name,
                        modLLTools::RegionalNumber(modTools::KilometresToMiles(NullToZero(results.Fields(column).Value()))));
        DefinePilotFormulaFields(Automation::CLng(results.Fields(QStringLiteral("resPk")).Value()));
        if (ll.RemainingLines(QString()) == 0) {
            NewPage();
            SetLineType(QStringLiteral("ResultsHeader"));
            PrintChecked();
            SetLineType(kind);
        }
        PrintChecked();
        Progress(static_cast<int>(Automation::RoundHalfEven(static_cast<double>(i) / count * 100.0 * 0.85 + 5.0)));
        results.MoveNext();
        ++i;
    }
    SetLineType(QStringLiteral("Empty"));
    PrintOnce();
}

void TaskResultForm::PrintComments()
{
    const Dao::Database none;
    Dao::Recordset& comments = *m_comments;
    if (ll.EnableObject(QStringLiteral(":CommentTable"), true) != kitOK || (comments.BOF() && comments.EOF_()))
        return;
    ll.DefineVariable(QStringLiteral("Report.PageType"), QStringLiteral("CommentPage"), kitTypeText);
    ll.EnableObject(QStringLiteral(":ResultTable"), false);
    ll.EnableObject(QStringLiteral(":CommentTable"), true);
    NewPage();
    comments.MoveFirst();
    auto penalty = [&comments] { return comments.Fields(QStringLiteral("resPenaltyValue")).Value(); };
    const Variant first = penalty();
    if (!first.IsNull() && Automation::CDbl(first) != 0.0) {
        SetLineType(QStringLiteral("Penalty"));
        PrintRepeated();
        SetLineType(QStringLiteral("PenaltyHeader"));
        PrintRepeated();
        SetLineType(QStringLiteral("PenaltyLine"));
    }
    bool commentPart = false;
    while (!comments.EOF_() && WithinPages()) {
        const Variant value = penalty();
        if (!commentPart && !value.IsNull() && Automation::CDbl(value) == 0.0) {
            SetLineType(QStringLiteral("Empty"));
            PrintRepeated();
            SetLineType(QStringLiteral("Comment"));
            PrintRepeated();
            SetLineType(QStringLiteral("CommentHeader"));
            PrintRepeated();
            SetLineType(QStringLiteral("CommentLine"));
            commentPart = true;
        }
        DefineFields(ll, none, m_comments, kComments);
        ll.DefineField(QStringLiteral("ResultComment.PenaltyUnit"),
                       modTools::PenaltyUnitText(comments.Fields(QStringLiteral("resPenaltyType")).Value()), kitTypeText);
        PrintOnce();
        comments.MoveNext();
    }
}
