// The task scoring run: when it recomputes and when it skips, what it reports to the progress
// window and how Cancel and failures leave the task, pilot filters, penalties and direct scores.
#include "RunsFixture.h"

#include "VBAssert.h"

using Automation::CBool;
using Automation::CDbl;
using Automation::CLng;
using Automation::CStr;
using Automation::Variant;
using RunsTest::Fields;

namespace {

class TaskScoring : public RunsTest::CompetitionFixture {
protected:
    // A 100 km race from 0/0 to 100/0; A lands at 87.3 km (873 points with the fake formula), B
    // at 50 and C at 20; A is a man (pilSex 1), B and C are women (2).
    void SetUp() override
    {
        task = AddTask();
        AddPlaneTurnpoint(task, 0, 0, 0);
        AddPlaneTurnpoint(task, 1, 100, 0);
        a = Flyer(QStringLiteral("A"), 1, 87.3);
        b = Flyer(QStringLiteral("B"), 2, 50);
        c = Flyer(QStringLiteral("C"), 2, 20);
    }

    int32_t Flyer(const QString& name, int sex, double distance)
    {
        const int32_t pilot = AddPilot(name, {{"pilSex", Variant(int32_t(sex))}});
        SetResult(pilot, task,
                  {{"resStatus", Variant("LO")},
                   {"resTurnpointsReached", Variant(int32_t(0))},
                   {"resPositionType", Variant("SWG")},
                   {"resPositionEastings", Variant(distance)},
                   {"resPositionNorthings", Variant(0.0)}});
        return pilot;
    }

    double Score(int32_t pilot) { return CDbl(ResultValue(pilot, task, QStringLiteral("resScore"))); }
    int32_t Place(int32_t pilot) { return CLng(ResultValue(pilot, task, QStringLiteral("resPlace"))); }
    bool Marked() { return CBool(TaskValue(task, QStringLiteral("tasNeedsComputing"))); }

    // The calls of the last run, Init excluded.
    QStringList Calls()
    {
        QStringList calls = Calculator().log;
        Calculator().log.clear();
        calls.removeIf([](const QString& call) { return call.startsWith(QLatin1String("Init")); });
        return calls;
    }

    QList<double> Percents()
    {
        const QList<double> percents = progress.percents;
        progress.percents.clear();
        return percents;
    }
    QList<int> Shows()
    {
        const QList<int> shows = progress.shows;
        progress.shows.clear();
        return shows;
    }

