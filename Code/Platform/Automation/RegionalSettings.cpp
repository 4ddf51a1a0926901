/*
 * Keeps one set of regional settings for the whole process in a function-local static, derived
 * from the system locale on first use, and turns it into short-date texts, Qt date-box formats and
 * time texts. FromLocale reads a QLocale's separators and its short date and time formats. Named
 * returns fixed sets for known names and otherwise falls back to FromLocale.
 * ScopedRegionalSettings copies the current object in its constructor and writes it back in its
 * destructor, so nested scopes restore in reverse order.
 */
#include "RegionalSettings.h"

namespace Automation {

namespace {

RegionalSettings& CurrentStorage()
{
    // Built on the first call from the system locale of that moment; later changes to the system
    // locale are not seen unless SetCurrent is called.
    static RegionalSettings current = RegionalSettings::FromLocale(QLocale::system());
    return current;
}

QString Padded(int value, bool leadingZero, int width = 2)
{
    // The zeros fill up to width: Padded(5, true) gives "05", Padded(7, true, 4) gives "0007", and
    // Padded(5, false) gives "5".
    return leadingZero ? QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')) : QString::number(value);
}

} // namespace

RegionalSettings RegionalSettings::FromLocale(const QLocale& locale)
{
    RegionalSettings s;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // A separator longer than one code unit keeps the default, because each field holds a single
    // QChar.
    if (decimal.size() == 1)
        s.decimalSeparator = decimal.at(0);
    if (group.size() == 1)
        s.thousandSeparator = group.at(0);

    const QString date = locale.language() == QLocale::C ? QStringLiteral("yyyy-MM-dd")
                                                         : locale.dateFormat(QLocale::ShortFormat);
    // The first 'd', 'M' and 'y' decide the order. For "dd.MM.yy" they are at 0, 3 and 6, so
    // neither test below holds and the order is DMY. A format lacking any one of the three keeps
    // every date default.
    const qsizetype d = date.indexOf(QLatin1Char('d'));
    const qsizetype m = date.indexOf(QLatin1Char('M'));
    const qsizetype y = date.indexOf(QLatin1Char('y'));
    if (d >= 0 && m >= 0 && y >= 0) {
        if (y < m && y < d)
            s.dateOrder = DateOrder::YMD;
        else if (m < d)
            s.dateOrder = DateOrder::MDY;
        else
            s.dateOrder = DateOrder::DMY;
        s.dayLeadingZero = date.contains(QStringLiteral("dd"));
        // A month written as a name is written as a padded number here: every date text must
        // be read back as a number.
        s.monthLeadingZero = date.contains(QStringLiteral("MM"));
        // The first non-letter is taken as the separator, so "d/M/yy" gives '/'.
        for (QChar c : date)
            if (!c.isLetter()) {
                s.dateSeparator = c;
                break;
            }
    }
    // Written dates always carry the century: a two-digit year in a saved text would move a
    // date of the 1920s into the 2020s when it is read back.
    s.fourDigitYear = true;

    const QString time = locale.timeFormat(QLocale::ShortFormat);
    // Qt marks a 12-hour format with "ap" or "AP", so any case of it means 12-hour times.
    s.hour24 = !time.contains(QLatin1String("ap"), Qt::CaseInsensitive);
    s.hourLeadingZero = time.contains(QStringLiteral("HH")) || time.contains(QStringLiteral("hh"));
    if (!locale.amText().isEmpty())
        s.amDesignator = locale.amText();
    if (!locale.pmText().isEmpty())
        s.pmDesignator = locale.pmText();
    return s;
}

RegionalSettings RegionalSettings::Named(const QString& name)
{
    RegionalSettings s;
    if (name == QLatin1String("en-US"))
        return s; // the defaults of the struct
    if (name == QLatin1String("de-DE")) {
        s.decimalSeparator = QLatin1Char(',');
        s.thousandSeparator = QLatin1Char('.');
        s.dateSeparator = QLatin1Char('.');
        s.dateOrder = DateOrder::DMY;
        s.dayLeadingZero = s.monthLeadingZero = true;
        s.hour24 = s.hourLeadingZero = true;
        return s;
    }
    if (name == QLatin1String("en-GB")) {
        s.dateOrder = DateOrder::DMY;
        s.dayLeadingZero = s.monthLeadingZero = true;
        s.hour24 = s.hourLeadingZero = true;
        return s;
    }
    // Any other name gets what the Qt locale of that name gives.
    return FromLocale(QLocale(name));
}

const RegionalSettings& RegionalSettings::Current()
{
    return CurrentStorage();
}

void RegionalSettings::SetCurrent(const RegionalSettings& settings)
{
    CurrentStorage() = settings;
}

QString RegionalSettings::FormatShortDate(int year, int month, int day) const
{
    // Without the century the year is taken modulo 100, so 1925 is written "25".
    const QString y = fourDigitYear ? Padded(year, true, 4) : Padded(year % 100, true);
    const QString m = Padded(month, monthLeadingZero);
    const QString d = Padded(day, dayLeadingZero);
    switch (dateOrder) {
    case DateOrder::DMY: return d + dateSeparator + m + dateSeparator + y;
    case DateOrder::MDY: return m + dateSeparator + d + dateSeparator + y;
    case DateOrder::YMD: return y + dateSeparator + m + dateSeparator + d;
    }
    // Reached only with a value outside the three enumerators.
    return {};
}

QString RegionalSettings::QtShortDateFormat() const
{
    const QString y = fourDigitYear ? QStringLiteral("yyyy") : QStringLiteral("yy");
    const QString m = monthLeadingZero ? QStringLiteral("MM") : QStringLiteral("M");
    const QString d = dayLeadingZero ? QStringLiteral("dd") : QStringLiteral("d");
    switch (dateOrder) {
    case DateOrder::DMY: return d + dateSeparator + m + dateSeparator + y;
    case DateOrder::MDY: return m + dateSeparator + d + dateSeparator + y;
    case DateOrder::YMD: return y + dateSeparator + m + dateSeparator + d;
    }
    return {};
}

QString RegionalSettings::FormatTime(int hour, int minute, int second) const
{
    // On a 12-hour clock hours 0 and 12 show as 12 and 13 shows as 1. For example, hour 0, minute
    // 5 and second 9 without a leading zero give "12:05:09 AM".
    const int shown = hour24 ? hour : (hour % 12 == 0 ? 12 : hour % 12);
    QString text = Padded(shown, hourLeadingZero) + QLatin1Char(':') + Padded(minute, true) + QLatin1Char(':')
        + Padded(second, true);
    if (!hour24)
        text += QLatin1Char(' ') + (hour < 12 ? amDesignator : pmDesignator);
    return text;
}

int RegionalSettings::StripMeridiem(QString& time) const
{
    time = time.trimmed();
    // The regional designators are tried before the English ones, and case is ignored. A
    // designator with no text is skipped, because it would match every time.
    const std::pair<QString, int> designators[] = {
        {amDesignator, 1}, {pmDesignator, 2}, {QStringLiteral("AM"), 1}, {QStringLiteral("PM"), 2}};
    for (const auto& [designator, kind] : designators) {
        if (!designator.isEmpty() && time.endsWith(designator, Qt::CaseInsensitive)) {
            time.chop(designator.size());
            time = time.trimmed();
            return kind;
        }
    }
    return 0;
}

ScopedRegionalSettings::ScopedRegionalSettings(const RegionalSettings& settings)
    : m_previous(RegionalSettings::Current())
{
    RegionalSettings::SetCurrent(settings);
}

ScopedRegionalSettings::~ScopedRegionalSettings()
{
    RegionalSettings::SetCurrent(m_previous);
}

} // namespace Automation
