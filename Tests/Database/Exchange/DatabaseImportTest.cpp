// Reading the whole-database document: a database filled with every record kind survives the
// round trip through the document into a new file, the rules for changed and added rows, which
// tables each import reads, the result rows of a competition, and hostile or broken documents,
// which are refused before anything is written.
#include "ExchangeFixture.h"

using namespace Automation;
using namespace VXDatabase;

namespace {

class DatabaseImport : public ExchangeFixture {
protected:
    void SetUp() override { m_db = NewFile("target.mdb"); }

    // A document of the given rows inside the root.
    QString Document(const QByteArray& body, const QByteArray& root = "VEXAL")
    {
        const QString path = FilePath("in.xml");
        WriteFile(path, "<" + root + ">" + body + "</" + root + ">");
        return path;
    }

    static QString Transliterated(QString text)
    {
        const std::pair<const char16_t*, const char*> letters[]
            = {{u"ä", "ae"}, {u"Ä", "Ae"}, {u"ö", "oe"}, {u"Ö", "Oe"}, {u"ü", "ue"}, {u"Ü", "Ue"}, {u"ß", "ss"}};
        for (const auto& [letter, spelled] : letters)
            text.replace(QString::fromUtf16(letter), QLatin1String(spelled));
        return text;
    }

    // A table's rows as the exchange document carries them: the template's umlauts spelled out.
    static std::vector<Row> ExportedRows(const CDatabase& source, const DocumentTable& table)
    {
        std::vector<Row> rows = Rows(source, table.name, table.attributes);
        for (Row& row : rows)
            for (Variant& value : row)
                if (value.IsString())
                    value = Variant(Transliterated(value.StringValue()));
        return rows;
    }

    std::unique_ptr<CDatabase> m_db;
    ProgressDouble m_progress;
};

} // namespace

TEST_F(DatabaseImport, ADatabaseComesBackTableByTable)
{
    auto source = NewFile("source.mdb");
    Fill(*source);
    const QString path = FilePath("db.xml");
    source->ExportDB(path, enumDB4, enumExportXML, nullptr);
    m_db->ImportDBFromXML(path, &m_progress);

    EXPECT_EQ(m_progress.values,
        std::vector<double>({5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 100}));
    for (const DocumentTable& table : DocumentTables()) {
        std::vector<Row> expected = ExportedRows(*source, table);
        if (table.name == QLatin1String("tblResult")) {
            // A new result row the document gives no latitude starts with 0, not Null.
            const qsizetype latitude = table.attributes.indexOf("resPositionLatitudeDecimal");
            for (Row& row : expected)
                if (row[size_t(latitude)].IsNull())
                    row[size_t(latitude)] = Variant(0.0);
        }
        // A row the new file holds already (the template's nations) keeps its letters where the
        // document spells them out.
        const std::vector<Row> actual = ExportedRows(*m_db, table);
        ASSERT_EQ(actual.size(), expected.size()) << table.name.toStdString();
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]) << table.name.toStdString() << "\n  expected " << Text(expected[i])
                                              << "\n  actual   " << Text(actual[i]);
    }
    // The file keeps its own kind and version; a new file's competition row is changed, not doubled.
    EXPECT_EQ(CLng(Value(*m_db, "SELECT dbiType FROM tblDatabaseInfo")), enumFileCompetition);
    EXPECT_EQ(RowCount(*m_db, "tblCompetition"), 1);
}

// A catalogue as the New-file wizard makes it: its record stored through the catalogue handler,
// which keeps the parameters of "no formula" under the formula's number, 0. Everything the
// export writes of it comes back.
TEST_F(DatabaseImport, TheExportOfAWizardMadeCatalogueComesBackWhole)
{
    auto source = NewFile("club.mdb", enumFileCatalog);
    CDataObjectPtr record = source->CreateDataObject(QStringLiteral("doCatalog"));
    record->Fields(QStringLiteral("comName"))->setValue(Variant("Alpine Pilots"));
    record->Fields(QStringLiteral("comMeetDirName"))->setValue(Variant("Anna Meier"));
    record->Fields(QStringLiteral("comDateFrom"))->setValue(Variant(DateSerial(2026, 5, 1)));
    record->Fields(QStringLiteral("comDateTo"))->setValue(Variant(DateSerial(2026, 5, 3)));
    source->AddDataObject(*record, enumOverwriteRaiseError);
    Exec(*source, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber) VALUES (3, 'Hans', 'Berg', 7)");
    Exec(*source, "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, trnPositionLatitudeDecimal, "
                  "trnPositionLatitudeDirection) VALUES (4, 'Hafelekar', 'H01', 'GEO', 47.31, 'N')");
    ASSERT_EQ(CLng(Value(*source, "SELECT COUNT(*) FROM tblFormulaCompetition WHERE forPk = 0")), 1);
    const QString path = FilePath("club.xml");
    source->ExportDB(path, enumDB4, enumExportXML, nullptr);

    auto copy = NewFile("copy.mdb", enumFileCatalog);
    copy->ImportDBFromXML(path, nullptr);
    for (const DocumentTable& table : DocumentTables()) {
        std::vector<Row> expected = ExportedRows(*source, table);
        const std::vector<Row> actual = ExportedRows(*copy, table);
        ASSERT_EQ(actual.size(), expected.size()) << table.name.toStdString();
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]) << table.name.toStdString() << "\n  expected " << Text(expected[i])
                                              << "\n  actual   " << Text(actual[i]);
    }
}

