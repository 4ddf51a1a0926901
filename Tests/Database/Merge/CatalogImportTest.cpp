// Taking a catalogue over into a new competition, and the pilot context.
#include "../File/DatabaseFixture.h"

#include <CatalogCheck.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

using CatalogImport = DatabaseFixture;

// Adds one report string of the given category and text, raising if it clashes.
void AddReportString(CDatabase& db, const QString& category, const QString& text)
{
    auto rst = db.CreateDataObject("doReportString");
    rst->Fields("rstCategory")->setValue(Variant(category));
    rst->Fields("rstText")->setValue(Variant(text));
    db.AddDataObject(*rst, enumOverwriteRaiseError);
}

TEST_F(CatalogImport, TakesEveryKindAndKeepsWhatTheFileHolds)
{
    // The source file is made as a catalogue, not a competition.
    auto catalog = NewFile("catalog.mdb", enumFileCatalog);
    auto glider = catalog->CreateDataObject("doGlider");
    glider->Fields("manName")->setValue(Variant("Maker"));
    glider->Fields("gliName")->setValue(Variant("Wing"));
    catalog->AddDataObject(*glider, enumOverwriteRaiseError);
    auto value = catalog->CreateDataObject("doAttributeValue");
    value->Fields("attName")->setValue(Variant("Club"));
    value->Fields("avaValue")->setValue(Variant("Falcons"));
    catalog->AddDataObject(*value, enumOverwriteRaiseError);
    auto origin = catalog->CreateDataObject("doOrigin");
    origin->Fields("natCode3")->setValue(Variant("CHE"));
    origin->Fields("oriRegion")->setValue(Variant("Valais"));
    catalog->AddDataObject(*origin, enumOverwriteRaiseError);
    AddReportString(*catalog, "TITLE", "Shared title");
    AddReportString(*catalog, "TITLE", "Catalogue title");
    catalog->CloseDB();

    auto competition = NewFile("competition.mdb");
    AddReportString(*competition, "TITLE", "Shared title"); // the file holds this one already
    const int stringsBefore = RowCount(*competition, "tblReportString");
    // InsertCatalogFrom returns 0 when it succeeds; the glider, the attribute value with its
    // attribute, and the origin each arrive once, and of the two titles only the one the file
    // lacked is added, giving stringsBefore + 1.
    EXPECT_EQ(competition->InsertCatalogFrom(FilePath("catalog.mdb")), 0);
    EXPECT_EQ(RowCount(*competition, "tblGlider"), 1);
    EXPECT_EQ(RowCount(*competition, "tblAttributeValue"), 1);
    EXPECT_EQ(RowCount(*competition, "tblAttribute"), 1);
    EXPECT_EQ(RowCount(*competition, "tblReportString"), stringsBefore + 1);
    Dao::Recordset rs = competition->DatabaseObject().OpenRecordset(
        "SELECT natCode3 FROM doOrigin WHERE oriRegion = 'Valais'", Dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(CStr(rs.Fields(0).Value()), "CHE");
}

// A glider of a class the program never writes stops the take-over before anything is copied,
// and the same check answers the wizard's catalogue page beforehand.
TEST_F(CatalogImport, AGliderOfAClassTheProgramNeverWritesStopsTheTakeOver)
{
    struct Case {
        Variant faiClass;
        bool refused;
    };
    // Null, 0 and 3 pass the check; 4 and -1 are refused.
    const Case cases[] = {
        {Variant::Null(), false}, {Variant(0), false}, {Variant(3), false}, {Variant(4), true}, {Variant(-1), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faiClass.IsNull() ? std::string("Null") : CStr(c.faiClass).toStdString());
        // Each case gets its own pair of files; the competition's number is taken after n was
        // raised, so it differs from the catalogue's but stays unique.
        const QString name = QStringLiteral("catalog%1.mdb").arg(n++);
        auto catalog = NewFile(name, enumFileCatalog);
        auto glider = catalog->CreateDataObject("doGlider");
        glider->Fields("manName")->setValue(Variant("Maker"));
        glider->Fields("gliName")->setValue(Variant("Wing"));
        catalog->AddDataObject(*glider, enumOverwriteRaiseError);
        // The class is written directly in SQL, so the value reaches the catalogue without passing
        // the glider handler.
        catalog->DatabaseObject().Execute(QStringLiteral("UPDATE tblGlider SET gliFAIClass = ?1"), {c.faiClass});
        AddReportString(*catalog, "TITLE", "Catalogue title");
        // CheckCatalogGliders throws an Error for a refused class and returns normally otherwise.
        if (c.refused)
            EXPECT_THROW(CheckCatalogGliders(*catalog), Error);
        else
            EXPECT_NO_THROW(CheckCatalogGliders(*catalog));
        catalog->CloseDB();

        auto competition = NewFile(QStringLiteral("competition%1.mdb").arg(n));
        const int stringsBefore = RowCount(*competition, "tblReportString");
        if (!c.refused) {
            EXPECT_EQ(competition->InsertCatalogFrom(FilePath(name)), 0);
            EXPECT_EQ(RowCount(*competition, "tblGlider"), 1);
            continue;
        }
        try {
            competition->InsertCatalogFrom(FilePath(name));
            ADD_FAILURE() << "the take-over went through";
        } catch (const Error& e) {
            // The error names the glider by maker and glider name, and neither the glider nor the
            // report string was copied.
            EXPECT_TRUE(e.Description().contains(QStringLiteral("Maker Wing: the glider class"))) << e.Description().toStdString();
        }
        EXPECT_EQ(RowCount(*competition, "tblGlider"), 0);
        EXPECT_EQ(RowCount(*competition, "tblReportString"), stringsBefore);
    }
}

// A pilot from another file takes that file's value of each attribute this file's slots name, found
// by the rule of the same record whatever its spelling there.
TEST_F(CatalogImport, APilotFromAnotherFileTakesItsValuesOfTheSlotsAttributes)
{
    auto other = NewFile("other.mdb");
    CDataObjectPtr named = other->GetDataObject("doCompetition", 1);
    // In the other file slot 3 is named SCHUELER and holds the value Mädchen; in this file slot 1
    // is named Schüler.
    named->Fields("attName3")->setValue(Variant("SCHUELER"));
    other->UpdateDataObject(*named, enumOverwriteRaiseError);
    CDataObjectPtr pilot = other->CreateDataObject("doPilot");
    pilot->Fields("pilFirstName")->setValue(Variant("Anna"));
    pilot->Fields("pilLastName")->setValue(Variant("Berg"));
    pilot->Fields("avaValue3")->setValue(Variant(QString::fromUtf8("Mädchen")));
    const int32_t key = other->AddDataObject(*pilot, enumOverwriteRaiseError);

    auto db = NewFile("c.mdb");
    CDataObjectPtr own = db->GetDataObject("doCompetition", 1);
    own->Fields("attName1")->setValue(Variant(QString::fromUtf8("Schüler")));
    db->UpdateDataObject(*own, enumOverwriteRaiseError);
    CDataObjectPtr incoming = other->GetDataObject("doPilot", key);
    // SetContext returns 0 and moves the value into this file's slot 1 with that slot's name,
    // leaving slot 3 Null.
    EXPECT_EQ(db->SetContext(*incoming, *other), 0);
    EXPECT_EQ(CStr(incoming->Fields("attName1")->Value()), QString::fromUtf8("Schüler"));
    EXPECT_EQ(CStr(incoming->Fields("avaValue1")->Value()), QString::fromUtf8("Mädchen"));
    EXPECT_TRUE(incoming->Fields("avaValue3")->Value().IsNull());
}

TEST_F(CatalogImport, SetContextOnlyForPilots)
{
    auto other = NewFile("other.mdb");
    auto db = NewFile("c.mdb");
    auto glider = db->CreateDataObject("doGlider");
    glider->Fields("gliName")->setValue(Variant("Wing"));
    const auto before = glider->Clone();
    // Anything other than a pilot returns enumErrorUndefinedDataObject and leaves the object equal
    // to the clone taken before.
    EXPECT_EQ(db->SetContext(*glider, *other), enumErrorUndefinedDataObject);
    EXPECT_TRUE(glider->IsEqual(*before));
}

} // namespace
