// The condition texts of the scoring runs: what the scoring dialog builds is accepted and rebuilt,
// anything else is refused before it reaches a statement, and a run refuses it before it writes.
#include "RunsFixture.h"

#include <modScoringFilter.h>

#include "VBAssert.h"

using Automation::Variant;
using modScoringFilter::enumErrorScoringFilter;

namespace {

struct Accepted {
    const char* text;
    const char* rebuilt;
};

TEST(ScoringFilter, PilotFiltersOfTheDialogAreRebuilt)
{
    const Accepted cases[] = {
        {"", ""},
        {"   ", ""},
        {"natPk=3", "natPk=3"},
        {"natPk = 3", "natPk=3"},
        {"oriPk=2 AND pilSex=1 AND gliFAIClass=1", "oriPk=2 AND pilSex=1 AND gliFAIClass=1"},
        {"NATPK=3 and avaPk4=12", "natPk=3 AND avaPk4=12"},
        {"avaPk1=7 OR avaPk2 =8", "avaPk1=7 OR avaPk2=8"},
        {"pilSex='1'", "pilSex='1'"},
        {"natPk='O''Neill'", "natPk='O''Neill'"},
        {"pilSex=-1", "pilSex=-1"},
    };
    for (const Accepted& c : cases)
        EXPECT_EQ(modScoringFilter::PilotFilter(QString::fromUtf8(c.text)), QString::fromUtf8(c.rebuilt)) << c.text;
}

TEST(ScoringFilter, EverythingElseIsRefused)
{
    const char* pilotFilters[] = {
        "natPk=3; DELETE FROM tblPilot",
        "natPk=3 OR 1=1",
        "natPk=3 --",
        "pilLastName='x'",
        "natPk IN (1,2)",
        "natPk=(SELECT 1)",
        "natPk=3 AND",
        "natPk=3ANDpilSex=1",
        "natPk=3 AND(pilSex=1)",
        "natPk='open",
        "natPk=3.5",
        "natPk=99999999999",
        "natPk==3",
        "tasPk=1",
    };
    for (const char* text : pilotFilters)
        EXPECT_VB_ERROR(modScoringFilter::PilotFilter(QString::fromUtf8(text)), enumErrorScoringFilter);

    const char* taskFilters[] = {"tasPk=1 AND tasPk=2", "tasPk='1'", "natPk=1", "tasPk=1 OR 1=1", "tasPk=1)"};
    for (const char* text : taskFilters)
        EXPECT_VB_ERROR(modScoringFilter::TaskFilterKeys(QString::fromUtf8(text)), enumErrorScoringFilter);

    const char* criteria[] = {"", "pilSex", "natPk, pilPk", "natPk DESC", "manPk"};
    for (const char* text : criteria)
        EXPECT_VB_ERROR(modScoringFilter::TeamCriterion(QString::fromUtf8(text)), enumErrorScoringFilter);

    const char* clauses[] = {"natPk=1 OR natPk=2", "natPk='1'", "pilSex=1", "natPk"};
    for (const char* text : clauses)
        EXPECT_VB_ERROR(modScoringFilter::ParseTeamWhereClause(QString::fromUtf8(text)), enumErrorScoringFilter);
}

TEST(ScoringFilter, TaskFiltersGiveTheirKeysInOrder)
{
    EXPECT_EQ(modScoringFilter::TaskFilterKeys(QStringLiteral("tasPk = 4 OR tasPk = 9")), (QList<int32_t>{4, 9}));
    EXPECT_EQ(modScoringFilter::TaskFilterKeys(QStringLiteral("tasPk=9 or TASPK=4")), (QList<int32_t>{9, 4}));
    EXPECT_TRUE(modScoringFilter::TaskFilterKeys(QString()).isEmpty());
    EXPECT_EQ(modScoringFilter::TaskFilterText({1, 2}), QStringLiteral("tasPk=1 OR tasPk=2"));
    EXPECT_EQ(modScoringFilter::TeamCriterion(QStringLiteral("avapk3")), QStringLiteral("avaPk3"));
    const modScoringFilter::TeamClause clause = modScoringFilter::ParseTeamWhereClause(QStringLiteral("avaPk3=5"));
    EXPECT_EQ(clause.column, QStringLiteral("avaPk3"));
    EXPECT_EQ(clause.key, 5);
}

class FilterRuns : public RunsTest::CompetitionFixture {};

TEST_F(FilterRuns, RunsRefuseAFilterBeforeWritingAnything)
{
    const int32_t pilot = AddPilot(QStringLiteral("Pilot"));
    const int32_t task = AddTask();
    AddPlaneTurnpoint(task, 0, 0, 0);
    AddPlaneTurnpoint(task, 1, 10, 0);
    SetResult(pilot, task, {{"resStatus", Variant("GOAL")}});

    EXPECT_VB_ERROR(ScoreTask(task, QStringLiteral("natPk=1 OR 1=1")), enumErrorScoringFilter);
    EXPECT_VB_ERROR(ScoreCompetition(QStringLiteral("tasPk=1; DROP TABLE tblTask")), enumErrorScoringFilter);
    QString taskFilter;
    EXPECT_VB_ERROR(modResult::ScoreTeams(Services(), Db(), taskFilter, QString(), QStringLiteral("natPk;DELETE"), 0,
                                          true, progress),
                    enumErrorScoringFilter);
    EXPECT_VB_ERROR(modResult::ScoreTeamsPerTask(Services(), Db(), taskFilter, QString(), QStringLiteral("pilPk"), 0,
                                                 true, progress),
                    enumErrorScoringFilter);
    EXPECT_TRUE(Calculator().log.isEmpty());
    EXPECT_TRUE(progress.percents.isEmpty());
    EXPECT_TRUE(ResultValue(pilot, task, QStringLiteral("resDistance")).IsNull());
    EXPECT_TRUE(taskFilter.isEmpty());
}

} // namespace
