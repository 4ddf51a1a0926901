// Waypoint files as OziExplorer writes them (CR LF, padded fields, names in the Windows code page
// or in UTF-8) read into the turnpoint table: the position columns of WGS 84 waypoints with their
// grid values in kilometres, UTM files, other datums, the one question about existing waypoints,
// and the faults that end an import.
#include "ExchangeFixture.h"

#include <modUTM.h>

#include <cmath>

using namespace Automation;
using namespace VXDatabase;

namespace {

const QStringList kPosition = QString("trnName trnID trnPositionType trnPositionLatitudeDirection "
                                      "trnPositionLatitudeDecimal trnPositionLatitudeDegree trnPositionLatitudeMinute "
                                      "trnPositionLatitudeSecond trnPositionLongitudeDirection "
                                      "trnPositionLongitudeDecimal trnPositionLongitudeDegree "
                                      "trnPositionLongitudeMinute trnPositionLongitudeSecond trnPositionEastings "
                                      "trnPositionNorthings trnPositionMapZone trnPositionAltitude geoPk oriPk")
                                  .split(' ');

class Waypoints : public ExchangeFixture {
protected:
    void SetUp() override { m_db = NewFile("c.mdb"); }

    QString File(const QByteArray& waypoints, const QByteArray& datum = "WGS 84")
    {
        const QString path = FilePath("in.wpt");
        WriteFile(
            path, "OziExplorer Waypoint File Version 1.1\r\n" + datum + "\r\nReserved 2\r\ngarmin\r\n" + waypoints);
        return path;
    }

    void Import(const QString& path) { m_db->ImportTurnpointsFromWPT(path, &m_progress, &m_box); }

    // The position columns by name, in the order of the table's keys.
    std::vector<Row> Positions() const
    {
        QStringList columns = kPosition;
        columns.prepend("trnPk");
        std::vector<Row> rows = Rows(*m_db, "tblTurnpoint", columns);
        for (Row& row : rows)
            row.erase(row.begin());
        return rows;
    }

    std::unique_ptr<CDatabase> m_db;
    ProgressDouble m_progress;
    MessageBoxDouble m_box;
};

struct Expected {
    const char* name;
    const char* latDirection;
    double latDecimal, latDegree, latMinute, latSecond;
    const char* lonDirection;
    double lonDecimal, lonDegree, lonMinute, lonSecond;
    double eastings, northings;
    int16_t zone;
};

Row GeoRow(const Expected& e)
{
    const QString name = QString::fromUtf8(e.name);
    return {Variant(name), Variant(name), Variant("GEO"), Variant(e.latDirection), Variant(e.latDecimal),
        Variant(e.latDegree), Variant(e.latMinute), Variant(e.latSecond), Variant(e.lonDirection),
        Variant(e.lonDecimal), Variant(e.lonDegree), Variant(e.lonMinute), Variant(e.lonSecond), Variant(e.eastings),
        Variant(e.northings), Variant(e.zone), Variant(0), Variant(243), Variant(1)};
}

// The grid values of the waypoint at 47.515625 N 8.25 E, which no published example gives.
std::pair<double, double> Grid(double latitude, double longitude)
{
    double northing = 0, easting = 0;
    int16_t zone = 0;
    QString band;
    modUTM::GeographicToUTM(latitude, longitude, northing, easting, zone, band);
    return {easting / 1000, northing / 1000};
}

} // namespace

