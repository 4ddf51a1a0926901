// The competition record: its attribute slots resolved to attributes and followed by every
// pilot's value slots, its parameters kept per formula, the formula rows of every task, the
// catalogue's date of last change, and the cached record kept in step with the file.
#include "HandlerFixture.h"

#include <CCompetition.h>
#include <modValues.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

class Competition : public HandlerFixture {
protected:
    void Save(const Fields& fields)
    {
        CDataObjectPtr competition = m_db->GetDataObject("doCompetition", 1);
        Set(*competition, fields);
        m_db->UpdateDataObject(*competition, enumOverwriteRaiseError);
    }

    int32_t AddPilot(const char* lastName)
    {
        return Add("doPilot", {{"pilFirstName", "Anna"}, {"pilLastName", lastName}, {"pilSex", Long(1)}});
    }

    // A value of the pilot's attribute rows, as the pilot attribute editor stores it.
    int32_t Hold(int32_t pilot, const char* attribute, const char* value)
    {
        return Add("doPilotAttribute", {{"pilPk", Long(pilot)}, {"attName", attribute}, {"avaValue", value}});
    }

    Variant Slot(int32_t pilot, int slot) const
    {
        return Scalar(QStringLiteral("SELECT avaPk%1 FROM tblPilot WHERE pilPk=?1").arg(slot), {Long(pilot)});
    }

    int32_t ValueOf(const char* attribute, const char* value) const
    {
        return CLng(Scalar("SELECT avaPk FROM doAttributeValue WHERE attName=?1 AND avaValue=?2",
                           {Variant(attribute), Variant(value)}));
    }
};

TEST_F(Competition, AChangedSlotReloadsEveryPilotsValues)
{
    const int32_t berg = AddPilot("Berg"), coll = AddPilot("Coll"), dahl = AddPilot("Dahl");
    const int32_t bergLeague = Hold(berg, "League", "A"), collLeague = Hold(coll, "League", "B");
    const int32_t bergClub = Hold(berg, "Club", "Eagles"), dahlClub = Hold(dahl, "Club", "Hawks");
    Hold(coll, "Licence", "Pro");
    Save({{"attName1", "League"}, {"attName2", "Licence"}});

    struct {
        int32_t pilot;
        Variant slot1, slot2;
    } before[] = {{berg, Long(bergLeague), Variant::Null()},
                  {coll, Long(collLeague), Variant(ValueOf("Licence", "Pro"))},
                  {dahl, Variant::Null(), Variant::Null()}};
    for (const auto& p : before) {
        EXPECT_TRUE(modTools::IsEqualVariant(Slot(p.pilot, 1), p.slot1)) << p.pilot;
        EXPECT_TRUE(modTools::IsEqualVariant(Slot(p.pilot, 2), p.slot2)) << p.pilot;
    }

    Save({{"attName2", "club"}});
    struct {
        int32_t pilot;
        Variant slot1, slot2;
    } after[] = {{berg, Long(bergLeague), Long(bergClub)},
                 {coll, Long(collLeague), Variant::Null()},
                 {dahl, Variant::Null(), Long(dahlClub)}};
    for (const auto& p : after) {
        EXPECT_TRUE(modTools::IsEqualVariant(Slot(p.pilot, 1), p.slot1)) << p.pilot;
        EXPECT_TRUE(modTools::IsEqualVariant(Slot(p.pilot, 2), p.slot2)) << p.pilot;
        EXPECT_TRUE(Slot(p.pilot, 3).IsNull());
    }
    EXPECT_EQ(Count("tblAttribute"), 3);

    // An empty slot name empties the slot of the competition and of every pilot.
    Save({{"attName1", ""}});
    EXPECT_TRUE(Scalar("SELECT attPk1 FROM tblCompetition").IsNull());
    EXPECT_EQ(Count("tblPilot", "avaPk1 IS NOT NULL"), 0);
    EXPECT_EQ(Count("tblPilot", "avaPk2 IS NOT NULL"), 2);
}

