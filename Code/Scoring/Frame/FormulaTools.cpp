// The settings texts of the formulas and the rounding and formatting of values by kind (see
// FormulaTools.h).
#include "FormulaTools.h"

#include <Automation/Error.h>
#include <Automation/Format.h>
#include <Automation/Variant.h>
#include <modTools.h>

#include <QStringList>

#include <cmath>

using namespace Automation;

namespace modTools {

namespace {

// The source named by every error that CompetitionItems raises.
const QString kSource = QStringLiteral("modTools.SplitCompetitionParameter");

// Reads competition items one at a time, so that each is stored before the next one can fail.
class CompetitionItems {
public:
    // split keeps empty parts, so "10;1;" gives three items, the last one empty.
    explicit CompetitionItems(const QString& text) : m_text(text), m_items(text.split(QLatin1Char(';'))) {}

    // A stored text another program or a hand wrote may hold numbers beyond any range; the error
    // names the item and the text, so that the director can tell which setting to mend.
    double Number(int index) const
    {
        const QString& item = Item(index);
        // An overflow from ParseDecimal is raised again as an error naming the item and the whole
        // text.
        const double number = InRange(index, [&item] { return ParseDecimal(item); });
        // A NaN or infinite result that ParseDecimal returned without error is reported as the
        // same overflow.
        if (!std::isfinite(number))
            Overflow(index);
        return number;
    }
    int32_t Whole(int index) const
    {
        const double number = Number(index);
        // Whole goes through Number first, so a non-finite item fails there. A value beyond 32
        // bits makes CLng overflow, which InRange renames.
        return InRange(index, [number] { return CLng(Variant(number)); });
    }

private:
    const QString& Item(int index) const
    {
        // index counts from zero and the message counts from one: "10;1" read at index 2 reports 2
        // items, item 3 missing.
        if (index >= m_items.size())
            Raise(errSubscriptOutOfRange, kSource,
                  ErrorDescription(errSubscriptOutOfRange)
                      + QStringLiteral(": the settings text has %1 items, item %2 is missing")
                            .arg(m_items.size())
                            .arg(index + 1));
        return m_items[index];
    }

    template <typename Read>
    auto InRange(int index, Read read) const -> decltype(read())
    {
        try {
            // Only overflow is reworded; every other error is rethrown as it came.
            return read();
        } catch (const Error& error) {
            if (error.Number() != errOverflow)
                throw;
            // Overflow never returns, so nothing follows it here.
            Overflow(index);
        }
    }

    [[noreturn]] void Overflow(int index) const
    {
        Raise(errOverflow, kSource,
              ErrorDescription(errOverflow)
                  + QStringLiteral(": item %1 ('%2') of the competition's formula settings '%3' is out of range")
                        .arg(index + 1)
                        .arg(m_items[index].trimmed(), m_text));
    }

