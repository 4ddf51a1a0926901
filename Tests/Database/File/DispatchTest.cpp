// Records read, added, updated and deleted by type name: the objects handed out, the refusals
// and failures with their exact numbers, sources and descriptions, and saves that either happen
// whole or leave the file as it was.
#include "DatabaseFixture.h"

using namespace Automation;
using namespace VXDatabase;

namespace {

class Dispatch : public DatabaseFixture {
protected:
    // Each test starts from a new competition file "c.mdb" in the fixture's scratch folder,
    // already opened. As a member of this class, m_db is destroyed before the fixture's destructor
    // checks the folder.
    void SetUp() override { m_db = NewFile("c.mdb"); }

    // Runs the call and returns the error it raised.
    template <typename F>
    static Error Raised(F call)
    {
        // If the call returns normally, a failure is recorded and Error(0) is returned, so the
        // caller's checks of number, source and description fail too.
        try {
            call();
        } catch (const Error& e) {
            return e;
        }
        ADD_FAILURE() << "no error raised";
        return Error(0);
    }

    std::unique_ptr<CDatabase> m_db;
};

TEST_F(Dispatch, RefusedTypesAreRaisedWithTheirTexts)
{
    CDataObject unknown;
    unknown.setName("doNothing");
    // A table name that GetDataObject accepts, kept so that AddDataObjectInternal can be shown to
    // refuse it.
    auto readOnly = m_db->GetDataObject("tblAttribute", 0);
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t number;
        QString source, description;
    } cases[] = {
        {"get", [&] { m_db->GetDataObject("doNothing", 1); }, enumErrorUndefinedDataObject,
         "VXDatabase.CDatabase.GetDataObject", "Undefined data object 'doNothing'"},
        {"create", [&] { m_db->CreateDataObject("dopilot"); }, enumErrorUndefinedDataObject,
         "VXDatabase.CDatabase.GetDataObject", "Undefined data object 'dopilot'"},
        {"delete a result", [&] { m_db->DeleteDataObject("doResult", 1, false); }, enumErrorUndefinedDataObject,
         "VXDatabase.CDatabase.DeleteDataObject", "Undefined data object type'doResult'"},
        {"update", [&] { m_db->UpdateDataObject(unknown, 2); }, enumErrorUndefinedDataObject,
         "VXDatabase.CDatabase.UpdateDataObject", "Undefined data object type'doNothing'"},
        {"add internal", [&] { m_db->AddDataObjectInternal(*readOnly, 2); }, enumErrorUndefinedDataObject,
         "VXDatabase.CDatabase.AddDataObject", "Undefined data object type'tblAttribute'"},
        {"add wraps the refusal", [&] { m_db->AddDataObject(unknown, 2); }, enumErrorAddDataObject,
         "VXDatabase.CDatabase.AddDataObject",
         "Cannot add data object 'doNothing'<Error/-2147220988/VXDatabase.CDatabase.AddDataObject/"
         "Undefined data object type'doNothing'>"},
        {"collection", [&] { m_db->GetDataObjectCollection("docNothing", 1); }, enumErrorUndefinedDataObject,
         "VXDatabase.CDatabase.GetDataObjectCollection", "Undefined data object collection type'docNothing'"},
    };
    // Number, source and description are each compared exactly. The lower-case "dopilot" case
    // shows that type names are matched with their case.
    for (const Case& c : cases) {
        const Error e = Raised(c.call);
        EXPECT_EQ(e.Number(), c.number) << c.what;
        EXPECT_EQ(e.Source(), c.source) << c.what;
        EXPECT_EQ(e.Description(), c.description) << c.what;
    }
}

TEST_F(Dispatch, FailuresCarryTheEnginesCause)
{
    // No row has key 4711 in a new file. The description carries the id, and the engine's own
    // error is appended inside "<Error/number/...", as in the wrapped refusal above.
    const Error e = Raised([&] { m_db->GetDataObject("doPilot", 4711); });
    EXPECT_EQ(e.Number(), enumErrorGetDataObject);
    EXPECT_EQ(e.Source(), "VXDatabase.CDatabase.GetDataObject");
    EXPECT_TRUE(e.Description().startsWith("Cannot get data object 'doPilot' with id=4711<Error/3021/"))
        << e.Description().toStdString();
}

// A catalogue object reads the one competition row: a new one already has key 1, a get with key 7
// still returns comPk 1, and adding it stores into that row and returns 1.
TEST_F(Dispatch, CompetitionTypesAlwaysReadTheOneRow)
{
    auto catalog = m_db->CreateDataObject("doCatalog");
    EXPECT_EQ(catalog->Name(), "doCatalog");
    EXPECT_EQ(CLng(catalog->Item(1)->Value()), 1);
    EXPECT_EQ(CLng(m_db->GetDataObject("doCompetition", 7)->Fields("comPk")->Value()), 1);
    catalog->Fields("comName")->setValue(Variant("Alpine Open"));
    EXPECT_EQ(m_db->AddDataObject(*catalog, 2), 1);
    EXPECT_EQ(CStr(m_db->GetDataObject("doCompetition", 1)->Fields("comName")->Value()), "Alpine Open");
}

// Fields named attName* are skipped because they carry the competition's attribute names, not Null
// (see the next test).
TEST_F(Dispatch, NewObjectsAreNullWithTheirRequiredFields)
{
    auto pilot = m_db->CreateDataObject("doPilot");
    EXPECT_EQ(pilot->Item(1)->Name(), "pilPk");
    for (const CFieldPtr& field : *pilot)
        if (!field->Name().startsWith("attName"))
            EXPECT_TRUE(field->Value().IsNull()) << field->Name().toStdString();
    for (const char* name : {"pilFirstName", "pilLastName", "pilSex"})
        EXPECT_TRUE(pilot->Fields(name)->Required()) << name;
    EXPECT_FALSE(pilot->Fields("pilNumber")->Required());
    EXPECT_GT(pilot->Fields("pilLastName")->Size(), 0);
    EXPECT_EQ(pilot->Fields("pilLastName")->DataType(), dbText);
}

