// A dynaset shows the current values of its rows whatever wrote them: another recordset, SQL run
// through Execute, a trigger, a rollback, or its own write where reading the row again gives more
// than was written (a join or an expression over the written column, a text the column turns
// into a number).
#include "DaoTestSupport.h"

#include <functional>

using namespace Dao;
using Automation::Variant;
using DaoTest::ErrorOf;

namespace {

using CurrentValuesTest = DaoTest::PeopleFixture;

// Each case is one way of changing a row. source is opened with the default type, findFirst picks
// the row, and write makes the change, given the database and that recordset. Afterwards field
// must read expected.
struct Case {
    const char* name;
    const char* source;   // the dynaset that must show the change
    const char* findFirst; // the row it stands on
    std::function<void(Database&, Recordset&)> write;
    const char* field;
    Variant expected;
};

// Changes one field of rs's current row and writes the row at once.
void Set(Recordset& rs, const char* field, const Variant& value)
{
    rs.Edit();
    rs.Fields(QString::fromLatin1(field)).setValue(value);
    rs.Update();
}

TEST_F(CurrentValuesTest, DynasetsShowWhatTheFileHolds)
{
    const char* const join = "SELECT tblMember.*, tblPerson.perName FROM tblMember "
                             "LEFT JOIN tblPerson ON tblPerson.perPk = tblMember.perPk ORDER BY memPk";
    // The expected values follow from the fixture's rows. Person 5 is member 3's person, so
    // renaming him shows in the join. Member 1 moved to person 2 shows "O'Neill". Person 3 is 25,
    // so the UPDATE makes 26. Forty doubled is 80. Person 1 lives in Bern before the rolled-back
    // write.
    const Case cases[] = {
        {"another dynaset changes the row", "SELECT * FROM tblPerson ORDER BY perPk", "perPk = 2",
         [](Database& db, Recordset&) {
             // A second recordset on the same table, so the change comes from outside rs.
             Recordset other = db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
             other.FindFirst(QStringLiteral("perPk = 2"));
             Set(other, "perCity", Variant("Dublin"));
         },
         "perCity", Variant("Dublin")},
        {"another dynaset changes a row of a joined table", join, "memPk = 3",
         [](Database& db, Recordset&) {
             Recordset other = db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
             other.FindFirst(QStringLiteral("perPk = 5"));
             Set(other, "perName", Variant("Robert"));
         },
         "perName", Variant("Robert")},
        {"SQL changes the row", "tblPerson", "perPk = 3",
         [](Database& db, Recordset&) {
             // Every row's age goes up by one, not just the checked row. perAge is SMALLINT, hence
             // the int16_t 26.
             db.Execute(QStringLiteral("UPDATE tblPerson SET perAge = perAge + 1"));
         },
         "perAge", Variant(int16_t(26))},
        {"its own write changes the column a join uses", join, "memPk = 1",
         [](Database&, Recordset& rs) { Set(rs, "perPk", Variant(2)); }, "perName", Variant("O'Neill")},
        {"its own write changes a column an expression uses", "SELECT *, perAge * 2 AS doubled FROM tblPerson",
         "perPk = 1", [](Database&, Recordset& rs) { Set(rs, "perAge", Variant(40)); }, "doubled", Variant(80)},
        {"a trigger changes the row further", "SELECT * FROM tblPerson ORDER BY perPk", "perPk = 4",
         [](Database& db, Recordset& rs) {
             // The trigger is created inside this case, so it exists for this case and every later
             // one. It fires on rs's own write and sets a column that the write never touched.
             db.Execute(QStringLiteral("CREATE TRIGGER trgMoved AFTER UPDATE OF perCity ON tblPerson BEGIN "
                                       "UPDATE tblPerson SET perNote = 'moved' WHERE perPk = NEW.perPk; END"));
             Set(rs, "perCity", Variant("Basel"));
         },
         "perNote", Variant("moved")},
        {"a rollback takes its own write back", "tblPerson", "perPk = 1",
         [](Database& db, Recordset& rs) {
             // The transaction starts after rs has read the row, so the rollback must undo a value
             // that rs already holds.
             db.BeginTrans();
             Set(rs, "perCity", Variant("Basel"));
             db.Rollback();
         },
         "perCity", Variant("Bern")},
        {"a text the column keeps as a number", "SELECT * FROM tblNumbered ORDER BY numPk", "numPk = 1",
         [](Database&, Recordset& rs) { Set(rs, "numText", Variant("1.50")); }, "numText", Variant("1.5")},
    };
    // MEMO contains none of the type words that SQLite maps to text, so the column takes numeric
    // affinity. It stores '1.50' as the number 1.5, which reads back as "1.5".
    m_db.Execute(QStringLiteral("CREATE TABLE tblNumbered (numPk INTEGER PRIMARY KEY, numText MEMO)"));
    m_db.Execute(QStringLiteral("INSERT INTO tblNumbered VALUES (1, 'one'), (2, 'two')"));
    // No two cases change the same row.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Recordset rs = m_db.OpenRecordset(QString::fromLatin1(test.source));
        // Every row read once, so that each is held when the write comes.
        rs.MoveLast();
        rs.FindFirst(QString::fromLatin1(test.findFirst));
        ASSERT_FALSE(rs.NoMatch());
        // Returning to this bookmark after the write puts rs on the row again, whatever the write
        // did to its position.
        const Bookmark row = rs.Bookmark();
        test.write(m_db, rs);
        rs.setBookmark(row);
        EXPECT_EQ(rs.Fields(QString::fromLatin1(test.field)).Value(), test.expected);
        // Closed at the end of each case, so only one case's recordset is open at a time.
        rs.Close();
    }
}

