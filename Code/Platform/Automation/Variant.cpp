#include "Variant.h"

#include "DateTime.h"
#include "Error.h"
#include "RegionalSettings.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace Automation {

namespace {

constexpr double kFirstDate = -657434.0; // 1 January 100
constexpr double kLastDate = 2958465.99999; // 31 December 9999, just before midnight

// Numbers in the runtime's general form: up to `digits` significant digits, an exponent
// ("1E+20", "1E-05") only where the plain form would need more. std::to_chars ignores the
// C locale, which Qt sets from the environment, so "." stays "." until we choose otherwise.
QString GeneralNumber(double value, int digits, bool isSingle)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0, which the runtime never shows
    char buffer[64];
    std::to_chars_result r = isSingle
        ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value), std::chars_format::general, digits)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    QString text = QString::fromLatin1(buffer, r.ptr - buffer);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    text.replace(QLatin1Char('.'), RegionalSettings::Current().decimalSeparator);
    return text;
}

QString CurrencyText(Currency c)
{
    const bool negative = c.scaled < 0;
    // Work on the magnitude as unsigned so that the smallest amount does not overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(c.scaled) : static_cast<uint64_t>(c.scaled);
    QString text = QString::number(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += RegionalSettings::Current().decimalSeparator + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString DateText(Date d)
{
    const DateParts p = SplitDate(d);
    const RegionalSettings& rs = RegionalSettings::Current();
    const bool zeroDate = p.year == 1899 && p.month == 12 && p.day == 30;
    const bool midnight = p.hour == 0 && p.minute == 0 && p.second == 0;
    // The runtime shows the zero date as a time of day: the system stores times without a date
    // there, and "00:00:00" is what a user expects to see of such a time.
    if (zeroDate)
        return rs.FormatTime(p.hour, p.minute, p.second);
    if (midnight)
        return rs.FormatShortDate(p.year, p.month, p.day);
    return rs.FormatShortDate(p.year, p.month, p.day) + QLatin1Char(' ') + rs.FormatTime(p.hour, p.minute, p.second);
}

// The exponent's digits from pos on, held within a range far beyond any double, so that an
// exponent of any length is read without overflowing a whole number.
long SaturatedExponent(const std::string& ascii, size_t pos)
{
    constexpr long kLimit = 1000000;
    bool negative = false;
    if (pos < ascii.size() && (ascii[pos] == '+' || ascii[pos] == '-'))
        negative = ascii[pos++] == '-';
    long value = 0;
    for (; pos < ascii.size() && ascii[pos] >= '0' && ascii[pos] <= '9'; ++pos)
        value = std::min(kLimit, value * 10 + (ascii[pos] - '0'));
    return negative ? -value : value;
}

// Reads "-123.45e6"-style ASCII. Beyond the double range is an overflow (error 6); a number too
// small for a double is 0, as the runtime reads it.
std::optional<double> FromChars(const std::string& ascii)
{
    double value = 0;
    const char* end = ascii.data() + ascii.size();
    auto [ptr, ec] = std::from_chars(ascii.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        // Decimal magnitude of the mantissa's first significant digit plus the exponent.
        const auto e = ascii.find_first_of("eE");
        const std::string mantissa = ascii.substr(0, e);
        const long exponent = e == std::string::npos ? 0 : SaturatedExponent(ascii, e + 1);
        const auto pointAt = mantissa.find('.');
        const auto wholeEnd = pointAt == std::string::npos ? mantissa.size() : pointAt;
        const auto firstSignificant = mantissa.find_first_of("123456789");
        if (firstSignificant == std::string::npos)
            return 0.0;
        long magnitude = firstSignificant < wholeEnd ? static_cast<long>(wholeEnd - firstSignificant)
                                                    : -static_cast<long>(firstSignificant - wholeEnd - 1);
        if (magnitude + exponent > 0)
            Raise(errOverflow);
        return 0.0;
    }
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// &H and &O numbers: a whole number that fits 16 bits is taken as a signed Integer, one that
// fits 32 bits as a signed Long, as the runtime does ("&HFFFF" is -1).
double RadixValue(uint64_t value)
{
    if (value <= 0xFFFF)
        return static_cast<int16_t>(static_cast<uint16_t>(value));
    if (value <= 0xFFFFFFFF)
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    Raise(errOverflow);
}

// Reads &H/&O digits from text[pos]; returns false when no digit follows.
bool ReadRadix(const QString& text, qsizetype& pos, double& result)
{
    if (pos + 1 >= text.size() || text[pos] != QLatin1Char('&'))
        return false;
    const QChar kind = text[pos + 1].toUpper();
    int radix = 0;
    if (kind == QLatin1Char('H'))
        radix = 16;
    else if (kind == QLatin1Char('O'))
        radix = 8;
    else
        return false;
    qsizetype i = pos + 2;
    uint64_t value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const int digit = text[i].isDigit() ? text[i].digitValue()
            : (radix == 16 && text[i].toUpper() >= QLatin1Char('A') && text[i].toUpper() <= QLatin1Char('F'))
            ? text[i].toUpper().unicode() - 'A' + 10
            : -1;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
        if (value > 0xFFFFFFFFull)
            Raise(errOverflow);
        any = true;
    }
    if (!any)
        return false;
    result = RadixValue(value);
    pos = i;
    return true;
}

// The exponent at pos ("E" or "D", a sign, digits), added to ascii in the C form ("e-5").
// Returns where it ends: pos itself where no exponent letter stands, -1 for a letter without
// digits (nothing is added then).
qsizetype AppendExponent(const QString& text, qsizetype pos, std::string& ascii)
{
    if (pos >= text.size() || (text[pos].toUpper() != QLatin1Char('E') && text[pos].toUpper() != QLatin1Char('D')))
        return pos;
    std::string exponent = "e";
    qsizetype e = pos + 1;
    if (e < text.size() && (text[e] == QLatin1Char('+') || text[e] == QLatin1Char('-')))
        exponent += static_cast<char>(text[e++].unicode());
    bool expDigits = false;
    for (; e < text.size() && text[e] >= QLatin1Char('0') && text[e] <= QLatin1Char('9'); ++e) {
        exponent += static_cast<char>(text[e].unicode());
        expDigits = true;
    }
    if (!expDigits)
        return -1;
    ascii += exponent;
    return e;
}

// A text as a number under the regional settings, the way CDbl and IsNumeric read it:
// surrounding blanks, a sign, grouping separators in the whole part, the regional decimal
// separator, an exponent. Nothing else may follow.
std::optional<double> ParseRegionalNumber(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype pos = 0;
    double radixResult = 0;
    if (ReadRadix(text, pos, radixResult))
        return pos == text.size() ? std::optional<double>(radixResult) : std::nullopt;

    const RegionalSettings& rs = RegionalSettings::Current();
    std::string ascii;
    if (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')) {
        if (text[pos] == QLatin1Char('-'))
            ascii += '-';
        ++pos;
        while (pos < text.size() && text[pos] == QLatin1Char(' '))
            ++pos;
    }
    bool digits = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ascii += static_cast<char>(c.unicode());
            digits = true;
        } else if (c == rs.thousandSeparator && c != rs.decimalSeparator && digits) {
            continue;
        } else {
            break;
        }
    }
    if (pos < text.size() && text[pos] == rs.decimalSeparator) {
        ascii += '.';
        for (++pos; pos < text.size() && text[pos] >= QLatin1Char('0') && text[pos] <= QLatin1Char('9'); ++pos) {
            ascii += static_cast<char>(text[pos].unicode());
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    pos = AppendExponent(text, pos, ascii);
    if (pos < 0)
        return std::nullopt;
    if (pos != text.size())
        return std::nullopt;
    return FromChars(ascii);
}

std::optional<bool> ParseBooleanText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Reads the whole numbers of a time "h:m[:s]" with an optional AM/PM designator.
std::optional<DateParts> ParseTimeText(QString text)
{
    const int meridiem = RegionalSettings::Current().StripMeridiem(text);
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0)
            return std::nullopt;
    }
    DateParts p;
    p.hour = values[0];
    p.minute = values[1];
    p.second = values[2];
    if (meridiem != 0) {
        if (p.hour < 1 || p.hour > 12)
            return std::nullopt;
        p.hour = p.hour % 12 + (meridiem == 2 ? 12 : 0);
    }
    if (p.hour > 23 || p.minute > 59 || p.second > 59)
        return std::nullopt;
    return p;
}