    int32_t task = 0, a = 0, b = 0, c = 0;
};

TEST_F(TaskScoring, ARunComputesPlacesAndClearsTheMark)
{
    ScoreTask(task);
    EXPECT_EQ(Calls(), (QStringList{"ComputeTask 3", "DoPlacing 3"}));
    EXPECT_EQ(Percents(), (QList<double>{20, 40, 60, 80, 100}));
    EXPECT_EQ(Shows(), QList<int>{1}) << "the window shows once its first line is set";
    EXPECT_EQ(progress.texts, QStringList{QStringLiteral("Computing task Task %1").arg(task)});
    EXPECT_EQ(CDbl(TaskValue(task, QStringLiteral("tasDistance"))), 100.0);
    EXPECT_EQ(Score(a), 873.0);
    EXPECT_EQ(Score(b), 500.0);
    EXPECT_EQ((QList<int32_t>{Place(a), Place(b), Place(c)}), (QList<int32_t>{1, 2, 3}));
    EXPECT_FALSE(Marked());
    EXPECT_EQ(TaskValue(task, QStringLiteral("tasLastPilotFilter")), Variant(QString()));
    EXPECT_EQ(Calculator().log, QStringList());
}

// The formula gets the competition's attribute values with every run, computed or skipped, to
// check a file of its own against them.
TEST_F(TaskScoring, ARunHandsTheFormulaTheCompetitionsAttributeValues)
{
    Execute(QStringLiteral("INSERT INTO tblAttribute (attPk, attName) VALUES (2, 'LICENCE')"));
    Execute(QStringLiteral("INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (5, 2, 'ADVANCED'), "
                           "(3, 2, 'BASIC')"));
    for (const char* run : {"computed", "skipped"}) {
        SCOPED_TRACE(run);
        ScoreTask(task);
        EXPECT_EQ(Calculator().attributeValues, (QStringList{"3 LICENCE BASIC", "5 LICENCE ADVANCED"}));
    }
}

TEST_F(TaskScoring, AnUnchangedTaskIsSkippedForTheSamePilotGroupOnly)
{
    struct Run {
        const char* filter;
        bool scoreAllPilots;
        QStringList calls;
        QList<double> percents;
    };
    const Run runs[] = {
        {"", true, {"ComputeTask 3", "DoPlacing 3"}, {20, 40, 60, 80, 100}},
        {"", true, {"ComputePreValues 3", "DoPlacing 3"}, {100}},
        // Only the women now: another group.
        {"pilSex = 2", false, {"ComputeTask 2", "DoPlacing 2"}, {20, 40, 60, 80, 100}},
        {"pilSex=2", false, {"ComputePreValues 2", "DoPlacing 2"}, {100}},
        // All pilots, by an empty filter: another group again.
        {"", false, {"ComputeTask 3", "DoPlacing 3"}, {20, 40, 60, 80, 100}},
        // Scoring all pilots with a filter is the same group as an empty filter.
        {"pilSex=1", true, {"ComputePreValues 3", "DoPlacing 1"}, {100}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(run.filter)).arg(run.scoreAllPilots).toStdString());
        ScoreTask(task, QLatin1String(run.filter), run.scoreAllPilots);
        EXPECT_EQ(Calls(), run.calls);
        // Only a run that computes shows the window; a skip is over too quickly for one.
        EXPECT_EQ(Shows(), run.percents.size() > 1 ? QList<int>{1} : QList<int>());
        EXPECT_EQ(Percents(), run.percents);
        EXPECT_FALSE(Marked());
    }
}

TEST_F(TaskScoring, AnEmptyOrForeignMarkMeansRecompute)
{
    ScoreTask(task);
    Calls();
    const Fields marks[] = {
        {{"tasNeedsComputing", Variant(true)}},
        {{"tasNeedsComputing", Variant::Null()}},
        {{"tasNeedsComputing", Variant(false)}, {"tasLastPilotFilter", Variant::Null()}},
        {{"tasNeedsComputing", Variant(false)}, {"tasLastPilotFilter", Variant("pilSex=1")}},
    };
    for (const Fields& mark : marks) {
        SetTask(task, mark);
        ScoreTask(task);
        EXPECT_EQ(Calls(), (QStringList{"ComputeTask 3", "DoPlacing 3"}));
    }
}

TEST_F(TaskScoring, NothingToScoreWritesNothing)
{
    ScoreTask(task, QStringLiteral("pilSex=3"), false);
    EXPECT_EQ(Calls(), QStringList());
    EXPECT_EQ(Percents(), QList<double>{100});
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(TaskValue(task, QStringLiteral("tasDistance")).IsNull());
    EXPECT_TRUE(ResultValue(a, task, QStringLiteral("resDistance")).IsNull());

    const int32_t empty = AddTask(); // added after the pilots' rows: a task without results
    Execute(QStringLiteral("DELETE FROM tblResult WHERE tasPk = ?1"), {Variant(empty)});
    ScoreTask(empty);
    EXPECT_EQ(Percents(), QList<double>{100});
    EXPECT_TRUE(CBool(TaskValue(empty, QStringLiteral("tasNeedsComputing"))));
}

TEST_F(TaskScoring, AllPilotsComputedOnlyTheFilteredPlaced)
{
    Execute(QStringLiteral("UPDATE tblResult SET resPlace = 9"));
    ScoreTask(task, QStringLiteral("pilSex=2"), true);
    EXPECT_EQ(Calls(), (QStringList{"ComputeTask 3", "DoPlacing 2"}));
    EXPECT_EQ(Score(a), 873.0);
    EXPECT_EQ(Place(a), 9);
    EXPECT_EQ(Place(b), 1);
    EXPECT_EQ(Place(c), 2);
}

