// The values of one flight that the formulas score: the distance that counts, the distance flown,
// the time and speed over the speed section and why a value was adjusted; and the result preview
// that runs the same computation on the result form's entries without keeping it.
//
// A run measures hundreds of flights against the same few turnpoints, so the task's course is read
// once (TaskCourse) instead of two turnpoint rows per flight; the values of one flight are worked
// out in a small struct and written into the row once.
#include "FlightCalculator.h"
#include "RunTools.h"

#include <ResultCounting.h>
#include <modTools.h>

#include <QStringList>

#include <optional>

using Automation::CDbl;
using Automation::CLng;
using Automation::Date;
using Automation::Variant;
using modDistance::ResultPosition;
using modDistance::TurnpointPosition;

namespace modResult {

namespace {

double DistanceOrZero(double d)
{
    return d == modDistance::NoDistance ? 0.0 : d;
}

} // namespace

FlightCalculator::FlightCalculator(const TaskCourse& course, IVXFormulaTaskResult* calculator, Dao::Recordset& rsTask,
                                   Dao::Recordset& rsResults, bool unmeasuredAsZero)
    : m_course(course), m_calculator(calculator), m_unmeasuredAsZero(unmeasuredAsZero)
{
    const auto task = [&rsTask](const char* name) { return rsTask.Fields(QLatin1String(name)).Value(); };
    m_taskKey = task("tasPk");
    m_taskType = task("tasTaskType");
    m_ssOpen = task("tasSSOpen");
    m_ssClose = task("tasSSClose");
    m_esClose = task("tasESClose");
    m_distance = task("tasDistance");
    m_ssDistance = task("tasSSDistance");
    m_direct = IsText(task("tasResultsType"), "DIRECT");
    const auto field = [&rsResults](const char* name) { return rsResults.Fields(QLatin1String(name)); };
    m_status = field("resStatus");
    m_turnpointsReached = field("resTurnpointsReached");
    m_positionType = field("resPositionType");
    m_positionAbsolute = field("resPositionAbsolute");
    m_ssTime = field("resSSTime");
    m_esTime = field("resESTime");
    m_latitude = field("resPositionLatitudeDecimal");
    m_latitudeDirection = field("resPositionLatitudeDirection");
    m_longitude = field("resPositionLongitudeDecimal");
    m_longitudeDirection = field("resPositionLongitudeDirection");
    m_eastings = field("resPositionEastings");
    m_northings = field("resPositionNorthings");
    m_mapZone = field("resPositionMapZone");
    m_circled = field("resPositionCirceled");
    m_resDistance = field("resDistance");
    m_resDistanceReal = field("resDistanceReal");
    m_resSpeed = field("resSpeed");
    m_resTime = field("resTime");
    m_resReachedES = field("resReachedES");
    m_resCommentCompute = field("resCommentCompute");
}

ResultPosition FlightCalculator::Position() const
{
    ResultPosition p;
    p.resPositionType = m_positionType.Value();
    p.resPositionLatitudeDecimal = m_latitude.Value();
    p.resPositionLatitudeDirection = m_latitudeDirection.Value();
    p.resPositionLongitudeDecimal = m_longitude.Value();
    p.resPositionLongitudeDirection = m_longitudeDirection.Value();
    p.resPositionEastings = m_eastings.Value();
    p.resPositionNorthings = m_northings.Value();
    p.resPositionMapZone = m_mapZone.Value();
    p.resPositionCirceled = m_circled.Value();
    p.resPositionAbsolute = m_positionAbsolute.Value();
    return p;
}

// resTurnpointsReached as a number: an empty count is the start only, and a count below it too.
int32_t FlightCalculator::TurnpointsReached() const
{
    const Variant reached = m_turnpointsReached.Value();
    const int32_t n = IsMissing(reached) ? 0 : CLng(reached);
    return n < 0 ? 0 : n;
}

double FlightCalculator::AbsoluteOrZero() const
{
    const Variant absolute = m_positionAbsolute.Value();
    return IsMissing(absolute) ? 0.0 : CDbl(absolute);
}

bool FlightCalculator::IsAbsolute() const
{
    return IsText(m_positionType.Value(), "ABS");
}

const TaskCourse::Point& FlightCalculator::PointOf(int32_t nr) const
{
    const auto found = m_course.points.find(nr);
    if (found == m_course.points.end())
        Automation::Raise(enumErrorTaskTurnpointMissing, QStringLiteral("Vexal.modResult.CalcCourseDistance"),
                          QStringLiteral("The task %1 has no turnpoint number %2; its turnpoints must be numbered "
                                         "0, 1, 2 ... without a gap.")
                              .arg(Automation::CStr(m_taskKey))
                              .arg(nr));
    return found->second;
}

int32_t FlightCalculator::CourseDistance(Values& v) const
{
    if (IsAbsolute()) {
        v.distance = AbsoluteOrZero();
        return enumCommentNone;
    }
    if (m_course.points.empty()) {
        v.distance = 0;
        return enumCommentNone;
    }
    const int32_t lastNr = m_course.points.rbegin()->first;
    const int32_t reached = TurnpointsReached();
    // A pilot who landed out with the last turnpoint counted has no next turnpoint to be measured
    // against; the flight ends at the last turnpoint reached, as far as the course goes.
    if (reached >= lastNr) {
        v.distance = TaskDistance(PointOf(lastNr).distanceTotal);
        return enumCommentNone;
    }
    const TaskCourse::Point& next = PointOf(reached + 1);
    const TaskCourse::Point& last = PointOf(reached);
    if (m_unmeasuredAsZero
        && (IsMissing(next.distanceDiff) || IsMissing(next.distanceTotal) || IsMissing(last.distanceTotal))) {
        v.distance = 0;
        return enumCommentNone;
    }
    const double d = modDistance::LandingDistance(Position(), next.position);
    if (d == modDistance::NoDistance) {
        v.distance = 0;
        return enumCommentNone;
    }
    if (d > CDbl(next.distanceDiff)) {
        v.distance = CDbl(last.distanceTotal);
        return enumCommentDistanceSetToLastTP;
    }
    v.distance = CDbl(next.distanceTotal) - d;
    return enumCommentNone;
}

int32_t FlightCalculator::FreeDistance(Values& v) const
{
    if (IsAbsolute()) {
        v.distance = AbsoluteOrZero();
        return enumCommentNone;
    }
    const auto start = m_course.points.find(0);
    v.distance = start == m_course.points.end()
                     ? 0.0
                     : DistanceOrZero(modDistance::LandingDistance(Position(), start->second.position));
    return enumCommentNone;
}

int32_t FlightCalculator::HeadingDistance(Values& v) const
{
    const auto start = m_course.points.find(0);
    const auto heading = m_course.points.find(1);
    v.distance = start == m_course.points.end() || heading == m_course.points.end()
                     ? 0.0
                     : DistanceOrZero(
                         modDistance::HeadingDistance(Position(), start->second.position, heading->second.position));
    return enumCommentNone;
}

int32_t FlightCalculator::ResultDistance(Values& v) const
{
    int32_t code;
    if (IsText(m_taskType, "FREE"))
        code = FreeDistance(v);
    else if (IsText(m_taskType, "HEADING"))
        code = HeadingDistance(v);
    else
        code = CourseDistance(v);
    v.distanceReal = v.distance;
    const double minimum = m_calculator->MinimumDistance();
    if (v.distance < minimum) {
        v.distance = minimum;
        code = enumCommentMinimumDistance;
    }
    return code;
}

int32_t FlightCalculator::TimeAndSpeed(double s, Values& v) const
{
    v.time = 0;
    v.speed = 0;
    const Variant ssTime = m_ssTime.Value();
    const Variant esTime = m_esTime.Value();
    if (IsMissing(esTime))
        return enumCommentNone;
    const double start = IsMissing(ssTime) ? 0.0 : CDbl(ssTime);
    const double end = CDbl(esTime);
    if (!IsMissing(m_ssOpen) && start < CDbl(m_ssOpen))
        return enumCommentStartOutOfWindow;
    if (!IsMissing(m_ssClose) && start >= CDbl(m_ssClose))
        return enumCommentStartOutOfWindow;
    if (!IsMissing(m_esClose) && end > CDbl(m_esClose))
        return enumCommentFinishAfterClose;
    if (start > end)
        return enumCommentNone;
    v.time = end - start;
    if (v.time != 0) {
        // A flight shorter than half a second counts as no time at all, not as infinite speed.
        const double hours = modTools::TimeToHours(Variant(Date{v.time}));
        v.speed = hours != 0 ? s / hours : 0.0;
    }
    return enumCommentNone;
}

// A distance of the task row or of its course.
double FlightCalculator::TaskDistance(const Variant& distance) const
{
    return m_unmeasuredAsZero && IsMissing(distance) ? 0.0 : CDbl(distance);
}

void FlightCalculator::Compute()
{
    if (m_direct)
        return;
    Values v;
    int32_t distanceCode = enumCommentNone;
    int32_t timeCode = enumCommentNone;
    const Variant status = m_status.Value();
    // Only the values the result's state counts: a time a greyed box kept, or a landing of a pilot
    // in goal, stays stored and plays no part. The formulas read the times only of a row marked
    // as at the end of the speed section.
    const VXDatabase::ResultRules::CountingValues counted = VXDatabase::ResultRules::CountedValues(
        IsMissing(status) ? QString() : Automation::CStr(status), m_turnpointsReached.Value(), m_course.esNr);
    if (counted.landing)
        distanceCode = ResultDistance(v);
    else if (IsText(status, "GOAL"))
        v.distanceReal = v.distance = TaskDistance(m_distance);
    if (counted.times) {
        v.reachedES = true;
        timeCode = TimeAndSpeed(TaskDistance(m_ssDistance), v);
    }
    m_resDistance.setValue(Variant(m_calculator->RoundValue(v.distance, enumRoundPilotDistance)));
    m_resDistanceReal.setValue(Variant(m_calculator->RoundValue(v.distanceReal, enumRoundPilotDistance)));
    m_resSpeed.setValue(Variant(m_calculator->RoundValue(v.speed, enumRoundPilotSpeed)));
    m_resTime.setValue(Variant(Date{m_calculator->RoundValue(v.time, enumRoundPilotTime)}));
    m_resReachedES.setValue(Variant(v.reachedES));
    m_resCommentCompute.setValue(Variant(distanceCode != 0 ? distanceCode : timeCode));
}

TaskCourse ReadTaskCourse(const VXDatabase::CDatabase& database, int32_t taskKey)
{
    TaskCourse course;
    Dao::Recordset rs =
        database.DatabaseObject().OpenRecordset(QStringLiteral("SELECT * FROM doTaskTurnpoint WHERE tasPk = ?1 "
                                                               "ORDER BY ttpNr"),
                                                Dao::dbOpenSnapshot, {Variant(taskKey)});
    while (!rs.EOF_()) {
        const int32_t nr = CLng(rs.Fields(QStringLiteral("ttpNr")).Value());
        TaskCourse::Point point;
        point.position = TurnpointPosition::Read([&rs](const QString& name) { return rs.Fields(name).Value(); });
        point.distanceDiff = rs.Fields(QStringLiteral("ttpDistanceDiff")).Value();
        point.distanceTotal = rs.Fields(QStringLiteral("ttpDistanceTotal")).Value();
        if (course.esNr < 0 && IsText(rs.Fields(QStringLiteral("ttpTimeGateType")).Value(), "ES"))
            course.esNr = nr;
        course.points.emplace(nr, std::move(point));
        rs.MoveNext();
    }
    rs.Close();
    return course;
}

void CalcResultValues(VXDatabase::CDatabase& database, IVXFormulaTaskResult& calculator, Dao::Recordset& rsTask,
                      Dao::Recordset& rsResult)
{
    if (IsText(rsTask.Fields(QStringLiteral("tasResultsType")).Value(), "DIRECT"))
        return;
    const TaskCourse course = ReadTaskCourse(database, CLng(rsTask.Fields(QStringLiteral("tasPk")).Value()));
    FlightCalculator(course, &calculator, rsTask, rsResult).Compute();
}

void CalcResultValues(const TaskCourse& course, IVXFormulaTaskResult& calculator, Dao::Recordset& rsTask,
                      Dao::Recordset& rsResult)
{
    FlightCalculator(course, &calculator, rsTask, rsResult).Compute();
}

int32_t CalcTimeAndSpeed(Dao::Recordset& rsTask, Dao::Recordset& rsResult, double s)
{
    const TaskCourse none;
    const FlightCalculator flights(none, nullptr, rsTask, rsResult);
    FlightCalculator::Values v;
    const int32_t code = flights.TimeAndSpeed(s, v);
    rsResult.Fields(QStringLiteral("resTime")).setValue(Variant(Date{v.time}));
    rsResult.Fields(QStringLiteral("resSpeed")).setValue(Variant(v.speed));
    return code;
}

const QStringList& PreviewedFields()
{
    static const QStringList fields = {
        QStringLiteral("resStatus"),
        QStringLiteral("resTurnpointsReached"),
        QStringLiteral("resPositionType"),
        QStringLiteral("resPositionLatitudeDecimal"),
        QStringLiteral("resPositionLongitudeDecimal"),
        QStringLiteral("resPositionLatitudeDirection"),
        QStringLiteral("resPositionLongitudeDirection"),
        QStringLiteral("resPositionEastings"),
        QStringLiteral("resPositionNorthings"),
        QStringLiteral("resPositionCirceled"),
        QStringLiteral("resPositionAbsolute"),
        QStringLiteral("resPositionMapZone"),
        QStringLiteral("resSSTime"),
        QStringLiteral("resESTime"),
    };
    return fields;
}

struct ResultPreview::Kept {
    // The stored row of the result shown, never left in edit.
    Variant rowKey;
    std::optional<Dao::Recordset> row;
    int32_t courseTask = -1;
    TaskCourse course;
    // Set up on the row, the course, the calculator and the task row it was made for.
    std::unique_ptr<FlightCalculator> flights;
    const IVXFormulaTaskResult* flightsCalculator = nullptr;
    const Dao::Recordset* flightsTask = nullptr;

