// Team scoring per competition and per task: which pilots count for a team, what a team row
// holds, the negated results of the per-task method and how they are restored, team names, and
// the empty cases.
#include "RunsFixture.h"

#include "VBAssert.h"

#include <modScoringFilter.h>

#include <map>
#include <vector>

using Automation::CBool;
using Automation::CDbl;
using Automation::CLng;
using Automation::CStr;
using Automation::Variant;

namespace {

// One row of tblTeamScoring as TeamRows reads it; the defaulted == compares all five fields, so
// EXPECT_EQ on whole vectors checks both the content and the order of the rows.
struct TeamRow {
    QString whereClause;
    QString name;
    double score;
    int32_t placeSum;
    int32_t place;
    friend bool operator==(const TeamRow&, const TeamRow&) = default;
};

// Lets gtest print a TeamRow field by field in a failure message rather than as raw bytes.
void PrintTo(const TeamRow& row, std::ostream* os)
{
    *os << row.whereClause.toStdString() << " " << row.name.toStdString() << " " << row.score << " " << row.placeSum
        << " " << row.place;
}

// Adds helpers to the competition fixture that build nation teams and direct-scored tasks, run
// both team scorings, and read back the team table, result scores and task marks.
class TeamScoring : public RunsTest::CompetitionFixture {
protected:
    // A pilot of the nation's one origin.
    int32_t NationPilot(const QString& name, int32_t natPk)
    {
        // The first pilot of a nation adds an origin named after the nation key and caches that
        // origin's key. Later pilots of the nation reuse it, so all of a nation's pilots share one
        // oriPk.
        if (!m_originOf.count(natPk))
            m_originOf[natPk] = AddOrigin(Variant(QStringLiteral("Region of %1").arg(natPk)), natPk);
        return AddPilot(name, {{"oriPk", Variant(m_originOf[natPk])}});
    }

    // Adds one RACE task scored DIRECT and gives each listed pilot a DF result with the given
    // direct score. Results are written in list order, which the tie test relies on.
    int32_t DirectTask(const std::vector<std::pair<int32_t, double>>& scores)
    {
        const int32_t task = AddTask(QStringLiteral("RACE"), QStringLiteral("DIRECT"));
        for (const auto& [pilot, score] : scores)
            SetResult(pilot, task, {{"resStatus", Variant("DF")}, {"resDirectScore", Variant(score)}});
        return task;
    }

    // Runs the per-competition team scoring with an empty task filter, the given pilot filter,
    // team column and team size; TeamsPerTask below takes the same arguments for the per-task
    // scoring.
    void Teams(const QString& criterion, int32_t size, const QString& pilotFilter = QString())
    {
        QString taskFilter;
        modResult::ScoreTeams(Services(), Db(), taskFilter, pilotFilter, criterion, size, true, progress);
    }

    void TeamsPerTask(const QString& criterion, int32_t size, const QString& pilotFilter = QString())
    {
        QString taskFilter;
        modResult::ScoreTeamsPerTask(Services(), Db(), taskFilter, pilotFilter, criterion, size, true, progress);
    }

