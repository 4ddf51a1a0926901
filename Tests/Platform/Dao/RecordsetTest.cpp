// Recordset operations on a real file: moving, counting, searching, filtering and sorting,
// editing, bookmarks, fields, and the old engine's error numbers for each misuse.
#include "DaoTestSupport.h"

#include "Dao/Recordset.h"

#include <functional>
#include <vector>

using namespace Dao;
using Automation::Variant;
using DaoTest::ErrorOf;

namespace {

// Adds two readers of row keys to the people fixture. Both read through Fields, so a call with no
// current row raises the recordset's own error instead of returning a value.
class RecordsetTest : public DaoTest::PeopleFixture {
protected:
    // The keys of a recordset's rows from its current one to its end.
    static std::vector<int> Keys(Recordset rs, const QString& keyName = QStringLiteral("perPk"))
    {
        // Starts from wherever the cursor stands, not from the first row. Callers that need every
        // row move to the start first, as the append-only test does with MoveFirst before its
        // call. An empty recordset, or one already at EOF, gives an empty vector.
        std::vector<int> keys;
        // The loop ends on EOF_ alone, so the last row read is the one just before EOF; moving
        // past that row is never attempted.
        for (; !rs.EOF_(); rs.MoveNext())
            keys.push_back(Automation::CLng(rs.Fields(keyName).Value()));
        return keys;
    }
    // Reads the first column, which is the key in every recordset these tests pass. CLng turns the
    // Variant into an int. A deleted or absent current row makes the read throw the recordset's
    // error.
    int Key(const Recordset& rs) const { return Automation::CLng(rs.Fields(0).Value()); }
};

// Traces one cursor through both ends. Keys run 1 to 5 in key order. Passing the last row sets
// only EOF, and passing the first row sets only BOF. A further step past either end throws instead
// of staying put.
TEST_F(RecordsetTest, MovesThroughRowsAndStopsAtBothEnds)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perPk"));
    EXPECT_FALSE(rs.BOF());
    EXPECT_FALSE(rs.EOF_());
    EXPECT_EQ(Key(rs), 1);

    rs.MoveLast();
    EXPECT_EQ(Key(rs), 5);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_FALSE(rs.BOF());
    // At EOF there is no current row, so both another step forward and reading a field raise
    // errNoCurrentRecord.
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), errNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.Fields(0).Value(); }), errNoCurrentRecord);

    // Stepping back from EOF lands on the last row, key 5, not on a row before it.
    rs.MovePrevious();
    EXPECT_EQ(Key(rs), 5);
    rs.MoveFirst();
    EXPECT_EQ(Key(rs), 1);
    // Stepping back from the first row reaches BOF while EOF stays false. The next MoveNext then
    // returns to key 1.
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_FALSE(rs.EOF_());
    EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }), errNoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(Key(rs), 1);
}

TEST_F(RecordsetTest, EmptyRecordsetIsAtBothEnds)
{
    // Runs the same checks for both cursor types, because the empty case must behave alike apart
    // from Edit.
    for (RecordsetTypeEnum type : {dbOpenDynaset, dbOpenSnapshot}) {
        Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson WHERE perAge > 100"), type);
        EXPECT_TRUE(rs.BOF());
        EXPECT_TRUE(rs.EOF_());
        EXPECT_EQ(rs.RecordCount(), 0);
        EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), errNoCurrentRecord);
        EXPECT_EQ(ErrorOf([&] { rs.MoveLast(); }), errNoCurrentRecord);
        // A snapshot refuses Edit as read-only before it looks for a current row. An updatable
        // dynaset gets past that check and fails instead for the missing row.
        EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), type == dbOpenSnapshot ? errReadOnly : errNoCurrentRecord);
    }
}

