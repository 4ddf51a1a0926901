// Course distances: legs, running totals, task distance and speed-section distance of stored
// turnpoint rows and of the task form's data objects, by one rule.
#include "RunsFixture.h"

#include "VBAssert.h"

#include <vector>

using Automation::CBool;
using Automation::CDbl;
using Automation::CLng;
using Automation::CStr;
using Automation::Variant;

namespace {

// Checks course distances. Most cases lay turnpoints on a straight east line, run
// CalcTaskDistances on the stored rows, then compare each turnpoint's leg and running total with
// the task and speed-section distances. Other tests cover a task without turnpoints, a gap in
// turnpoint numbers, and an unconvertible UTM position during a full ScoreTask. The last two run
// CalcTurnpointListDistances on the task form's data objects: renumbering, Start/number/Goal
// labels, an empty list, and version-400 files, which have no radii.
struct Point {
    // Position along the line, in the same units as the expected distances.
    double easting;
    // Time gate type ("SS", "ES") or nullptr for none.
    const char* gate;
    // Cylinder radius; empty is stored as NULL.
    std::optional<double> circle;
};

struct CourseCase {
    const char* name;
    std::vector<Point> points; // on a line east, northing 0
    // Expected ttpDistanceDiff for each turnpoint, indexed by ttpNr.
    std::vector<double> diffs;
    // Expected ttpDistanceTotal for each turnpoint, indexed by ttpNr.
    std::vector<double> totals;
    double tasDistance;
    double tasSSDistance;
};

class TaskDistances : public RunsTest::CompetitionFixture {
protected:
    // Turnpoints are numbered from 0 in vector order, all at northing 0.
    int32_t Course(const std::vector<Point>& points)
    {
        const int32_t task = AddTask();
        for (size_t i = 0; i < points.size(); ++i)
            AddPlaneTurnpoint(task, int32_t(i), points[i].easting, 0, points[i].gate, points[i].circle);
        return task;
    }

