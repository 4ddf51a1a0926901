// The rules of a flight result (see ResultRules.h). They say why in words, for a director who
// reads them in a message about a document or a GPS output, not in message keys.
#include "ResultRules.h"

#include "CDataObject.h"
#include "CDatabase.h"
#include "modValues.h"

#include <Automation/QuotedValue.h>
#include <Dao/Recordset.h>

#include <modTools.h>

using Automation::Variant;

namespace VXDatabase::ResultRules {

namespace {

// The position types as the file stores them.
constexpr QLatin1StringView kGEO{"GEO"}, kUTM{"UTM"}, kSWG{"SWG"}, kABM{"ABM"}, kCIR{"CIR"}, kABS{"ABS"};
constexpr QLatin1StringView kLO{"LO"}, kGOAL{"GOAL"};

QString Text(const Variant& value)
{
    return value.IsNull() || value.IsEmpty() ? QString() : Automation::CStr(value);
}

double Number(const Variant& value)
{
    return value.HasNumber() ? value.NumberValue() : Automation::CDbl(value);
}

QString Numbers(const QList<int32_t>& numbers)
{
    QStringList texts;
    for (const int32_t number : numbers)
        texts << QString::number(number);
    return texts.join(QStringLiteral(", "));
}

Variant ValueOf(const CDataObject& result, const char* field)
{
    const QString name = QLatin1String(field);
    return result.HasField(name) ? result.Fields(name)->Value() : Variant::Null();
}

// The landing distances a pilot can have flown, as the position control takes them.
struct DistanceRange {
    const char* field;
    double low, high;
    const char* what;
};
const DistanceRange kDistances[] = {
    {"resPositionCirceled", 0, 1000, "a distance from 0 to below 1000 km"},
    {"resPositionAbsolute", 0, 1000, "a distance from 0 to below 1000 km"},
};

SpeedReader& Reader()
{
    static SpeedReader reader;
    return reader;
}

QString NumberText(double value)
{
    return QString::number(value);
}

} // namespace

void SetSpeedReader(SpeedReader reader)
{
    Reader() = std::move(reader);
}

bool FormulaScoresSpeed(const CDatabase& database, int32_t task)
{
    return !Reader() || Reader()(database, task);
}

int32_t TaskRules::ReachedOf(const QString& status, const Variant& reached) const
{
    if (status == kGOAL && !freeOrHeading && !turnpoints.isEmpty())
        return turnpoints.last();
    if (status != kLO || reached.IsNull() || reached.IsEmpty())
        return -1;
    return int32_t(Number(reached));
}

TaskRules ReadTaskRules(const CDatabase& database, int32_t task)
{
    TaskRules rules;
    rules.speedEnabled = FormulaScoresSpeed(database, task);
    rules.direct = IsScoredDirectly(database, task);
    const Dao::Database& db = database.DatabaseObject();
    Dao::Recordset rsTask = db.OpenRecordset(QStringLiteral("SELECT tasTaskType, tasPositionType FROM tblTask "
                                                            "WHERE tasPk = ?1"),
                                             Dao::dbOpenSnapshot, {Variant(task)});
    const QString type = rsTask.EOF_() ? QString() : Text(rsTask.Fields(0).Value());
    const QString positionType = rsTask.EOF_() ? QString() : Text(rsTask.Fields(1).Value());
    rsTask.Close();
    rules.freeOrHeading = type == QLatin1String("FREE") || type == QLatin1String("HEADING");
    rules.commonStart = type == QLatin1String("RACE");
    rules.positionTypes = AllowedPositionTypes(positionType, type == QLatin1String("FREE"));
    Dao::Recordset course = db.OpenRecordset(QStringLiteral("SELECT ttpNr, ttpTimeGateType FROM tblTaskTurnpoint "
                                                            "WHERE tasPk = ?1 ORDER BY ttpNr"),
                                             Dao::dbOpenSnapshot, {Variant(task)});
    for (; !course.EOF_(); course.MoveNext()) {
        const int32_t nr = Automation::CLng(course.Fields(0).Value());
        rules.turnpoints << nr;
        if (rules.endOfSpeedSection < 0 && Text(course.Fields(1).Value()) == QLatin1String("ES"))
            rules.endOfSpeedSection = nr;
    }
    course.Close();
    return rules;
}

bool IsScoredDirectly(const CDatabase& database, int32_t task)
{
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT tasResultsType FROM tblTask WHERE tasPk = ?1"), Dao::dbOpenSnapshot, {Variant(task)});
    const bool direct = !rs.EOF_()
                        && Text(rs.Fields(0).Value()).trimmed().compare(QLatin1String("DIRECT"), Qt::CaseInsensitive) == 0;
    rs.Close();
    return direct;
}

bool HasNoFlight(const QString& status)
{
    const QString code = status.trimmed();
    return code.isEmpty() || code.compare(QLatin1String("NYP"), Qt::CaseInsensitive) == 0
           || code.compare(QLatin1String("ABS"), Qt::CaseInsensitive) == 0
           || code.compare(QLatin1String("DNF"), Qt::CaseInsensitive) == 0;
}

bool HasNoFlight(const Variant& status)
{
    return HasNoFlight(Text(status));
}

QStringList Statuses(bool freeOrHeading)
{
    QStringList statuses = {QStringLiteral("NYP"), QStringLiteral("ABS"), QStringLiteral("DNF"), kLO};
    if (!freeOrHeading)
        statuses << kGOAL;
    return statuses;
}

QStringList DirectStatuses()
{
    return {QStringLiteral("NYP"), QStringLiteral("ABS"), QStringLiteral("DNF"), QStringLiteral("DF")};
}

Range PenaltyRange(bool percent)
{
    return percent ? Range{-100, 100} : Range{-kTaskWorth, kTaskWorth};
}

Range DirectScoreRange()
{
    return {0, kTaskWorth};
}

bool PenaltyInPercent(const Variant& type)
{
    return !type.IsNull() && !type.IsEmpty() && Number(type) == 0;
}

QList<int32_t> ReachableTurnpoints(const TaskRules& task, const QString& status)
{
    if (task.turnpoints.isEmpty())
        return {};
    if (task.freeOrHeading)
        return {task.turnpoints.first()};
    if (status == kGOAL)
        return {task.turnpoints.last()};
    if (status == kLO)
        return task.turnpoints.mid(0, task.turnpoints.size() - 1);
    // Without a flight the form clears the selection; a number of the course is harmless.
    return task.turnpoints;
}

QStringList AllowedPositionTypes(const QString& taskPositionType, bool freeTask)
{
    QStringList allowed;
    for (const QLatin1StringView type : {kGEO, kUTM, kSWG, kABM, kCIR, kABS}) {
        if (IsPositionTypeAllowed(type, taskPositionType, freeTask))
            allowed << type;
    }
    return allowed;
}

bool IsPositionTypeAllowed(const QString& type, const QString& taskPositionType, bool freeTask)
{
    if (type == kCIR && freeTask)
        return false;
    // A landing is measured in the task's own plane, or as a plain distance or a circle; the
    // geographic and UTM planes convert into each other, the local grids into nothing.
    if (taskPositionType == kGEO || taskPositionType == kUTM)
        return type == kGEO || type == kUTM || type == kABS || type == kCIR;
    if (taskPositionType == kSWG || taskPositionType == kABM)
        return type == taskPositionType || type == kABS || type == kCIR;
    if (taskPositionType == kCIR)
        return type == kABS || type == kCIR;
    return false;
}

TimeFault CheckTimes(double start, double finish, bool speedEnabled, bool flightTimeNeeded, bool commonStart)
{
    if (start == 0 && speedEnabled && flightTimeNeeded && !commonStart)
        return StartTimeNeeded;
    if (finish == 0 && speedEnabled && flightTimeNeeded)
        return FinishTimeNeeded;
    // 00:00:00 is no time: a start is compared with a time at the end only.
    if (flightTimeNeeded && finish != 0 && start > finish)
        return StartAfterFinish;
    return TimesOK;
}

double TimeOf(const Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return 0;
    if (value.Type() == Automation::VarType::Date)
        return value.DateValue().value;
    return value.HasNumber() ? value.NumberValue() : 0;
}

bool IsTimeOfDay(const Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return true;
    const double time = value.Type() == Automation::VarType::Date ? value.DateValue().value : Number(value);
    // Below a second before midnight: a time shown as 23:59:59 may hold a fraction of a second.
    return time >= 0 && time < 1;
}

QString ValueFault(const QString& name, const Variant& value, const CDataObject& result, const TaskRules& task)
{
    const QString status = Text(ValueOf(result, "resStatus"));
    if (task.direct) {
        // The direct form edits the status, the score and the comment; the flight a result kept
        // from before the task was scored directly is the way back, and is not checked.
        if (name == QLatin1String("resStatus"))
            return DirectStatuses().contains(Text(value))
                       ? QString()
                       : QStringLiteral("the status of a task scored directly is none of %1")
                             .arg(DirectStatuses().join(QStringLiteral(", ")));
        if (name == QLatin1String("resDirectScore") && !value.IsNull() && !value.IsEmpty() && !HasNoFlight(status)
            && !DirectScoreRange().Holds(Number(value)))
            return QStringLiteral("a score entered directly is from %1 to %2 points")
                .arg(NumberText(DirectScoreRange().low), NumberText(DirectScoreRange().high));
        return QString();
    }
    if (name == QLatin1String("resStatus")) {
        const QStringList statuses = Statuses(task.freeOrHeading);
        return statuses.contains(Text(value))
                   ? QString()
                   : QStringLiteral("the status is none of %1").arg(statuses.join(QStringLiteral(", ")));
    }
    if (value.IsNull() || value.IsEmpty())
        return QString();
    if (name == QLatin1String("resTurnpointsReached")) {
        const QList<int32_t> reachable = ReachableTurnpoints(task, status);
        if (reachable.contains(int32_t(Number(value))))
            return QString();
        if (reachable.isEmpty())
            return QStringLiteral("the task has no turnpoint the status '%1' can reach").arg(status);
        return QStringLiteral("no turnpoint of the course the status '%1' can reach (%2)").arg(status, Numbers(reachable));
    }
    if (name == QLatin1String("resPositionType"))
        return task.positionTypes.contains(Text(value))
                   ? QString()
                   : QStringLiteral("the task takes a landing of type %1 only")
                         .arg(task.positionTypes.join(QStringLiteral(", ")));
    if (name == QLatin1String("resPositionLatitudeDirection"))
        return Text(value) == QLatin1String("N") || Text(value) == QLatin1String("S")
                   ? QString()
                   : QStringLiteral("the direction is neither N nor S");
    if (name == QLatin1String("resPositionLongitudeDirection"))
        return Text(value) == QLatin1String("E") || Text(value) == QLatin1String("W")
                   ? QString()
                   : QStringLiteral("the direction is neither E nor W");
    if (name == QLatin1String("resPenaltyType"))
        return Number(value) == 0 || Number(value) == 1
                   ? QString()
                   : QStringLiteral("the type is neither 0 (percent) nor 1 (points)");
    if (name == QLatin1String("resPenaltyValue")) {
        if (HasNoFlight(status))
            return QString();
        const bool percent = PenaltyInPercent(ValueOf(result, "resPenaltyType"));
        const Range range = PenaltyRange(percent);
        return range.Holds(Number(value))
                   ? QString()
                   : QStringLiteral("a penalty (a bonus when negative) from %1 to %2 %3")
                         .arg(NumberText(range.low), NumberText(range.high),
                              percent ? QStringLiteral("percent") : QStringLiteral("points"));
    }
    if (name == QLatin1String("resSSTime") || name == QLatin1String("resESTime"))
        return IsTimeOfDay(value) ? QString() : QStringLiteral("the value is no time of day from 00:00:00 to 23:59:59");
    for (const DistanceRange& range : kDistances) {
        if (name != QLatin1String(range.field))
            continue;
        const double number = Number(value);
        return number >= range.low && number < range.high
                   ? QString()
                   : QStringLiteral("the value is not %1").arg(QLatin1String(range.what));
    }
    return QString();
}

Fault CheckResult(const CDataObject& result, const TaskRules& task)
{
    const QString status = Text(ValueOf(result, "resStatus"));
    if (const QString why = ValueFault(QStringLiteral("resStatus"), ValueOf(result, "resStatus"), result, task);
        !why.isEmpty())
        return {QStringLiteral("resStatus"), why};
    // A bonus kept while the pilot had no flight counts again once he has one.
    if (const QString why =
            ValueFault(QStringLiteral("resPenaltyValue"), ValueOf(result, "resPenaltyValue"), result, task);
        !why.isEmpty())
        return {QStringLiteral("resPenaltyValue"), why};
    if (task.direct) {
        const QString why =
            ValueFault(QStringLiteral("resDirectScore"), ValueOf(result, "resDirectScore"), result, task);
        return why.isEmpty() ? Fault{} : Fault{QStringLiteral("resDirectScore"), why};
    }
    // Before a flight the form keeps no turnpoint: what the row holds of one plays no part.
    if (status != kLO && status != kGOAL)
        return {};
    if (const QString why = ValueFault(QStringLiteral("resTurnpointsReached"), ValueOf(result, "resTurnpointsReached"),
                                       result, task);
        !why.isEmpty())
        return {QStringLiteral("resTurnpointsReached"), why};
    const int32_t reached = task.ReachedOf(status, ValueOf(result, "resTurnpointsReached"));
    if (reached < 0)
        return {};
    const bool needed = task.FlightTimeNeeded(reached);
    switch (CheckTimes(TimeOf(ValueOf(result, "resSSTime")), TimeOf(ValueOf(result, "resESTime")),
                       task.speedEnabled, needed, task.commonStart)) {
    case TimesOK: return {};
    case StartTimeNeeded:
        return {QStringLiteral("resSSTime"),
                QStringLiteral("a pilot who reached the end of the speed section needs the time he started; "
                               "none or 00:00:00 is no time")};
    case FinishTimeNeeded:
        return {QStringLiteral("resESTime"),
                QStringLiteral("a pilot who reached the end of the speed section needs the time he reached it; "
                               "none or 00:00:00 is no time")};
    case StartAfterFinish:
        return {QStringLiteral("resESTime"),
                QStringLiteral("the time at the end of the speed section is before the start time")};
    }
    return {};
}

QString PilotNamed(const CDatabase& database, int32_t pilot)
{
    QString name;
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT pilFirstName, pilLastName, pilNumber FROM tblPilot WHERE pilPk = ?1"),
        Dao::dbOpenSnapshot, {Variant(pilot)});
    if (!rs.EOF_()) {
        name = QStringLiteral("%1 %2").arg(Text(rs.Fields(0).Value()), Text(rs.Fields(1).Value())).trimmed();
        if (const QString number = Text(rs.Fields(2).Value()).trimmed(); !number.isEmpty())
            name = QStringLiteral("%1 (number %2)").arg(name, number);
    } else {
        name = QStringLiteral("the pilot with the key %1").arg(pilot);
    }
    rs.Close();
    return name;
}

