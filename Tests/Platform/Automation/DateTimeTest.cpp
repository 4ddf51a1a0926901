// Date arithmetic on the day-count date, including the days before 30 December 1899, where the
// whole part counts back but the time of day still counts forward.
#include <Automation/DateTime.h>
#include <Automation/RegionalSettings.h>
#include <Automation/Variant.h>

#include <QLocale>

#include "VBAssert.h"

using namespace Automation;

namespace {

struct SerialCase {
    const char* what;
    int y, m, d;
    double serial;
};

TEST(DateSerial, CarriesMonthsAndDays)
{
    const SerialCase cases[] = {
        {"zero date", 1899, 12, 30, 0},
        {"first of 1900", 1900, 1, 1, 2},
        {"a known day", 2005, 3, 15, 38426},
        {"month 13", 2005, 13, 1, 38718},   // 1 January 2006
        {"month 0", 2005, 0, 1, 38322},     // 1 December 2004
        {"day 0", 2005, 3, 0, 38411},       // 28 February 2005
        {"day 32 of January", 2005, 1, 32, 38384}, // 1 February 2005
        {"leap day", 2004, 2, 29, 38046},
        {"before the zero date", 1899, 12, 29, -1},
    };
    for (const SerialCase& c : cases)
        EXPECT_EQ(DateSerial(c.y, c.m, c.d).value, c.serial) << c.what;
    EXPECT_VB_ERROR(DateSerial(10000, 1, 1), errInvalidProcedureCall);
    EXPECT_VB_ERROR(DateSerial(99, 12, 31), errInvalidProcedureCall);
}

TEST(TimeSerial, CarriesIntoTheNextUnit)
{
    const Date quarterPast = TimeSerial(0, 75, 0);
    EXPECT_EQ(Hour(quarterPast), 1);
    EXPECT_EQ(Minute(quarterPast), 15);
    const DateParts nextDay = SplitDate(TimeSerial(25, 0, 0));
    EXPECT_EQ(nextDay.day, 31);
    EXPECT_EQ(nextDay.hour, 1);
    EXPECT_DOUBLE_EQ(TimeSerial(13, 30, 36).value, (13 * 3600 + 30 * 60 + 36) / 86400.0);
}

TEST(SplitDate, RoundTripsAroundTheZeroDate)
{
    const DateParts before = SplitDate(Date{-1.25});
    EXPECT_EQ(before.year, 1899);
    EXPECT_EQ(before.day, 29);
    EXPECT_EQ(before.hour, 6);
    const DateParts samples[] = {{1899, 12, 29, 6, 0, 0}, {1800, 2, 28, 23, 59, 59}, {2026, 12, 14, 13, 45, 0},
                                 {100, 1, 1, 0, 0, 0},    {9999, 12, 31, 23, 59, 59}};
    for (const DateParts& p : samples) {
        const DateParts back = SplitDate(JoinDate(p));
        EXPECT_EQ(std::tie(back.year, back.month, back.day, back.hour, back.minute, back.second),
                  std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second));
    }
    // A fraction a hair below midnight is the next day's midnight, not 24:00:00.
    const DateParts late = SplitDate(Date{1.0 - 1e-9});
    EXPECT_EQ(late.day, 31);
    EXPECT_EQ(late.hour, 0);
}

TEST(DatePartAndTimePart, SplitOneValue)
{
    const Date d = JoinDate({2005, 3, 15, 13, 45, 30});
    EXPECT_EQ(DatePart(d), DateSerial(2005, 3, 15));
    EXPECT_EQ(TimePart(d), TimeSerial(13, 45, 30));
}

// The short date of the regional settings as windows, lists and texts write it, and as the date
// boxes show it: numeric, with the century, under every locale.
TEST(RegionalShortDate, NumericWithTheCenturyUnderEveryLocale)
{
    struct Case {
        const char* locale;
        const char* written; // 1 June 2026
        const char* boxFormat;
    };
    for (const Case& c : {Case{"C", "2026-06-01", "yyyy-MM-dd"}, Case{"de_DE", "01.06.2026", "dd.MM.yyyy"},
                          Case{"en_US", "6/1/2026", "M/d/yyyy"}}) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings settings = RegionalSettings::FromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(settings.FormatShortDate(2026, 6, 1), QString::fromLatin1(c.written));
        EXPECT_EQ(settings.QtShortDateFormat(), QString::fromLatin1(c.boxFormat));
        // What is written reads back as the same day.
        ScopedRegionalSettings scope(settings);
        EXPECT_EQ(CStr(Variant(DateSerial(2026, 6, 1))), QString::fromLatin1(c.written));
        EXPECT_EQ(CDate(Variant(QString::fromLatin1(c.written))), DateSerial(2026, 6, 1));
    }
    // Year first, a text that ends in the century is still read day first.
    ScopedRegionalSettings iso(RegionalSettings::FromLocale(QLocale::c()));
    EXPECT_EQ(CDate(Variant(QStringLiteral("15.06.2026"))), DateSerial(2026, 6, 15));
    EXPECT_EQ(CDate(Variant(QStringLiteral("2026-06-15"))), DateSerial(2026, 6, 15));
}

} // namespace
