// The data store's value rules: comparison of field values, reading field values from text and
// writing them into the exchange documents.
#include <CField.h>
#include <modValues.h>

#include <Automation/DateTime.h>
#include <Automation/RegionalSettings.h>

#include "VBAssert.h"

using namespace Automation;
using namespace modTools;
using namespace VXDatabase;

namespace {

Date At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return JoinDate({y, m, d, h, n, s});
}

TEST(IsEqualVariant, NullEqualsOnlyNull)
{
    struct Case {
        Variant a, b;
        bool equal;
    } cases[] = {
        {Variant::Null(), Variant::Null(), true},
        {Variant::Null(), Variant(int32_t(0)), false},
        {Variant(""), Variant::Null(), false},
        {Variant(int32_t(0)), Variant(""), false},
        {Variant(int16_t(5)), Variant(5.0), true},
        {Variant("Meier"), Variant("MEIER"), false},
        {Variant(), Variant(""), true},
        {Variant(true), Variant(int32_t(-1)), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEqualVariant(c.a, c.b), c.equal) << TypeName(c.a).toStdString() << " " << TypeName(c.b).toStdString();
}

struct DateCase {
    const char* what;
    QString locale;
    QString text;
    Date expected; // when error == 0
    int32_t error;
};

TEST(TextToDate, ReadsDatesTimesAndBoth)
{
    const QString US = "en-US", DE = "de-DE", GB = "en-GB";
    const DateCase cases[] = {
        {"month first with slashes", US, "3/15/2005", At(2005, 3, 15), 0},
        {"month 15 is no month", US, "15/3/2005", {}, errTypeMismatch},
        {"slashes follow a day-first region", GB, "15/3/2005", At(2005, 3, 15), 0},
        {"day first with points", US, "15.3.2005", At(2005, 3, 15), 0},
        {"leading zeros", DE, "15.03.2005", At(2005, 3, 15), 0},
        {"two-digit year, this century", DE, "15.3.05", At(2005, 3, 15), 0},
        {"last year of the window", DE, "1.1.29", At(2029, 1, 1), 0},
        {"first year of the last century", DE, "1.1.30", At(1930, 1, 1), 0},
        {"time on the zero date", US, "13:45:30", At(1899, 12, 30, 13, 45, 30), 0},
        {"date and time", US, "14.12.2026 13:45:00", At(2026, 12, 14, 13, 45, 0), 0},
        {"12-hour date and time", US, "3/15/2005 1:45:00 PM", At(2005, 3, 15, 13, 45, 0), 0},
        {"midnight, 12-hour", US, "12:00:00 AM", Date{0}, 0},
        {"minutes carry", US, "0:75:00", At(1899, 12, 30, 1, 15, 0), 0},
        {"hours carry into the date", DE, "14.12.2026 25:00:00", At(2026, 12, 15, 1, 0, 0), 0},
        {"half hour rounds to even up", US, "1.5:30:00", At(1899, 12, 30, 2, 30, 0), 0},
        {"half hour rounds to even down", US, "2.5:30:00", At(1899, 12, 30, 2, 30, 0), 0},
        {"blanks inside a part", DE, "1 5.3.2005", At(2005, 3, 15), 0},
        {"parts beyond three are ignored", DE, "15.3.2005.7", At(2005, 3, 15), 0},
        {"empty text", US, "", {}, errSubscriptOutOfRange},
        {"a year alone", US, "2005", {}, errSubscriptOutOfRange},
        {"hours and minutes only", US, "12:30", {}, errSubscriptOutOfRange},
        {"part beyond 16 bits", DE, "1.1.40000", {}, errOverflow},
        {"no 31st of February", DE, "31.2.2005", {}, errTypeMismatch},
        {"day 0", DE, "0.3.2005", {}, errTypeMismatch},
        {"month 0", DE, "15.0.2005", {}, errTypeMismatch},
        {"13 o'clock PM", US, "13:00:00 PM", {}, errTypeMismatch},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRegionalSettings scope(RegionalSettings::Named(c.locale));
        if (c.error)
            EXPECT_VB_ERROR(TextToDate(c.text), c.error);
        else
            EXPECT_EQ(TextToDate(c.text), c.expected) << c.text.toStdString();
    }
}

// The reading of a result's time of day that every way in shares (the form's boxes, the
// documents, the GPS output): a clock's time with or without seconds, never carried; a date
// before it or alone, as the documents write one; the regional 12-hour form the form's boxes
// show under such settings.
TEST(ReadTimeText, ReadsAClocksTimeOnly)
{
    const QString US = "en-US", DE = "de-DE";
    const struct {
        const char* what;
        QString locale;
        QString text;
        std::optional<Date> expected;
    } cases[] = {
        {"with seconds", DE, "13:30:15", At(1899, 12, 30, 13, 30, 15)},
        {"without seconds", DE, "13:30", At(1899, 12, 30, 13, 30, 0)},
        {"one digit each, blanks around", DE, " 9:5 ", At(1899, 12, 30, 9, 5, 0)},
        {"the last second of the day", DE, "23:59:59", At(1899, 12, 30, 23, 59, 59)},
        {"12-hour, afternoon", US, "1:30:00 PM", At(1899, 12, 30, 13, 30, 0)},
        {"12-hour without seconds, midnight", US, "12:05 AM", At(1899, 12, 30, 0, 5, 0)},
        {"after a date", DE, "17.12.2026 13:30", At(2026, 12, 17, 13, 30, 0)},
        {"a date alone, as the documents write 00:00:00", DE, "30.12.1899", Date{0}},
        {"past midnight", DE, "25:10:00", std::nullopt},
        {"minutes past the hour", DE, "13:61", std::nullopt},
        {"seconds past the minute", DE, "13:30:60", std::nullopt},
        {"a letter in the minutes", DE, "15:7x:00", std::nullopt},
        {"three digits", DE, "013:30", std::nullopt},
        {"hours alone", DE, "13", std::nullopt},
        {"four parts", DE, "13:30:00:00", std::nullopt},
        {"an hour beyond the 12-hour clock", US, "13:00 PM", std::nullopt},
        {"hour 0 on the 12-hour clock", US, "0:30 AM", std::nullopt},
        {"no day before the time", DE, "31.2.2026 13:30", std::nullopt},
        {"empty", DE, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRegionalSettings scope(RegionalSettings::Named(c.locale));
        EXPECT_EQ(ReadTimeText(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(TextToDate, ReadsBackWhatTheRegionalSettingsWrite)
{
    const Date values[] = {At(2005, 3, 15), At(2026, 12, 14, 13, 45, 0), At(1899, 12, 30, 0, 5, 9),
                           At(1931, 7, 4, 23, 59, 59), At(2029, 2, 28, 12, 0, 0)};
    for (const char* locale : {"en-US", "de-DE", "en-GB"}) {
        ScopedRegionalSettings scope(RegionalSettings::Named(locale));
        for (Date d : values)
            EXPECT_EQ(TextToDate(CStr(Variant(d))), d) << locale << " " << CStr(Variant(d)).toStdString();
    }
}

TEST(TextToFieldValue, ConvertsByFieldType)
{
    ScopedRegionalSettings scope(RegionalSettings::Named("en-US"));
    struct Case {
        QString text;
        int32_t type;
        Variant expected;
    } cases[] = {
        {"1,5", dbDouble, Variant(1.5)},
        {"1,5", dbLong, Variant(1.5)}, // no rounding for whole-number columns: the column converts
        {"1,5", dbText, Variant("1,5")},
        {"", dbLong, Variant(0.0)},
        {"", dbText, Variant("")},
        {"True", dbBoolean, Variant("True")},
        {"say \"hi\"", dbMemo, Variant("say 'hi'")},
        {"2,5E2", dbNumeric, Variant(250.0)},
        {"15.03.2005", dbDate, Variant(At(2005, 3, 15))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToFieldValue(c.text, c.type), c.expected) << c.text.toStdString() << " as " << c.type;
    EXPECT_VB_ERROR(TextToFieldValue("", dbDate), errSubscriptOutOfRange);
}

TEST(ValueToXMLText, FixedFormsWhateverTheRegion)
{
    ScopedRegionalSettings scope(RegionalSettings::Named("de-DE"));
    struct Case {
        Variant value;
        QString expected;
    } cases[] = {
        {Variant::Null(), ""},
        {Variant(), ""},
        {Variant(1.5), "1.5"},
        {Variant(-0.25f), "-0.25"},
        {Variant(Currency::FromDouble(12.75)), "12.75"},
        {Variant(int32_t(42)), "42"},
        {Variant(true), "True"},
        {Variant(At(2005, 3, 15)), "15.03.2005"},
        {Variant(At(1899, 12, 30, 13, 45, 0)), "13:45:00"},
        {Variant(Date{0}), "30.12.1899"},
        {Variant(At(2005, 3, 15, 13, 45, 0)), "15.03.2005 13:45:00"},
        {Variant("Müßig"), "Muessig"},
        {Variant("ÄÖÜäöü é"), "AeOeUeaeoeue é"},
        {Variant("a<b & \"c\""), "a<b & \"c\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueToXMLText(c.value), c.expected) << c.expected.toStdString();
}

} // namespace