TEST_F(CurrentValuesTest, ChangesReachTheRowsTheyConcernOnly)
{
    // Ordered by key and read to the end before the other recordset writes, so every row is
    // already held.
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perPk"));
    rs.MoveLast();
    // Ordered by age, unlike rs, so positions in the two recordsets do not line up.
    Recordset other = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perAge"));
    other.FindFirst(QStringLiteral("perPk = 4"));
    // Person 4 had no name and becomes "Dora".
    Set(other, "perName", Variant("Dora"));
    other.FindFirst(QStringLiteral("perPk = 2"));
    other.Delete();
    // These are in key order without person 2: Anna (1), Élan (3), Dora (4), Bob (5).
    const std::vector<Variant> names{Variant("Anna"), Variant("Élan"), Variant("Dora"), Variant("Bob")};
    std::vector<Variant> seen;
    int row = 0;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext(), ++row) {
        // Row index 1 is person 2. rs still visits it after the delete, but reading it raises
        // errRecordDeleted.
        if (row == 1) {
            EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("perName")).Value(); }), errRecordDeleted);
            continue;
        }
        seen.push_back(rs.Fields(QStringLiteral("perName")).Value());
    }
    EXPECT_EQ(seen, names);
}

TEST_F(CurrentValuesTest, AWriteThatMovesTheRowOutOfTheSourceLeavesItDeleted)
{
    // The condition names the column, so the row is read again after the write, and is gone.
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson WHERE perAge < 40 ORDER BY perPk"));
    // rs stands on person 1, age 30. An age of 45 no longer meets perAge < 40.
    Set(rs, "perAge", Variant(45));
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("perAge")).Value(); }), errRecordDeleted);
    // Person 2, age 41, was never in the source, so the next row is person 3.
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(QStringLiteral("perName")).Value(), Variant("Élan"));
}