// The new attribute's key goes into attPk2 only, and the file is reopened before the pilot is
// made. So attName2 reads "Club" while attName1, whose attPk1 is unset, stays Null.
TEST_F(Dispatch, NewPilotsCarryTheCompetitionsAttributeNames)
{
    auto attribute = m_db->CreateDataObject("doAttribute");
    attribute->Fields("attName")->setValue(Variant("Club"));
    const int32_t key = m_db->AddDataObject(*attribute, 2);
    m_db->DatabaseObject().Execute("UPDATE tblCompetition SET attPk2 = ?1", {Variant(key)});
    m_db->CloseDB();
    m_db->OpenDB();
    auto pilot = m_db->CreateDataObject("doPilot");
    EXPECT_TRUE(pilot->Fields("attName1")->Value().IsNull());
    EXPECT_EQ(CStr(pilot->Fields("attName2")->Value()), "Club");
}

// After the delete, both a get and a second delete of the same key raise their own numbered
// errors.
TEST_F(Dispatch, AddUpdateDeleteRoundTrip)
{
    auto task = m_db->CreateDataObject("doTask");
    task->Fields("tasName")->setValue(Variant("Day 1"));
    const int32_t key = m_db->AddDataObject(*task, 2);
    EXPECT_GT(key, 0);
    auto stored = m_db->GetDataObject("doTask", key);
    stored->Fields("tasName")->setValue(Variant("Day 1 (stopped)"));
    EXPECT_EQ(m_db->UpdateDataObject(*stored, 2), key);
    EXPECT_EQ(CStr(m_db->GetDataObject("doTask", key)->Fields("tasName")->Value()), "Day 1 (stopped)");
    m_db->DeleteDataObject("doTask", key, false);
    EXPECT_VB_ERROR(m_db->GetDataObject("doTask", key), enumErrorGetDataObject);
    EXPECT_VB_ERROR(m_db->DeleteDataObject("doTask", key, false), enumErrorDeleteDataObject);
}

// A 500-character last name exceeds the column, so the add is refused and tblPilot keeps its row
// count. In the update below, text in a numeric column fails the save, and the name change made in
// the same object is not stored either.
TEST_F(Dispatch, ARefusedValueFailsTheWholeSave)
{
    auto pilot = m_db->CreateDataObject("doPilot");
    pilot->Fields("pilFirstName")->setValue(Variant("Anna"));
    pilot->Fields("pilLastName")->setValue(Variant(QString(500, QLatin1Char('x')))); // longer than the column
    const int before = RowCount(*m_db, "tblPilot");
    EXPECT_VB_ERROR(m_db->AddDataObject(*pilot, 2), enumErrorAddDataObject);
    EXPECT_EQ(RowCount(*m_db, "tblPilot"), before);

    auto task = m_db->CreateDataObject("doTask");
    task->Fields("tasName")->setValue(Variant("Day 1"));
    const int32_t key = m_db->AddDataObject(*task, 2);
    auto changed = m_db->GetDataObject("doTask", key);
    changed->Fields("tasName")->setValue(Variant("Day 2"));
    changed->Fields("tasDistance")->setValue(Variant("not a number"));
    EXPECT_VB_ERROR(m_db->UpdateDataObject(*changed, 2), enumErrorUpdateDataObject);
    EXPECT_EQ(CStr(m_db->GetDataObject("doTask", key)->Fields("tasName")->Value()), "Day 1");
}

TEST_F(Dispatch, ACollectionSaveThatFailsKeepsTheFormerRows)
{
    auto task = m_db->CreateDataObject("doTask");
    task->Fields("tasName")->setValue(Variant("Day 1"));
    const int32_t taskKey = m_db->AddDataObject(*task, 2);
    // Items are keyed "1" and "2" by their turnpoint number. The selector ties the whole
    // collection to the task's key, which is how UpdateDataObjectCollection and
    // GetDataObjectCollection know which task's rows to write and read.
    auto turnpoints = m_db->CreateDataObjectCollection("docTaskTurnpoint");
    for (int number : {1, 2}) {
        auto ttp = m_db->CreateDataObject("doTaskTurnpoint");
        ttp->Fields("ttpNr")->setValue(Variant(int32_t(number)));
        ttp->Fields("ttpCircle")->setValue(Variant(400.0));
        turnpoints->Add(ttp, QString::number(number));
    }
    turnpoints->setSelectorField("tasPk");
    turnpoints->setSelectorValue(taskKey);
    m_db->UpdateDataObjectCollection(*turnpoints);

    auto stored = m_db->GetDataObjectCollection("docTaskTurnpoint", taskKey);
    ASSERT_EQ(stored->Count(), 2);
    // Item("2") looks up by key, while Item(2) below looks up by position. Both end up naming the
    // second turnpoint here.
    EXPECT_EQ(CLng(stored->Item("2")->Fields("ttpNr")->Value()), 2);
    stored->Item(2)->Fields("ttpCircle")->setValue(Variant("wide")); // refused by its column
    // Only the second row's value is refused, yet the failed save leaves both former rows in
    // place.
    EXPECT_VB_ERROR(m_db->UpdateDataObjectCollection(*stored), enumErrorUpdateDataObjectCollection);
    EXPECT_EQ(m_db->GetDataObjectCollection("docTaskTurnpoint", taskKey)->Count(), 2);
}

} // namespace
