// The content of "CompetitionResult" entries (see CContentCompetitionResult.h).
#include "CContentCompetitionResult.h"

#include "CCondition.h"
#include "modReport.h"

#include <modResultLines.h>
#include <modTeamCount.h>
#include <modScoringFilter.h>

#include <Automation/Error.h>

namespace VXExport {

namespace {

const QString kPlace = QStringLiteral("PilotCompetitionResult.CompetitionPlace");
const QString kScore = QStringLiteral("PilotCompetitionResult.CompetitionScore");

// MoveLast then MoveFirst makes RecordCount report every row of a snapshot, not only the rows
// visited so far. An empty result skips the moves, since there is no last row to move to.
Dao::Recordset OpenCounted(const Dao::Database& database, const QString& sql)
{
    Dao::Recordset rs = database.OpenRecordset(sql, Dao::dbOpenSnapshot);
    if (!rs.EOF_()) {
        rs.MoveLast();
        rs.MoveFirst();
    }
    return rs;
}

// A Null or Empty field reads as key 0, so a missing key never raises an error.
int32_t KeyOf(const Dao::Recordset& rs, const QString& field)
{
    const Automation::Variant value = rs.Fields(field).Value();
    return value.IsNull() || value.IsEmpty() ? 0 : Automation::CLng(value);
}

// Null and Empty scores read as 0.0, in the same way as KeyOf.
double NumberOf(const Automation::Variant& value)
{
    return value.IsNull() || value.IsEmpty() ? 0.0 : Automation::CDbl(value);
}

} // namespace

// An empty condition gives no clause, and the whole view is read; otherwise the condition is
// prefixed with " WHERE ".
QString CContentCompetitionResult::TaskClause() const
{
    const QString condition = TaskCondition();
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

QString CContentCompetitionResult::PilotClause() const
{
    const QString filter = PilotFilter();
    return filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter;
}

CDictionary CContentCompetitionResult::VariablesDictionary()
{
    CDictionary variables = modReport::CompetitionVariables(m_database, *m_report, m_pictureTarget);
    // The report counts as a team result whenever the template has a non-empty Team block.
    const bool team = !Block(QStringLiteral("Team")).isEmpty();
    variables.Add(QStringLiteral("Report.IsTeamResult"), team ? QStringLiteral("1") : QStringLiteral("0"));
    // How the team scores were counted, as the printed list states them: "1" task by task, "2"
    // over the competition ("0" without teams), and the pilots that count per team (0: all).
    QString sizeText, method;
    Block(QStringLiteral("Team"), &sizeText, &method);
    // The method is trimmed before comparing, so " 1 " means task by task. Any other text,
    // including empty, means over the competition.
    variables.Add(QStringLiteral("Report.TeamResult"),
                  team ? (method.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2"))
                       : QStringLiteral("0"));
    // The size text is rounded half to even; for example, "2.5" gives 2 and "3.5" gives 4.
    variables.Add(QStringLiteral("Report.TeamSize"),
                  team ? QString::number(static_cast<int32_t>(Automation::RoundHalfEven(Automation::Val(sizeText))))
                       : QStringLiteral("0"));
    Dao::Recordset rs = OpenCounted(m_database, QStringLiteral("SELECT * FROM rptTask") + TaskClause());
    const int count = rs.RecordCount();
    rs.Close();
    // One column header per selected task: with three tasks, ColumnHeader.Task1 to Task3 hold "T1"
    // to "T3".
    for (int i = 1; i <= count; ++i)
        variables.Add(QStringLiteral("ColumnHeader.Task") + QString::number(i), QStringLiteral("T") + QString::number(i));
    return variables;
}

void CContentCompetitionResult::EvaluateLoop(const CConditionCollection& block, CTextParser& engine)
{
    const QString taskClause = TaskClause();
    // Blocks other than Task and Result produce no output.
    if (block.Name() == QLatin1String("Task")) {
        EvaluateTaskLoop(block, engine, taskClause);
        return;
    }
    if (block.Name() != QLatin1String("Result"))
        return;
    QString sizeText, method;
    const QString criterion = Block(QStringLiteral("Team"), &sizeText, &method);
    const QString pilotClause = PilotClause();
    if (criterion.isEmpty()) {
        EvaluatePilotResultLoop(block, engine, taskClause, pilotClause);
        return;
    }
    // Only a criterion of the scoring dialog forms teams; the members are found by its column.
    modScoringFilter::TeamCriterion(criterion);
    // Every member is listed, as on the printed list. Counted task by task, the pilots who count
    // change from task to task: the results that did not count are marked in his columns. Counted
    // over the competition, the total of each member who did not count is marked.
    const bool perTaskTeams = method.trimmed() == QLatin1String("1");
    // Counted task by task, the size passed on is 0, and the size text is ignored.
    const int32_t teamSize =
        perTaskTeams ? 0 : static_cast<int32_t>(Automation::RoundHalfEven(Automation::Val(sizeText)));
    EvaluateTeamResultLoop(block, engine, taskClause, pilotClause, teamSize, perTaskTeams);
}

void CContentCompetitionResult::EvaluateTaskLoop(const CConditionCollection& block, CTextParser& engine,
                                                 const QString& taskClause)
{
    const QString sql = QStringLiteral("SELECT * FROM rptTask") + taskClause;
    Dao::Recordset rs = OpenCounted(m_database, sql);
    const modReport::RecordKeys keys(rs, modReport::TableWord(sql));
    // The counter follows the query order, so the third task read is printed as "T3" whatever its
    // key.
    for (int count = 1; !rs.EOF_(); ++count, rs.MoveNext()) {
        CDictionary fields = keys.Fill(rs);
        modReport::AddTaskDistance(fields);
        fields.Add(QStringLiteral("Task.NumberForPrinting"), QStringLiteral("T") + QString::number(count));
        EvaluateConditionCollection(block, engine, &fields);
    }
    rs.Close();
}

CContentCompetitionResult::PerTask CContentCompetitionResult::ReadPerTask(const QString& taskClause) const
{
    PerTask perTask;
    Dao::Recordset tasks = m_database.OpenRecordset(QStringLiteral("SELECT * FROM rptTask") + taskClause,
                                                    Dao::dbOpenSnapshot);
    // The task keys keep query order; this order fixes the numbers of the per-task columns.
    for (; !tasks.EOF_(); tasks.MoveNext())
        perTask.tasks.append(KeyOf(tasks, QStringLiteral("tasPk")));
    tasks.Close();
    Dao::Recordset rows = m_database.OpenRecordset(
        QStringLiteral("SELECT * FROM rptPilotCompetitionResultPerTask") + taskClause, Dao::dbOpenSnapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        // The first row of a pilot and task counts, as a search from the top would find it.
        const QPair<int32_t, int32_t> key{KeyOf(rows, QStringLiteral("pilPk")), KeyOf(rows, QStringLiteral("tasPk"))};
        // Later rows for the same pilot and task are ignored.
        if (!perTask.rows.contains(key))
            perTask.rows.insert(key, TaskScore{rows.Fields(QStringLiteral("resScore")).Value(),
                                               rows.Fields(QStringLiteral("resStatus")).Value(),
                                               KeyOf(rows, QStringLiteral("resPlace"))});
    }
    rows.Close();
    return perTask;
}

void CContentCompetitionResult::AddPerTaskKeys(CDictionary& fields, int32_t pilot, const PerTask& perTask,
                                               bool markUncounted, const CountedInTasks& countedInTasks) const
{
    for (qsizetype j = 0; j < perTask.tasks.size(); ++j) {
        // Columns are numbered from 1 in task order; for example, the second task gives
        // "PilotCompetitionResultPerTask2.Score".
        const QString prefix = QStringLiteral("PilotCompetitionResultPerTask") + QString::number(j + 1);
        const auto row = perTask.rows.constFind({pilot, perTask.tasks[j]});
        // A pilot without a row for a task shows that column empty, never another row's values.
        const bool found = row != perTask.rows.cend();
        // The team pass stores the place of a result that did not count negated (its score too,
        // which a score of 0 cannot show): marked whatever the score, an absent pilot's 0 as well.
        const bool uncounted = found && markUncounted && row->place < 0;
        // Only results that did not count can be marked as cut by entry; the check uses that
        // task's counted results of the team.
        const bool byEntry = uncounted
                             && modTools::TaskResultCutByEntry(NumberOf(row->score), row->place,
                                                               countedInTasks.value(perTask.tasks[j]));
        fields.Add(prefix + QStringLiteral(".Score"),
                   uncounted ? Automation::Variant(
                                   modTools::UncountedTeamScore(modTools::UncountedTaskScore(NumberOf(row->score)))
                                   + (byEntry ? modTools::CutByEntryMark() : QString()))
                             : found ? row->score : Automation::Variant::Null());
        // The status is passed through as stored, even for results marked as not counted.
        fields.Add(prefix + QStringLiteral(".Status"), found ? row->status : Automation::Variant::Null());
    }
}

void CContentCompetitionResult::EvaluatePilotResultLoop(const CConditionCollection& block, CTextParser& engine,
                                                        const QString& taskClause, const QString& pilotClause)
{
    const QString sql = QStringLiteral("SELECT * FROM rptPilotCompetitionResult") + pilotClause;
    const PerTask perTask = ReadPerTask(taskClause);
    Dao::Recordset pilots = OpenCounted(m_database, sql);
    const int total = pilots.RecordCount();
    const modReport::RecordKeys keys(pilots, modReport::TableWord(sql));
    for (int count = 1; !pilots.EOF_(); ++count, pilots.MoveNext()) {
        ReportProgress(count, total);
        // The extra count matches the keys added below: two per task, plus the line type.
        CDictionary fields = keys.Fill(pilots, static_cast<int>(perTask.tasks.size()) * 2 + 1);
        AddPerTaskKeys(fields, KeyOf(pilots, QStringLiteral("pilPk")), perTask);
        fields.Add(QStringLiteral("Table.LineType"), QStringLiteral("Result"));
        EvaluateConditionCollection(block, engine, &fields);
    }
    pilots.Close();
}

void CContentCompetitionResult::EvaluateTeamResultLoop(const CConditionCollection& block, CTextParser& engine,
                                                       const QString& taskClause, const QString& pilotClause,
                                                       int32_t teamSize, bool perTaskTeams)
{
    const QString teamSql = QStringLiteral("SELECT * FROM rptTeamCompetitionResult");
    const QString pilotSql = QStringLiteral("SELECT * FROM rptPilotCompetitionResult") + pilotClause;
    const PerTask perTask = ReadPerTask(taskClause);
    // Only the team query is counted, since progress is reported per team.
    Dao::Recordset teams = OpenCounted(m_database, teamSql);
    Dao::Recordset pilots = m_database.OpenRecordset(pilotSql, Dao::dbOpenSnapshot);
    const int total = teams.RecordCount();
    const modReport::RecordKeys teamKeys(teams, modReport::TableWord(teamSql));
    const modReport::RecordKeys pilotKeys(pilots, modReport::TableWord(pilotSql));
    // Each team line is evaluated before its members, so the members follow their team in the
    // output.
    for (int count = 1; !teams.EOF_(); ++count, teams.MoveNext()) {
        ReportProgress(count, total);
        CDictionary teamFields = teamKeys.Fill(teams);
        teamFields.Add(QStringLiteral("Table.LineType"), QStringLiteral("TeamResult"));
        EvaluateConditionCollection(block, engine, &teamFields);

        // The clause is read from the file, so only its parsed column and key are used.
        const Automation::Variant clause = teams.Fields(QStringLiteral("temWhereClause")).Value();
        const modScoringFilter::TeamClause team =
            modScoringFilter::ParseTeamWhereClause(clause.IsNull() || clause.IsEmpty() ? QString() : Automation::CStr(clause));
        // A pilot query with no rows leaves only the team line, since the members loop would need
        // a first row to move to.
        if (pilots.EOF_() && pilots.BOF())
            continue;
        // Over the competition, the members who did not count by the rule the team run counted by.
        std::vector<modTools::TeamMember> members;
        // The Null check matters because KeyOf reads Null as 0, which would otherwise match a team
        // whose key is 0.
        for (pilots.MoveFirst(); !pilots.EOF_(); pilots.MoveNext())
            if (KeyOf(pilots, team.column) == team.key && !pilots.Fields(team.column).Value().IsNull())
                members.push_back({KeyOf(pilots, QStringLiteral("pilPk")),
                                   NumberOf(pilots.Fields(QStringLiteral("pilCompetitionScore")).Value()),
                                   KeyOf(pilots, QStringLiteral("pilCompetitionPlace"))});
        // The cut is computed from the competition totals and places of the members gathered
        // above.
        const modTools::TeamCut cut = modTools::CutTeam(members, teamSize);
        // Task by task, the results of the team's members that counted.
        CountedInTasks countedInTasks;
        if (perTaskTeams)
            for (const modTools::TeamMember& member : members)
                for (const int32_t task : perTask.tasks) {
                    const auto row = perTask.rows.constFind({member.pilot, task});
                    // A place below zero marks a result that did not count, so only counted
                    // results enter the per-task lists.
                    if (row != perTask.rows.cend() && row->place >= 0)
                        countedInTasks[task].push_back({member.pilot, NumberOf(row->score), row->place});
                }
        // The pilot query is read a second time for output, in its own order, with the same member
        // test as the first pass.
        for (pilots.MoveFirst(); !pilots.EOF_(); pilots.MoveNext()) {
            if (KeyOf(pilots, team.column) != team.key || pilots.Fields(team.column).Value().IsNull())
                continue;
            CDictionary fields = pilotKeys.Fill(pilots, static_cast<int>(perTask.tasks.size()) * 2 + 1);
            AddPerTaskKeys(fields, KeyOf(pilots, QStringLiteral("pilPk")), perTask, perTaskTeams, countedInTasks);
            fields.Add(QStringLiteral("Table.LineType"), QStringLiteral("Result"));
            // Member lines show no competition place; only the team line is ranked.
            fields.Set(kPlace, QString());
            const int32_t pilot = KeyOf(pilots, QStringLiteral("pilPk"));
            // A member outside the counting set shows the score as the marked text, with the
            // cut-by-entry mark added when the cut made by entry order dropped them.
            if (!cut.counting.contains(pilot))
                fields.Set(kScore, modTools::UncountedTeamScore(
                                       NumberOf(pilots.Fields(QStringLiteral("pilCompetitionScore")).Value()))
                                       + (cut.cutByEntry.contains(pilot) ? modTools::CutByEntryMark() : QString()));
            EvaluateConditionCollection(block, engine, &fields);
        }
    }
    pilots.Close();
    teams.Close();
}

} // namespace VXExport