// The count is of rows reached so far. A dynaset opens on row 1, so the count is 1. Two MoveNext
// calls make it 3, and MoveLast makes it 5. Moving back to the first row keeps 5, because the
// count never shrinks by moving.
TEST_F(RecordsetTest, RecordCountCountsRowsReachedAsTheOldEngineDid)
{
    Recordset dynaset = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    EXPECT_EQ(dynaset.RecordCount(), 1);
    dynaset.MoveNext();
    dynaset.MoveNext();
    EXPECT_EQ(dynaset.RecordCount(), 3);
    dynaset.MoveLast();
    EXPECT_EQ(dynaset.RecordCount(), 5);
    dynaset.MoveFirst();
    EXPECT_EQ(dynaset.RecordCount(), 5);

    // A search that lands further on counts the rows up to it.
    Recordset searched = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenSnapshot);
    // The search stops on key 4, the fourth row in table order, so four rows have been reached.
    searched.FindFirst(QStringLiteral("perPk=4"));
    EXPECT_EQ(searched.RecordCount(), 4);

    // A table-type recordset knows all its rows at once.
    Recordset table = m_db.OpenRecordset(QStringLiteral("tblPerson"));
    // Opening a table name with no type argument gives a table-type recordset.
    EXPECT_EQ(table.Type(), dbOpenTable);
    EXPECT_EQ(table.RecordCount(), 5);

    // Rows added and deleted through the recordset count; so a fresh dynaset grows by the add.
    Recordset edited = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    // The add makes the count 1 + 1 = 2. The cursor stays on key 1, so Delete removes that row and
    // the count drops to 1. MoveLast then reaches 5 original rows + 1 added − 1 deleted = 5.
    edited.AddNew();
    edited.Fields(QStringLiteral("perName")).setValue(Variant("Cleo"));
    edited.Update();
    EXPECT_EQ(edited.RecordCount(), 2);
    edited.Delete();
    EXPECT_EQ(edited.RecordCount(), 1);
    edited.MoveLast();
    EXPECT_EQ(edited.RecordCount(), 5);
}

TEST_F(RecordsetTest, FindFirstEvaluatesTheConditionInSqlite)
{
    // A key of 0 marks a case that must find nothing.
    struct Case {
        const char* criteria;
        int key; // 0: no match
    };
    const Case cases[] = {
        {"perName='anna'", 1},                    // letter case ignored
        {"perName='o''neill'", 2},                // a quote in the value is an ordinary character
        {"perName='ÉLAN'", 3},                    // ... for accented letters too
        {"perCity='genève'", 3},
        {"(perName IS NULL)", 4},
        {"perCity='Bern' AND perAge>35", 5},
        {"perScore=7.25", 2},
        {"perName='nobody'", 0},
        {"perName='O''Neill'' OR 1=1 --'", 0},   // the quoted text is one value, nothing more
    };
    // One recordset per type runs every case in turn. Each FindFirst therefore starts from the
    // position the previous case left, and the results must still hold.
    for (RecordsetTypeEnum type : {dbOpenDynaset, dbOpenSnapshot, dbOpenTable}) {
        Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"), type);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.criteria) + " on type " + std::to_string(type));
            rs.FindFirst(QString::fromUtf8(c.criteria));
            // After a failed search there is no current row. The else branch checks this by
            // expecting errNoCurrentRecord from a read.
            EXPECT_EQ(rs.NoMatch(), c.key == 0);
            if (c.key != 0)
                EXPECT_EQ(Key(rs), c.key);
            else
                EXPECT_EQ(ErrorOf([&] { rs.Fields(0).Value(); }), errNoCurrentRecord);
        }
    }
}

TEST_F(RecordsetTest, FindFirstTakesTheFirstMatchInTheRecordsetsOwnOrder)
{
    // Rows are ordered by age, oldest first. The Cork rows are key 4, aged 52, and key 2, aged 41,
    // so the search must pick key 4 even though key 2 comes first in the table.
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perAge DESC"));
    rs.FindFirst(QStringLiteral("perCity='Cork'"));
    EXPECT_EQ(Key(rs), 4); // 52 before 41
    // The cursor moves on from the found row in the recordset's own order. That order puts key 2
    // next here.
    rs.MoveNext();
    EXPECT_EQ(Key(rs), 2); // the walk goes on from the found row
}

