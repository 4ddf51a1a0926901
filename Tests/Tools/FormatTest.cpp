// Format under two regional settings: the number patterns the lists, reports and clipboard
// texts use, date and time parts, named formats, sections, and texts that are no number.
#include "Automation/Format.h"

#include "Automation/DateTime.h"
#include "Automation/Error.h"
#include "Automation/RegionalSettings.h"

#include <gtest/gtest.h>

using namespace Automation;

namespace {

// Adds the day serial and the time-of-day value into one Date, so the whole part is the day and
// the time is the fraction; noon on 1 January 2000 gives the 36526.50 that the last Numbers row
// expects.
Date Moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Date{DateSerial(year, month, day).value + TimeSerial(hour, minute, second).value};
}

// One row checks a value and a pattern under both settings, so the pattern must be read the same
// way in each and only separators and regional parts may differ.
struct FormatCase {
    Variant value;
    const char* pattern;
    const char* us; // en-US: point decimal, comma grouping, M/d/yyyy, 12-hour times
    const char* de; // de-DE: comma decimal, point grouping, dd.MM.yyyy, 24-hour times
};

// gtest finds this overload to print a parameter, so a failing row shows its pattern and en-US
// text rather than the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << "\"" << c.pattern << "\" giving \"" << c.us << "\""; }

class FormatCases : public testing::TestWithParam<FormatCase> {};

// The two settings sit in separate blocks, so the first is gone before the second is installed;
// the streamed tag tells which one failed.
TEST_P(FormatCases, UnderBothSettings)
{
    const FormatCase& c = GetParam();
    {
        ScopedRegionalSettings regional(RegionalSettings::Named(QStringLiteral("en-US")));
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.us)) << "en-US";
    }
    {
        ScopedRegionalSettings regional(RegionalSettings::Named(QStringLiteral("de-DE")));
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.de)) << "de-DE";
    }
}

// Halves round away from zero and may carry, as 999.96 becomes 1000.0, and a Currency of 12345678
// prints as 1234.568. Each comma right of the last digit divides by a thousand: 1234567 under
// "#,##0," is 1234.567, shown as 1,235, and two commas give 1. "#" prints nothing for zero, and
// "#.##" keeps a bare separator. True formats as -1, an empty Variant as zero and a Date as its
// serial.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatCases,
    testing::Values(
        FormatCase{12.3, "0.0", "12.3", "12,3"},
        FormatCase{7.2, "0.0", "7.2", "7,2"},
        FormatCase{-7.2, "0.0", "-7.2", "-7,2"},
        FormatCase{0.04, "0.0", "0.0", "0,0"},
        FormatCase{1234.5, "0.00", "1234.50", "1234,50"},
        // Halves go away from zero, on the decimal digits rather than the binary value.
        FormatCase{7.25, "0.0", "7.3", "7,3"},
        FormatCase{2.675, "0.00", "2.68", "2,68"},
        FormatCase{0.125, "0.00", "0.13", "0,13"},
        FormatCase{2.5, "0", "3", "3"},
        FormatCase{-2.5, "0", "-3", "-3"},
        FormatCase{999.96, "0.0", "1000.0", "1000,0"},
        FormatCase{Currency{12345678}, "0.000", "1234.568", "1234,568"},
        FormatCase{float(0.1f), "0.000000000", "0.100000000", "0,100000000"},
        // Clipboard kind numbers: a minus and six digits.
        FormatCase{int32_t(-49153), "000000", "-049153", "-049153"},
        FormatCase{int32_t(5), "000000", "000005", "000005"},
        FormatCase{1234567.891, "#,##0.00", "1,234,567.89", "1.234.567,89"},
        FormatCase{-1234.5, "#,##0", "-1,235", "-1.235"},
        FormatCase{12.0, "#,##0", "12", "12"},
        FormatCase{1234567.0, "#,##0,", "1,235", "1.235"},
        FormatCase{1234567.0, "0,,", "1", "1"},
        FormatCase{0.5, "#.##", ".5", ",5"},
        FormatCase{5.0, "#.##", "5.", "5,"},
        FormatCase{1.5, ".00", "1.50", "1,50"},
        FormatCase{1.5, "0.0#", "1.5", "1,5"},
        FormatCase{1.256, "0.0#", "1.26", "1,26"},
        FormatCase{0.0, "#", "", ""},
        FormatCase{0.256, "0.0%", "25.6%", "25,6%"},
        FormatCase{123456.0, "000-000", "123-456", "123-456"},
        FormatCase{12345.0, "0.00E+00", "1.23E+04", "1,23E+04"},
        FormatCase{0.00012345, "0.00E-00", "1.23E-04", "1,23E-04"},
        FormatCase{12345.0, "0.00e-00", "1.23e04", "1,23e04"},
        FormatCase{9.996, "0.00E+00", "1.00E+01", "1,00E+01"},
        FormatCase{12345.0, "00.0E+0", "12.3E+3", "12,3E+3"},
        FormatCase{5.0, "0 \"km\"", "5 km", "5 km"},
        FormatCase{5.0, "0\\%", "5%", "5%"},
        FormatCase{12.5, "0.0 km/h", "12.5 km/h", "12,5 km/h"},
        FormatCase{123.4, "1", "1", "1"},
        FormatCase{true, "0", "-1", "-1"},
        FormatCase{Variant(), "0.0", "0.0", "0,0"},
        FormatCase{Variant(Moment(2000, 1, 1, 12)), "0.00", "36526.50", "36526,50"}));

