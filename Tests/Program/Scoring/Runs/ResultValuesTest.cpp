// The values of one flight as a scoring run stores them: distance that counts, distance flown,
// time, speed, end of speed section reached and the compute comment, for every status, course
// position, time window edge and task type; and the result preview, which stores nothing.
#include "RunsFixture.h"

#include "VBAssert.h"

#include <vector>

using Automation::CBool;
using Automation::CDbl;
using Automation::CLng;
using Automation::Variant;
using RunsTest::Time;

namespace {

// One flight as a row of the task: the fields up to esTime are written to the result row, and the
// fields from distance on are what scoring must store back for it.
struct Flight {
    const char* name;
    const char* status;
    std::optional<int> reached;
    const char* positionType; // null: none
    // SWG rows set easting and northing, ABS rows set absolute, and the CIR row sets circled. An
    // unset value is stored as Null, not 0, which the "no landing position" rows depend on.
    std::optional<double> easting, northing, absolute, circled;
    // Clock text in "hh:mm:ss" form, turned into a time value by Time; a null pointer leaves the
    // column Null.
    const char* ssTime;
    const char* esTime;
    // expected
    double distance, distanceReal;
    bool reachedES;
    // seconds is compared against resTime converted from days to seconds; speed follows the tasks'
    // kilometre units, e.g. 10 km in 3600 s is expected as 10.
    double seconds, speed;
    // The expected resCommentCompute, compared as an integer.
    int comment;
};

// Keeps an absent value distinct from zero: an empty optional becomes a database Null.
Variant Opt(const std::optional<double>& v)
{
    return v ? Variant(*v) : Variant::Null();
}

// Status and position type go in as Latin-1 text, or Null when the pointer is null.
Variant Text(const char* text)
{
    return text ? Variant(QString::fromLatin1(text)) : Variant::Null();
}

Variant TimeOrNull(const char* text)
{
    return text ? Time(text) : Variant::Null();
}

// Adds per-test minimum distance and a helper that writes, scores and checks a whole list of
// flights against one task.
class ResultValues : public RunsTest::CompetitionFixture {
protected:
    // A 5 km minimum. A flight that counts less than that gets distance 5 while distanceReal keeps
    // what was flown, e.g. "below the minimum" flies 3 and stores 5 and 3.
    void SetUp() override { Calculator().minimumDistance = 5; }

