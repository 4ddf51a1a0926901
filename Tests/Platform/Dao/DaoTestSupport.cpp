// Fixtures of the database layer's tests.
#include "DaoTestSupport.h"

#include "Dao/TextCollation.h"

#include <sqlite3.h>

namespace DaoTest {

// Person 3 has no score and person 4 no name. Member 4 points at person 99, who does not exist, so
// a LEFT JOIN gives that member no name. AUTOINCREMENT keeps SQLite from handing out a deleted key
// again.
const char* const kPeopleSchema = R"sql(
CREATE TABLE tblPerson (
    perPk INTEGER PRIMARY KEY AUTOINCREMENT,
    perName TEXT(20) COLLATE NOCASE,
    perCity TEXT(20) COLLATE NOCASE,
    perAge SMALLINT,
    perScore DOUBLE,
    perBorn DATETIME,
    perActive BOOLEAN DEFAULT 0,
    perStatus TEXT(4) COLLATE NOCASE DEFAULT 'NYP',
    perNote LONGTEXT COLLATE NOCASE,
    perFee CURRENCY,
    perLevel TINYINT,
    perCount INTEGER
);
INSERT INTO tblPerson (perPk, perName, perCity, perAge, perScore) VALUES
    (1, 'Anna', 'Bern', 30, 12.5),
    (2, 'O''Neill', 'Cork', 41, 7.25),
    (3, 'Élan', 'Genève', 25, NULL),
    (4, NULL, 'Cork', 52, 3),
    (5, 'Bob', 'Bern', 38, 9);

CREATE TABLE tblTeam (teaPk INTEGER PRIMARY KEY AUTOINCREMENT, teaName TEXT(20) COLLATE NOCASE);
INSERT INTO tblTeam VALUES (1, 'Red'), (2, 'Blue');

CREATE TABLE tblMember (
    memPk INTEGER PRIMARY KEY AUTOINCREMENT,
    teaPk INTEGER,
    perPk INTEGER,
    memRole TEXT(10) COLLATE NOCASE
);
INSERT INTO tblMember VALUES (1, 1, 1, 'pilot'), (2, 1, 2, 'coach'), (3, 2, 5, 'pilot'), (4, 2, 99, 'guest');

CREATE VIEW vwMember AS
SELECT tblMember.*, tblPerson.perName, tblTeam.teaName, tblPerson.perAge * 2 AS doubleAge
FROM tblMember
LEFT JOIN tblPerson ON tblPerson.perPk = tblMember.perPk
LEFT JOIN tblTeam ON tblTeam.teaPk = tblMember.teaPk;

CREATE TABLE tblInfo (infKind INTEGER, infVersion INTEGER);
INSERT INTO tblInfo VALUES (1, 600);

CREATE TABLE sysQueryDefs (Name TEXT(64) PRIMARY KEY COLLATE NOCASE, SQL LONGTEXT NOT NULL);
INSERT INTO sysQueryDefs VALUES
    ('qryByCity', 'SELECT perPk, perName FROM tblPerson WHERE perCity = :City');
)sql";

void CreateDatabaseFile(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // In a void function, ASSERT_EQ returns at once when the file cannot be opened.
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    // Registered before sqlite3_exec, so every statement of sql runs with it in place.
    Dao::RegisterTextCollation(db);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // On failure, SQLite's message is added to the report. sqlite3_free accepts null, so it runs
    // either way.
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

void PeopleFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The file lies in m_dir, which goes away with the fixture, so each test starts from the
    // schema afresh.
    m_path = PathOf(QStringLiteral("people.mdb"));
    CreateDatabaseFile(m_path, kPeopleSchema);
    // The file is only opened here. It must already exist, because opening never creates one.
    m_db = Dao::OpenDatabase(m_path);
}

Automation::Variant PeopleFixture::Stored(const QString& table, const QString& keyName, int key, const QString& field)
{
    // The key is bound as ?1, while the table and key names are formatted into the text. A
    // snapshot reads the row as the file holds it, apart from any open recordset.
    Dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?1").arg(table, keyName),
                                           Dao::dbOpenSnapshot, {Automation::Variant(int32_t(key))});
    // When no row has that key, the result is an empty Variant rather than an error.
    if (rs.EOF_())
        return Automation::Variant();
    return rs.Fields(field).Value();
}

} // namespace DaoTest