TEST_F(RecordsetTest, FindFirstOnRowsWithoutAKeySearchesTheirValues)
{
    // No key in the rows: the search is made on the values the recordset holds.
    Recordset cities = m_db.OpenRecordset(QStringLiteral("SELECT DISTINCT perCity FROM tblPerson ORDER BY perCity"));
    // The upper-case È matches the stored è, so the letter case of accented letters is ignored on
    // rows without a key as well.
    cities.FindFirst(QStringLiteral("perCity='GENÈVE'"));
    ASSERT_FALSE(cities.NoMatch());
    EXPECT_EQ(cities.Fields(0).Value(), Variant("Genève"));
    // DISTINCT rows come from no single table row, so the recordset is read-only.
    EXPECT_FALSE(cities.Updatable());

    // A team key repeats once per member: not a key of these rows after all.
    Recordset roles = m_db.OpenRecordset(QStringLiteral(
        "SELECT tblTeam.teaPk, tblMember.memRole FROM tblMember JOIN tblTeam ON tblTeam.teaPk = tblMember.teaPk "
        "ORDER BY tblMember.memPk"));
    // teaPk appears once for each member of a team, so it cannot pick out one row. The search must
    // still work on the values themselves.
    roles.FindFirst(QStringLiteral("teaPk=2 AND memRole='guest'"));
    ASSERT_FALSE(roles.NoMatch());
    EXPECT_EQ(roles.Fields(QStringLiteral("memRole")).Value(), Variant("guest"));
    // MoveLast reaches every joined row, one for each member, which makes the count 4.
    roles.MoveLast();
    EXPECT_EQ(roles.RecordCount(), 4);
    // Without a key to find each row in its table, Edit is refused as read-only.
    EXPECT_EQ(ErrorOf([&] { roles.Edit(); }), errReadOnly);
}

TEST_F(RecordsetTest, BadCriteriaRaiseTheOldEngineNumbers)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    EXPECT_EQ(ErrorOf([&] { rs.FindFirst(QStringLiteral("perNickname='x'")); }), errUnknownName);
    EXPECT_EQ(ErrorOf([&] { rs.FindFirst(QStringLiteral("perName=")); }), errSyntaxInExpression);
    // An empty criteria string is refused as an invalid argument, not as a syntax error.
    EXPECT_EQ(ErrorOf([&] { rs.FindFirst(QString()); }), errInvalidArgument);
    // Double quotes make a name, not a text: a literal in them is refused instead of compared.
    EXPECT_EQ(ErrorOf([&] { rs.FindFirst(QStringLiteral("perName=\"Anna\"")); }), errUnknownName);
    // setFilter accepts the unknown name without checking it. The error comes only when
    // OpenRecordset builds the new recordset from the filter.
    rs.setFilter(QStringLiteral("perNickname='x'"));
    EXPECT_EQ(ErrorOf([&] { rs.OpenRecordset(); }), errUnknownName);
}

TEST_F(RecordsetTest, FilterAndSortApplyToTheReopenedRecordset)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    // The filter matches 'bern' whatever its case and also the row whose name is null. Sorting
    // those by age, oldest first, gives keys 4, 5 and 1.
    rs.setFilter(QStringLiteral("perCity='bern' OR (perName IS NULL)"));
    rs.setSort(QStringLiteral("perAge DESC"));
    Recordset filtered = rs.OpenRecordset();
    EXPECT_EQ(Keys(filtered), (std::vector<int>{4, 5, 1}));
    // The reopened recordset keeps its source's type.
    EXPECT_EQ(filtered.Type(), dbOpenDynaset);
    EXPECT_EQ(rs.Filter(), QStringLiteral("perCity='bern' OR (perName IS NULL)"));
    // The source recordset itself is neither filtered nor sorted: it still walks keys 1 to 5.
    EXPECT_EQ(Keys(rs), (std::vector<int>{1, 2, 3, 4, 5}));

    // The reopened recordset is editable like its source.
    filtered.MoveFirst();
    filtered.Edit();
    filtered.Fields(QStringLiteral("perName")).setValue(Variant("Dora"));
    // The edit goes to the table row with key 4, and the stored row is checked to prove it.
    filtered.Update();
    EXPECT_EQ(Stored("tblPerson", "perPk", 4, "perName"), Variant("Dora"));

    // Sorting alone, as the placing runs do, and as a snapshot.
    rs.setFilter(QString());
    rs.setSort(QStringLiteral("perScore DESC, perPk"));
    // The type argument makes the reopened recordset a snapshot, even though its source is a
    // dynaset.
    EXPECT_EQ(Keys(rs.OpenRecordset(dbOpenSnapshot)), (std::vector<int>{1, 5, 2, 4, 3}));
}