std::optional<Date> ParseDateText(const QString& input)
{
    const RegionalSettings& rs = RegionalSettings::Current();
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The time begins with the word that holds the first ":".
    QString datePart = text;
    QString timePart;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), colon);
        datePart = blank < 0 ? QString() : text.left(blank).trimmed();
        timePart = blank < 0 ? text : text.mid(blank + 1);
    }
    DateParts p;
    if (!datePart.isEmpty()) {
        QString normalized = datePart;
        for (QChar sep : {QChar(u'/'), QChar(u'.'), QChar(u'-'), rs.dateSeparator})
            normalized.replace(sep, QLatin1Char(' '));
        const QStringList parts = normalized.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 3)
            return std::nullopt;
        int v[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            v[i] = parts[i].toInt(&ok);
            if (!ok || v[i] < 0)
                return std::nullopt;
        }
        int y = 0, m = 0, d = 0;
        // A year of three or more digits is a year wherever it stands, so under year-first
        // settings a day-first text with the century ("15.06.2026") still reads as that day.
        const bool yearFirst =
            parts[0].size() >= 3 || (rs.dateOrder == DateOrder::YMD && parts[2].size() < 3);
        if (yearFirst) {
            y = v[0], m = v[1], d = v[2];
        } else if (rs.dateOrder == DateOrder::MDY) {
            m = v[0], d = v[1], y = v[2];
        } else {
            d = v[0], m = v[1], y = v[2];
        }
        if (parts[yearFirst ? 0 : 2].size() <= 2)
            y += y < 30 ? 2000 : 1900;
        if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
            return std::nullopt;
        p.year = y, p.month = m, p.day = d;
    }
    if (!timePart.isEmpty()) {
        const std::optional<DateParts> t = ParseTimeText(timePart);
        if (!t)
            return std::nullopt;
        p.hour = t->hour, p.minute = t->minute, p.second = t->second;
    }
    return JoinDate(p);
}

