// Conversions and comparison of automation values, under fixed regional settings so that the
// results do not depend on the machine's locale.
#include <Automation/DateTime.h>
#include <Automation/RegionalSettings.h>
#include <Automation/Variant.h>

#include "VBAssert.h"

#include <cmath>
#include <functional>

using namespace Automation;

namespace {

// Each case names one of these locales, and its regional settings decide the decimal separator,
// the date order and the clock: 1.5 is written "1,5" under DE, and 15 March 2005 is "15/03/2005"
// under GB.
const QString US = QStringLiteral("en-US");
const QString DE = QStringLiteral("de-DE");
const QString GB = QStringLiteral("en-GB");

// The time parts default to midnight. CLng reads At(1900, 1, 1, 12) as 2: the cases treat
// 1899-12-30 as day 0, so this is day 2 plus half a day, and 2.5 rounds half to even to 2.
Date At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return JoinDate({y, m, d, h, n, s});
}

// One row of the CStr table: a label, the locale to run under, the input and the exact text
// expected.
struct StrCase {
    const char* what;
    QString locale;
    Variant value;
    QString expected;
};

// The 15-significant-digit rule is why 0.1 + 0.2 prints as "0.3" while 1/3 prints fifteen threes.
// Very large and very small magnitudes switch to exponent form, and negative zero prints as "0".
TEST(VariantCStr, WritesEachKindAsTheRuntimeDoes)
{
    const StrCase cases[] = {
        {"empty", US, Variant(), ""},
        {"boolean", DE, Variant(true), "True"},
        {"negative long", US, Variant(int32_t(-5)), "-5"},
        {"byte", US, Variant(uint8_t(200)), "200"},
        {"double with point", US, Variant(1.5), "1.5"},
        {"double with comma", DE, Variant(1.5), "1,5"},
        {"15 significant digits", US, Variant(0.1 + 0.2), "0.3"},
        {"a third", US, Variant(1.0 / 3.0), "0.333333333333333"},
        {"large double", US, Variant(1e20), "1E+20"},
        {"small double", US, Variant(0.00001), "1E-05"},
        {"no grouping", DE, Variant(1234567.25), "1234567,25"},
        {"negative zero", US, Variant(-0.0), "0"},
        {"single keeps 7 digits", US, Variant(1.1f), "1.1"},
        {"currency drops zeros", DE, Variant(Currency::FromDouble(1.5)), "1,5"},
        {"whole currency", US, Variant(Currency::FromDouble(2)), "2"},
        {"smallest currency step", US, Variant(Currency::FromDouble(-0.0001)), "-0.0001"},
        {"date only", US, Variant(At(2005, 3, 15)), "3/15/2005"},
        {"date only, German", DE, Variant(At(2005, 3, 15)), "15.03.2005"},
        {"date and time", US, Variant(At(2005, 3, 15, 13, 45, 0)), "3/15/2005 1:45:00 PM"},
        {"date and time, British", GB, Variant(At(2005, 3, 15, 9, 5, 7)), "15/03/2005 09:05:07"},
        {"time on the zero date", DE, Variant(At(1899, 12, 30, 13, 45, 30)), "13:45:30"},
        {"zero is a time", DE, Variant(Date{0}), "00:00:00"},
        {"midnight, 12-hour", US, Variant(Date{0}), "12:00:00 AM"},
        {"text unchanged", US, Variant("Müller"), "Müller"},
    };
    for (const StrCase& c : cases) {
        // The scope object lives for one loop pass, so every case runs under its own locale and
        // none inherits the previous case's settings.
        ScopedRegionalSettings scope(RegionalSettings::Named(c.locale));
        EXPECT_EQ(CStr(c.value), c.expected) << c.what;
    }
}

// Null differs from Empty here: Empty converts to "", while Null raises errInvalidUseOfNull.
TEST(VariantCStr, NullIsInvalidUse)
{
    EXPECT_VB_ERROR(CStr(Variant::Null()), errInvalidUseOfNull);
}

