// The competition calculator: reading the competition's settings and placing pilots and teams
// by their totals, with and without the sum of task places as the tie-breaker.
#include "ScoringFixture.h"

#include <CCompetitionResult.h>
#include <Dao/Recordset.h>
#include <modPlacing.h>

#include <VBAssert.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Automation::Variant;
using ScoringTest::CompetitionFile;

namespace {

struct Standing {
    std::optional<double> score;
    std::optional<int> placeSum;
};

struct PlacingCase {
    const char* name;
    const char* parameter;
    std::vector<Standing> rows; // in the order they are stored
    std::vector<int> places;    // expected, in the same order
};

Variant OrNull(std::optional<double> v) { return v ? Variant(*v) : Variant::Null(); }
Variant OrNull(std::optional<int> v) { return v ? Variant(int32_t(*v)) : Variant::Null(); }

void PrintTo(const PlacingCase& c, std::ostream* os) { *os << c.name; }

class CompetitionPlacing : public testing::TestWithParam<PlacingCase> {
protected:
    CompetitionFile file;
    CCompetitionResult calculator{FormulaIdentities::GAP};
};

TEST_P(CompetitionPlacing, PilotsAndTeamsAlike)
{
    const PlacingCase& c = GetParam();
    int key = 1;
    for (const Standing& s : c.rows) {
        file.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilCompetitionScore, pilTaskPlaceSum) "
                                    "VALUES (?1, ?2, ?3)"),
                     {Variant(int32_t(key)), OrNull(s.score), OrNull(s.placeSum)});
        file.Execute(QStringLiteral("INSERT INTO tblTeamScoring (temPk, temName, temScore, temTaskPlaceSum) "
                                    "VALUES (?1, 'Team', ?2, ?3)"),
                     {Variant(int32_t(key)), OrNull(s.score), OrNull(s.placeSum)});
        ++key;
    }
    calculator.Init(QLatin1String(c.parameter));
    calculator.DoPlacing(std::make_shared<Dao::Recordset>(
        file.Db().OpenRecordset(QStringLiteral("SELECT * FROM doPilotCompetitionResult ORDER BY pilPk"))));
    calculator.DoTeamPlacing(std::make_shared<Dao::Recordset>(file.Db().OpenRecordset(QStringLiteral("tblTeamScoring"))));

    for (int i = 0; i < int(c.places.size()); ++i) {
        const Variant pilot = file.Stored(QStringLiteral("SELECT pilCompetitionPlace FROM tblPilot WHERE pilPk = ?1"),
                                          {Variant(int32_t(i + 1))});
        const Variant team = file.Stored(QStringLiteral("SELECT temPlace FROM tblTeamScoring WHERE temPk = ?1"),
                                         {Variant(int32_t(i + 1))});
        EXPECT_EQ(Automation::CLng(pilot), c.places[i]) << "pilot row " << i + 1;
        EXPECT_EQ(Automation::CLng(team), c.places[i]) << "team row " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompetitionPlacing,
    testing::Values(
        PlacingCase{"EqualScoresShare", "10;70;30;2.5;0;2002;1",
                    {{100, 9}, {90, 1}, {90, 7}, {80, 2}}, {1, 2, 2, 4}},
        PlacingCase{"PlaceSumsSeparate", "10;70;30;2.5;1;2002;1",
                    {{100, 9}, {90, 7}, {90, 5}, {90, 5}, {80, 3}}, {1, 4, 2, 2, 5}},
        PlacingCase{"SingleRow", "10;70;30;2.5;1;2002;1", {{55, 3}}, {1}},
        PlacingCase{"TwoZeros", "10;70;30;2.5;1;2002;1", {{0, 4}, {0, 4}}, {1, 1}},
        PlacingCase{"StoredOutOfOrder", "10;70;30;2.5;0;2002;1",
                    {{10, 1}, {30, 1}, {20, 1}, {30, 1}}, {4, 1, 3, 1}},
        // A row without a total has no place; the others are placed as if it were not there.
        PlacingCase{"RowWithoutScore", "10;70;30;2.5;1;2002;1",
                    {{std::nullopt, 4}, {100, 2}, {90, std::nullopt}, {90, 3}}, {0, 1, 2, 3}},
        // Without any settings the formula's default applies, which separates by place sums.
        PlacingCase{"NoSettingsYet", "", {{90, 7}, {90, 5}}, {2, 1}}),
    [](const testing::TestParamInfo<PlacingCase>& info) { return std::string(info.param.name); });