    QString m_text;
    QStringList m_items;
};

// The task flags as numbers with a point as the only decimal separator, each taken to the nearest
// whole number; false when the text has fewer items or a flag does not fit 32 bits.
bool ReadFlags(const QString& text, int32_t* const flags[], int count)
{
    const QStringList items = text.split(QLatin1Char(';'));
    if (items.size() < count)
        return false;
    // Flags go into a local buffer first, so a failure part way leaves the caller's fields
    // untouched.
    int32_t read[4] = {};
    try {
        for (int i = 0; i < count; ++i)
            read[i] = CLng(Variant(Val(items[i])));
    } catch (const Error&) {
        // Any Automation error from the conversion counts as an unreadable text.
        return false;
    }
    for (int i = 0; i < count; ++i)
        *flags[i] = read[i];
    return true;
}

// The distance flag is always 1, and the others are 0 only for FREE and HEADING. With four flags,
// "FREE" gives 1,0,0,0, the same values as the GAP family's default without a speed section.
void FallbackFlags(const QString& taskType, int32_t* const flags[], int count)
{
    *flags[0] = 1;
    for (int i = 1; i < count; ++i)
        *flags[i] = HasNoSpeedSection(taskType) ? 0 : 1;
}

double RoundToDecimals(double d, int decimals)
{
    // Scaling before rounding and dividing after keeps that many decimals: 12.34 at one decimal
    // rounds 123.4 to 123 and gives 12.3.
    const double scale = std::pow(10.0, decimals);
    return RoundHalfEven(d * scale) / scale;
}

} // namespace

bool HasNoSpeedSection(const QString& taskType)
{
    // The comparison is exact and case-sensitive, so "free" counts as having a speed section.
    return taskType == QLatin1String("FREE") || taskType == QLatin1String("HEADING");
}

QString GetDefaultCompetitionParameter(const FormulaIdentity& formula, int32_t lFAIClass)
{
    // Only class 3 with a non-null class-3 text takes it; SAHPA class 3 gives "1;1;1;1;1;1;1", and
    // every other case gets the plain default.
    if (lFAIClass == 3 && formula.DefaultCompetitionParameterClass3)
        return QString::fromLatin1(formula.DefaultCompetitionParameterClass3);
    return QString::fromLatin1(formula.DefaultCompetitionParameter);
}

QString GetDefaultTaskParameter(const FormulaIdentity& formula, const QString& strTaskType)
{
    return QString::fromLatin1(HasNoSpeedSection(strTaskType) ? formula.DefaultTaskParameterNoSpeedSection
                                                               : formula.DefaultTaskParameter);
}

QString ParameterNumberText(double value)
{
    // Digits use up to 15 significant places, with an upper-case exponent. A leading "0." loses
    // its zero and a positive value gets a space: 0.5 gives " .5", -0.25 gives "-.25", 10 gives "
    // 10".
    QString digits = QString::number(std::fabs(value), 'g', 15).toUpper();
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

QString JoinCompetitionParameter(const GapCompetitionParameter& p)
{
    // The seven items go in the same order SplitCompetitionParameter reads them.
    return QStringList{ParameterNumberText(p.MinimumDistance), ParameterNumberText(p.NominalDistance),
                       ParameterNumberText(p.NominalGoal),     ParameterNumberText(p.NominalTime),
                       ParameterNumberText(p.PilotsEqualScore), ParameterNumberText(p.Version),
                       ParameterNumberText(p.GoalPenalty)}
        .join(QLatin1Char(';'));
}

QString JoinCompetitionParameter(const ShortCompetitionParameter& p)
{
    // The empty last item makes the text end with ";", as in " 10; 1; 99;".
    return QStringList{ParameterNumberText(p.MinimumDistance), ParameterNumberText(p.PilotsEqualScore),
                       ParameterNumberText(p.Version), QString()}
        .join(QLatin1Char(';'));
}

QString JoinTaskParameter(const GapTaskParameter& p)
{
    // The trailing empty item gives " 1; 1; 1; 1;", the same shape as the "1;1;1;1;" defaults.
    return QStringList{ParameterNumberText(p.ScoreDistanceFlag), ParameterNumberText(p.ScoreSpeedFlag),
                       ParameterNumberText(p.ScoreDepartureFlag), ParameterNumberText(p.ScoreArrivalFlag),
                       QString()}
        .join(QLatin1Char(';'));
}

QString JoinTaskParameter(const ShortTaskParameter& p)
{
    return QStringList{ParameterNumberText(p.ScoreDistanceFlag), ParameterNumberText(p.ScoreSpeedFlag), QString()}
        .join(QLatin1Char(';'));
}

void SplitCompetitionParameter(const QString& strParameter, GapCompetitionParameter& p)
{
    // Items are read in order and each is stored before the next can raise, so a failure at item 5
    // leaves the first four already set in p.
    const CompetitionItems items(strParameter);
    p.MinimumDistance = items.Number(0);
    p.NominalDistance = items.Number(1);
    p.NominalGoal = items.Number(2);
    p.NominalTime = items.Number(3);
    // Items 0 to 3 keep their decimals; items 4 to 6 become 32-bit whole numbers.
    p.PilotsEqualScore = items.Whole(4);
    p.Version = items.Whole(5);
    p.GoalPenalty = items.Whole(6);
}

void SplitCompetitionParameter(const QString& strParameter, ShortCompetitionParameter& p)
{
    // Only three items are read; any further item is ignored.
    const CompetitionItems items(strParameter);
    p.MinimumDistance = items.Number(0);
    p.PilotsEqualScore = items.Whole(1);
    p.Version = items.Whole(2);
}

void SplitTaskParameter(const QString& strParameter, const QString& strTaskType, GapTaskParameter& p)
{
    int32_t* const flags[] = {&p.ScoreDistanceFlag, &p.ScoreSpeedFlag, &p.ScoreDepartureFlag, &p.ScoreArrivalFlag};
    // An unreadable text falls back in full; no flag keeps a value read from it.
    if (!ReadFlags(strParameter, flags, 4))
        FallbackFlags(strTaskType, flags, 4);
}

void SplitTaskParameter(const QString& strParameter, const QString& strTaskType, ShortTaskParameter& p)
{
    int32_t* const flags[] = {&p.ScoreDistanceFlag, &p.ScoreSpeedFlag};
    if (!ReadFlags(strParameter, flags, 2))
        FallbackFlags(strTaskType, flags, 2);
}

double RoundByKind(double d, enumRound kind)
{
    switch (kind) {
    case enumRoundTaskDistance:
    case enumRoundTaskTurnpointDistance:
    case enumRoundPilotDistance:
        // Distances keep one decimal, speeds two, task scores three, totals none, and times are
        // left as they are.
        return RoundToDecimals(d, 1);
    case enumRoundPilotTime:
        return d;
    case enumRoundPilotSpeed:
        return RoundToDecimals(d, 2);
    case enumRoundCompetitionScore:
    case enumRoundTaskScoreTotal:
        return RoundHalfEven(d);
    case enumRoundTaskScore:
        return RoundToDecimals(d, 3);
    }
    // A value outside the listed kinds gives 0.
    return 0;
}

QString FormatByKind(double& d, enumRound kind)
{
    // d is rounded in place, so the caller holds the same value the text shows.
    d = RoundByKind(d, kind);
    switch (kind) {
    case enumRoundTaskDistance:
    case enumRoundTaskTurnpointDistance:
    case enumRoundPilotDistance:
        return Format(Variant(d), QStringLiteral("0.0"));
    case enumRoundPilotTime:
        return Format(Variant(d), QStringLiteral("hh:mm:ss"));
    case enumRoundPilotSpeed:
        return Format(Variant(d), QStringLiteral("0.00"));
    case enumRoundCompetitionScore:
    case enumRoundTaskScoreTotal:
        return Format(Variant(d), QStringLiteral("0"));
    case enumRoundTaskScore:
        // The old format of this kind showed no digits of the value at all; nothing asks for it,
        // so it shows the three decimals it is rounded to.
        return Format(Variant(d), QStringLiteral("0.000"));
    }
    // A kind outside the list gives an empty text, after RoundByKind has already set d to 0.
    return QString();
}

} // namespace modTools
