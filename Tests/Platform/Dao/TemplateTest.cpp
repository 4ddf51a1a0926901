// The template database that the build makes: every table with its columns in order and of the
// right kind, the rows every file starts with, and the stored queries with the fields that the
// program reads of them. The tests work on a copy, never on the build's own template.
#include "DaoTestSupport.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Dao;
using Automation::Variant;
using DaoTest::ErrorOf;

namespace {

// One table the template must hold. kTables lists them in the order the first test reads them from
// sqlite_schema by rowid and compares with exact vector equality, so the list must follow the
// file's creation order and may hold no extra entries.
struct TableSpec {
    // The stored table name. Table() matches it exactly against QuerySpec::table, and a query
    // naming a table missing here makes Table() throw std::out_of_range.
    const char* name;
    // Columns in order as name:kind. Kinds: L Long, I 16-bit Integer, D Double, B Boolean,
    // DT date/time, T text with a size, M memo.
    std::vector<const char*> columns;
};

// clang-format off
const std::vector<TableSpec> kTables = {
    {"tblAttribute", {"attPk:L", "attName:T"}},
    {"tblAttributeValue", {"avaPk:L", "attPk:L", "avaValue:T"}},
    {"tblGeoDate", {"gedPk:L", "gedName:T", "gedEllipsoid:T", "gedDelta:D", "gedDelta1f:D", "gedDeltaX:D",
                    "gedDeltaY:D", "gedDeltaZ:D"}},
    {"tblNation", {"natPk:L", "natName:T", "natCode2:T", "natCode3:T", "natNumber:L"}},
    {"tblOrigin", {"oriPk:L", "natPk:L", "oriRegion:T", "oriRegionShort:T"}},
    {"tblTurnpoint", {"trnPk:L", "trnName:T", "trnID:T", "trnPositionType:T", "trnPositionLatitudeDecimal:D",
                      "trnPositionLatitudeDirection:T", "trnPositionLongitudeDecimal:D",
                      "trnPositionLongitudeDirection:T", "trnPositionEastings:D", "trnPositionNorthings:D",
                      "trnPositionAltitude:L", "trnPositionMapZone:I", "geoPk:L", "oriPk:L",
                      "trnPositionLatitudeDegree:D", "trnPositionLatitudeMinute:D", "trnPositionLatitudeSecond:D",
                      "trnPositionLongitudeDegree:D", "trnPositionLongitudeMinute:D",
                      "trnPositionLongitudeSecond:D"}},
    {"tblManufacturer", {"manPk:L", "manName:T"}},
    {"tblGlider", {"gliPk:L", "gliName:T", "gliFAIClass:L", "manPk:L"}},
    {"tblReportString", {"rstPk:L", "rstCategory:T", "rstText:T"}},
    {"tblFormulaCompetition", {"forPk:L", "forParameter:M"}},
    {"tblCompetition", {"comPk:L", "comName:T", "comLocation:T", "comDateFrom:DT", "comDateTo:DT", "comFAIClass:L",
                        "comSponsor:T", "comSponsorGraphic:T", "comRange:L", "comMeetDirName:T",
                        "comMeetDirAddress1:T", "comMeetDirAddress2:T", "comMeetDirCountry:T", "comMeetDirZipCity:T",
                        "comMeetDirPhone:T", "comMeetDirMobile:T", "comMeetDirEMail:T", "comComment:M", "attPk1:L",
                        "attPk2:L", "attPk3:L", "attPk4:L", "comFinished:B", "comFormulaID:L",
                        "comCatalogDatabase:T", "comPilotBirthdate:B", "comPilotNation:B", "comPilotRegion:B",
                        "comPilotSign:B", "comPilotGlider:B", "comPilotSponsor:B", "comPilotRank:B",
                        "comPilotID:B"}},
    {"tblPilot", {"pilPk:L", "pilIDGlobal:T", "pilFirstName:T", "pilLastName:T", "pilSex:L", "pilBirthday:DT",
                  "pilNumber:L", "gliPk:L", "oriPk:L", "pilSponsor:T", "pilRank:L", "pilAddress1:T",
                  "pilAddress2:T", "pilAddressZIPCity:T", "pilAddressCountry:T", "pilAddressPhone:T",
                  "pilAddressEMail:T", "pilAddressMobile:T", "pilComment:M", "avaPk1:L", "avaPk2:L", "avaPk3:L",
                  "avaPk4:L", "pilCompetitionScore:D", "pilCompetitionPlace:L", "pilTaskPlaceSum:L"}},
    {"tblPilotAttribute", {"patPk:L", "pilPk:L", "avaPk:L"}},
    {"tblFormulaTask", {"fotPk:L", "fotFormulaID:L", "tasPk:L", "fotParameter:M"}},
    {"tblResult", {"resPk:L", "pilPk:L", "tasPk:L", "resStatus:T", "resTurnpointsReached:L", "resPositionType:T",
                   "resPositionLatitudeDecimal:D", "resPositionLatitudeDirection:T", "resPositionLatitudeDegree:D",
                   "resPositionLatitudeMinute:D", "resPositionLatitudeSecond:D", "resPositionLongitudeDecimal:D",
                   "resPositionLongitudeDirection:T", "resPositionLongitudeDegree:D", "resPositionLongitudeMinute:D",
                   "resPositionLongitudeSecond:D", "resPositionEastings:D", "resPositionNorthings:D",
                   "resPositionCirceled:D", "resPositionAbsolute:D", "resPositionMapZone:I", "geoPk:L",
                   "resSSTime:DT", "resESTime:DT", "resEstimated:B", "resPenaltyValue:D", "resPenaltyType:L",
                   "resPenaltyValueAbsolute:D", "resComment:T", "resDirectScore:D", "resDirectPlace:L", "resTime:DT",
                   "resSpeed:D", "resDistance:D", "resDistanceReal:D", "resReachedES:B", "resArrivalScore:D",
                   "resDepartureScore:D", "resSpeedScore:D", "resDistanceScore:D", "resScore:D",
                   "resCommentCompute:L", "resPlaceES:L", "resPlace:L"}},
    {"tblTask", {"tasPk:L", "tasDate:DT", "tasName:T", "tasResultsType:T", "tasStartType:T", "tasTaskType:T",
                 "tasPositionType:T", "tasDistance:D", "tasSSDistance:D", "tasSSOpen:DT", "tasSSClose:DT",
                 "tasESClose:DT", "tasNeedsComputing:B", "tasLastPilotFilter:M", "tasTopScore:D", "tasTopSpeed:D",
                 "tasTopDistance:D", "tasPilotsLaunched:L", "tasPilotsTotal:L", "tasPilotsGoal:L", "tasPilotsES:L",
                 "tasPilotsLO:L", "tasRankWeight:D", "tasRankInternational:D"}},
    {"tblTaskTurnpoint", {"ttpPk:L", "tasPk:L", "trnPk:L", "ttpNr:L", "ttpNrText:T", "ttpTimeGateType:T",
                          "ttpDistanceDiff:D", "ttpDistanceTotal:D", "ttpCircle:D", "ttpAngle:D"}},
    {"tblTeamScoring", {"temPk:L", "temWhereClause:T", "temName:T", "temPlace:L", "temScore:D",
                        "temTaskPlaceSum:L"}},
    {"tblDatabaseInfo", {"dbiType:L", "dbiVersion:L"}},
};

// The fourteen position suffixes that Prefixed joins to a prefix. With "trn" each result is a
// column of tblTurnpoint, which lists them in a different order and adds trnPositionAltitude.
const char* const kPositionFields[] = {
    "PositionType", "PositionLatitudeDecimal", "PositionLatitudeDirection", "PositionLatitudeDegree",
    "PositionLatitudeMinute", "PositionLatitudeSecond", "PositionLongitudeDecimal", "PositionLongitudeDirection",
    "PositionLongitudeDegree", "PositionLongitudeMinute", "PositionLongitudeSecond", "PositionEastings",
    "PositionNorthings", "PositionMapZone"};

// Beside the columns of its table (all of them, first the key), what each query must return.
// The list holds every stored query the program and the report plug-ins open by name: a file
// without one of them fails only when that list, form or report is first opened.
struct QuerySpec {
    // The name passed to QueryDefs to open the stored query in the copy. SCOPED_TRACE reports it
    // when a check fails.
    const char* name;
    // The table whose every column the query must return, key first and with the column's own
    // type. It is nullptr where only the listed fields are checked, as for the list views and the
    // joined doPilotAttribute.
    const char* table;
    // Fields required beside the table's columns, mostly joined from other tables. When table is
    // nullptr, the first entry is compared with the query's first field, so such a spec must list
    // at least one field, key first.
    std::vector<std::string> further;
};

// Builds prefix + suffix for each position field and then appends extra. For example,
// Prefixed("trn", {"trnID"}) yields "trnPositionType" through "trnPositionMapZone" and then
// "trnID": 15 names.
std::vector<std::string> Prefixed(const char* prefix, std::vector<std::string> extra = {})
{
    std::vector<std::string> fields;
    for (const char* suffix : kPositionFields)
        fields.push_back(std::string(prefix) + suffix);
    // The extras follow the position fields. Their order does not affect the check, because only
    // the first required name is compared by position and doTaskTurnpoint takes that name, ttpPk,
    // from its table.
    fields.insert(fields.end(), extra.begin(), extra.end());
    return fields;
}

// The rpt queries that name a table with an empty list need only that table's columns. A query
// that returns fields beyond its spec passes, because only presence, uniqueness, key position and
// the table columns' types are checked.
const std::vector<QuerySpec> kQueries = {
    {"doCompetition", "tblCompetition", {"attName1", "attName2", "attName3", "attName4", "forParameter"}},
    {"doGlider", "tblGlider", {"manName"}},
    {"doOrigin", "tblOrigin", {"natCode3"}},
    {"doReportString", "tblReportString", {}},
    {"doAttribute", "tblAttribute", {}},
    {"doAttributeValue", "tblAttributeValue", {"attName"}},
    {"doPilotAttribute", nullptr, {"patPk", "pilPk", "avaPk", "attPk", "attName", "avaValue"}},
    {"doPilot", "tblPilot", {"gliName", "manName", "natPk", "natCode3", "oriRegion", "attName1", "attName2",
                             "attName3", "attName4", "avaValue1", "avaValue2", "avaValue3", "avaValue4"}},
    {"doTurnpoint", "tblTurnpoint", {"natPk", "natCode3", "oriRegion", "gedName"}},
    {"doTaskTurnpoint", "tblTaskTurnpoint", Prefixed("trn", {"trnID", "trnName", "trnPositionAltitude", "gedName"})},
    {"doTask", "tblTask", {"fotParameter"}},
    {"doResult", "tblResult", {"gedName", "pilFirstName", "pilLastName", "natPk", "oriPk", "pilSex", "gliFAIClass",
                               "avaPk1", "avaPk2", "avaPk3", "avaPk4"}},
    {"doPilotCompetitionResult", nullptr, {"pilPk", "pilCompetitionScore", "pilCompetitionPlace", "pilTaskPlaceSum",
                                           "natPk", "oriPk", "pilSex", "gliFAIClass", "avaPk1", "avaPk2", "avaPk3",
                                           "avaPk4"}},
    {"doGeoDate", "tblGeoDate", {}},
    {"lvwTaskTurnpoint", nullptr, {"ttpPk", "tasPk", "ttpNr", "ttpNrText", "trnID", "trnName", "ttpTimeGateType"}},
    {"lvwResult", nullptr, {"resPk"}},
    {"lvwNation", nullptr, {"natPk", "natCode3", "natName"}},
    {"lvwManufacturer", nullptr, {"manPk", "manName"}},
    {"lvwAttribute", nullptr, {"attPk", "attName"}},
    {"lvwAttributeValue", nullptr, {"avaPk", "avaValue", "attName"}},
    {"lvwReportString", nullptr, {"rstPk", "rstCategory", "rstText"}},
    {"lvwGlider", nullptr, {"gliPk", "manName", "gliName", "gliFAIClass"}},
    {"lvwOrigin", nullptr, {"oriPk", "oriRegion", "natPk"}},
    {"lvwPilot", nullptr, {"pilPk", "pilLastName", "pilFirstName"}},
    {"lvwTurnpoint", nullptr, {"trnPk", "trnID", "trnName"}},
    {"lvwTurnpointWizard", nullptr, {"trnPk", "trnID", "trnName", "natCode3", "oriRegion"}},
    {"lvwTask", nullptr, {"tasPk", "tasName", "tasDate", "tasTaskType", "tasDistance"}},
    {"lvwTaskTurnpoints", nullptr, {"ttpPk", "tasPk", "ttpNr", "ttpNrText", "trnID", "trnName", "ttpTimeGateType",
                                    "ttpDistanceDiff", "ttpDistanceTotal", "ttpCircle"}},
    {"lvwGliderForCompetitionFAIClass", nullptr, {"gliPk", "manName", "gliName", "gliFAIClass"}},
    {"lvwPilotLastName", nullptr, {"pilLastName"}},
    {"rptCompetition", "tblCompetition", {}},
    {"rptTask", "tblTask", {}},
    {"rptTaskTurnpoint", "tblTaskTurnpoint", {"ttpID", "ttpName"}},
    {"rptResult", "tblResult", {"resPilotNumber", "resFirstName", "resLastName"}},
    {"rptResultComment", nullptr, {"resPk", "pilPk", "tasPk", "resPilotNumber", "resFirstName", "resLastName"}},
    {"rptPilot", nullptr, {"pilPk", "pilNumber", "pilFirstName", "pilLastName"}},
    {"rptPilotCompetitionResult", nullptr, {"pilPk", "pilNumber", "pilFirstName", "pilLastName",
                                            "pilCompetitionScore", "pilCompetitionPlace"}},
    {"rptPilotCompetitionResultPerTask", nullptr, {"pilPk", "tasPk", "resStatus", "resScore", "resPlace"}},
    {"rptTeamCompetitionResult", "tblTeamScoring", {}},
};
// clang-format on

int KindType(const std::string& kind)
{
    // Maps the kind letters of the column specs to the DAO type constants that Field::Type
    // returns, so the two can be compared directly.
    static const std::map<std::string, int> types = {{"L", dbLong}, {"I", dbInteger}, {"D", dbDouble},
                                                     {"B", dbBoolean}, {"DT", dbDate}, {"T", dbText},
                                                     {"M", dbMemo}};
    // at() throws std::out_of_range for an unknown kind. A spec with a mistyped kind, or one
    // without a colon (which yields an empty kind), therefore aborts the test with an exception
    // instead of silently comparing against a wrong type.
    return types.at(kind);
}

// Each test gets its own copy of the built template in a fresh temporary directory. m_dir is
// declared before m_db, so members are destroyed in reverse order: the database handle goes before
// the directory and its files are removed.
class TemplateTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs against a
    // missing or uncopied file.
    void SetUp() override
    {
        // VX_APP_DIR is a string literal joined at compile time. It points at the template as the
        // build placed it.
        const QString built = QStringLiteral(VX_APP_DIR "/Templates/Template.mdb");
        ASSERT_TRUE(QFile::exists(built)) << qPrintable(built);
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("competition.mdb"));
        // Copying first keeps every write the tests make away from the build's own template.
        ASSERT_TRUE(QFile::copy(built, m_path));
        // The copy may carry the source's permissions, which can be read-only. The owner is given
        // read and write access so AddNew, Execute and CompactDatabase can change the file.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_db = OpenDatabase(m_path);
    }
    // Linear search of kTables by exact name. An unknown name throws std::out_of_range carrying
    // that name.
    const TableSpec& Table(const char* name) const
    {
        for (const TableSpec& table : kTables)
            if (QLatin1String(table.name) == QLatin1String(name))
                return table;
        throw std::out_of_range(name);
    }
    // Returns the text before the first colon, for example "comDateFrom" from "comDateFrom:DT".
    static QString ColumnName(const char* columnText) { return QString::fromLatin1(columnText).section(QLatin1Char(':'), 0, 0); }

    // Inserts a pilot that has only a last name and returns the key the database assigned. Field 0
    // is pilPk, because the first test proves it is tblPilot's first column.
    int AddPilot(const char* lastName)
    {
        Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPilot"));
        rs.AddNew();
        rs.Fields(QStringLiteral("pilLastName")).setValue(Variant(lastName));
        rs.Update();
        // Update does not leave the new row current. Moving to LastModified makes the read below
        // see the inserted row rather than whatever record was current before AddNew.
        rs.setBookmark(rs.LastModified());
        return Automation::CLng(rs.Fields(0).Value());
    }

    QTemporaryDir m_dir;
    QString m_path;
    Database m_db;
};

