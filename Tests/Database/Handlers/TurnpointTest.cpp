// Turnpoints and task turnpoints: the natural key of name, origin and position type, the
// identifier that is unique under every overwrite mode, the origin and map datum found or
// added by name, the courses that keep their turnpoints, and a task's course replaced as a whole.
#include "HandlerFixture.h"

using namespace Automation;
using namespace VXDatabase;

namespace {

// Fixture helpers for adding turnpoints, taking a text snapshot of tblTurnpoint, and building a
// task's course in memory.
class Turnpoints : public HandlerFixture {
protected:
    // Starts from a GEO turnpoint named Gipfel, lets the given fields override it, and adds it
    // under the given overwrite mode, returning its key.
    int32_t AddTurnpoint(const Fields& fields, int32_t mode = enumOverwriteRaiseError)
    {
        CDataObjectPtr turnpoint = Make("doTurnpoint", {{"trnName", "Gipfel"}, {"trnPositionType", "GEO"}});
        Set(*turnpoint, fields);
        return m_db->AddDataObject(*turnpoint, mode);
    }

    // Joins every turnpoint's key, name, identifier and origin, in key order, into one
    // comma-separated text with "-" for Null, so two snapshots are equal only if no such value
    // changed.
    QString Rows() const
    {
        QString text;
        Dao::Recordset rs = m_db->DatabaseObject().OpenRecordset(
            "SELECT trnPk, trnName, trnID, oriPk FROM tblTurnpoint ORDER BY trnPk", Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i)
                text += (rs.Fields(i).Value().IsNull() ? QStringLiteral("-") : CStr(rs.Fields(i).Value())) + ",";
        rs.Close();
        return text;
    }

