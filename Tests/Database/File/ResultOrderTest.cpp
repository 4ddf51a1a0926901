// The order of a task's result list: a pilot without a result (no status, or "NYP") and one
// without a place stand after every pilot with a place, in a new file and in a file made before,
// whose stored result query is mended when it is opened where it may be written.
#include "DatabaseFixture.h"

#include <Dao/Recordset.h>

#include <QFile>

using namespace Automation;
using namespace VXDatabase;

namespace {

class ResultOrder : public DatabaseFixture {
protected:
    // Pilots numbered 1 to 5: the winner, one without a result whom a run left place 0, the
    // second, one added after the run (no status, no place), and one absent, placed last.
    static void Fill(CDatabase& db)
    {
        db.DatabaseObject().Execute(QStringLiteral(
            "INSERT INTO tblPilot (pilPk, pilNumber, pilFirstName, pilLastName) VALUES (1, 1, 'Wi', 'Nner'), "
            "(2, 2, 'No', 'Result'), (3, 3, 'Se', 'Cond'), (4, 4, 'La', 'Te'), (5, 5, 'Ab', 'Sent')"));
        db.DatabaseObject().Execute(QStringLiteral("INSERT INTO tblTask (tasPk, tasName) VALUES (1, 'Day 1')"));
        db.DatabaseObject().Execute(QStringLiteral(
            "INSERT INTO tblResult (pilPk, tasPk, resStatus, resPlace) VALUES (1, 1, 'GOAL', 1), (2, 1, 'nyp', 0), "
            "(3, 1, 'LO', 2), (4, 1, NULL, NULL), (5, 1, 'ABS', 3)"));
    }

    static QList<int32_t> Order(const CDatabase& db)
    {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT pilPk FROM rptResult WHERE tasPk = 1"),
                                                              Dao::dbOpenSnapshot);
        QList<int32_t> pilots;
        for (; !rs.EOF_(); rs.MoveNext())
            pilots << CLng(rs.Fields(0).Value());
        rs.Close();
        return pilots;
    }