// The file holds Anna Berg, born 1 January 1980, ID AUT-1, under key 5. A row of the pilot
// import under that key is the same pilot only by her names (letter case aside), and by her
// birthday and ID where both hold one; anyone else is taken under a new key, and Anna stays.
TEST_F(DatabaseImport, APilotUnderAKeyOfTheFileIsTheSamePersonOnlyByNameBirthdayAndID)
{
    struct Case {
        const char* name;
        const char* row;
        bool same;
    };
    const Case cases[] = {
        {"her names", R"(pilFirstName="Anna" pilLastName="Berg")", true},
        {"her names in capitals, her birthday", R"(pilFirstName="ANNA" pilLastName="berg" pilBirthday="01.01.1980")",
         true},
        {"her names and ID", R"(pilFirstName="Anna" pilLastName="Berg" pilIDGlobal="aut-1")", true},
        {"another last name", R"(pilFirstName="Anna" pilLastName="Huber")", false},
        {"another first name", R"(pilFirstName="Urs" pilLastName="Berg")", false},
        {"another birthday", R"(pilFirstName="Anna" pilLastName="Berg" pilBirthday="02.01.1980")", false},
        {"another ID", R"(pilFirstName="Anna" pilLastName="Berg" pilIDGlobal="AUT-2")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(*m_db, "DELETE FROM tblPilot");
        Exec(*m_db, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilBirthday, pilIDGlobal, pilNumber) "
                    "VALUES (5, 'Anna', 'Berg', 29221, 'AUT-1', 3)");
        const modImportXML::ImportCounts counts = m_db->ImportPilotsFromXML(
            Document(R"(<tblPilot pilPk="5" pilNumber="12" )" + QByteArray(c.row) + "/>"), nullptr);
        EXPECT_EQ(CLng(Value(*m_db, "SELECT COUNT(*) FROM tblPilot")), c.same ? 1 : 2);
        EXPECT_EQ(CLng(Value(*m_db, "SELECT pilNumber FROM tblPilot WHERE pilPk = 5")), c.same ? 12 : 3);
        EXPECT_EQ(CStr(Value(*m_db, "SELECT pilLastName FROM tblPilot WHERE pilPk = 5")).toLower(), "berg");
        EXPECT_EQ(counts.Of("tblPilot").changed, c.same ? 1 : 0);
        EXPECT_EQ(counts.Of("tblPilot").rekeyed, c.same ? 0 : 1);
    }
}

TEST_F(DatabaseImport, ACatalogueKeepsItsKind)
{
    auto catalog = NewFile("catalog.mdb", enumFileCatalog);
    catalog->ImportDBFromXML(Document(R"(<tblPilot><tblPilot pilPk="5" pilLastName="Ott"/></tblPilot>)"), nullptr);
    EXPECT_EQ(CLng(Value(*catalog, "SELECT dbiType FROM tblDatabaseInfo")), enumFileCatalog);
    EXPECT_EQ(CStr(Value(*catalog, "SELECT pilLastName FROM tblPilot WHERE pilPk = 5")), "Ott");
}

TEST_F(DatabaseImport, AnExistingRowIsChangedByItsOwnRules)
{
    // Known fault, not mended here: the import writes the keys of attribute values and origins
    // that neither the document nor the file holds (avaPk1 3, oriPk 4), as the rows of this
    // fixture hold such keys already.
    LeavesUnsound(QStringLiteral("target.mdb"));
    Exec(*m_db,
        "INSERT INTO tblPilot (pilPk, pilLastName, pilBirthday, avaPk1, avaPk2, pilNumber) "
        "VALUES (5, 'Ott', 30000, 1, 2, 9)");
    Exec(*m_db,
        "INSERT INTO tblTurnpoint (trnPk, trnName, trnPositionLatitudeDecimal, oriPk) VALUES "
        "(7, 'Kept', 46.5, 1), (8, 'Also kept', 47, 1)");
    Exec(*m_db, "INSERT INTO tblTask (tasPk, tasName, tasDistance) VALUES (9, 'Day', 50)");
    // The same pilot and turnpoints (their names, letter case aside), under their keys.
    m_db->ImportDBFromXML(
        Document(R"(<tblPilot pilPk="5" pilLastName="OTT" avaPk1="3" pilNumber=""/>)"
                 R"(<tblTurnpoint trnPk="7" trnName="Kept" trnPositionLatitudeDecimal="1" oriPk="4"/>)"
                 R"(<tblTurnpoint trnPk="8" trnName="also kept" oriPk=""/>)"
                 R"(<tblTask tasPk="9" tasName="Day 1" tasDistance=""/>)"),
        nullptr);
    // What the row gives is written; the birthday and the second attribute value it does not
    // give stay, the number it leaves empty too (another file's row erases nothing), and so does
    // his name as the file spells it.
    EXPECT_EQ(Rows(*m_db, "tblPilot", {"pilLastName", "pilBirthday", "avaPk1", "avaPk2", "pilNumber"}),
        std::vector<Row>({{Variant("Ott"), Variant(Date{30000}), Variant(3), Variant(2), Variant(9)}}));
    // A turnpoint keeps its name and position and takes only a non-empty origin.
    EXPECT_EQ(Rows(*m_db, "tblTurnpoint", {"trnPk", "trnName", "trnPositionLatitudeDecimal", "oriPk"}),
        std::vector<Row>({{Variant(7), Variant("Kept"), Variant(46.5), Variant(4)},
            {Variant(8), Variant("Also kept"), Variant(47.0), Variant(1)}}));
    // An existing task's empty distance is 0.
    EXPECT_EQ(CDbl(Value(*m_db, "SELECT tasDistance FROM tblTask WHERE tasPk = 9")), 0.0);
}

