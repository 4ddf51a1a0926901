// Dynasets over queries that join tables: each changed field goes to the table and column it
// comes from, found by that table's key in the row; the writes of one row stand or fall
// together; the rows a dynaset adds stay in it.
#include "DaoTestSupport.h"

using namespace Dao;
using Automation::Variant;
using DaoTest::ErrorOf;

namespace {

using JoinedQueryTest = DaoTest::PeopleFixture;

TEST_F(JoinedQueryTest, ChangedFieldsGoToTheTablesTheyComeFrom)
{
    // The stored query by name, and SQL text over it, edit alike.
    for (const char* source : {"vwMember", "SELECT * FROM vwMember WHERE teaPk = 1 ORDER BY memPk DESC"}) {
        SCOPED_TRACE(source);
        Recordset rs = m_db.OpenRecordset(QString::fromLatin1(source));
        ASSERT_TRUE(rs.Updatable());
        rs.FindFirst(QStringLiteral("memPk = 2"));
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        rs.Fields(QStringLiteral("memRole")).setValue(Variant(QString::fromLatin1(source).left(5)));
        rs.Fields(QStringLiteral("perName")).setValue(Variant("Oisin"));
        rs.Fields(QStringLiteral("teaName")).setValue(Variant("Crimson"));
        rs.Update();
        EXPECT_EQ(rs.Fields(QStringLiteral("perName")).Value(), Variant("Oisin"));
        EXPECT_EQ(Stored("tblMember", "memPk", 2, "memRole"), Variant(QString::fromLatin1(source).left(5)));
        EXPECT_EQ(Stored("tblPerson", "perPk", 2, "perName"), Variant("Oisin"));
        EXPECT_EQ(Stored("tblTeam", "teaPk", 1, "teaName"), Variant("Crimson"));
        // Only the fields that changed are written: the other member of the team was not touched.
        EXPECT_EQ(Stored("tblMember", "memPk", 1, "memRole"), Variant("pilot"));
    }
}

TEST_F(JoinedQueryTest, WritesOfOneRowStandOrFallTogether)
{
    Recordset rs = m_db.OpenRecordset(QStringLiteral("vwMember"));
    rs.FindFirst(QStringLiteral("memPk = 4")); // refers to person 99, who does not exist
    rs.Edit();
    rs.Fields(QStringLiteral("memRole")).setValue(Variant("host"));
    rs.Fields(QStringLiteral("perName")).setValue(Variant("Nobody"));
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), errRecordDeleted);
    EXPECT_EQ(Stored("tblMember", "memPk", 4, "memRole"), Variant("guest"));
    // The edit is still pending and can be given up.
    EXPECT_EQ(rs.EditMode(), dbEditInProgress);
    rs.CancelUpdate();

    rs.FindFirst(QStringLiteral("memPk = 1"));
    rs.Edit();
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("doubleAge")).setValue(Variant(1)); }), errFieldNotUpdatable);
}

TEST_F(JoinedQueryTest, AddedRowsStayInTheDynaset)
{
    // The new row does not meet the source's condition, yet the dynaset shows it at its end.
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblMember WHERE teaPk = 1"));
    rs.AddNew();
    rs.Fields(QStringLiteral("teaPk")).setValue(Variant(2));
    rs.Fields(QStringLiteral("perPk")).setValue(Variant(3));
    rs.Fields(QStringLiteral("memRole")).setValue(Variant("pilot"));
    rs.Update();
    rs.MoveLast();
    EXPECT_EQ(rs.Fields(QStringLiteral("memPk")).Value(), Variant(5));
    EXPECT_EQ(rs.Fields(QStringLiteral("teaPk")).Value(), Variant(2));
    EXPECT_EQ(rs.RecordCount(), 3);

    // Added through the joined query: the row goes to the query's own table and is read back
    // with its joined fields.
    Recordset view = m_db.OpenRecordset(QStringLiteral("vwMember"));
    view.AddNew();
    view.Fields(QStringLiteral("teaPk")).setValue(Variant(1));
    view.Fields(QStringLiteral("perPk")).setValue(Variant(5));
    EXPECT_EQ(ErrorOf([&] { view.Fields(QStringLiteral("perName")).setValue(Variant("x")); }), errFieldNotUpdatable);
    view.Update();
    view.setBookmark(view.LastModified());
    EXPECT_EQ(view.Fields(QStringLiteral("memPk")).Value(), Variant(6));
    EXPECT_EQ(view.Fields(QStringLiteral("perName")).Value(), Variant("Bob"));
    EXPECT_EQ(view.Fields(QStringLiteral("teaName")).Value(), Variant("Red"));

    // Deleting through the joined query deletes the member, not the person or the team.
    view.Delete();
    EXPECT_TRUE(Stored("tblMember", "memPk", 6, "memPk").IsEmpty());
    EXPECT_EQ(Stored("tblPerson", "perPk", 5, "perName"), Variant("Bob"));
}

TEST_F(JoinedQueryTest, ADynasetEditedRowByRowWhileItIsRead)
{
    // The scoring runs walk their rows and save each one as they go.
    Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM vwMember ORDER BY memPk"));
    Recordset lookup = m_db.OpenRecordset(QStringLiteral("SELECT * FROM vwMember ORDER BY memPk"));
    int walked = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        rs.Edit();
        rs.Fields(QStringLiteral("memRole")).setValue(Variant(QStringLiteral("r%1").arg(++walked)));
        rs.Update();
        lookup.FindFirst(QStringLiteral("memPk = %1").arg(Automation::CLng(rs.Fields(0).Value())));
        EXPECT_EQ(lookup.Fields(QStringLiteral("memRole")).Value(), Variant(QStringLiteral("r%1").arg(walked)));
    }
    EXPECT_EQ(walked, 4);
    EXPECT_EQ(Stored("tblMember", "memPk", 4, "memRole"), Variant("r4"));
}

} // namespace