// A caller that spares the second reading of a sorted copy relies on a yes: the rows must be
// those the source gives now. Each case changes the rows after opening and says what to expect.
TEST_F(RecordsetTest, HoldsSourceRowsOnlyWhenItKnowsItHasThemAll)
{
    // Rows with perAge > 26 make up the source every case compares against.
    const QString source = QStringLiteral("SELECT * FROM tblPerson WHERE perAge > 26");
    struct Case {
        const char* name;
        RecordsetTypeEnum type;
        std::function<void(Database&, Recordset&)> change;
        bool holds;
    };
    // Always edits the first row of the recordset passed in.
    const auto edit = [](Recordset& rs, const char* field, const Variant& value) {
        rs.MoveFirst();
        rs.Edit();
        rs.Fields(QString::fromLatin1(field)).setValue(value);
        rs.Update();
    };
    // Each case expects true only when the recordset still holds exactly the rows the source would
    // give now. An edit to a column outside the condition and a delete made through the recordset
    // keep the answer true. Rows edited out of the condition, rows added through the recordset or
    // elsewhere, another row edited into the condition, and any snapshot all give false.
    const Case cases[] = {
        {"as opened", dbOpenDynaset, [](Database&, Recordset&) {}, true},
        {"a column the condition does not name edited", dbOpenDynaset,
         [&](Database&, Recordset& rs) { edit(rs, "perName", Variant("Ann")); }, true},
        {"a row deleted through it", dbOpenDynaset, [](Database&, Recordset& rs) { rs.Delete(); }, true},
        {"a row edited out of the condition", dbOpenDynaset,
         [&](Database&, Recordset& rs) { edit(rs, "perAge", Variant(int16_t(20))); }, false},
        {"a row added through it", dbOpenDynaset,
         [](Database&, Recordset& rs) {
             rs.AddNew();
             rs.Fields(QStringLiteral("perAge")).setValue(Variant(int16_t(60)));
             rs.Update();
         },
         false},
        {"a row added by another recordset", dbOpenDynaset,
         [](Database& db, Recordset&) {
             Recordset other = db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
             other.AddNew();
             other.Fields(QStringLiteral("perAge")).setValue(Variant(int16_t(60)));
             other.Update();
         },
         false},
        {"another row edited into the condition", dbOpenDynaset,
         [](Database& db, Recordset&) {
             // The row with key 3 is edited to age 70, so it now meets the condition. This happens
             // outside rs, which does not hold that row.
             Recordset other = db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson WHERE perPk = 3"));
             other.Edit();
             other.Fields(QStringLiteral("perAge")).setValue(Variant(int16_t(70)));
             other.Update();
         },
         false},
        {"a snapshot", dbOpenSnapshot, [](Database&, Recordset&) {}, false},
    };
    for (const Case& c : cases) {
        // The transaction is rolled back after each case, so every case starts from the fixture's
        // rows.
        m_db.BeginTrans();
        Recordset rs = m_db.OpenRecordset(source, c.type);
        c.change(m_db, rs);
        // The cursor is placed on the second row so that the check can show HoldsSourceRows leaves
        // it there. In the delete case, MoveFirst lands on the first row that remains.
        rs.MoveFirst();
        rs.MoveNext();
        const Bookmark at = rs.Bookmark();
        EXPECT_EQ(rs.HoldsSourceRows(), c.holds) << c.name;
        // Compares bookmarks taken before and after the check. Any move made while answering it
        // would fail this.
        EXPECT_TRUE(rs.Bookmark() == at) << c.name << ": the cursor stays";
        rs.Close();
        m_db.Rollback();
    }
}

TEST_F(RecordsetTest, RequeryReadsTheRowsAgain)
{
    Recordset snapshot = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perPk"), dbOpenSnapshot);
    m_db.Execute(QStringLiteral("DELETE FROM tblPerson WHERE perPk = 1"));
    // The snapshot still shows key 1, deleted after it was read.
    EXPECT_EQ(Key(snapshot), 1); // a snapshot keeps what it read
    snapshot.Requery();
    // Requery reads again from the start, so the first row is now key 2, and MoveLast then counts
    // the four rows that remain.
    EXPECT_EQ(Key(snapshot), 2);
    snapshot.MoveLast();
    EXPECT_EQ(snapshot.RecordCount(), 4);
}