// A row a recordset adds reads as the file holds it, the values it wrote kept and whatever the
// file made of them otherwise read again: every field equals what a fresh snapshot reads.
TEST_F(CurrentValuesTest, AnAddedRowReadsAsTheFileHoldsIt)
{
    // Each case names the table it adds to and fills one new row. When schema is given, it is run
    // one line at a time.
    const struct {
        const char* name;
        const char* schema; // the table tblAdded, a statement a line; none: the people's table
        const char* source;
        std::function<void(Recordset&)> fill;
    } cases[] = {
        {"texts, numbers, a date and a flag as written", nullptr, "tblPerson",
         [](Recordset& rs) {
             rs.Fields(QStringLiteral("perName")).setValue(Variant("Zoë"));
             rs.Fields(QStringLiteral("perAge")).setValue(Variant(33));
             rs.Fields(QStringLiteral("perScore")).setValue(Variant(2.75));
             rs.Fields(QStringLiteral("perBorn")).setValue(Variant(Automation::Date{30000.5}));
             rs.Fields(QStringLiteral("perActive")).setValue(Variant(true));
         }},
        {"columns without a default left out", "CREATE TABLE tblAdded (addPk INTEGER PRIMARY KEY, addName TEXT(20), "
                                                "addCount INTEGER, addWhen DATETIME)",
         "tblAdded", [](Recordset& rs) { rs.Fields(QStringLiteral("addName")).setValue(Variant("plain")); }},
        {"a default that differs for every row", "CREATE TABLE tblAdded (addPk INTEGER PRIMARY KEY, addName TEXT(20), "
                                                 "addDraw INTEGER DEFAULT (random()))",
         "tblAdded", [](Recordset& rs) { rs.Fields(QStringLiteral("addName")).setValue(Variant("drawn")); }},
        {"a trigger changes the added row", "CREATE TABLE tblAdded (addPk INTEGER PRIMARY KEY, addName TEXT(20), "
                                            "addNote TEXT(20))\nCREATE TRIGGER trgAdded AFTER INSERT ON tblAdded "
                                            "BEGIN UPDATE tblAdded SET addNote = 'seen' WHERE addPk = NEW.addPk; END",
         "tblAdded", [](Recordset& rs) { rs.Fields(QStringLiteral("addName")).setValue(Variant("watched")); }},
        {"a text the column keeps as a number", "CREATE TABLE tblAdded (addPk INTEGER PRIMARY KEY, addText MEMO)",
         "tblAdded", [](Recordset& rs) { rs.Fields(QStringLiteral("addText")).setValue(Variant("1.50")); }},
        {"a key given", "CREATE TABLE tblAdded (addPk INTEGER PRIMARY KEY, addName TEXT(20))", "tblAdded",
         [](Recordset& rs) {
             rs.Fields(QStringLiteral("addPk")).setValue(Variant(40));
             rs.Fields(QStringLiteral("addName")).setValue(Variant("keyed"));
         }},
        {"a table without a key column", "CREATE TABLE tblAdded (addName TEXT(20), addCount INTEGER)", "tblAdded",
         [](Recordset& rs) { rs.Fields(QStringLiteral("addCount")).setValue(Variant(7)); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Dropped first, so each case starts from its own schema with no rows left from the case
        // before.
        m_db.Execute(QStringLiteral("DROP TABLE IF EXISTS tblAdded"));
        if (test.schema)
            for (const QString& statement : QString::fromLatin1(test.schema).split(QLatin1Char('\n')))
                m_db.Execute(statement);
        Recordset rs = m_db.OpenRecordset(QString::fromLatin1(test.source), dbOpenTable);
        // Two rows per case, so a default or key that differs from row to row is also compared for
        // the second row.
        for (int row = 0; row < 2; ++row) {
            rs.AddNew();
            test.fill(rs);
            rs.Update();
            // LastModified is the bookmark of the row just added. rs moves onto it before its
            // fields are read.
            rs.setBookmark(rs.LastModified());
            // The added row is taken to be the one with the greatest rowid. In every case the
            // rowid grows with each insert, and the given key 40 lands in an empty table.
            const Variant rowid = m_db.OpenRecordset(QStringLiteral("SELECT max(rowid) FROM ") + QString::fromLatin1(test.source),
                                                     dbOpenSnapshot)
                                      .Fields(0)
                                      .Value();
            // A fresh snapshot reads the row as the file now holds it, with defaults, triggers and
            // affinity applied.
            Recordset stored = m_db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE rowid = %2")
                                                      .arg(QString::fromLatin1(test.source), Automation::CStr(rowid)),
                                                  dbOpenSnapshot);
            ASSERT_FALSE(stored.EOF_());
            // Equal field counts let the fields be compared by position, and each failure names
            // its field.
            ASSERT_EQ(rs.FieldCount(), stored.FieldCount());
            for (int i = 0; i < rs.FieldCount(); ++i)
                EXPECT_EQ(rs.Fields(i).Value(), stored.Fields(i).Value()) << rs.Fields(i).Name().toStdString();
            stored.Close();
            // A second row with key 40 would clash with the first.
            if (test.schema && QByteArray(test.name) == "a key given")
                break; // the key is taken
        }
        rs.Close();
    }
}

} // namespace
