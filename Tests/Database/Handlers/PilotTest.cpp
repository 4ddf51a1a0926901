// The pilot record: the duplicate rules in their order (names, number, global identifier),
// the glider, origin and attribute values found or added by name, the pilot's attribute rows
// and the result rows that come and go with a pilot.
#include "HandlerFixture.h"

#include <modValues.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

class Pilots : public HandlerFixture {
protected:
    int32_t AddPilot(const Fields& fields, int32_t mode = enumOverwriteRaiseError)
    {
        CDataObjectPtr pilot =
            Make("doPilot", {{"pilFirstName", "Anna"}, {"pilLastName", "Berg"}, {"pilSex", Long(1)}});
        Set(*pilot, fields);
        return m_db->AddDataObject(*pilot, mode);
    }

    int32_t AddTask(const char* name, const char* type, Variant opens = Variant::Null())
    {
        return Add("doTask", {{"tasName", name}, {"tasTaskType", type}, {"tasSSOpen", opens}});
    }

    // Every row of the pilot and result tables, to show that a refused save changed nothing.
    QString Snapshot() const
    {
        QString text;
        for (const char* sql : {"SELECT pilPk, pilLastName, pilNumber FROM tblPilot ORDER BY pilPk",
                                "SELECT resPk, pilPk, tasPk FROM tblResult ORDER BY resPk"}) {
            Dao::Recordset rs = m_db->DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot);
            for (; !rs.EOF_(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    text += (rs.Fields(i).Value().IsNull() ? QStringLiteral("-") : CStr(rs.Fields(i).Value())) + ",";
            rs.Close();
        }
        return text;
    }
};

TEST_F(Pilots, TheNamesDuplicateRule)
{
    const Date born = DateSerial(1980, 4, 2);
    struct {
        const char* what;
        Fields stored, added;
        bool duplicate;
    } cases[] = {
        {"same names", {}, {}, true},
        {"names in another case, with quotes",
         {{"pilLastName", "O'Neill \"Jr\""}},
         {{"pilLastName", "o'neill \"JR\""}},
         true},
        {"another first name", {}, {{"pilFirstName", "Anne"}}, false},
        {"no first name on both", {{"pilFirstName", Variant::Null()}}, {{"pilFirstName", Variant::Null()}}, true},
        {"no first name on one", {{"pilFirstName", Variant::Null()}}, {}, false},
        {"another birthday", {{"pilBirthday", born}}, {{"pilBirthday", DateSerial(1981, 4, 2)}}, false},
        {"the same day, another time", {{"pilBirthday", born}}, {{"pilBirthday", Date{born.value + 0.5}}}, true},
        {"stored without birthday", {}, {{"pilBirthday", born}}, true},
        {"new one without birthday", {{"pilBirthday", born}}, {}, true},
        {"another identifier", {{"pilIDGlobal", "AUT-1"}}, {{"pilIDGlobal", "AUT-2"}}, false},
        {"stored without identifier", {}, {{"pilIDGlobal", "AUT-2"}}, true},
        {"stored with an empty identifier", {{"pilIDGlobal", ""}}, {{"pilIDGlobal", "AUT-2"}}, true},
        {"renamed, with the identifier both hold", {{"pilIDGlobal", "AUT-1"}},
         {{"pilLastName", "Berg-Keller"}, {"pilIDGlobal", "aut-1"}}, true},
        {"renamed, without an identifier", {}, {{"pilLastName", "Berg-Keller"}}, false},
        // An identifier is a code: a vowel a name's spelling would drop is one of its letters.
        {"renamed, with an identifier one vowel apart", {{"pilIDGlobal", "SUI-A12"}},
         {{"pilLastName", "Berg-Keller"}, {"pilIDGlobal", "SUI-AE12"}}, false},
        {"an identifier one letter apart", {{"pilIDGlobal", "AA7"}}, {{"pilIDGlobal", "A7"}}, false},
        {"the names in ASCII capitals", {{"pilFirstName", "Jiří"}, {"pilLastName", "Dvořák"}},
         {{"pilFirstName", "JIRI"}, {"pilLastName", "DVORAK"}}, true},
        {"a decomposed umlaut", {{"pilLastName", "Müller"}}, {{"pilLastName", "Mu\u0308ller"}}, true},
        {"an umlaut as its vowel in ASCII capitals", {{"pilLastName", "Müller"}}, {{"pilLastName", "MULLER"}}, true},
        {"another vowel", {{"pilLastName", "Müller"}}, {{"pilLastName", "MOLLER"}}, false},
        // Near names are two people, and a birthday never makes two names one.
        {"a near first name", {{"pilFirstName", "Michal"}, {"pilLastName", "Novák"}},
         {{"pilFirstName", "Michael"}, {"pilLastName", "Novak"}}, false},
        {"a near last name", {{"pilLastName", "Bauer"}}, {{"pilLastName", "Baur"}}, false},
        {"renamed, the same birthday", {{"pilBirthday", born}}, {{"pilLastName", "Berg-Keller"}, {"pilBirthday", born}},
         false},
    };
    int file = 0;
    for (const auto& c : cases) {
        m_db = NewFile(QStringLiteral("n%1.mdb").arg(++file));
        const int32_t stored = AddPilot(c.stored);
        const int32_t found = AddPilot(c.added, enumOverwriteReturnPk);
        EXPECT_EQ(found == stored, c.duplicate) << c.what;
        EXPECT_EQ(Count("tblPilot"), c.duplicate ? 1 : 2) << c.what;
    }
}

// A file an earlier version wrote holds pilots the rule of names as typed kept apart: near names,
// of which the rule of one canonical text made one, and pilots of one name and one birthday
// (a year's placeholder, twins). Every one of them is saved again, and each stays his own.
TEST_F(Pilots, AnOlderFileOfNearNamesAndSharedBirthdaysSavesEveryPilotAgain)
{
    const struct {
        const char* first;
        const char* last;
        const char* id;
        Variant born;
    } pilots[] = {
        {"Michal", "Novák", "CZ-1", Variant::Null()},
        {"Michael", "Novak", "", Variant::Null()},
        {"Jan", "Novák", "CZ-5", Variant(DateSerial(1980, 1, 1))},
        {"Jan", "Dvořák", "", Variant(DateSerial(1980, 1, 1))},
        {"Petr", "Svoboda", "", Variant(DateSerial(1985, 6, 12))},
        {"Pavel", "Svoboda", "", Variant(DateSerial(1985, 6, 12))},
    };
    for (const auto& p : pilots)
        m_db->DatabaseObject().Execute(
            QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName, pilIDGlobal, pilBirthday, pilSex) "
                           "VALUES (?1, ?2, ?3, ?4, 0)"),
            {Variant(QString::fromUtf8(p.first)), Variant(QString::fromUtf8(p.last)),
             *p.id ? Variant(QString::fromUtf8(p.id)) : Variant::Null(), p.born});
    m_db->CloseDB();
    m_db->OpenDB();
    EXPECT_EQ(SoundFiles::Faults(*m_db), QStringList());
    EXPECT_EQ(Count("tblPilot"), int(std::size(pilots)));
}