    // Sorting by temPlace and then temWhereClause fixes the order even when teams share a place,
    // so expected vectors list tied teams in clause order. A null temPlace is read as 0.
    std::vector<TeamRow> TeamRows()
    {
        std::vector<TeamRow> rows;
        Dao::Recordset rs = Db().DatabaseObject().OpenRecordset(
            QStringLiteral("SELECT * FROM tblTeamScoring ORDER BY temPlace, temWhereClause"), Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            rows.push_back({CStr(rs.Fields(QStringLiteral("temWhereClause")).Value()),
                            CStr(rs.Fields(QStringLiteral("temName")).Value()),
                            CDbl(rs.Fields(QStringLiteral("temScore")).Value()),
                            CLng(rs.Fields(QStringLiteral("temTaskPlaceSum")).Value()),
                            rs.Fields(QStringLiteral("temPlace")).Value().IsNull()
                                ? 0
                                : CLng(rs.Fields(QStringLiteral("temPlace")).Value())});
        rs.Close();
        return rows;
    }

    // Reads resScore as the last run left it, so a negative value shows a result that was negated.
    double Score(int32_t pilot, int32_t task) { return CDbl(ResultValue(pilot, task, QStringLiteral("resScore"))); }
    // Reads the task's tasNeedsComputing flag.
    bool Marked(int32_t task) { return CBool(TaskValue(task, QStringLiteral("tasNeedsComputing"))); }
    // Builds the clause a team is stored under; for example, Clause("natPk", 7) gives "natPk=7",
    // the same form GetTeamName takes.
    QString Clause(const char* column, int32_t key)
    {
        return QStringLiteral("%1=%2").arg(QLatin1String(column)).arg(key);
    }

private:
    // Maps a nation key to the one origin that NationPilot made for it.
    std::map<int32_t, int32_t> m_originOf;
};

// Team size 2. In task 1, GER counts A 500 (place 1) and B 400 (place 3), and FRA counts D 450
// (place 2). In task 2, GER counts C 600 (place 1) and B 200 (place 2), and FRA counts D 50 (place
// 4). So GER has 900 + 800 = 1700 with place sum 4 + 3 = 7, and FRA has 500 with 2 + 4 = 6.
TEST_F(TeamScoring, PerTaskTheBestResultsOfEachTaskCountAndTheOthersAreNegated)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t fra = AddNation(QStringLiteral("FRA"));
    const int32_t a = NationPilot(QStringLiteral("A"), ger);
    const int32_t b = NationPilot(QStringLiteral("B"), ger);
    const int32_t c = NationPilot(QStringLiteral("C"), ger);
    const int32_t d = NationPilot(QStringLiteral("D"), fra);
    const int32_t e = NationPilot(QStringLiteral("E"), ger); // absent in the first task
    const int32_t t1 = DirectTask({{a, 500}, {b, 400}, {c, 300}, {d, 450}, {e, 0}}); // places A1 D2 B3 C4 E5
    const int32_t t2 = DirectTask({{a, 100}, {b, 200}, {c, 600}, {d, 50}});          // places C1 B2 A3 D4

    TeamsPerTask(QStringLiteral("natPk"), 2);
    EXPECT_EQ(TeamRows(), (std::vector<TeamRow>{{Clause("natPk", ger), "GER", 900 + 800, 4 + 3, 1},
                                                {Clause("natPk", fra), "FRA", 450 + 50, 2 + 4, 2}}));
    // C's 300 in task 1 and A's 100 in task 2 did not count for GER, so they are stored negated,
    // while B's counting 400 stays positive.
    EXPECT_EQ(Score(c, t1), -300.0);
    EXPECT_EQ(Score(a, t2), -100.0);
    EXPECT_EQ(Score(b, t1), 400.0);
    // The places of the results that did not count are negated too, which marks a 0 as well.
    EXPECT_EQ(CLng(ResultValue(c, t1, QStringLiteral("resPlace"))), -4);
    EXPECT_EQ(Score(e, t1), 0.0);
    EXPECT_EQ(CLng(ResultValue(e, t1, QStringLiteral("resPlace"))), -5);
    EXPECT_EQ(CLng(ResultValue(b, t1, QStringLiteral("resPlace"))), 3);
    // A per-task run leaves its tasks marked, unlike the competition run in the next test.
    EXPECT_TRUE(Marked(t1));
    EXPECT_TRUE(Marked(t2));
    // The pilots' own totals were made before the negation.
    EXPECT_EQ(CDbl(PilotValue(a, QStringLiteral("pilCompetitionScore"))), 600.0);

