// The whole-database document as the export writes it: the exact bytes of a small database, the
// order of containers, rows and attributes of a full one, Null attributes left out or written
// empty, the value forms, the progress reported, and exports that fail or are refused without
// touching the target file.
#include "ExchangeFixture.h"
#include "FullDisk.h"

#include <QXmlStreamReader>

using namespace Automation;
using namespace VXDatabase;

namespace {

struct Element {
    int depth = 0;
    QString name;
    QStringList names, values;
};

std::vector<Element> ReadElements(const QByteArray& bytes)
{
    std::vector<Element> elements;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            Element e;
            e.depth = depth++;
            e.name = reader.name().toString();
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                e.names << a.name().toString();
                e.values << a.value().toString();
            }
            elements.push_back(e);
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return elements;
}

const char* const kTables[] = {
    "tblAttribute",
    "tblAttributeValue",
    "tblGeoDate",
    "tblNation",
    "tblOrigin",
    "tblTurnpoint",
    "tblManufacturer",
    "tblGlider",
    "tblReportString",
    "tblFormulaCompetition",
    "tblCompetition",
    "tblPilot",
    "tblPilotAttribute",
    "tblFormulaTask",
    "tblResult",
    "tblTask",
    "tblTaskTurnpoint",
    "tblTeamScoring",
};

class DatabaseDocument : public ExchangeFixture {
protected:
    void SetUp() override { m_db = NewFile("c.mdb"); }

    // Every table emptied, the competition row included.
    void Empty()
    {
        for (const char* table : kTables)
            Exec(*m_db, QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    QByteArray Export(int32_t version = enumDB4)
    {
        const QString path = FilePath("out.xml");
        m_db->ExportDB(path, version, enumExportXML, &m_progress);
        return Contents(path);
    }

    std::unique_ptr<CDatabase> m_db;
    ProgressDouble m_progress;
};

} // namespace

TEST_F(DatabaseDocument, EmptyTablesGiveTheRootWithEighteenEmptyContainers)
{
    // Emptied to the last table, the competition row included: no longer a file that opens.
    LeavesUnsound(QStringLiteral("c.mdb"));
    Empty();
    const QByteArray exported = Export();
    QByteArray expected = "<VEXAL" + DocumentIDAttribute(*m_db) + ">";
    for (const char* table : kTables)
        expected += QByteArray("<") + table + "/>";
    expected += "</VEXAL>";
    EXPECT_EQ(exported, OneElementALine(expected));
}

// The bytes of a small database: no declaration, one element a line, UTF-8, each row's key first,
// the value forms (date, time, midnight, a date with its time, points as decimal separators,
// umlauts spelled out, other accents kept) and what XML must escape.
TEST_F(DatabaseDocument, SmallDatabaseGivesTheExactDocument)
{
    // Known fault, not mended here: the competition and the task, written by SQL with Nulls where
    // the forms always give a value, do not save again through their handlers (error 94).
    LeavesUnsound(QStringLiteral("c.mdb"));
    Empty();
    Exec(*m_db, "INSERT INTO tblAttribute (attPk, attName) VALUES (3, NULL), (4, 'Höhe & <Lage>')");
    Exec(*m_db,
        "INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) "
        "VALUES (1, 756, 'Café \"Süd\"', NULL)");
    Exec(*m_db,
        "INSERT INTO tblTurnpoint (trnPk, trnName, trnPositionLatitudeDecimal, trnPositionEastings, "
        "trnPositionAltitude, trnPositionLatitudeDegree) VALUES (7, 'Fiesch', 46.5, 447.125, 2200, 46)");
    Exec(*m_db,
        "INSERT INTO tblCompetition (comPk, comName, comDateFrom, comFinished, comComment) "
        "VALUES (1, 'Open', ?1, -1, ?2)",
        {Variant(DateSerial(2024, 7, 14)), Variant("a\nb")});
    Exec(*m_db,
        "INSERT INTO tblTask (tasPk, tasName, tasDate, tasSSOpen, tasSSClose, tasESClose, tasRankWeight, "
        "tasPilotsLO, tasNeedsComputing) VALUES (9, 'Day 1', ?1, ?2, ?3, ?4, 2, 7, 0)",
        {Variant(DateSerial(2024, 7, 15)), Variant(TimeSerial(12, 30, 5)), Variant(TimeSerial(0, 0, 0)),
            Variant(Date{DateSerial(2024, 7, 15).value + TimeSerial(18, 45, 30).value})});
    Exec(*m_db,
        "INSERT INTO tblTaskTurnpoint (ttpPk, tasPk, trnPk, ttpNr, ttpCircle, ttpAngle) VALUES "
        "(5, 9, 7, 1, 0.4, 90), (6, 9, 7, 2, NULL, NULL)");
    const QByteArray exported = Export();
    QByteArray expected = Contents(DataFile("SmallDatabase.xml")).trimmed();
    ASSERT_FALSE(expected.isEmpty());
    expected.replace("<VEXAL>", "<VEXAL" + DocumentIDAttribute(*m_db) + ">");
    EXPECT_EQ(exported, expected);
}

TEST_F(DatabaseDocument, RowsAndAttributesFollowTheFormatsTables)
{
    Fill(*m_db);
    const std::vector<Element> elements = ReadElements(Export());
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements[0].name, "VEXAL");
    // The root gives the document's own ID, and nothing else.
    EXPECT_EQ(elements[0].names, QStringList({"DocumentID"}));

