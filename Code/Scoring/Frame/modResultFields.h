// How the formula modules read the fields of the task and result records they are handed: an
// empty value (Null or Empty) is the empty text, 0, false or no time; statuses, hours and the
// rounding of a task score, a walk over every result row, and the source of a module's errors.
// One copy for every formula.
#pragma once

#include "FormulaIdentity.h"

#include <Automation/Variant.h>
#include <Dao/Recordset.h>

#include <QString>

namespace modResultFields {

// Null and Empty: a value the record does not have.
bool IsMissing(const Automation::Variant& v);
QString TextOf(const Dao::Field& field);
double NumberOf(const Dao::Field& field);
bool FlagOf(const Dao::Field& field);
// The day fraction of a time field; no time is 0.
double TimeOf(const Dao::Field& field);
// Hours of the time of day: hour + (60 minute + second) / 3600.
double Hours(double time);
// "LO" and "GOAL", compared exactly: the pilots who took off.
bool IsLaunched(const QString& status);
// Whether the recordset has a field of exactly that name.
bool HasField(const Dao::Recordset& rs, const QString& name);
// A component score rounded as task scores are.
double RoundTaskScore(double d);
// The top speed of a task (km/h, as the results store it) in mph, taken again from the task's
// speed section and the flight time as a pilot's own line converts it, so that the statistics and
// the line of the pilot with that speed show the same mph.
double TopSpeedInMiles(double kilometresPerHour, const Dao::Recordset& rsTask, double time);

// "<module>.<object>.<member>", the source of an error a formula module raises.
QString ErrorSource(const FormulaIdentity& formula, const char* object, const char* member);

// Walks every row from the first; a task without result rows has nothing to walk.
template <typename Visit>
void ForEachRow(Dao::Recordset& rs, Visit visit)
{
    if (rs.BOF() && rs.EOF_())
        return;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        visit();
        rs.MoveNext();
    }
}

} // namespace modResultFields
