// The computation of one flight's values, set up once for a task and then run row by row: the
// task row's values and the result recordset's fields are looked up at the start, because a run
// over hundreds of rows would otherwise look every field up by name again for every row, and read
// the task row again after every result written. Internal to the scoring module.
#pragma once

#include "modResult.h"

namespace modResult {

class FlightCalculator {
public:
    // Without a calculator only TimeAndSpeed may be used. The scoring run measures a task before
    // it computes its flights and refuses a task whose distances (of the task or of its course)
    // are still Null; the preview of a result entered before the first scoring (unmeasuredAsZero)
    // shows no distance for them.
    FlightCalculator(const TaskCourse& course, IVXFormulaTaskResult* calculator, Dao::Recordset& rsTask,
                     Dao::Recordset& rsResults, bool unmeasuredAsZero = false);

    bool IsDirect() const { return m_direct; }
    // Writes the values of the current result row, which must be in edit.
    void Compute();

    struct Values {
        double distance = 0;
        double distanceReal = 0;
        double time = 0; // days
        double speed = 0;
        bool reachedES = false;
    };
    // Time and speed over s km of speed section; the code 0, 2 or 3.
    int32_t TimeAndSpeed(double s, Values& v) const;

private:
    int32_t ResultDistance(Values& v) const;
    int32_t CourseDistance(Values& v) const;
    int32_t FreeDistance(Values& v) const;
    int32_t HeadingDistance(Values& v) const;
    int32_t TurnpointsReached() const;
    double AbsoluteOrZero() const;
    bool IsAbsolute() const;
    modDistance::ResultPosition Position() const;
    const TaskCourse::Point& PointOf(int32_t nr) const;

    const TaskCourse& m_course;
    IVXFormulaTaskResult* m_calculator;

    // Of the task row.
    Automation::Variant m_taskKey;
    Automation::Variant m_taskType;
    Automation::Variant m_ssOpen;
    Automation::Variant m_ssClose;
    Automation::Variant m_esClose;
    Automation::Variant m_distance;
    Automation::Variant m_ssDistance;
    bool m_direct = false;
    bool m_unmeasuredAsZero = false;
    double TaskDistance(const Automation::Variant& distance) const;

    // Of the result rows.
    Dao::Field m_status;
    Dao::Field m_turnpointsReached;
    Dao::Field m_positionType;
    Dao::Field m_positionAbsolute;
    Dao::Field m_ssTime;
    Dao::Field m_esTime;
    Dao::Field m_latitude;
    Dao::Field m_latitudeDirection;
    Dao::Field m_longitude;
    Dao::Field m_longitudeDirection;
    Dao::Field m_eastings;
    Dao::Field m_northings;
    Dao::Field m_mapZone;
    Dao::Field m_circled;
    Dao::Field m_resDistance;
    Dao::Field m_resDistanceReal;
    Dao::Field m_resSpeed;
    Dao::Field m_resTime;
    Dao::Field m_resReachedES;
    Dao::Field m_resCommentCompute;
};

} // namespace modResult
