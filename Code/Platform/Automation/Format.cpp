// Format: named formats, and patterns of number placeholders (0 # . , % E+ E-) or date and time
// parts (d m y h n s w q AM/PM), with quoted and escaped literal text.
//
// Numbers are rounded on their decimal digits (15 significant digits of a double, 7 of a single,
// every digit of a currency amount), halves away from zero, as the runtime's Format always did:
// 2.675 with "0.00" gives "2.68" although the double lies just below it. Values that must round
// halves to even are rounded so before they are formatted; Format leaves such a value as it is.
#include "Format.h"

#include "DateTime.h"
#include "Error.h"
#include "RegionalSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Automation {

namespace {

// ---- Decimal digits of a value ---------------------------------------------------------------

// A magnitude as significant digits: value = 0.d1d2d3... x 10^pointPos, so pointPos digits stand
// before the decimal point. No leading or trailing zeros; no digits at all for zero.
struct DecimalNumber {
    // The significant digits as ASCII characters, most significant first; an empty string means
    // zero.
    std::string digits;
    // Where the decimal point falls, counted from the front of digits. With digits "125": pointPos
    // 1 is 1.25, pointPos 3 is 125, pointPos 5 is 12500 and pointPos -1 is 0.0125.
    int pointPos = 0;

    bool IsZero() const { return digits.empty(); }

    // Trailing zeros change no value. Each leading zero removed moves the point one place left, so
    // "0125" with pointPos 2 becomes "125" with pointPos 1, both 1.25. All zeros give the zero
    // form: no digits, pointPos 0.
    void Trim()
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        pointPos -= static_cast<int>(lead);
        if (digits.empty())
            pointPos = 0;
    }

    // Halves away from zero at the given number of decimals (negative: tens, hundreds, ...).
    void RoundAt(int decimals)
    {
        // keep is how many digits survive. For 2.675 as "2675", pointPos 1, at 2 decimals, keep is
        // 3. Digits already that short need no rounding. long keeps the sum from overflowing int.
        const long keep = static_cast<long>(pointPos) + decimals;
        if (IsZero() || keep >= static_cast<long>(digits.size()))
            return;
        // The first digit lies at least two places below the rounding place, so the value is under
        // a tenth of a unit there and becomes zero: 0.004 ("4", pointPos -2) at 1 decimal gives
        // keep -1.
        if (keep < 0) {
            digits.clear();
            pointPos = 0;
            return;
        }
        // Only the first dropped digit decides, and 5 goes up; this rounds the decimal digits, not
        // the binary double. keep 0 is allowed: 0.6 at 0 decimals reads the "6", keeps nothing,
        // then carries to 1.
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            long i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
                digits[static_cast<size_t>(i--)] = '0';
            // The carry ran past every kept digit. 9.95 at 1 decimal goes "99" → "00" → "100" with
            // pointPos 2, which Trim makes "1" with pointPos 2, that is 10.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            } else {
                ++digits[static_cast<size_t>(i)];
            }
        }
        // Cutting can leave trailing zeros: 1.003 ("1003", pointPos 1) at 2 decimals keeps "100",
        // which becomes "1".
        Trim();
    }

    // The whole part as text, padded with zeros where pointPos runs past the digits: "12" with
    // pointPos 4 gives "1200". A value below 1 gives an empty string, so a lone "#" then shows
    // nothing.
    std::string IntegerDigits() const
    {
        if (pointPos <= 0)
            return {};
        std::string result = digits.substr(0, std::min(digits.size(), static_cast<size_t>(pointPos)));
        result.append(static_cast<size_t>(pointPos) - result.size(), '0');
        return result;
    }

    // Index 0 is the first digit after the point. Positions outside digits read as '0', so 0.05
    // ("5", pointPos -1) gives '0' at index 0 and '5' at index 1.
    char DigitAfterPoint(int index) const
    {
        const long at = static_cast<long>(pointPos) + index;
        return at >= 0 && at < static_cast<long>(digits.size()) ? digits[static_cast<size_t>(at)] : '0';
    }
};