TEST(CompetitionResultInit, TooFewItemsRaiseAndKeepWhatWasRead)
{
    CCompetitionResult calculator(FormulaIdentities::GAP);
    calculator.Init(QStringLiteral("10;70;30;2.5;1;2002;1"));
    EXPECT_VB_ERROR(calculator.Init(QStringLiteral("12;80;40;2;0")), 9);
    EXPECT_EQ(calculator.GapParameter().MinimumDistance, 12);
    EXPECT_EQ(calculator.PilotsEqualScore(), 0);
    EXPECT_EQ(calculator.GapParameter().Version, 2002) << "items after the missing one keep the last Init";
}

TEST(CompetitionResultInit, ShortFamilyReadsThreeItems)
{
    CCompetitionResult calculator(FormulaIdentities::PWC);
    calculator.Init(QStringLiteral(" 10; 0; 99;"));
    EXPECT_EQ(calculator.ShortParameter().MinimumDistance, 10);
    EXPECT_EQ(calculator.PilotsEqualScore(), 0);
    EXPECT_EQ(calculator.ShortParameter().Version, 99);
    EXPECT_VB_ERROR(calculator.Init(QStringLiteral("10;1")), 9);
}

TEST(CompetitionResultInit, RoundsTotalsAsCompetitionScores)
{
    CCompetitionResult calculator(FormulaIdentities::GAP);
    EXPECT_EQ(calculator.RoundValue(2.5, enumRoundCompetitionScore), 2);
    EXPECT_EQ(calculator.RoundValue(1234.5001, enumRoundCompetitionScore), 1235);
}

} // namespace

// Task places with ties on the score alone: counted on the rows as they stand when the recordset
// holds every row of the task, read again in score order when it may not; both give the same
// places, and a row the recordset never saw is placed too.
TEST(TaskPlacing, PlacesAreTheSameWhicheverWayTheRowsAreWalked)
{
    struct Case {
        const char* name;
        bool addRowAfterOpening;
        std::vector<int> places; // of the five rows, then of the added one
    };
    const Case cases[] = {
        {"the recordset holds every row", false, {3, 1, 0, 1, 4}},
        {"a row added after opening", true, {4, 2, 0, 2, 5, 1}},
    };
    const std::optional<double> scores[] = {50.0, 80.0, std::nullopt, 80.0, 20.0};
    for (const Case& c : cases) {
        CompetitionFile file;
        const int tasPk = file.AddTask();
        std::vector<int> keys = file.AddResults(tasPk, std::vector<ScoringTest::Result>(5, ScoringTest::Result{"A B", "LO"}));
        for (size_t i = 0; i < keys.size(); ++i)
            file.Execute(QStringLiteral("UPDATE tblResult SET resScore = ?1 WHERE resPk = ?2"),
                         {scores[i] ? Variant(*scores[i]) : Variant::Null(), Variant(int32_t(keys[i]))});
        const auto rs = file.Results(tasPk);
        if (c.addRowAfterOpening) {
            file.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resScore) VALUES (1, ?1, 90)"),
                         {Variant(int32_t(tasPk))});
            keys.push_back(Automation::CLng(file.Stored(QStringLiteral("SELECT MAX(resPk) FROM tblResult"))));
        }
        modPlacing::PlaceRows(*rs, {QStringLiteral("resScore DESC"), QStringLiteral("resScore"), QString(),
                                    QStringLiteral("resPlace"), modPlacing::Ties::OnScore});
        std::vector<int> places;
        for (const int key : keys)
            places.push_back(Automation::CLng(file.ResultField(key, QStringLiteral("resPlace"))));
        EXPECT_EQ(places, c.places) << c.name;
        EXPECT_EQ(rs->Sort(), QStringLiteral("resScore DESC")) << c.name;
    }
}