TEST_F(Pilots, OverwriteModesOfANamesDuplicate)
{
    AddTask("Day 1", "FREE");
    const int32_t stored = AddPilot({{"pilNumber", Long(7)}});
    const QString before = Snapshot();
    EXPECT_VB_ERROR(AddPilot({}), enumErrorRecordsetExists);
    EXPECT_EQ(AddPilot({}, enumOverwriteReturnPk), stored);
    EXPECT_EQ(Snapshot(), before);

    // Forced: the duplicate takes the values under his own key and keeps his result; his own
    // number is no clash.
    m_db->DatabaseObject().Execute("UPDATE tblResult SET resStatus = 'GOAL', resScore = 761");
    const int32_t forced = AddPilot({{"pilNumber", Long(7)}, {"pilSponsor", "Sky's"}}, enumOverwriteForce);
    EXPECT_EQ(forced, stored);
    EXPECT_EQ(Count("tblPilot"), 1);
    EXPECT_EQ(Count("tblResult", "pilPk=?1 AND resStatus='GOAL' AND resScore=761", {Long(stored)}), 1);
    EXPECT_EQ(CStr(Scalar("SELECT pilSponsor FROM tblPilot WHERE pilPk=?1", {Long(stored)})), "Sky's");
}

TEST_F(Pilots, NumberAndIdentifierAreUniqueUnderEveryMode)
{
    const int32_t holder = AddPilot({{"pilNumber", Long(12)}, {"pilIDGlobal", "AUT-12"}});
    struct {
        const char* what;
        Fields fields;
        int32_t error;
    } cases[] = {
        {"number", {{"pilLastName", "Coll"}, {"pilNumber", 12.0}}, enumErrorPilotSignExists},
        {"identifier", {{"pilFirstName", "Dora"}, {"pilLastName", "Coll"}, {"pilIDGlobal", "aut-12"}},
         enumErrorPilotIDExists},
    };
    for (const auto& c : cases)
        for (int32_t mode : {enumOverwriteForce, enumOverwriteRaiseError, enumOverwriteReturnPk}) {
            m_db->setLastDuplicatedPk(0);
            EXPECT_VB_ERROR(AddPilot(c.fields, mode), c.error);
            EXPECT_EQ(m_db->LastDuplicatedPk(), holder) << c.what << " " << mode;
        }
    EXPECT_EQ(Count("tblPilot"), 1);
    // The refusal names the pilot who holds the number or identifier.
    for (const auto& c : cases) {
        const Error refused = Raised([&] { AddPilot(c.fields); });
        EXPECT_TRUE(refused.Description().startsWith("Cannot add data object. ")) << c.what;
        EXPECT_TRUE(refused.Description().contains("of Dora Coll belongs to Anna Berg (key 1)")
                    || refused.Description().contains("of Anna Coll belongs to Anna Berg (key 1)"))
            << refused.Description().toStdString();
    }
    EXPECT_EQ(ErrorNumber(enumInternalErrorPilotSignExists), -2147220985);
    EXPECT_EQ(ErrorNumber(enumInternalErrorPilotIDExists), -2147220984);

    // Empty numbers and identifiers never duplicate.
    AddPilot({{"pilLastName", "Dahl"}, {"pilIDGlobal", ""}});
    AddPilot({{"pilLastName", "Eck"}, {"pilIDGlobal", ""}});
    EXPECT_EQ(Count("tblPilot"), 3);
}