    // Rescoring task 1 alone restores C's 300 and E's place 5; task 2 is not rescored here and
    // still holds A's -100.
    ScoreTask(t1);
    EXPECT_EQ(Score(c, t1), 300.0);
    EXPECT_EQ(CLng(ResultValue(e, t1, QStringLiteral("resPlace"))), 5);
    // A later team run starts from restored scores, not from the negated ones.
    TeamsPerTask(QStringLiteral("natPk"), 2);
    // The rerun gives the same 1700, and A keeps 600, even though task 2 still held its negated
    // result before the run.
    EXPECT_EQ(TeamRows().front().score, 1700.0);
    EXPECT_EQ(CDbl(PilotValue(a, QStringLiteral("pilCompetitionScore"))), 600.0);
}

// Per competition, each pilot counts with his total over all tasks: A 1500 and B 1400 give 2900
// with places 1 + 2. C's result is left as it is and the task stays unmarked, so this run negates
// nothing.
TEST_F(TeamScoring, PerCompetitionTheBestPilotsCountWithTheirTotals)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t a = NationPilot(QStringLiteral("A"), ger);
    const int32_t b = NationPilot(QStringLiteral("B"), ger);
    const int32_t c = NationPilot(QStringLiteral("C"), ger);
    const int32_t task = DirectTask({{a, 1500}, {b, 1400}, {c, 900}});
    Teams(QStringLiteral("natPk"), 2);
    EXPECT_EQ(TeamRows(), (std::vector<TeamRow>{{Clause("natPk", ger), "GER", 2900, 1 + 2, 1}}));
    EXPECT_EQ(Score(c, task), 900.0);
    EXPECT_FALSE(Marked(task));
}

TEST_F(TeamScoring, TeamSizeZeroOrNegativeCountsEveryPilot)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t a = NationPilot(QStringLiteral("A"), ger);
    const int32_t b = NationPilot(QStringLiteral("B"), ger);
    const int32_t c = NationPilot(QStringLiteral("C"), ger);
    const int32_t task = DirectTask({{a, 500}, {b, 400}, {c, 300}});
    // A size of 0 or below lets all three pilots count in both runs, 500 + 400 + 300 = 1200. With
    // nobody left out, the per-task run negates nothing and leaves the task unmarked.
    for (int32_t size : {0, -2}) {
        SCOPED_TRACE(size);
        TeamsPerTask(QStringLiteral("natPk"), size);
        EXPECT_EQ(TeamRows().front().score, 1200.0);
        EXPECT_EQ(Score(c, task), 300.0);
        EXPECT_FALSE(Marked(task));
        Teams(QStringLiteral("natPk"), size);
        EXPECT_EQ(TeamRows().front().score, 1200.0);
    }
}

// With size 2, A counts and only one of B and C, both at 400, can count. B, added before C, keeps
// his score and C's is negated.
TEST_F(TeamScoring, EqualScoresAtTheCutOffAreDecidedByThePilotKey)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t a = NationPilot(QStringLiteral("A"), ger);
    const int32_t b = NationPilot(QStringLiteral("B"), ger);
    const int32_t c = NationPilot(QStringLiteral("C"), ger);
    // C's result is written first, so the file alone would not put B before C.
    const int32_t task = DirectTask({{c, 400}, {a, 500}, {b, 400}});
    TeamsPerTask(QStringLiteral("natPk"), 2);
    EXPECT_EQ(Score(b, task), 400.0);
    EXPECT_EQ(Score(c, task), -400.0);
}