TEST_F(TemplateTest, HoldsEveryTableWithItsColumnsInOrder)
{
    // Only names beginning with tbl are compared, so SQLite's own tables, such as a key sequence
    // table, are left out. Ordering by rowid gives the order in which the tables were created.
    Recordset tables = m_db.OpenRecordset(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name LIKE 'tbl%' ORDER BY rowid"));
    std::vector<std::string> names;
    for (; !tables.EOF_(); tables.MoveNext())
        names.push_back(Automation::CStr(tables.Fields(0).Value()).toStdString());
    std::vector<std::string> expected;
    for (const TableSpec& table : kTables)
        expected.push_back(table.name);
    EXPECT_EQ(names, expected);

    for (const TableSpec& table : kTables) {
        // SELECT * on a table without rows still yields its field list, so the column checks work
        // whether or not the table starts with rows.
        Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table.name)));
        // ASSERT rather than EXPECT, because the loop below indexes table.columns[i] up to
        // FieldCount and must not run past the spec.
        ASSERT_EQ(rs.FieldCount(), int(table.columns.size())) << table.name;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString columnText = QString::fromLatin1(table.columns[i]);
            const Field field = rs.Fields(i);
            EXPECT_EQ(field.Name(), columnText.section(QLatin1Char(':'), 0, 0)) << table.name;
            EXPECT_EQ(field.Type(), KindType(columnText.section(QLatin1Char(':'), 1).toStdString()))
                << table.name << "." << qPrintable(field.Name());
            // Text columns must declare a size above zero. Memo columns, kind M, are not
            // size-checked.
            if (field.Type() == dbText) {
                EXPECT_GT(field.Size(), 0) << qPrintable(field.Name());
            }
        }
    }
}