TEST_F(DatabaseImport, ANewRowTakesTheKeyAndTheDocumentsValues)
{
    m_db->ImportDBFromXML(
        Document(R"(<tblTask><tblTask tasPk="21" tasDistance="12,5" tasDate="15.03.2005" tasSSOpen="12:30:00" )"
                 R"(tasNeedsComputing="True"/><tblTask tasPk="22" tasDistance="12.5" tasTopSpeed="1,5"/>)"
                 R"(<tblTask tasPk="23" tasDistance=""/></tblTask>)"
                 R"(<tblTurnpoint><tblTurnpoint trnPk="31" trnName="New" trnPositionLatitudeDecimal="46,25"/>)"
                 R"(</tblTurnpoint><tblResult><tblResult resPk="41" pilPk="51" tasPk="21"/></tblResult>)"
                 R"(<tblPilot><tblPilot pilPk="51" pilLastName="Ott" pilCompetitionScore="1,5"/></tblPilot>)"),
        nullptr);
    // Tasks 22 and 23 get the result row of pilot 51, who has no score in them yet: both are
    // marked for scoring.
    EXPECT_EQ(
        Rows(*m_db, "tblTask", {"tasPk", "tasDistance", "tasDate", "tasSSOpen", "tasNeedsComputing", "tasTopSpeed"}),
        std::vector<Row>({{Variant(21), Variant(12.5), Variant(DateSerial(2005, 3, 15)), Variant(TimeSerial(12, 30, 0)),
                              Variant(true), Variant::Null()},
            {Variant(22), Variant(12.5), Variant::Null(), Variant::Null(), Variant(true), Variant(1.5)},
            {Variant(23), Variant::Null(), Variant::Null(), Variant::Null(), Variant(true), Variant::Null()}}));
    EXPECT_EQ(Rows(*m_db, "tblTurnpoint", {"trnPk", "trnName", "trnPositionLatitudeDecimal", "trnPositionMapZone"}),
        std::vector<Row>({{Variant(31), Variant("New"), Variant(46.25), Variant::Null()}}));
    // A new result starts from Null (its status too) and from latitude 0.
    EXPECT_EQ(Rows(*m_db, "tblResult", {"resPk", "resStatus", "resPositionLatitudeDecimal"}).front(),
        Row({Variant(41), Variant::Null(), Variant(0.0)}));
    EXPECT_EQ(CDbl(Value(*m_db, "SELECT pilCompetitionScore FROM tblPilot WHERE pilPk = 51")), 1.5);
    // The next key the file gives out comes after the imported ones.
    Exec(*m_db, "INSERT INTO tblTask (tasName) VALUES ('Later')");
    EXPECT_EQ(CLng(Value(*m_db, "SELECT MAX(tasPk) FROM tblTask")), 24);
}

TEST_F(DatabaseImport, RowsAreFoundWhereverTheyStand)
{
    m_db->ImportDBFromXML(Document(R"(<tblAttribute><tblAttribute attPk="3" attName="First"/></tblAttribute>)"
                                   R"(<tblAttribute attPk="3" attName="Second"/><tblAttribute/>)"
                                   R"(<tblGlider><tblAttribute attPk="4" attName="Nested"/></tblGlider>)"),
        nullptr);
    EXPECT_EQ(Rows(*m_db, "tblAttribute", {"attPk", "attName"}),
        std::vector<Row>({{Variant(3), Variant("Second")}, {Variant(4), Variant("Nested")}}));
}

TEST_F(DatabaseImport, EachImportReadsItsOwnTables)
{
    const QByteArray body = R"(<tblNation natPk="999" natName="Nowhere"/><tblAttribute attPk="3" attName="Club"/>)"
                            R"(<tblTurnpoint trnPk="7" trnName="Top" oriPk="77" geoPk="88"/>)"
                            R"(<tblPilot pilPk="5" pilLastName="Ott" oriPk="77"/><tblTask tasPk="9" tasName="Day"/>)";
    struct Case {
        const char* what;
        std::function<void(CDatabase&, const QString&)> import;
        int nations, attributes, turnpoints, pilots, tasks;
        std::vector<double> progress;
    } cases[] = {
        {"turnpoints", [&](CDatabase& db, const QString& p) { db.ImportTurnpointsFromXML(p, &m_progress); }, 0, 0, 1, 0,
            0, {5, 100}},
        {"pilots", [&](CDatabase& db, const QString& p) { db.ImportPilotsFromXML(p, &m_progress); }, 0, 1, 1, 1, 0,
            {5, 10, 30, 35, 40, 60, 65, 100}},
        {"database", [&](CDatabase& db, const QString& p) { db.ImportDBFromXML(p, &m_progress); }, 1, 1, 1, 1, 1,
            {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 100}},
    };
    for (const Case& c : cases) {
        // Known fault, not mended here: the imports write the origin and map datum keys of the
        // document (77, 88) that neither the document nor the file holds.
        LeavesUnsound(QStringLiteral("%1.mdb").arg(c.what));
        auto db = NewFile(QStringLiteral("%1.mdb").arg(c.what));
        const int nations = RowCount(*db, "tblNation");
        m_progress.values.clear();
        c.import(*db, Document(body));
        EXPECT_EQ(RowCount(*db, "tblNation") - nations, c.nations) << c.what;
        EXPECT_EQ(RowCount(*db, "tblAttribute"), c.attributes) << c.what;
        EXPECT_EQ(RowCount(*db, "tblTurnpoint"), c.turnpoints) << c.what;
        EXPECT_EQ(RowCount(*db, "tblPilot"), c.pilots) << c.what;
        EXPECT_EQ(RowCount(*db, "tblTask"), c.tasks) << c.what;
        EXPECT_EQ(m_progress.values, c.progress) << c.what;
    }
}

// Every pilot and task pair of a competition has one result row, also when the document brought
// the pilot or the task without one; a race task gives the start time as a new pilot's would.
TEST_F(DatabaseImport, EveryPilotAndTaskPairEndsWithOneResultRow)
{
    Exec(*m_db,
        "INSERT INTO tblTask (tasPk, tasName, tasTaskType, tasSSOpen) VALUES (9, 'Race', 'RACE', ?1), "
        "(10, 'Open', 'OPEN', ?1)",
        {Variant(TimeSerial(12, 0, 0))});
    const QString path = Document(R"(<tblPilot pilPk="5" pilLastName="Ott"/><tblPilot pilPk="6" pilLastName="Rey"/>)"
                                  R"(<tblResult resPk="70" pilPk="5" tasPk="9" resStatus="GOAL"/>)");
    m_db->ImportDBFromXML(path, nullptr);
    m_db->ImportPilotsFromXML(path, nullptr);
    EXPECT_EQ(Rows(*m_db, "tblResult", {"pilPk", "tasPk", "resStatus", "resSSTime"}),
        std::vector<Row>({{Variant(5), Variant(9), Variant("GOAL"), Variant::Null()},
            {Variant(5), Variant(10), Variant("NYP"), Variant::Null()},
            {Variant(6), Variant(9), Variant("NYP"), Variant(TimeSerial(12, 0, 0))},
            {Variant(6), Variant(10), Variant("NYP"), Variant::Null()}}))
        << "ordered by pilPk, tasPk since resPk of the added rows follows 70";

    auto catalog = NewFile("catalog.mdb", enumFileCatalog);
    Exec(*catalog, "INSERT INTO tblTask (tasPk, tasName) VALUES (9, 'Day')");
    catalog->ImportPilotsFromXML(path, nullptr);
    EXPECT_EQ(RowCount(*catalog, "tblResult"), 0);
}