TEST_F(Pilots, AForcedOverwriteRefusedLaterLeavesBothPilots)
{
    AddTask("Day 1", "FREE");
    const int32_t duplicate = AddPilot({});
    const int32_t third = AddPilot({{"pilLastName", "Coll"}, {"pilNumber", Long(3)}, {"pilIDGlobal", "X-3"}});
    const QString before = Snapshot();
    struct {
        const char* what;
        Fields fields;
        int32_t error;
    } cases[] = {
        {"number", {{"pilNumber", Long(3)}}, enumErrorPilotSignExists},
        {"identifier", {{"pilIDGlobal", "X-3"}}, enumErrorPilotIDExists},
    };
    for (const auto& c : cases) {
        EXPECT_VB_ERROR(AddPilot(c.fields, enumOverwriteForce), c.error);
        EXPECT_EQ(m_db->LastDuplicatedPk(), third) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    EXPECT_EQ(Count("tblPilot", "pilPk=?1", {Long(duplicate)}), 1);
}

// A change onto another pilot's names is refused, forced or not: the two pilots, each with his
// results, never become one, and nothing of either is lost.
TEST_F(Pilots, AForcedChangeOntoAnotherPilotsNamesIsRefused)
{
    AddTask("Day 1", "FREE");
    const int32_t namesake = AddPilot({});
    const int32_t renamed = AddPilot({{"pilLastName", "Dorn"}, {"pilNumber", Long(4)}});
    const QString before = Snapshot();
    CDataObjectPtr pilot = m_db->GetDataObject("doPilot", renamed);
    pilot->Fields("pilLastName")->setValue(Variant("Berg"));
    EXPECT_VB_ERROR(m_db->UpdateDataObject(*pilot, enumOverwriteForce), enumErrorRecordsetExists);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Count("tblResult", "pilPk=?1", {Long(namesake)}), 1);
}