TEST_F(TemplateTest, HoldsTheStoredQueriesWithTheFieldsTheProgramReads)
{
    // The loop variable holds a whole QuerySpec despite its name.
    for (const QuerySpec& columnText : kQueries) {
        SCOPED_TRACE(columnText.name);
        QueryDef query = m_db.QueryDefs(QLatin1String(columnText.name));
        std::vector<std::string> fields;
        for (int i = 0; i < query.FieldCount(); ++i)
            fields.push_back(query.Fields(i).Name().toStdString());
        std::vector<std::string> required;
        // The required list is the table's columns in table order followed by the further fields.
        // For doGlider that is gliPk, gliName, gliFAIClass, manPk, manName.
        if (columnText.table)
            for (const char* column : Table(columnText.table).columns)
                required.push_back(ColumnName(column).toStdString());
        required.insert(required.end(), columnText.further.begin(), columnText.further.end());
        // For a query with a table the key is that table's first column, for example comPk for
        // doCompetition. Without a table it is the first further field, for example pilLastName
        // for lvwPilotLastName.
        EXPECT_EQ(fields.front(), required.front()) << "the key comes first";
        // Each required name must appear somewhere in the query. Apart from the key, the position
        // of a field is not checked.
        for (const std::string& field : required)
            EXPECT_NE(std::find(fields.begin(), fields.end(), field), fields.end()) << field;
        // Each name once: records are written back to the same-named columns.
        std::vector<std::string> sorted = fields;
        std::sort(sorted.begin(), sorted.end());
        // After sorting, equal names sit next to each other, so adjacent_find returns end only
        // when no field name occurs twice.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        // The types of the table's columns carry through the query.
        if (columnText.table) {
            // Fields is looked up by name here, so the type check still works when the query
            // orders the table's columns differently.
            for (const char* column : Table(columnText.table).columns)
                EXPECT_EQ(query.Fields(ColumnName(column)).Type(),
                          KindType(QString::fromLatin1(column).section(QLatin1Char(':'), 1).toStdString()));
        }
    }
    // lvwResult takes exactly one parameter, the task key, which the scoring test sets through
    // Parameters(0).
    EXPECT_EQ(m_db.QueryDefs(QStringLiteral("lvwResult")).ParameterCount(), 1);
    // avaValue1 is joined from tblAttributeValue and must report a size of 50.
    EXPECT_EQ(m_db.QueryDefs(QStringLiteral("doPilot")).Fields(QStringLiteral("avaValue1")).Size(), 50);
}