// Rounds the double to the given count of significant digits by printing it in scientific form.
// This is where 2.675 stops lying just below 2.675: at 15 digits it prints as
// 2.67500000000000e+00, which gives "2675" with pointPos 1. Infinity and NaN raise an overflow
// error.
DecimalNumber DecimalOf(double magnitude, int significant)
{
    if (!std::isfinite(magnitude))
        Raise(errOverflow);
    DecimalNumber number;
    if (magnitude == 0.0)
        return number;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                      significant - 1);
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    // The caller passes fabs of the number, so no sign comes before the digits; only the point is
    // left out.
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            number.digits.push_back(text[i]);
    }
    // The form d.ddd × 10^e has e+1 digits before the point in this struct's 0.ddd form:
    // "1.2345e+04" gives pointPos 5.
    number.pointPos = std::atoi(text.c_str() + e + 1) + 1;
    number.Trim();
    return number;
}

// A currency holds its amount as an integer scaled by 10000, so its digits are exact and are not
// cut to a count of significant digits.
DecimalNumber DecimalOf(Currency amount)
{
    // Negating in unsigned arithmetic gives the magnitude even of the most negative int64, whose
    // negation as int64 would overflow.
    const uint64_t scaled = amount.scaled < 0 ? 0 - static_cast<uint64_t>(amount.scaled)
                                              : static_cast<uint64_t>(amount.scaled);
    DecimalNumber number;
    number.digits = std::to_string(scaled);
    // Four of the digits are decimals. Scaled 12345 is "12345" with pointPos 1, that is 1.2345;
    // scaled 5 gives pointPos -3, that is 0.0005. Zero prints as "0", and Trim empties it.
    number.pointPos = static_cast<int>(number.digits.size()) - 4;
    number.Trim();
    return number;
}

// A value ready for a numeric pattern: its sign, its number and its decimal digits.
struct NumericValue {
    // The signed number chooses the section and decides whether a minus is written; magnitude
    // holds only the absolute value.
    double number = 0.0;
    DecimalNumber magnitude;
};

// Empty counts as zero. A Single keeps 7 significant digits so that its float noise does not show;
// other types keep 15.
NumericValue NumericOf(const Variant& v)
{
    NumericValue result;
    if (v.IsEmpty())
        return result;
    if (v.Type() == VarType::Currency) {
        result.number = v.CurrencyValue().ToDouble();
        result.magnitude = DecimalOf(v.CurrencyValue());
        return result;
    }
    result.number = v.NumberValue();
    result.magnitude = DecimalOf(std::fabs(result.number), v.Type() == VarType::Single ? 7 : 15);
    return result;
}

// ---- Sections --------------------------------------------------------------------------------

// Splits at ";" outside quoted text and escapes.
std::vector<QString> SplitSections(const QString& pattern)
{
    // There is always at least one section. Quote marks and escapes stay in the text so that
    // ForEachCharacter can read each section by itself. "0;;" gives three sections, the last two
    // empty.
    std::vector<QString> sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A ';' inside quotes stays text, and so does an escaped one. Backslashes inside quotes
        // are plain characters.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            sections.back() += c;
            sections.back() += pattern[++i];
            continue;
        } else if (!quoted && c == QLatin1Char(';')) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// Calls visit(character, literal) for each character of a section, quotes removed and escapes
// resolved; literal is true for quoted and escaped characters.
template <typename Visit>
void ForEachCharacter(const QString& section, Visit visit)
{
    // An unclosed quote makes the rest of the section literal. A backslash at the very end is
    // dropped.
    bool quoted = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            visit(i, c, true);
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size()) {
                ++i;
                visit(i, section[i], true);
            }
        } else {
            visit(i, c, false);
        }
    }
}