TEST_F(Pilots, AModifyKeepingItsKeysIsNoDuplicate)
{
    const int32_t key =
        AddPilot({{"pilNumber", Long(5)}, {"pilIDGlobal", "AUT-5"}, {"pilBirthday", DateSerial(1980, 1, 1)}});
    CDataObjectPtr pilot = m_db->GetDataObject("doPilot", key);
    pilot->Fields("pilSponsor")->setValue(Variant("Sky's"));
    EXPECT_EQ(m_db->UpdateDataObject(*pilot, enumOverwriteRaiseError), key);
    EXPECT_EQ(CStr(m_db->GetDataObject("doPilot", key)->Fields("pilSponsor")->Value()), "Sky's");
}

TEST_F(Pilots, GliderAndOriginAreFoundOrAddedByName)
{
    CDataObjectPtr competition = m_db->GetDataObject("doCompetition", 1);
    competition->Fields("comFAIClass")->setValue(Long(5));
    m_db->UpdateDataObject(*competition, enumOverwriteRaiseError);

    const int32_t berg =
        AddPilot({{"manName", "Sky"}, {"gliName", "Flare"}, {"natCode3", "AUT"}, {"oriRegion", "Tyrol"}});
    const int32_t coll = AddPilot({{"pilLastName", "Coll"},
                                   {"manName", "sky"},
                                   {"gliName", "flare"},
                                   {"natPk", Long(40)},
                                   {"oriRegion", "tyrol"}});
    EXPECT_EQ(Count("tblGlider"), 1);
    EXPECT_EQ(Count("tblOrigin", "natPk=40"), 1);
    CDataObjectPtr stored = m_db->GetDataObject("doPilot", coll);
    EXPECT_EQ(CStr(stored->Fields("gliName")->Value()), "Flare");
    EXPECT_EQ(CStr(stored->Fields("natCode3")->Value()), "AUT");
    EXPECT_EQ(CLng(Scalar("SELECT gliFAIClass FROM tblGlider")), 5);
    EXPECT_EQ(Scalar("SELECT gliPk FROM tblPilot WHERE pilPk=?1", {Long(berg)}),
              Scalar("SELECT gliPk FROM tblPilot WHERE pilPk=?1", {Long(coll)}));

    // An unknown nation code stores the pilot without origin; no manufacturer, no glider.
    const int32_t dahl = AddPilot({{"pilLastName", "Dahl"}, {"natCode3", "XXX"}, {"gliName", "Flare"}});
    EXPECT_TRUE(Scalar("SELECT oriPk FROM tblPilot WHERE pilPk=?1", {Long(dahl)}).IsNull());
    EXPECT_TRUE(Scalar("SELECT gliPk FROM tblPilot WHERE pilPk=?1", {Long(dahl)}).IsNull());
}

TEST_F(Pilots, AttributeValuesInSlotsAndRows)
{
    struct {
        int32_t type;
        bool slotsKept;
    } files[] = {{enumFileCompetition, true}, {enumFileCatalog, false}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.type);
        m_db = NewFile(QStringLiteral("a%1.mdb").arg(f.type), f.type);
        CDataObjectPtr competition = m_db->GetDataObject("doCompetition", 1);
        Set(*competition, {{"attName1", "League"}, {"attName2", "Club"}});
        m_db->UpdateDataObject(*competition, enumOverwriteRaiseError);

        const int32_t key = AddPilot({{"avaValue1", "A"}, {"avaValue2", ""}});
        EXPECT_EQ(Count("tblAttributeValue"), 1);
        EXPECT_EQ(Count("tblPilot", "avaPk1 IS NOT NULL"), f.slotsKept ? 1 : 0);
        EXPECT_EQ(Count("tblPilot", "avaPk2 IS NOT NULL"), 0);
        EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(key)}), 1);

        // A changed value replaces the row of its attribute, a cleared one removes it.
        CDataObjectPtr pilot = m_db->GetDataObject("doPilot", key);
        Set(*pilot, {{"attName1", "League"}, {"avaValue1", "B"}, {"attName2", "Club"}, {"avaValue2", "Eagles"}});
        m_db->UpdateDataObject(*pilot, enumOverwriteRaiseError);
        EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(key)}), 2);
        EXPECT_EQ(Count("doPilotAttribute", "pilPk=?1 AND avaValue='A'", {Long(key)}), 0);
        pilot = m_db->GetDataObject("doPilot", key);
        Set(*pilot, {{"attName1", "League"}, {"avaValue1", "B"}, {"attName2", "Club"}, {"avaValue2", Variant::Null()}});
        m_db->UpdateDataObject(*pilot, enumOverwriteRaiseError);
        EXPECT_EQ(Count("doPilotAttribute", "pilPk=?1 AND attName='Club'", {Long(key)}), 0);
        EXPECT_EQ(Count("doPilotAttribute", "pilPk=?1 AND avaValue='B'", {Long(key)}), 1);
        // A value of an attribute in no slot stays.
        Add("doPilotAttribute", {{"pilPk", Long(key)}, {"attName", "Licence"}, {"avaValue", "Pro"}});
        m_db->UpdateDataObject(*m_db->GetDataObject("doPilot", key), enumOverwriteRaiseError);
        EXPECT_EQ(Count("doPilotAttribute", "pilPk=?1 AND attName='Licence'", {Long(key)}), 1);
    }
}