    // Builds a course without writing it: the stored members are removed and one member is added
    // per pair, numbered from 1 in the given order and keyed by that number; the caller passes it
    // to UpdateDataObjectCollection.
    CDataObjectCollectionPtr Course(int32_t task, const std::vector<std::pair<int32_t, const char*>>& members)
    {
        CDataObjectCollectionPtr list = m_db->GetDataObjectCollection("docTaskTurnpoint", task);
        // Removes the member at index 1 until the collection is empty.
        while (list->Count() > 0)
            list->Remove(1);
        int number = 0;
        for (const auto& [turnpoint, name] : members) {
            ++number;
            list->Add(Make("doTaskTurnpoint", {{"trnPk", Long(turnpoint)}, {"trnName", name}, {"ttpNr", Long(number)}}),
                      QString::number(number));
        }
        list->setSelectorValue(task);
        return list;
    }
};

TEST_F(Turnpoints, TheNaturalKeyIsNameOriginAndPositionType)
{
    // The Tyrol origin carries natPk 40; the second turnpoint below takes it as Gipfel with an
    // origin, beside the first Gipfel without one.
    const int32_t tyrol = Add("doOrigin", {{"natPk", Long(40)}, {"oriRegion", "Tyrol"}});
    AddTurnpoint({});
    AddTurnpoint({{"natPk", Long(40)}, {"oriRegion", "Tyrol"}});
    struct {
        const char* what;
        Fields fields;
        bool duplicate;
    } cases[] = {
        {"both without origin", {{"trnName", "GIPFEL"}}, true},
        {"another position type", {{"trnPositionType", "UTM"}}, false},
        {"the same origin by code", {{"natCode3", "AUT"}, {"oriRegion", "tyrol"}}, true},
        {"another origin", {{"natPk", Long(756)}, {"oriRegion", "Ticino"}}, false},
        {"an unknown nation: no origin", {{"natCode3", "XXX"}}, true},
    };
    // Names match without regard to case (GIPFEL against Gipfel), and so do regions (tyrol against
    // Tyrol); code AUT finds the same origin as natPk 40, while unknown code XXX gives no origin
    // and so clashes with the first Gipfel.
    for (const auto& c : cases) {
        const int rows = Count("tblTurnpoint");
        if (c.duplicate)
            EXPECT_VB_ERROR(AddTurnpoint(c.fields), enumErrorRecordsetExists);
        else
            AddTurnpoint(c.fields);
        EXPECT_EQ(Count("tblTurnpoint"), rows + (c.duplicate ? 0 : 1)) << c.what;
    }
    // Only one turnpoint refers to Tyrol, because each later match was refused.
    EXPECT_EQ(Count("tblTurnpoint", "oriPk=?1", {Long(tyrol)}), 1);
}

TEST_F(Turnpoints, TheIdentifierIsUniqueUnderEveryMode)
{
    const int32_t holder = AddTurnpoint({{"trnID", "G01"}});
    const int32_t other = AddTurnpoint({{"trnName", "Tal"}, {"trnID", "T01"}});
    const QString before = Rows();
    // The identifier is compared without regard to case (g01 against G01) and refused in each of
    // the three modes; LastDuplicatedPk is reset to 0 first, so each mode must set it to the
    // holder itself.
    for (int32_t mode : {enumOverwriteForce, enumOverwriteRaiseError, enumOverwriteReturnPk}) {
        m_db->setLastDuplicatedPk(0);
        EXPECT_VB_ERROR(AddTurnpoint({{"trnName", "Wiese"}, {"trnID", "g01"}}, mode), enumErrorTurnpointIDExists);
        EXPECT_EQ(m_db->LastDuplicatedPk(), holder) << mode;
    }
    EXPECT_EQ(ErrorNumber(enumInternalErrorTurnpointIDExists), -2147220972);

    // Forced over the turnpoint of the same name while a second one holds the identifier:
    // refused, and the replaced turnpoint is back.
    EXPECT_VB_ERROR(AddTurnpoint({{"trnID", "T01"}}, enumOverwriteForce), enumErrorTurnpointIDExists);
    // LastDuplicatedPk names Tal, the turnpoint holding T01, and the table matches the snapshot
    // taken before.
    EXPECT_EQ(m_db->LastDuplicatedPk(), other);
    EXPECT_EQ(Rows(), before);

    // Forced over the holder of the identifier itself: overwritten under its key.
    const int32_t replaced = AddTurnpoint({{"trnID", "G01"}}, enumOverwriteForce);
    // Forcing onto the holder of G01 keeps its key, and only one row holds the identifier.
    EXPECT_EQ(replaced, holder);
    EXPECT_EQ(Count("tblTurnpoint", "trnID='G01'"), 1);

    // A modify that keeps its identifier, and turnpoints without identifier, never conflict.
    CDataObjectPtr stored = m_db->GetDataObject("doTurnpoint", replaced);
    stored->Fields("trnPositionAltitude")->setValue(Long(2100));
    EXPECT_EQ(m_db->UpdateDataObject(*stored, enumOverwriteRaiseError), replaced);
    AddTurnpoint({{"trnName", "Alm"}, {"trnID", ""}});
    AddTurnpoint({{"trnName", "See"}, {"trnID", ""}});
    // Four rows: Gipfel overwritten in place, Tal, Alm and See; the two empty identifiers did not
    // clash with each other.
    EXPECT_EQ(Count("tblTurnpoint"), 4);
}

TEST_F(Turnpoints, OriginAndMapDatumByName)
{
    // The origin is given by nation code and region and reads back with natPk 40; the datum is
    // given by name.
    const int32_t key = AddTurnpoint({{"natCode3", "AUT"}, {"oriRegion", "Tyrol"}, {"gedName", "Local 1"}});
    CDataObjectPtr stored = m_db->GetDataObject("doTurnpoint", key);
    EXPECT_EQ(CStr(stored->Fields("gedName")->Value()), "Local 1");
    EXPECT_EQ(CStr(stored->Fields("oriRegion")->Value()), "Tyrol");
    EXPECT_EQ(CLng(stored->Fields("natPk")->Value()), 40);

    const int32_t bare = AddTurnpoint({{"trnName", "Tal"}, {"gedName", "WGS84"}});
    // A turnpoint with no origin fields stores a Null oriPk, and WGS84 is expected under geoPk
    // 243.
    EXPECT_TRUE(Scalar("SELECT oriPk FROM tblTurnpoint WHERE trnPk=?1", {Long(bare)}).IsNull());
    EXPECT_EQ(CLng(Scalar("SELECT geoPk FROM tblTurnpoint WHERE trnPk=?1", {Long(bare)})), 243);
    // Local 1 was added once, by the first turnpoint.
    EXPECT_EQ(Count("tblGeoDate", "gedName='Local 1'"), 1);
}

// A course never loses one of its points: a turnpoint that a course uses is not deleted, even
// when references are to go with it, and one overwritten keeps its key and its courses, whose
// tasks are then to be scored anew where it changed.
TEST_F(Turnpoints, ACourseKeepsItsTurnpoints)
{
    const int32_t turnpoint = AddTurnpoint({{"trnID", "G01"}});
    const int32_t first = Add("doTask", {{"tasName", "Day 1"}, {"tasDate", Variant(Date{46175.0})}});
    const int32_t second = Add("doTask", {{"tasName", "Day 0"}, {"tasDate", Variant(Date{46174.0})}});
    Add("doTask", {{"tasName", "Day 2"}});
    m_db->UpdateDataObjectCollection(*Course(first, {{turnpoint, "Gipfel"}}));
    m_db->UpdateDataObjectCollection(*Course(second, {{turnpoint, "Gipfel"}, {turnpoint, "Gipfel"}}));
    // Each task using the turnpoint is listed once by name, though Day 0 uses it twice, and Day 2,
    // which does not use it, is left out.
    EXPECT_EQ(m_db->TasksUsingTurnpoint(turnpoint), QStringList({"Day 0", "Day 1"}));
    const QString before = Rows();
    // Both values of the references flag are refused, and neither the turnpoint nor its three
    // course entries (one in Day 1, two in Day 0) change.
    for (bool references : {true, false})
        EXPECT_VB_ERROR(m_db->DeleteDataObject("doTurnpoint", turnpoint, references), enumErrorDeleteRefToTask);
    EXPECT_EQ(ErrorNumber(enumInternalErrorDeleteRefToTask), enumErrorDeleteRefToTask);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Count("tblTaskTurnpoint", "trnPk=?1", {Long(turnpoint)}), 3);