    void DropRow()
    {
        flights.reset();
        if (row) {
            if (row->EditMode() != Dao::dbEditNone)
                row->CancelUpdate();
            row->Close();
        }
        row.reset();
    }
};

ResultPreview::ResultPreview() : m_kept(std::make_unique<Kept>()) {}

ResultPreview::~ResultPreview()
{
    try {
        m_kept->DropRow();
    } catch (...) {
        // A recordset whose file has been closed already has nothing left to release.
    }
}

void ResultPreview::Preview(VXDatabase::CDatabase& database, IVXFormulaTaskResult& calculator,
                            Dao::Recordset& rsTask, VXDatabase::CDataObject& result)
{
    Kept& kept = *m_kept;
    try {
        const Variant key = result.Fields(QStringLiteral("resPk"))->Value();
        if (!kept.row || !(kept.rowKey == key)) {
            kept.DropRow();
            kept.row = database.DatabaseObject().OpenRecordset(QStringLiteral("SELECT * FROM doResult WHERE resPk = ?1"),
                                                               Dao::dbOpenDynaset, {key});
            kept.rowKey = key;
        }
        Dao::Recordset& rs = *kept.row;
        rs.Edit();
        for (const QString& name : PreviewedFields())
            rs.Fields(name).setValue(result.Fields(name)->Value());
        if (!IsText(rsTask.Fields(QStringLiteral("tasResultsType")).Value(), "DIRECT")) {
            // The course cannot change while a form shows the task's results: the task form
            // and the scoring runs that write it are not open beside it.
            const int32_t task = CLng(rsTask.Fields(QStringLiteral("tasPk")).Value());
            if (kept.courseTask != task) {
                kept.flights.reset();
                kept.course = ReadTaskCourse(database, task);
                kept.courseTask = task;
            }
            if (!kept.flights || kept.flightsCalculator != &calculator || kept.flightsTask != &rsTask) {
                kept.flights = std::make_unique<FlightCalculator>(kept.course, &calculator, rsTask, rs, true);
                kept.flightsCalculator = &calculator;
                kept.flightsTask = &rsTask;
            }
            kept.flights->Compute();
        }
        result.FillFromDAORecordset(rs);
        rs.CancelUpdate();
    } catch (...) {
        try {
            kept.DropRow();
            kept.courseTask = -1;
        } catch (...) {
            // The first error is the one to report.
        }
        Automation::RaiseAsOwnError(QStringLiteral("Vexal.modResult.PreviewResult"));
    }
}

void PreviewResult(VXDatabase::CDatabase& database, IVXFormulaTaskResult& calculator, Dao::Recordset& rsTask,
                   VXDatabase::CDataObject& result)
{
    ResultPreview preview;
    preview.Preview(database, calculator, rsTask, result);
}

} // namespace modResult