[[noreturn]] void NullFails()
{
    Raise(errInvalidUseOfNull);
}

// The number of a value for the numeric conversions; Empty is 0, texts are read regionally.
double NumberFor(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Empty: return 0.0;
    case VarType::Null: NullFails();
    case VarType::String: {
        const QString& text = v.StringValue();
        if (auto number = ParseRegionalNumber(text))
            return *number;
        if (auto boolean = ParseBooleanText(text))
            return *boolean ? -1.0 : 0.0;
        Raise(errTypeMismatch);
    }
    default: return v.NumberValue();
    }
}

template <typename T>
T WholeNumber(const Variant& v)
{
    const double rounded = RoundHalfEven(NumberFor(v));
    if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min())
          && rounded <= static_cast<double>(std::numeric_limits<T>::max())))
        Raise(errOverflow);
    return static_cast<T>(rounded);
}

} // namespace

Currency Currency::FromDouble(double value)
{
    const double scaled = RoundHalfEven(value * 10000.0);
    // 2^63 is not representable as int64; anything at or beyond it overflows.
    if (!(scaled > -9223372036854775808.0 - 1.0 && scaled < 9223372036854775808.0))
        Raise(errOverflow);
    return Currency{static_cast<int64_t>(scaled)};
}

Variant Variant::Null()
{
    Variant v;
    v.m_value = NullValue{};
    return v;
}

VarType Variant::Type() const
{
    static constexpr VarType types[] = {VarType::Empty,  VarType::Null,     VarType::Boolean, VarType::Byte,
                                        VarType::Integer, VarType::Long,    VarType::Single,  VarType::Double,
                                        VarType::Currency, VarType::Date,   VarType::String};
    return types[m_value.index()];
}

bool Variant::HasNumber() const
{
    switch (Type()) {
    case VarType::Empty:
    case VarType::Null:
    case VarType::String: return false;
    default: return true;
    }
}

double Variant::NumberValue() const
{
    switch (Type()) {
    case VarType::Boolean: return std::get<bool>(m_value) ? -1.0 : 0.0;
    case VarType::Byte: return std::get<uint8_t>(m_value);
    case VarType::Integer: return std::get<int16_t>(m_value);
    case VarType::Long: return std::get<int32_t>(m_value);
    case VarType::Single: return std::get<float>(m_value);
    case VarType::Double: return std::get<double>(m_value);
    case VarType::Currency: return std::get<Currency>(m_value).ToDouble();
    case VarType::Date: return std::get<Date>(m_value).value;
    default: Raise(errTypeMismatch);
    }
}

QString TypeName(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Integer: return QStringLiteral("Integer");
    case VarType::Long: return QStringLiteral("Long");
    case VarType::Single: return QStringLiteral("Single");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Currency: return QStringLiteral("Currency");
    case VarType::Date: return QStringLiteral("Date");
    case VarType::String: return QStringLiteral("String");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Byte: return QStringLiteral("Byte");
    }
    return {};
}