TEST_F(RecordsetTest, DynasetShowsCurrentValuesAndRowsDeletedElsewhere)
{
    Recordset dynaset = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perPk"));
    Recordset snapshot = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perPk"), dbOpenSnapshot);
    m_db.Execute(QStringLiteral("UPDATE tblPerson SET perName = 'Anne' WHERE perPk = 1"));
    m_db.Execute(QStringLiteral("DELETE FROM tblPerson WHERE perPk = 2"));
    // The dynaset reads the value as it now is in the table, while the snapshot keeps the value it
    // read when it opened.
    EXPECT_EQ(dynaset.Fields(QStringLiteral("perName")).Value(), Variant("Anne"));
    EXPECT_EQ(snapshot.Fields(QStringLiteral("perName")).Value(), Variant("Anna"));
    dynaset.MoveNext();
    // The dynaset still holds the deleted row with key 2 in its place, so reading it raises
    // errRecordDeleted instead of skipping to the next row.
    EXPECT_EQ(ErrorOf([&] { dynaset.Fields(0).Value(); }), errRecordDeleted);
    snapshot.MoveNext();
    EXPECT_EQ(snapshot.Fields(QStringLiteral("perName")).Value(), Variant("O'Neill"));
    // The row set of a dynaset is fixed once it is read: a row added elsewhere is not in it.
    m_db.Execute(QStringLiteral("INSERT INTO tblPerson (perName) VALUES ('Late')"));
    dynaset.MoveLast();
    // The inserted row is not added to the dynaset's rows, so the last row is still key 5.
    EXPECT_EQ(Key(dynaset), 5);
}

TEST_F(RecordsetTest, AddNewShowsDefaultsAndKeepsTheCursor)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
    rs.MoveNext(); // on key 2
    rs.AddNew();
    // Until Update, the new row shows the table's column defaults, and its key is null because the
    // database has not yet given one.
    EXPECT_EQ(rs.EditMode(), dbEditAdd);
    EXPECT_EQ(rs.Fields(QStringLiteral("perStatus")).Value(), Variant("NYP"));
    EXPECT_EQ(rs.Fields(QStringLiteral("perActive")).Value(), Variant(false));
    EXPECT_TRUE(rs.Fields(QStringLiteral("perPk")).Value().IsNull());
    rs.Fields(QStringLiteral("perName")).setValue(Variant("Cleo"));
    rs.Update();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    // After Update the cursor is back on the row it was on before AddNew, key 2, not on the new
    // row.
    EXPECT_EQ(Key(rs), 2);

    // LastModified is the way to reach the added row. The database gave it key 6, the next key
    // after 5.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(Key(rs), 6);
    EXPECT_EQ(rs.Fields(QStringLiteral("perName")).Value(), Variant("Cleo"));
    EXPECT_EQ(rs.Fields(QStringLiteral("perStatus")).Value(), Variant("NYP"));
    EXPECT_EQ(Stored("tblPerson", "perPk", 6, "perName"), Variant("Cleo"));
}

// Append-only, a dynaset holds none of the table's rows: only the ones added through it, with
// the table's defaults and the keys the database gives them.
TEST_F(RecordsetTest, AppendOnlyDynasetShowsOnlyTheRowsItAdds)
{
    // The dbAppendOnly option is passed in the last argument position, with the third argument
    // left empty.
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset, {}, dbAppendOnly);
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(ErrorOf([&] { rs.Fields(0).Value(); }), errNoCurrentRecord);
    // Key 1 exists in the table, yet the search finds nothing, because the recordset holds only
    // the rows it adds.
    rs.FindFirst(QStringLiteral("perPk = 1"));
    EXPECT_TRUE(rs.NoMatch());
    for (const char* name : {"Dora", "Emil"}) {
        rs.AddNew();
        rs.Fields(QStringLiteral("perName")).setValue(Variant(name));
        rs.Update();
    }
    // The two adds got keys 6 and 7. The last modified row is Emil's, and it carries the default
    // status.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(Key(rs), 7);
    EXPECT_EQ(rs.Fields(QStringLiteral("perStatus")).Value(), Variant("NYP"));
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.MoveFirst();
    EXPECT_EQ(Keys(rs), (std::vector<int>{6, 7}));
    // Requery returns the recordset to an empty state, while the rows it added stay in the table.
    rs.Requery();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(Stored("tblPerson", "perPk", 6, "perName"), Variant("Dora"));
    // Only a dynaset may be opened append-only. A snapshot or a table-type recordset with the
    // option raises errInvalidArgument.
    EXPECT_EQ(ErrorOf([&] { m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenSnapshot, {}, dbAppendOnly); }),
              errInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenTable, {}, dbAppendOnly); }),
              errInvalidArgument);
}

