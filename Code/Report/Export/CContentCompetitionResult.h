// The content of "CompetitionResult" entries: the standings over the selected tasks, of the
// pilots or of the teams with their members. Variables: the competition and report,
// "Report.IsTeamResult" and the column headers "ColumnHeader.Task1" ... ("T1", ...). Loops: "Task"
// (the selected tasks) and "Result" (pilot lines, or team lines each followed by all its members,
// what did not count for the team in square brackets),
// each pilot line carrying its score and status in every selected task, numbered as the task loop.
#pragma once

#include "IVXReportContent.h"

#include <modTeamCount.h>

#include <QHash>
#include <QList>

#include <vector>

namespace VXExport {

class CContentCompetitionResult : public CReportContent {
public:
    CDictionary VariablesDictionary() override;
    void EvaluateLoop(const CConditionCollection& block, CTextParser& engine) override;

private:
    struct TaskScore {
        Automation::Variant score;
        Automation::Variant status;
        int32_t place = 0; // negated by the team pass for a result that did not count
    };
    // The selected tasks' keys in the order of the task query, and each pilot's row per task.
    struct PerTask {
        QList<int32_t> tasks;
        QHash<QPair<int32_t, int32_t>, TaskScore> rows;
    };

    QString TaskClause() const;
    QString PilotClause() const;
    PerTask ReadPerTask(const QString& taskClause) const;
    // A task column's score and status; with markUncounted (a team list counted task by task) a
    // result that did not count for the team in square brackets, as the printed list shows it.
    // markUncounted: a team list counted task by task, whose counted results of the pilot's team
    // are countedInTasks, by task key.
    using CountedInTasks = QHash<int32_t, std::vector<modTools::TeamMember>>;
    void AddPerTaskKeys(CDictionary& fields, int32_t pilot, const PerTask& perTask, bool markUncounted = false,
                        const CountedInTasks& countedInTasks = {}) const;
    void EvaluateTaskLoop(const CConditionCollection& block, CTextParser& engine, const QString& taskClause);
    void EvaluatePilotResultLoop(const CConditionCollection& block, CTextParser& engine, const QString& taskClause,
                                 const QString& pilotClause);
    void EvaluateTeamResultLoop(const CConditionCollection& block, CTextParser& engine, const QString& taskClause,
                                const QString& pilotClause, int32_t teamSize, bool perTaskTeams);
};

} // namespace VXExport