// Only the five-letter form matches, in any letter case; at is an index into the raw section.
bool IsAmPm(const QString& section, qsizetype at)
{
    return section.mid(at, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0;
}

// Any 0 or # that is not quoted or escaped makes a section numeric, whatever date letters it also
// holds.
bool HasDigitPlaceholder(const QString& section)
{
    bool found = false;
    ForEachCharacter(section, [&](qsizetype, QChar c, bool literal) {
        if (!literal && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            found = true;
    });
    return found;
}

bool HasDatePart(const QString& section)
{
    bool found = false;
    ForEachCharacter(section, [&](qsizetype i, QChar c, bool literal) {
        if (literal)
            return;
        const QChar lower = c.toLower();
        if (QStringLiteral("dmyhnswq").contains(lower) || (lower == QLatin1Char('a') && IsAmPm(section, i)))
            found = true;
    });
    return found;
}

// ---- Number patterns -------------------------------------------------------------------------

enum class NumKind { Literal, Zero, Hash, Point, Comma, Percent, Exponent };

struct NumToken {
    NumKind kind = NumKind::Literal;
    QChar character;      // the literal character, or the exponent's letter
    bool expPlus = false; // "E+" shows the sign of every exponent, "E-" only a minus
};

// A second point, or a point after the exponent, stays literal, and so does an E that is not
// directly followed by + or -. skipUntil passes over the sign that belongs to an exponent token.
std::vector<NumToken> TokenizeNumber(const QString& section)
{
    std::vector<NumToken> tokens;
    bool pointSeen = false, exponentSeen = false;
    qsizetype skipUntil = -1;
    ForEachCharacter(section, [&](qsizetype i, QChar c, bool literal) {
        if (i <= skipUntil)
            return;
        NumToken token;
        token.character = c;
        if (!literal) {
            if (c == QLatin1Char('0'))
                token.kind = NumKind::Zero;
            else if (c == QLatin1Char('#'))
                token.kind = NumKind::Hash;
            else if (c == QLatin1Char('.') && !pointSeen && !exponentSeen)
                token.kind = NumKind::Point, pointSeen = true;
            else if (c == QLatin1Char(','))
                token.kind = NumKind::Comma;
            else if (c == QLatin1Char('%'))
                token.kind = NumKind::Percent;
            else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !exponentSeen && i + 1 < section.size()
                     && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
                token.kind = NumKind::Exponent;
                token.expPlus = section[i + 1] == QLatin1Char('+');
                exponentSeen = true;
                skipUntil = i + 1;
            }
        }
        // Every other character, letters included, becomes a literal that is copied to the output
        // unchanged.
        tokens.push_back(token);
    });
    return tokens;
}

bool IsPlaceholder(const NumToken& t) { return t.kind == NumKind::Zero || t.kind == NumKind::Hash; }

// Works in passes. It finds where the whole part, the decimals and the exponent lie, then scales
// and rounds the digits to fit them, then writes each token in order. number is the magnitude;
// minus puts a sign before any text of the section.
QString RenderNumber(const QString& section, DecimalNumber number, bool minus, const RegionalSettings& rs)
{
    std::vector<NumToken> tokens = TokenizeNumber(section);
    auto find = [&](NumKind kind) {
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind == kind)
                return static_cast<long>(i);
        }
        return -1L;
    };

    long pointAt = find(NumKind::Point);
    long expAt = find(NumKind::Exponent);
    const long mantissaEnd = expAt >= 0 ? expAt : static_cast<long>(tokens.size());
    if (pointAt >= mantissaEnd)
        pointAt = -1;
    long intEnd = pointAt >= 0 ? pointAt : mantissaEnd;

    long firstInt = -1, lastInt = -1;
    for (long i = 0; i < intEnd; ++i) {
        if (IsPlaceholder(tokens[static_cast<size_t>(i)])) {
            if (firstInt < 0)
                firstInt = i;
            lastInt = i;
        }
    }
    // ".00" still shows the whole part of 1.5: the digits stand just before the point.
    const bool anyPlaceholder = std::any_of(tokens.begin(), tokens.end(), IsPlaceholder);
    if (firstInt < 0 && pointAt >= 0 && anyPlaceholder) {
        NumToken hash;
        hash.kind = NumKind::Hash;
        // The inserted hash goes right before the point, shifting the point and the exponent one
        // place. As a hash it shows nothing for 0.5, so ".00" writes 0.5 as ".50", with the
        // regional separator as the point.
        tokens.insert(tokens.begin() + pointAt, hash);
        firstInt = lastInt = pointAt;
        ++pointAt, ++intEnd;
        if (expAt >= 0)
            ++expAt;
    }
    const long numberEnd = expAt >= 0 ? expAt : static_cast<long>(tokens.size());

    // Commas between whole-part placeholders group thousands; commas after the last of them
    // divide by a thousand each; commas before any placeholder are plain text.
    enum class CommaUse { Text, None };
    // Only commas that are plain text are marked. Every other comma writes nothing itself;
    // grouping separators are added while whole digits are written. Commas after the point or in
    // the exponent stay unmarked as well.
    std::vector<CommaUse> commaUse(tokens.size(), CommaUse::None);
    bool grouping = false;
    int thousands = 0, percents = 0;
    std::vector<NumKind> intPlaceholders, decimalPlaceholders;
    for (long i = 0; i < static_cast<long>(tokens.size()); ++i) {
        const NumToken& t = tokens[static_cast<size_t>(i)];
        if (t.kind == NumKind::Percent)
            ++percents;
        // In "#,##0" the comma lies between the first and last whole placeholders, so it turns
        // grouping on. In "0,," both commas follow the last one, so together they divide by a
        // million.
        if (t.kind == NumKind::Comma && i < intEnd) {
            if (firstInt < 0 || i < firstInt)
                commaUse[static_cast<size_t>(i)] = CommaUse::Text;
            else if (i < lastInt)
                grouping = true;
            else
                ++thousands;
        }
        if (IsPlaceholder(t) && i < intEnd)
            intPlaceholders.push_back(t.kind);
        if (IsPlaceholder(t) && pointAt >= 0 && i > pointAt && i < numberEnd)
            decimalPlaceholders.push_back(t.kind);
    }
    // Only the run of placeholders right after E belongs to the exponent. Its zeros set the
    // minimum width, and its last placeholder is where the digits go.
    int exponentZeros = 0;
    long exponentDigitsEnd = expAt;
    if (expAt >= 0) {
        for (long i = expAt + 1; i < static_cast<long>(tokens.size()) && IsPlaceholder(tokens[static_cast<size_t>(i)]);
             ++i) {
            exponentDigitsEnd = i;
            if (tokens[static_cast<size_t>(i)].kind == NumKind::Zero)
                ++exponentZeros;
        }
    }

    // Scaling moves the point instead of multiplying the double: each % adds two places and each
    // dividing comma removes three. 0.125 with "0%" becomes 12.5, which rounds to 13.
    if (!number.IsZero())
        number.pointPos += 2 * percents - 3 * thousands;
    const int decimals = static_cast<int>(decimalPlaceholders.size());
    int exponent = 0;
    if (expAt >= 0) {
        // The mantissa gets one whole digit per whole placeholder, at least one, and the exponent
        // takes up the rest.
        const int wholeDigits = std::max<int>(1, static_cast<int>(intPlaceholders.size()));
        if (!number.IsZero()) {
            // 12345 ("12345", pointPos 5) with "0.00E+00" gives exponent 4 and mantissa 1.2345,
            // which rounds to 1.23, so the output is 1.23E+04.
            exponent = number.pointPos - wholeDigits;
            number.pointPos = wholeDigits;
            number.RoundAt(decimals);
            // Rounding can carry into a new whole digit. 9.996 with "0.00E+00" rounds to 10.00, so
            // the point moves back and the exponent grows, giving 1.00E+01.
            if (number.pointPos > wholeDigits) {
                exponent += number.pointPos - wholeDigits;
                number.pointPos = wholeDigits;
            }
        }
    } else {
        number.RoundAt(decimals);
    }

    const std::string whole = number.IntegerDigits();
    const size_t placeholders = intPlaceholders.size();
    // Digits each whole-part placeholder shows, counted so that grouping knows where it is.
    auto digitsAt = [&](size_t p) -> std::string {
        // Placeholder p counts from the left and shows the whole digit fromRight places from the
        // right. The first placeholder also takes every digit that has no placeholder of its own,
        // so 1234567 with "#,##0" gives "1234", "5", "6", "7". Where no digit is left, a 0 shows a
        // zero and a # shows nothing.
        const size_t fromRight = placeholders - 1 - p;
        std::string shown;
        if (p == 0 && whole.size() > placeholders)
            shown = whole.substr(0, whole.size() - placeholders);
        if (fromRight < whole.size())
            shown += whole[whole.size() - 1 - fromRight];
        else if (intPlaceholders[p] == NumKind::Zero)
            shown += '0';
        return shown;
    };
    size_t totalWholeDigits = 0;
    for (size_t p = 0; p < placeholders; ++p)
        totalWholeDigits += digitsAt(p).size();

    // Trailing # decimals that would show a zero are dropped, stopping at the first 0 placeholder
    // or nonzero digit. 1.5 with "0.0#" gives "1.5"; with "0.00" it gives "1.50".
    int lastDecimalShown = decimals - 1;
    while (lastDecimalShown >= 0 && decimalPlaceholders[static_cast<size_t>(lastDecimalShown)] == NumKind::Hash
           && number.DigitAfterPoint(lastDecimalShown) == '0')
        --lastDecimalShown;

    QString out;
    if (minus)
        out += QLatin1Char('-');
    size_t placeholder = 0, wholeShown = 0;
    int decimal = 0;
    for (long i = 0; i < static_cast<long>(tokens.size()); ++i) {
        const NumToken& t = tokens[static_cast<size_t>(i)];
        const bool inWhole = i < intEnd;
        switch (t.kind) {
        case NumKind::Literal: out += t.character; break;
        case NumKind::Percent: out += QLatin1Char('%'); break;
        // The separator is written even when no decimal follows, so "0.#" writes 2 as "2" followed
        // by the separator.
        case NumKind::Point: out += rs.decimalSeparator; break;
        case NumKind::Comma:
            if (commaUse[static_cast<size_t>(i)] == CommaUse::Text)
                out += QLatin1Char(',');
            break;
        case NumKind::Zero:
        case NumKind::Hash:
            if (inWhole) {
                for (char digit : digitsAt(placeholder++)) {
                    out += QLatin1Char(digit);
                    ++wholeShown;
                    // A separator follows a digit when the digits left after it form whole groups
                    // of three. With 7 digits, one follows the 1st digit and one the 4th.
                    if (grouping && wholeShown < totalWholeDigits && (totalWholeDigits - wholeShown) % 3 == 0)
                        out += rs.thousandSeparator;
                }
            } else if (pointAt >= 0 && i > pointAt && i < numberEnd) {
                // Decimals past lastDecimalShown write nothing but still advance the count, so
                // each placeholder keeps its own position.
                if (decimal <= lastDecimalShown)
                    out += QLatin1Char(number.DigitAfterPoint(decimal));
                ++decimal;
            } else if (i == exponentDigitsEnd) {
                // The exponent is padded to the count of 0 placeholders but never cut, so "E+0"
                // writes 12 as "12".
                QString digits = QString::number(std::abs(exponent));
                out += digits.rightJustified(exponentZeros, QLatin1Char('0'));
            }
            break;
        case NumKind::Exponent:
            out += t.character;
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (t.expPlus)
                out += QLatin1Char('+');
            // With no placeholder after the E, the exponent's digits follow the sign without
            // padding.
            if (exponentDigitsEnd == expAt)
                out += QString::number(std::abs(exponent));
            break;
        }
    }
    return out;
}