    // Each flight by a pilot of its own in the task; the task scored; every stored value checked.
    void ScoreFlights(int32_t task, const std::vector<Flight>& flights)
    {
        // pilots[i] belongs to flights[i]; the second loop relies on that pairing.
        std::vector<int32_t> pilots;
        for (const Flight& f : flights)
            pilots.push_back(AddPilot(QString::fromLatin1(f.name)));
        // All rows are written before the single ScoreTask call, so one scoring pass computes
        // every flight of the list.
        for (size_t i = 0; i < flights.size(); ++i) {
            const Flight& f = flights[i];
            SetResult(pilots[i], task,
                      {{"resStatus", Text(f.status)},
                       {"resTurnpointsReached", f.reached ? Variant(int32_t(*f.reached)) : Variant::Null()},
                       {"resPositionType", Text(f.positionType)},
                       {"resPositionEastings", Opt(f.easting)},
                       {"resPositionNorthings", Opt(f.northing)},
                       {"resPositionAbsolute", Opt(f.absolute)},
                       {"resPositionCirceled", Opt(f.circled)},
                       {"resSSTime", TimeOrNull(f.ssTime)},
                       {"resESTime", TimeOrNull(f.esTime)}});
        }
        ScoreTask(task);
        for (size_t i = 0; i < flights.size(); ++i) {
            const Flight& f = flights[i];
            // Tags every failed expectation with the flight's name, since one test checks many
            // flights.
            SCOPED_TRACE(f.name);
            // Reads the stored column back for this pilot and task after scoring.
            const auto value = [&](const char* column) { return ResultValue(pilots[i], task, QLatin1String(column)); };
            // A tolerance of 1e-9 allows no real rounding slack, so "absolute distance" (12.34
            // given, 12.3 expected) shows that the stored distance is kept to one decimal.
            EXPECT_NEAR(CDbl(value("resDistance")), f.distance, 1e-9);
            EXPECT_NEAR(CDbl(value("resDistanceReal")), f.distanceReal, 1e-9);
            EXPECT_EQ(CBool(value("resReachedES")), f.reachedES);
            // resTime is a fraction of a day: 12:00 to 15:00 is 0.125 day, times 86400 gives 10800
            // s. The 1e-3 tolerance only absorbs floating error.
            EXPECT_NEAR(CDbl(value("resTime")) * 86400, f.seconds, 1e-3);
            // The expected 3.33 for 10 km in 3 h, and 2.22 for 10 km in 4.5 h, hold under 1e-9
            // only if the stored speed is kept to two decimals.
            EXPECT_NEAR(CDbl(value("resSpeed")), f.speed, 1e-9);
            EXPECT_EQ(CLng(value("resCommentCompute")), f.comment);
        }
    }
};

// Start (SS) at 0/0, turnpoint 1 (ES) at 10/0, turnpoint 2 at 10/10, goal at 20/10: totals 0, 10,
// 20, 30; speed section 10 km; start window 12:00 to 13:00, end of speed section closing at 17:00.
TEST_F(ResultValues, RaceFlights)
{
    // The start window and the end-of-speed-section close are passed as time values; the window
    // edges decide which rows below get a time.
    const int32_t task = AddTask(QStringLiteral("RACE"), QStringLiteral("COMPUTE"),
                                 {{"tasSSOpen", Time("12:00:00")},
                                  {"tasSSClose", Time("13:00:00")},
                                  {"tasESClose", Time("17:00:00")}});
    // Turnpoint 0 carries the SS mark and turnpoint 1 the ES mark, so the speed section is the 10
    // km first leg.
    AddPlaneTurnpoint(task, 0, 0, 0, "SS");
    AddPlaneTurnpoint(task, 1, 10, 0, "ES");
    AddPlaneTurnpoint(task, 2, 10, 10);
    AddPlaneTurnpoint(task, 3, 20, 10);
    const char* SWG = "SWG";
    const char* ABS = "ABS";
    // Worked rows: "past end of speed section" reached 1 and lands at 10/4, so 10 + 4 = 14.
    // "farther than the leg" lands at 10/-30 yet is expected at 10, never below the reached
    // turnpoint. Reaching 3, or even 7, caps at 30. Start at 13:00 counts as late, while an end at
    // 17:00 exactly still counts, and one second later drops the time.
    ScoreFlights(task, {
        {"not yet processed", "NYP", 2, SWG, 6, 0, {}, {}, "12:00:00", "13:00:00", 0, 0, false, 0, 0, 0},
        {"did not fly", "DNF", {}, nullptr, {}, {}, {}, {}, nullptr, nullptr, 0, 0, false, 0, 0, 0},
        {"absent", "ABS", {}, nullptr, {}, {}, {}, {}, nullptr, nullptr, 0, 0, false, 0, 0, 0},
        {"unknown status", "XX", 1, SWG, 6, 0, {}, {}, nullptr, nullptr, 0, 0, false, 0, 0, 0},
        {"landed on the first leg", "LO", 0, SWG, 6, 0, {}, {}, "12:00:00", "13:00:00", 6, 6, false, 0, 0, 0},
        {"below the minimum", "LO", 0, SWG, 3, 0, {}, {}, nullptr, nullptr, 5, 3, false, 0, 0, 1},
        // Exactly the minimum is flown, not given: no comment.
        {"exactly the minimum", "LO", 0, SWG, 5, 0, {}, {}, nullptr, nullptr, 5, 5, false, 0, 0, 0},
        {"beyond the leg, under the minimum", "LO", 0, SWG, 0, -30, {}, {}, nullptr, nullptr, 5, 0, false, 0, 0, 1},
        {"past end of speed section", "LO", 1, SWG, 10, 4, {}, {}, "12:00:00", "13:00:00", 14, 14, true, 3600, 10, 0},
        {"farther than the leg, start too late", "LO", 1, SWG, 10, -30, {}, {}, "13:30:00", "14:00:00", 10, 10, true, 0,
         0, 4},
        {"turnpoints reached empty", "LO", {}, SWG, 6, 0, {}, {}, nullptr, nullptr, 6, 6, false, 0, 0, 0},
        {"last turnpoint reached", "LO", 3, SWG, 20, 12, {}, {}, "12:00:00", "15:00:00", 30, 30, true, 10800, 3.33, 0},
        {"turnpoints beyond the course", "LO", 7, SWG, 20, 12, {}, {}, nullptr, nullptr, 30, 30, true, 0, 0, 0},
        {"absolute distance", "LO", 2, ABS, {}, {}, 12.34, {}, nullptr, nullptr, 12.3, 12.3, true, 0, 0, 0},
        {"absolute distance empty", "LO", 0, ABS, {}, {}, {}, {}, nullptr, nullptr, 5, 0, false, 0, 0, 1},
        {"no landing position", "LO", 0, SWG, {}, {}, {}, {}, nullptr, nullptr, 5, 0, false, 0, 0, 1},
        {"goal", "GOAL", 3, nullptr, {}, {}, {}, {}, "12:00:00", "14:00:00", 30, 30, true, 7200, 5, 0},
        {"goal, start at the close", "GOAL", 3, nullptr, {}, {}, {}, {}, "13:00:00", "14:00:00", 30, 30, true, 0, 0, 2},
        {"goal, start before open", "GOAL", 3, nullptr, {}, {}, {}, {}, "11:59:59", "14:00:00", 30, 30, true, 0, 0, 2},
        {"goal, end at close", "GOAL", 3, nullptr, {}, {}, {}, {}, "12:30:00", "17:00:00", 30, 30, true, 16200, 2.22,
         0},
        {"goal, end after close", "GOAL", 3, nullptr, {}, {}, {}, {}, "12:30:00", "17:00:01", 30, 30, true, 0, 0, 3},
        {"goal, start empty", "GOAL", 3, nullptr, {}, {}, {}, {}, nullptr, "14:00:00", 30, 30, true, 0, 0, 2},
        {"goal, end before start", "GOAL", 3, nullptr, {}, {}, {}, {}, "12:30:00", "12:00:00", 30, 30, true, 0, 0, 0},
        {"goal, start equals end", "GOAL", 3, nullptr, {}, {}, {}, {}, "12:30:00", "12:30:00", 30, 30, true, 0, 0, 0},
        {"goal, no end time", "GOAL", 3, nullptr, {}, {}, {}, {}, "12:30:00", nullptr, 30, 30, true, 0, 0, 0},
    });
}

// No SS or ES marks here. The landed-out flight keeps its times but gets 0 and reachedES false.
// The goal flight gets 3600 s but speed 0.
TEST_F(ResultValues, WithoutEndOfSpeedSectionOnlyGoalPilotsHaveATime)
{
    const int32_t task = AddTask();
    AddPlaneTurnpoint(task, 0, 0, 0);
    AddPlaneTurnpoint(task, 1, 10, 0);
    AddPlaneTurnpoint(task, 2, 20, 0);
    ScoreFlights(task, {
        {"landed out", "LO", 1, "SWG", 15, 0, {}, {}, "12:00:00", "13:00:00", 15, 15, false, 0, 0, 0},
        {"goal", "GOAL", 2, nullptr, {}, {}, {}, {}, "12:00:00", "13:00:00", 20, 20, true, 3600, 0, 0},
    });
}

TEST_F(ResultValues, FreeDistanceAndHeadingFlights)
{
    // A free-distance task with only a start. A landing at 6/8 counts the straight 10 km from 0/0,
    // and ABS takes the given 7.5 unchanged.
    const int32_t free = AddTask(QStringLiteral("FREE"));
    AddPlaneTurnpoint(free, 0, 0, 0);
    ScoreFlights(free, {
        {"free: from the start", "LO", 0, "SWG", 6, 8, {}, {}, nullptr, nullptr, 10, 10, false, 0, 0, 0},
        {"free: absolute", "LO", 0, "ABS", {}, {}, 7.5, {}, nullptr, nullptr, 7.5, 7.5, false, 0, 0, 0},
        {"free: no position", "LO", 0, "SWG", {}, {}, {}, {}, nullptr, nullptr, 5, 0, false, 0, 0, 1},
    });

    // On the heading line from 0/0 to 10/0 the landing counts along that line: 7/5 gives 7, and
    // -3/2 gives -3 as flown with 5 given. The circled value 4 is expected as 6.
    const int32_t heading = AddTask(QStringLiteral("HEADING"));
    AddPlaneTurnpoint(heading, 0, 0, 0);
    AddPlaneTurnpoint(heading, 1, 10, 0);
    ScoreFlights(heading, {
        {"heading: along the line", "LO", 0, "SWG", 7, 5, {}, {}, nullptr, nullptr, 7, 7, false, 0, 0, 0},
        {"heading: behind the start", "LO", 0, "SWG", -3, 2, {}, {}, nullptr, nullptr, 5, -3, false, 0, 0, 1},
        {"heading: absolute", "LO", 0, "ABS", {}, {}, 12, {}, nullptr, nullptr, 12, 12, false, 0, 0, 0},
        {"heading: circled", "LO", 0, "CIR", {}, {}, {}, 4, nullptr, nullptr, 6, 6, false, 0, 0, 0},
    });
}

TEST_F(ResultValues, ThePreviewHandsTheValuesBackAndStoresNothing)
{
    const int32_t task = AddTask();
    AddPlaneTurnpoint(task, 0, 0, 0, "SS");
    AddPlaneTurnpoint(task, 1, 10, 0, "ES");
    const int32_t pilot = AddPilot(QStringLiteral("Pilot"));
    ScoreTask(task); // the turnpoint distances the preview measures against
    // The stored row is NYP with a score of 123, so the later checks can tell stored values from
    // previewed ones.
    SetResult(pilot, task, {{"resStatus", Variant("NYP")}, {"resScore", Variant(123.0)}});
    const int32_t resPk = CLng(ResultValue(pilot, task, QStringLiteral("resPk")));

    // The data object is edited in memory only. The checks after the preview read the stored row,
    // which must still be NYP with a Null easting and distance 0.
    VXDatabase::CDataObjectPtr entry = Db().GetDataObject(QStringLiteral("doResult"), resPk);
    entry->Fields(QStringLiteral("resStatus"))->setValue(Variant("LO"));
    entry->Fields(QStringLiteral("resTurnpointsReached"))->setValue(Variant(int32_t(0)));
    entry->Fields(QStringLiteral("resPositionType"))->setValue(Variant("SWG"));
    entry->Fields(QStringLiteral("resPositionEastings"))->setValue(Variant(7.0));
    entry->Fields(QStringLiteral("resPositionNorthings"))->setValue(Variant(0.0));
    const auto rsTask = TaskRow(task);
    // The calculator is set to this task's row before each preview.
    Calculator().Init(rsTask, QString(), QString());
    modResult::PreviewResult(Db(), Calculator(), *rsTask, *entry);

    EXPECT_NEAR(CDbl(entry->Fields(QStringLiteral("resDistance"))->Value()), 7, 1e-9);
    EXPECT_EQ(CLng(entry->Fields(QStringLiteral("resCommentCompute"))->Value()), 0);
    // The preview leaves the score field as it was.
    EXPECT_EQ(CDbl(entry->Fields(QStringLiteral("resScore"))->Value()), 123.0);
    EXPECT_EQ(Automation::CStr(ResultValue(pilot, task, QStringLiteral("resStatus"))), QStringLiteral("NYP"));
    EXPECT_TRUE(ResultValue(pilot, task, QStringLiteral("resPositionEastings")).IsNull());
    EXPECT_EQ(CDbl(ResultValue(pilot, task, QStringLiteral("resDistance"))), 0.0);

    // Landed out without a landing position: nothing flown, the minimum given.
    entry->Fields(QStringLiteral("resPositionEastings"))->setValue(Variant::Null());
    modResult::PreviewResult(Db(), Calculator(), *rsTask, *entry);
    EXPECT_EQ(CDbl(entry->Fields(QStringLiteral("resDistanceReal"))->Value()), 0.0);
    EXPECT_EQ(CDbl(entry->Fields(QStringLiteral("resDistance"))->Value()), 5.0);
    EXPECT_EQ(CLng(entry->Fields(QStringLiteral("resCommentCompute"))->Value()), 1);
    // Closes the task recordset opened by TaskRow.
    rsTask->Close();
}

// The result form keeps one preview for all its previews: the row of another result, a stored
// value written since, and the course of another task are each what a fresh preview would see.
TEST_F(ResultValues, AKeptPreviewFollowsTheResultTheRowAndTheTask)
{
    const int32_t short_ = AddTask();
    AddPlaneTurnpoint(short_, 0, 0, 0, "SS");
    AddPlaneTurnpoint(short_, 1, 10, 0, "ES");
    // Same layout as short_ but with the end of speed section at 20 km. The same landing therefore
    // counts differently, and that difference shows which course the preview used.
    const int32_t long_ = AddTask();
    AddPlaneTurnpoint(long_, 0, 0, 0, "SS");
    AddPlaneTurnpoint(long_, 1, 20, 0, "ES");
    const int32_t anna = AddPilot(QStringLiteral("Anna"));
    const int32_t carl = AddPilot(QStringLiteral("Carl"));
    ScoreTask(short_);
    ScoreTask(long_);
    const auto rsShort = TaskRow(short_);
    const auto rsLong = TaskRow(long_);

    // easting 12 counts 8 on the 10 km course, the leg less the 2 km still to the turnpoint, and
    // 12 on the 20 km course.
    struct Step {
        const char* name;
        int32_t pilot, task;
        double easting;
        double storedScore; // written to the row just before the preview
        double distance;    // expected
    };
    const Step steps[] = {
        {"first result", anna, short_, 12, 1, 8},
        {"same result, its row written since", anna, short_, 12, 2, 8},
        {"same result, another landing", anna, short_, 7, 2, 7},
        {"another result", carl, short_, 12, 3, 8},
        {"a result of another task", anna, long_, 12, 4, 12},
        {"back to the first task", carl, short_, 7, 5, 7},
    };
    // One preview object for every step; each step must give what a new preview would.
    modResult::ResultPreview preview;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The stored score changes on every step, even for the same result, so reading an earlier
        // row would show at 251.
        SetResult(s.pilot, s.task, {{"resStatus", Variant("NYP")}, {"resScore", Variant(s.storedScore)}});
        const int32_t resPk = CLng(ResultValue(s.pilot, s.task, QStringLiteral("resPk")));
        VXDatabase::CDataObjectPtr entry = Db().GetDataObject(QStringLiteral("doResult"), resPk);
        entry->Fields(QStringLiteral("resStatus"))->setValue(Variant("LO"));
        entry->Fields(QStringLiteral("resTurnpointsReached"))->setValue(Variant(int32_t(0)));
        entry->Fields(QStringLiteral("resPositionType"))->setValue(Variant("SWG"));
        entry->Fields(QStringLiteral("resPositionEastings"))->setValue(Variant(s.easting));
        entry->Fields(QStringLiteral("resPositionNorthings"))->setValue(Variant(0.0));
        // Set to -1 in memory. The expectation at 251 then shows that the preview puts the stored
        // score back into the entry.
        entry->Fields(QStringLiteral("resScore"))->setValue(Variant(-1.0));
        Dao::Recordset& rsTask = s.task == short_ ? *rsShort : *rsLong;
        // The recordset and the calculator are both switched to the step's task before previewing.
        Calculator().Init(s.task == short_ ? rsShort : rsLong, QString(), QString());
        preview.Preview(Db(), Calculator(), rsTask, *entry);

        EXPECT_NEAR(CDbl(entry->Fields(QStringLiteral("resDistance"))->Value()), s.distance, 1e-9);
        EXPECT_EQ(CDbl(entry->Fields(QStringLiteral("resScore"))->Value()), s.storedScore) << "the stored value";
        // Checks that the preview did not write the status to the stored row.
        EXPECT_EQ(Automation::CStr(ResultValue(s.pilot, s.task, QStringLiteral("resStatus"))), QStringLiteral("NYP"));
    }
    rsShort->Close();
    rsLong->Close();
}

} // namespace