    size_t i = 1;
    for (const DocumentTable& table : DocumentTables()) {
        ASSERT_LT(i, elements.size());
        const Element& container = elements[i++];
        EXPECT_EQ(container.depth, 1);
        ASSERT_EQ(container.name, table.name);
        EXPECT_TRUE(container.names.isEmpty()) << table.name.toStdString();
        const std::vector<Row> rows = Rows(*m_db, table.name, table.attributes);
        for (const Row& row : rows) {
            ASSERT_LT(i, elements.size());
            const Element& element = elements[i++];
            EXPECT_EQ(element.depth, 2);
            EXPECT_EQ(element.name, table.name);
            QStringList expected;
            for (qsizetype c = 0; c < table.attributes.size(); ++c)
                if (!(table.omitted.contains(table.attributes[c]) && row[size_t(c)].IsNull()))
                    expected << table.attributes[c];
            EXPECT_EQ(element.names, expected) << table.name.toStdString();
            EXPECT_EQ(element.values.value(0), CStr(row[0])) << "the key is its decimal digits";
        }
    }
    EXPECT_EQ(i, elements.size());
}

TEST_F(DatabaseDocument, NullsAreLeftOutOrWrittenEmptyByColumn)
{
    Fill(*m_db);
    const std::vector<Element> elements = ReadElements(Export());
    auto row = [&](const char* table, const char* key) -> const Element& {
        for (const Element& e : elements)
            if (e.name == QLatin1String(table) && e.depth == 2 && e.values.value(0) == QLatin1String(key))
                return e;
        static const Element none;
        ADD_FAILURE() << table << " " << key;
        return none;
    };
    const Element& bob = row("tblPilot", "82");
    EXPECT_FALSE(bob.names.contains("pilBirthday"));
    EXPECT_FALSE(bob.names.contains("avaPk1"));
    EXPECT_EQ(bob.values[bob.names.indexOf("pilIDGlobal")], "");
    EXPECT_EQ(bob.values[bob.names.indexOf("pilAddress1")], "");
    const Element& attribute = row("tblAttribute", "12");
    EXPECT_EQ(attribute.names, QStringList({"attPk", "attName"}));
    EXPECT_EQ(attribute.values[1], "");
    const Element& competition = row("tblCompetition", "1");
    EXPECT_FALSE(competition.names.contains("comLocation"));
    EXPECT_EQ(competition.values[competition.names.indexOf("comSponsor")], "Baeckerei");
    const Element& task = row("tblTask", "101");
    EXPECT_FALSE(task.names.contains("tasPilotsTotal"));
    EXPECT_EQ(task.values[task.names.indexOf("tasRankWeight")], "2");
    EXPECT_EQ(task.values[task.names.indexOf("tasPilotsLO")], "7");
    EXPECT_EQ(task.values[task.names.indexOf("tasSSClose")], "30.12.1899");
    EXPECT_FALSE(row("tblTaskTurnpoint", "132").names.contains("ttpCircle"));
    const Element& origin = row("tblOrigin", "31");
    EXPECT_EQ(origin.values, QStringList({"31", "756", "Graubuenden", "GR"}));
}