TEST_F(TaskScoring, PenaltiesInPercentOfTheBestScoreAndInPoints)
{
    const int32_t d = Flyer(QStringLiteral("D"), 2, 60);
    const int32_t e = Flyer(QStringLiteral("E"), 2, 40);
    SetResult(a, task, {{"resPenaltyType", Variant(int32_t(0))}, {"resPenaltyValue", Variant(10.0)}});
    SetResult(b, task, {{"resPenaltyType", Variant(int32_t(0))}, {"resPenaltyValue", Variant(10.0)}});
    SetResult(c, task, {{"resPenaltyType", Variant(int32_t(1))}, {"resPenaltyValue", Variant(300.0)}});
    SetResult(d, task, {{"resPenaltyValue", Variant(0.0)}, {"resPenaltyValueAbsolute", Variant(55.0)}});
    SetResult(e, task, {{"resPenaltyValue", Variant(5.0)}});
    ScoreTask(task);

    struct Expected {
        int32_t pilot;
        double score;
        Variant absolute;
    };
    const Expected expected[] = {
        {a, 786, Variant(87.0)}, // 10 % of its own 873, taken before it was penalised
        {b, 413, Variant(87.0)}, // 10 % of 873: 87.3, rounded to whole points
        {c, 0, Variant(300.0)},  // more points than the score: 0, the whole penalty recorded
        {d, 600, Variant(55.0)}, // no penalty: score and recorded penalty unchanged
        {e, 395, Variant(5.0)},  // an empty penalty type counts as points
    };
    for (const Expected& x : expected) {
        EXPECT_EQ(Score(x.pilot), x.score) << x.pilot;
        EXPECT_EQ(ResultValue(x.pilot, task, QStringLiteral("resPenaltyValueAbsolute")), x.absolute) << x.pilot;
    }
    EXPECT_EQ(Place(a), 1);
    EXPECT_EQ(Place(d), 2);

    // Among the women only, the best score is D's 600.
    ScoreTask(task, QStringLiteral("pilSex=2"), false);
    EXPECT_EQ(Score(b), 440.0);
    EXPECT_EQ(Score(a), 786.0); // not part of this run
}