TEST_F(TemplateTest, StartsWithItsReferenceRows)
{
    Recordset info = m_db.OpenRecordset(QStringLiteral("tblDatabaseInfo"));
    // A table-type recordset reports its full count at once, so no MoveLast is needed here, unlike
    // the snapshot below.
    EXPECT_EQ(info.RecordCount(), 1);
    EXPECT_EQ(info.Fields(QStringLiteral("dbiVersion")).Value(), Variant(600));

    Recordset competition = m_db.OpenRecordset(QStringLiteral("doCompetition"), dbOpenSnapshot);
    // A snapshot's RecordCount counts only the rows visited so far, so MoveLast comes first and 1
    // then means exactly one competition row.
    competition.MoveLast();
    EXPECT_EQ(competition.RecordCount(), 1);
    EXPECT_EQ(competition.Fields(QStringLiteral("comPk")).Value(), Variant(1));
    EXPECT_EQ(competition.Fields(QStringLiteral("comFinished")).Value(), Variant(false));

    Recordset datums = m_db.OpenRecordset(QStringLiteral("tblGeoDate"), dbOpenSnapshot);
    datums.FindFirst(QStringLiteral("gedPk = 243"));
    // ASSERT stops the test on a failed search, so the fields are never read from a position
    // FindFirst left undefined.
    ASSERT_FALSE(datums.NoMatch());
    EXPECT_EQ(datums.Fields(QStringLiteral("gedName")).Value(), Variant("WGS84"));
    datums.FindFirst(QStringLiteral("gedName = 'European 1950'"));
    ASSERT_FALSE(datums.NoMatch());
    EXPECT_EQ(datums.Fields(QStringLiteral("gedDeltaX")).Value(), Variant(-87.0));
    EXPECT_EQ(datums.Fields(QStringLiteral("gedEllipsoid")).Value(), Variant("International 1924"));

    // Origin 1 must exist and appear through doOrigin, because the scoring test gives its pilot
    // oriPk = 1.
    Recordset origin = m_db.OpenRecordset(QStringLiteral("SELECT * FROM doOrigin WHERE oriPk = 1"));
    EXPECT_FALSE(origin.EOF_());

    Recordset nations = m_db.OpenRecordset(QStringLiteral("tblNation"));
    EXPECT_EQ(nations.RecordCount(), 249);
    struct Nation {
        const char* criteria;
        int key;
        const char* code3;
    };
    // The lower-case 'deu' must still find the row whose natCode3 is DEU, so criteria must compare
    // text without regard to case. The doubled quote in d''Ivoire is an escaped apostrophe inside
    // the SQL literal.
    for (const Nation& n : {Nation{"natCode3='deu'", 276, "DEU"}, Nation{"natName='ÅLAND ISLANDS'", 248, "ALA"},
                            Nation{"natName='Côte d''Ivoire'", 384, "CIV"}, Nation{"natCode2='ZA'", 710, "ZAF"}}) {
        // fromUtf8 because the criteria contain non-ASCII letters, such as Å and ô.
        nations.FindFirst(QString::fromUtf8(n.criteria));
        ASSERT_FALSE(nations.NoMatch()) << n.criteria;
        EXPECT_EQ(nations.Fields(QStringLiteral("natPk")).Value(), Variant(n.key));
        EXPECT_EQ(nations.Fields(QStringLiteral("natCode3")).Value(), Variant(n.code3));
    }
}