    // Clearing every flag first means only the overwrites below can mark a task.
    m_db->DatabaseObject().Execute("UPDATE tblTask SET tasNeedsComputing = 0");
    // Overwritten with the same values: no course changes, no task is marked.
    EXPECT_EQ(AddTurnpoint({{"trnID", "G01"}}, enumOverwriteForce), turnpoint);
    EXPECT_EQ(Count("tblTask", "tasNeedsComputing"), 0);
    // A changed altitude keeps the key and all three entries and marks both tasks that use it, so
    // the count is 2.
    const int32_t successor = AddTurnpoint({{"trnID", "G01"}, {"trnPositionAltitude", Long(2100)}}, enumOverwriteForce);
    EXPECT_EQ(successor, turnpoint);
    EXPECT_EQ(Count("tblTaskTurnpoint", "trnPk=?1", {Long(successor)}), 3);
    EXPECT_EQ(Count("tblTask", "tasNeedsComputing"), 2);

    // With both courses emptied, the delete goes through; a second delete of the same key raises.
    m_db->UpdateDataObjectCollection(*Course(first, {}));
    m_db->UpdateDataObjectCollection(*Course(second, {}));
    m_db->DeleteDataObject("doTurnpoint", successor, false);
    EXPECT_EQ(Count("tblTurnpoint"), 0);
    EXPECT_VB_ERROR(m_db->DeleteDataObject("doTurnpoint", successor, false), enumErrorDeleteDataObject);
}

