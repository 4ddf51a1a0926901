// The competition result report: the head comment, the chosen tasks, a header with up to 15 task
// columns (column 1 the last task), then one line per pilot with the pilot's result in each task
// column, or for a team report one block per team (an empty line, the team's line and the lines
// of all its pilots, those who did not count marked in square brackets). The report reads the
// stored report queries only; the scoring run made the results just before.
#pragma once

#include "CReportForm.h"

#include <IVXFormula.h>

#include <Dao/Database.h>
#include <Dao/Recordset.h>
#include <modScoringFilter.h>
#include <modTeamCount.h>

#include <QHash>
#include <QPair>
#include <QSet>

#include <memory>
#include <vector>

class CompetitionResultForm : public CReportForm {
public:
    using CReportForm::CReportForm;

    // The task condition, the pilot filter, the team criterion and each team's where clause
    // must be of the forms the scoring dialog and the team run write; anything else fails the
    // run before the job starts.
    void DoReport(const Dao::Database& objDatabase, const std::shared_ptr<IVXFormula>& ifcFormula);

private:
    void Run(const Dao::Database& database);
    // keepWithNext: not at the foot of a page without a result line beneath it (after the
    // tasks; a new page always has room).
    void PrintResultHeader(bool keepWithNext = false);
    // A line of the kind; on a new page under the header, and under the team's line again for a
    // pilot of a team.
    void PrintResultLine(const QString& kind, bool ofTeam = false);
    void FillTaskColumns();
    // The team's members who counted for it over the competition, among the listed pilots, and
    // those the pilot key left out.
    modTools::TeamCut CutTeam(const modScoringFilter::TeamClause& clause, int32_t teamSize);
    // Task by task, the results of the team's listed members that counted, by task key.
    QHash<int32_t, std::vector<modTools::TeamMember>> CountedTaskResults(const modScoringFilter::TeamClause& clause);
    void IndexTaskResults();
    bool HasRows(const modReportData::RecordsetPtr& recordset) const;

    modReportData::RecordsetPtr m_competition, m_pilots, m_tasks, m_teams, m_taskResults;
    // The task results by pilot and task key, so that a column finds its row at once.
    QHash<QPair<int32_t, int32_t>, Dao::Bookmark> m_resultRows;
    bool m_teamReport = false;   // a team list
    bool m_perTaskTeams = false; // a team list counted task by task
    QHash<int32_t, std::vector<modTools::TeamMember>> m_countedInTasks; // of the team being printed
};