TEST_F(Competition, UnchangedSlotsTouchNoPilot)
{
    Save({{"attName1", "League"}});
    const int32_t pilot = AddPilot("Berg");
    // A slot the pilot attribute rows do not back: a reload would empty it.
    const int32_t loose = Add("doAttributeValue", {{"attName", "League"}, {"avaValue", "C"}});
    m_db->DatabaseObject().Execute("UPDATE tblPilot SET avaPk1=?1", {Long(loose)});
    Save({{"attName1", "LEAGUE"}, {"comName", "Alpine Open"}});
    EXPECT_EQ(CLng(Slot(pilot, 1)), loose);
}

TEST_F(Competition, SlotNamesAreFoundOrAdded)
{
    const int32_t league = Add("doAttribute", {{"attName", "League"}});
    Save({{"attName1", "league"}, {"attName4", "Club"}});
    EXPECT_EQ(CLng(Scalar("SELECT attPk1 FROM tblCompetition")), league);
    EXPECT_EQ(Count("tblAttribute"), 2);
    // The cached record holds the stored values, the names as the attributes spell them.
    const CDataObjectPtr& cached = m_db->CompetitionObject();
    EXPECT_EQ(CStr(cached->Fields("attName1")->Value()), "League");
    EXPECT_EQ(CStr(cached->Fields("attName4")->Value()), "Club");
    EXPECT_EQ(CLng(cached->Fields("attPk4")->Value()),
              CLng(Scalar("SELECT attPk FROM tblAttribute WHERE attName='Club'")));

    // A slot names the attribute the rule of the same record calls its name, however spelled:
    // the pilots keep their values of it.
    const int32_t pupil = Add("doAttribute", {{"attName", "Schüler"}});
    const int32_t pilot = AddPilot("Berg");
    const int32_t held = Hold(pilot, "Schüler", "Mädchen");
    for (const char* spelling : {"Schueler", "SCHÜLER ", "Schu\u0308ler", "\u3000Schüler\u200B"}) {
        SCOPED_TRACE(spelling);
        Save({{"attName2", spelling}});
        EXPECT_EQ(CLng(Scalar("SELECT attPk2 FROM tblCompetition")), pupil);
        EXPECT_EQ(CLng(Slot(pilot, 2)), held);
    }
    EXPECT_EQ(Count("tblAttribute"), 3);
}