// A nonzero error is the runtime error number the conversion must raise. When it is set, expected
// is never read.
struct LongCase {
    const char* what;
    QString locale;
    Variant value;
    int32_t expected; // used when error == 0
    int32_t error;
};

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range is checked
// after rounding: 2147483647.5 rounds to 2147483648 and overflows, while -2147483648.5 rounds to
// the even -2147483648 and fits. True converts to -1.
TEST(VariantCLng, RoundsHalfToEvenAndGuardsItsRange)
{
    const LongCase cases[] = {
        {"half down to even", US, Variant(2.5), 2, 0},
        {"half up to even", US, Variant(3.5), 4, 0},
        {"negative half", US, Variant(-2.5), -2, 0},
        {"just above half", US, Variant(2.5000001), 3, 0},
        {"regional text", DE, Variant("1,5"), 2, 0},
        {"text with point", US, Variant("2.5"), 2, 0},
        {"boolean", US, Variant(true), -1, 0},
        {"currency", US, Variant(Currency::FromDouble(7.5)), 8, 0},
        {"date", US, Variant(At(1900, 1, 1, 12)), 2, 0},
        {"empty", US, Variant(), 0, 0},
        {"largest", US, Variant(2147483647.4), 2147483647, 0},
        {"rounds past the largest", US, Variant(2147483647.5), 0, errOverflow},
        {"smallest", US, Variant(-2147483648.5), -2147483648, 0},
        {"below the smallest", US, Variant(-2147483649.0), 0, errOverflow},
        {"text that is no number", US, Variant("abc"), 0, errTypeMismatch},
        {"empty text", US, Variant(""), 0, errTypeMismatch},
        {"null", US, Variant::Null(), 0, errInvalidUseOfNull},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRegionalSettings scope(RegionalSettings::Named(c.locale));
        // The error field alone picks the assertion, so an expected value of 0 is never mistaken
        // for a case that must succeed.
        if (c.error)
            EXPECT_VB_ERROR(CLng(c.value), c.error);
        else
            EXPECT_EQ(CLng(c.value), c.expected);
    }
}

// CInt and CByte round the same way but check narrower ranges. 32767.5 rounds to 32768, one past
// the 16-bit maximum, so it overflows. CByte refuses -1 and rounds 254.5 to the even 254.
TEST(VariantCInt, SixteenBitRange)
{
    EXPECT_EQ(CInt(Variant(32766.5)), 32766);
    EXPECT_EQ(CInt(Variant(-32768.0)), -32768);
    EXPECT_VB_ERROR(CInt(Variant(32767.5)), errOverflow);
    EXPECT_VB_ERROR(CInt(Variant(int32_t(40000))), errOverflow);
    EXPECT_VB_ERROR(CByte(Variant(int32_t(-1))), errOverflow);
    EXPECT_EQ(CByte(Variant(254.5)), 254);
}

// Same convention as LongCase: a nonzero error means expected is ignored.
struct DblCase {
    const char* what;
    QString locale;
    QString text;
    double expected;
    int32_t error;
};

TEST(VariantCDbl, ReadsTextUnderTheRegionalSettings)
{
    const DblCase cases[] = {
        {"German grouping and comma", DE, "1.234,5", 1234.5, 0},
        {"US grouping and point", US, "1,234.5", 1234.5, 0},
        // The runtime takes a point as grouping under German settings: "1.5" is fifteen. This is
        // why typed numbers go through ParseDecimal and not CDbl.
        {"point as grouping", DE, "1.5", 15, 0},
        {"blanks around", US, "  7 ", 7, 0},
        {"sign and exponent", US, "-1.5E3", -1500, 0},
        {"hexadecimal", US, "&H10", 16, 0},
        {"true", US, "True", -1, 0},
        {"letters", US, "12abc", 0, errTypeMismatch},
        {"empty", US, "", 0, errTypeMismatch},
        {"beyond double", US, "1E400", 0, errOverflow},
    };
    // Text alone is converted here. Blanks around the number are allowed, "&H10" reads as
    // hexadecimal 16, and "True" reads as -1. A value beyond the double range overflows rather
    // than becoming infinity.
    for (const DblCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRegionalSettings scope(RegionalSettings::Named(c.locale));
        if (c.error)
            EXPECT_VB_ERROR(CDbl(Variant(c.text)), c.error);
        else
            EXPECT_DOUBLE_EQ(CDbl(Variant(c.text)), c.expected);
    }
}