TEST_F(TaskScoring, EmptyScoresCountAsZero)
{
    const auto rsResults = std::make_shared<Dao::Recordset>(Db().DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM doResult WHERE tasPk = ?1"), Dao::dbOpenDynaset, {Variant(task)}));
    SetResult(a, task, {{"resPenaltyType", Variant(int32_t(0))}, {"resPenaltyValue", Variant(10.0)}});
    SetResult(b, task, {{"resPenaltyType", Variant(int32_t(1))}, {"resPenaltyValue", Variant(10.0)}});
    rsResults->Requery();
    modResult::ApplyPenalties(*rsResults, Calculator());
    EXPECT_EQ(Score(a), 0.0);
    EXPECT_EQ(ResultValue(a, task, QStringLiteral("resPenaltyValueAbsolute")), Variant(0.0));
    EXPECT_EQ(ResultValue(b, task, QStringLiteral("resPenaltyValueAbsolute")), Variant(10.0));
    EXPECT_TRUE(rsResults->EOF_());
    rsResults->Close();
}

TEST_F(TaskScoring, DirectScoresAreRoundedAndPlaced)
{
    SetTask(task, {{"tasResultsType", Variant("DIRECT")}});
    SetResult(a, task, {{"resDirectScore", Variant(812.5)}});
    SetResult(b, task, {{"resDirectScore", Variant(813.5)}});
    SetResult(c, task, {{"resDirectScore", Variant::Null()}});
    ScoreTask(task);
    EXPECT_EQ(Calls(), QStringList{"DoPlacing 3"});
    EXPECT_EQ(Percents(), (QList<double>{20, 80, 100}));
    EXPECT_EQ(Score(a), 812.0);
    EXPECT_EQ(Score(b), 814.0);
    EXPECT_EQ(Score(c), 0.0);
    EXPECT_EQ(Place(b), 1);
    EXPECT_TRUE(ResultValue(a, task, QStringLiteral("resDistance")).IsNull());
    EXPECT_TRUE(TaskValue(task, QStringLiteral("tasDistance")).IsNull());

    ScoreTask(task);
    EXPECT_EQ(Calls(), QStringList{"DoPlacing 3"});
    EXPECT_EQ(Percents(), QList<double>{100});
}

// A pilot without a flight scores nothing in either kind of task, whatever bonus or score his
// greyed boxes keep; the kept numbers stay stored for when his status is set back.
TEST_F(TaskScoring, APilotWithoutAFlightScoresNothingWhateverHisBoxesKeep)
{
    struct Row {
        const char* status;
        int32_t penaltyType; // -1: none
        double kept;         // the bonus or penalty, or the direct score
        double computed, direct; // the score in the computed and in the direct task
    };
    const Row rows[] = {
        {"DNF", 1, -50, 0, 0},   // a bonus in points
        {"ABS", 0, -100, 0, 0},  // a bonus of all the best score
        {"NYP", 1, -1000, 0, 0},
        {"", -1, -50, 0, 0},     // no status at all: not yet processed
        {"dnf ", 1, -50, 0, 0},  // as an older file may spell it
        {"DNF", 1, 50, 0, 0},    // a penalty takes nothing off a score of nothing
    };
    for (const bool direct : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.status) + (direct ? " direct" : " computed"));
            SetTask(task, {{"tasResultsType", Variant(direct ? "DIRECT" : "COMPUTE")}, {"tasNeedsComputing", Variant(true)}});
            // A with the best score, B second, as computed or entered; C's row is the one without
            // a flight.
            SetResult(a, task, {{"resDirectScore", Variant(873.0)}});
            SetResult(b, task, {{"resDirectScore", Variant(500.0)}});
            SetResult(c, task,
                      {{"resStatus", Variant(row.status)},
                       {"resPenaltyType", row.penaltyType < 0 ? Variant::Null() : Variant(row.penaltyType)},
                       {"resPenaltyValue", Variant(direct ? 0.0 : row.kept)},
                       {"resDirectScore", Variant(direct ? -row.kept * 10 : 0.0)},
                       {"resPenaltyValueAbsolute", Variant::Null()}});
            ScoreTask(task);
            EXPECT_EQ(Score(c), direct ? row.direct : row.computed);
            EXPECT_EQ(Place(c), 3) << "after every pilot who flew";
            EXPECT_EQ(Score(a), 873.0);
            EXPECT_EQ(Place(a), 1);
            if (!direct)
                EXPECT_EQ(ResultValue(c, task, QStringLiteral("resPenaltyValueAbsolute")), Variant(0.0))
                    << "nothing taken off";
            EXPECT_EQ(CDbl(ResultValue(c, task, direct ? QStringLiteral("resDirectScore")
                                                       : QStringLiteral("resPenaltyValue"))),
                      direct ? -row.kept * 10 : row.kept)
                << "the number typed stays stored";
        }
    }
    // Flown again, the kept bonus counts.
    SetTask(task, {{"tasResultsType", Variant("COMPUTE")}, {"tasNeedsComputing", Variant(true)}});
    SetResult(c, task, {{"resStatus", Variant("LO")}, {"resPenaltyType", Variant(int32_t(1))},
                        {"resPenaltyValue", Variant(-50.0)}});
    ScoreTask(task);
    EXPECT_EQ(Score(c), 250.0);
}

// A file scored while a kept bonus still counted holds a score for a pilot without a flight: the
// next run scores the task again rather than keep it, though nothing marked the task.
TEST_F(TaskScoring, AStoredScoreOfAPilotWithoutAFlightIsScoredAgain)
{
    for (const char* type : {"COMPUTE", "DIRECT"}) {
        SCOPED_TRACE(type);
        SetTask(task, {{"tasResultsType", Variant(type)}});
        SetResult(a, task, {{"resDirectScore", Variant(873.0)}});
        SetResult(b, task, {{"resDirectScore", Variant(500.0)}});
        SetResult(c, task, {{"resStatus", Variant("DNF")}, {"resDirectScore", Variant(640.0)}});
        ScoreTask(task);
        Calls();
        ASSERT_FALSE(Marked());
        Execute(QStringLiteral("UPDATE tblResult SET resScore = 50, resPlace = 1 WHERE pilPk = ?1"), {Variant(c)});
        ScoreTask(task);
        EXPECT_EQ(Score(c), 0.0);
        EXPECT_EQ(Place(c), 3);
        EXPECT_EQ(Calls().contains(QStringLiteral("ComputeTask 3")), QLatin1String(type) == QLatin1String("COMPUTE"));
        // Scored as the rules have it, the task is skipped again.
        ScoreTask(task);
        EXPECT_EQ(Calls().size(), 1 + (QLatin1String(type) == QLatin1String("COMPUTE") ? 1 : 0));
    }
}