// The same tie in the competition run: B and C both total 400 with different place sums. Where
// the formula splits equal totals by the place sum, C is placed before B and counts with his
// places, whatever the order of the keys; where it does not, both share a place and the lower
// key, B, counts.
TEST_F(TeamScoring, EqualTotalsAtTheCutOffOfTheCompetitionRunAreDecidedByTheBetterPlace)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t fra = AddNation(QStringLiteral("FRA"));
    const int32_t a = NationPilot(QStringLiteral("A"), ger);
    const int32_t b = NationPilot(QStringLiteral("B"), ger);
    const int32_t c = NationPilot(QStringLiteral("C"), ger);
    const int32_t d = NationPilot(QStringLiteral("D"), fra);
    DirectTask({{c, 300}, {d, 200}, {b, 100}, {a, 500}}); // places A1 C2 D3 B4
    DirectTask({{c, 100}, {b, 300}, {a, 500}});           // places A1 B2 C3
    // Place sums are B 4 + 2 = 6 and C 2 + 3 = 5, both with totals of 400; A has 1000 with place
    // sum 1 + 1 = 2.
    const auto places = [&](int32_t pilot) { return CLng(PilotValue(pilot, QStringLiteral("pilTaskPlaceSum"))); };
    struct Case {
        const char* parameter;
        bool cCounts;
    };
    for (const Case& tie : {Case{"", false}, Case{"split", true}}) {
        SCOPED_TRACE(tie.parameter);
        UseFormula(FakeFormula::ID, QLatin1String(tie.parameter));
        Teams(QStringLiteral("natPk"), 2);
        // These ASSERTs check that the tie is set up as intended before the team row is compared.
        ASSERT_EQ(CDbl(PilotValue(b, QStringLiteral("pilCompetitionScore"))), 400.0);
        ASSERT_EQ(CDbl(PilotValue(c, QStringLiteral("pilCompetitionScore"))), 400.0);
        ASSERT_EQ(places(b), 6);
        ASSERT_EQ(places(c), 5);
        const std::vector<TeamRow> rows = TeamRows();
        ASSERT_FALSE(rows.empty());
        // A always counts with 1000. The second member adds 400 and his own place sum: 2 + 5 = 7
        // with split, or 2 + 6 = 8 without.
        EXPECT_EQ(rows.front(),
                  (TeamRow{Clause("natPk", ger), "GER", 1000 + 400, places(a) + places(tie.cCounts ? c : b), 1}));
    }
}

// Team size 1 over origins. The two origins named North stay two teams, told apart by their
// clauses. Pilots of the unnamed origin, pilots without an origin and pilots with oriPk 0 make no
// team row.
TEST_F(TeamScoring, PilotsWithoutATeamValueOrTeamNameBelongToNoTeam)
{
    const int32_t north1 = AddOrigin(Variant(QStringLiteral("North")));
    const int32_t north2 = AddOrigin(Variant(QStringLiteral("North")));
    const int32_t aosta = AddOrigin(Variant(QStringLiteral("Val d'Aosta")));
    const int32_t unnamed = AddOrigin(Variant::Null());
    const int32_t p1 = AddPilot(QStringLiteral("N1"), {{"oriPk", Variant(north1)}});
    const int32_t p2 = AddPilot(QStringLiteral("N2"), {{"oriPk", Variant(north2)}});
    const int32_t p3 = AddPilot(QStringLiteral("V"), {{"oriPk", Variant(aosta)}});
    const int32_t u1 = AddPilot(QStringLiteral("U1"), {{"oriPk", Variant(unnamed)}});
    const int32_t u2 = AddPilot(QStringLiteral("U2"), {{"oriPk", Variant(unnamed)}});
    const int32_t none1 = AddPilot(QStringLiteral("none1"));
    const int32_t none2 = AddPilot(QStringLiteral("none2"));
    const int32_t zero1 = AddPilot(QStringLiteral("zero1"), {{"oriPk", Variant(int32_t(0))}});
    const int32_t zero2 = AddPilot(QStringLiteral("zero2"), {{"oriPk", Variant(int32_t(0))}});
    const int32_t task = DirectTask(
        {{p1, 100}, {p2, 200}, {p3, 300}, {u1, 50}, {u2, 40}, {none1, 30}, {none2, 20}, {zero1, 10}, {zero2, 5}});
    TeamsPerTask(QStringLiteral("oriPk"), 1);
    // Each team has one pilot, so its place sum is that pilot's task place: V 1, N2 2, N1 3.
    EXPECT_EQ(TeamRows(), (std::vector<TeamRow>{{Clause("oriPk", aosta), "Val d'Aosta", 300, 1, 1},
                                                {Clause("oriPk", north2), "North", 200, 2, 2},
                                                {Clause("oriPk", north1), "North", 100, 3, 3}}));
    // Each of these is the second pilot of its group; it would be negated at size 1 if the group
    // formed a team, and it stays positive.
    for (int32_t pilot : {u2, none2, zero2})
        EXPECT_GT(Score(pilot, task), 0.0) << pilot;
}

