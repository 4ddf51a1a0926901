// What a flight result must hold before it is stored, whichever way it comes in: typed into the
// result entry form, read from the GPS evaluation program's output, or read from a task-result
// document. The form hands in what its boxes hold, the exchange and the import the row as it would
// be stored; each is held to the same statuses, turnpoints, times and ranges, so that no way in
// stores a result the form would refuse (a pilot at the end of the speed section without the time
// he got there, which the scoring would take for a task nobody finished in time).
#pragma once

#include <Automation/Variant.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace VXDatabase {
class CDatabase;
class CDataObject;
} // namespace VXDatabase

namespace VXDatabase::ResultRules {

// What the checks need to know of the result's task.
struct TaskRules {
    // The course's turnpoint numbers in their order; the last is the goal.
    QList<int32_t> turnpoints;
    // The number of the turnpoint that ends the speed section, -1 when the course has none.
    int32_t endOfSpeedSection = -1;
    // A free distance or heading task: only the first turnpoint, and no goal status.
    bool freeOrHeading = false;
    // A race: the start is the same for every pilot, so no start time of his own is asked for.
    bool commonStart = false;
    // Whether the formula scores speed, which needs the times.
    bool speedEnabled = true;
    // The landing position types the task allows.
    QStringList positionTypes;

    // The last turnpoint reached when the result holds it (a pilot in goal reached the goal),
    // or -1.
    int32_t ReachedOf(const QString& status, const Automation::Variant& reached) const;
    // A pilot who reached this turnpoint has flown to the end of the speed section.
    bool FlightTimeNeeded(int32_t reached) const { return endOfSpeedSection >= 0 && reached >= endOfSpeedSection; }
};

// The task's rules as its rows give them; speedEnabled is the formula's.
TaskRules ReadTaskRules(const CDatabase& database, int32_t task, bool speedEnabled);

// A task whose scores are entered directly: its results hold no flight to check.
bool IsScoredDirectly(const CDatabase& database, int32_t task);

// The statuses a result of the task can have, in the order of the form's list.
QStringList Statuses(bool freeOrHeading);

// The turnpoint numbers the reached list offers for the status: the first alone in a free or
// heading task, the goal alone in goal, every other turnpoint after a landing out.
QList<int32_t> ReachableTurnpoints(const TaskRules& task, const QString& status);

// The landing position types of the task's position type, in the order the GPS exchange lists
// them. A free distance has no circle of its own, so no landing inside it.
QStringList AllowedPositionTypes(const QString& taskPositionType, bool freeTask);
bool IsPositionTypeAllowed(const QString& type, const QString& taskPositionType, bool freeTask);

enum TimeFault { TimesOK, StartTimeNeeded, FinishTimeNeeded, StartAfterFinish };

// The check of the speed section's times (day numbers, 0 when not entered: 00:00:00 is no time)
// once a turnpoint is chosen; a common start gives every pilot the start, so no start time is
// asked for.
TimeFault CheckTimes(double start, double finish, bool speedEnabled, bool flightTimeNeeded, bool commonStart);

// A time of a result as a day number: 0 for none.
double TimeOf(const Automation::Variant& value);

// Why a result cannot be stored: the field, and the rule in words.
struct Fault {
    QString field;
    QString rule;
    bool IsEmpty() const { return field.isEmpty(); }
};

// Why the value of the named field cannot be, given what the whole result then holds (a
// turnpoint against the status, a penalty against its type), or an empty text.
QString ValueFault(const QString& name, const Automation::Variant& value, const CDataObject& result,
                   const TaskRules& task);

// The checks of the whole result that the form makes before it saves: a known status, a
// turnpoint the status can reach, and the times of a pilot who reached the end of the speed
// section. The first that fails, or an empty fault.
Fault CheckResult(const CDataObject& result, const TaskRules& task);

// The sentence that refuses a result of a document: the pilot as the file holds him, the element
// that gave the result, the field as the document names it, the value the result would hold, and
// the rule. "The result of Anna Müller (number 7) (the element ...) cannot be imported: its field
// 'ESTime' holds no value, but a pilot who ...".
QString Refusal(const CDatabase& database, int32_t pilot, const QString& element, const CDataObject& result,
                const QString& field, const QString& shownField, const QString& rule);

} // namespace VXDatabase::ResultRules
