// Tasks and results: the result rows a new task gives every pilot, the task's formula row,
// results written into the row of their pilot and task, and the task queries of the file
// object (results entered, turnpoints, end of speed section, start times, recompute flag).
#include "HandlerFixture.h"

#include <CResult.h>
#include <Dao/DaoErrors.h>
#include <modValues.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

// Fixture whose helpers add pilots and tasks through the handlers, write a task's course, and set
// a pilot's result status directly in SQL, bypassing the result handler.
class Tasks : public HandlerFixture {
protected:
    // Adds a pilot with a fixed first name and sex 1 under the given last name; the returned key
    // is what the tests compare with tblResult.pilPk.
    int32_t AddPilot(const char* lastName)
    {
        return Add("doPilot", {{"pilFirstName", "Anna"}, {"pilLastName", lastName}, {"pilSex", Long(1)}});
    }

    // Starts from a task named Day and lets the given fields add to or override it, so a tasName
    // in fields replaces Day; enumOverwriteRaiseError makes a clash raise instead of overwriting.
    int32_t AddTask(const Fields& fields)
    {
        CDataObjectPtr task = Make("doTask", {{"tasName", "Day"}});
        Set(*task, fields);
        return m_db->AddDataObject(*task, enumOverwriteRaiseError);
    }

    // The task's course: turnpoint numbers with their time gates.
    void SetCourse(int32_t task, const std::vector<std::pair<int, const char*>>& course)
    {
        // Starts from the collection the file already holds for this task; each new member is
        // keyed by its turnpoint number as text.
        CDataObjectCollectionPtr list = m_db->GetDataObjectCollection("docTaskTurnpoint", task);
        for (const auto& [number, gate] : course)
            list->Add(Make("doTaskTurnpoint", {{"ttpNr", Long(number)}, {"ttpTimeGateType", gate}}),
                      QString::number(number));
        // The selector value sets which task the collection is written back under.
        list->setSelectorValue(task);
        m_db->UpdateDataObjectCollection(*list);
    }

    void SetStatus(int32_t task, const QString& pilotName, const Variant& status)
    {
        // The pilot is found by last name through a subquery, so this relies on each last name in
        // the test being used once; a Null status writes Null into resStatus.
        m_db->DatabaseObject().Execute("UPDATE tblResult SET resStatus=?1 WHERE tasPk=?2 AND pilPk=(SELECT pilPk FROM "
                                       "tblPilot WHERE pilLastName=?3)",
                                       {status, Long(task), Variant(pilotName)});
    }
};

// Adding a task makes one result row for each pilot already in the file: 40 pilots give 40 rows,
// each with status NYP, no resSSTime, and a pilPk that exists in tblPilot.
TEST_F(Tasks, ANewTaskGivesEveryPilotAnEmptyResult)
{
    for (int i = 1; i <= 40; ++i)
        AddPilot(QStringLiteral("Pilot %1").arg(i).toUtf8().constData());
    const int32_t task = AddTask({{"tasTaskType", "RACE"}, {"tasSSOpen", TimeSerial(12, 0, 0)}});
    EXPECT_EQ(Count("tblResult", "tasPk=?1", {Long(task)}), 40);
    EXPECT_EQ(Count("tblResult", "tasPk=?1 AND resSSTime IS NULL AND resStatus='NYP'", {Long(task)}), 40);
    EXPECT_EQ(Count("tblResult", "tasPk=?1 AND pilPk IN (SELECT pilPk FROM tblPilot)", {Long(task)}), 40);

    // Updating the task must not add a second set of rows: the whole table still holds 40.
    m_db->UpdateDataObject(*m_db->GetDataObject("doTask", task), enumOverwriteRaiseError);
    EXPECT_EQ(Count("tblResult"), 40);
}

