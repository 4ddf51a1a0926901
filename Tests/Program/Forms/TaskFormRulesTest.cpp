// The task form's rules without the form: tables of course sizes, types, time windows and time
// gates against what the form must open, refuse or ask.
#include <TaskFormRules.h>

#include <gtest/gtest.h>

namespace {

using namespace TaskFormRules;

TEST(TaskFormRules, TheListsStoreTheirCodes)
{
    EXPECT_EQ(PositionTypeCode(0), QStringLiteral("GEO"));
    EXPECT_EQ(PositionTypeCode(4), QStringLiteral("CIR"));
    EXPECT_EQ(PositionTypeCode(5), QString());
    EXPECT_EQ(PositionTypeCode(-1), QString());
    EXPECT_EQ(PositionTypeIndex(QStringLiteral(" swg ")), 2) << "a stored code is read without blanks or case";
    EXPECT_EQ(PositionTypeIndex(QStringLiteral("ABS")), -1) << "a landing type is no course type";
    EXPECT_EQ(PositionTypeIndex(QString()), -1);
    EXPECT_EQ(TaskTypeKeyword(TaskSpeedRun), QStringLiteral("SPEEDRUN"));
    EXPECT_EQ(TaskTypeKeyword(TaskHeading), QStringLiteral("HEADING"));
    EXPECT_EQ(TaskTypeKeyword(-1), QString());
}

TEST(TaskFormRules, TheTurnpointCountOpensTheCourseButtons)
{
    struct Case {
        int turnpoints;
        bool direct, editable;
        const char* positionType;
        int positionTypeBox; // -1: left as the scoring set it
        bool edit, remove, moves;
    };
    const Case cases[] = {
        // An empty course: the position type may still change, there is nothing to edit.
        {0, false, true, "GEO", 1, false, false, false},
        {0, false, false, "GEO", 0, false, false, false},
        {0, true, true, "GEO", -1, false, false, false},
        // Once the course has a turnpoint its position type is fixed.
        {1, false, true, "GEO", 0, true, true, false},
        {2, false, true, "GEO", 0, true, true, true},
        {2, false, true, "CIR", 0, true, true, false},
        {2, false, false, "GEO", 0, true, false, false},
        {3, true, true, "GEO", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turnpoints << " turnpoints, direct " << c.direct << ", editable "
                                        << c.editable << ", " << c.positionType);
        const CourseButtons buttons = CourseEnabling(c.turnpoints, c.direct, c.editable, QLatin1String(c.positionType));
        EXPECT_EQ(buttons.positionType.has_value() ? int(*buttons.positionType) : -1, c.positionTypeBox);
        EXPECT_EQ(buttons.edit, c.edit);
        EXPECT_EQ(buttons.remove, c.remove);
        EXPECT_EQ(buttons.moves, c.moves);
    }
}

TEST(TaskFormRules, ATaskIsHeldToItsWindowsAndItsCourse)
{
    const double noon = 0.5, one = 13.0 / 24, six = 0.75;
    const QStringList race = {QStringLiteral("SS"), QString(), QStringLiteral("ES")};
    struct Case {
        const char* name;
        int type;
        double open, close, goal;
        QStringList gates;
        const char* message; // empty: passes
        Focus focus;
    };
    const Case cases[] = {
        {"a whole race", TaskRace, noon, one, six, race, "", FocusNone},
        {"a race without a start window", TaskRace, 0, one, six, race, "MessageTaskStartWindowNeeded", FocusSSOpen},
        {"a start window closing before it opens", TaskSpeedRun, one, noon, six, race,
         "MessageTaskStartWindowInvalid", FocusSSClose},
        {"a goal closing before the start", TaskRace, noon, six, one, race, "MessageTaskFinishWindowInvalid",
         FocusESClose},
        {"a free distance needs no window", TaskFree, 0, 0, 0, {QString()}, "", FocusNone},
        {"but its windows in order", TaskFree, one, noon, six, {QString()}, "MessageTaskStartWindowInvalid",
         FocusSSClose},
        {"a free distance of two turnpoints", TaskFree, 0, 0, 0, {QString(), QString()},
         "MessageTaskOpenDistanceNeedsOneTurnpoint", FocusCourse},
        {"a heading of two turnpoints", TaskHeading, 0, 0, 0, {QString(), QString()}, "", FocusNone},
        {"a heading of one", TaskHeading, 0, 0, 0, {QString()}, "MessageTaskOpenDistanceHeadingNeedsTwoTurnpoints",
         FocusCourse},
        {"a race of one turnpoint", TaskRace, noon, one, six, {QStringLiteral("SS")}, "MessageTaskNeedsTwoTurnpoints",
         FocusCourse},
        {"a race without gates", TaskRace, noon, one, six, {QString(), QString()}, "MessageTaskNeedsTimeGates",
         FocusCourse},
        {"a race whose section never closes", TaskRace, noon, one, six, {QStringLiteral("SS"), QString()},
         "MessageTaskInvalidTimeGates", FocusCourse},
        {"a free distance ignores its gates", TaskFree, 0, 0, 0, {QStringLiteral("ES")}, "", FocusNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskFormRules::Fault fault = CheckTimesAndCourse(c.type, c.open, c.close, c.goal, c.gates);
        EXPECT_EQ(fault.message, QLatin1String(c.message));
        EXPECT_EQ(fault.focus, c.focus);
    }
    EXPECT_EQ(CheckPositionType(TaskHeading, QStringLiteral("CIR")).message,
              QStringLiteral("MessageTaskFreeDistanceHeadingCirceled"));
    EXPECT_TRUE(CheckPositionType(TaskFree, QStringLiteral("CIR")).IsEmpty());
    EXPECT_TRUE(CheckPositionType(TaskHeading, QStringLiteral("GEO")).IsEmpty());
}

TEST(TaskFormRules, TheSpeedSectionOpensBeforeItCloses)
{
    struct Case {
        QStringList gates;
        GateFault fault;
    };
    const Case cases[] = {
        {{QStringLiteral("SS"), QStringLiteral("ES")}, GatesOK},
        {{QString(), QStringLiteral(" ss "), QString(), QStringLiteral("es")}, GatesOK},
        // A later start gate restarts the section: the last one counts, as long as an end follows.
        {{QStringLiteral("SS"), QStringLiteral("SS"), QStringLiteral("ES")}, GatesOK},
        {{QStringLiteral("SS"), QStringLiteral("ES"), QStringLiteral("SS")}, GatesInvalid},
        {{QStringLiteral("ES"), QStringLiteral("SS"), QStringLiteral("ES")}, GatesInvalid},
        {{QStringLiteral("SS"), QString()}, GatesInvalid},
        {{QString(), QStringLiteral("XX")}, GatesMissing},
        {{}, GatesMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gates.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(CheckTimeGates(c.gates), c.fault);
    }
}

TEST(TaskFormRules, ARaceAsksOnceForTheStartTimeAndANewTaskProposesADayOfTheCompetition)
{
    EXPECT_TRUE(AsksToAssignStartTime(true, QStringLiteral("RACE")));
    EXPECT_TRUE(AsksToAssignStartTime(false, QStringLiteral("FREE")));
    EXPECT_TRUE(AsksToAssignStartTime(false, QString()));
    EXPECT_FALSE(AsksToAssignStartTime(false, QStringLiteral("race")));

    const QDate from(2026, 6, 1), to(2026, 6, 7);
    struct Case {
        QDate today, from, to, proposed;
    };
    const Case cases[] = {
        {QDate(2026, 6, 3), from, to, QDate(2026, 6, 3)},   {QDate(2026, 5, 20), from, to, from},
        {QDate(2026, 7, 1), from, to, to},                  {QDate(2026, 7, 1), from, QDate(), QDate(2026, 7, 1)},
        {QDate(2026, 5, 1), QDate(), to, QDate(2026, 5, 1)}, {QDate(2026, 5, 1), QDate(), QDate(), QDate(2026, 5, 1)},
        // A competition whose end lies before its start ends up on its first day.
        {QDate(2026, 6, 3), to, from, to},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ProposedTaskDate(c.today, c.from, c.to), c.proposed);
    }
}

} // namespace
