// Values assigned to typed fields: converted as the old engine converted them, stored in the
// agreed form, and refused with an error when they do not fit.
#include "DaoTestSupport.h"

#include "Automation/DateTime.h"
#include "Automation/RegionalSettings.h"

#include <sqlite3.h>

using namespace Dao;
using Automation::Variant;
using DaoTest::ErrorOf;

#include <limits>
#include <string>

namespace {

class ValueConversionTest : public DaoTest::PeopleFixture {
protected:
    // Assigns the value to the field of a new row and reads back what was stored.
    Variant StoreAndRead(const char* field, const Variant& value)
    {
        Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
        rs.AddNew();
        rs.Fields(QLatin1String(field)).setValue(value);
        rs.Update();
        rs.setBookmark(rs.LastModified());
        return Stored(QStringLiteral("tblPerson"), QStringLiteral("perPk"),
                      Automation::CLng(rs.Fields(QStringLiteral("perPk")).Value()), QLatin1String(field));
    }
    int ErrorStoring(const char* field, const Variant& value)
    {
        Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
        rs.AddNew();
        return ErrorOf([&] { rs.Fields(QLatin1String(field)).setValue(value); });
    }

    // Text conversions must not depend on the machine's locale.
    Automation::ScopedRegionalSettings m_regional{Automation::RegionalSettings::Named(QStringLiteral("en-US"))};
};

TEST_F(ValueConversionTest, TextsAndNumbersBecomeTheColumnsType)
{
    const Automation::Date march15 = Automation::DateSerial(2005, 3, 15);
    const Automation::Date quarterToTwo = Automation::TimeSerial(13, 45, 30);
    struct Case {
        const char* field;
        Variant value;
        Variant stored;
    };
    const Case cases[] = {
        {"perScore", Variant("1,5"), Variant(1.5)},
        {"perScore", Variant(" 2.25 "), Variant(2.25)},
        {"perScore", Variant(true), Variant(-1.0)},
        {"perScore", Variant::Null(), Variant::Null()},
        {"perAge", Variant(2.5), Variant(int16_t(2))}, // halves to the even neighbour
        {"perAge", Variant(3.5), Variant(int16_t(4))},
        {"perAge", Variant("12"), Variant(int16_t(12))},
        {"perLevel", Variant(int16_t(200)), Variant(uint8_t(200))},
        {"perCount", Variant("-7"), Variant(-7)},
        {"perFee", Variant(1.23456), Variant(Automation::Currency{12346})},
        {"perFee", Variant("2,5"), Variant(Automation::Currency{25000})},
        {"perBorn", Variant("15.03.2005"), Variant(march15)},
        {"perBorn", Variant("13:45:30"), Variant(quarterToTwo)},
        {"perBorn", Variant("15.03.2005 13:45:30"), Variant(Automation::Date{march15.value + quarterToTwo.value})},
        {"perBorn", Variant(" 5.3.05  1:05 "), Variant(Automation::Date{Automation::DateSerial(2005, 3, 5).value
                                                                       + Automation::TimeSerial(1, 5, 0).value})},
        {"perBorn", Variant("1.1.30"), Variant(Automation::DateSerial(1930, 1, 1))}, // 00 to 29 are of the 2000s
        {"perBorn", Variant("29.02.2004 23:59"), Variant(Automation::Date{Automation::DateSerial(2004, 2, 29).value
                                                                           + Automation::TimeSerial(23, 59, 0).value})},
        {"perBorn", Variant("7:5"), Variant(Automation::TimeSerial(7, 5, 0))},
        {"perBorn", Variant(38426.5), Variant(Automation::Date{38426.5})},
        {"perActive", Variant("True"), Variant(true)},
        {"perActive", Variant("false"), Variant(false)},
        {"perActive", Variant("0"), Variant(false)},
        {"perActive", Variant(int16_t(5)), Variant(true)},
        {"perActive", Variant::Null(), Variant(false)}, // a flag has no Null
        {"perName", Variant(12.5), Variant("12.5")},
        {"perName", Variant(QString(20, QLatin1Char('x'))), Variant(QString(20, QLatin1Char('x')))},
        {"perName", Variant(), Variant::Null()},
        {"perNote", Variant(QString(5000, QLatin1Char('y'))), Variant(QString(5000, QLatin1Char('y')))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + Automation::TypeName(c.value).toStdString() + " "
                     + (c.value.IsString() ? c.value.StringValue().left(20).toStdString() : std::string()));
        EXPECT_EQ(StoreAndRead(c.field, c.value), c.stored);
    }
}

TEST_F(ValueConversionTest, ValuesThatDoNotFitAreRefused)
{
    struct Case {
        const char* field;
        Variant value;
        int error;
    };
    const Case cases[] = {
        {"perScore", Variant("abc"), errConversion},
        {"perScore", Variant("1.234,5"), errConversion}, // no digit grouping
        {"perScore", Variant(""), errConversion},
        {"perAge", Variant(40000), errNumericOverflow},
        {"perLevel", Variant(-1), errNumericOverflow},
        {"perLevel", Variant(255.6), errNumericOverflow},
        {"perCount", Variant(2147483648.0), errNumericOverflow},
        {"perBorn", Variant("not a date"), errConversion},
        {"perBorn", Variant("31.02.2005 25:00"), errConversion},
        // A year alone is no date: read as a day number it would be a day of 1905.
        {"perBorn", Variant("1980"), errConversion},
        {"perBorn", Variant(" 75 "), errConversion},
        {"perActive", Variant("maybe"), errConversion},
        {"perName", Variant(QString(21, QLatin1Char('x'))), errFieldTooSmall},
        {"perStatus", Variant("GOALS"), errFieldTooSmall},
        // No infinity or NaN is stored: neither can be read back or exported as what was meant.
        {"perScore", Variant(std::numeric_limits<double>::infinity()), errNumericOverflow},
        {"perScore", Variant(std::numeric_limits<double>::quiet_NaN()), errNumericOverflow},
        {"perScore", Variant("1e99999999999999999999"), errConversion},
        {"perBorn", Variant(-std::numeric_limits<double>::infinity()), errNumericOverflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ErrorStoring(c.field, c.value), c.error);
    }
}

TEST_F(ValueConversionTest, NonFiniteParametersAreRefused)
{
    for (const double value : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        try {
            m_db.Execute(QStringLiteral("UPDATE tblPerson SET perScore = ?1"), {Variant(value)});
            ADD_FAILURE() << value;
        } catch (const Automation::Error& e) {
            EXPECT_EQ(e.Number(), errNumericOverflow);
            EXPECT_TRUE(e.Description().contains("no finite number")) << e.Description().toStdString();
        }
    }
}

TEST_F(ValueConversionTest, FlagsAndDatesAreStoredAsNumbers)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
    rs.Edit();
    rs.Fields(QStringLiteral("perActive")).setValue(Variant(true));
    rs.Fields(QStringLiteral("perBorn")).setValue(Variant("15.03.2005 12:00"));
    rs.Update();
    Recordset raw = m_db.OpenRecordset(
        QStringLiteral("SELECT perActive + 0 AS flag, typeof(perBorn) AS kind, perBorn + 0 AS day FROM tblPerson "
                       "WHERE perPk = 1"));
    EXPECT_EQ(raw.Fields(QStringLiteral("flag")).Value(), Variant(-1));
    EXPECT_EQ(raw.Fields(QStringLiteral("kind")).Value(), Variant("real"));
    EXPECT_EQ(raw.Fields(QStringLiteral("day")).Value(), Variant(38426.5));
    // So conditions compare them as numbers.
    Recordset found = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenSnapshot);
    found.FindFirst(QStringLiteral("perActive = -1 AND perBorn > 38426"));
    EXPECT_FALSE(found.NoMatch());
}

