#include "modValues.h"

#include "CField.h"

#include <modTools.h>

#include <Automation/DateTime.h>
#include <Automation/Error.h>
#include <Automation/RegionalSettings.h>
#include <Dao/SqlLiteral.h>

#include <charconv>
#include <cmath>

using namespace Automation;
using namespace VXDatabase;

namespace modTools {

namespace {

// One part of a date or time text: read like a number (blanks ignored, a point as the decimal
// point), rounded half to even, and it must fit 16 bits.
int DatePartValue(const QString& part)
{
    const double value = RoundHalfEven(Val(part));
    if (value < -32768.0 || value > 32767.0)
        Raise(errOverflow);
    return static_cast<int>(value);
}

QStringList FirstThreeParts(const QString& text, QChar separator)
{
    QStringList parts = text.split(separator);
    if (parts.size() < 3)
        Raise(errSubscriptOutOfRange);
    return parts.mid(0, 3);
}

// The time of day of a text "h:m:s", optionally followed by the regional AM/PM designator.
// Values beyond their unit carry into the next one (75 minutes are 1:15).
Date TimeFromText(QString text)
{
    const int meridiem = RegionalSettings::Current().StripMeridiem(text);
    const QStringList parts = FirstThreeParts(text, QLatin1Char(':'));
    int hour = DatePartValue(parts[0]);
    if (meridiem != 0) {
        if (hour < 1 || hour > 12)
            Raise(errTypeMismatch);
        hour = hour % 12 + (meridiem == 2 ? 12 : 0);
    }
    return TimeSerial(hour, DatePartValue(parts[1]), DatePartValue(parts[2]));
}

Date DateFromText(const QString& text)
{
    const RegionalSettings& rs = RegionalSettings::Current();
    // "/" and "." keep their fixed orders (m/d/y and d.m.y) unless the regional settings write
    // dates with that separator, in which case a text they wrote must read back as written.
    QChar separator = QLatin1Char('.');
    DateOrder order = DateOrder::DMY;
    if (text.contains(QLatin1Char('/'))) {
        separator = QLatin1Char('/');
        order = DateOrder::MDY;
    } else if (!text.contains(QLatin1Char('.')) && text.contains(rs.dateSeparator)) {
        separator = rs.dateSeparator;
        order = rs.dateOrder;
    }
    if (separator == rs.dateSeparator)
        order = rs.dateOrder;

    const QStringList parts = FirstThreeParts(text, separator);
    const int a = DatePartValue(parts[0]), b = DatePartValue(parts[1]), c = DatePartValue(parts[2]);
    int year = 0, month = 0, day = 0;
    switch (order) {
    case DateOrder::DMY: day = a, month = b, year = c; break;
    case DateOrder::MDY: month = a, day = b, year = c; break;
    case DateOrder::YMD: year = a, month = b, day = c; break;
    }
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year < 100)
        year += 1900;
    // A day or month out of range is no date: carrying it into another date would store a
    // wrong day without a word ("15/3/2005" is not a day of 2006).
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        Raise(errTypeMismatch);
    return DateSerial(year, month, day);
}

QString PlainNumber(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18)
        return QString::number(static_cast<int64_t>(value));
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

bool IsEqualVariant(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    const std::optional<int> order = Compare(a, b);
    return order && *order == 0;
}

QString SQLConditionText(const QString& field, const Variant& value)
{
    if (value.IsNull())
        return QLatin1Char('(') + field + QStringLiteral(" IS NULL)");
    if (!value.IsEmpty() && !value.IsString())
        Raise(errTypeMismatch);
    return field + QLatin1Char('=') + Dao::SqlLiteral(value.IsEmpty() ? QString() : value.StringValue());
}

QString SQLConditionNumber(const QString& field, const Variant& value)
{
    if (value.IsNull())
        return QLatin1Char('(') + field + QStringLiteral(" IS NULL)");
    if (value.IsString())
        Raise(errTypeMismatch);
    return field + QLatin1Char('=') + PlainNumber(value.IsEmpty() ? 0.0 : value.NumberValue());
}

Date TextToDate(const QString& input)
{
    // A date followed by a time ("14.12.2026 13:45:00") splits at the blank before the time;
    // without a blank before the first ":" the whole text is a time ("1.5:30:00" is 02:30:00).
    const QString text = input.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return DateFromText(text);
    qsizetype blank = colon;
    while (blank > 0 && !text[blank - 1].isSpace())
        --blank;
    const QString datePart = text.left(blank).trimmed();
    if (datePart.isEmpty())
        return TimeFromText(text);
    const DateParts date = SplitDate(DateFromText(datePart));
    const Date time = TimeFromText(text.mid(blank));
    // A time beyond 24 hours carries into the following days, as it does without a date.
    const int extraDays = static_cast<int>(std::trunc(time.value));
    DateParts joined = SplitDate(DateSerial(date.year, date.month, date.day + extraDays));
    const DateParts clock = SplitDate(time);
    joined.hour = clock.hour, joined.minute = clock.minute, joined.second = clock.second;
    return JoinDate(joined);
}

std::optional<Date> ReadTimeText(const QString& input)
{
    const QString text = input.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        // A date alone: the documents write a time of 00:00:00 as its day.
        try {
            return DateFromText(text);
        } catch (const Automation::Error&) {
            return std::nullopt;
        }
    }
    qsizetype blank = colon;
    while (blank > 0 && !text[blank - 1].isSpace())
        --blank;
    QString time = text.mid(blank);
    const int meridiem = RegionalSettings::Current().StripMeridiem(time);
    const QStringList parts = time.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    const int highest[] = {meridiem != 0 ? 12 : 23, 59, 59};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        bool digits = !part.isEmpty() && part.size() <= 2;
        for (const QChar c : part)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits || part.toInt() > highest[i])
            return std::nullopt;
        values[i] = part.toInt();
    }
    if (meridiem != 0) {
        if (values[0] < 1)
            return std::nullopt;
        values[0] = values[0] % 12 + (meridiem == 2 ? 12 : 0);
    }
    DateParts joined;
    if (const QString datePart = text.left(blank).trimmed(); !datePart.isEmpty()) {
        try {
            joined = SplitDate(DateFromText(datePart));
        } catch (const Automation::Error&) {
            return std::nullopt;
        }
    }
    joined.hour = values[0], joined.minute = values[1], joined.second = values[2];
    return JoinDate(joined);
}