// With the competition's formula set to 3, the task's fotParameter goes into the tblFormulaTask
// row of formula 3; a row of formula 5 is added beside it and must stay as it is.
TEST_F(Tasks, OneFormulaRowPerTaskAndFormula)
{
    CDataObjectPtr competition = m_db->GetDataObject("doCompetition", 1);
    competition->Fields("comFormulaID")->setValue(Long(3));
    m_db->UpdateDataObject(*competition, enumOverwriteRaiseError);

    const int32_t task = AddTask({{"fotParameter", "first"}});
    m_db->DatabaseObject().Execute(
        "INSERT INTO tblFormulaTask (fotFormulaID, tasPk, fotParameter) VALUES (5, ?1, 'other')", {Long(task)});
    EXPECT_EQ(Count("tblFormulaTask", "tasPk=?1 AND fotFormulaID=3", {Long(task)}), 1);
    CDataObjectPtr stored = m_db->GetDataObject("doTask", task);
    EXPECT_EQ(CStr(stored->Fields("fotParameter")->Value()), "first");
    stored->Fields("fotParameter")->setValue(Variant("second"));
    // The update writes into the same single row of formula 3 rather than adding one, and
    // TaskFormulaParameter reads the row of whichever formula it is asked for.
    m_db->UpdateDataObject(*stored, enumOverwriteRaiseError);
    EXPECT_EQ(Count("tblFormulaTask", "tasPk=?1 AND fotFormulaID=3", {Long(task)}), 1);
    EXPECT_EQ(m_db->TaskFormulaParameter(3, task), "second");
    EXPECT_EQ(m_db->TaskFormulaParameter(5, task), "other");
}

TEST_F(Tasks, DeletingATaskDeletesItsResults)
{
    AddPilot("Berg");
    AddPilot("Coll");
    const int32_t kept = AddTask({});
    // Both values of the references flag must remove the task's results, course and formula row.
    for (bool references : {false, true}) {
        const int32_t task = AddTask({});
        SetCourse(task, {{1, " "}});
        m_db->DeleteDataObject("doTask", task, references);
        EXPECT_EQ(Count("tblTask", "tasPk=?1", {Long(task)}), 0);
        EXPECT_EQ(Count("tblResult", "tasPk=?1", {Long(task)}), 0) << references;
        // The course and the formula row go with the task: rows of no task.
        EXPECT_EQ(Count("tblTaskTurnpoint", "tasPk=?1", {Long(task)}), 0);
        EXPECT_EQ(Count("tblFormulaTask", "tasPk=?1", {Long(task)}), 0);
    }
    // The other task's rows stay: two pilots give two rows.
    EXPECT_EQ(Count("tblResult", "tasPk=?1", {Long(kept)}), 2);
    EXPECT_VB_ERROR(m_db->DeleteDataObject("doTask", 4711, false), enumErrorDeleteDataObject);
}

// Adding a result does not insert a row: it fills the row the new task made for this pilot, and
// AddDataObject returns that row's key, not 9999; the total stays at 1.
TEST_F(Tasks, AResultFillsTheRowOfItsPilotAndTask)
{
    const int32_t pilot = AddPilot("Berg");
    const int32_t task = AddTask({});
    const int32_t row =
        CLng(Scalar("SELECT resPk FROM tblResult WHERE pilPk=?1 AND tasPk=?2", {Long(pilot), Long(task)}));

    // A result from another file: its own key is not this file's.
    CDataObjectPtr result = m_db->CreateDataObject("doResult");
    Set(*result, {{"resPk", Long(9999)},
                  {"pilPk", Long(pilot)},
                  {"tasPk", Long(task)},
                  {"resStatus", "DNF"},
                  {"gedName", "Local 1"}});
    EXPECT_EQ(m_db->AddDataObject(*result, enumOverwriteRaiseError), row);
    EXPECT_EQ(Count("tblResult"), 1);
    EXPECT_EQ(CStr(Scalar("SELECT resStatus FROM tblResult WHERE resPk=?1", {Long(row)})), "DNF");
    // The datum named by gedName is found or added in tblGeoDate and linked through geoPk.
    const Variant datum = Scalar("SELECT geoPk FROM tblResult WHERE resPk=?1", {Long(row)});
    EXPECT_EQ(CStr(Scalar("SELECT gedName FROM tblGeoDate WHERE gedPk=?1", {datum})), "Local 1");

    struct {
        const char* gedName;
        bool datumSet;
    } datums[] = {{"wgs84", true}, {"", false}};
    // A datum name sets geoPk and an empty name clears it to Null; each update returns the filled
    // row's key under enumOverwriteReturnPk.
    for (const auto& d : datums) {
        result->Fields("gedName")->setValue(Variant(d.gedName));
        EXPECT_EQ(m_db->UpdateDataObject(*result, enumOverwriteReturnPk), row);
        EXPECT_EQ(Scalar("SELECT geoPk FROM tblResult WHERE resPk=?1", {Long(row)}).IsNull(), !d.datumSet) << d.gedName;
    }
    // After the updates Local 1 is still a single datum row.
    EXPECT_EQ(CLng(Scalar("SELECT COUNT(*) FROM tblGeoDate WHERE gedName='Local 1'")), 1);
}