TEST_F(RecordsetTest, EditUpdateAndCancel)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    rs.Edit();
    rs.Fields(QStringLiteral("perCity")).setValue(Variant("Basel"));
    // While the edit is pending, a read shows the new value before it is written. CancelUpdate
    // then restores the stored Bern.
    EXPECT_EQ(rs.Fields(QStringLiteral("perCity")).Value(), Variant("Basel"));
    rs.CancelUpdate();
    EXPECT_EQ(rs.Fields(QStringLiteral("perCity")).Value(), Variant("Bern"));

    rs.Edit();
    rs.Fields(QStringLiteral("perCity")).setValue(Variant("Basel"));
    rs.MoveNext(); // moving drops the edit, as the old engine did
    // The table still holds Bern, because the move dropped the pending edit without writing it.
    EXPECT_EQ(Stored("tblPerson", "perPk", 1, "perCity"), Variant("Bern"));

    rs.MoveFirst();
    rs.Edit();
    rs.Fields(QStringLiteral("perCity")).setValue(Variant("Basel"));
    rs.Update();
    EXPECT_EQ(rs.Fields(QStringLiteral("perCity")).Value(), Variant("Basel"));
    // After Update, LastModified points at the edited row, which is also the current row.
    EXPECT_EQ(rs.LastModified(), rs.Bookmark());
    EXPECT_EQ(Stored("tblPerson", "perPk", 1, "perCity"), Variant("Basel"));

    // Once Update ends the edit, a second Update, a CancelUpdate or a field write each raise
    // errUpdateWithoutEdit.
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), errUpdateWithoutEdit);
    EXPECT_EQ(ErrorOf([&] { rs.CancelUpdate(); }), errUpdateWithoutEdit);
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("perCity")).setValue(Variant("x")); }), errUpdateWithoutEdit);
}

TEST_F(RecordsetTest, DeleteRemovesTheRowFromTheRecordsetAndTheTable)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perPk"));
    rs.MoveNext();
    rs.Delete();
    // The deleted row stays current. Reading it or deleting it again raises errRecordDeleted until
    // the cursor moves.
    EXPECT_EQ(ErrorOf([&] { rs.Fields(0).Value(); }), errRecordDeleted);
    EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), errRecordDeleted);
    rs.MoveNext();
    // Moves in both directions pass over the deleted key 2, so they land on keys 3 and 1.
    EXPECT_EQ(Key(rs), 3);
    rs.MovePrevious();
    EXPECT_EQ(Key(rs), 1); // the deleted row is passed over
    EXPECT_TRUE(Stored("tblPerson", "perPk", 2, "perPk").IsEmpty());

    // Deleting every row leaves an empty recordset.
    Recordset all = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    // Each pass deletes the current row and then steps on. The loop ends at EOF after the last
    // delete, and the recordset is then at BOF too, with a count of 0.
    while (!all.EOF_()) {
        all.Delete();
        all.MoveNext();
    }
    EXPECT_TRUE(all.BOF());
    EXPECT_EQ(all.RecordCount(), 0);
}

TEST_F(RecordsetTest, KeysAreAssignedByTheDatabaseAndNeverReused)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
    rs.MoveLast();
    // Deleting the highest key, 5, must not free that key for reuse.
    rs.Delete(); // key 5, the highest
    rs.AddNew();
    // The key column cannot be set while adding a row. The added row then gets key 6, not the
    // freed 5.
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("perPk")).setValue(Variant(5)); }), errFieldNotUpdatable);
    rs.Update();
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(Key(rs), 6);

    // Writing the value a key already has is no change and no error.
    rs.Edit();
    // Writing the key its current value is accepted. Writing a different value, 7, raises
    // errFieldNotUpdatable.
    rs.Fields(QStringLiteral("perPk")).setValue(Variant(6));
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("perPk")).setValue(Variant(7)); }), errFieldNotUpdatable);
    rs.CancelUpdate();
}