// Both encodings give the same rows: the grid examples of the conversion, southern northings
// without the false northing, and a whole-number latitude.
TEST_F(Waypoints, WGS84WaypointsBecomeGeographicTurnpoints)
{
    const auto [eastings2, northings2] = Grid(47.515625, 8.25);
    const std::vector<Row> expected = {
        GeoRow({"Fiesch", "N", 46.5, 46, 30, 0, "E", 8.25, 8, 15, 0, 442.451, 5149.877, 32}),
        GeoRow({"Kühboden", "N", 47.515625, 47, 30, 56.25, "E", 8.25, 8, 15, 0, eastings2, northings2, 32}),
        GeoRow({"Süd", "S", 33.75, 33, 45, 0, "W", 0.5, 0, 30, 0, 731.572, -3737.245, 30}),
        GeoRow({"Équateur", "S", 0, 0, 0, 0, "E", 3, 3, 0, 0, 500, 0, 31}),
        GeoRow({"Whole", "N", 47, 47, 0, 0, "E", 8, 8, 0, 0, 423.975, 5205.649, 32}),
    };
    for (const char* file : {"Wgs84.wpt", "Wgs84Utf8.wpt"}) {
        SCOPED_TRACE(file);
        auto db = NewFile(QStringLiteral("%1.mdb").arg(file));
        db->ImportTurnpointsFromWPT(DataFile(file), &m_progress, &m_box);
        m_db = std::move(db);
        const std::vector<Row> actual = Positions();
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            for (size_t c = 0; c < expected[i].size(); ++c) {
                const Variant& a = actual[i][c];
                const Variant& e = expected[i][c];
                if (e.HasNumber() && a.HasNumber())
                    EXPECT_NEAR(CDbl(a), CDbl(e), 1e-9)
                        << kPosition[qsizetype(c)].toStdString() << " of " << Text(actual[i]);
                else
                    EXPECT_EQ(a, e) << kPosition[qsizetype(c)].toStdString() << " of " << Text(actual[i]);
            }
        EXPECT_EQ(m_progress.values, std::vector<double>({1, 100}));
        m_progress.values.clear();
    }
    EXPECT_TRUE(m_box.prompts.isEmpty());
}

TEST_F(Waypoints, UTMWaypointsKeepTheirGridValuesInKilometres)
{
    Import(DataFile("Utm.wpt"));
    EXPECT_EQ(Rows(*m_db, "tblTurnpoint",
                  {"trnPk", "trnName", "trnPositionType", "trnPositionEastings", "trnPositionNorthings",
                      "trnPositionMapZone", "trnPositionAltitude", "trnPositionLatitudeDecimal", "geoPk", "oriPk"}),
        std::vector<Row>({{Variant(1), Variant("Grid North"), Variant("UTM"), Variant(447.125), Variant(5141.75),
                              Variant(int16_t(32)), Variant(1100), Variant::Null(), Variant(243), Variant::Null()},
            {Variant(2), Variant("Grid South"), Variant("UTM"), Variant(731.572), Variant(-3737.245),
                Variant(int16_t(30)), Variant(250), Variant::Null(), Variant(243), Variant::Null()}}));
}

TEST_F(Waypoints, OtherDatumsGiveTheNameAlone)
{
    Import(DataFile("OtherDatum.wpt"));
    const std::vector<Row> rows = Positions();
    ASSERT_EQ(rows.size(), 2u);
    for (qsizetype c = 0; c < kPosition.size(); ++c) {
        const QString& column = kPosition[c];
        if (column == "trnName" || column == "trnID")
            EXPECT_EQ(CStr(rows[1][size_t(c)]), QString::fromUtf8("Kühboden"));
        else if (column == "geoPk")
            EXPECT_EQ(CLng(rows[1][size_t(c)]), 243);
        else
            EXPECT_TRUE(rows[1][size_t(c)].IsNull()) << column.toStdString();
    }
}

TEST_F(Waypoints, ExistingWaypointsAreOverwrittenAfterOneQuestion)
{
    Import(DataFile("Wgs84.wpt"));
    Exec(*m_db, "UPDATE tblTurnpoint SET trnPositionAltitude = 999");
    const int before = RowCount(*m_db, "tblTurnpoint");
    m_box.answers = {vbYes};
    Import(DataFile("Wgs84.wpt"));
    EXPECT_EQ(m_box.prompts, QStringList({"Overwrite old waypoints"}));
    EXPECT_EQ(m_box.titles, QStringList({"Information"}));
    EXPECT_EQ(m_box.styles, std::vector<int>({vbYesNo}));
    EXPECT_EQ(RowCount(*m_db, "tblTurnpoint"), before);
    EXPECT_EQ(CLng(Value(*m_db, "SELECT MAX(trnPositionAltitude) FROM tblTurnpoint")), 0);
    // The name is found whatever its letter case; a name twice in one file is one turnpoint.
    m_box.prompts.clear();
    m_box.answers = {vbYes};
    Import(File("   1,FIESCH, 46.6, 8.3\r\n   2,New, 1.5, 2.5\r\n   3,new, 1.25, 2.5\r\n"));
    EXPECT_EQ(m_box.prompts.size(), 1);
    EXPECT_EQ(RowCount(*m_db, "tblTurnpoint"), before + 1);
    EXPECT_EQ(CDbl(Value(*m_db, "SELECT trnPositionLatitudeDecimal FROM tblTurnpoint WHERE trnPk = 1")), 46.6);
    EXPECT_EQ(CStr(Value(*m_db, "SELECT trnName FROM tblTurnpoint WHERE trnPk = 1")), "FIESCH");
    EXPECT_EQ(CDbl(Value(*m_db, "SELECT trnPositionLatitudeDecimal FROM tblTurnpoint WHERE trnName = 'new'")), 1.25);
}

