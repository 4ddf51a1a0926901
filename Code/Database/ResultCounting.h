// Which values of a stored result count, for its status and the turnpoints it reached. A result
// keeps what its greyed boxes hold (the form keeps a time typed before the pilot was set back to
// an earlier turnpoint, an import writes what its document carries), so that the value is there
// again when the state is set back; the scoring of every formula and the printed lists read only
// the values this rule says count, as they read no score of a pilot without a flight
// (ResultRules::HasNoFlight).
#pragma once

#include <Automation/Variant.h>

#include <QString>

#include <cstdint>

namespace VXDatabase::ResultRules {

struct TaskRules;

struct CountingValues {
    // The times at the start and at the end of the speed section, and so the flight time and
    // speed over it: only a pilot who reached the end of the speed section has them.
    bool times = false;
    // The landing position: only a pilot who landed out is measured by it; a pilot in goal
    // flew the course.
    bool landing = false;
};

// What counts of a result of the status and last turnpoint reached (empty: the start), in a task
// whose speed section ends at the turnpoint numbered endOfSpeedSection (-1: none). A pilot in goal
// reached the end of the speed section (in a course that names none, the goal ends it); one who
// landed out, when he reached its turnpoint.
CountingValues CountedValues(const QString& status, const Automation::Variant& reached, int32_t endOfSpeedSection);
CountingValues CountedValues(const QString& status, const Automation::Variant& reached, const TaskRules& task);

// Whether the result's time at the end of the speed section counts.
bool UsesESTime(const QString& status, const Automation::Variant& reached, int32_t endOfSpeedSection);

} // namespace VXDatabase::ResultRules