// Text is read ignoring case and surrounding blanks, numeric text is taken by its value, and any
// nonzero number is true, so 0.5 is true. Empty is false, and a word like "yes" is a type
// mismatch.
TEST(VariantCBool, TextsNumbersAndNull)
{
    EXPECT_TRUE(CBool(Variant("true")));
    EXPECT_FALSE(CBool(Variant(" False ")));
    EXPECT_FALSE(CBool(Variant("0")));
    EXPECT_TRUE(CBool(Variant("-1")));
    EXPECT_TRUE(CBool(Variant(0.5)));
    EXPECT_FALSE(CBool(Variant()));
    EXPECT_VB_ERROR(CBool(Variant("yes")), errTypeMismatch);
    EXPECT_VB_ERROR(CBool(Variant::Null()), errInvalidUseOfNull);
}

// This is a round trip. The text CStr writes under each locale must read back through CDate as the
// same date. Two values test the edges: a pure time on the zero date, which CStr writes without a
// date part, and a time one second after midnight.
TEST(VariantCDate, ReadsWhatCStrWrites)
{
    const Date values[] = {At(2005, 3, 15), At(2026, 12, 14, 13, 45, 0), At(1899, 12, 30, 23, 59, 59),
                           At(1930, 1, 2, 0, 0, 1)};
    for (const QString& locale : {US, DE, GB}) {
        ScopedRegionalSettings scope(RegionalSettings::Named(locale));
        for (Date d : values)
            EXPECT_EQ(CDate(Variant(CStr(Variant(d)))), d) << locale.toStdString() << " " << CStr(d).toStdString();
    }
}

// The GB day/month order makes "31/02/2005" a day that does not exist, and "13:61:00" has an
// impossible minute. A number is taken directly as a day count, 1e9 days is out of range, and the
// ISO form is still read under GB settings.
TEST(VariantCDate, RefusesWhatIsNoDate)
{
    ScopedRegionalSettings scope(RegionalSettings::Named(GB));
    EXPECT_VB_ERROR(CDate(Variant("31/02/2005")), errTypeMismatch);
    EXPECT_VB_ERROR(CDate(Variant("13:61:00")), errTypeMismatch);
    EXPECT_VB_ERROR(CDate(Variant("tomorrow")), errTypeMismatch);
    EXPECT_VB_ERROR(CDate(Variant::Null()), errInvalidUseOfNull);
    EXPECT_VB_ERROR(CDate(Variant(1e9)), errOverflow);
    EXPECT_EQ(CDate(Variant(38426.5)), Date{38426.5});
    EXPECT_EQ(CDate(Variant("2005-03-15")), At(2005, 3, 15));
}

struct ValCase {
    QString text;
    double expected;
};