// A result row is its pilot's result of its task, whatever its key names in the file: keys of
// another file, or of this one before a restore, name other pilots' results. The file's result of
// the pair takes the row; the result under the row's key stays with its own pilot.
TEST_F(DatabaseImport, AResultRowIsThePilotsResultOfItsTaskWhateverItsKey)
{
    Fill(*m_db); // pilots 81 and 82, task 101, results 121 (81, 101) and 122 (82, 101)
    const struct {
        const char* what;
        const char* row;
    } cases[] = {
        {"a key the file does not hold", R"(<tblResult resPk="130" pilPk="81" tasPk="101" resComment="spaet"/>)"},
        {"the key of another pilot's result", R"(<tblResult resPk="122" pilPk="81" tasPk="101" resComment="spaet"/>)"},
        {"the key of another pilot's result, the task as it holds", R"(<tblResult resPk="122" pilPk="81" resComment="spaet"/>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_db->ImportDBFromXML(Document(c.row), nullptr);
        EXPECT_EQ(Rows(*m_db, "tblResult", {"resPk", "pilPk", "tasPk", "resComment"}),
                  std::vector<Row>({{Variant(121), Variant(81), Variant(101), Variant("spaet")},
                                    {Variant(122), Variant(82), Variant(101), Variant::Null()}}));
        Exec(*m_db, "UPDATE tblResult SET resComment = NULL WHERE resPk = 121");
    }
}

// A document from outside must not change what a statement does, and a broken one must not
// leave half an import: each is refused before the first row is written.
TEST_F(DatabaseImport, HostileAndBrokenDocumentsChangeNothing)
{
    Exec(*m_db, "INSERT INTO tblPilot (pilPk, pilLastName) VALUES (1, 'Ott'), (2, 'Rey')");
    const QByteArray valid = R"(<tblAttribute attPk="3" attName="Club"/><tblPilot pilPk="8" pilLastName="New"/>)";
    const QString import = QStringLiteral("VXDatabase.CDatabase.ImportDBFromXML");
    const QString update = QStringLiteral("VXDatabase.CDatabase.UpdateDBFromXML");
    const QString cause = QStringLiteral("<Error/-2147220964/VXDatabase.CDatabase.UpdateDBFromXML/");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString source, description; // description: the whole text, or its start when it ends in "*"
    } cases[] = {
        {"a criterion for a key", "<VEXAL>" + valid + R"(<tblPilot pilPk="1 OR 1=1" pilLastName="All"/></VEXAL>)",
            update, cause + "The key pilPk of a row of 'tblPilot' is no whole number: '1 OR 1=1'.>"},
        {"an empty key", "<VEXAL>" + valid + R"(<tblAttribute attPk="" attName="X"/></VEXAL>)", update,
            cause + "The key attPk of a row of 'tblAttribute' is no whole number: ''.>"},
        {"a key out of range", "<VEXAL>" + valid + R"(<tblPilot pilPk="99999999999"/></VEXAL>)", update,
            cause + "The key pilPk of a row of 'tblPilot' is no whole number: '99999999999'.>"},
        {"an unknown attribute", "<VEXAL>" + valid + R"(<tblPilot pilPk="1" pilPassword="x"/></VEXAL>)", update,
            cause + "The attribute 'pilPassword' of a row of 'tblPilot' is no column of the table.>"},
        {"an SQL attribute name", "<VEXAL>" + valid + R"(<tblPilot pilPk="1" a-b="x"/></VEXAL>)", update,
            cause + "The attribute 'a-b' of a row of 'tblPilot' is no column of the table.>"},
        {"a row without its key first", "<VEXAL>" + valid + R"(<tblPilot pilLastName="x" pilPk="1"/></VEXAL>)", update,
            cause + "The first attribute of a row of 'tblPilot' is 'pilLastName', not its key 'pilPk'.>"},
        {"the key twice", "<VEXAL>" + valid + R"(<tblPilot pilPk="1" PILPK="2"/></VEXAL>)", update,
            cause + "The column 'PILPK' is given twice in a row of 'tblPilot'.>"},
        {"a wrong root", R"(<VEXALTask><tblPilot pilPk="1" pilLastName="x"/></VEXALTask>)", import,
            "Unknown element 'VEXALTask'."},
        {"a root in other letter case", R"(<vexal><tblPilot pilPk="1" pilLastName="x"/></vexal>)", import,
            "Unknown element 'vexal'."},
        {"a truncated document", "<VEXAL>" + valid + R"(<tblPilot pilPk="2" pilLast)", import,
            "Cannot read the document '*"},
        {"no XML", "pilPk=1", import, "Cannot read the document '*"},
        {"an empty file", "", import, "Cannot read the document '*"},
    };
    for (const Case& c : cases) {
        const QString path = FilePath("hostile.xml");
        WriteFile(path, c.bytes);
        m_progress.values.clear();
        try {
            m_db->ImportDBFromXML(path, &m_progress);
            ADD_FAILURE() << c.what;
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), enumErrorImportXML) << c.what;
            EXPECT_EQ(e.Source(), c.source) << c.what;
            if (c.description.endsWith('*'))
                EXPECT_TRUE(e.Description().startsWith(c.description.chopped(1)))
                    << c.what << ": " << e.Description().toStdString();
            else
                EXPECT_EQ(e.Description(), c.description) << c.what;
        }
        EXPECT_EQ(Rows(*m_db, "tblPilot", {"pilPk", "pilLastName"}),
            std::vector<Row>({{Variant(1), Variant("Ott")}, {Variant(2), Variant("Rey")}}))
            << c.what;
        EXPECT_EQ(RowCount(*m_db, "tblAttribute"), 0) << c.what;
        EXPECT_TRUE(m_progress.values.empty()) << c.what;
    }
    EXPECT_VB_ERROR(m_db->ImportDBFromXML(FilePath("missing.xml"), nullptr), enumErrorImportXML);
}