    // Reads one column of a task turnpoint row; returns Null if there is no such row.
    Variant Turnpoint(int32_t task, int nr, const char* column)
    {
        return Stored(QStringLiteral("SELECT %1 FROM tblTaskTurnpoint WHERE tasPk = ?1 AND ttpNr = ?2")
                          .arg(QLatin1String(column)),
                      {Variant(task), Variant(int32_t(nr))});
    }
};

TEST_F(TaskDistances, StoredTurnpointsFollowTheLegAndSpeedSectionRule)
{
    // First case: legs of 10.04 and 20.06 round to 10.0 and 20.1, the total is 30.1, and the speed
    // section is 30.1 − 1.2 − 0.4 = 28.5. In the rounded-legs case, three legs of 1.04 total 3.0,
    // not 3.12.
    const CourseCase cases[] = {
        {"radii of SS and ES are taken off the speed section",
         {{0, "SS", 1.2}, {10.04, nullptr, {}}, {30.1, "ES", 0.4}},
         {0, 10.0, 20.1},
         {0, 10.0, 30.1},
         30.1,
         28.5},
        {"a single turnpoint", {{0, nullptr, {}}}, {0}, {0}, 0, 0},
        {"the leg to SS does not count, the leg to ES does, the one after ES not",
         {{0, nullptr, {}}, {5, "SS", {}}, {15, "ES", {}}, {20, nullptr, {}}},
         {0, 5, 10, 5},
         {0, 5, 15, 20},
         20,
         10},
        {"no SS: only minus the ES radius", {{0, nullptr, {}}, {7, "ES", 0.4}}, {0, 7}, {0, 7}, 7, -0.4},
        {"the total adds the rounded legs",
         {{0, nullptr, {}}, {1.04, nullptr, {}}, {2.08, nullptr, {}}, {3.12, nullptr, {}}},
         {0, 1.0, 1.0, 1.0},
         {0, 1.0, 2.0, 3.0},
         3.0,
         0},
        {"no time gate after SS: the section runs to the last turnpoint",
         {{0, "SS", {}}, {4, nullptr, {}}, {12, nullptr, {}}},
         {0, 4, 8},
         {0, 4, 12},
         12,
         12},
    };
    // Each case adds its own task to the same file; no pilots exist, so no result rows are made.
    for (const CourseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t task = Course(c.points);
        // TaskRow supplies the updatable task row; Calculator is the fake formula's task result.
        modResult::CalcTaskDistances(Db(), *TaskRow(task), Calculator());
        for (size_t i = 0; i < c.diffs.size(); ++i) {
            EXPECT_NEAR(CDbl(Turnpoint(task, int(i), "ttpDistanceDiff")), c.diffs[i], 1e-9) << i;
            EXPECT_NEAR(CDbl(Turnpoint(task, int(i), "ttpDistanceTotal")), c.totals[i], 1e-9) << i;
        }
        EXPECT_NEAR(CDbl(TaskValue(task, QStringLiteral("tasDistance"))), c.tasDistance, 1e-9);
        EXPECT_NEAR(CDbl(TaskValue(task, QStringLiteral("tasSSDistance"))), c.tasSSDistance, 1e-9);
    }
}

TEST_F(TaskDistances, ATaskWithoutTurnpointsIsNotTouched)
{
    const int32_t task = AddTask();
    // A preset distance shows whether the run wrote anything.
    SetTask(task, {{"tasDistance", Variant(55.0)}});
    modResult::CalcTaskDistances(Db(), *TaskRow(task), Calculator());
    EXPECT_EQ(CDbl(TaskValue(task, QStringLiteral("tasDistance"))), 55.0);
}

TEST_F(TaskDistances, AGapInTheNumbersIsNamedNotMeasured)
{
    const int32_t task = AddTask();
    AddPlaneTurnpoint(task, 0, 0, 0);
    // Numbers 0 and 2 without 1 must raise enumErrorTaskTurnpointMissing rather than measure the
    // two points.
    AddPlaneTurnpoint(task, 2, 10, 0);
    EXPECT_VB_ERROR(modResult::CalcTaskDistances(Db(), *TaskRow(task), Calculator()),
                    modResult::enumErrorTaskTurnpointMissing);
}

TEST_F(TaskDistances, AnUnconvertibleTurnpointStopsTheRunAndIsNamed)
{
    const int32_t task = AddTask();
    // Builds UTM position columns with the zone stored as a 16-bit integer.
    const auto utm = [](double easting, int zone) {
        return RunsTest::Fields{{"trnPositionType", Variant("UTM")},
                                {"trnPositionEastings", Variant(easting)},
                                {"trnPositionNorthings", Variant(5200.0)},
                                {"trnPositionMapZone", Variant(int16_t(zone))}};
    };
    AddTurnpoint(task, 0, utm(420, 32));
    AddTurnpoint(task, 1, utm(450, 32767)); // its central meridian overflows
    AddPilot(QStringLiteral("Pilot"));
    try {
        // This is a whole scoring run. The error must name "TP <task>.1", the name AddTurnpoint
        // gave, and the task stays marked.
        ScoreTask(task);
        FAIL() << "no error";
    } catch (const Automation::Error& e) {
        EXPECT_EQ(e.Number(), modDistance::enumErrorTurnpointPosition);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("TP %1.1").arg(task))) << e.Description().toStdString();
    }
    EXPECT_TRUE(CBool(TaskValue(task, QStringLiteral("tasNeedsComputing"))));
}