Variant TextToFieldValue(const QString& text, int32_t fieldType)
{
    switch (fieldType) {
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbSingle:
    case dbDouble:
    case dbNumeric: return ParseDecimal(text);
    case dbDate:
        // A time of day reads as every way a result comes in reads it ("13:30" included); any
        // other text as a date.
        if (const std::optional<Date> time = ReadTimeText(text))
            return *time;
        return TextToDate(text);
    default: return ReplaceDoubleQuotes(text);
    }
}

QString SpelledOut(QString text)
{
    static const std::pair<QChar, const char*> spelledOut[] = {
        {QChar(0x00E4), "ae"}, {QChar(0x00C4), "Ae"}, {QChar(0x00F6), "oe"}, {QChar(0x00D6), "Oe"},
        {QChar(0x00FC), "ue"}, {QChar(0x00DC), "Ue"}, {QChar(0x00DF), "ss"},
    };
    for (const auto& [character, replacement] : spelledOut)
        text.replace(character, QLatin1String(replacement));
    return text;
}

QString ValueToXMLText(const Variant& value, bool spellOut)
{
    // An infinity or NaN (from a file another program wrote) has no spelling any reader of the
    // document takes back as a number.
    if (value.HasNumber() && !std::isfinite(value.NumberValue()))
        Raise(errOverflow, QStringLiteral("VXDatabase.modTools.ValueToXMLText"),
              QStringLiteral("The value %1 is no finite number and cannot be exported.").arg(value.NumberValue()));
    QString text;
    switch (value.Type()) {
    case VarType::Null: return QString();
    case VarType::Single:
    case VarType::Double:
        text = CStr(value).replace(QLatin1Char(','), QLatin1Char('.'));
        break;
    case VarType::Currency:
        // The documents always use a point, whatever the regional decimal separator.
        text = CStr(value).replace(RegionalSettings::Current().decimalSeparator, QLatin1Char('.'));
        break;
    case VarType::Date: {
        const DateParts p = SplitDate(value.DateValue());
        const QString date = TwoDigits(p.day) + QLatin1Char('.') + TwoDigits(p.month) + QLatin1Char('.')
            + QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0'));
        const QString time =
            TwoDigits(p.hour) + QLatin1Char(':') + TwoDigits(p.minute) + QLatin1Char(':') + TwoDigits(p.second);
        const bool midnight = p.hour == 0 && p.minute == 0 && p.second == 0;
        const bool zeroDate = p.year == 1899 && p.month == 12 && p.day == 30;
        // A value with both a date and a time keeps both; the time alone would lose its day.
        text = midnight ? date : (zeroDate ? time : date + QLatin1Char(' ') + time);
        break;
    }
    default: text = CStr(value); break;
    }
    return spellOut ? SpelledOut(std::move(text)) : text;
}

} // namespace modTools