// A value the file refuses ends the import with the engine's cause, naming the element, the
// field and the value; the import is one transaction, so no row of the document stays, and the
// mended document can be imported again.
TEST_F(DatabaseImport, ARefusedValueEndsTheImportAndChangesNothing)
{
    Fill(*m_db);
    const QString path = Document(R"(<tblAttribute attPk="3" attName="Club"/>)"
                                  R"(<tblPilot pilPk="5" pilLastName="Ott"/>)"
                                  "\n" R"(<tblPilot pilPk="6" pilLastName="Six" pilSex="male"/>)"
                                  R"(<tblPilot pilPk="7" pilLastName="Later"/>)"
                                  R"(<tblTask tasPk="9" tasName="Day"/>)");
    ExpectRefusedUnchanged(
        *m_db, FilePath("target.mdb"), [&] { m_db->ImportDBFromXML(path, &m_progress); }, enumErrorImportXML,
        "The pilot 'Six' in line 2 of the document: the field 'pilSex' with the value 'male'");
    try {
        m_db->ImportDBFromXML(path, &m_progress);
    } catch (const Error& e) {
        EXPECT_EQ(e.Source(), "VXDatabase.CDatabase.UpdateDBFromXML");
        EXPECT_TRUE(e.Description().startsWith("<Error/3421/DAO.Field/")) << e.Description().toStdString();
    }
    EXPECT_EQ(m_progress.values.back(), 60);
    WriteFile(path, QByteArray(R"(<VEXAL><tblPilot pilPk="6" pilLastName="Six" pilSex="1"/></VEXAL>)"));
    m_db->ImportDBFromXML(path, &m_progress);
    EXPECT_EQ(CLng(Value(*m_db, "SELECT pilSex FROM tblPilot WHERE pilPk = 6")), 1);
}

// Cancel (raised by the progress window) keeps the tables read before it, with the result rows
// their pilots need, as a cancel always has; the tables after it are not read.
TEST_F(DatabaseImport, CancelKeepsTheTablesFinishedBeforeIt)
{
    class CancelAt : public ProgressDouble {
    public:
        void SetInfo(std::optional<double> percent, std::optional<QString> text) override
        {
            ProgressDouble::SetInfo(percent, text);
            if (percent && *percent == 65)
                Raise(errCancelled);
        }
    } progress;
    Exec(*m_db, "INSERT INTO tblTask (tasPk, tasName) VALUES (9, 'Day')");
    const QString path = Document(R"(<tblAttribute attPk="3" attName="Club"/><tblAttributeValue avaPk="1" attPk="3" )"
                                  R"(avaValue="Adler"/><tblPilot pilPk="5" pilLastName="Ott"/>)"
                                  R"(<tblPilotAttribute patPk="7" pilPk="5" avaPk="1"/>)");
    EXPECT_VB_ERROR(m_db->ImportDBFromXML(path, &progress), errCancelled);
    EXPECT_EQ(RowCount(*m_db, "tblAttribute"), 1);
    EXPECT_EQ(RowCount(*m_db, "tblPilot"), 1);
    EXPECT_EQ(RowCount(*m_db, "tblPilotAttribute"), 0) << "read after the cancel";
    EXPECT_EQ(RowCount(*m_db, "tblResult"), 1) << "the new pilot's result row for the task";
    EXPECT_EQ(progress.values.back(), 65);
}