// The sponsor's picture and the catalogue are files, whose names a folder holds as they were
// made: written decomposed, as some systems name files, each is stored as typed and still names
// its file, while a text beside them is stored composed.
TEST_F(Competition, ThePathsOfFilesAreStoredAsTyped)
{
    const QString picture = QString::fromUtf8("/data/Zu\u0308rich/Mu\u0308ller.png");
    const QString catalogue = QString::fromUtf8("/data/Catalogue Zu\u0308rich.mdb");
    Save({{"comSponsorGraphic", Variant(picture)}, {"comCatalogDatabase", Variant(catalogue)},
          {"comSponsor", Variant(QString::fromUtf8("Mu\u0308ller AG"))}});
    const struct {
        const char* column;
        QString stored;
    } cases[] = {
        {"comSponsorGraphic", picture},
        {"comCatalogDatabase", catalogue},
        {"comSponsor", QString::fromUtf8("Müller AG")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(CStr(Scalar(QStringLiteral("SELECT %1 FROM tblCompetition").arg(QLatin1String(c.column)))), c.stored);
    }
}

// An older file holds "Größe" and "GRÖSSE" as two attributes, in slots 1 and 2, and a pilot's
// "XL" of the second. A slot keeps the attribute it holds while its name stands, however spelled;
// only a name typed in its place is looked up. The pilot's save takes his values into the slots'
// own attributes.
TEST_F(Competition, ASlotKeepsTheAttributeItHolds)
{
    // The two attributes of one fold are the older file's, left as they are.
    LeavesUnsound(QStringLiteral("c.mdb"));
    const auto Exec = [this](const QString& sql) { m_db->DatabaseObject().Execute(sql); };
    Exec("INSERT INTO tblAttribute (attPk, attName) VALUES (10, 'Größe'), (11, 'GRÖSSE')");
    Exec("INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (20, 10, 'M'), (21, 11, 'XL')");
    Exec("UPDATE tblCompetition SET attPk1 = 10, attPk2 = 11");
    m_db->setCompetitionObject(m_db->GetDataObject("doCompetition", 1));
    const int32_t berg = AddPilot("Berg");
    Exec(QStringLiteral("INSERT INTO tblPilotAttribute (pilPk, avaPk) VALUES (%1, 20), (%1, 21)").arg(berg));
    Exec(QStringLiteral("UPDATE tblPilot SET avaPk1 = 20, avaPk2 = 21 WHERE pilPk = %1").arg(berg));
    const auto heldSlots = [&] {
        return std::vector<Variant>{Scalar("SELECT attPk1 FROM tblCompetition"), Scalar("SELECT attPk2 FROM tblCompetition"),
                                    Slot(berg, 1), Slot(berg, 2)};
    };
    const std::vector<Variant> before{Long(10), Long(11), Long(20), Long(21)};

    const struct {
        const char* what;
        Fields fields;
    } unchanged[] = {
        {"only the sponsor changed", {{"comSponsor", "Bank"}}},
        {"the second slot spelled anew", {{"attName2", "grösse "}}},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.what);
        Save(c.fields);
        EXPECT_EQ(heldSlots(), before);
    }
    // The pilot saved as he stands keeps his values; a new one goes to the slot's own attribute.
    CDataObjectPtr pilot = m_db->GetDataObject("doPilot", berg);
    m_db->UpdateDataObject(*pilot, enumOverwriteRaiseError);
    EXPECT_EQ(heldSlots(), before);
    Set(*pilot, {{"avaValue2", "L"}});
    m_db->UpdateDataObject(*pilot, enumOverwriteRaiseError);
    EXPECT_EQ(CLng(Scalar("SELECT a.attPk FROM tblPilot p JOIN tblAttributeValue a ON a.avaPk = p.avaPk2 WHERE p.pilPk = ?1",
                          {Long(berg)})),
              11);
    EXPECT_EQ(Count("tblPilotAttribute", "pilPk = ?1", {Long(berg)}), 2);

    // A name typed over the slot's own is looked up: "Club" is added, and the pilot has none.
    Save({{"attName2", "Club"}});
    EXPECT_EQ(CStr(Scalar("SELECT a.attName FROM tblCompetition c JOIN tblAttribute a ON a.attPk = c.attPk2")), "Club");
    EXPECT_TRUE(Slot(berg, 2).IsNull());
    EXPECT_EQ(CLng(Slot(berg, 1)), 20);
}

TEST_F(Competition, ParametersAreKeptPerFormula)
{
    Save({{"comFormulaID", Long(3)}, {"forParameter", "gap-3"}});
    const int32_t day1 = Add("doTask", {{"tasName", "Day 1"}, {"fotParameter", "day-1"}});
    const int32_t day2 = Add("doTask", {{"tasName", "Day 2"}});
    EXPECT_EQ(Count("tblFormulaTask", "fotFormulaID=3"), 2);

    Save({{"comFormulaID", Long(5)}, {"forParameter", "pwc-5"}});
    EXPECT_EQ(Count("tblFormulaTask", "fotFormulaID=5 AND fotParameter=' '"), 2);
    EXPECT_EQ(Count("tblFormulaTask", "fotFormulaID=3"), 2);
    EXPECT_EQ(m_db->TaskFormulaParameter(3, day1), "day-1");
    EXPECT_EQ(m_db->CompetitionFormulaParameter(3), "gap-3");

    // Switching back finds the former parameters, and the tasks' rows are not added twice.
    CDataObjectPtr competition = m_db->GetDataObject("doCompetition", 1);
    competition->Fields("comFormulaID")->setValue(Long(3));
    m_db->UpdateDataObject(*competition, enumOverwriteRaiseError);
    EXPECT_EQ(CStr(m_db->CompetitionObject()->Fields("forParameter")->Value()), "pwc-5");
    EXPECT_EQ(Count("tblFormulaTask"), 4);
    EXPECT_EQ(m_db->TaskFormulaParameter(5, day2), " ");
    EXPECT_EQ(m_db->CompetitionFormulaParameter(5), "pwc-5");
}

