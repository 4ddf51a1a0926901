// The rules every way in holds a flight result to before it is stored: the landing types a task
// allows, the times of the speed section, and the whole result (status, turnpoint, times) against
// its task, as the result entry form checks a typed one.
#include <CDataObject.h>
#include <ResultCounting.h>
#include <ResultRules.h>

#include <Automation/DateTime.h>

#include <gtest/gtest.h>

using namespace Automation;
using namespace VXDatabase;
using namespace VXDatabase::ResultRules;

namespace {

TEST(ResultRules, TheTaskDecidesTheLandingTypes)
{
    struct Case {
        const char* task;
        bool free;
        const char* allowed;
    };
    const Case cases[] = {
        {"GEO", false, "GEO UTM CIR ABS"}, {"UTM", false, "GEO UTM CIR ABS"}, {"SWG", false, "SWG CIR ABS"},
        {"ABM", false, "ABM CIR ABS"},     {"CIR", false, "CIR ABS"},         {"GEO", true, "GEO UTM ABS"},
        {"CIR", true, "ABS"},              {"", false, ""},                   {"XYZ", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.task << (c.free ? " free" : ""));
        EXPECT_EQ(AllowedPositionTypes(QLatin1String(c.task), c.free).join(QLatin1Char(' ')), QLatin1String(c.allowed));
    }
}

TEST(ResultRules, TheSpeedSectionNeedsItsTimesInOrder)
{
    const double noon = 0.5, one = 0.5416666666666666;
    struct Case {
        double start, finish;
        bool speed, flightTime, commonStart;
        TimeFault fault;
    };
    const Case cases[] = {
        {noon, one, true, true, false, TimesOK},
        {0, one, true, true, false, StartTimeNeeded},
        {0, one, true, true, true, TimesOK},
        {noon, 0, true, true, false, FinishTimeNeeded},
        {0, 0, true, true, true, FinishTimeNeeded},
        {one, noon, true, true, false, StartAfterFinish},
        {one, noon, false, true, false, StartAfterFinish},
        {0, 0, false, true, false, TimesOK},
        {one, noon, true, false, false, TimesOK},
        {noon, noon, true, true, false, TimesOK},
        // 00:00:00 is no time: a race's start is not compared with an end nobody entered.
        {noon, 0, false, true, true, TimesOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.finish << " speed " << c.speed << " flight time "
                                        << c.flightTime << " common start " << c.commonStart);
        EXPECT_EQ(CheckTimes(c.start, c.finish, c.speed, c.flightTime, c.commonStart), c.fault);
    }
}

// A course of four turnpoints whose third ends the speed section; the fourth is the goal.
TaskRules Course(bool race = false, bool speed = true)
{
    TaskRules task;
    task.turnpoints = {0, 1, 2, 3};
    task.endOfSpeedSection = 2;
    task.commonStart = race;
    task.speedEnabled = speed;
    task.positionTypes = {"GEO", "UTM", "CIR", "ABS"};
    return task;
}

// A result landed 20 km from the turnpoint reached, wherever it landed.
CDataObjectPtr Result(const char* status, Variant reached, Variant start, Variant finish)
{
    auto dobj = std::make_shared<CDataObject>();
    dobj->Add(4, dbText, false, status ? Variant(status) : Variant::Null(), "resStatus");
    dobj->Add(0, dbInteger, false, reached, "resTurnpointsReached");
    dobj->Add(0, dbDate, false, start, "resSSTime");
    dobj->Add(0, dbDate, false, finish, "resESTime");
    dobj->Add(3, dbText, false, Variant("ABS"), "resPositionType");
    dobj->Add(0, dbDouble, false, Variant(20.0), "resPositionAbsolute");
    for (const char* field : {"resPositionLatitudeDecimal", "resPositionLongitudeDecimal", "resPositionEastings",
                              "resPositionNorthings", "resPositionCirceled"})
        dobj->Add(0, dbDouble, false, Variant::Null(), field);
    for (const char* field : {"resPositionLatitudeDirection", "resPositionLongitudeDirection"})
        dobj->Add(1, dbText, false, Variant::Null(), field);
    dobj->Add(0, dbInteger, false, Variant::Null(), "resPositionMapZone");
    return dobj;
}

TEST(ResultRules, AResultIsHeldToTheChecksOfTheForm)
{
    const Variant none = Variant::Null();
    const Variant noon(TimeSerial(12, 0, 0)), later(TimeSerial(14, 30, 0)), zero(Date{0.0});
    struct Case {
        const char* what;
        const char* status;
        Variant reached, start, finish;
        TaskRules task;
        const char* field; // nothing: the result can be stored
    };
    const Case cases[] = {
        {"in goal with both times", "GOAL", Variant(int16_t(3)), noon, later, Course(), nullptr},
        {"in goal without the end of the speed section", "GOAL", Variant(int16_t(3)), noon, none, Course(),
         "resESTime"},
        {"in goal with 00:00:00 at the end", "GOAL", Variant(int16_t(3)), noon, zero, Course(), "resESTime"},
        {"in goal, a turnpoint not given", "GOAL", none, noon, zero, Course(), "resESTime"},
        {"landed past the end without a time", "LO", Variant(int16_t(2)), noon, zero, Course(), "resESTime"},
        {"landed past the end without a start", "LO", Variant(int16_t(2)), none, later, Course(), "resSSTime"},
        {"a race gives the start", "LO", Variant(int16_t(2)), none, later, Course(true), nullptr},
        {"started after the end", "LO", Variant(int16_t(2)), later, noon, Course(), "resESTime"},
        {"landed before the end needs no time", "LO", Variant(int16_t(1)), none, none, Course(), nullptr},
        {"a formula without speed needs no time", "GOAL", Variant(int16_t(3)), none, none, Course(false, false),
         nullptr},
        {"not flown keeps no times", "NYP", none, noon, zero, Course(), nullptr},
        {"absent", "ABS", none, none, none, Course(), nullptr},
        {"a status the form has not", "OK", none, none, none, Course(), "resStatus"},
        {"no status", nullptr, none, none, none, Course(), "resStatus"},
        {"landed out at the goal", "LO", Variant(int16_t(3)), noon, later, Course(), "resTurnpointsReached"},
        {"a turnpoint the course has not", "LO", Variant(int16_t(7)), none, none, Course(), "resTurnpointsReached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Fault fault = CheckResult(*Result(c.status, c.reached, c.start, c.finish), c.task);
        EXPECT_EQ(fault.field, c.field ? QString(QLatin1String(c.field)) : QString()) << fault.rule.toStdString();
        EXPECT_EQ(fault.rule.isEmpty(), !c.field);
    }
    // A free distance has no goal.
    TaskRules free = Course();
    free.freeOrHeading = true;
    EXPECT_EQ(CheckResult(*Result("GOAL", Variant::Null(), noon, later), free).rule,
              "the status is none of NYP, ABS, DNF, LO");
    // The rule says why in words.
    EXPECT_EQ(CheckResult(*Result("GOAL", Variant(int16_t(3)), noon, zero), Course()).rule,
              "a pilot who reached the end of the speed section needs the time he reached it; none or 00:00:00 is "
              "no time");
}

// The values that count are those the checks ask for: of every status and turnpoint a course
// lets a result hold, the time at the end of the speed section is asked for exactly where it
// counts, and the landing exactly where it counts; what counts for no state is never asked.
TEST(ResultRules, TheValuesThatCountAreThoseAResultMustHold)
{
    const Variant noon(TimeSerial(12, 0, 0));
    for (const int32_t end : {1, 2, 3, -1}) {
        TaskRules task = Course();
        task.endOfSpeedSection = end;
        for (const char* status : {"NYP", "ABS", "DNF", "LO", "GOAL"}) {
            for (const Variant& reached : {Variant::Null(), Variant(int16_t(0)), Variant(int16_t(1)),
                                           Variant(int16_t(2)), Variant(int16_t(3))}) {
                SCOPED_TRACE(testing::Message() << status << " at " << (reached.IsNull() ? -1 : CLng(reached))
                                                << ", the speed section ending at " << end);
                const CountingValues counted = CountedValues(QLatin1String(status), reached, task);
                const CDataObjectPtr withoutEnd = Result(status, reached, noon, Variant::Null());
                const Fault timeFault = CheckResult(*withoutEnd, task);
                if (timeFault.field == QLatin1String("resTurnpointsReached"))
                    continue; // a state the course does not let a result hold
                // A course that names no end of its speed section (only a file another program
                // wrote holds one with a goal) scores a pilot in goal by the times he has, and
                // asks for none.
                if (end >= 0 || QLatin1String(status) != QLatin1String("GOAL"))
                    EXPECT_EQ(timeFault.field == QLatin1String("resESTime"), counted.times);
                withoutEnd->Fields(QStringLiteral("resESTime"))->setValue(Variant(TimeSerial(14, 0, 0)));
                withoutEnd->Fields(QStringLiteral("resPositionType"))->setValue(Variant::Null());
                EXPECT_EQ(CheckResult(*withoutEnd, task).field == QLatin1String("resPositionType"), counted.landing);
            }
        }
    }
}

// A pilot who landed out is measured from his landing: the values of its type, as the position
// control asks them; a task whose formula scores no distance asks none.
TEST(ResultRules, ALandedOutPilotHasHisLanding)
{
    TaskRules noDistance = Course();
    noDistance.distanceEnabled = false;
    const struct {
        const char* what;
        const char* type;
        std::vector<std::pair<const char*, Variant>> values;
        TaskRules task;
        const char* field; // nothing: taken
    } cases[] = {
        {"a distance", "ABS", {}, Course(), nullptr},
        {"a distance left out", "ABS", {{"resPositionAbsolute", Variant::Null()}}, Course(), "resPositionAbsolute"},
        {"no landing", nullptr, {{"resPositionAbsolute", Variant::Null()}}, Course(), "resPositionType"},
        {"no landing where no distance is scored", nullptr, {}, noDistance, nullptr},
        {"a landing type the task does not take", "SWG",
         {{"resPositionEastings", Variant(600.0)}, {"resPositionNorthings", Variant(200.0)}}, Course(),
         "resPositionType"},
        {"a position with both hemispheres", "GEO",
         {{"resPositionLatitudeDecimal", Variant(46.5)}, {"resPositionLatitudeDirection", Variant("N")},
          {"resPositionLongitudeDecimal", Variant(8.25)}, {"resPositionLongitudeDirection", Variant("E")}},
         Course(), nullptr},
        {"a position without its longitude's hemisphere", "GEO",
         {{"resPositionLatitudeDecimal", Variant(46.5)}, {"resPositionLatitudeDirection", Variant("N")},
          {"resPositionLongitudeDecimal", Variant(8.25)}},
         Course(), "resPositionLongitudeDirection"},
        {"a UTM position without its zone", "UTM",
         {{"resPositionEastings", Variant(447.1)}, {"resPositionNorthings", Variant(5141.7)}}, Course(),
         "resPositionMapZone"},
        {"in the turnpoint's circle, no distance given", "CIR", {{"resPositionAbsolute", Variant::Null()}}, Course(),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CDataObjectPtr result = Result("LO", Variant(int16_t(1)), Variant::Null(), Variant::Null());
        result->Fields("resPositionType")->setValue(c.type ? Variant(c.type) : Variant::Null());
        for (const auto& [field, value] : c.values)
            result->Fields(QLatin1String(field))->setValue(value);
        const Fault fault = CheckResult(*result, c.task);
        EXPECT_EQ(fault.field, c.field ? QString(QLatin1String(c.field)) : QString()) << fault.rule.toStdString();
    }
    // In goal, the goal is where he is measured to.
    const CDataObjectPtr goal = Result("GOAL", Variant(int16_t(3)), Variant(TimeSerial(12, 0, 0)),
                                       Variant(TimeSerial(14, 0, 0)));
    goal->Fields("resPositionType")->setValue(Variant::Null());
    EXPECT_TRUE(CheckResult(*goal, Course()).IsEmpty());
}

// The values of a result every writer holds to one range: a bonus is a negative penalty, a
// percentage goes up to the whole best score, points up to what a task is worth; a time is a time
// of day; a task scored directly takes the direct form's statuses and a score it can be worth.
TEST(ResultRules, OneRangeOfValuesForEveryWriter)
{
    TaskRules direct = Course();
    direct.direct = true;
    struct Case {
        const char* what;
        const char* field;
        Variant value;
        Variant penaltyType;
        bool directTask;
        bool taken;
    };
    const Variant points(int16_t(1)), percent(int16_t(0)), none = Variant::Null();
    const Case cases[] = {
        {"a bonus in points", "resPenaltyValue", Variant(-50.0), points, false, true},
        {"a bonus in percent", "resPenaltyValue", Variant(-10.0), percent, false, true},
        {"all of the best score", "resPenaltyValue", Variant(100.0), percent, false, true},
        {"200 percent", "resPenaltyValue", Variant(200.0), percent, false, false},
        {"a bonus of 150 percent", "resPenaltyValue", Variant(-150.0), percent, false, false},
        {"what a task is worth", "resPenaltyValue", Variant(1000.0), points, false, true},
        {"20,000 points", "resPenaltyValue", Variant(20000.0), points, false, false},
        {"no type counts in points", "resPenaltyValue", Variant(150.0), none, false, true},
        {"a time of day", "resESTime", Variant(TimeSerial(23, 59, 59)), none, false, true},
        {"a time past midnight", "resESTime", Variant(Date{1.0 + 10.0 / 24}), none, false, false},
        {"a negative time", "resSSTime", Variant(Date{-0.25}), none, false, false},
        {"a direct score", "resDirectScore", Variant(640.0), none, true, true},
        {"a direct score beyond what a task is worth", "resDirectScore", Variant(1500.0), none, true, false},
        {"a negative direct score", "resDirectScore", Variant(-5.0), none, true, false},
        {"a status of the direct form", "resStatus", Variant("DF"), none, true, true},
        {"a status of a computed task in a direct one", "resStatus", Variant("GOAL"), none, true, false},
        {"the direct status in a computed task", "resStatus", Variant("DF"), none, false, false},
        // What the scoring computes, and a task scored directly keeps as given.
        {"a flight time", "resTime", Variant(TimeSerial(2, 15, 0)), none, true, true},
        {"a flight time of a day", "resTime", Variant(Date{1.0}), none, true, false},
        {"a negative distance", "resDistance", Variant(-3.0), none, true, false},
        {"a negative distance in a computed task", "resDistanceReal", Variant(-3.0), none, false, false},
        {"a negative speed", "resSpeed", Variant(-1.0), none, true, false},
        {"a place", "resDirectPlace", Variant(int16_t(2)), none, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CDataObjectPtr result = Result("GOAL", Variant(int16_t(3)), Variant::Null(), Variant::Null());
        result->Add(0, dbInteger, false, c.penaltyType, "resPenaltyType");
        result->Add(0, dbDouble, false, Variant::Null(), "resPenaltyValue");
        result->Add(0, dbDouble, false, Variant::Null(), "resDirectScore");
        if (!result->HasField(QLatin1String(c.field)))
            result->Add(0, c.value.Type() == VarType::Date ? dbDate : dbDouble, false, Variant::Null(), c.field);
        result->Fields(QLatin1String(c.field))->setValue(c.value);
        const QString why = ValueFault(QLatin1String(c.field), c.value, *result, c.directTask ? direct : Course());
        EXPECT_EQ(why.isEmpty(), c.taken) << why.toStdString();
    }
}

// A bonus or a direct score a greyed box keeps does not count while the pilot has no flight, and
// is held to its range again once he has one: the status that brings it back is refused.
TEST(ResultRules, AKeptBonusOrScoreWaitsForAFlight)
{
    for (const char* status : {"NYP", "ABS", "DNF", "", " dnf"})
        EXPECT_TRUE(HasNoFlight(QLatin1String(status))) << status;
    EXPECT_TRUE(HasNoFlight(Variant::Null()));
    for (const char* status : {"LO", "GOAL", "DF", "WON"})
        EXPECT_FALSE(HasNoFlight(QLatin1String(status))) << status;

    TaskRules direct = Course();
    direct.direct = true;
    struct Case {
        const char* status;
        bool directTask;
        const char* field;
        double value;
        const char* fault; // the field CheckResult names, or nothing
    };
    const Case cases[] = {
        {"DNF", false, "resPenaltyValue", 200, nullptr},
        {"ABS", false, "resPenaltyValue", -150, nullptr},
        {"NYP", false, "resPenaltyValue", 20000, nullptr},
        {"LO", false, "resPenaltyValue", 200, "resPenaltyValue"},
        {"GOAL", false, "resPenaltyValue", -150, "resPenaltyValue"},
        {"LO", false, "resPenaltyValue", -50, nullptr},
        {"DNF", true, "resDirectScore", 1500, nullptr},
        {"NYP", true, "resDirectScore", -5, nullptr},
        {"DF", true, "resDirectScore", 1500, "resDirectScore"},
        {"DF", true, "resDirectScore", 640, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.field << " " << c.value);
        const CDataObjectPtr result = Result(c.status, Variant(int16_t(c.directTask ? 0 : 1)), Variant::Null(),
                                             Variant::Null());
        if (QLatin1String(c.status) != QLatin1String("LO"))
            result->Fields(QStringLiteral("resTurnpointsReached"))->setValue(Variant::Null());
        result->Add(0, dbInteger, false, Variant(int16_t(0)), "resPenaltyType");
        result->Add(0, dbDouble, false, Variant::Null(), "resPenaltyValue");
        result->Add(0, dbDouble, false, Variant::Null(), "resDirectScore");
        result->Fields(QLatin1String(c.field))->setValue(Variant(c.value));
        const TaskRules& task = c.directTask ? direct : Course();
        EXPECT_EQ(ValueFault(QLatin1String(c.field), Variant(c.value), *result, task).isEmpty(), !c.fault);
        EXPECT_EQ(CheckResult(*result, task).field, c.fault ? QString(QLatin1String(c.fault)) : QString());
    }
}

} // namespace