// The rules of the file are checked before anything is written: what the file could not hold,
// or could hold only to fail later (a second result of one pair, a result no pilot owns, a key
// after which no new record gets one, a text no export can write, a position that cannot
// exist), is refused with the element and the field named.
TEST_F(DatabaseImport, WhatTheFileCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    Fill(*m_db); // pilots 81 and 82, task 101, results 121 (81, 101) and 122 (82, 101)
    const QString file = FilePath("target.mdb");
    const QByteArray valid = R"(<tblAttribute attPk="3" attName="Club"/><tblPilot pilPk="8" pilLastName="New"/>)";
    const struct {
        const char* what;
        QByteArray body;
        const char* message;
    } cases[] = {
        {"a second competition row", R"(<tblCompetition comPk="2" comName="Other"/>)",
            "a file holds one competition row, with key 1"},
        {"a key of 0", R"(<tblPilot pilPk="0" pilLastName="Zero"/>)", "must lie between 1 and 2147483646"},
        {"the largest key", R"(<tblPilot pilPk="2147483647" pilLastName="Last"/>)",
            "must lie between 1 and 2147483646"},
        {"a second result of a pair within the document",
            R"(<tblPilot pilPk="9" pilLastName="Nine"/><tblResult resPk="131" pilPk="9" tasPk="101"/>)"
            R"(<tblResult resPk="132" pilPk="9" tasPk="101"/>)",
            "the pilot 9 would have two results for the task 101"},
        {"a result of a pilot nobody holds", R"(<tblResult resPk="133" pilPk="999" tasPk="101"/>)",
            "the pilot 999 is neither in the file nor in the document"},
        {"a result of a task nobody holds", R"(<tblResult resPk="134" pilPk="81" tasPk="998"/>)",
            "the task 998 is neither in the file nor in the document"},
        // The reader refuses these itself, naming the place.
        {"a control character", R"(<tblPilot pilPk="10" pilLastName="Bell&#x7;"/>)", "(line 1, column"},
        {"a raw control character", "<tblPilot pilPk=\"10\" pilLastName=\"Bell\x01\"/>", "(line 1, column"},
        {"a lone surrogate", R"(<tblPilot pilPk="10" pilLastName="&#xD800;"/>)", "(line 1, column"},
        {"a latitude beyond 90", R"(<tblTurnpoint trnPk="50" trnName="Pole" trnPositionLatitudeDecimal="90.5"/>)",
            "the field 'trnPositionLatitudeDecimal' holds 90.5"},
        {"a negative latitude in the north",
            R"(<tblTurnpoint trnPk="54" trnName="S" trnPositionLatitudeDecimal="-47.5" trnPositionLatitudeDirection="N"/>)",
            "the field 'trnPositionLatitudeDecimal' holds -47.5, a negative value beside the hemisphere 'N'"},
        {"a negative longitude in the west",
            R"(<tblResult resPk="121" resPositionLongitudeDirection="W" resPositionLongitudeDegree="-11"/>)",
            "the field 'resPositionLongitudeDegree' holds -11, a negative value beside the hemisphere 'W'"},
        {"a longitude beyond 180", R"(<tblResult resPk="121" resPositionLongitudeDecimal="181"/>)",
            "the field 'resPositionLongitudeDecimal' holds 181"},
        {"a zone outside 1 to 60",
            R"(<tblTurnpoint trnPk="51" trnName="Z" trnPositionType="UTM" trnPositionMapZone="61"/>)",
            "a UTM zone outside 1 to 60"},
        {"a northing beyond the grid",
            R"(<tblTurnpoint trnPk="52" trnName="N" trnPositionNorthings="12000" trnPositionType="UTM"/>)",
            "a northing beyond 10000 km"},
        {"an exponent beyond any double", R"(<tblTask tasPk="101" tasTopSpeed="1e99999999999999999999"/>)",
            "the field 'tasTopSpeed' with the value '1e99999999999999999999'"},
        {"a whole number beyond 16 bits", R"(<tblTurnpoint trnPk="53" trnName="B" trnPositionMapZone="70000"/>)",
            "the field 'trnPositionMapZone' with the value '70000'"},
        {"a glider class no list offers", R"(<tblGlider gliPk="60" gliName="Rigid" gliFAIClass="5"/>)",
            "The glider 'Rigid' in line 1 of the document: the glider class '5' is none the program knows"},
        {"a glider class that is no number", R"(<tblGlider gliPk="61" gliName="Odd" gliFAIClass="two"/>)",
            "The glider 'Odd' in line 1 of the document: the glider class 'two' is none the program knows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Document(valid + c.body);
        ExpectRefusedUnchanged(*m_db, file, [&] { m_db->ImportDBFromXML(path, nullptr); }, enumErrorImportXML,
                               QString::fromUtf8(c.message));
    }
}

// A pilot's attribute row names its pilot and value by the document's keys. One whose pilot or
// value the document does not hold (nor, for a whole database, the file) would be stored as a
// value of no pilot, or of the file's pilot who happens to hold the key: it is passed over and
// named, and the document's other rows are written. An older file's export holds such rows of
// pilots deleted long ago, so refusing them would refuse that file's every document.
TEST_F(DatabaseImport, APilotAttributeRowOfNoPilotOrValueIsPassedOverAndNamed)
{
    Fill(*m_db); // pilots 81 and 82, the values 21 and 22 of Club, pilot 81 holding 21 (row 91)
    const QByteArray pilot = R"(<tblAttribute attPk="1" attName="Club"/><tblAttributeValue avaPk="2" attPk="1" )"
                             R"(avaValue="Falke"/><tblPilot pilPk="40" pilFirstName="Eva" pilLastName="Egger"/>)"
                             "\n" R"(<tblPilotAttribute patPk="3" pilPk="40" avaPk="2"/>)" "\n";
    const struct {
        const char* what;
        bool pilots; // the pilot import, else the whole database
        QByteArray rows;
        QStringList passedOver;
    } cases[] = {
        {"a pilot the document does not hold, a key the file gives another", true,
         R"(<tblPilotAttribute patPk="4" pilPk="81" avaPk="2"/>)", {"line 3 (of the pilot 81)"}},
        {"a value the document does not hold", true, R"(<tblPilotAttribute patPk="4" pilPk="40" avaPk="22"/>)",
         {"line 3 (of the attribute value 22)"}},
        {"no pilot at all, and neither", true,
         R"(<tblPilotAttribute patPk="4" avaPk="2"/>)" "\n" R"(<tblPilotAttribute patPk="5" pilPk="7" avaPk="9"/>)",
         {"line 3 (of the pilot '')", "line 4 (of the pilot 7)"}},
        {"a whole database: a pilot neither holds", false, R"(<tblPilotAttribute patPk="4" pilPk="999" avaPk="2"/>)",
         {"line 3 (of the pilot 999)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Document(pilot + c.rows);
        // The whole database's import, the conversion of an older file, tells no counts.
        if (c.pilots)
            EXPECT_EQ(m_db->ImportPilotsFromXML(path, nullptr).passedOverAttributeRows, c.passedOver);
        else
            m_db->ImportDBFromXML(path, nullptr);
        // Eva holds her Falke; Anna keeps only what she held.
        const Variant eva = Value(*m_db, "SELECT pilPk FROM tblPilot WHERE pilLastName = 'Egger'");
        EXPECT_EQ(CLng(Value(*m_db, "SELECT COUNT(*) FROM tblPilotAttribute pa JOIN tblAttributeValue v ON v.avaPk = "
                                    "pa.avaPk WHERE pa.pilPk = ?1 AND v.avaValue = 'Falke'", {eva})),
                  1);
        EXPECT_EQ(Rows(*m_db, "tblPilotAttribute", {"pilPk", "avaPk"}),
                  Rows(*m_db, "(SELECT pa.pilPk, pa.avaPk FROM tblPilotAttribute pa JOIN tblPilot p ON p.pilPk = "
                               "pa.pilPk JOIN tblAttributeValue v ON v.avaPk = pa.avaPk)", {"pilPk", "avaPk"}))
            << "every row names a pilot and a value";
        EXPECT_EQ(CLng(Value(*m_db, "SELECT COUNT(*) FROM tblPilotAttribute WHERE pilPk = 81")), 1);
    }
    // Of the file's pilots in a whole database, the row is his.
    m_db->ImportDBFromXML(Document(R"(<tblPilotAttribute patPk="95" pilPk="82" avaPk="21"/>)"), nullptr);
    EXPECT_EQ(CLng(Value(*m_db, "SELECT COUNT(*) FROM tblPilotAttribute WHERE avaPk = 21 AND pilPk = 82")), 1);
}

// A result row of the document is held to the rules a typed result is held to, judged by the
// task and its course as the whole document leaves them, and refused with the pilot, the field
// and the rule before the file changes. Only what the document changes in a row is judged: the
// file's own export of a scored competition reads back whole, a result the rules would now
// refuse with it.
TEST_F(DatabaseImport, AResultTheFormWouldRefuseIsRefused)
{
    Fill(*m_db); // race 101 over turnpoints 1 (SS) and 2 (ES, the goal); scored results 121 (81, GOAL), 122 (82, NYP)
    const QString file = FilePath("target.mdb");
    const struct {
        const char* what;
        QByteArray body;
        const char* refusal; // nothing: taken
    } cases[] = {
        {"goal without the time at the end of the speed section", R"(<tblResult resPk="121" resESTime=""/>)",
         "The result of Anna Müller (number 7) (in line 1 of the document) cannot be imported: "
         "its field 'resESTime' holds no value, but a pilot who reached the end of the speed section needs the time "
         "he reached it; none or 00:00:00 is no time."},
        {"landed out at the goal", R"(<tblResult resPk="122" resStatus="LO" resTurnpointsReached="2"/>)",
         "The result of Bob O'Neill (in line 1 of the document) cannot be imported: its field "
         "'resTurnpointsReached' holds '2', but no turnpoint of the course the status 'LO' can reach (1)."},
        {"a status the form has not", R"(<tblResult resPk="122" resStatus="WON"/>)",
         "its field 'resStatus' holds 'WON', but the status is none of NYP, ABS, DNF, LO, GOAL."},
        {"the end of the speed section reached without its time, in a result the document adds",
         R"(<tblPilot pilPk="83" pilLastName="Rey"/><tblResult resPk="123" pilPk="83" tasPk="101" resStatus="GOAL"/>)",
         "The result of Rey (in line 1 of the document) cannot be imported: its field "
         "'resESTime' holds no value"},
        {"landed out without a landing", R"(<tblResult resPk="122" resStatus="LO" resTurnpointsReached="1"/>)",
         "The result of Bob O'Neill (in line 1 of the document) cannot be imported: its field 'resPositionType' "
         "holds no value, but a pilot who landed out needs his landing position."},
        {"a negative distance", R"(<tblResult resPk="121" resDistance="-3"/>)",
         "its field 'resDistance' holds '-3', but the value is not a distance from 0 up."},
        {"a time no clock shows", R"(<tblResult resPk="121" resESTime="14:61"/>)",
         "the field 'resESTime' holds '14:61', which is no time of day: a time of day is written hh:mm:ss or hh:mm."},
        {"landed out at a turnpoint the document's own course brings",
         R"(<tblTaskTurnpoint ttpPk="133" tasPk="101" trnPk="41" ttpNr="3"/>)"
         R"(<tblResult resPk="122" resStatus="LO" resTurnpointsReached="2" resESTime="15:00:00" )"
         R"(resPositionType="ABS" resPositionAbsolute="30.5"/>)",
         nullptr},
    };
    // The rules read the task's own formula setting: the race of the fixture ("1; 0") scores no
    // speed, so a pilot in goal needs no time at the end of the speed section, as in the form.
    {
        const ScopedSpeedReader noSpeed([](int32_t task) { return task != 101; });
        m_db->ImportDBFromXML(Document(R"(<tblResult resPk="121" resESTime=""/>)"), nullptr);
        EXPECT_TRUE(Value(*m_db, "SELECT resESTime FROM tblResult WHERE resPk = 121").IsNull());
    }
    Exec(*m_db, "UPDATE tblResult SET resESTime = ?1 WHERE resPk = 121", {Variant(TimeSerial(14, 45, 10))});
    {
        // The rows above as a formula that scores speed in the race judges them.
        const ScopedSpeedReader scoresSpeed([](int32_t) { return true; });
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const QString path = Document(c.body);
            if (c.refusal) {
                ExpectRefusedUnchanged(*m_db, file, [&] { m_db->ImportDBFromXML(path, nullptr); }, enumErrorImportXML,
                                       QString::fromUtf8(c.refusal));
                continue;
            }
            m_db->ImportDBFromXML(path, nullptr);
            EXPECT_EQ(Rows(*m_db, "tblResult", {"resPk", "resStatus", "resTurnpointsReached"}),
                      std::vector<Row>({{Variant(121), Variant("GOAL"), Variant(2)},
                                        {Variant(122), Variant("LO"), Variant(2)}}));
        }
    }
    // A penalty is held with its type: a stored bonus of -500 points does not become -500 % by a
    // row that changes the type alone.
    Exec(*m_db, "UPDATE tblResult SET resPenaltyValue = -500, resPenaltyType = 1 WHERE resPk = 121");
    ExpectRefusedUnchanged(*m_db, file,
                           [&] { m_db->ImportDBFromXML(Document(R"(<tblResult resPk="121" resPenaltyType="0"/>)"), nullptr); },
                           enumErrorImportXML,
                           "The result of Anna Müller (number 7) (in line 1 of the document) cannot be imported: its "
                           "field 'resPenaltyValue' holds '-500', but a penalty (a bonus when negative) from -100 to 100 "
                           "percent.");

    // The file holds a pilot at the end of the speed section without his time; its export
    // names him so, and reads back without a word.
    Exec(*m_db, "UPDATE tblResult SET resESTime = NULL WHERE resPk = 121");
    const QString exported = FilePath("own.xml");
    m_db->ExportDB(exported, enumDB4, enumExportXML, nullptr);
    const QString before = TableDump(*m_db);
    m_db->ImportDBFromXML(exported, nullptr);
    EXPECT_EQ(TableDump(*m_db), before);
    EXPECT_TRUE(Value(*m_db, "SELECT resESTime FROM tblResult WHERE resPk = 121").IsNull());

    // A new file made from that export (a competition restored, an older file converted) takes
    // the results as the competition held and scored them: one stale row refuses nothing.
    auto restored = NewFile("restored.mdb");
    restored->ImportDBFromXML(exported, nullptr);
    EXPECT_TRUE(Value(*restored, "SELECT resESTime FROM tblResult WHERE resPk = 121").IsNull());
    for (const char* key : {"121", "122"}) {
        const QString sql = QStringLiteral("SELECT resStatus FROM tblResult WHERE resPk = ") + QLatin1String(key);
        EXPECT_EQ(CStr(Value(*restored, sql.toUtf8().constData())), CStr(Value(*m_db, sql.toUtf8().constData()))) << key;
    }
}

// The pilot and turnpoint imports read into a file with keys of its own: each origin a record
// refers to is found by nation code and region (or its short form), or added once; the
// document's keys for nations and origins mean nothing here. The file's keys 2 and 3 are taken
// by other origins, so a key written as it stands would give the wrong region.
TEST_F(DatabaseImport, PilotsAndTurnpointsKeepTheirOriginsInAFileOfItsOwnKeys)
{
    const QByteArray body = R"(<tblNation natPk="1" natName="Austria" natCode3="AUT"/>)"
                            R"(<tblNation natPk="2" natName="Switzerland" natCode3="CHE"/>)"
                            R"(<tblNation natPk="3" natName="Nowhere" natCode3="ZZZ"/>)"
                            R"(<tblOrigin oriPk="2" natPk="1" oriRegion="Tirol"/>)"
                            R"(<tblOrigin oriPk="3" natPk="2" oriRegion="Wallis" oriRegionShort="VS"/>)"
                            R"(<tblOrigin oriPk="4" natPk="3" oriRegion="Atlantis"/>)"
                            R"(<tblOrigin oriPk="5" natPk="2" oriRegion="Canton of Bern" oriRegionShort="BE"/>)"
                            R"(<tblPilot pilPk="5" pilLastName="Tiroler" oriPk="2"/>)"
                            R"(<tblPilot pilPk="6" pilLastName="Walliser" oriPk="3"/>)"
                            R"(<tblPilot pilPk="7" pilLastName="Second Walliser" oriPk="3"/>)"
                            R"(<tblPilot pilPk="8" pilLastName="Atlantean" oriPk="4"/>)"
                            R"(<tblPilot pilPk="9" pilLastName="Dangling" oriPk="99"/>)"
                            R"(<tblPilot pilPk="10" pilLastName="Berner" oriPk="5"/>)"
                            R"(<tblPilot pilPk="11" pilLastName="Nowhere" oriPk=""/>)"
                            R"(<tblTurnpoint trnPk="20" trnName="New" oriPk="3"/>)"
                            R"(<tblTurnpoint trnPk="21" trnName="Kept" oriPk="4"/>)"
                            R"(<tblTurnpoint trnPk="22" trnName="Moved" oriPk="2"/>)";
    const auto originOf = [](const CDatabase& db, const char* table, int key) {
        const QString keyName = QLatin1String(table) == QLatin1String("tblPilot") ? "pilPk" : "trnPk";
        const Variant text = Value(db,
            QStringLiteral("SELECT n.natCode3 || ' ' || o.oriRegion || ' ' || IFNULL(o.oriRegionShort, '-') FROM %1 AS r "
                           "LEFT JOIN tblOrigin AS o ON o.oriPk = r.oriPk LEFT JOIN tblNation AS n ON n.natPk = o.natPk "
                           "WHERE r.%2 = ?1")
                .arg(QLatin1String(table), keyName),
            {Variant(key)});
        return text.IsNull() ? QStringLiteral("none") : CStr(text);
    };
    // A nation code the file does not know would leave its pilots and turnpoints without a
    // nation: the document is refused, naming them. Without it, the rest is taken.
    {
        auto db = NewFile("unknown-nation.mdb");
        ExpectRefusedUnchanged(*db, db->Path(), [&] { db->ImportPilotsFromXML(Document(body), nullptr); },
                               enumErrorImportXML,
                               "The nation 'ZZZ' of the document is none of this file's nations (the file knows them "
                               "by their three-letter ISO codes); it would leave without a nation: turnpoint 2 of the "
                               "document (line 1), Kept; pilot 4 of the document (line 1), Atlantean.");
    }
    const QByteArray known = QByteArray(body)
                                 .replace(R"(<tblNation natPk="3" natName="Nowhere" natCode3="ZZZ"/>)", "")
                                 .replace(R"(<tblOrigin oriPk="4" natPk="3" oriRegion="Atlantis"/>)", "");
    for (const bool catalogue : {true, false}) {
        SCOPED_TRACE(catalogue ? "catalogue" : "competition");
        auto db = NewFile(catalogue ? "catalog.mdb" : "competition.mdb", catalogue ? enumFileCatalog : enumFileCompetition);
        Exec(*db,
            "INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) VALUES (2, 276, 'Bayern', 'BY'), "
            "(3, 40, 'Tirol', 'T'), (4, 756, 'Bern', 'BE')");
        // Turnpoint 21 is the file's and keeps its origin where the document's cannot be matched.
        Exec(*db, "INSERT INTO tblTurnpoint (trnPk, trnName, oriPk) VALUES (21, 'Kept', 2), (22, 'Moved', 2)");
        const int origins = RowCount(*db, "tblOrigin");
        db->ImportPilotsFromXML(Document(known), nullptr);

        const std::pair<int, const char*> pilots[] = {{5, "AUT Tirol T"}, {6, "CHE Wallis VS"},
            {7, "CHE Wallis VS"}, {8, "none"}, {9, "none"}, {10, "CHE Bern BE"}, {11, "none"}};
        for (const auto& [key, expected] : pilots)
            EXPECT_EQ(originOf(*db, "tblPilot", key), QLatin1String(expected)) << "pilot " << key;
        const std::pair<int, const char*> turnpoints[] = {{20, "CHE Wallis VS"}, {21, "DEU Bayern BY"},
            {22, "AUT Tirol T"}};
        for (const auto& [key, expected] : turnpoints)
            EXPECT_EQ(originOf(*db, "tblTurnpoint", key), QLatin1String(expected)) << "turnpoint " << key;
        // Wallis is added once; Tirol and Bern (by its short form) are the file's own.
        EXPECT_EQ(RowCount(*db, "tblOrigin") - origins, 1);
        EXPECT_EQ(CLng(Value(*db, "SELECT COUNT(*) FROM tblNation WHERE natCode3 = 'ZZZ'")), 0);
    }

    // The turnpoint import takes the same way for its turnpoints.
    auto db = NewFile("turnpoints.mdb");
    Exec(*db, "INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (2, 276, 'Bayern'), (3, 40, 'Tirol')");
    db->ImportTurnpointsFromXML(Document(known), nullptr);
    EXPECT_EQ(originOf(*db, "tblTurnpoint", 20), "CHE Wallis VS");
    EXPECT_EQ(originOf(*db, "tblTurnpoint", 22), "AUT Tirol -");
    EXPECT_EQ(RowCount(*db, "tblPilot"), 0);
}
