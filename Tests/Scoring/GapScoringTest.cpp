// The GAP formula scoring whole tasks as the scoring run hands them over: the statistics and
// available points, every pilot's component scores and total, the end-of-speed-section places,
// the task weight and the task record, under the rules of 1998, 2000 and 2002. The expected
// figures were worked out by hand from the formula, step by step, for these small fields.
#include "ScoringFixture.h"

#include <CTaskResult.h>
#include <Dao/Recordset.h>
#include <modGAP.h>

#include <VBAssert.h>

#include <gtest/gtest.h>

#include <vector>

using Automation::Variant;
using ScoringTest::CompetitionFile;
using ScoringTest::Result;

namespace {

constexpr double kTolerance = 1e-9;

struct Scores {
    double distance, speed, departure, arrival, total;
    int placeES;
};

// A task of the given results scored by a fresh calculator.
class ScoredTask {
public:
    ScoredTask(const std::vector<Result>& results, const QString& competition, const QString& task = "1;1;1;1;",
               const char* esClose = nullptr, bool storedCoefficients = false)
    {
        if (storedCoefficients)
            file.AddLeadingCoefficientColumn();
        tasPk = file.AddTask(QStringLiteral("RACE"), esClose);
        keys = file.AddResults(tasPk, results);
        rsTask = file.Task(tasPk);
        rsResults = file.Results(tasPk);
        calculator.Init(rsTask, competition, task);
    }

    void Compute() { calculator.ComputeTask(rsTask, rsResults); }

    void ExpectScores(const std::vector<Scores>& expected) const
    {
        ASSERT_EQ(expected.size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            const Scores& e = expected[i];
            const auto field = [&](const char* name) { return Automation::CDbl(file.ResultField(keys[i], name)); };
            EXPECT_NEAR(field("resDistanceScore"), e.distance, kTolerance) << "row " << i + 1;
            EXPECT_NEAR(field("resSpeedScore"), e.speed, kTolerance) << "row " << i + 1;
            EXPECT_NEAR(field("resDepartureScore"), e.departure, kTolerance) << "row " << i + 1;
            EXPECT_NEAR(field("resArrivalScore"), e.arrival, kTolerance) << "row " << i + 1;
            EXPECT_EQ(field("resScore"), e.total) << "row " << i + 1;
            EXPECT_EQ(field("resPlaceES"), e.placeES) << "row " << i + 1;
        }
    }

    void SetCoefficient(int row, const Variant& value)
    {
        file.Execute(QStringLiteral("UPDATE tblResult SET resLeadingCoeff = ?1 WHERE resPk = ?2"),
                     {value, Variant(int32_t(keys[row]))});
    }