// ---- Date patterns ---------------------------------------------------------------------------

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// The names are in English whatever the regional settings; ddd and mmm use their first three
// letters.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The regional settings carry no long date; this one follows their order of day and month.
QString LongDatePattern(const RegionalSettings& rs)
{
    switch (rs.dateOrder) {
    case DateOrder::MDY: return QStringLiteral("dddd, mmmm d, yyyy");
    case DateOrder::DMY: return QStringLiteral("dddd, d mmmm yyyy");
    case DateOrder::YMD: return QStringLiteral("dddd, yyyy mmmm d");
    }
    return QStringLiteral("dddd, mmmm d, yyyy");
}

// The automation date range, 1 January 100 to 31 December 9999.
Date CheckedDate(double number)
{
    // The test is written as a negation so that NaN, which fails every comparison, also raises.
    // The lower bound is included and the upper bound excluded.
    if (!(number >= -657434.0 && number < 2958466.0))
        Raise(errOverflow);
    return Date{number};
}

enum class DateKind { Literal, DateSep, TimeSep, Day, Month, Minute, Year, DayOfYear, Hour, Second, AmPm,
                      Weekday, Week, Quarter };

// count is how many repeated letters the token covers; upper records whether AM/PM began with a
// capital letter.
struct DateToken {
    DateKind kind = DateKind::Literal;
    int count = 1;
    QChar character;
    bool upper = true;
};