TEST_F(TaskDistances, TheTaskFormListIsRenumberedLabelledAndMeasured)
{
    // Removing the 3 km point leaves 0, 10.04 and 30.1 with the same radii as the first stored
    // case.
    const int32_t task = Course({{0, "SS", 1.2}, {3, nullptr, {}}, {10.04, nullptr, {}}, {30.1, "ES", 0.4}});
    VXDatabase::CDataObjectPtr taskObject = Db().GetDataObject(QStringLiteral("doTask"), task);
    VXDatabase::CDataObjectCollectionPtr list = Db().GetDataObjectCollection(QStringLiteral("docTaskTurnpoint"), task);
    ASSERT_EQ(list->Count(), 4);
    list->Remove(2); // the turnpoint at 3 km goes; the others close up
    // The old pointer is kept to show that the call replaces the collection.
    const VXDatabase::CDataObjectCollectionPtr before = list;

    FakeFormula formula;
    // Expected after closing up: legs 0, 10.0 and 20.1; SS distance 30.1 − 1.2 − 0.4 = 28.5.
    modResult::CalcTurnpointListDistances(Services().Language, *taskObject, list, formula, Db().DBVersionFile());

    EXPECT_NE(list, before);
    ASSERT_EQ(list->Count(), 3);
    const QString labels[] = {QStringLiteral("Start"), QStringLiteral("1"), QStringLiteral("Goal")};
    const double diffs[] = {0, 10.0, 20.1};
    const double totals[] = {0, 10.0, 30.1};
    for (int i = 0; i < 3; ++i) {
        // Members are looked up by the string of their new ttpNr: "0", "1", "2".
        const VXDatabase::CDataObjectPtr& member = list->Item(QString::number(i));
        EXPECT_EQ(CLng(member->Fields(QStringLiteral("ttpNr"))->Value()), i);
        EXPECT_EQ(CStr(member->Fields(QStringLiteral("ttpNrText"))->Value()), labels[i]);
        EXPECT_NEAR(CDbl(member->Fields(QStringLiteral("ttpDistanceDiff"))->Value()), diffs[i], 1e-9);
        EXPECT_NEAR(CDbl(member->Fields(QStringLiteral("ttpDistanceTotal"))->Value()), totals[i], 1e-9);
    }
    EXPECT_NEAR(CDbl(taskObject->Fields(QStringLiteral("tasDistance"))->Value()), 30.1, 1e-9);
    EXPECT_NEAR(CDbl(taskObject->Fields(QStringLiteral("tasSSDistance"))->Value()), 28.5, 1e-9);

    // Files of version 400 and before had no radii: the same course without them.
    modResult::CalcTurnpointListDistances(Services().Language, *taskObject, list, formula, 400);
    // No radii are taken off, so the speed section equals the full 30.1.
    EXPECT_NEAR(CDbl(taskObject->Fields(QStringLiteral("tasSSDistance"))->Value()), 30.1, 1e-9);
}

TEST_F(TaskDistances, TwoTurnpointsAreStartAndGoalAndAnEmptyListStaysAsItIs)
{
    const int32_t task = Course({{0, nullptr, {}}, {5, nullptr, {}}});
    VXDatabase::CDataObjectPtr taskObject = Db().GetDataObject(QStringLiteral("doTask"), task);
    VXDatabase::CDataObjectCollectionPtr list = Db().GetDataObjectCollection(QStringLiteral("docTaskTurnpoint"), task);
    FakeFormula formula;
    // Version 600 is above 400, so radii apply; with two turnpoints the first is labelled Start
    // and the last Goal.
    modResult::CalcTurnpointListDistances(Services().Language, *taskObject, list, formula, 600);
    EXPECT_EQ(CStr(list->Item(1)->Fields(QStringLiteral("ttpNrText"))->Value()), QStringLiteral("Start"));
    EXPECT_EQ(CStr(list->Item(2)->Fields(QStringLiteral("ttpNrText"))->Value()), QStringLiteral("Goal"));

    // An empty clone of the list; the call must return the same pointer and leave the preset 99 in
    // tasDistance.
    VXDatabase::CDataObjectCollectionPtr empty = list->CloneEmpty();
    const VXDatabase::CDataObjectCollectionPtr same = empty;
    taskObject->Fields(QStringLiteral("tasDistance"))->setValue(Variant(99.0));
    modResult::CalcTurnpointListDistances(Services().Language, *taskObject, empty, formula, 600);
    EXPECT_EQ(empty, same);
    EXPECT_EQ(CDbl(taskObject->Fields(QStringLiteral("tasDistance"))->Value()), 99.0);
}

} // namespace