// Rows written by other programs: a field gives what SQLite itself reads as UTF-16, whether
// the stored bytes are well-formed UTF-8 or not, and a text field gives a number as SQLite's text.
TEST_F(ValueConversionTest, StoredTextsReadAsSqliteReadsThem)
{
    const char* const stored[] = {
        "'Zürich'",
        "'𝄞 clef'",                       // beyond the 16-bit characters
        "char(65279) || 'bom'",           // a byte order mark stays a character
        "char(65279, 65279) || 'bom'",    // and so do two
        "char(55296) || 'x'",             // a lone surrogate
        "CAST(x'C328' AS TEXT)",          // a lone lead byte
        "CAST(x'EDA080' AS TEXT)",        // an encoded surrogate
        "CAST(x'C0AF' AS TEXT)",          // an overlong slash
        "CAST(x'E282' AS TEXT)",          // cut short
        "CAST(x'F09D84' AS TEXT)",        // four bytes cut short
        "CAST(x'E28241' AS TEXT)",        // cut short by a letter inside the text
        "CAST(x'8041' AS TEXT)",          // a continuation byte without a lead
        "CAST(x'E080AF' AS TEXT)",        // an overlong slash in three bytes
        "CAST(x'F08080AF' AS TEXT)",      // and in four
        "CAST(x'F4908080' AS TEXT)",      // beyond the last character
        "CAST(x'F888808080' AS TEXT)",    // a five-byte form
        "CAST(x'F48FBFBF' AS TEXT)",      // the last character
        "CAST(x'41F09D849E' AS TEXT)",    // four bytes ending the text
        "CAST(x'41004200' AS TEXT)",      // with NUL characters
        "12", "1.5", "1e300", "''",
    };
    // The template keeps its texts in UTF-16; files made elsewhere may keep them in UTF-8.
    for (const char* encoding : {"UTF-8", "UTF-16le"}) {
        SCOPED_TRACE(encoding);
        m_db.Close();
        m_path = PathOf(QStringLiteral("people-%1.mdb").arg(QLatin1String(encoding)));
        DaoTest::CreateDatabaseFile(
            m_path, (std::string("PRAGMA encoding = '") + encoding + "';\n" + DaoTest::kPeopleSchema).c_str());
        m_db = OpenDatabase(m_path);
        for (const char* value : stored) {
            SCOPED_TRACE(value);
            m_db.Execute(QStringLiteral("UPDATE tblPerson SET perName = %1, perNote = %1, perScore = %1 WHERE perPk = 2")
                             .arg(QLatin1String(value)));
            sqlite3* bare = nullptr;
            ASSERT_EQ(sqlite3_open_v2(m_path.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt* read = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(bare, "SELECT perName, typeof(perScore) FROM tblPerson WHERE perPk = 2", -1,
                                         &read, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
            const QString text(static_cast<const QChar*>(sqlite3_column_text16(read, 0)),
                               sqlite3_column_bytes16(read, 0) / 2);
            const bool scoreIsText = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 1))) != "real"
                && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 1))) != "integer";
            sqlite3_finalize(read);
            sqlite3_close(bare);

            for (const RecordsetTypeEnum type : {dbOpenDynaset, dbOpenSnapshot}) {
                Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perPk"), type);
                rs.MoveNext();
                // The later field first: the fields of a row are read in any order.
                EXPECT_EQ(rs.Fields(QStringLiteral("perNote")).Value(), Variant(text));
                EXPECT_EQ(rs.Fields(QStringLiteral("perName")).Value(), Variant(text));
                if (scoreIsText) {
                    EXPECT_EQ(rs.Fields(QStringLiteral("perScore")).Value(), Variant(text));
                }
                EXPECT_EQ(rs.Fields(QStringLiteral("perCity")).Value(), Variant("Cork"));
            }
        }
    }
}

} // namespace
