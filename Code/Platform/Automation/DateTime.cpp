/*
 * Converts between calendar parts and the automation date, a double whose whole part counts days
 * from kZeroDay and whose fraction is the time of day. Every public routine funnels into
 * FromDayAndSeconds, which checks the year range and applies the sign rule for dates before the
 * zero day; SplitDate undoes it. Year, Month, Day, Hour, Minute, Second, DatePart and TimePart all
 * go through SplitDate, so they share its rounding to the nearest second.
 */
#include "DateTime.h"

#include "Error.h"

#include <QDateTime>

#include <cmath>

namespace Automation {

namespace {

// Days from 1 January of year 0 of the proleptic Gregorian calendar (civil-from-days algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // January and February count as months 13 and 14 of the previous year, so a leap day falls at
    // the end of the shifted year. Only differences of these day numbers are used, through
    // kZeroDay, so the epoch cancels out.
    y -= m <= 2;
    // Floors the division for negative years, so each era is a full 400-year cycle of 146097 days.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Counts days from 1 March. For example, m = 1 gives (153 * 10 + 2) / 5 = 306, so 1 January is
    // day 306 of the shifted year.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kZeroDay = DaysFromCivil(1899, 12, 30);
// 1 January 100 and 31 December 9999 as day numbers: the range of the date type.
const int64_t kFirstSerial = DaysFromCivil(100, 1, 1) - kZeroDay;
const int64_t kLastSerial = DaysFromCivil(9999, 12, 31) - kZeroDay;

// For example, day -1 and 21600 seconds give -1 - 0.25 = -1.25, which is 06:00 on 29 December
// 1899.
Date FromDayAndSeconds(int64_t day, int64_t seconds)
{
    if (day < kFirstSerial || day > kLastSerial)
        Raise(errInvalidProcedureCall);
    const double time = static_cast<double>(seconds) / 86400.0;
    // Before the zero date the whole part counts back but the time still counts forward.
    return Date{day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time};
}

} // namespace

bool IsLeapYear(int year)
{
    // 1900 is not a leap year, but 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    // The table is indexed by month - 1, so month must be 1 to 12.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return days[month - 1];
}

Date DateSerial(int year, int month, int day)
{
    // Month 13 is January of the next year, month 0 December of the previous one.
    int64_t y = year;
    int64_t m0 = static_cast<int64_t>(month) - 1;
    // Floors the carry. Month 13 gives m0 = 12 and one year more. Month 0 gives m0 = -1, so the
    // year goes back by (11 + 1) / 12 = 1 and m0 wraps to 11, which is December.
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    // Only the year is checked here. A day that carries past the range is caught by
    // FromDayAndSeconds.
    if (y < 100 || y > 9999)
        Raise(errInvalidProcedureCall);
    // The day carries through plain addition, so day 0 is the day before the 1st.
    const int64_t serial = DaysFromCivil(y, static_cast<int>(m0) + 1, 1) - kZeroDay + day - 1;
    return FromDayAndSeconds(serial, 0);
}

Date TimeSerial(int hour, int minute, int second)
{
    const int64_t total = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    int64_t day = total / 86400;
    int64_t seconds = total % 86400;
    // Makes the division floor rather than truncate. For example, -3600 seconds give day -1 and
    // 82800 seconds, which is 23:00 on 29 December 1899.
    if (seconds < 0) {
        seconds += 86400;
        --day;
    }
    return FromDayAndSeconds(day, seconds);
}

DateParts SplitDate(Date d)
{
    double whole = std::trunc(d.value);
    // The fraction is read without its sign, matching the rule FromDayAndSeconds writes with.
    int64_t seconds = std::llround(std::fabs(d.value - whole) * 86400.0);
    if (seconds >= 86400) { // a fraction that rounds up to midnight belongs to the next day
        seconds -= 86400;
        whole += 1;
    }
    DateParts p;
    // Adds kZeroDay back to get the numbering that CivilFromDays expects.
    CivilFromDays(static_cast<int64_t>(whole) + kZeroDay, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

Date JoinDate(const DateParts& p)
{
    const int64_t day = DaysFromCivil(p.year, p.month, p.day) - kZeroDay;
    return FromDayAndSeconds(day, static_cast<int64_t>(p.hour) * 3600 + p.minute * 60 + p.second);
}

int Year(Date d) { return SplitDate(d).year; }
int Month(Date d) { return SplitDate(d).month; }
int Day(Date d) { return SplitDate(d).day; }
int Hour(Date d) { return SplitDate(d).hour; }
int Minute(Date d) { return SplitDate(d).minute; }
int Second(Date d) { return SplitDate(d).second; }

Date DatePart(Date d)
{
    DateParts p = SplitDate(d);
    // Because it goes through SplitDate, a time within half a second of midnight first moves the
    // date on.
    p.hour = p.minute = p.second = 0;
    return JoinDate(p);
}

Date TimePart(Date d)
{
    const DateParts p = SplitDate(d);
    return TimeSerial(p.hour, p.minute, p.second);
}

// Seconds are truncated, and milliseconds are dropped.
Date Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return JoinDate({date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()});
}

} // namespace Automation
