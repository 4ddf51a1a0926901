// The conversion of an older file: its whole document, written as stored, read into a new file
// made from the template. The new file holds the template's origin under key 1 already, so an
// older file's origins may have to be taken under other keys; every pilot, turnpoint and result
// keeps the region and the person it had.
#include "ExchangeFixture.h"

using namespace Automation;
using namespace VXDatabase;

namespace {

class Conversion : public ExchangeFixture {
protected:
    // The older file through its document into a new file, as the conversion does it.
    std::unique_ptr<CDatabase> Convert(CDatabase& older, const QString& name)
    {
        const QString document = FilePath(name + QStringLiteral(".xml"));
        older.ExportDB(document, enumDB4, enumExportXML, nullptr, true);
        auto converted = NewFile(name + QStringLiteral(".mdb"));
        converted->ImportDBFromXML(document, nullptr);
        return converted;
    }

    // Each record of the table by its name, with its nation code and region.
    static std::string Regions(const CDatabase& db, const QString& table, const QString& name)
    {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
            QStringLiteral("SELECT r.%2, IFNULL(n.natCode3, '-'), IFNULL(o.oriRegion, '-') FROM %1 AS r "
                           "LEFT JOIN tblOrigin AS o ON o.oriPk = r.oriPk "
                           "LEFT JOIN tblNation AS n ON n.natPk = o.natPk ORDER BY r.%2")
                .arg(table, name),
            Dao::dbOpenSnapshot);
        QStringList regions;
        for (; !rs.EOF_(); rs.MoveNext())
            regions << CStr(rs.Fields(0).Value()) + QLatin1Char(' ') + CStr(rs.Fields(1).Value()) + QLatin1Char(' ')
                    + CStr(rs.Fields(2).Value());
        rs.Close();
        return regions.join(QStringLiteral("; ")).toStdString();
    }
};

// The older file's origins by key; its pilots Tiroler (origin A), Walliser (origin B) and
// Nobody (none), its turnpoints Hafelekar (origin A) and Wegpunkt (origin C, the waypoint
// import's, where the file has one).
struct OriginCase {
    const char* name;
    const char* origins; // the rows of tblOrigin as SQL values
    int32_t a, b, c;
};

const OriginCase kOriginCases[] = {
    {"the template's origins, one added", "(1, NULL, 'Waypoint import', 'WPT'), (2, 40, 'Tirol', 'T'), "
                                          "(3, 756, 'Wallis', 'VS')",
     2, 3, 1},
    {"an origin under the key of the template's", "(1, 40, 'Tirol', 'T'), (2, 756, 'Wallis', 'VS')", 1, 2, 0},
    {"the template's origin under another key", "(1, 40, 'Tirol', 'T'), (2, 756, 'Wallis', 'VS'), "
                                                "(7, NULL, 'Waypoint import', 'WPT')",
     1, 2, 7},
    {"keys beyond those of the new file", "(40, 40, 'Tirol', 'T'), (41, 756, 'Wallis', 'VS')", 40, 41, 0},
    {"two origins' keys crossed", "(2, 756, 'Wallis', 'VS'), (3, 40, 'Tirol', 'T'), "
                                  "(1, NULL, 'Waypoint import', 'WPT')",
     3, 2, 1},
};

} // namespace

TEST_F(Conversion, PilotsAndTurnpointsKeepTheirRegionsWhateverKeysTheirOriginsTake)
{
    for (const OriginCase& c : kOriginCases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        auto older = NewFile(name + QStringLiteral("-older.mdb"));
        Exec(*older, "DELETE FROM tblOrigin");
        Exec(*older, QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) VALUES ")
                         + QLatin1String(c.origins));
        const auto origin = [](int32_t key) { return key ? Variant(key) : Variant::Null(); };
        Exec(*older,
             "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber, oriPk) VALUES "
             "(5, 'Toni', 'Tiroler', 1, ?1), (6, 'Vreni', 'Walliser', 2, ?2), (7, 'Nora', 'Nobody', 3, NULL)",
             {origin(c.a), origin(c.b)});
        Exec(*older,
             "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, trnPositionLatitudeDecimal, "
             "trnPositionLatitudeDirection, oriPk) VALUES (11, 'Hafelekar', 'H01', 'GEO', 47.31, 'N', ?1), "
             "(12, 'Wegpunkt', 'W01', 'GEO', 47.1, 'N', ?2)",
             {origin(c.a), origin(c.c)});
        const std::string pilots = Regions(*older, "tblPilot", "pilLastName");
        const std::string turnpoints = Regions(*older, "tblTurnpoint", "trnName");
        ASSERT_NE(pilots.find("Tiroler AUT Tirol"), std::string::npos) << pilots;

        auto converted = Convert(*older, name);
        EXPECT_EQ(Regions(*converted, "tblPilot", "pilLastName"), pilots);
        EXPECT_EQ(Regions(*converted, "tblTurnpoint", "trnName"), turnpoints);
        // An origin of the older file is one origin of the new file, however often it is referred to.
        EXPECT_EQ(CLng(Value(*converted, "SELECT COUNT(*) FROM tblOrigin WHERE oriRegion = 'Tirol'")), 1);
    }
}