TEST_F(Competition, ARecordWithoutFormulaIsNotStored)
{
    CDataObjectPtr competition = m_db->GetDataObject("doCompetition", 1);
    Set(*competition, {{"comName", "Alpine Open"}, {"attName1", "League"}, {"comFormulaID", Variant::Null()}});
    EXPECT_VB_ERROR(m_db->UpdateDataObject(*competition, enumOverwriteRaiseError), enumErrorUpdateDataObject);
    EXPECT_TRUE(Scalar("SELECT comName FROM tblCompetition").IsNull());
    EXPECT_EQ(Count("tblAttribute"), 0);
}

TEST_F(Competition, ACatalogueRecordsTheDayOfItsLastChange)
{
    const Date given = DateSerial(2001, 5, 1);
    struct {
        int32_t type;
        Date expected;
    } cases[] = {{enumFileCompetition, given}, {enumFileCatalog, Today()}};
    for (const auto& c : cases) {
        auto db = NewFile(QStringLiteral("f%1.mdb").arg(c.type), c.type);
        CDataObjectPtr record = db->GetDataObject(c.type == enumFileCatalog ? "doCatalog" : "doCompetition", 1);
        record->Fields("comDateTo")->setValue(Variant(given));
        db->AddDataObject(*record, enumOverwriteRaiseError);
        EXPECT_EQ(CDate(record->Fields("comDateTo")->Value()), c.expected) << c.type;
        EXPECT_EQ(CDate(db->CompetitionObject()->Fields("comDateTo")->Value()), c.expected) << c.type;
    }
}

TEST_F(Competition, TheRecordIsOnlyModified)
{
    CDataObjectPtr competition = m_db->GetDataObject("doCompetition", 1);
    EXPECT_EQ(m_db->CompetitionHandler().Update(enumUpdateNew, *competition, enumOverwriteRaiseError),
              HandlerResult::Error(enumInternalErrorFunctionNotSupported));
    EXPECT_EQ(ErrorNumber(enumInternalErrorFunctionNotSupported), -2147220969);
}

TEST_F(Competition, APilotFromAnotherFileTakesThisFilesSlots)
{
    auto source = NewFile("source.mdb");
    {
        CDataObjectPtr competition = source->GetDataObject("doCompetition", 1);
        Set(*competition, {{"attName3", "Club"}, {"attName1", "League"}});
        source->UpdateDataObject(*competition, enumOverwriteRaiseError);
    }
    CDataObjectPtr pilot = source->CreateDataObject("doPilot");
    Set(*pilot, {{"pilFirstName", "Anna"}, {"pilLastName", "Berg"}, {"pilSex", Long(1)}, {"avaValue3", "Eagles"}});
    const int32_t key = source->AddDataObject(*pilot, enumOverwriteRaiseError);

    Save({{"attName1", "CLUB"}, {"attName2", "League"}});
    CDataObjectPtr taken = source->GetDataObject("doPilot", key);
    EXPECT_EQ(m_db->CompetitionHandler().LoadPilotAttributeValue(*taken, *source), 0);
    struct {
        int slot;
        Variant name, value;
    } expected[] = {{1, "CLUB", "Eagles"}, {2, "League", Variant::Null()}, {3, Variant::Null(), Variant::Null()}};
    for (const auto& s : expected) {
        EXPECT_TRUE(modTools::IsEqualVariant(taken->Fields(QStringLiteral("attName%1").arg(s.slot))->Value(), s.name))
            << s.slot;
        EXPECT_TRUE(modTools::IsEqualVariant(taken->Fields(QStringLiteral("avaValue%1").arg(s.slot))->Value(), s.value))
            << s.slot;
    }
    // Stored here, the values are found or added as this file's attribute values.
    const int32_t stored = m_db->AddDataObject(*taken, enumOverwriteRaiseError);
    EXPECT_EQ(CStr(m_db->GetDataObject("doPilot", stored)->Fields("avaValue1")->Value()), "Eagles");
}

} // namespace