std::vector<DateToken> TokenizeDate(const QString& section)
{
    std::vector<DateToken> tokens;
    qsizetype skipUntil = -1;
    ForEachCharacter(section, [&](qsizetype i, QChar c, bool literal) {
        if (i <= skipUntil)
            return;
        DateToken token;
        token.character = c;
        const QChar lower = c.toLower();
        // Counts repeats of the same letter, in either case, up to most characters, and marks them
        // to be skipped. "dddddddd" therefore splits into a six-letter token and a two-letter one.
        auto run = [&](int most) {
            int n = 1;
            while (n < most && i + n < section.size() && section[i + n].toLower() == lower)
                ++n;
            skipUntil = i + n - 1;
            return n;
        };
        if (literal) {
            // quoted or escaped: stays text
        } else if (c == QLatin1Char('/')) {
            token.kind = DateKind::DateSep;
        } else if (c == QLatin1Char(':')) {
            token.kind = DateKind::TimeSep;
        } else if (lower == QLatin1Char('d')) {
            token.kind = DateKind::Day, token.count = run(6);
        } else if (lower == QLatin1Char('m')) {
            token.kind = DateKind::Month, token.count = run(4);
        } else if (lower == QLatin1Char('y')) {
            // One y is the day of the year, two give a two-digit year, and four give a four-digit
            // year.
            const int n = run(4);
            token.kind = n == 1 ? DateKind::DayOfYear : DateKind::Year;
            token.count = n >= 3 ? 4 : n;
            if (n == 3) // "yyy" is a two-digit year followed by the day of the year
                token.count = 2, skipUntil = i + 1;
        } else if (lower == QLatin1Char('h')) {
            token.kind = DateKind::Hour, token.count = run(2);
        } else if (lower == QLatin1Char('n')) {
            token.kind = DateKind::Minute, token.count = run(2);
        } else if (lower == QLatin1Char('s')) {
            token.kind = DateKind::Second, token.count = run(2);
        } else if (lower == QLatin1Char('w')) {
            // w gives the weekday number and ww the week of the year. Each q is a quarter token by
            // itself, so "qq" writes the quarter twice.
            token.count = run(2);
            token.kind = token.count == 2 ? DateKind::Week : DateKind::Weekday;
        } else if (lower == QLatin1Char('q')) {
            token.kind = DateKind::Quarter;
        } else if (lower == QLatin1Char('a') && IsAmPm(section, i)) {
            token.kind = DateKind::AmPm;
            token.upper = c.isUpper();
            // The rest of "am/pm" is skipped. The output is "AM" or "PM" in the case of the first
            // letter, not the pattern's own text.
            skipUntil = i + 4;
        }
        tokens.push_back(token);
    });

    // "m" and "mm" right after an hour mean minutes, so "hh:mm:ss" writes a time of day.
    DateKind previous = DateKind::Literal;
    // Literals and separators are passed over, so both "h:mm" and "h mm" read m as minutes. "mmm"
    // after an hour stays a month name.
    for (DateToken& t : tokens) {
        if (t.kind == DateKind::Literal || t.kind == DateKind::DateSep || t.kind == DateKind::TimeSep)
            continue;
        if (t.kind == DateKind::Month && t.count <= 2 && previous == DateKind::Hour)
            t.kind = DateKind::Minute;
        previous = t.kind;
    }
    return tokens;
}