TEST_F(TeamScoring, AttributeTeamsAreNamedByTheValueAndKeepTheirSlot)
{
    const int32_t blue = AddAttributeValue(QStringLiteral("Blue"));
    const int32_t a = AddPilot(QStringLiteral("A"), {{"avaPk3", Variant(blue)}});
    DirectTask({{a, 100}});
    // The team is named by the text of the attribute value, and GetTeamName gives the same name
    // back from the stored clause.
    Teams(QStringLiteral("avaPk3"), 0);
    EXPECT_EQ(TeamRows(), (std::vector<TeamRow>{{Clause("avaPk3", blue), "Blue", 100, 1, 1}}));
    EXPECT_EQ(modResult::GetTeamName(Db(), Clause("avaPk3", blue)), QStringLiteral("Blue"));
}

TEST_F(TeamScoring, EqualTeamScoresShareAPlaceUnlessSplitByPlaces)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t fra = AddNation(QStringLiteral("FRA"));
    const int32_t ita = AddNation(QStringLiteral("ITA"));
    const int32_t g1 = NationPilot(QStringLiteral("G1"), ger);
    const int32_t g2 = NationPilot(QStringLiteral("G2"), ger);
    const int32_t f1 = NationPilot(QStringLiteral("F1"), fra);
    const int32_t f2 = NationPilot(QStringLiteral("F2"), fra);
    const int32_t i1 = NationPilot(QStringLiteral("I1"), ita);
    // GER 600 + 100 with places 1 + 5, FRA 400 + 300 with places 3 + 4, ITA 500.
    DirectTask({{g1, 600}, {g2, 100}, {f1, 400}, {f2, 300}, {i1, 500}});
    // GER 700 and FRA 700 share place 1, and ITA gets place 3, not 2, because the shared place
    // uses up two places; TeamRows returns the tied rows in clause order.
    Teams(QStringLiteral("natPk"), 0);
    std::vector<TeamRow> rows = TeamRows();
    EXPECT_EQ(rows[0].place, 1);
    EXPECT_EQ(rows[1].place, 1);
    EXPECT_EQ(rows[2].name, QStringLiteral("ITA"));
    EXPECT_EQ(rows[2].place, 3);

    // Split: GER's 1 + 5 beats FRA's 3 + 4.
    UseFormula(FakeFormula::ID, QStringLiteral("split"));
    // With the split parameter, the lower place sum wins the tie on equal scores.
    Teams(QStringLiteral("natPk"), 0);
    rows = TeamRows();
    EXPECT_EQ(rows[0].name, QStringLiteral("GER"));
    EXPECT_EQ(rows[0].placeSum, 6);
    EXPECT_EQ(rows[1].name, QStringLiteral("FRA"));
    // FRA now holds place 2 alone instead of sharing place 1.
    EXPECT_EQ(rows[1].place, 2);
}

TEST_F(TeamScoring, NoSelectedPilotOrNoResultGivesAnEmptyTeamResult)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t a = NationPilot(QStringLiteral("A"), ger);
    const int32_t task = DirectTask({{a, 100}});
    Teams(QStringLiteral("natPk"), 0);
    ASSERT_EQ(TeamRows().size(), 1u);

    // No pilot here has pilSex 3, so the filter selects nobody, and each run leaves the team table
    // empty, clearing the row written just before.
    Teams(QStringLiteral("natPk"), 0, QStringLiteral("pilSex=3"));
    EXPECT_TRUE(TeamRows().empty());
    TeamsPerTask(QStringLiteral("natPk"), 2, QStringLiteral("pilSex=3"));
    EXPECT_TRUE(TeamRows().empty());

    // A task whose results are gone adds nothing to the team.
    const int32_t empty = AddTask(QStringLiteral("RACE"), QStringLiteral("DIRECT"));
    // With every result of the new task deleted, GER's row comes from the first task alone: 100,
    // place sum 1, place 1.
    Execute(QStringLiteral("DELETE FROM tblResult WHERE tasPk = ?1"), {Variant(empty)});
    TeamsPerTask(QStringLiteral("natPk"), 2);
    EXPECT_EQ(TeamRows(), (std::vector<TeamRow>{{Clause("natPk", ger), "GER", 100, 1, 1}}));
    // The run marks the emptied task as well as the task that has a result.
    EXPECT_TRUE(Marked(empty));
    EXPECT_TRUE(Marked(task));
}