// The first section is for positive values, the second for negative ones with the minus dropped,
// and the third for zero. 0.001 takes the first section and prints 0.0, not "zero", so the section
// follows the value before rounding. An empty negative section falls back to the first with its
// minus, and an empty zero section prints through the first.
INSTANTIATE_TEST_SUITE_P(
    Sections, FormatCases,
    testing::Values(
        FormatCase{-5.0, "0;(0)", "(5)", "(5)"},
        FormatCase{5.0, "0;(0)", "5", "5"},
        FormatCase{0.0, "0;(0);\"zero\"", "zero", "zero"},
        FormatCase{0.001, "0.0;(0.0);\"zero\"", "0.0", "0,0"},
        FormatCase{-5.0, "0;;\"zero\"", "-5", "-5"},
        FormatCase{0.0, "0;-0;", "0", "0"},
        FormatCase{-1.5, "\"up \"0.0;\"down \"0.0", "down 1.5", "down 1,5"}));

// m after h or before s means minutes, otherwise month, in either case. Slashes become the
// regional date separator, while day and month names stay English under de-DE. AM/PM turns on
// 12-hour time, with 0:30 as 12:30 AM and noon as 12 PM, and keeps the marker's case. "w q y" on
// Tuesday 15 March 2005 gives weekday 3, quarter 1 and day 31+28+15 = 74. A plain number's
// fraction is its time: 1.75 gives 18:00, and -1.25 gives 29.12.1899 06:00.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatCases,
    testing::Values(
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "dd.mm.yyyy", "15.03.2005", "15.03.2005"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "hh:mm:ss", "13:45:07", "13:45:07"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "HH:MM:SS", "13:45:07", "13:45:07"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "d/m/yy", "15/3/05", "15.3.05"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "mm/dd/yyyy", "03/15/2005", "03.15.2005"},
        FormatCase{Moment(2005, 3, 5, 13, 45, 7), "ddd d mmm yyyy", "Sat 5 Mar 2005", "Sat 5 Mar 2005"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "dddd, mmmm d", "Tuesday, March 15", "Tuesday, March 15"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "yyyy-mm-dd hh:nn", "2005-03-15 13:45", "2005-03-15 13:45"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "h:nn AM/PM", "1:45 PM", "1:45 PM"},
        FormatCase{Moment(2005, 3, 15, 9, 5, 0), "hh:nn am/pm", "09:05 am", "09:05 am"},
        FormatCase{Moment(2005, 3, 15, 0, 30, 0), "h:nn AM/PM", "12:30 AM", "12:30 AM"},
        FormatCase{Moment(2005, 3, 15, 12, 0, 0), "h AM/PM", "12 PM", "12 PM"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "h:n:s", "13:45:7", "13:45:7"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "\"Day\" d", "Day 15", "Day 15"},
        FormatCase{Moment(2005, 3, 15), "ddddd", "3/15/2005", "15.03.2005"},
        // Sunday is the first day of the week; the week holding 1 January is week 1.
        FormatCase{Moment(2005, 3, 15), "w q y", "3 1 74", "3 1 74"},
        FormatCase{Moment(2005, 1, 1), "ww", "1", "1"},
        FormatCase{Moment(2005, 1, 2), "ww", "2", "2"},
        FormatCase{Moment(2005, 12, 31), "ww", "53", "53"},
        FormatCase{1.75, "hh:mm:ss", "18:00:00", "18:00:00"},
        FormatCase{0.5, "hh:mm:ss", "12:00:00", "12:00:00"},
        FormatCase{Date{-1.25}, "dd.mm.yyyy hh:nn", "29.12.1899 06:00", "29.12.1899 06:00"}));

