// The SQL conditions that the scoring runs carry as text: the pilot filter and the task filter of
// the scoring dialog, the team criterion and a team's where clause. They travel through the report
// parameter string and the file (tasLastPilotFilter, temWhereClause), so by the time a run gets
// them they are outside input. A run therefore never splices a text it was handed: it parses it
// into column, "=" and value, accepts only what the scoring dialog builds, and splices the text
// rebuilt from the parsed parts; anything else is refused with enumErrorScoringFilter.
//
// Accepted: a column of the fixed list, "=" with or without blanks around it, a whole number or a
// quoted text ('' for an apostrophe in it), conditions joined by AND or OR in any letter case.
#pragma once

#include <Automation/Error.h>
#include <Automation/Variant.h>
#include <ProgramErrors.h>

#include <QList>
#include <QString>

#include <cstdint>

namespace modScoringFilter {

// A filter, criterion or where clause that is not of the form the scoring dialog builds.
using ProgramErrors::enumErrorScoringFilter;

// The pilot filter, rebuilt as "column=value" joined by " AND " or " OR "; the empty text (blanks
// only included) for every pilot. Columns: oriPk, natPk, pilSex, gliFAIClass, avaPk1 to avaPk4,
// which both doResult and doPilotCompetitionResult carry.
QString PilotFilter(const QString& filter);

// The keys of a task filter, "tasPk = k" joined by OR, in the order written; none for the empty
// text. AND is refused: the runs score the tasks one by one, so only a list of keys has a meaning.
QList<int32_t> TaskFilterKeys(const QString& filter);
// The condition on the task key as the runs build it: "tasPk=k" joined by " OR ".
QString TaskFilterText(const QList<int32_t>& keys);

// A team criterion of the scoring dialog in its own spelling: natPk, oriPk or avaPk1 to avaPk4.
QString TeamCriterion(const QString& criterion);

// A team where clause, "column=key" without blanks: the team criteria and manPk (teams of glider
// makers, which no stored query of the runs offers but the team names know).
struct TeamClause {
    QString column;
    int32_t key = 0;
};
TeamClause ParseTeamWhereClause(const QString& clause);
QString TeamWhereClause(const QString& criterion, int32_t key);

} // namespace modScoringFilter
