// Attributes, attribute values and a pilot's attribute rows: values found or added by
// attribute name, deletions that refuse while a pilot's slot holds a value and otherwise
// remove every reference, and the attribute list of a pilot replaced as a whole.
#include "HandlerFixture.h"

using namespace Automation;
using namespace VXDatabase;

namespace {

// Helpers that set pilots and slot names through the data-object layer and read raw table rows
// back, so each test checks what the handlers stored in the tables rather than what the objects
// report.
class Attributes : public HandlerFixture {
protected:
    // The competition names the attributes of its slots 1 to 4 (nullptr: none).
    void NameSlots(std::initializer_list<const char*> names)
    {
        // Record 1 is read, the listed slots are set from 1 upward and the whole record is written
        // back. For example {"League", nullptr, "Club"} sets attName1 to League, attName2 to null
        // and attName3 to Club, and leaves attName4 as it was.
        CDataObjectPtr competition = m_db->GetDataObject("doCompetition", 1);
        int slot = 0;
        for (const char* name : names)
            competition->Fields(QStringLiteral("attName%1").arg(++slot))
                ->setValue(name ? Variant(name) : Variant::Null());
        m_db->UpdateDataObject(*competition, enumOverwriteRaiseError);
    }

    // Adds a pilot with a fixed first name and sex and returns its key. Values fill avaValue1
    // upward in order, and a nullptr leaves that slot null.
    int32_t AddPilot(const char* lastName, std::initializer_list<const char*> values)
    {
        CDataObjectPtr pilot =
            Make("doPilot", {{"pilFirstName", "Anna"}, {"pilLastName", lastName}, {"pilSex", Long(1)}});
        int slot = 0;
        for (const char* value : values)
            pilot->Fields(QStringLiteral("avaValue%1").arg(++slot))->setValue(value ? Variant(value) : Variant::Null());
        return m_db->AddDataObject(*pilot, enumOverwriteRaiseError);
    }

    // Reads the raw avaPk column of the given slot, so a null result means the slot holds no
    // value.
    Variant Slot(int32_t pilot, int slot) const
    {
        return Scalar(QStringLiteral("SELECT avaPk%1 FROM tblPilot WHERE pilPk=?1").arg(slot), {Long(pilot)});
    }

    // Finds the key through the doAttributeValue query by attribute name and value, so a slot or
    // row can be compared with the key its value was stored under.
    int32_t ValueKey(const char* attribute, const char* value) const
    {
        return CLng(Scalar("SELECT avaPk FROM doAttributeValue WHERE attName=?1 AND avaValue=?2",
                           {Variant(attribute), Variant(value)}));
    }

    // Every row of the tables a deletion may touch, to show that a refusal changed nothing.
    QString Snapshot() const
    {
        QString text;
        // Each row becomes its fields joined by commas, with "-" for null and a newline after. The
        // ORDER BY clauses make two snapshots of unchanged tables equal as strings.
        for (const char* sql : {"SELECT pilPk, avaPk1, avaPk2, avaPk3, avaPk4 FROM tblPilot ORDER BY pilPk",
                                "SELECT patPk, pilPk, avaPk FROM tblPilotAttribute ORDER BY patPk",
                                "SELECT avaPk, attPk, avaValue FROM tblAttributeValue ORDER BY avaPk",
                                "SELECT attPk, attName FROM tblAttribute ORDER BY attPk",
                                "SELECT attPk1, attPk2, attPk3, attPk4 FROM tblCompetition"}) {
            Dao::Recordset rs = m_db->DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot);
            for (; !rs.EOF_(); rs.MoveNext()) {
                for (int i = 0; i < rs.FieldCount(); ++i)
                    text += (rs.Fields(i).Value().IsNull() ? QStringLiteral("-") : CStr(rs.Fields(i).Value())) + ",";
                text += "\n";
            }
            rs.Close();
        }
        return text;
    }
};

TEST_F(Attributes, ValuesAreFoundOrAddedByAttributeName)
{
    // Each step adds one value and gives the table counts expected after it. Step 2's "league"
    // reuses League's attribute, giving 1 attribute and 2 values. Step 3's Club/A is a new
    // attribute and a new value, giving 2 and 3. Step 4's LEAGUE/a matches League/A, so both
    // counts stay at 2 and 3.
    struct {
        const char* attribute;
        const char* value;
        int attributes, values;
    } steps[] = {
        {"League", "A", 1, 1},
        {"league", "B", 1, 2},
        {"Club", "A", 2, 3},
        {"LEAGUE", "a", 2, 3},
    };
    for (const auto& s : steps) {
        Add("doAttributeValue", {{"attName", s.attribute}, {"avaValue", s.value}}, enumOverwriteReturnPk);
        EXPECT_EQ(Count("tblAttribute"), s.attributes) << s.attribute << " " << s.value;
        EXPECT_EQ(Count("tblAttributeValue"), s.values) << s.attribute << " " << s.value;
    }
}