TEST_F(TemplateTest, NewRowsTakeTheDefaultsAndKeysAreNeverReused)
{
    // Only pilPk and tasPk are set, so resStatus and resReachedES must come from the columns'
    // defaults.
    Recordset results = m_db.OpenRecordset(QStringLiteral("tblResult"));
    results.AddNew();
    results.Fields(QStringLiteral("pilPk")).setValue(Variant(1));
    results.Fields(QStringLiteral("tasPk")).setValue(Variant(1));
    results.Update();
    results.setBookmark(results.LastModified());
    EXPECT_EQ(results.Fields(QStringLiteral("resStatus")).Value(), Variant("NYP"));
    EXPECT_EQ(results.Fields(QStringLiteral("resReachedES")).Value(), Variant(false));

    // A key freed by deleting the newest row must not be handed out again. The second pilot must
    // get a larger key than the deleted first one.
    const int first = AddPilot("Alder");
    m_db.Execute(QStringLiteral("DELETE FROM tblPilot WHERE pilPk = ?1"), {Variant(first)});
    const int second = AddPilot("Birch");
    EXPECT_GT(second, first);

    // Once every pilot row is gone, nothing left in the table marks the highest key used so far.
    // The last check below needs the key counter to survive both the empty table and compaction.
    m_db.Execute(QStringLiteral("DELETE FROM tblPilot"));
    // The database is closed before compacting, so CompactDatabase works on a file that no open
    // handle is using.
    m_db.Close();
    const QString compacted = m_path + QStringLiteral("_compressed");
    CompactDatabase(m_path, compacted);
    // The compacted copy is written to a new path and reopened, and later AddPilot calls go to it.
    m_db = OpenDatabase(compacted);
    EXPECT_GT(AddPilot("Cedar"), second);
}

