// The database object: opening files, the comparison of texts, statements with bound values,
// nested transactions, stored queries with parameters, and compaction.
#include "DaoTestSupport.h"

#include <QFile>

#include <vector>

using namespace Dao;
using Automation::Variant;
using DaoTest::ErrorOf;

namespace {

class DatabaseTest : public DaoTest::PeopleFixture {
protected:
    int Count(const QString& sql)
    {
        Recordset rs = m_db.OpenRecordset(sql, dbOpenSnapshot);
        if (rs.EOF_())
            return 0;
        rs.MoveLast();
        return rs.RecordCount();
    }
    void AddPerson(const char* name)
    {
        Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
        rs.AddNew();
        rs.Fields(QStringLiteral("perName")).setValue(Variant(name));
        rs.Update();
    }
};

// Texts compare by their case-folded letters, one after the other: ASCII and every other letter
// alike, and ASCII letters as their lower case (so "Z" comes after "_", as "z" does). A lists
// sorts a letter with an accent among its letter ("Öhler" among the O's, not after "Zürcher"),
// and two texts are equal only when their folds are.
TEST_F(DatabaseTest, TextsCompareByTheirFoldedLetters)
{
    struct Case {
        const char* a;
        const char* b;
        int order; // of a against b
    };
    const Case cases[] = {
        {"Anna", "aNNA", 0},   {"O'Neill", "o'neill", 0}, {"b", "A", 1},          {"Z", "_", 1},
        {"abc", "abcd", -1},   {"Berg", "berg Anna", -1}, {"ÉLAN", "élan", 0},    {"MÜLLER", "müller", 0},
        {"Ærø", "ærø", 0},     {"Ω", "ω", 0},             {"Zürich", "zurich", 1}, {"a", "é", -1},
        {"Öhler", "Zürcher", -1}, {"Öhler", "Oberli", 1},  {"Öhler", "Ohm", -1},    {"Élan", "Emil", -1},
        {"Dvořák", "Dvorak", 1},  {"Łukas", "Lukas", 1},   {"Łukas", "Maier", -1},  {"Straße", "Strase", 1},
        {"Straße", "Strasser", -1},
        // A letter and its combining diacritic are the letter.
        {"Mu\u0308ller", "Müller", 0}, {"MU\u0308LLER", "müller", 0}, {"Rene\u0301e", "Renée", 0},
        {"O\u0308hler", "Oberli", 1}, {"O\u0308hler", "Zürcher", -1}, {"Mu\u0308ller", "Muller", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT CASE WHEN ?1 = ?2 COLLATE NOCASE THEN 0 "
                                                         "WHEN ?1 < ?2 COLLATE NOCASE THEN -1 ELSE 1 END"),
                                          dbOpenSnapshot,
                                          {Variant(QString::fromUtf8(c.a)), Variant(QString::fromUtf8(c.b))});
        EXPECT_EQ(Automation::CLng(rs.Fields(0).Value()), c.order);
        rs.Close();
    }
}

// A text written through a recordset is stored composed, so that every program reading the file
// finds "Müller" however it was typed; the value the recordset holds is the stored one.
TEST_F(DatabaseTest, ATextIsStoredComposed)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson WHERE perPk = 5"));
    rs.Edit();
    rs.Fields(QStringLiteral("perNote")).setValue(Variant(QString::fromUtf8("Mu\u0308ller Ju\u0308rg")));
    EXPECT_EQ(Automation::CStr(rs.Fields(QStringLiteral("perNote")).Value()), QString::fromUtf8("Müller Jürg"));
    rs.Update();
    rs.Close();
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblPerson WHERE perNote = 'Müller Jürg' COLLATE BINARY")), 1);
}