TEST_F(Waypoints, NoAtTheFirstExistingWaypointEndsTheImport)
{
    Import(File("   1,Fiesch, 46.5, 8.25\r\n"));
    m_progress.values.clear();
    for (MessageBoxDouble* box : {&m_box, static_cast<MessageBoxDouble*>(nullptr)}) {
        m_box.answers = {vbNo};
        const QString path = File("   1,Before, 46.1, 8.1\r\n   2,Fiesch, 47.5, 9.5\r\n   3,After, 46.2, 8.2\r\n");
        m_db->ImportTurnpointsFromWPT(path, &m_progress, box);
        EXPECT_EQ(Rows(*m_db, "tblTurnpoint", {"trnPk", "trnName", "trnPositionLatitudeDecimal"}),
            std::vector<Row>(
                {{Variant(1), Variant("Fiesch"), Variant(46.5)}, {Variant(2), Variant("Before"), Variant(46.1)}}));
        EXPECT_EQ(m_progress.values, std::vector<double>({1}));
        m_progress.values.clear();
    }
    EXPECT_EQ(m_box.prompts.size(), 1) << "without a message box nothing is asked";
}

TEST_F(Waypoints, AFileWithoutWaypointsChangesNothing)
{
    Import(File(""));
    EXPECT_EQ(RowCount(*m_db, "tblTurnpoint"), 0);
    EXPECT_EQ(m_progress.values, std::vector<double>({1, 100}));
}

// Each fault ends the import with its number; the waypoints before it stay, the faulty one is
// not stored.
TEST_F(Waypoints, FaultsEndTheImportAndKeepTheWaypointsBefore)
{
    const QByteArray first = "   1,First, 46.5, 8.25\r\n";
    struct Case {
        const char* what;
        std::function<QString()> path;
        int32_t number;
        int rows;
    } cases[] = {
        {"a missing file", [&] { return FilePath("missing.wpt"); }, errFileNotFound, 0},
        {"three header lines",
            [&] {
                WriteFile(FilePath("short.wpt"), "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\n");
                return FilePath("short.wpt");
            },
            62, 0},
        {"an empty header line",
            [&] {
                WriteFile(FilePath("blank.wpt"), "OziExplorer\r\nWGS 84\r\n\r\ngarmin\r\n" + first);
                return FilePath("blank.wpt");
            },
            errSubscriptOutOfRange, 0},
        {"three fields", [&] { return File(first + "   2,Short, 46.5\r\n"); }, errSubscriptOutOfRange, 1},
        {"a latitude that is no number", [&] { return File(first + "   2,Bad, 46.5N, 8.25\r\n"); }, errTypeMismatch, 1},
        {"a longitude that is no number", [&] { return File(first + "   2,Bad, 46.5, \r\n"); }, errTypeMismatch, 1},
        {"a name too long for the table",
            [&] { return File(first + "   2," + QByteArray(60, 'x') + ", 46.5, 8.25\r\n"); }, Dao::errFieldTooSmall, 1},
    };
    for (const Case& c : cases) {
        auto db = NewFile(QStringLiteral("fault.mdb"));
        EXPECT_VB_ERROR(db->ImportTurnpointsFromWPT(c.path(), nullptr, &m_box), c.number);
        EXPECT_EQ(RowCount(*db, "tblTurnpoint"), c.rows) << c.what;
    }
    m_db->CloseDB();
    EXPECT_VB_ERROR(m_db->ImportTurnpointsFromWPT(File(first), &m_progress, &m_box), Dao::errObjectInvalid);
}