QStringList PilotsBeforeStart(const CDatabase& database, int32_t task, const TaskRules& rules, double start)
{
    QStringList pilots;
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT pilPk, resStatus, resTurnpointsReached, resSSTime, resESTime FROM tblResult "
                       "WHERE tasPk = ?1 ORDER BY pilPk"),
        Dao::dbOpenSnapshot, {Variant(task)});
    CDataObject result;
    result.Add(0, dbText, false, Variant::Null(), QStringLiteral("resStatus"));
    result.Add(0, dbInteger, false, Variant::Null(), QStringLiteral("resTurnpointsReached"));
    result.Add(0, dbDate, false, Variant::Null(), QStringLiteral("resSSTime"));
    result.Add(0, dbDate, false, Variant::Null(), QStringLiteral("resESTime"));
    for (; !rs.EOF_(); rs.MoveNext()) {
        for (int i = 1; i <= 4; ++i)
            result.Item(i)->setValue(rs.Fields(i).Value());
        if (!CheckResult(result, rules).IsEmpty())
            continue;
        result.Fields(QStringLiteral("resSSTime"))->setValue(Variant(Automation::Date{start}));
        if (!CheckResult(result, rules).IsEmpty())
            pilots << PilotNamed(database, Automation::CLng(rs.Fields(0).Value()));
    }
    rs.Close();
    return pilots;
}

QString Refusal(const CDatabase& database, int32_t pilot, const QString& element, const CDataObject& result,
                const QString& field, const QString& shownField, const QString& rule)
{
    const QString name = PilotNamed(database, pilot);
    const CFieldPtr& held = result.Fields(field);
    const Variant v = held->Value();
    QString value = QStringLiteral("no value");
    if (!v.IsNull() && held->DataType() == Dao::dbDate) {
        // A time reads as the documents write it; 0 is shown as the time it spells, which is no time.
        QString time = Automation::CDbl(v) == 0 ? QStringLiteral("00:00:00") : modTools::ValueToXMLText(v);
        if (!time.contains(QLatin1Char(':')))
            time += QStringLiteral(" 00:00:00");
        value = QStringLiteral("'%1'").arg(time);
    } else if (!v.IsNull()) {
        value = QStringLiteral("'%1'").arg(Automation::QuoteBeginning(modTools::ValueToXMLText(v)));
    }
    return QStringLiteral("The result of %1 (%2) cannot be imported: its field '%3' holds %4, but %5.")
        .arg(name, element, shownField, value, rule);
}

} // namespace VXDatabase::ResultRules