TEST_F(TaskScoring, AnUnknownResultsTypeIsRefusedAndTheMarkKept)
{
    SetTask(task, {{"tasResultsType", Variant("MANUAL")}});
    EXPECT_VB_ERROR(ScoreTask(task), modResult::enumErrorResultsType);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(Calls(), QStringList());
    SetTask(task, {{"tasNeedsComputing", Variant(false)}, {"tasLastPilotFilter", Variant("")}});
    EXPECT_VB_ERROR(ScoreTask(task), modResult::enumErrorResultsType);
}

TEST_F(TaskScoring, CancelLeavesTheFileAsBeforeTheRunAndTheTaskMarked)
{
    // Scored once, then a pilot's landing moves: the task is marked and scored again.
    ScoreTask(task);
    SetResult(b, task, {{"resPositionEastings", Variant(60.0)}});
    SetTask(task, {{"tasNeedsComputing", Variant(true)}});
    for (const double at : {40.0, 60.0, 100.0}) {
        SCOPED_TRACE(at);
        RunsTest::RecordingProgress cancelling;
        cancelling.cancelAtPercent = at;
        EXPECT_VB_ERROR(modResult::ScoreTask(Services(), Db(), task, QString(), true, cancelling),
                        Automation::errCancelled);
        EXPECT_TRUE(Marked());
        EXPECT_EQ(CDbl(ResultValue(b, task, QStringLiteral("resDistance"))), 50.0) << "half a task scored";
        EXPECT_EQ(Score(b), 500.0);
        EXPECT_EQ(Place(b), 2);
    }
    // The run closed what it opened: the file closes and opens again.
    Reopen();
    RunsTest::RecordingProgress again;
    modResult::ScoreTask(Services(), Db(), task, QString(), true, again);
    EXPECT_FALSE(Marked());
    EXPECT_EQ(CDbl(ResultValue(b, task, QStringLiteral("resDistance"))), 60.0);
}

TEST_F(TaskScoring, AFormulaFailureIsPassedOnUnchanged)
{
    Calculator().failInComputeTask = true;
    try {
        ScoreTask(task);
        FAIL() << "no error";
    } catch (const Automation::Error& e) {
        EXPECT_EQ(e.Number(), Automation::vbObjectError + 999);
        EXPECT_EQ(e.Source(), QStringLiteral("Fake.ComputeTask"));
        EXPECT_EQ(e.Description(), QStringLiteral("the formula failed"));
    }
    EXPECT_TRUE(Marked());
    EXPECT_EQ(CDbl(ResultValue(a, task, QStringLiteral("resDistance"))), 87.3);
}

// Any other exception becomes the program's own internal error, with the run as its source.
TEST_F(TaskScoring, AForeignExceptionLeavesTheRunAsTheProgramsOwnError)
{
    Calculator().failForeignInComputeTask = true;
    try {
        ScoreTask(task);
        FAIL() << "no error";
    } catch (const Automation::Error& e) {
        EXPECT_EQ(e.Number(), Automation::errInternal);
        EXPECT_EQ(e.Source(), QStringLiteral("Vexal.modResult.ScoreTask"));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("vector::reserve"))) << e.Description().toStdString();
    }
    EXPECT_TRUE(Marked());
}

TEST_F(TaskScoring, AFormulaThatIsNotLoadedOrATaskThatIsNotThere)
{
    UseFormula(12345);
    EXPECT_VB_ERROR(ScoreTask(task), Automation::errInvalidProcedureCall);
    EXPECT_TRUE(Marked());
    UseFormula(FakeFormula::ID);
    EXPECT_VB_ERROR(ScoreTask(task + 100), modResult::enumErrorTaskNotFound);
}

} // namespace
