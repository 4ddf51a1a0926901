// Date-time arithmetic on the automation date (days since 30 December 1899). Before that day
// the whole part counts back while the fraction still counts forward from midnight, so -1.25
// is 29 December 1899 06:00; every routine here keeps that rule.
#pragma once

#include "Variant.h"

namespace Automation {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// Builds a date with carry: month 13 is January of the next year, day 0 the last day of the
// previous month. A result outside the years 100 to 9999 fails with error 5.
Date DateSerial(int year, int month, int day);
// A time of day on the zero date with carry into the next larger unit (75 minutes are 1:15,
// 25 hours are 1:00 on the day after). Outside the date range: error 5.
Date TimeSerial(int hour, int minute, int second);

// Splits a date into its calendar parts, the time rounded to the nearest second.
DateParts SplitDate(Date d);
// Joins calendar parts that are already in range (no carry); the caller checks ranges.
Date JoinDate(const DateParts& p);

int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);

// The date alone (time of day removed) and the time of day alone (on the zero date).
Date DatePart(Date d);
Date TimePart(Date d);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The current local date and time.
Date Now();

} // namespace Automation