TEST_F(RecordsetTest, ARowCopiedFromElsewhereKeepsItsKey)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
    // Passing a key to AddNew puts it in the new row, and the other columns still get their
    // defaults.
    rs.AddNew(Variant(40));
    EXPECT_EQ(rs.Fields(QStringLiteral("perPk")).Value(), Variant(40));
    EXPECT_EQ(rs.Fields(QStringLiteral("perStatus")).Value(), Variant("NYP"));
    rs.Fields(QStringLiteral("perName")).setValue(Variant("Copied"));
    rs.Update();
    EXPECT_EQ(Stored("tblPerson", "perPk", 40, "perName"), Variant("Copied"));
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs.Fields(QStringLiteral("perStatus")).Value(), Variant("NYP"));
    // Keys the database gives out later are above it.
    rs.AddNew();
    rs.Update();
    rs.setBookmark(rs.LastModified());
    // Keys given out after 40 continue from it, so the next one is 41.
    EXPECT_EQ(Key(rs), 41);

    rs.AddNew(Variant(3));
    // AddNew accepts key 3 even though it already exists. The clash is found only at Update, and
    // CancelUpdate then ends the pending add without changing the stored row.
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), errDuplicateKey);
    rs.CancelUpdate();
    EXPECT_EQ(Stored("tblPerson", "perPk", 3, "perName"), Variant("Élan"));
    // A null key or a text key is refused at AddNew itself, and no add is left pending.
    EXPECT_EQ(ErrorOf([&] { rs.AddNew(Variant::Null()); }), errInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { rs.AddNew(Variant("x")); }), errConversion);
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    Recordset noKey = m_db.OpenRecordset(QStringLiteral("tblInfo"));
    // A table without a key column cannot take a given key, so the call raises
    // errInvalidOperation.
    EXPECT_EQ(ErrorOf([&] { noKey.AddNew(Variant(2)); }), errInvalidOperation);
}

TEST_F(RecordsetTest, TableWithoutKeyColumnIsEditedByItsRowid)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblInfo"));
    // Only the two declared columns appear as fields. The rowid the edit locates its row by is not
    // one of them.
    ASSERT_EQ(rs.FieldCount(), 2);
    EXPECT_EQ(rs.Fields(0).Name(), QStringLiteral("infKind"));
    rs.Edit();
    rs.Fields(QStringLiteral("infKind")).setValue(Variant(2));
    rs.Update();
    EXPECT_EQ(rs.Fields(QStringLiteral("infKind")).Value(), Variant(2));
    Recordset again = m_db.OpenRecordset(QStringLiteral("tblInfo"), dbOpenSnapshot);
    EXPECT_EQ(again.Fields(0).Value(), Variant(2));
    // The other column keeps its stored value, 600, after the edit.
    EXPECT_EQ(again.Fields(1).Value(), Variant(600));
}

TEST_F(RecordsetTest, FieldsByNameOrPositionWithTheirTypes)
{
    struct Case {
        const char* name;
        int type;
        int size;
    };
    // Each field's declared type and size. A memo field reports size 0.
    const Case cases[] = {
        {"perPk", dbLong, 4},     {"perName", dbText, 20}, {"perAge", dbInteger, 2}, {"perScore", dbDouble, 8},
        {"perBorn", dbDate, 8},   {"perActive", dbBoolean, 1}, {"perNote", dbMemo, 0}, {"perFee", dbCurrency, 8},
        {"perLevel", dbByte, 1}, {"perCount", dbLong, 4},
    };
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
    for (const Case& c : cases) {
        // The lookup uppercases each name, yet Name() returns the name in its declared case, so
        // lookups ignore case.
        const Field field = rs.Fields(QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(field.Name(), QLatin1String(c.name));
        EXPECT_EQ(field.Type(), c.type) << c.name;
        EXPECT_EQ(field.Size(), c.size) << c.name;
    }
    EXPECT_EQ(rs.FieldCount(), 12);
    EXPECT_EQ(rs.Fields(1).Value(), Variant("Anna"));
    // Positions run from 0 to 11, so 12 is out of range, as is an unknown name.
    EXPECT_EQ(ErrorOf([&] { rs.Fields(12); }), errItemNotFound);
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("perNickname")); }), errItemNotFound);
    // A computed column has no declared type and is not written.
    Recordset computed = m_db.OpenRecordset(QStringLiteral("SELECT perPk, perAge + 1 AS nextAge FROM tblPerson"));
    // The expression column reports dbDynamic. Its value is Anna's age 30 plus 1.
    EXPECT_EQ(computed.Fields(QStringLiteral("nextAge")).Type(), dbDynamic);
    EXPECT_EQ(computed.Fields(QStringLiteral("nextAge")).Value(), Variant(31));
    computed.Edit();
    // The computed column can be read but not written, even inside an edit.
    EXPECT_EQ(ErrorOf([&] { computed.Fields(QStringLiteral("nextAge")).setValue(Variant(3)); }), errFieldNotUpdatable);
}