TEST_F(Attributes, APilotAttributeRowAnswersItsValuesKey)
{
    // A doPilotAttribute add returns the key of the value it resolves, not the key of its own row.
    // Here "club"/"eagles" resolves to the existing Club/Eagles value.
    const int32_t pilot = AddPilot("Berg", {});
    const int32_t value = Add("doAttributeValue", {{"attName", "Club"}, {"avaValue", "Eagles"}});
    const int32_t answered =
        Add("doPilotAttribute", {{"pilPk", Long(pilot)}, {"attName", "club"}, {"avaValue", "eagles"}});
    EXPECT_EQ(answered, value);
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1 AND avaPk=?2", {Long(pilot), Long(value)}), 1);

    // A new value named by a pilot attribute row is added on the way.
    const int32_t added = Add("doPilotAttribute", {{"pilPk", Long(pilot)}, {"attName", "League"}, {"avaValue", "B"}});
    EXPECT_EQ(added, ValueKey("League", "B"));
    // The row's key is looked up by its value key, because the add returned only the value key.
    const Variant row = Scalar("SELECT patPk FROM tblPilotAttribute WHERE avaPk=?1", {Long(added)});
    // The first delete removes the League row and leaves the pilot's Club row. A second delete of
    // the same key then raises enumErrorDeleteDataObject.
    m_db->DeleteDataObject("doPilotAttribute", CLng(row), false);
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(pilot)}), 1);
    EXPECT_VB_ERROR(m_db->DeleteDataObject("doPilotAttribute", CLng(row), false), enumErrorDeleteDataObject);
}

TEST_F(Attributes, DeletingAValueHeldInASlot)
{
    // With League and Club in slots 1 and 2, both pilots share the value League/A, and each has
    // its own Club value.
    NameSlots({"League", "Club"});
    const int32_t before = AddPilot("Arnold", {"A", "Falcons"});
    const int32_t holder = AddPilot("Berg", {"A", "Eagles"});
    const int32_t eagles = ValueKey("Club", "Eagles");

    // Refused for the holder, and nothing changed for the pilot before it either.
    const QString unchanged = Snapshot();
    // Without the last argument set, the delete is refused, because the holder's slot 2 holds
    // Eagles. The snapshot check shows that the other pilot's rows were not touched before the
    // refusal either.
    const Error refused = Raised([&] { m_db->DeleteDataObject("doAttributeValue", eagles, false); });
    EXPECT_EQ(refused.Number(), enumErrorDeleteRefToPilot);
    EXPECT_EQ(refused.Number(), -2147220966);
    EXPECT_EQ(refused.Description(), "Cannot delete data object.");
    EXPECT_EQ(Snapshot(), unchanged);

    // Passing true lets the deletion go ahead. It empties only the holder's slot 2 and removes
    // Eagles' pilot row and the value itself. League/A and the other pilot's Falcons stay.
    m_db->DeleteDataObject("doAttributeValue", eagles, true);
    EXPECT_TRUE(Slot(holder, 2).IsNull());
    EXPECT_EQ(CLng(Slot(holder, 1)), ValueKey("League", "A"));
    EXPECT_EQ(CLng(Slot(before, 2)), ValueKey("Club", "Falcons"));
    EXPECT_EQ(Count("tblPilotAttribute", "avaPk=?1", {Long(eagles)}), 0);
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(holder)}), 1);
    EXPECT_EQ(Count("tblAttributeValue", "avaPk=?1", {Long(eagles)}), 0);
}

TEST_F(Attributes, AValueHeldInNoSlotIsDeletedWithItsRows)
{
    // The value lives only in a pilot attribute row and in no slot, so the delete succeeds without
    // true. It takes the row and the value with it, but leaves the attribute.
    const int32_t pilot = AddPilot("Berg", {});
    const int32_t value =
        Add("doPilotAttribute", {{"pilPk", Long(pilot)}, {"attName", "Club"}, {"avaValue", "Eagles"}});
    m_db->DeleteDataObject("doAttributeValue", value, false);
    EXPECT_EQ(Count("tblPilotAttribute"), 0);
    EXPECT_EQ(Count("tblAttributeValue"), 0);
    EXPECT_EQ(Count("tblAttribute"), 1);
}