TEST_F(TemplateTest, ScoringWritesThroughTheJoinedResultQuery)
{
    const int pilot = AddPilot("Dunn");
    // oriPk = 1 points at the origin row the reference test proves exists, so the joined doResult
    // has a row to return.
    m_db.Execute(QStringLiteral("UPDATE tblPilot SET pilFirstName = 'Ada', oriPk = 1 WHERE pilPk = ?1"), {Variant(pilot)});
    m_db.Execute(QStringLiteral("INSERT INTO tblTask (tasName) VALUES ('Task 1')"));
    // The result names task 1, the key the task inserted just before is expected to receive.
    m_db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resScore) VALUES (?1, 1, 512.5)"), {Variant(pilot)});

    Recordset results = m_db.OpenRecordset(QStringLiteral("SELECT * FROM doResult WHERE tasPk = 1"));
    // The sort takes effect only on recordsets opened from this one, which is why placed is opened
    // from results.
    results.setSort(QStringLiteral("resScore DESC"));
    Recordset placed = results.OpenRecordset();
    ASSERT_FALSE(placed.EOF_());
    EXPECT_EQ(placed.Fields(QStringLiteral("pilFirstName")).Value(), Variant("Ada"));
    // The edit goes through the joined query. The snapshot of tblResult below shows that resPlace
    // reached the table.
    placed.Edit();
    placed.Fields(QStringLiteral("resPlace")).setValue(Variant(1));
    placed.Update();

    Recordset stored = m_db.OpenRecordset(QStringLiteral("tblResult"), dbOpenSnapshot);
    EXPECT_EQ(stored.Fields(QStringLiteral("resPlace")).Value(), Variant(1));
    // resStatus keeps its default NYP: writing resPlace through the query touches no other column.
    EXPECT_EQ(stored.Fields(QStringLiteral("resStatus")).Value(), Variant("NYP"));

    // The result list of one task, through its parameter.
    QueryDef list = m_db.QueryDefs(QStringLiteral("lvwResult"));
    // Parameter 0 selects the task. Task 1 returns the Dunn row, and the unused task 2 returns
    // none.
    list.Parameters(0).setValue(Variant(1));
    Recordset rows = list.OpenRecordset();
    EXPECT_EQ(rows.Fields(QStringLiteral("pilLastName")).Value(), Variant("Dunn"));
    list.Parameters(0).setValue(Variant(2));
    EXPECT_TRUE(list.OpenRecordset().EOF_());
}

TEST_F(TemplateTest, TheTaskListIsInDateOrder)
{
    // tasDate is given as day numbers, so 45200 falls before 45300. The third row shares the first
    // row's date, and the expected order puts it last, so ties keep the order in which the rows
    // were added.
    m_db.Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasDate) VALUES ('Late', 45300), ('Early', 45200), "
                                "('Same day, added later', 45300)"));
    QueryDef query = m_db.QueryDefs(QStringLiteral("lvwTask"));
    // Field 0 must be tasPk, field 1 tasName (read in the loop below) and field 2 tasDate, typed
    // as a date.
    ASSERT_EQ(query.FieldCount(), 5);
    EXPECT_EQ(query.Fields(0).Name(), QStringLiteral("tasPk"));
    EXPECT_EQ(query.Fields(2).Type(), dbDate);
    std::vector<std::string> names;
    for (Recordset rs = m_db.OpenRecordset(QStringLiteral("lvwTask"), dbOpenSnapshot); !rs.EOF_(); rs.MoveNext())
        names.push_back(Automation::CStr(rs.Fields(1).Value()).toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"Early", "Late", "Same day, added later"}));
}

} // namespace