TEST_F(Tasks, AResultWithoutItsRowIsRefused)
{
    const int32_t pilot = AddPilot("Berg");
    CDataObjectPtr result = Make("doResult", {{"pilPk", Long(pilot)}, {"tasPk", Long(4711)}, {"gedName", "Local 1"}});
    // Task 4711 has no result row for this pilot, so adding raises enumErrorResultNotFound instead
    // of creating one.
    const Error e = Raised([&] { m_db->AddDataObject(*result, enumOverwriteRaiseError); });
    EXPECT_EQ(e.Number(), enumErrorResultNotFound);
    EXPECT_EQ(e.Number(), -2147220970);
    // The datum found on the way is not kept for a refused result.
    EXPECT_EQ(Count("tblGeoDate", "gedName='Local 1'"), 0);
    // The CResult handler itself answers enumUpdateNew with a not-supported error rather than
    // inserting.
    EXPECT_EQ(m_db->Handler("CResult").Update(enumUpdateNew, *result, enumOverwriteRaiseError),
              HandlerResult::Error(enumInternalErrorFunctionNotSupported));
}

// TaskHasResults is true only once some result's status is other than NYP; the comparison ignores
// case, and a Null status counts as not entered.
TEST_F(Tasks, ResultsTypeAndEnteredResults)
{
    AddPilot("Berg");
    AddPilot("Coll");
    const int32_t task = AddTask({{"tasResultsType", "DIRECT"}});
    EXPECT_EQ(m_db->TaskResultsType(task), "DIRECT");
    struct {
        const char* what;
        Variant berg, coll;
        bool entered;
    } cases[] = {
        {"all not yet processed", "NYP", "NYP", false},
        {"not yet processed in another case", "nyp", "NYP", false},
        {"no status", Variant::Null(), "NYP", false},
        {"one did not fly", "DNF", "NYP", true},
    };
    for (const auto& c : cases) {
        SetStatus(task, "Berg", c.berg);
        SetStatus(task, "Coll", c.coll);
        EXPECT_EQ(m_db->TaskHasResults(task), c.entered) << c.what;
    }
    // ResetTaskResults clears what was entered but keeps one row per pilot.
    m_db->ResetTaskResults(task);
    EXPECT_FALSE(m_db->TaskHasResults(task));
    EXPECT_EQ(Count("tblResult", "tasPk=?1", {Long(task)}), 2);

    // TaskResultsType raises no-current-record for a missing task and invalid use of Null for a
    // task saved without a type.
    EXPECT_VB_ERROR(m_db->TaskResultsType(4711), Dao::errNoCurrentRecord);
    const int32_t untyped = AddTask({});
    EXPECT_VB_ERROR(m_db->TaskResultsType(untyped), errInvalidUseOfNull);
}