TEST_F(DatabaseDocument, ProgressIsReportedAfterEveryTableButTheLast)
{
    Export();
    EXPECT_EQ(m_progress.values,
        std::vector<double>({5, 10, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
    EXPECT_TRUE(m_progress.texts.isEmpty());
}

TEST_F(DatabaseDocument, EveryVersionGivesTheSameDocument)
{
    Fill(*m_db);
    // Each document has an ID of its own.
    const auto exported = [&](int32_t version) {
        QByteArray bytes = Export(version);
        return bytes.replace(DocumentIDAttribute(*m_db), "");
    };
    const QByteArray first = exported(enumDB4);
    EXPECT_EQ(exported(enumDB5), first);
    EXPECT_EQ(exported(enumDB6), first);
}

// A format the exports do not write is refused with a number, not answered with success and no
// file; the target is not touched and no progress is shown.
TEST_F(DatabaseDocument, FormatsOtherThanXMLAreRefused)
{
    const QString path = FilePath("out.xml");
    WriteFile(path, "kept");
    struct Case {
        const char* member;
        std::function<void(int32_t)> call;
    } cases[] = {
        {"ExportDB", [&](int32_t type) { m_db->ExportDB(path, enumDB4, type, &m_progress); }},
        {"ExportTask", [&](int32_t type) { m_db->ExportTask(path, 1, type, &m_progress); }},
        {"ExportTaskResult", [&](int32_t type) { m_db->ExportTaskResult(path, 1, type, &m_progress); }},
    };
    for (const Case& c : cases)
        for (int32_t type : {0, 2}) {
            try {
                c.call(type);
                ADD_FAILURE() << c.member << " " << type;
            } catch (const Error& e) {
                EXPECT_EQ(e.Number(), enumErrorFunctionNotSupported);
                EXPECT_EQ(e.Source(), QStringLiteral("VXDatabase.CDatabase.") + c.member);
                EXPECT_EQ(e.Description(), QStringLiteral("Export format %1 is not supported.").arg(type));
            }
        }
    EXPECT_EQ(Contents(path), "kept");
    EXPECT_TRUE(m_progress.values.empty());
}

// The document on a full disk, and into the open database itself: each is refused with the file
// named, and what was there stays whole.
TEST_F(DatabaseDocument, ADocumentThatCannotBeWrittenWholeReplacesNothing)
{
    FullDisk disk;
    SKIP_WITHOUT_FULL_DISK(disk);
    Exec(*m_db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                "INSERT INTO tblGlider (gliName) SELECT 'Glider number ' || i FROM n");
    const QString full = disk.FilePath("meet.xml");
    const QByteArray old(2000, 'o');
    WriteFile(full, old);
    disk.Fill();
    EXPECT_VB_ERROR(m_db->ExportDB(full, enumDB4, enumExportXML, nullptr), errPathFileAccess);
    EXPECT_EQ(Contents(full), old);

    const QString own = m_db->Path();
    const QByteArray before = Contents(own);
    try {
        m_db->ExportDB(own, enumDB4, enumExportXML, nullptr);
        ADD_FAILURE() << "the open database was written over";
    } catch (const Automation::Error& e) {
        EXPECT_EQ(e.Number(), errPathFileAccess);
        EXPECT_TRUE(e.Description().contains(own) && e.Description().contains("database")) << e.Description().toStdString();
    }
    EXPECT_TRUE(Contents(own) == before);
    EXPECT_EQ(RowCount(*m_db, "tblGlider"), 400);
}

TEST_F(DatabaseDocument, AFailedExportLeavesTheTargetAsItWas)
{
    const QString path = FilePath("out.xml");
    WriteFile(path, "kept");

    // The folder is missing: every table is read, the save fails and nothing is written.
    EXPECT_VB_ERROR(
        m_db->ExportDB(FilePath("missing/out.xml"), enumDB4, enumExportXML, &m_progress), errPathFileAccess);
    EXPECT_EQ(m_progress.values.back(), 95);
    EXPECT_FALSE(QFileInfo::exists(FilePath("missing")));

    // A closed file fails at the first table.
    m_progress.values.clear();
    m_db->CloseDB();
    EXPECT_VB_ERROR(m_db->ExportDB(path, enumDB4, enumExportXML, &m_progress), Dao::errObjectInvalid);
    EXPECT_EQ(m_progress.values, std::vector<double>({5}));
    EXPECT_EQ(Contents(path), "kept");

    // A character XML cannot carry would be dropped from the document: nothing is written.
    m_db->OpenDB();
    Exec(*m_db, "UPDATE tblCompetition SET comComment = 'a' || char(1) || 'b'");
    EXPECT_VB_ERROR(m_db->ExportDB(path, enumDB4, enumExportXML, nullptr), errInvalidProcedureCall);
    EXPECT_EQ(Contents(path), "kept");

    // An infinity another program stored has no spelling a reader takes back: nothing is written.
    Exec(*m_db, "UPDATE tblCompetition SET comComment = NULL");
    Exec(*m_db, "INSERT INTO tblTask (tasPk, tasName, tasDistance) VALUES (5, 'Day', 1e999)");
    try {
        m_db->ExportDB(path, enumDB4, enumExportXML, nullptr);
        ADD_FAILURE() << "an infinity was exported";
    } catch (const Automation::Error& e) {
        EXPECT_EQ(e.Number(), errOverflow);
        EXPECT_TRUE(e.Description().contains("'tasDistance' of a row of 'tblTask'")) << e.Description().toStdString();
    }
    EXPECT_EQ(Contents(path), "kept");

    // An export that succeeds replaces the file.
    Exec(*m_db, "DELETE FROM tblTask");
    m_db->ExportDB(path, enumDB4, enumExportXML, nullptr);
    EXPECT_TRUE(Contents(path).startsWith("<VEXAL" + DocumentIDAttribute(*m_db) + ">\n<tblAttribute"));
}