TEST_F(RecordsetTest, LongDynasetReadsRowsAgainThatItNoLongerHolds)
{
    // More rows than a dynaset keeps values of: the early ones are read again when revisited.
    m_db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                "INSERT INTO tblPerson (perPk, perName, perAge) SELECT i, 'P' || i, i % 100 FROM n"));
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblPerson ORDER BY perPk"));
    const Bookmark first = rs.Bookmark();
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 3000);
    EXPECT_EQ(rs.Fields(QStringLiteral("perName")).Value(), Variant("P3000"));
    rs.setBookmark(first);
    // The bookmark returns to row 1 after 2999 later rows were read, and its value must be read
    // again from the table.
    EXPECT_EQ(rs.Fields(QStringLiteral("perName")).Value(), Variant("Anna"));
    int rows = 0;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const int key = Key(rs);
        ++rows;
        // Rows with keys above 5 must have the name P followed by their key. Any mismatch is
        // reported with the row's key.
        if (key > 5 && rs.Fields(QStringLiteral("perName")).Value() != Variant(QStringLiteral("P%1").arg(key)))
            ADD_FAILURE() << "row " << key;
    }
    EXPECT_EQ(rows, 3000);
    rs.FindFirst(QStringLiteral("perPk = 7"));
    rs.Edit();
    rs.Fields(QStringLiteral("perAge")).setValue(Variant(99));
    rs.Update();
    rs.MoveLast();
    rs.FindFirst(QStringLiteral("perPk = 7"));
    // The edit to key 7 must survive a move to the far end and a return to key 7. perAge is a
    // dbInteger column, so the value reads back as int16_t.
    EXPECT_EQ(rs.Fields(QStringLiteral("perAge")).Value(), Variant(int16_t(99)));
}

TEST_F(RecordsetTest, BookmarksBelongToTheirRecordset)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    rs.MoveNext();
    rs.MoveNext();
    const Bookmark third = rs.Bookmark();
    rs.MoveFirst();
    rs.setBookmark(third);
    EXPECT_EQ(Key(rs), 3);
    Recordset other = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenDynaset);
    // A bookmark from one recordset is refused by another, even one opened on the same table.
    EXPECT_EQ(ErrorOf([&] { other.setBookmark(third); }), errInvalidBookmark);
    // A recordset that has changed no row has no LastModified.
    EXPECT_EQ(ErrorOf([&] { other.LastModified(); }), errNoCurrentRecord);
}

TEST_F(RecordsetTest, SnapshotsAreReadOnly)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"), dbOpenSnapshot);
    EXPECT_FALSE(rs.Updatable());
    // Edit, AddNew and Delete on a snapshot each raise errReadOnly.
    EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), errReadOnly);
    EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }), errReadOnly);
    EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), errReadOnly);
}

TEST_F(RecordsetTest, ClosedObjectsAreInvalid)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("tblPerson"));
    const Field name = rs.Fields(QStringLiteral("perName"));
    rs.Close();
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), errObjectInvalid);
    // A Field taken before the Close stops working with its recordset, and closing a second time
    // is refused.
    EXPECT_EQ(ErrorOf([&] { name.Value(); }), errObjectInvalid);
    EXPECT_EQ(ErrorOf([&] { rs.Close(); }), errObjectInvalid);

    Recordset open = m_db.OpenRecordset(QStringLiteral("tblPerson"));
    // Closing the database invalidates recordsets still open on it, and any later OpenRecordset
    // call on it.
    m_db.Close();
    EXPECT_EQ(ErrorOf([&] { open.EOF_(); }), errObjectInvalid);
    EXPECT_EQ(ErrorOf([&] { m_db.OpenRecordset(QStringLiteral("tblPerson")); }), errObjectInvalid);
    // A default-constructed Recordset is invalid from the start.
    EXPECT_EQ(ErrorOf([&] { Recordset().MoveNext(); }), errObjectInvalid);
}

} // namespace