    static QString ViewText(const QString& path)
    {
        Dao::Database raw = Dao::OpenDatabase(path);
        Dao::Recordset rs = raw.OpenRecordset(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'rptResult'"), Dao::dbOpenSnapshot);
        const QString sql = CStr(rs.Fields(0).Value());
        rs.Close();
        raw.Close();
        return sql;
    }

    // The query as the versions before kept it, the pilots without a place first.
    static void MakeOlder(const QString& path)
    {
        const QString sql = ViewText(path);
        Dao::Database raw = Dao::OpenDatabase(path);
        raw.Execute(QStringLiteral("DROP VIEW rptResult"));
        QString older = sql.left(sql.indexOf(QLatin1String("ORDER BY")));
        raw.Execute(older + QStringLiteral("ORDER BY tblResult.resPlace IS NULL, tblResult.resPlace, tblPilot.pilNumber"));
        raw.Close();
    }

    const QList<int32_t> kPlacedFirst = {1, 3, 5, 4, 2};
};

TEST_F(ResultOrder, APilotWithoutAResultStandsAfterThePlacedPilots)
{
    auto db = NewFile("new.mdb");
    Fill(*db);
    EXPECT_EQ(Order(*db), kPlacedFirst);
}

TEST_F(ResultOrder, AFileMadeBeforeGetsTheOrderWhenItIsOpened)
{
    const QString path = FilePath("older.mdb");
    auto db = NewFile("older.mdb");
    Fill(*db);
    db->CloseDB();
    const QString fromTemplate = ViewText(path);
    MakeOlder(path);
    ASSERT_NE(ViewText(path), fromTemplate);

    // Where the file may not be written it is read as it is.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    db->OpenDB();
    EXPECT_EQ(Order(*db), QList<int32_t>({2, 1, 3, 5, 4}));
    db->CloseDB();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    db->OpenDB();
    EXPECT_EQ(Order(*db), kPlacedFirst);
    db->CloseDB();
    EXPECT_EQ(ViewText(path), fromTemplate);
    // Opened again, the file is left as it is.
    const QByteArray bytes = Contents(path);
    db->OpenDB();
    db->CloseDB();
    EXPECT_TRUE(Contents(path) == bytes);
}

// The penalties of a list are those the scoring takes: a bonus kept by a pilot without a flight
// is none, and so is a penalty kept in a task scored directly (the second task, scored directly
// after it was computed), in a new file and in one made before, whose query is mended when it is
// opened.
TEST_F(ResultOrder, APilotWithoutAFlightIsListedWithoutThePenaltyHeKeeps)
{
    const QString path = FilePath("penalties.mdb");
    auto db = NewFile("penalties.mdb");
    Fill(*db);
    db->DatabaseObject().Execute(
        QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasResultsType) VALUES (2, 'Day 2', 'DIRECT')"));
    db->DatabaseObject().Execute(QStringLiteral(
        "INSERT INTO tblResult (pilPk, tasPk, resStatus, resDirectScore) VALUES (1, 2, 'DF', 900), (3, 2, 'DF', 500)"));
    db->DatabaseObject().Execute(QStringLiteral(
        "UPDATE tblResult SET resPenaltyType = 1, resPenaltyValue = CASE pilPk WHEN 3 THEN 20 ELSE -50 END, "
        "resComment = CASE pilPk WHEN 5 THEN 'Left early' END"));
    const auto listed = [&] {
        Dao::Recordset rs = db->DatabaseObject().OpenRecordset(
            QStringLiteral("SELECT tasPk, pilPk, resPenaltyValue FROM rptResultComment ORDER BY tasPk"),
            Dao::dbOpenSnapshot);
        QStringList rows;
        for (; !rs.EOF_(); rs.MoveNext())
            rows << QStringLiteral("%1: %2 %3")
                        .arg(CLng(rs.Fields(0).Value()))
                        .arg(CLng(rs.Fields(1).Value()))
                        .arg(CDbl(rs.Fields(2).Value()));
        rs.Close();
        return rows.join(QStringLiteral(", "));
    };
    // The winner and the second keep theirs; the pilot without a result, the late one and the
    // absent one (listed for his comment) take none; in the task scored directly nobody does.
    const QString expected = QStringLiteral("1: 1 -50, 1: 3 20, 1: 5 0");
    EXPECT_EQ(listed(), expected);
    db->CloseDB();

    const QString sql = [&] {
        Dao::Database raw = Dao::OpenDatabase(path);
        Dao::Recordset rs = raw.OpenRecordset(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'rptResultComment'"),
            Dao::dbOpenSnapshot);
        const QString text = CStr(rs.Fields(0).Value());
        rs.Close();
        raw.Execute(QStringLiteral("DROP VIEW rptResultComment"));
        // As the versions before kept it: every kept penalty listed.
        raw.Execute(QString(text).replace(
            QStringLiteral("CASE WHEN COALESCE(UPPER(TRIM(tblResult.resStatus)), '') IN ('', 'NYP', 'ABS', 'DNF') "
                           "OR tblResult.tasPk IN (SELECT tasPk FROM tblTask WHERE tasResultsType = 'DIRECT') "
                           "THEN 0 ELSE COALESCE(tblResult.resPenaltyValue, 0) END"),
            QStringLiteral("COALESCE(tblResult.resPenaltyValue, 0)")));
        raw.Close();
        return text;
    }();
    db->OpenDB();
    EXPECT_EQ(listed(), expected);
    db->CloseDB();
    Dao::Database raw = Dao::OpenDatabase(path);
    Dao::Recordset rs = raw.OpenRecordset(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'rptResultComment'"),
        Dao::dbOpenSnapshot);
    EXPECT_EQ(CStr(rs.Fields(0).Value()), sql);
    rs.Close();
    raw.Close();
}

} // namespace