    CompetitionFile file;
    int tasPk = 0;
    std::vector<int> keys;
    std::shared_ptr<Dao::Recordset> rsTask;
    std::shared_ptr<Dao::Recordset> rsResults;
    CTaskResult calculator{FormulaIdentities::GAP};
};

QString Competition(int version, int goalPenalty = 1)
{
    return QStringLiteral("10;70;30;2.5;1;%1;%2").arg(version).arg(goalPenalty);
}

const modGAP::GapTaskValues& Values()
{
    return modGAP::TaskValues();
}

// ---- A race: two in goal, one at the end of the speed section short of goal, three landed out ----

const std::vector<Result> kRace = {
    {"Anna Alpha", "GOAL", 80.0, true, "12:00:00", "13:30:00", "01:30:00", 53.33},
    {"Bert Beta", "GOAL", 80.0, true, "12:10:00", "13:52:00", "01:42:00", 47.06},
    {"Carl Gamma", "LO", 78.5, true, "12:05:00", "13:45:00", "01:40:00", 48.0},
    {"Dora Delta", "LO", 25.3, false},
    {"Emil Epsilon", "LO", 12.36, false},
    {"Fritz Zeta", "LO", 10.0, false, nullptr, nullptr, nullptr, std::nullopt, 1},
    {"Gina Eta", "DNF"},
    {"Hans Theta", "ABS"},
};

struct RaceCase {
    int version;
    double distanceWeight, availableDistance, availableTime, availableDeparture, availableArrival;
    double taskWeight, maxScoreTotal;
    std::vector<Scores> scores;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << "version " << c.version; }

class RaceByEdition : public testing::TestWithParam<RaceCase> {};

TEST_P(RaceByEdition, StatisticsScoresAndTaskRecord)
{
    const RaceCase& c = GetParam();
    ScoredTask task(kRace, Competition(c.version));
    task.Compute();

    const modGAP::GapTaskValues& v = Values();
    EXPECT_EQ(v.PilotsTotal, 8);
    EXPECT_EQ(v.PilotsLaunched, 6);
    EXPECT_EQ(v.PilotsGoal, 2);
    EXPECT_EQ(v.PilotsES, 3);
    EXPECT_EQ(v.PilotsLO, 4);
    EXPECT_EQ(v.PilotsABS, 1);
    EXPECT_EQ(v.PilotsDNF, 1);
    EXPECT_EQ(v.PilotsPresentAtStart, 7);
    EXPECT_EQ(v.PilotsMinimumDistanceAssigned, 1);
    EXPECT_EQ(v.PilotsWithSpeedScore, 3);
    EXPECT_EQ(v.TopDistance, 80.0);
    EXPECT_EQ(v.TopSpeed, 53.33);
    EXPECT_DOUBLE_EQ(v.TopTime, ScoringTest::TimeOfDay("01:30:00"));
    EXPECT_DOUBLE_EQ(v.BestESTime, ScoringTest::TimeOfDay("13:30:00"));
    EXPECT_DOUBLE_EQ(v.BestTakeoffTimeWithESReached, ScoringTest::TimeOfDay("12:00:00"));
    EXPECT_EQ(v.PilotWithTopSpeed, QStringLiteral("Anna Alpha"));
    EXPECT_EQ(v.PilotFirstInES, QStringLiteral("Anna Alpha"));
    EXPECT_EQ(v.PilotWithBestTakeoffTimeReachedES, QStringLiteral("Anna Alpha"));
    EXPECT_NEAR(v.ReferenceLeadingCoefficient, 1.5, kTolerance);
    EXPECT_FALSE(v.LeadingCoefficientsFromResults);
    EXPECT_NEAR(v.SumAllDistances, 286.16, kTolerance);
    EXPECT_NEAR(v.SumDistancesAboveNominal, 28.5, kTolerance);
    EXPECT_NEAR(v.SumDistancesAboveMinimum, 226.16, kTolerance);
    EXPECT_NEAR(v.AverageDistancePilotsLaunched, 286.16 / 6, kTolerance);
    EXPECT_NEAR(v.CLaunch, 0.9428921282798832, kTolerance);
    EXPECT_NEAR(v.CDistance, 226.16 / 243, kTolerance);
    EXPECT_NEAR(v.CTime, 0.819632, kTolerance);
    EXPECT_NEAR(v.CDayQuality, 0.7192675007820781, kTolerance);
    EXPECT_NEAR(v.CDistanceWeight, c.distanceWeight, kTolerance);
    EXPECT_NEAR(v.AvailableScoreForDistance, c.availableDistance, kTolerance);
    EXPECT_NEAR(v.AvailableScoreForTime, c.availableTime, kTolerance);
    EXPECT_NEAR(v.AvailableScoreForDeparture, c.availableDeparture, kTolerance);
    EXPECT_NEAR(v.AvailableScoreForArrival, c.availableArrival, kTolerance);
    EXPECT_NEAR(v.AvailableScoreTotal, 719.2675007820782, kTolerance);
    EXPECT_NEAR(v.TaskWeight, c.taskWeight, kTolerance);
    EXPECT_NEAR(v.MaxScoreTotal, c.maxScoreTotal, kTolerance);

    task.ExpectScores(c.scores);

    const auto taskField = [&](const char* name) {
        return task.file.Stored(QStringLiteral("SELECT %1 FROM tblTask WHERE tasPk = ?1").arg(QLatin1String(name)),
                                {Variant(int32_t(task.tasPk))});
    };
    EXPECT_NEAR(Automation::CDbl(taskField("tasTopScore")), c.maxScoreTotal, kTolerance);
    EXPECT_EQ(Automation::CDbl(taskField("tasTopDistance")), 80.0);
    EXPECT_EQ(Automation::CDbl(taskField("tasTopSpeed")), 53.33);
    EXPECT_EQ(Automation::CLng(taskField("tasPilotsLaunched")), 6);
    EXPECT_EQ(Automation::CLng(taskField("tasPilotsTotal")), 8);
    EXPECT_EQ(Automation::CLng(taskField("tasPilotsGoal")), 2);
    EXPECT_EQ(Automation::CLng(taskField("tasPilotsES")), 3);
    EXPECT_EQ(Automation::CLng(taskField("tasPilotsLO")), 4);
}

// 1998: weight from the pilots at the end of the speed section, departure 1.2 × arrival points,
// departure by start time; 2000: weight from the pilots with a speed score, 1.4 ×; 2002: the
// leading coefficient. Emil landed at 12.36 km and reads the difficulty of slot 123.
INSTANTIATE_TEST_SUITE_P(
    Editions, RaceByEdition,
    testing::Values(
        RaceCase{98, 0.397875, 286.1785568736694, 313.9894843335964, 64.96334158626132, 54.136117988551106,
                 291.04942306533894, 719.267,
                 {{286.179, 313.989, 64.963, 54.136, 719, 1},
                  {286.179, 220.182, 28.558, 13.546, 548, 3},
                  {283.496, 184.735, 30.639, 25.444, 524, 2},
                  {117.857, 0, 0, 0, 118, 0},
                  {68.346, 0, 0, 0, 68, 0},
                  {58.031, 0, 0, 0, 58, 0},
                  {0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0}}},
        // The first pilot's departure score rounds to 72.707, above the points available, and
        // is lowered to those points as they stand.
        RaceCase{2000, 0.422375, 303.8006106428303, 290.8268230974735, 72.70670577436837, 51.933361267405985,
                 290.73590536200834, 719.2677057743683,
                 {{303.801, 290.827, 72.70670577436837, 51.933, 719, 1},
                  {303.801, 203.939, 36.551, 12.995, 557, 3},
                  {300.952, 171.107, 36.353, 24.409, 533, 2},
                  {125.114, 0, 0, 0, 125, 0},
                  {72.555, 0, 0, 0, 73, 0},
                  {61.604, 0, 0, 0, 62, 0},
                  {0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0}}},
        RaceCase{2002, 0.422375, 303.8006106428303, 290.8268230974735, 72.70670577436837, 51.933361267405985,
                 290.80371386899446, 719.2677057743683,
                 {{303.801, 290.827, 72.70670577436837, 51.933, 719, 1},
                  {303.801, 203.939, 30.912, 12.995, 552, 3},
                  {300.952, 171.107, 42.145, 24.409, 539, 2},
                  {125.114, 0, 0, 0, 125, 0},
                  {72.555, 0, 0, 0, 73, 0},
                  {61.604, 0, 0, 0, 62, 0},
                  {0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0}}}),
    [](const testing::TestParamInfo<RaceCase>& info) { return "Version" + std::to_string(info.param.version); });

// ---- The edges of the pilot scores, under each edition ---------------------------------------
//
// Ann is fastest and first at the end of the speed section; Ben and Cid arrive together; Dan
// started earliest but arrives after the speed section closed at 14:00; Eve's time is beyond
// the top time plus its root; Fay landed out; Gus was not processed; Hal did not fly; Ivy
// reached the end of the speed section without a flight time, so her leading coefficient lies
// below the reference.
const std::vector<Result> kEdges = {
    {"Ann A", "GOAL", 60.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
    {"Ben B", "GOAL", 60.0, true, "12:30:00", "13:40:00", "01:10:00", 51},
    {"Cid C", "GOAL", 60.0, true, "12:00:00", "13:40:00", "01:40:00", 36},
    {"Dan D", "LO", 55.0, true, "11:00:00", "14:10:00", "03:10:00", 17},
    {"Eve E", "LO", 59.0, true, "11:50:00", "13:55:00", "02:05:00", 28},
    {"Fay F", "LO", 30.0, false},
    {"Gus G", "NYP"},
    {"Hal H", "DNF"},
    {"Ivy I", "LO", 40.0, true, "11:00:00", "13:20:00"},
};

struct EdgeCase {
    int version;
    double taskWeight;
    std::vector<Scores> scores;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << "version " << c.version; }

class EdgesByEdition : public testing::TestWithParam<EdgeCase> {};

TEST_P(EdgesByEdition, EveryPilotsScores)
{
    const EdgeCase& c = GetParam();
    ScoredTask task(kEdges, Competition(c.version), QStringLiteral("1;1;1;1;"), "14:00:00");
    task.Compute();
    EXPECT_EQ(Values().PilotsES, 6);
    EXPECT_EQ(Values().PilotsWithSpeedScore, 3);
    EXPECT_NEAR(Values().ReferenceLeadingCoefficient, 3.0, kTolerance);
    EXPECT_EQ(Values().PilotWithBestTakeoffTimeReachedES, QStringLiteral("Dan D"));
    EXPECT_NEAR(Values().TaskWeight, c.taskWeight, kTolerance);
    task.ExpectScores(c.scores);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, EdgesByEdition,
    testing::Values(
        // Everyone started 0.4 nominal times or more after Dan: no departure points in 1998.
        EdgeCase{98, 158.2905706664322,
                 {{136.934, 307.615, 0, 53.037, 498, 1},
                  {136.934, 214.453, 0, 24.927, 376, 3},
                  {136.934, 72.861, 0, 24.927, 235, 3},
                  {129.519, 0, 0, 0, 130, 6},
                  {135.792, 0, 0, 13.271, 149, 5},
                  {75.348, 0, 0, 0, 75, 0},
                  {0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0},
                  {99.58, 0, 0, 0, 100, 2}}},
        EdgeCase{2000, 131.4684463320092,
                 {{255.278, 214.167, 3.541, 38.244, 511, 1},
                  {255.278, 149.305, 0, 17.975, 423, 3},
                  {255.278, 50.727, 0.839, 17.975, 325, 3},
                  {241.454, 0, 0, 0, 241, 6},
                  {253.151, 0, 0, 9.57, 263, 5},
                  {140.467, 0, 0, 0, 140, 0},
                  {0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0},
                  {185.642, 0, 0, 0, 186, 2}}},
        // Leading points go to every launched pilot, Dan after the close included; Ivy's
        // coefficient is below the reference and earns none.
        EdgeCase{2002, 144.31150170311972,
                 {{255.278, 214.167, 53.54164017150001, 38.244, 561, 1},
                  {255.278, 149.305, 12.389, 17.975, 435, 3},
                  {255.278, 50.727, 25.193, 17.975, 349, 3},
                  {241.454, 0, 42.281, 0, 284, 6},
                  {253.151, 0, 22.88, 9.57, 286, 5},
                  {140.467, 0, 0, 0, 140, 0},
                  {0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0},
                  {185.642, 0, 0, 0, 186, 2}}}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return "Version" + std::to_string(info.param.version); });

// ---- Smaller fields ---------------------------------------------------------------------------

TEST(GapPilotScores, GoalPenaltyTakesAFifthOfTheFastestLandedOutPilotsSpeedScore)
{
    const std::vector<Result> field = {
        {"Ann A", "LO", 59.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
        {"Ben B", "GOAL", 60.0, true, "12:00:00", "13:30:00", "01:30:00", 40},
    };
    {
        ScoredTask task(field, Competition(2002, 1));
        task.Compute();
        const double available = Values().AvailableScoreForTime;
        EXPECT_NEAR(available, 262.72970640000005, kTolerance);
        task.ExpectScores({{210.273, 210.184, 65.682, 46.916, 533, 1}, {212.04, 97.22, 24.286, 15.488, 349, 2}});
    }
    {
        ScoredTask task(field, Competition(2002, 0));
        task.Compute();
        task.ExpectScores({{210.273, 262.73, 65.682, 46.916, 586, 1}, {212.04, 97.22, 24.286, 15.488, 349, 2}});
    }
}

TEST(GapPilotScores, AllInGoalShareHalfTheDistancePointsByDifficulty)
{
    const std::vector<Result> field = {
        {"Ann A", "GOAL", 60.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
        {"Ben B", "GOAL", 60.0, true, "12:00:00", "13:30:00", "01:30:00", 40},
        {"Cid C", "GOAL", 50.0, true, "12:10:00", "13:40:00", "01:30:00", 33},
    };
    ScoredTask task(field, Competition(2002));
    task.Compute();
    EXPECT_NEAR(Values().AvailableScoreForDistance, 212.03984800000012, kTolerance);
    task.ExpectScores({{212.04, 262.73, 65.682, 46.916, 587, 1},
                       {212.04, 97.22, 24.286, 22.051, 356, 2},
                       {194.37, 97.22, 7.51, 11.739, 311, 3}});
}

TEST(GapPilotScores, StartAtTheBestStartEarnsTheDepartureShareOfTheSpeedScore)
{
    const std::vector<Result> field = {
        {"Ann A", "GOAL", 60.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
        {"Ben B", "GOAL", 60.0, true, "12:00:00", "13:30:00", "01:30:00", 40},
        {"Cid C", "GOAL", 50.0, true, "12:10:00", "13:40:00", "01:30:00", 33},
    };
    ScoredTask task(field, Competition(98));
    task.Compute();
    const modGAP::GapTaskValues& v = Values();
    EXPECT_NEAR(v.AvailableScoreForDeparture, 1.2 * v.AvailableScoreForArrival, kTolerance);
    // Ben started at the best start: 126.063 × 70.48416 / 340.67344.
    task.ExpectScores({{117.474, 340.673, 70.484, 58.737, 587, 1},
                       {117.474, 126.063, 26.082, 27.606, 297, 2},
                       {107.684, 126.063, 16.351, 14.697, 265, 3}});
}

TEST(GapPilotScores, NobodyAtTheEndOfTheSpeedSection)
{
    const std::vector<Result> field = {
        {"Ann A", "LO", 42.0, false},
        {"Ben B", "LO", 35.5, false},
        {"Cid C", "LO", 8.0, false, nullptr, nullptr, nullptr, std::nullopt, 1},
    };
    ScoredTask task(field, Competition(2002));
    task.Compute();
    const modGAP::GapTaskValues& v = Values();
    EXPECT_EQ(v.TopTime, 0);
    EXPECT_EQ(v.PilotsWithSpeedScore, 0);
    // The best time is taken as TopDistance × NominalTime / NominalDistance = 1.5 hours.
    EXPECT_NEAR(v.CTime, 0.819632, kTolerance);
    EXPECT_NEAR(v.CDistanceWeight, 0.9, kTolerance);
    EXPECT_NEAR(v.CDistance, 0.5507662835249043, kTolerance);
    task.ExpectScores({{406.283, 0, 0, 0, 406, 0}, {359.437, 0, 0, 0, 359, 0}, {105.538, 0, 0, 0, 106, 0}});
}

// One pilot counted at the end of the speed section without the time he reached it (a result
// stored without it) is no pilot with a best time of 0, which made the time validity and every
// score of the task 0: the best time is still the one the best distance gives.
TEST(GapPilotScores, APilotAtTheEndOfTheSpeedSectionWithoutATimeLeavesTheTaskItsWorth)
{
    for (const char* esTime : {static_cast<const char*>(nullptr), "00:00:00"}) {
        SCOPED_TRACE(esTime ? esTime : "no time");
        const std::vector<Result> field = {
            {"Ann A", "LO", 42.0, true, "13:00:00", esTime, nullptr},
            {"Ben B", "LO", 35.5, false},
            {"Cid C", "LO", 8.0, false, nullptr, nullptr, nullptr, std::nullopt, 1},
        };
        ScoredTask task(field, Competition(2002));
        task.Compute();
        const modGAP::GapTaskValues& v = Values();
        EXPECT_EQ(v.PilotsES, 1);
        EXPECT_EQ(v.TopTime, 0);
        EXPECT_NEAR(v.CTime, 0.819632, kTolerance);
        EXPECT_GT(v.CDayQuality, 0);
        // Without a time she has no place at the end of the speed section either.
        task.ExpectScores({{406.283, 0, 0, 0, 406, 0}, {359.437, 0, 0, 0, 359, 0}, {105.538, 0, 0, 0, 106, 0}});
    }
}

TEST(GapPilotScores, NobodyLaunched)
{
    const std::vector<Result> field = {{"Ann A", "ABS"}, {"Ben B", "DNF"}, {"Cid C", "NYP"}};
    ScoredTask task(field, Competition(2002));
    task.Compute();
    const modGAP::GapTaskValues& v = Values();
    EXPECT_EQ(v.PilotsLaunched, 0);
    EXPECT_EQ(v.CLaunch, 0);
    EXPECT_EQ(v.CDayQuality, 0);
    EXPECT_EQ(v.AvailableScoreTotal, 0);
    EXPECT_EQ(v.TaskWeight, 0);
    EXPECT_EQ(v.MaxScoreTotal, 0);
    task.ExpectScores({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});

    task.calculator.DoPlacing(task.rsTask, task.rsResults);
    for (int key : task.keys)
        EXPECT_EQ(Automation::CLng(task.file.ResultField(key, QStringLiteral("resPlace"))), 1);
}

TEST(GapPilotScores, OneLaunchedPilotGivesNoTaskWeight)
{
    ScoredTask task({{"Ann A", "GOAL", 50.0, true, "12:00:00", "13:00:00", "01:00:00", 50}, {"Ben B", "ABS"}},
                    Competition(2002));
    task.Compute();
    EXPECT_GT(Values().MaxScoreTotal, 0);
    EXPECT_EQ(Values().TaskWeight, 0);
}

TEST(GapPilotScores, StoredLeadingCoefficients)
{
    ScoredTask task({{"Ann A", "GOAL", 60.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
                     {"Ben B", "GOAL", 60.0, true, "12:00:00", "13:30:00", "01:30:00", 40},
                     {"Cid C", "LO", 50.0, false}},
                    Competition(2002), QStringLiteral("1;1;1;1;"), nullptr, true);
    task.SetCoefficient(0, Variant(1.25));
    task.SetCoefficient(1, Variant(1.75));
    task.rsResults = task.file.Results(task.tasPk);
    task.Compute();
    EXPECT_TRUE(Values().LeadingCoefficientsFromResults);
    EXPECT_EQ(Values().ReferenceLeadingCoefficient, 1.25);
    // Cid has no stored coefficient and earns no leading points.
    task.ExpectScores({{221.677, 255.984, 63.995919037037055, 45.711, 587, 1},
                       {221.677, 94.724, 26.551, 15.09, 358, 2},
                       {203.204, 0, 0, 0, 203, 0}});
}

// A pilot in goal whose start time was never entered has no leading coefficient: the others'
// leading points are those of the field without him, and he earns none himself.
TEST(GapPilotScores, APilotInGoalWithoutAStartTimeLeavesTheLeadingPointsAlone)
{
    ScoredTask without(kRace, Competition(2002));
    without.Compute();
    const double reference = Values().ReferenceLeadingCoefficient;
    const double bestDeparture = Automation::CDbl(without.file.ResultField(without.keys[0], "resDepartureScore"));
    ASSERT_GT(bestDeparture, 0);

    std::vector<Result> field = kRace;
    field.push_back({"Ida Iota", "GOAL", 80.0, true, nullptr, "13:20:00", "01:20:00", 60.0});
    ScoredTask with(field, Competition(2002));
    with.Compute();
    EXPECT_NEAR(Values().ReferenceLeadingCoefficient, reference, kTolerance);
    // Anna has the smallest coefficient, as without Ida: the whole departure points.
    EXPECT_NEAR(Automation::CDbl(with.file.ResultField(with.keys[0], "resDepartureScore")),
                Values().AvailableScoreForDeparture, 1e-3);
    for (size_t row = 1; row < 3; ++row)
        EXPECT_GT(Automation::CDbl(with.file.ResultField(with.keys[row], "resDepartureScore")), 0) << row;
    EXPECT_EQ(Automation::CDbl(with.file.ResultField(with.keys.back(), "resDepartureScore")), 0);
    EXPECT_GT(Automation::CDbl(with.file.ResultField(with.keys.back(), "resSpeedScore")), 0)
        << "his other scores stay";
}

TEST(GapStatistics, StoredCoefficientsThatCannotServeAsReference)
{
    struct Case {
        const char* name;
        std::vector<Variant> coefficients;
    };
    const Case cases[] = {
        {"all empty", {Variant::Null(), Variant::Null(), Variant::Null()}},
        {"only a zero", {Variant(0.0), Variant::Null(), Variant::Null()}},
        {"one beyond a day", {Variant(1.5), Variant(25.0), Variant::Null()}},
        {"one below zero", {Variant(1.5), Variant(-1.0), Variant(2.0)}},
    };
    for (const Case& c : cases) {
        ScoredTask task({{"Ann A", "GOAL", 60.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
                         {"Ben B", "GOAL", 60.0, true, "12:20:00", "13:30:00", "01:10:00", 40},
                         {"Cid C", "LO", 50.0, false}},
                        Competition(2002), QStringLiteral("1;1;1;1;"), nullptr, true);
        for (int i = 0; i < 3; ++i)
            task.SetCoefficient(i, c.coefficients[i]);
        task.rsResults = task.file.Results(task.tasPk);
        task.calculator.ComputePreValues(task.rsTask, task.rsResults);
        EXPECT_FALSE(Values().LeadingCoefficientsFromResults) << c.name;
        // The smallest start-plus-end sum, 12 + 13 hours, less twice the best start of 12 hours.
        EXPECT_NEAR(Values().ReferenceLeadingCoefficient, 1.0, kTolerance) << c.name;
    }
}

TEST(GapStatistics, StatusesCountExactlyWithCase)
{
    ScoredTask task({{"A a", "ABS"},
                     {"B b", "DNF"},
                     {"C c", "LO", 20.0, false},
                     {"D d", "GOAL", 40.0, true},
                     {"E e", "NYP"},
                     {"F f", "lo", 30.0, false},
                     {"G g", "Goal", 50.0, true},
                     {"H h", nullptr, 60.0, true}},
                    Competition(2002));
    task.calculator.ComputePreValues(task.rsTask, task.rsResults);
    const modGAP::GapTaskValues& v = Values();
    EXPECT_EQ(v.PilotsTotal, 8);
    EXPECT_EQ(v.PilotsPresentAtStart, 3);
    EXPECT_EQ(v.PilotsLaunched, 2);
    EXPECT_EQ(v.PilotsABS, 1);
    EXPECT_EQ(v.PilotsDNF, 1);
    EXPECT_EQ(v.PilotsLO, 1);
    EXPECT_EQ(v.PilotsGoal, 1);
    EXPECT_EQ(v.PilotsES, 1);
    EXPECT_EQ(v.TopDistance, 40.0);
    EXPECT_EQ(v.SumAllDistances, 60.0);
}

// A row with an empty status, end-of-speed-section flag or distance counts as not flown, not at
// the end of the speed section or at 0 km, and the task is scored all the same.
TEST(GapStatistics, EmptyFieldsDoNotStopTheTask)
{
    ScoredTask task({{"Ann A", "GOAL", 60.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
                     {"Ben B", nullptr, 50.0, true},
                     {"Cid C", "LO", std::nullopt, false},
                     {"Dan D", "LO", 30.0, std::nullopt, "12:00:00", "13:10:00", "01:10:00"}},
                    Competition(2002));
    task.Compute();
    const modGAP::GapTaskValues& v = Values();
    EXPECT_EQ(v.PilotsLaunched, 3);
    EXPECT_EQ(v.PilotsES, 1);
    EXPECT_EQ(v.SumAllDistances, 90.0);
    EXPECT_EQ(Automation::CDbl(task.file.ResultField(task.keys[1], QStringLiteral("resScore"))), 0);
    EXPECT_EQ(Automation::CDbl(task.file.ResultField(task.keys[3], QStringLiteral("resSpeedScore"))), 0);
    EXPECT_GT(Automation::CDbl(task.file.ResultField(task.keys[2], QStringLiteral("resScore"))), 0)
        << "the landed-out pilot at 0 km still has his difficulty share";
}

TEST(GapStatistics, NominalDistanceNotAboveTheMinimum)
{
    struct Case {
        const char* competition;
        const char* task;
        double validity;
    };
    const Case cases[] = {
        {"10;10;30;2.5;1;2002;1", "1;1;1;1;", 0},
        {"10;10;30;2.5;1;2002;1", "0;1;1;1;", 1},
        {"20;10;30;2.5;1;2002;1", "1;1;1;1;", 0},
        {"10;70;30;2.5;1;2002;1", "2;1;1;1;", 0},
    };
    for (const Case& c : cases) {
        ScoredTask task({{"Ann A", "LO", 42.0, false}, {"Ben B", "LO", 35.0, false}}, QLatin1String(c.competition),
                        QLatin1String(c.task));
        task.Compute();
        EXPECT_EQ(Values().CDistance, c.validity) << c.competition << " " << c.task;
    }
}

TEST(GapStatistics, DepartureFlagOffUnderEachEdition)
{
    const std::vector<Result> field = {
        {"Ann A", "GOAL", 60.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
        {"Ben B", "LO", 40.0, false},
    };
    ScoredTask on(field, Competition(2002), QStringLiteral("1;1;1;1;"));
    on.calculator.ComputePreValues(on.rsTask, on.rsResults);
    const modGAP::GapTaskValues withFlag = Values();

    ScoredTask off2002(field, Competition(2002), QStringLiteral("1;1;0;1;"));
    off2002.calculator.ComputePreValues(off2002.rsTask, off2002.rsResults);
    EXPECT_EQ(Values().AvailableScoreForDeparture, 0);
    EXPECT_NEAR(Values().AvailableScoreForTime, withFlag.AvailableScoreForTime + withFlag.AvailableScoreForDeparture,
                kTolerance);
    EXPECT_NEAR(Values().AvailableScoreTotal, withFlag.AvailableScoreTotal, kTolerance);

    ScoredTask off2000(field, Competition(2000), QStringLiteral("1;1;0;0;"));
    off2000.calculator.ComputePreValues(off2000.rsTask, off2000.rsResults);
    EXPECT_NEAR(Values().AvailableScoreForDeparture, 1.4 * Values().AvailableScoreForArrival, kTolerance);
    EXPECT_GT(Values().AvailableScoreForArrival, 0) << "reserved points stay reserved before 2002";
}

TEST(GapStatistics, EachComputationStartsFromZero)
{
    ScoredTask first({{"Ann A", "GOAL", 80.0, true, "12:00:00", "13:00:00", "01:00:00", 80}, {"Ben B", "LO", 60.0, false}},
                     Competition(2002));
    first.Compute();
    ASSERT_EQ(Values().TopDistance, 80.0);
    ASSERT_GT(Values().MaxScoreTotal, 0);

    ScoredTask second({{"Cid C", "LO", 30.0, false}, {"Dan D", "ABS"}}, Competition(2002));
    second.calculator.ComputePreValues(second.rsTask, second.rsResults);
    EXPECT_EQ(Values().TopDistance, 30.0);
    EXPECT_EQ(Values().MaxScoreTotal, 0) << "only the pilot scores fill the highest total";
    EXPECT_EQ(Values().PilotsGoal, 0);
    EXPECT_EQ(Values().TopTime, 0);
    EXPECT_TRUE(Values().PilotWithTopSpeed.isEmpty());
}

TEST(GapStatistics, ComputePreValuesChangesNoRecord)
{
    ScoredTask task(kRace, Competition(2002));
    task.Compute();
    const double weight = Values().TaskWeight;
    const double highest = Values().MaxScoreTotal;
    const Variant before = task.file.Stored(QStringLiteral("SELECT group_concat(resScore || '/' || resPlaceES || '/' "
                                                           "|| resDistanceScore, ',') FROM tblResult"));
    task.file.Execute(QStringLiteral("UPDATE tblTask SET tasTopScore = 1, tasPilotsTotal = 99"));
    task.calculator.ComputePreValues(task.rsTask, task.rsResults);
    EXPECT_EQ(task.file.Stored(QStringLiteral("SELECT group_concat(resScore || '/' || resPlaceES || '/' "
                                              "|| resDistanceScore, ',') FROM tblResult")),
              before);
    EXPECT_EQ(Automation::CLng(task.file.Stored(QStringLiteral("SELECT tasPilotsTotal FROM tblTask"))), 99);
    EXPECT_EQ(Values().PilotsTotal, 8);
    // The task weight and highest total come back from the stored scores, not from the task row.
    EXPECT_GT(weight, 0);
    EXPECT_EQ(Values().TaskWeight, weight);
    EXPECT_EQ(Values().MaxScoreTotal, highest);
}

} // namespace