TEST_F(Attributes, DeletingAnAttribute)
{
    // Slot 2 stays unnamed and Club sits in slot 3, so only the first pilot holds a Club value, in
    // slot 3.
    NameSlots({"League", nullptr, "Club"});
    const int32_t pilot = AddPilot("Berg", {"A", nullptr, "Eagles"});
    const int32_t other = AddPilot("Coll", {"B", nullptr, nullptr});
    const int32_t club = CLng(Scalar("SELECT attPk FROM tblAttribute WHERE attName='Club'"));
    ASSERT_EQ(CLng(Scalar("SELECT attPk3 FROM tblCompetition")), club);

    const QString unchanged = Snapshot();
    // The delete is refused because the first pilot's slot 3 holds a value of Club.
    EXPECT_VB_ERROR(m_db->DeleteDataObject("doAttribute", club, false), enumErrorDeleteRefToPilot);
    EXPECT_EQ(Snapshot(), unchanged);

    // The forced deletion also empties the competition's attPk3 and the cached competition's
    // attName3, while slot 1's League is kept in both.
    m_db->DeleteDataObject("doAttribute", club, true);
    EXPECT_TRUE(Slot(pilot, 3).IsNull());
    EXPECT_EQ(CLng(Slot(pilot, 1)), ValueKey("League", "A"));
    EXPECT_EQ(CLng(Slot(other, 1)), ValueKey("League", "B"));
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(pilot)}), 1);
    EXPECT_EQ(Count("tblAttributeValue", "attPk=?1", {Long(club)}), 0);
    EXPECT_EQ(Count("tblAttribute", "attPk=?1", {Long(club)}), 0);
    EXPECT_TRUE(Scalar("SELECT attPk3 FROM tblCompetition").IsNull());
    EXPECT_FALSE(Scalar("SELECT attPk1 FROM tblCompetition").IsNull());
    EXPECT_TRUE(m_db->CompetitionObject()->Fields("attName3")->Value().IsNull());
    EXPECT_EQ(CStr(m_db->CompetitionObject()->Fields("attName1")->Value()), "League");
}

TEST_F(Attributes, AnAttributeHeldOnlyInPilotRowsIsNeverRefused)
{
    auto catalog = NewFile("k.mdb", enumFileCatalog);
    // The helpers now act on the new catalog file. No slot is named there in this test, so Club is
    // held only in the pilot attribute row.
    m_db.swap(catalog);
    const int32_t pilot = AddPilot("Berg", {});
    Add("doPilotAttribute", {{"pilPk", Long(pilot)}, {"attName", "Club"}, {"avaValue", "Eagles"}});
    const int32_t club = CLng(Scalar("SELECT attPk FROM tblAttribute"));
    // This delete succeeds without true, and removes the row, the value and the attribute
    // together.
    m_db->DeleteDataObject("doAttribute", club, false);
    EXPECT_EQ(Count("tblPilotAttribute"), 0);
    EXPECT_EQ(Count("tblAttributeValue"), 0);
    EXPECT_EQ(Count("tblAttribute"), 0);
}

TEST_F(Attributes, ARenamedAttributeIsRenamedInTheCachedCompetition)
{
    NameSlots({"League"});
    // NameSlots created the only attribute, so the query returns League's key.
    const int32_t key = CLng(Scalar("SELECT attPk FROM tblAttribute"));
    CDataObjectPtr attribute = m_db->GetDataObject("doAttribute", key);
    attribute->Fields("attName")->setValue(Variant("Division"));
    m_db->UpdateDataObject(*attribute, enumOverwriteRaiseError);
    // A pilot made now carries the new name, so its value lands under the same attribute.
    const int32_t pilot = AddPilot("Berg", {"A"});
    // A count of 1 shows that no second attribute was made under the old name League.
    EXPECT_EQ(Count("tblAttribute"), 1);
    EXPECT_EQ(CLng(Scalar("SELECT attPk FROM tblAttributeValue WHERE avaPk=?1", {Slot(pilot, 1)})), key);
}

TEST_F(Attributes, APilotsAttributeListIsReplacedWhole)
{
    const int32_t pilot = AddPilot("Berg", {});
    const int32_t otherPilot = AddPilot("Coll", {});
    Add("doPilotAttribute", {{"pilPk", Long(otherPilot)}, {"attName", "Club"}, {"avaValue", "Hawks"}});
    // Empties the pilot's collection and adds the members keyed "1", "2" and so on. It then sets
    // the selector to the pilot and saves the collection as a whole.
    auto saveList = [&](std::initializer_list<std::pair<const char*, const char*>> members) {
        CDataObjectCollectionPtr list = m_db->GetDataObjectCollection("docPilotAttribute", pilot);
        // Remove takes a 1-based index, so the first member is removed until none is left.
        while (list->Count() > 0)
            list->Remove(1);
        int n = 0;
        for (const auto& [attribute, value] : members)
            list->Add(Make("doPilotAttribute", {{"attName", attribute}, {"avaValue", value}}), QString::number(++n));
        list->setSelectorValue(pilot);
        m_db->UpdateDataObjectCollection(*list);
    };
    saveList({{"Club", "Eagles"}, {"League", "A"}, {"Licence", "Pro"}});
    // The highest row key after the first save. After an identical second save, no row of the
    // pilot has a key at or below it, which shows every row was replaced rather than kept.
    const Variant firstKeys = Scalar("SELECT MAX(patPk) FROM tblPilotAttribute WHERE pilPk=?1", {Long(pilot)});
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(pilot)}), 3);

    saveList({{"Club", "Eagles"}, {"League", "A"}, {"Licence", "Pro"}});
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(pilot)}), 3);
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1 AND patPk<=?2", {Long(pilot), firstKeys}), 0);
    // Hawks, Eagles, A and Pro: the second save reuses the existing values instead of adding them
    // again.
    EXPECT_EQ(Count("tblAttributeValue"), 4);

    // An empty list deletes all of this pilot's rows and leaves the other pilot's Hawks row.
    saveList({});
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(pilot)}), 0);
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(otherPilot)}), 1);
}

} // namespace