TEST_F(Pilots, ANewPilotGetsOneResultPerTask)
{
    const int32_t none = AddPilot({{"pilLastName", "Alone"}});
    EXPECT_EQ(Count("tblResult"), 0);

    const Date opens = TimeSerial(12, 30, 0);
    const int32_t race = AddTask("Race", "RACE", opens);
    const int32_t lower = AddTask("Lower", "race", opens);
    const int32_t free = AddTask("Free", "FREE", opens);
    const int32_t pilot = AddPilot({});
    struct {
        int32_t task;
        Variant start;
    } rows[] = {{race, opens}, {lower, Variant::Null()}, {free, Variant::Null()}};
    for (const auto& r : rows) {
        EXPECT_EQ(Count("tblResult", "pilPk=?1 AND tasPk=?2", {Long(pilot), Long(r.task)}), 1) << r.task;
        const Variant start =
            Scalar("SELECT resSSTime FROM tblResult WHERE pilPk=?1 AND tasPk=?2", {Long(pilot), Long(r.task)});
        EXPECT_TRUE(modTools::IsEqualVariant(start, r.start)) << r.task;
        EXPECT_EQ(
            CStr(Scalar("SELECT resStatus FROM tblResult WHERE pilPk=?1 AND tasPk=?2", {Long(pilot), Long(r.task)})),
            "NYP");
    }
    EXPECT_EQ(Count("tblResult"), 6);

    m_db->UpdateDataObject(*m_db->GetDataObject("doPilot", none), enumOverwriteRaiseError);
    EXPECT_EQ(Count("tblResult"), 6);
}

TEST_F(Pilots, DeletingAPilotDeletesItsResults)
{
    AddTask("Day 1", "FREE");
    AddTask("Day 2", "FREE");
    const int32_t pilot = AddPilot({});
    const int32_t other = AddPilot({{"pilLastName", "Coll"}});
    Add("doPilotAttribute", {{"pilPk", Long(pilot)}, {"attName", "Club"}, {"avaValue", "Eagles"}});
    m_db->DeleteDataObject("doPilot", pilot, false);
    EXPECT_EQ(Count("tblPilot"), 1);
    EXPECT_EQ(Count("tblResult", "pilPk=?1", {Long(pilot)}), 0);
    EXPECT_EQ(Count("tblResult", "pilPk=?1", {Long(other)}), 2);
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk=?1", {Long(pilot)}), 0) << "values of no pilot";

    // A pilot not stored: the deletion fails and the results deleted first come back.
    m_db->DatabaseObject().Execute("INSERT INTO tblResult (pilPk, tasPk) VALUES (?1, 1)", {Long(4711)});
    EXPECT_VB_ERROR(m_db->DeleteDataObject("doPilot", 4711, false), enumErrorDeleteDataObject);
    EXPECT_EQ(Count("tblResult", "pilPk=4711"), 1);
    m_db->DatabaseObject().Execute("DELETE FROM tblResult WHERE pilPk=4711");
}

} // namespace