TEST_F(TeamScoring, AFailureWhileNegatingLeavesTheTaskMarked)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t a = NationPilot(QStringLiteral("A"), ger);
    const int32_t b = NationPilot(QStringLiteral("B"), ger);
    const int32_t task = DirectTask({{a, 500}, {b, 300}});
    // The trigger refuses any update that makes resScore negative, so negating B's 300, GER's
    // second result at size 1, fails.
    Execute(QStringLiteral("CREATE TRIGGER refuseNegation BEFORE UPDATE OF resScore ON tblResult "
                           "WHEN NEW.resScore < 0 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(TeamsPerTask(QStringLiteral("natPk"), 1), Automation::Error);
    // After the error, the task is still marked, and B's score below is unchanged at 300.
    EXPECT_TRUE(Marked(task));
    EXPECT_EQ(Score(b, task), 300.0);
}

// The team table a per-task team list writes back after its pass is written whole or not at all:
// a row refused part-way leaves the table as it stood, not emptied and cut after the rows before.
TEST_F(TeamScoring, TheTeamTableWrittenBackIsWrittenWholeOrNotAtAll)
{
    const int32_t ger = AddNation(QStringLiteral("GER"));
    const int32_t fra = AddNation(QStringLiteral("FRA"));
    const int32_t ita = AddNation(QStringLiteral("ITA"));
    DirectTask({{NationPilot(QStringLiteral("A"), ger), 500}, {NationPilot(QStringLiteral("B"), fra), 300},
                {NationPilot(QStringLiteral("C"), ita), 100}});
    // With size 1, each nation's single pilot forms a team, so there are three rows, which
    // ReadTeamTable then takes as a whole.
    Teams(QStringLiteral("natPk"), 1);
    const std::vector<TeamRow> before = TeamRows();
    ASSERT_EQ(before.size(), 3u);
    const modResult::TeamTable table = modResult::ReadTeamTable(Db());

    // Refusing only FRA's row makes the write fail part-way through the table, and the rows must
    // still equal those read before.
    Execute(QStringLiteral("CREATE TRIGGER refuseTeam BEFORE INSERT ON tblTeamScoring WHEN NEW.temName = 'FRA' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(modResult::WriteTeamTable(Db(), table), Automation::Error);
    EXPECT_EQ(TeamRows(), before);

    // With the trigger gone, writing the same table into an emptied table gives back the rows read
    // before, so a table read and written again is unchanged.
    Execute(QStringLiteral("DROP TRIGGER refuseTeam"));
    Execute(QStringLiteral("DELETE FROM tblTeamScoring"));
    modResult::WriteTeamTable(Db(), table);
    EXPECT_EQ(TeamRows(), before);
}

TEST_F(TeamScoring, TeamNamesThatCannotBeRead)
{
    const int32_t nameless = AddNation(QStringLiteral("X"));
    Execute(QStringLiteral("UPDATE tblNation SET natCode3 = NULL WHERE natPk = ?1"), {Variant(nameless)});
    // A nation with a null natCode3 raises invalid use of null; a key with no nation raises team
    // not found; a clause with OR is refused by the scoring filter check.
    EXPECT_VB_ERROR(modResult::GetTeamName(Db(), Clause("natPk", nameless)), Automation::errInvalidUseOfNull);
    EXPECT_VB_ERROR(modResult::GetTeamName(Db(), Clause("natPk", 999999)), modResult::enumErrorTeamNotFound);
    EXPECT_VB_ERROR(modResult::GetTeamName(Db(), QStringLiteral("natPk=1 OR 1=1")),
                    modScoringFilter::enumErrorScoringFilter);
    const int32_t origin = AddOrigin(Variant::Null());
    // An origin whose name is null gives an empty name instead of an error.
    EXPECT_EQ(modResult::GetTeamName(Db(), Clause("oriPk", origin)), QString());
}

} // namespace
