// The GAP statistics pass, difficulty table and pilot scores (see modGAP.h).
#include "modGAP.h"

#include <Dao/Recordset.h>
#include <modFormulaMain.h>
#include <modResultFields.h>
#include <modTools.h>

#include <algorithm>
#include <cmath>

using Automation::Variant;

namespace modGAP {

namespace {

// The frame's readers of record fields, every one of which the passes use unqualified.
using namespace modResultFields;

GapTaskValues g_values;
GapRules g_rules = GapRules::Gap;

// Only GAP itself knows the 2002 edition and the leading coefficient.
bool HasRules2002()
{
    return g_rules == GapRules::Gap;
}

const QString kLO = QStringLiteral("LO");
const QString kGOAL = QStringLiteral("GOAL");

// A pilot with only one of the two names is known by that one, not by an empty text.
QString PilotName(const Dao::Field& firstName, const Dao::Field& lastName)
{
    const QString first = TextOf(firstName);
    const QString last = TextOf(lastName);
    if (first.isEmpty() || last.isEmpty())
        return first + last;
    return first + QLatin1Char(' ') + last;
}

double Bounded(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

int32_t RoundedSlot(double distance)
{
    return static_cast<int32_t>(Automation::RoundHalfEven(distance * 10 + 0.01));
}


// OzGap rewards a start close to the one that would have reached the end of the speed section
// first at the best flight time; the start counts at most T + sqrt(T) hours (or k T² when that is
// later) before the pilot's own end. Called only for a pilot with a flight time inside the speed
// condition.
double OzGapDepartureScore(double ssHours, double esHours, const modTools::GapTaskParameter& flags,
                           double NominalTime, int32_t Version)
{
    const GapTaskValues& v = g_values;
    if (flags.ScoreDepartureFlag != 1 || NominalTime == 0)
        return 0;
    const double T = Hours(v.TopTime);
    const double B = Hours(v.BestESTime);
    const double D = v.AvailableScoreForDeparture;
    const double P = v.AvailableScoreForTime;
    const double k = Version < 2000 ? 8.0 : 64.0 / 27.0;
    double f = 0;
    if (T != 0) {
        const double A = esHours - T - k * T * T;
        const double C = esHours - T - std::sqrt(T);
        const double S = std::max({ssHours, A, C});
        f = std::max((2 * B - T - S - esHours) * (4 / T) / 2 + 1, 0.0);
    }
    const double points = P != 0 && D != 0 ? f * D : 0.0;
    return std::min(RoundTaskScore(points), D);
}

// The task weight is the sample standard deviation of the launched pilots' rounded totals.
class TotalsSpread {
public:
    void Add(double rounded)
    {
        m_sum += rounded;
        m_squares += rounded * rounded;
    }
    // 0 for fewer than two launched pilots.
    double Weight(int32_t launched) const
    {
        const double n = launched;
        if (launched <= 1)
            return 0;
        return std::sqrt(std::max((n * m_squares - m_sum * m_sum) / (n * (n - 1)), 0.0));
    }

private:
    double m_sum = 0;
    double m_squares = 0;
};

} // namespace

void SetRules(GapRules rules)
{
    g_rules = rules;
}

GapRules Rules()
{
    return g_rules;
}

GapTaskValues& TaskValues()
{
    return g_values;
}

void ResetGAPValues()
{
    g_values = GapTaskValues{};
}

void ComputeGAPPreValues(Dao::Recordset& rsTask, Dao::Recordset& rsResults, double MinimumDistance,
                         double NominalDistance, double NominalTime, double NominalGoal,
                         const modTools::GapTaskParameter& flags, int32_t Version)
{
    ResetGAPValues();
    GapTaskValues& v = g_values;

    const bool storedCoefficients = HasRules2002() && HasField(rsResults, QStringLiteral("resLeadingCoeff"));
    double coefficientSum = 0;
    double smallestCoefficient = 0;
    bool coefficientsValid = true;
    double smallestStartPlusEnd = 0;

    const Dao::Field status = rsResults.Fields(QStringLiteral("resStatus"));
    const Dao::Field reachedES = rsResults.Fields(QStringLiteral("resReachedES"));
    const Dao::Field ssTime = rsResults.Fields(QStringLiteral("resSSTime"));
    const Dao::Field esTime = rsResults.Fields(QStringLiteral("resESTime"));
    const Dao::Field flightTime = rsResults.Fields(QStringLiteral("resTime"));
    const Dao::Field distance = rsResults.Fields(QStringLiteral("resDistance"));
    const Dao::Field speed = rsResults.Fields(QStringLiteral("resSpeed"));
    const Dao::Field commentCompute = rsResults.Fields(QStringLiteral("resCommentCompute"));
    const Dao::Field firstName = rsResults.Fields(QStringLiteral("pilFirstName"));
    const Dao::Field lastName = rsResults.Fields(QStringLiteral("pilLastName"));
    const Dao::Field leadingCoeff = storedCoefficients ? rsResults.Fields(QStringLiteral("resLeadingCoeff")) : Dao::Field();

    ForEachRow(rsResults, [&] {
        const QString s = TextOf(status);
        if (s == QLatin1String("ABS")) {
            ++v.PilotsABS;
        } else if (s == QLatin1String("DNF")) {
            ++v.PilotsDNF;
            ++v.PilotsPresentAtStart;
        } else if (s == kLO) {
            ++v.PilotsLO;
            ++v.PilotsPresentAtStart;
            ++v.PilotsLaunched;
            const Variant comment = commentCompute.Value();
            if (!IsMissing(comment) && Automation::CDbl(comment) == 1)
                ++v.PilotsMinimumDistanceAssigned;
        } else if (s == kGOAL) {
            ++v.PilotsGoal;
            ++v.PilotsPresentAtStart;
            ++v.PilotsLaunched;
        }
        if (!IsLaunched(s))
            return;

        const double d = NumberOf(distance);
        if (d > v.TopDistance)
            v.TopDistance = d;
        v.SumAllDistances += d;
        if (d > NominalDistance)
            v.SumDistancesAboveNominal += d - NominalDistance;
        if (d > MinimumDistance)
            v.SumDistancesAboveMinimum += d - MinimumDistance;

        if (storedCoefficients) {
            const Variant c = leadingCoeff.Value();
            if (!IsMissing(c)) {
                const double value = Automation::CDbl(c);
                coefficientSum += value;
                if (value < 0 || value > 24)
                    coefficientsValid = false;
                if (value > 0 && (smallestCoefficient == 0 || smallestCoefficient >= value))
                    smallestCoefficient = value;
            }
        }

        // The times of a pilot the run did not count at the end of the speed section are what
        // a greyed box or an import kept: they score nothing.
        const bool atES = FlagOf(reachedES);
        const double t = atES ? TimeOf(flightTime) : 0.0;
        const double ss = atES ? TimeOf(ssTime) : 0.0;
        const double es = atES ? TimeOf(esTime) : 0.0;
        // A pilot without a start time (a result entered without it) has no leading
        // coefficient: counted, his end time alone would become the reference and take every
        // other pilot's leading points.
        if (t != 0 && ss != 0) {
            const double startPlusEnd = Hours(es) + Hours(ss);
            if (smallestStartPlusEnd == 0 || smallestStartPlusEnd > startPlusEnd)
                smallestStartPlusEnd = startPlusEnd;
        }

        if (atES) {
            ++v.PilotsES;
            if (es != 0 && (v.BestESTime == 0 || v.BestESTime > es)) {
                v.BestESTime = es;
                v.PilotFirstInES = PilotName(firstName, lastName);
            }
            if (t != 0 && (v.TopTime == 0 || v.TopTime > t)) {
                v.TopTime = t;
                v.TopSpeed = NumberOf(speed);
                v.PilotWithTopSpeed = PilotName(firstName, lastName);
            }
            // The pilot's name is kept with the earliest start for every task type, so that the
            // report never shows a time without the pilot it belongs to.
            if (t != 0 && ss != 0 && (v.BestTakeoffTimeWithESReached == 0 || v.BestTakeoffTimeWithESReached > ss)) {
                v.BestTakeoffTimeWithESReached = ss;
                v.PilotWithBestTakeoffTimeReachedES = PilotName(firstName, lastName);
            }
        }
    });

    if (!HasRules2002()) {
        // No leading coefficient: the reference stays 0 and is never read.
    } else if (storedCoefficients && coefficientSum != 0 && coefficientsValid && smallestCoefficient != 0) {
        v.ReferenceLeadingCoefficient = smallestCoefficient;
        v.LeadingCoefficientsFromResults = true;
    } else {
        v.ReferenceLeadingCoefficient = smallestStartPlusEnd - 2 * Hours(v.BestTakeoffTimeWithESReached);
        v.LeadingCoefficientsFromResults = false;
    }

    const double topHours = Hours(v.TopTime);
    const double speedLimit = topHours + std::sqrt(topHours);
    ForEachRow(rsResults, [&] {
        const double t = FlagOf(reachedES) ? TimeOf(flightTime) : 0.0;
        if (t != 0 && IsLaunched(TextOf(status)) && Hours(t) < speedLimit)
            ++v.PilotsWithSpeedScore;
    });

    v.PilotsTotal = rsResults.RecordCount();
    v.AverageDistancePilotsLaunched = v.PilotsLaunched == 0 ? 0.0 : v.SumAllDistances / v.PilotsLaunched;
    v.TopSpeedMiles = modResultFields::TopSpeedInMiles(v.TopSpeed, rsTask, v.TopTime);

    if (v.PilotsPresentAtStart != 0) {
        const double x = static_cast<double>(v.PilotsLaunched) / v.PilotsPresentAtStart;
        v.CLaunch = Bounded(0.028 * x + 2.917 * x * x - 1.944 * x * x * x);
    }

    // A nominal distance not above the minimum leaves no distance to be valid over; the old
    // test for "differs" let such settings divide by zero or by a negative span.
    if (flags.ScoreDistanceFlag == 1 && NominalDistance > MinimumDistance && v.PilotsLaunched != 0) {
        const double g = NominalGoal / 100;
        const double span = ((v.TopDistance - NominalDistance) * g + (g + 1) * (NominalDistance - MinimumDistance))
            * v.PilotsLaunched / 2;
        v.CDistance = span == 0 ? 0.0 : Bounded(v.SumDistancesAboveMinimum / span);
    } else {
        v.CDistance = flags.ScoreDistanceFlag == 0 ? 1.0 : 0.0;
    }

    // Without a pilot at the end of the speed section in a time, the best time is the one the best
    // distance would have taken at the nominal speed. A pilot counted there without a time (a result
    // stored without it) gives no best time of 0: that would make the task worth nothing.
    double best = topHours;
    if (NominalDistance != 0 && (v.PilotsES == 0 || v.TopTime == 0))
        best = v.TopDistance * NominalTime / NominalDistance;
    if (NominalTime > 0 && best < NominalTime && flags.ScoreSpeedFlag == 1) {
        const double x = best / NominalTime;
        v.CTime = Bounded(-0.271 + 2.912 * x - 2.098 * x * x + 0.457 * x * x * x);
    } else {
        v.CTime = 1;
    }

    v.CDayQuality = std::min(v.CDistance * v.CLaunch * v.CTime, 1.0);

    if (v.PilotsLaunched == 0)
        return;

    if (Version < 2000) {
        const double x = static_cast<double>(v.PilotsES) / v.PilotsLaunched;
        v.CDistanceWeight = 0.9 - 1.52 * x + 1.243 * x * x - 0.423 * x * x * x;
    } else {
        const double x = static_cast<double>(v.PilotsWithSpeedScore) / v.PilotsLaunched;
        v.CDistanceWeight = 0.9 - 1.665 * x + 1.713 * x * x - 0.587 * x * x * x;
    }

    const double q = v.CDayQuality;
    const double w = v.CDistanceWeight;
    v.AvailableScoreForDistance = q * 1000 * w;
    v.AvailableScoreForArrival = q * 1000 * (1 - w) / 8;
    v.AvailableScoreForDeparture = v.AvailableScoreForArrival * (Version < 2000 ? 1.2 : 1.4);
    if (HasRules2002() && Version >= 2002) {
        if (flags.ScoreDepartureFlag == 0)
            v.AvailableScoreForDeparture = 0;
        if (flags.ScoreArrivalFlag == 0)
            v.AvailableScoreForArrival = 0;
    }
    v.AvailableScoreForTime = q * 1000 * (1 - w) - v.AvailableScoreForArrival - v.AvailableScoreForDeparture;
    v.AvailableScoreTotal = v.AvailableScoreForArrival + v.AvailableScoreForDistance + v.AvailableScoreForDeparture
        + v.AvailableScoreForTime;
}

int32_t LookAheadDistance()
{
    const GapTaskValues& v = g_values;
    if (v.PilotsLaunched == v.PilotsGoal || v.PilotsLO == 0)
        return 3;
    return std::max(static_cast<int32_t>(Automation::RoundHalfEven(v.TopDistance * 3 / v.PilotsLO)), 3);
}

std::vector<DifficultySlot> BuildDifficultyTable(const std::vector<double>& landedOutDistances,
                                                 double MinimumDistance)
{
    const double top = g_values.TopDistance;
    const int32_t lookAhead = LookAheadDistance();
    if (top == 0)
        return {};
    const int32_t e = RoundedSlot(top);
    const int32_t h = static_cast<int32_t>(Automation::RoundHalfEven(std::floor(top + 1) * 10 + 0.01));
    std::vector<DifficultySlot> table(static_cast<size_t>(h) + 1);

    // A landing outside the table (a negative distance, or one beyond the best) counts at the
    // table's nearest end instead of ending the task's computation.
    for (const double d : landedOutDistances)
        ++table[std::clamp(RoundedSlot(d), 0, h)].PilotCount;

    // Running sums of the counts give each slot's look-ahead window in one step.
    std::vector<int64_t> before(table.size() + 1, 0);
    for (int32_t n = 0; n <= h; ++n)
        before[n + 1] = before[n] + table[n].PilotCount;
    const int64_t window = 10 * static_cast<int64_t>(lookAhead);
    int64_t sum = 0;
    for (int32_t n = 0; n <= h; ++n) {
        const int64_t last = std::min<int64_t>(n + window - 1, h);
        table[n].LookAheadCount = static_cast<int32_t>(before[last + 1] - before[n]);
        if (n <= e)
            sum += table[n].LookAheadCount;
    }

    if (sum != 0)
        for (int32_t n = 0; n <= std::min(e, h); ++n)
            table[n].RelativeDifficulty = table[n].LookAheadCount / (2.0 * static_cast<double>(sum));
    double cumulative = 0;
    for (DifficultySlot& slot : table) {
        cumulative += slot.RelativeDifficulty;
        slot.CumulativeDifficulty = cumulative;
    }

    // A minimum distance beyond the table lends the slots below it the table's last value.
    const int32_t m = std::min(RoundedSlot(MinimumDistance), h);
    for (int32_t n = 0; n < m; ++n)
        table[n].CumulativeDifficulty = table[m].CumulativeDifficulty;
    return table;
}

std::vector<DifficultySlot> BuildDifficultyTable(Dao::Recordset& rsResults, double MinimumDistance)
{
    std::vector<double> landedOut;
    if (g_values.TopDistance != 0) {
        const Dao::Field status = rsResults.Fields(QStringLiteral("resStatus"));
        const Dao::Field distance = rsResults.Fields(QStringLiteral("resDistance"));
        ForEachRow(rsResults, [&] {
            if (TextOf(status) == kLO)
                landedOut.push_back(NumberOf(distance));
        });
    }
    return BuildDifficultyTable(landedOut, MinimumDistance);
}

std::vector<int32_t> AssignESPlaces(Dao::Recordset& rsResults)
{
    const Dao::Field reachedES = rsResults.Fields(QStringLiteral("resReachedES"));
    const Dao::Field esTime = rsResults.Fields(QStringLiteral("resESTime"));
    std::vector<std::pair<double, size_t>> arrivals; // end time, row
    size_t rows = 0;
    ForEachRow(rsResults, [&] {
        const double es = TimeOf(esTime);
        if (FlagOf(reachedES) && es != 0)
            arrivals.emplace_back(es, rows);
        ++rows;
    });
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<int32_t> places(rows, 0);
    int32_t counter = 0;
    double lastEnd = (23 * 3600 + 59 * 60 + 59) / 86400.0;
    int32_t lastPlace = 1;
    for (const auto& [es, row] : arrivals) {
        ++counter;
        if (es != lastEnd) {
            lastEnd = es;
            lastPlace = counter;
        }
        places[row] = lastPlace;
    }
    return places;
}

void ComputeGAPPilotScores(Dao::Recordset& rsTask, Dao::Recordset& rsResults,
                           const std::vector<DifficultySlot>& difficulty, double NominalTime,
                           const modTools::GapTaskParameter& flags, int32_t Version, int32_t GoalPenalty)
{
    const std::vector<int32_t> placesES = AssignESPlaces(rsResults);

    GapTaskValues& v = g_values;
    const double esClose = TimeOf(rsTask.Fields(QStringLiteral("tasESClose")));
    const double topHours = Hours(v.TopTime);
    const double bestStartHours = Hours(v.BestTakeoffTimeWithESReached);
    const double reference = v.ReferenceLeadingCoefficient;

    const Dao::Field status = rsResults.Fields(QStringLiteral("resStatus"));
    const Dao::Field distance = rsResults.Fields(QStringLiteral("resDistance"));
    const Dao::Field flightTime = rsResults.Fields(QStringLiteral("resTime"));
    const Dao::Field ssTime = rsResults.Fields(QStringLiteral("resSSTime"));
    const Dao::Field esTime = rsResults.Fields(QStringLiteral("resESTime"));
    const Dao::Field reachedES = rsResults.Fields(QStringLiteral("resReachedES"));
    const Dao::Field placeESField = rsResults.Fields(QStringLiteral("resPlaceES"));
    const Dao::Field distanceScore = rsResults.Fields(QStringLiteral("resDistanceScore"));
    const Dao::Field speedScore = rsResults.Fields(QStringLiteral("resSpeedScore"));
    const Dao::Field departureScore = rsResults.Fields(QStringLiteral("resDepartureScore"));
    const Dao::Field arrivalScore = rsResults.Fields(QStringLiteral("resArrivalScore"));
    const Dao::Field score = rsResults.Fields(QStringLiteral("resScore"));
    const Dao::Field leadingCoeff =
        v.LeadingCoefficientsFromResults ? rsResults.Fields(QStringLiteral("resLeadingCoeff")) : Dao::Field();

    TotalsSpread spread;
    size_t row = 0;
    ForEachRow(rsResults, [&] {
        rsResults.Edit();
        const int32_t placeES = row < placesES.size() ? placesES[row] : 0;
        ++row;
        placeESField.setValue(Variant(placeES));
        const QString s = TextOf(status);
        if (!IsLaunched(s)) {
            for (const Dao::Field* field : {&distanceScore, &speedScore, &departureScore, &arrivalScore, &score})
                field->setValue(Variant(0.0));
            rsResults.Update();
            return;
        }

        double distancePoints = 0;
        if (flags.ScoreDistanceFlag == 1 && v.TopDistance != 0) {
            const double d = NumberOf(distance);
            double difficultyShare = 0.5;
            if (v.PilotsGoal != v.PilotsLaunched && !difficulty.empty()) {
                const int64_t slot = static_cast<int64_t>(std::floor(d * 10));
                difficultyShare =
                    difficulty[std::clamp<int64_t>(slot, 0, static_cast<int64_t>(difficulty.size()) - 1)]
                        .CumulativeDifficulty;
            }
            distancePoints = RoundTaskScore((difficultyShare + d / v.TopDistance / 2) * v.AvailableScoreForDistance);
        }
        distanceScore.setValue(Variant(distancePoints));

        // Only the times the run counted: a landed-out pilot before the end of the speed section
        // has none, whatever his row kept.
        const bool atES = FlagOf(reachedES);
        const double t = atES ? TimeOf(flightTime) : 0.0;
        const double ss = atES ? TimeOf(ssTime) : 0.0;
        const double es = atES ? TimeOf(esTime) : 0.0;
        double speedPoints = 0;
        double departurePoints = 0;
        double arrivalPoints = 0;
        const bool speedCondition = t != 0 && v.TopTime != 0 && flags.ScoreSpeedFlag == 1 && FlagOf(reachedES)
            && (esClose == 0 || es <= esClose);
        if (speedCondition) {
            const double hours = Hours(t);
            const double root = std::sqrt(topHours);
            // A top time under half a second counts as 0 hours, where the formula has no
            // scale: only a time as short scores, instead of every pilot dividing by zero.
            double f = 0;
            if (root == 0)
                f = hours <= topHours ? 1.0 : 0.0;
            else
                f = std::max(1 - std::pow(std::max(hours - topHours, 0.0) / root, 2.0 / 3.0), 0.0);
            speedPoints = f * v.AvailableScoreForTime;
            if (GoalPenalty == 1 && s != kGOAL)
                speedPoints = std::max(speedPoints - speedPoints * 0.2, 0.0);
            speedPoints = RoundTaskScore(speedPoints);

            if (g_rules == GapRules::OzGap) {
                departurePoints = OzGapDepartureScore(Hours(ss), Hours(es), flags, NominalTime, Version);
            } else if (flags.ScoreDepartureFlag == 1 && (Version < 2002 || !HasRules2002()) && NominalTime != 0) {
                const double x = (Hours(ss) - bestStartHours) / NominalTime;
                double g = 0;
                if (Version < 2000)
                    g = x < 1.0 / 3.0 ? 1 - 6.312 * x + 10.932 * x * x - 2.99 * x * x * x : 0.0;
                else
                    g = x < 0.5 ? 1 - 4.776 * x + 8.309 * x * x - 5.514 * x * x * x : 0.0;
                // Both polynomials dip a hair below 0 just before their cut, and a start exactly at
                // the cut reads as one a rounding of the day fractions before it: no start takes
                // points away.
                g = std::max(g, 0.0);
                if (v.AvailableScoreForTime != 0 && v.AvailableScoreForDeparture != 0)
                    departurePoints = g * speedPoints / (v.AvailableScoreForTime / v.AvailableScoreForDeparture);
                departurePoints = std::min(RoundTaskScore(departurePoints), v.AvailableScoreForDeparture);
            }

            if (flags.ScoreArrivalFlag == 1 && v.PilotsES != 0) {
                const double x = 1 - (placeES - 1.0) / v.PilotsES;
                arrivalPoints = RoundTaskScore(
                    std::max(0.2 + 0.037 * x + 0.13 * x * x + 0.633 * x * x * x, 0.0) * v.AvailableScoreForArrival);
            }
        }
        speedScore.setValue(Variant(speedPoints));

        if (HasRules2002() && flags.ScoreDepartureFlag == 1 && Version >= 2002) {
            double c = 0;
            if (v.LeadingCoefficientsFromResults)
                c = NumberOf(leadingCoeff); // a pilot without a stored coefficient earns none
            else if (Hours(es) > 0 && ss != 0)
                c = Hours(ss) + Hours(es) - 2 * bestStartHours; // without a start, no leading points
            // Below the reference, or with no positive reference, the power is undefined: such a
            // pilot earns no leading points rather than stopping the task's scoring.
            double f = 0;
            if (c > 0 && reference > 0 && c >= reference)
                f = std::max(1 - std::pow((c - reference) / std::pow(reference, 0.5), 0.666), 0.0);
            departurePoints = 0;
            if (v.AvailableScoreForTime != 0 && v.AvailableScoreForDeparture != 0)
                departurePoints = f * v.AvailableScoreForDeparture;
            departurePoints = std::min(RoundTaskScore(departurePoints), v.AvailableScoreForDeparture);
        }
        departureScore.setValue(Variant(departurePoints));
        arrivalScore.setValue(Variant(arrivalPoints));

        const double total = speedPoints + distancePoints + departurePoints + arrivalPoints;
        if (total > v.MaxScoreTotal)
            v.MaxScoreTotal = total;
        const double rounded = modTools::RoundByKind(total, enumRoundTaskScoreTotal);
        score.setValue(Variant(rounded));
        spread.Add(rounded);
        rsResults.Update();
    });
    v.TaskWeight = spread.Weight(v.PilotsLaunched);
}

void RestoreGAPScoreValues(Dao::Recordset& rsResults)
{
    GapTaskValues& v = g_values;
    const Dao::Field status = rsResults.Fields(QStringLiteral("resStatus"));
    const Dao::Field distanceScore = rsResults.Fields(QStringLiteral("resDistanceScore"));
    const Dao::Field speedScore = rsResults.Fields(QStringLiteral("resSpeedScore"));
    const Dao::Field departureScore = rsResults.Fields(QStringLiteral("resDepartureScore"));
    const Dao::Field arrivalScore = rsResults.Fields(QStringLiteral("resArrivalScore"));
    TotalsSpread spread;
    v.MaxScoreTotal = 0;
    ForEachRow(rsResults, [&] {
        if (!IsLaunched(TextOf(status)))
            return;
        // Summed in the order of the pilot scores, so that the highest total is the same double.
        const double total =
            NumberOf(speedScore) + NumberOf(distanceScore) + NumberOf(departureScore) + NumberOf(arrivalScore);
        if (total > v.MaxScoreTotal)
            v.MaxScoreTotal = total;
        spread.Add(modTools::RoundByKind(total, enumRoundTaskScoreTotal));
    });
    v.TaskWeight = spread.Weight(v.PilotsLaunched);
}

} // namespace modGAP