// Named formats match without regard to case. Fixed gives two decimals without grouping and
// Standard adds grouping; Yes/No and True/False give No or False only for zero. Long Time follows
// each region's clock, while Short Time is 24-hour in both. General Date leaves out the time at
// midnight and the date when the day part is zero.
INSTANTIATE_TEST_SUITE_P(
    Named, FormatCases,
    testing::Values(
        FormatCase{1234.5, "General Number", "1234.5", "1234,5"},
        FormatCase{1234.5, "Fixed", "1234.50", "1234,50"},
        FormatCase{-0.456, "Fixed", "-0.46", "-0,46"},
        FormatCase{1234.5, "Standard", "1,234.50", "1.234,50"},
        FormatCase{0.5, "Percent", "50.00%", "50,00%"},
        FormatCase{0.0, "Yes/No", "No", "No"},
        FormatCase{2.0, "Yes/No", "Yes", "Yes"},
        FormatCase{true, "True/False", "True", "True"},
        FormatCase{int32_t(0), "True/False", "False", "False"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "Short Date", "3/15/2005", "15.03.2005"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "short date", "3/15/2005", "15.03.2005"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "Long Time", "1:45:07 PM", "13:45:07"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "Short Time", "13:45", "13:45"},
        FormatCase{Moment(2005, 3, 15), "Long Date", "Tuesday, March 15, 2005", "Tuesday, 15 March 2005"},
        FormatCase{Moment(2005, 3, 15), "General Date", "3/15/2005", "15.03.2005"},
        FormatCase{Moment(2005, 3, 15, 13, 45, 7), "General Date", "3/15/2005 1:45:07 PM", "15.03.2005 13:45:07"},
        FormatCase{Date{0.5}, "General Date", "12:00:00 PM", "12:00:00"}));

// A text is read as a number or a date under the current settings before the pattern applies; one
// that is neither comes back as it is, and the empty text gives an empty string.
TEST(Format, TextsAreReadAsNumbersOrDatesOrReturned)
{
    {
        ScopedRegionalSettings regional(RegionalSettings::Named(QStringLiteral("en-US")));
        EXPECT_EQ(Format(Variant("12.5"), QStringLiteral("0.00")), QStringLiteral("12.50"));
        EXPECT_EQ(Format(Variant("abc"), QStringLiteral("0.0")), QStringLiteral("abc"));
        EXPECT_EQ(Format(Variant(""), QStringLiteral("0.0")), QString());
        EXPECT_EQ(Format(Variant("3/15/2005"), QStringLiteral("dd.mm.yyyy")), QStringLiteral("15.03.2005"));
    }
    // This scope has no braces and lasts to the end of the test, so "12,5" is read with the de-DE
    // comma decimal.
    ScopedRegionalSettings regional(RegionalSettings::Named(QStringLiteral("de-DE")));
    EXPECT_EQ(Format(Variant("12,5"), QStringLiteral("0.00")), QStringLiteral("12,50"));
}

// Null and an empty Variant give an empty string with or without a pattern; with no pattern a
// number uses the regional decimal, a Boolean matches CStr and a midnight date prints as the short
// date.
TEST(Format, NullEmptyAndNoPattern)
{
    ScopedRegionalSettings regional(RegionalSettings::Named(QStringLiteral("de-DE")));
    EXPECT_EQ(Format(Variant::Null(), QStringLiteral("0.0")), QString());
    EXPECT_EQ(Format(Variant::Null()), QString());
    EXPECT_EQ(Format(Variant()), QString());
    EXPECT_EQ(Format(Variant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(Format(Variant(true)), CStr(Variant(true)));
    EXPECT_EQ(Format(Variant(Moment(2005, 3, 15))), QStringLiteral("15.03.2005"));
}

// A date pattern on a number whose day lies outside the date range raises errOverflow, for values
// on both sides of the range; ADD_FAILURE is reached only when Format returns instead of throwing.
TEST(Format, DatePatternOutsideTheDateRangeOverflows)
{
    for (double day : {1e10, -1e10, 2958466.0, -657435.0}) {
        try {
            Format(Variant(day), QStringLiteral("dd.mm.yyyy"));
            ADD_FAILURE() << day;
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), errOverflow) << day;
        }
    }
    // The same far value under a number pattern prints in full, so the overflow comes from the
    // date parts alone.
    EXPECT_EQ(Format(Variant(1e10), QStringLiteral("0")), QStringLiteral("10000000000"));
}

} // namespace