QString TwoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QString RenderDate(const QString& section, Date date, const RegionalSettings& rs)
{
    const std::vector<DateToken> tokens = TokenizeDate(section);
    // An AM/PM anywhere in the section puts every hour in it on the 12-hour clock.
    bool twelveHour = false;
    for (const DateToken& t : tokens)
        twelveHour = twelveHour || t.kind == DateKind::AmPm;

    const DateParts p = SplitDate(date);
    // The serial of the date without its time of day, so the weekday and the day of the year come
    // from whole days.
    const double dayNumber = DateSerial(p.year, p.month, p.day).value;
    // The +7 keeps the remainder of a negative serial from going negative. Serial 0 gives 7,
    // serial 1 gives 1 and serial -1 gives 6.
    const int weekday = static_cast<int>(((static_cast<long long>(dayNumber) % 7) + 7 + 6) % 7) + 1; // Sunday is 1
    const int dayOfYear = static_cast<int>(dayNumber - DateSerial(p.year, 1, 1).value) + 1;
    // Steps back from this day's weekday to the weekday of 1 January of the same year: weekday 4
    // on day 10 gives 2.
    const int weekdayOfFirst = ((weekday - 1 - (dayOfYear - 1)) % 7 + 7) % 7 + 1;

    QString out;
    for (const DateToken& t : tokens) {
        switch (t.kind) {
        case DateKind::Literal: out += t.character; break;
        case DateKind::DateSep: out += rs.dateSeparator; break;
        case DateKind::TimeSep: out += QLatin1Char(':'); break;
        case DateKind::Day:
            switch (t.count) {
            case 1: out += QString::number(p.day); break;
            case 2: out += TwoDigits(p.day); break;
            case 3: out += QString::fromLatin1(kDayNames[weekday - 1]).left(3); break;
            case 4: out += QString::fromLatin1(kDayNames[weekday - 1]); break;
            case 5: out += rs.FormatShortDate(p.year, p.month, p.day); break;
            // ddddd uses the regional short date. dddddd recurses with the long pattern, whose
            // longest token is dddd, so it recurses only once.
            default: out += RenderDate(LongDatePattern(rs), date, rs); break;
            }
            break;
        case DateKind::Month:
            switch (t.count) {
            case 1: out += QString::number(p.month); break;
            case 2: out += TwoDigits(p.month); break;
            case 3: out += QString::fromLatin1(kMonthNames[p.month - 1]).left(3); break;
            default: out += QString::fromLatin1(kMonthNames[p.month - 1]); break;
            }
            break;
        case DateKind::Year:
            // A two-digit year is the year modulo 100, padded: 2005 gives "05".
            out += t.count == 2 ? TwoDigits(p.year % 100) : QString::number(p.year);
            break;
        case DateKind::DayOfYear: out += QString::number(dayOfYear); break;
        case DateKind::Hour: {
            // On the 12-hour clock, hours 0 and 12 show as 12 and hour 13 as 1.
            const int hour = twelveHour ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
            out += t.count == 2 ? TwoDigits(hour) : QString::number(hour);
            break;
        }
        case DateKind::Minute: out += t.count == 2 ? TwoDigits(p.minute) : QString::number(p.minute); break;
        case DateKind::Second: out += t.count == 2 ? TwoDigits(p.second) : QString::number(p.second); break;
        case DateKind::AmPm: {
            const QString text = p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += t.upper ? text : text.toLower();
            break;
        }
        case DateKind::Weekday: out += QString::number(weekday); break;
        // Weeks start on weekday 1, and week 1 holds 1 January. If 1 January falls on weekday 7, 2
        // January already begins week 2.
        case DateKind::Week: out += QString::number((dayOfYear - 1 + weekdayOfFirst - 1) / 7 + 1); break;
        case DateKind::Quarter: out += QString::number((p.month - 1) / 3 + 1); break;
        }
    }
    return out;
}

