// The content of "TaskResult" entries (see CContentTaskResult.h).
#include "CContentTaskResult.h"

#include "modExportMain.h"
#include "modExportText.h"
#include "CCondition.h"
#include "modReport.h"

#include <CLanguage.h>
#include <CSettings.h>
#include <modResultLines.h>
#include <modUnits.h>

#include <Automation/Error.h>

namespace VXExport {

namespace {

const QString kSection = QStringLiteral("VXExport");

bool IsTrue(const Automation::Variant& value)
{
    return !value.IsNull() && !value.IsEmpty() && Automation::CBool(value);
}

int32_t CommentCode(const Automation::Variant& value)
{
    return value.IsNull() || value.IsEmpty() ? -1 : Automation::CLng(value);
}

const Automation::Variant& FieldOrNull(const CDictionary& fields, const QString& key)
{
    static const Automation::Variant null = Automation::Variant::Null();
    const Automation::Variant* value = fields.Find(key);
    return value ? *value : null;
}

} // namespace

CDictionary CContentTaskResult::VariablesDictionary()
{
    CDictionary variables = modReport::CompetitionVariables(m_database, *m_report, m_pictureTarget);
    if (m_report->Parameter().isEmpty())
        m_report->setParameter(QStringLiteral("TaskList=0;"));
    if (!m_formula)
        Automation::Raise(Automation::errObjectNotSet, QStringLiteral("VXExport.CContentTaskResult.VariablesDictionary"),
                          QStringLiteral("A task result needs the formula plug-in of the competition."));
    const std::shared_ptr<IVXFormulaTaskResult> calculator = m_formula->TaskResultCalculator();
    const int32_t task = TaskKey();
    const int before = variables.Count();
    modReport::AddQueryFields(m_database, QStringLiteral("SELECT * FROM rptTask WHERE tasPk = ") + QString::number(task),
                              variables);
    if (variables.Count() == before)
        Automation::Raise(3021, QStringLiteral("VXExport.CContentTaskResult.VariablesDictionary"),
                          QStringLiteral("The file holds no task %1.").arg(task));
    modReport::AddTaskDistance(variables);
    m_ssDistance = FieldOrNull(variables, QStringLiteral("Task.SSDistance"));
    const Automation::Variant resultsType = FieldOrNull(variables, QStringLiteral("Task.ResultsType"));
    m_direct = modTools::IsDirectResultsType(resultsType);
    m_taskType = FieldOrNull(variables, QStringLiteral("Task.TaskType"));
    // How many turnpoint, penalty and comment lines follow, so that a template can leave out the
    // heading of a table that stays empty: a loop inside a condition block is written regardless.
    const QString filter = PilotFilter();
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM rptResultComment WHERE resPenaltyValue %1 AND tasPk = ")
                         + QString::number(task) + (filter.isEmpty() ? QString() : QStringLiteral(" AND ") + filter);
    for (const auto& [name, sql] :
         {std::pair{QStringLiteral("Report.Turnpoints"),
                    QStringLiteral("SELECT COUNT(*) FROM rptTaskTurnpoint WHERE tasPk = ") + QString::number(task)},
          std::pair{QStringLiteral("Report.Penalties"), rows.arg(QStringLiteral("<> 0"))},
          std::pair{QStringLiteral("Report.Comments"), rows.arg(QStringLiteral("= 0"))}}) {
        Dao::Recordset count = m_database.OpenRecordset(sql, Dao::dbOpenSnapshot);
        variables.Add(name, Automation::Variant(Automation::CLng(count.Fields(0).Value())));
        count.Close();
    }
    // Whether the formula's statistics of the task are this task's, as the printed list asks.
    variables.Add(QStringLiteral("Report.Statistics"),
                  modTools::HasTaskStatistics(resultsType) ? QStringLiteral("1") : QStringLiteral("0"));
    const ReportFieldDictionary reportFields = calculator->ReportFields();
    for (auto it = reportFields.cbegin(); it != reportFields.cend(); ++it)
        variables.Add(QStringLiteral("Formula.") + it.key(), it.value());
    return variables;
}

const CContentTaskResult::LineTexts& CContentTaskResult::Texts()
{
    if (!m_texts) {
        const CLanguage& language = modExportMain::AppLanguage();
        m_texts = LineTexts{language.LoadString(kSection, QStringLiteral("MessageResultOutOfTime")),
                            language.LoadString(kSection, QStringLiteral("MessageResultMinimumDistanceSet")),
                            modExportMain::AppSettings().DistanceInMiles()};
    }
    return *m_texts;
}

void CContentTaskResult::AddResultLineKeys(CDictionary& fields)
{
    if (IsTrue(FieldOrNull(fields, QStringLiteral("Result.ReachedES")))) {
        fields.Add(QStringLiteral("Table.LineType"), QStringLiteral("ResultGoal"));
        const int32_t comment = CommentCode(FieldOrNull(fields, QStringLiteral("Result.CommentCompute")));
        if (comment == 2 || comment == 3)
            fields.Set(QStringLiteral("Result.Time"), Texts().outOfTime);
    } else if (modExportText::NullToText(FieldOrNull(fields, QStringLiteral("Result.Status"))) == QLatin1String("LO")) {
        fields.Add(QStringLiteral("Table.LineType"), QStringLiteral("ResultLO"));
        QString commentText;
        if (CommentCode(FieldOrNull(fields, QStringLiteral("Result.CommentCompute"))) == 1) {
            const Automation::Variant& distance = FieldOrNull(fields, QStringLiteral("Result.Distance"));
            double value = distance.IsNull() || distance.IsEmpty() ? 0.0 : Automation::CDbl(distance);
            if (Texts().miles)
                value = modTools::KilometresToMiles(value);
            commentText = Texts().minimumDistance + m_formula->FormatValue(value, enumRoundPilotDistance) + u' '
                          + modTools::DistanceUnitText(Texts().miles);
        }
        fields.Add(QStringLiteral("Result.CommentComputeString"), commentText);
    } else {
        fields.Add(QStringLiteral("Table.LineType"), QStringLiteral("ResultNull"));
    }
    fields.Add(QStringLiteral("Result.DistanceMiles"), modReport::Miles(FieldOrNull(fields, QStringLiteral("Result.Distance"))));
    fields.Add(QStringLiteral("Result.DistanceRealMiles"),
               modReport::Miles(FieldOrNull(fields, QStringLiteral("Result.DistanceReal"))));
    fields.Add(QStringLiteral("Result.SpeedMiles"),
               modTools::SpeedInMiles(FieldOrNull(fields, QStringLiteral("Result.Speed")), m_ssDistance,
                                      FieldOrNull(fields, QStringLiteral("Result.Time"))));
    // A time of day stored as 0 is none: a free-distance task's lines, a pilot who did not start.
    // The printed list shows none for it, and neither does the export.
    for (const char* key : {"Result.SSTime", "Result.ESTime"}) {
        const Automation::Variant* time = fields.Find(QLatin1String(key));
        if (time && time->HasNumber() && time->NumberValue() == 0)
            fields.Set(QLatin1String(key), Automation::Variant(QString()));
    }
    // A time the pilot's state leaves unused (kept by a greyed box or an import) is none of his.
    if (!m_direct)
        for (const char* key : {"SSTime", "ESTime"})
            if (!modTools::IsCountedLineTime(key, FieldOrNull(fields, QStringLiteral("Result.ReachedES")), m_taskType))
                fields.Set(QStringLiteral("Result.") + QLatin1String(key), Automation::Variant(QString()));
    // A pilot at the end of the speed section without a time in it has no speed either.
    const Automation::Variant* time = fields.Find(QStringLiteral("Result.Time"));
    if (IsTrue(FieldOrNull(fields, QStringLiteral("Result.ReachedES"))) && time && modTools::IsNoTime(*time)) {
        for (const char* key : modTools::kFlightTimeLineFields)
            fields.Set(QLatin1String(key), Automation::Variant(QString()));
    }
    // A pilot who did not start has no start time, whatever the row kept (the task's opening of
    // the start, typed for the whole field): the printed list shows none either.
    if (modTools::IsNotStarted(FieldOrNull(fields, QStringLiteral("Result.Status"))))
        fields.Set(QStringLiteral("Result.SSTime"), Automation::Variant(QString()));
    if (m_direct) {
        for (const char* key : modTools::kComputedResultLineFields)
            fields.Set(QLatin1String(key), Automation::Variant(QString())); // a Null would show as 0
    }
    // A pilot without a result has no place, times or points, and his line says so where the
    // printed list says it: the words stand in place of his status.
    const bool noResult = modTools::IsNoResult(FieldOrNull(fields, QStringLiteral("Result.Status")));
    if (noResult) {
        for (const char* key : modTools::kNoResultLineFields)
            fields.Set(QLatin1String(key), Automation::Variant(QString()));
    }
    fields.Add(QStringLiteral("Result.NoResult"), noResult ? modTools::NoResultText() : QString());
}

void CContentTaskResult::AddPilotFormulaKeys(CDictionary& fields, const Automation::Variant& resPk)
{
    if (!m_formula)
        return;
    const std::shared_ptr<IVXFormulaTaskResult> calculator = m_formula->TaskResultCalculator();
    const QStringList keys = calculator->ResultFieldKeys();
    if (keys.isEmpty())
        return;
    const ReportFieldDictionary values = calculator->ResultFields(Automation::CLng(resPk));
    for (const QString& key : keys)
        fields.Add(QStringLiteral("Formula.") + key, values.value(key));
}

void CContentTaskResult::EvaluateLoop(const CConditionCollection& block, CTextParser& engine)
{
    const QString task = QString::number(TaskKey());
    const QString filter = PilotFilter();
    const QString filterPart = filter.isEmpty() ? QString() : QStringLiteral(" AND ") + filter;
    const QString& name = block.Name();
    QString sql;
    if (name == QLatin1String("TaskTurnpoint"))
        sql = QStringLiteral("SELECT * FROM rptTaskTurnpoint WHERE tasPk = ") + task;
    else if (name == QLatin1String("Result"))
        sql = QStringLiteral("SELECT * FROM rptResult WHERE tasPk = ") + task + filterPart;
    else if (name == QLatin1String("ResultComment"))
        sql = QStringLiteral("SELECT * FROM rptResultComment WHERE resPenaltyValue = 0 AND tasPk = ") + task + filterPart;
    else if (name == QLatin1String("ResultPenalty"))
        sql = QStringLiteral("SELECT * FROM rptResultComment WHERE resPenaltyValue <> 0 AND tasPk = ") + task + filterPart;
    else
        return;
    const bool results = name == QLatin1String("Result");
    const bool turnpoints = name == QLatin1String("TaskTurnpoint");
    const bool penalties = name == QLatin1String("ResultPenalty");

    Dao::Recordset rs = m_database.OpenRecordset(sql, Dao::dbOpenSnapshot);
    if (!rs.EOF_()) {
        rs.MoveLast();
        rs.MoveFirst();
    }
    const int total = rs.RecordCount();
    const modReport::RecordKeys keys(rs, modReport::TableWord(sql));
    for (int count = 1; !rs.EOF_(); ++count, rs.MoveNext()) {
        if (results)
            ReportProgress(count, total);
        CDictionary fields = keys.Fill(rs);
        if (results) {
            AddResultLineKeys(fields);
            AddPilotFormulaKeys(fields, rs.Fields(QStringLiteral("resPk")).Value());
        } else if (turnpoints) {
            fields.Add(QStringLiteral("TaskTurnpoint.DistanceDiffMiles"),
                       modReport::Miles(FieldOrNull(fields, QStringLiteral("TaskTurnpoint.DistanceDiff"))));
            fields.Add(QStringLiteral("TaskTurnpoint.DistanceTotalMiles"),
                       modReport::Miles(FieldOrNull(fields, QStringLiteral("TaskTurnpoint.DistanceTotal"))));
        } else if (penalties) {
            fields.Add(QStringLiteral("ResultComment.PenaltyUnit"),
                       modTools::PenaltyUnitText(FieldOrNull(fields, QStringLiteral("ResultComment.PenaltyType"))));
        }
        EvaluateConditionCollection(block, engine, &fields);
    }
    rs.Close();
}

} // namespace VXExport