// Val ignores the locale and blanks inside digits, so " 3 4" gives 34, and it stops at the first
// character that cannot continue a number. That is why "1,5" gives 1 and "1.5.6" gives 1.5.
// "&HFFFF" fits 16 bits and is read as signed -1, while "&h10000" needs more bits and stays 65536.
// D also marks an exponent.
TEST(VariantVal, ReadsTheLeadingNumber)
{
    const ValCase cases[] = {
        {"12abc", 12},  {" 3 4", 34},      {"\t-1.5\n", -1.5}, {"&HFF", 255},  {"&HFFFF", -1}, {"&h10000", 65536},
        {"&O17", 15},   {"1.5.6", 1.5},    {"-1e3", -1000},    {"1D2", 100},   {"2e", 2},      {"", 0},
        {"abc", 0},     {"1,5", 1},        {".5", 0.5},        {"+7", 7},      {"-", 0},       {"1e-400", 0},
    };
    for (const ValCase& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << c.text.toStdString();
    // An exponent too large for a double overflows. The lines after check exponents too long for
    // any whole-number type: the sign of the exponent and a zero mantissa still decide between
    // overflow and zero.
    EXPECT_VB_ERROR(Val("1e400"), errOverflow);
    // Exponents of any length: beyond every whole-number type, and still an overflow or a zero.
    EXPECT_VB_ERROR(Val("1e99999999999999999999999"), errOverflow);
    EXPECT_VB_ERROR(Val("-2.5E+9223372036854775808"), errOverflow);
    EXPECT_DOUBLE_EQ(Val("1e-99999999999999999999999"), 0);
    EXPECT_DOUBLE_EQ(Val("0e99999999999999999999999"), 0);
    EXPECT_DOUBLE_EQ(Val("0.000e99999999999999999999999"), 0);
    EXPECT_VB_ERROR(CDbl(Variant("1e99999999999999999999999")), errOverflow);
    EXPECT_FALSE(IsNumeric(Variant("1e99999999999999999999999")));
    EXPECT_VB_ERROR(Val("&H100000000"), errOverflow);
}

// Under DE, Empty and booleans count as numeric. Null, a Date and the empty text do not, nor does
// trailing junk or a value beyond the double range.
TEST(VariantIsNumeric, FollowsWhatCDblAccepts)
{
    ScopedRegionalSettings scope(RegionalSettings::Named(DE));
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_TRUE(IsNumeric(Variant("1,5")));
    EXPECT_TRUE(IsNumeric(Variant(" -3 ")));
    EXPECT_FALSE(IsNumeric(Variant::Null()));
    EXPECT_FALSE(IsNumeric(Variant(Date{1})));
    EXPECT_FALSE(IsNumeric(Variant("")));
    EXPECT_FALSE(IsNumeric(Variant("1,5x")));
    EXPECT_FALSE(IsNumeric(Variant("1E400")));
}

// std::nullopt means the comparison has no result, which happens whenever Null takes part.
struct CompareCase {
    const char* rule;
    Variant a, b;
    std::optional<int> expected;
};

// Empty acts as 0 against numbers and as "" against text. Numbers compare by value whatever their
// width; a date counts as its day number and True as -1. Text comparison is case-sensitive with
// lowercase after uppercase, so "a" is above "Z". Any number is below any text.
TEST(VariantCompare, TheFiveRules)
{
    const CompareCase cases[] = {
        {"null has no result", Variant::Null(), Variant::Null(), std::nullopt},
        {"null against a number", Variant::Null(), Variant(int32_t(0)), std::nullopt},
        {"two empties", Variant(), Variant(), 0},
        {"empty is 0 for numbers", Variant(), Variant(0.0), 0},
        {"empty below a positive number", Variant(), Variant(int16_t(1)), -1},
        {"empty is the empty text", Variant(), Variant(""), 0},
        {"empty below a text", Variant(), Variant("a"), -1},
        {"widths do not matter", Variant(int16_t(5)), Variant(5.0), 0},
        {"true is -1", Variant(true), Variant(int32_t(-1)), 0},
        {"a date is its day count", Variant(Date{2}), Variant(uint8_t(2)), 0},
        {"currency by value", Variant(Currency::FromDouble(1.5)), Variant(1.5f), 0},
        {"numbers by value", Variant(2.5), Variant(int32_t(3)), -1},
        {"case counts", Variant("a"), Variant("Z"), 1},
        {"same letters, other case", Variant("abc"), Variant("ABC"), 1},
        {"prefix is less", Variant("ab"), Variant("abc"), -1},
        {"equal texts", Variant("Müller"), Variant("Müller"), 0},
        {"number below any text", Variant(int32_t(1000)), Variant("1"), -1},
        {"text above any number", Variant("1"), Variant(5.0), 1},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(Compare(c.a, c.b), c.expected) << c.rule;
}

// scaled holds the value times 10000, rounded. 0.5/8192 is about 0.000061, 0.61 ten-thousandths,
// which rounds to 1; -1/16 is exactly -625 ten-thousandths. 1e15 is out of range and overflows.
TEST(VariantCurrency, RoundsToFourDecimalsAndGuardsItsRange)
{
    EXPECT_EQ(Currency::FromDouble(0.5 / 8192).scaled, 1); // 0.61 ten-thousandths
    EXPECT_EQ(Currency::FromDouble(-1.0 / 16).scaled, -625);
    EXPECT_EQ(CCur(Variant("12.3456")).scaled, 123456);
    EXPECT_VB_ERROR(Currency::FromDouble(1e15), errOverflow);
}

} // namespace