TEST_F(Tasks, ResetReplacesEveryResultByAnEmptyOne)
{
    const int32_t berg = AddPilot("Berg");
    const int32_t task = AddTask({});
    const int32_t other = AddTask({});
    SetStatus(task, "Berg", "GOAL");
    SetStatus(other, "Berg", "GOAL");
    // The old key lets the check below prove that the row after the reset is a new one.
    const Variant before = Scalar("SELECT resPk FROM tblResult WHERE tasPk=?1", {Long(task)});
    // A result row left without pilot goes; the new rows are one per pilot.
    m_db->DatabaseObject().Execute("INSERT INTO tblResult (pilPk, tasPk, resScore) VALUES (4711, ?1, 900)",
                                   {Long(task)});
    // Only task's rows are replaced: Berg gets a fresh NYP row, the row of missing pilot 4711 is
    // gone, and the other task keeps GOAL.
    m_db->ResetTaskResults(task);
    EXPECT_EQ(Count("tblResult", "tasPk=?1", {Long(task)}), 1);
    EXPECT_EQ(
        Count("tblResult", "tasPk=?1 AND pilPk=?2 AND resStatus='NYP' AND resPk<>?3", {Long(task), Long(berg), before}),
        1);
    EXPECT_EQ(Count("tblResult", "tasPk=?1 AND resStatus='GOAL'", {Long(other)}), 1);
}

TEST_F(Tasks, TurnpointCountAndFlightTime)
{
    const int32_t task = AddTask({});
    const int32_t open = AddTask({});
    EXPECT_EQ(m_db->TaskTurnpointCount(task), 0);
    // Task has its end of speed section at turnpoint 4; open has no ES gate at all.
    SetCourse(task, {{1, " "}, {2, "SS"}, {3, " "}, {4, "ES"}, {5, " "}});
    SetCourse(open, {{1, " "}, {2, "SS"}, {3, " "}});
    EXPECT_EQ(m_db->TaskTurnpointCount(task), 5);
    EXPECT_EQ(m_db->TaskTurnpointCount(open), 3);
    struct {
        int32_t task;
        int32_t reached;
        bool needed;
    } cases[] = {{task, 0, false}, {task, 3, false}, {task, 4, true},  {task, 5, true},
                 {open, 0, false}, {open, 3, false}, {open, 99, false}};
    // FlightTimeNeeded is true once the reached number is at least the ES turnpoint (4 or 5 here),
    // and for a course without ES it is never true, even at 99.
    for (const auto& c : cases)
        EXPECT_EQ(m_db->FlightTimeNeeded(c.task, c.reached), c.needed) << c.task << " " << c.reached;
}

TEST_F(Tasks, StartTimesAndRecomputeFlags)
{
    AddPilot("Berg");
    AddPilot("Coll");
    const int32_t day1 = AddTask({}), day2 = AddTask({});
    const Date opens = TimeSerial(13, 15, 0);
    // AssignStartTimeToPilots sets resSSTime on both results of day1 only; day2's stay Null.
    m_db->AssignStartTimeToPilots(day1, opens);
    EXPECT_EQ(Count("tblResult", "tasPk=?1 AND resSSTime=?2", {Long(day1), Variant(opens)}), 2);
    EXPECT_EQ(Count("tblResult", "tasPk=?1 AND resSSTime IS NULL", {Long(day2)}), 2);

    struct {
        int32_t task;
        int flagged;
    } cases[] = {{4711, 0}, {day2, 1}, {0, 2}};
    for (const auto& c : cases) {
        // Clearing every flag before each call makes the count reflect that call alone; a set flag
        // is stored as -1.
        m_db->DatabaseObject().Execute("UPDATE tblTask SET tasNeedsComputing=0");
        m_db->SetTaskRecomputingFlag(c.task);
        EXPECT_EQ(Count("tblTask", "tasNeedsComputing=-1"), c.flagged) << c.task;
    }
    // The flag also reads back as true through the task data object.
    EXPECT_TRUE(CBool(m_db->GetDataObject("doTask", day2)->Fields("tasNeedsComputing")->Value()));
}

} // namespace