QString CStr(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Empty: return QString();
    case VarType::Null: NullFails();
    case VarType::Boolean: return v.BoolValue() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long: return QString::number(static_cast<int64_t>(v.NumberValue()));
    case VarType::Single: return GeneralNumber(v.NumberValue(), 7, true);
    case VarType::Double: return GeneralNumber(v.NumberValue(), 15, false);
    case VarType::Currency: return CurrencyText(v.CurrencyValue());
    case VarType::Date: return DateText(v.DateValue());
    case VarType::String: return v.StringValue();
    }
    return {};
}

bool CBool(const Variant& v)
{
    if (v.IsString()) {
        if (auto boolean = ParseBooleanText(v.StringValue()))
            return *boolean;
    }
    return NumberFor(v) != 0.0;
}

uint8_t CByte(const Variant& v) { return WholeNumber<uint8_t>(v); }
int16_t CInt(const Variant& v) { return WholeNumber<int16_t>(v); }
int32_t CLng(const Variant& v) { return WholeNumber<int32_t>(v); }

float CSng(const Variant& v)
{
    const double d = NumberFor(v);
    if (std::fabs(d) > FLT_MAX)
        Raise(errOverflow);
    return static_cast<float>(d);
}

double CDbl(const Variant& v)
{
    return NumberFor(v);
}

Currency CCur(const Variant& v)
{
    if (v.Type() == VarType::Currency)
        return v.CurrencyValue();
    return Currency::FromDouble(NumberFor(v));
}

Date CDate(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Null: NullFails();
    case VarType::Date: return v.DateValue();
    case VarType::String: {
        if (auto date = ParseDateText(v.StringValue()))
            return *date;
        if (auto number = ParseRegionalNumber(v.StringValue())) {
            if (*number < kFirstDate || *number > kLastDate)
                Raise(errOverflow);
            return Date{*number};
        }
        Raise(errTypeMismatch);
    }
    default: {
        const double number = NumberFor(v);
        if (number < kFirstDate || number > kLastDate)
            Raise(errOverflow);
        return Date{number};
    }
    }
}

double Val(const QString& input)
{
    // Blanks, tabs and line feeds do not end the number; they are simply not there.
    QString text;
    text.reserve(input.size());
    for (QChar c : input)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            text += c;
    qsizetype pos = 0;
    double radixResult = 0;
    if (ReadRadix(text, pos, radixResult))
        return radixResult;

    std::string ascii;
    if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-'))) {
        if (text[pos] == QLatin1Char('-'))
            ascii += '-';
        ++pos;
    }
    bool digits = false;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ascii += static_cast<char>(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            ascii += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    // A letter without digits ends the number before it.
    AppendExponent(text, pos, ascii);
    if (ascii.back() == '.')
        ascii.pop_back();
    if (ascii == "-" || ascii.empty())
        return 0.0;
    const std::optional<double> value = FromChars(ascii);
    return value ? *value : 0.0;
}

bool IsNumeric(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Empty: return true;
    case VarType::Null:
    case VarType::Date: return false;
    case VarType::String: {
        try {
            return ParseRegionalNumber(v.StringValue()).has_value();
        } catch (const Error&) {
            return false; // a number too large for a double is no number for CDbl either
        }
    }
    default: return true;
    }
}

std::optional<int> Compare(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull())
        return std::nullopt;
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const bool aText = a.IsString(), bText = b.IsString();
    if (aText && bText)
        return sign(a.StringValue().compare(b.StringValue()), 0);
    if (a.IsEmpty() && b.IsEmpty())
        return 0;
    if (aText || bText) {
        // Empty stands for the empty text here; any number is less than any text.
        if (a.IsEmpty())
            return sign(QString().compare(b.StringValue()), 0);
        if (b.IsEmpty())
            return sign(a.StringValue().compare(QString()), 0);
        return aText ? 1 : -1;
    }
    if (a.Type() == VarType::Currency && b.Type() == VarType::Currency)
        return sign(a.CurrencyValue().scaled, b.CurrencyValue().scaled);
    const double x = a.IsEmpty() ? 0.0 : a.NumberValue();
    const double y = b.IsEmpty() ? 0.0 : b.NumberValue();
    return sign(x, y);
}

double RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

} // namespace Automation