// ---- Named formats ---------------------------------------------------------------------------

bool Named(const QString& pattern, const char* name)
{
    // A name matches in any letter case but only in full, so "fixed" matches and "Fixed " does
    // not.
    return pattern.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Returns nullopt when the pattern is no known name, and the caller then reads it as a pattern.
// The number names become patterns that are passed through Format again.
std::optional<QString> FormatNamed(const Variant& v, const QString& pattern, const RegionalSettings& rs)
{
    if (Named(pattern, "General Number"))
        return v.Type() == VarType::Currency ? CStr(v) : CStr(Variant(CDbl(v)));
    if (Named(pattern, "Fixed"))
        return Format(v, QStringLiteral("0.00"));
    if (Named(pattern, "Standard"))
        return Format(v, QStringLiteral("#,##0.00"));
    if (Named(pattern, "Percent"))
        return Format(v, QStringLiteral("0.00%"));
    // Any nonzero value, a negative one included, is Yes or True.
    if (Named(pattern, "Yes/No"))
        return CDbl(v) != 0.0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (Named(pattern, "True/False"))
        return CDbl(v) != 0.0 ? QStringLiteral("True") : QStringLiteral("False");

    const bool dateFormat = Named(pattern, "General Date") || Named(pattern, "Long Date")
        || Named(pattern, "Short Date") || Named(pattern, "Long Time") || Named(pattern, "Short Time");
    if (!dateFormat)
        return std::nullopt;
    // Empty becomes serial 0. Any other value that is not a date is checked against the date range
    // and raises if it falls outside.
    const Date date = v.IsDate() ? v.DateValue() : CheckedDate(v.IsEmpty() ? 0.0 : v.NumberValue());
    if (Named(pattern, "General Date"))
        return CStr(Variant(date));
    if (Named(pattern, "Long Date"))
        return RenderDate(LongDatePattern(rs), date, rs);
    if (Named(pattern, "Short Time"))
        return RenderDate(QStringLiteral("hh:nn"), date, rs);
    const DateParts p = SplitDate(date);
    if (Named(pattern, "Short Date"))
        return rs.FormatShortDate(p.year, p.month, p.day);
    // Long Time is the only name left to reach this line.
    return rs.FormatTime(p.hour, p.minute, p.second);
}

} // namespace