TEST_F(Turnpoints, ACourseIsReplacedWhole)
{
    const int32_t a = AddTurnpoint({}), b = AddTurnpoint({{"trnName", "Tal"}});
    const int32_t task = Add("doTask", {{"tasName", "Day 1"}}), other = Add("doTask", {{"tasName", "Day 2"}});
    m_db->UpdateDataObjectCollection(*Course(other, {{a, "Gipfel"}}));

    // The same turnpoint twice is no conflict; a name differing from the turnpoint's is not kept.
    CDataObjectCollectionPtr course = Course(task, {{a, "Gipfel"}, {b, "Renamed"}, {a, "Gipfel"}});
    // Writing the course does not put keys back into the members: each ttpPk stays Null.
    m_db->UpdateDataObjectCollection(*course);
    for (const CDataObjectPtr& member : *course)
        EXPECT_TRUE(member->Fields("ttpPk")->Value().IsNull());
    // The highest entry key of the first write; after the rewrite no entry at or below it is left,
    // so every entry was deleted and inserted anew.
    const Variant firstKeys = Scalar("SELECT MAX(ttpPk) FROM tblTaskTurnpoint WHERE tasPk=?1", {Long(task)});
    EXPECT_EQ(Count("tblTaskTurnpoint", "tasPk=?1", {Long(task)}), 3);
    // The name Renamed is not written into the turnpoint, which stays Tal, and member 2 reads back
    // as Tal.
    EXPECT_EQ(CStr(Scalar("SELECT trnName FROM tblTurnpoint WHERE trnPk=?1", {Long(b)})), "Tal");

    CDataObjectCollectionPtr stored = m_db->GetDataObjectCollection("docTaskTurnpoint", task);
    ASSERT_EQ(stored->Count(), 3);
    EXPECT_EQ(CStr(stored->Item("2")->Fields("trnName")->Value()), "Tal");
    m_db->UpdateDataObjectCollection(*stored);
    EXPECT_EQ(Count("tblTaskTurnpoint", "tasPk=?1", {Long(task)}), 3);
    EXPECT_EQ(Count("tblTaskTurnpoint", "tasPk=?1 AND ttpPk<=?2", {Long(task), firstKeys}), 0);

    // An empty course deletes this task's entries only; the other task keeps its one.
    m_db->UpdateDataObjectCollection(*Course(task, {}));
    EXPECT_EQ(Count("tblTaskTurnpoint", "tasPk=?1", {Long(task)}), 0);
    EXPECT_EQ(Count("tblTaskTurnpoint", "tasPk=?1", {Long(other)}), 1);
}

TEST_F(Turnpoints, OneTaskTurnpointByItself)
{
    const int32_t task = Add("doTask", {{"tasName", "Day 1"}});
    // The ttpPk of 77 carried in is ignored: the entry gets a fresh key and the object's ttpPk is
    // cleared to Null.
    CDataObjectPtr entry =
        Make("doTaskTurnpoint", {{"ttpPk", Long(77)}, {"tasPk", Long(task)}, {"ttpNr", Long(1)}, {"ttpCircle", 400.0}});
    const int32_t key = m_db->AddDataObject(*entry, enumOverwriteRaiseError);
    EXPECT_TRUE(entry->Fields("ttpPk")->Value().IsNull());
    EXPECT_NE(key, 77);
    CDataObjectPtr stored = m_db->GetDataObject("doTaskTurnpoint", key);
    stored->Fields("ttpCircle")->setValue(1000.0);
    EXPECT_EQ(m_db->UpdateDataObject(*stored, enumOverwriteRaiseError), key);
    EXPECT_EQ(CDbl(Scalar("SELECT ttpCircle FROM tblTaskTurnpoint WHERE ttpPk=?1", {Long(key)})), 1000.0);

    // Updating under key 4711, which has no row, raises enumErrorUpdateDataObject instead of
    // inserting one.
    stored->Fields("ttpPk")->setValue(Long(4711));
    EXPECT_VB_ERROR(m_db->UpdateDataObject(*stored, enumOverwriteRaiseError), enumErrorUpdateDataObject);
    m_db->DeleteDataObject("doTaskTurnpoint", key, false);
    EXPECT_EQ(Count("tblTaskTurnpoint"), 0);
    EXPECT_VB_ERROR(m_db->DeleteDataObject("doTaskTurnpoint", key, false), enumErrorDeleteDataObject);
}

} // namespace
