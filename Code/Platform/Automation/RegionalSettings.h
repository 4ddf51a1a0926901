// The user's regional settings as the value conversions read them: decimal and grouping
// separators, the order and separator of the short date, and 12- or 24-hour times. One object is
// current for the whole process; tests replace it with ScopedRegionalSettings so that their
// results do not depend on the machine's locale.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace Automation {

enum class DateOrder { DMY, MDY, YMD };

struct RegionalSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');
    DateOrder dateOrder = DateOrder::MDY;
    bool dayLeadingZero = false;   // "05" or "5"
    bool monthLeadingZero = false;
    bool fourDigitYear = true;
    bool hour24 = false;
    bool hourLeadingZero = false;
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");

    // Settings derived from a Qt locale's short date and time formats. The C (POSIX) locale,
    // whose short date names the month, writes the numeric international form yyyy-mm-dd.
    static RegionalSettings FromLocale(const QLocale& locale);
    // Fixed settings for tests: "en-US" (M/d/yyyy, h:mm:ss AM), "de-DE" (dd.MM.yyyy, HH:mm:ss,
    // comma decimal), "en-GB" (dd/MM/yyyy, HH:mm:ss).
    static RegionalSettings Named(const QString& name);

    static const RegionalSettings& Current();
    static void SetCurrent(const RegionalSettings& settings);

    // The short date and the time as the regional settings write them.
    QString FormatShortDate(int year, int month, int day) const;
    // The short date as a display format of Qt's date boxes ("dd.MM.yyyy"): the same form, the
    // month always a number.
    QString QtShortDateFormat() const;
    QString FormatTime(int hour, int minute, int second) const;

    // Removes a trailing before-noon or after-noon designator (the regional ones, or "AM" and
    // "PM") from a time text. Returns 0 when there was none, 1 before noon, 2 after noon.
    int StripMeridiem(QString& time) const;
};

// Makes other settings current for the lifetime of this object, then restores the previous ones.
class ScopedRegionalSettings {
public:
    explicit ScopedRegionalSettings(const RegionalSettings& settings);
    ~ScopedRegionalSettings();
    ScopedRegionalSettings(const ScopedRegionalSettings&) = delete;
    ScopedRegionalSettings& operator=(const ScopedRegionalSettings&) = delete;

private:
    RegionalSettings m_previous;
};

} // namespace Automation