QString Format(const Variant& value, const QString& pattern)
{
    // Null gives an empty string whatever the pattern; an empty pattern gives the value's own
    // text.
    if (value.IsNull())
        return QString();
    if (pattern.isEmpty())
        return CStr(value);

    // A text is formatted as the number or the date it reads as; the runtime hands back any
    // other text as it stands, whatever the pattern, and so does this.
    Variant v = value;
    // Text is tried as a number before it is tried as a date, so "12" becomes the number 12.
    if (value.IsString()) {
        if (IsNumeric(value)) {
            v = CDbl(value);
        } else {
            try {
                v = CDate(value);
            } catch (const Error&) {
                return value.StringValue();
            }
        }
    }

    const RegionalSettings& rs = RegionalSettings::Current();
    // Named formats are tried first, so a name wins over reading the same letters as a pattern.
    if (std::optional<QString> named = FormatNamed(v, pattern, rs))
        return *named;

    const NumericValue numeric = NumericOf(v);
    const std::vector<QString> sections = SplitSections(pattern);
    size_t chosen = 0;
    bool minus = numeric.number < 0;
    // The negative section is used only when it exists and is not empty. With "0;(0)", -5 gives
    // "(5)". With "0;" it falls back to the first section and its minus sign.
    if (numeric.number < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        chosen = 1;
        minus = false; // the negative section writes its own sign, if any
    } else if (numeric.number == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        chosen = 2;
    }
    const QString& section = sections[chosen];

    // A section is read as a date only if it has date parts and no 0 or # placeholders.
    if (!HasDigitPlaceholder(section) && HasDatePart(section)) {
        const Date date = v.IsDate() ? v.DateValue() : CheckedDate(numeric.number);
        return RenderDate(section, date, rs);
    }
    // The magnitude is passed by value, so the scaling and rounding in RenderNumber leave numeric
    // unchanged.
    return RenderNumber(section, numeric.magnitude, minus, rs);
}

} // namespace Automation