TEST_F(DatabaseTest, OpeningNeverCreatesAndRefusesWhatIsNoDatabase)
{
    const QString missing = PathOf(QStringLiteral("missing.mdb"));
    EXPECT_EQ(ErrorOf([&] { OpenDatabase(missing); }), errFileNotFound);
    EXPECT_FALSE(QFile::exists(missing));

    const QString text = PathOf(QStringLiteral("notes.mdb"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("These are notes, not a database, but long enough to fill a database header of a hundred bytes.....");
    file.close();
    EXPECT_EQ(ErrorOf([&] { OpenDatabase(text); }), errUnrecognizedFormat);

    const QString empty = PathOf(QStringLiteral("empty.mdb"));
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(ErrorOf([&] { OpenDatabase(empty); }), errUnrecognizedFormat);

    EXPECT_EQ(m_db.Name(), m_path);
    // The same file may be open twice, as the program's windows share a catalogue.
    Database second = OpenDatabase(m_path);
    EXPECT_EQ(Count(QStringLiteral("tblPerson")), 5);
    second.Close();
}

TEST_F(DatabaseTest, ExecuteRunsOneStatementWithBoundValues)
{
    m_db.Execute(QStringLiteral("DELETE FROM tblMember WHERE teaPk = 1"));
    EXPECT_EQ(m_db.RecordsAffected(), 2);

    // A value from outside is a value, whatever it holds.
    const QString hostile = QStringLiteral("x'); DROP TABLE tblPerson; --");
    m_db.Execute(QStringLiteral("UPDATE tblPerson SET perNote = ?1 WHERE perPk = ?2"), {Variant(hostile), Variant(5)});
    EXPECT_EQ(Stored("tblPerson", "perPk", 5, "perNote"), Variant(hostile));
    Recordset bound = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson WHERE perNote = ?1"),
                                         dbOpenSnapshot, {Variant(hostile)});
    EXPECT_EQ(bound.Fields(0).Value(), Variant(5));

    EXPECT_EQ(ErrorOf([&] { m_db.Execute(QStringLiteral("SELECT * FROM tblPerson")); }), errSelectNotExecutable);
    EXPECT_EQ(ErrorOf([&] { m_db.Execute(QStringLiteral("DELETE FROM tblMember; DELETE FROM tblPerson")); }),
              errCharactersAfterEnd);
    EXPECT_EQ(Count(QStringLiteral("tblPerson")), 5);
    EXPECT_EQ(ErrorOf([&] { m_db.Execute(QStringLiteral("COMMIT")); }), errInvalidOperation);
    EXPECT_EQ(ErrorOf([&] { m_db.Execute(QStringLiteral("DELETE FROM tblNobody")); }), errInputNotFound);
}

TEST_F(DatabaseTest, NamesThatAreNoTableOrQuery)
{
    EXPECT_EQ(ErrorOf([&] { m_db.OpenRecordset(QStringLiteral("tblNobody")); }), errInputNotFound);
    EXPECT_EQ(ErrorOf([&] { m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblNobody")); }), errInputNotFound);
    EXPECT_EQ(ErrorOf([&] { m_db.OpenRecordset(QStringLiteral("vwMember"), dbOpenTable); }), errInvalidOperation);
    EXPECT_EQ(ErrorOf([&] { m_db.QueryDefs(QStringLiteral("qryNobody")); }), errItemNotFound);
    EXPECT_EQ(ErrorOf([&] { m_db.QueryDefs(QStringLiteral("tblPerson")); }), errItemNotFound);
    // Names ignore letter case.
    EXPECT_EQ(m_db.OpenRecordset(QStringLiteral("TBLPERSON")).Name(), QStringLiteral("tblPerson"));
}

TEST_F(DatabaseTest, TransactionsNestAndRollBack)
{
    m_db.BeginTrans();
    AddPerson("Outer");
    m_db.BeginTrans();
    AddPerson("Inner");
    m_db.Rollback();
    m_db.CommitTrans();
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblPerson WHERE perName = 'Outer'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblPerson WHERE perName = 'Inner'")), 0);

    m_db.BeginTrans();
    AddPerson("Lost");
    m_db.Rollback();
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblPerson WHERE perName = 'Lost'")), 0);
    EXPECT_EQ(ErrorOf([&] { m_db.CommitTrans(); }), errNoTransaction);
    EXPECT_EQ(ErrorOf([&] { m_db.Rollback(); }), errNoTransaction);

    // A row that a dynaset read inside a rolled back transaction is gone from it.
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    m_db.BeginTrans();
    rs.Edit();
    rs.Fields(QStringLiteral("perName")).setValue(Variant("Changed"));
    rs.Update();
    EXPECT_EQ(rs.Fields(QStringLiteral("perName")).Value(), Variant("Changed"));
    m_db.Rollback();
    EXPECT_EQ(rs.Fields(QStringLiteral("perName")).Value(), Variant("Anna"));
}

TEST_F(DatabaseTest, TransactionGuardRollsBackUnlessCommitted)
{
    try {
        Transaction transaction(m_db);
        AddPerson("Half");
        throw Automation::Error(5);
    } catch (const Automation::Error&) {
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblPerson WHERE perName = 'Half'")), 0);
    {
        Transaction transaction(m_db);
        AddPerson("Whole");
        transaction.Commit();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblPerson WHERE perName = 'Whole'")), 1);
    // Closing with a transaction open loses it.
    m_db.BeginTrans();
    AddPerson("Unfinished");
    m_db.Close();
    m_db = OpenDatabase(m_path);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblPerson WHERE perName = 'Unfinished'")), 0);
}

TEST_F(DatabaseTest, StoredQueryWithParameters)
{
    QueryDef query = m_db.QueryDefs(QStringLiteral("qrybycity"));
    EXPECT_EQ(query.Name(), QStringLiteral("qryByCity"));
    ASSERT_EQ(query.ParameterCount(), 1);
    EXPECT_EQ(query.Parameters(0).Name(), QStringLiteral("City"));
    ASSERT_EQ(query.FieldCount(), 2);
    EXPECT_EQ(query.Fields(1).Name(), QStringLiteral("perName"));
    EXPECT_EQ(query.Fields(1).Type(), dbText);
    EXPECT_EQ(query.Fields(1).Size(), 20);
    EXPECT_EQ(ErrorOf([&] { query.Fields(1).Value(); }), errInvalidOperation);

    EXPECT_EQ(ErrorOf([&] { query.OpenRecordset(); }), errTooFewParameters);
    EXPECT_EQ(ErrorOf([&] { m_db.OpenRecordset(QStringLiteral("qryByCity")); }), errTooFewParameters);
    EXPECT_EQ(ErrorOf([&] { query.Parameters(QStringLiteral("Town")); }), errItemNotFound);

    query.Parameters(QStringLiteral("City")).setValue(Variant("BERN"));
    // The value stays with the query, as the old engine's collection kept it.
    Recordset rs = m_db.QueryDefs(QStringLiteral("qryByCity")).OpenRecordset();
    std::vector<int> keys;
    for (; !rs.EOF_(); rs.MoveNext())
        keys.push_back(Automation::CLng(rs.Fields(0).Value()));
    EXPECT_EQ(keys, (std::vector<int>{1, 5}));

    // Sorted through the recordset, as the result list sorts its one task's results.
    rs.setSort(QStringLiteral("perPk DESC"));
    Recordset sorted = rs.OpenRecordset(dbOpenDynaset);
    EXPECT_EQ(sorted.Fields(0).Value(), Variant(5));
    sorted.Edit();
    sorted.Fields(QStringLiteral("perName")).setValue(Variant("Bobby"));
    sorted.Update();
    EXPECT_EQ(Stored("tblPerson", "perPk", 5, "perName"), Variant("Bobby"));

    // A view's field list comes from the declared types of its columns.
    QueryDef view = m_db.QueryDefs(QStringLiteral("vwMember"));
    EXPECT_EQ(view.ParameterCount(), 0);
    EXPECT_EQ(view.Fields(0).Name(), QStringLiteral("memPk"));
    EXPECT_EQ(view.Fields(QStringLiteral("teaName")).Size(), 20);
    EXPECT_EQ(view.Fields(QStringLiteral("doubleAge")).Type(), dbDynamic);
}

TEST_F(DatabaseTest, CompactionKeepsRowsAndTheNextKeys)
{
    m_db.Execute(QStringLiteral("DELETE FROM tblPerson WHERE perPk = 5"));
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(m_path, PathOf(QStringLiteral("copy.mdb"))); }), errOpenedExclusively);
    m_db.Close();

    const QString compacted = PathOf(QStringLiteral("people.mdb_compressed"));
    CompactDatabase(m_path, compacted);
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(m_path, compacted); }), errDatabaseExists);
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(PathOf(QStringLiteral("nothing.mdb")), PathOf(QStringLiteral("x"))); }),
              errFileNotFound);
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(m_path, PathOf(QStringLiteral("no/such/folder.mdb"))); }),
              errInvalidPath);

    m_db = OpenDatabase(compacted);
    EXPECT_EQ(Count(QStringLiteral("tblPerson")), 4);
    EXPECT_EQ(Stored("tblPerson", "perPk", 3, "perName"), Variant("Élan"));
    EXPECT_EQ(m_db.QueryDefs(QStringLiteral("qryByCity")).ParameterCount(), 1);
    // Key 5 was given out before, so the next row gets 6.
    AddPerson("Next");
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT max(perPk) AS top FROM tblPerson"));
    EXPECT_EQ(rs.Fields(0).Value(), Variant(6));
}

} // namespace
