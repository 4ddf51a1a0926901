// Copying records between two files made from the template, under every answer of the
// overwrite question, with conflicts, cancel and a pilot's attribute rows.
#include "../File/DatabaseFixture.h"
#include "Doubles.h"

using namespace Automation;
using namespace VXDatabase;

namespace {

class Merge : public DatabaseFixture {
protected:
    void SetUp() override
    {
        m_source = NewFile("source.mdb");
        m_target = NewFile("target.mdb");
    }

    // Stores a pilot through the record handler with enumOverwriteRaiseError and returns the key
    // it got; sex is always 0, and an empty sponsor is left unset, which Sponsors then reads as
    // nothing after the colon.
    static int32_t AddPilot(CDatabase& db, const QString& first, const QString& last, const Variant& number,
                            const QString& sponsor = QString())
    {
        auto pilot = db.CreateDataObject("doPilot");
        pilot->Fields("pilFirstName")->setValue(Variant(first));
        pilot->Fields("pilLastName")->setValue(Variant(last));
        pilot->Fields("pilSex")->setValue(Variant(int32_t(0)));
        pilot->Fields("pilNumber")->setValue(number);
        if (!sponsor.isEmpty())
            pilot->Fields("pilSponsor")->setValue(Variant(sponsor));
        return db.AddDataObject(*pilot, enumOverwriteRaiseError);
    }

    // Lists every pilot as "last:sponsor", ordered by last name, with a null sponsor giving e.g.
    // "Eck:"; the tests tell from this list which file's version of a pilot was kept.
    QStringList Sponsors(CDatabase& db)
    {
        QStringList out;
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
            "SELECT pilLastName, pilSponsor FROM tblPilot ORDER BY pilLastName", Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            out << CStr(rs.Fields(0).Value()) + ":" + (rs.Fields(1).Value().IsNull() ? QString() : CStr(rs.Fields(1).Value()));
        return out;
    }

    // The target file as the snapshot holds it, opened.
    void OpenTargetAsIn(const QString& snapshot, CDatabase& target)
    {
        // QFile::copy does not overwrite an existing file, so the old target must go first, or the
        // copy fails and the ASSERT ends the case.
        QFile::remove(FilePath("target.mdb"));
        ASSERT_TRUE(QFile::copy(snapshot, FilePath("target.mdb")));
        // The caller's CDatabase is pointed at the fresh copy and opened, so each case starts from
        // the same snapshot whatever the case before it wrote.
        target.setPath(FilePath("target.mdb"));
        target.OpenDB();
    }

    // Format texts for the refusals, picked by position; the first fills as "number Dora Dent 7",
    // the name for the first %s and the clashing number for the second.
    const QStringList messages{"number %s %s", "id %s %s", "turnpoint %s %s"};
    std::unique_ptr<CDatabase> m_source, m_target;
};

TEST_F(Merge, AnswersOfTheOverwriteQuestion)
{
    QList<int32_t> keys;
    keys << AddPilot(*m_source, "Anna", "Alp", Variant(int32_t(1)), "new")
         << AddPilot(*m_source, "Bert", "Berg", Variant(int32_t(2)), "new")
         << AddPilot(*m_source, "Cora", "Cima", Variant(int32_t(3)), "new");
    // Alp and Berg clash with the source's records; Cima does not, so every case should add her as
    // "new".
    AddPilot(*m_target, "Anna", "Alp", Variant(int32_t(1)), "old");
    AddPilot(*m_target, "Bert", "Berg", Variant(int32_t(2)), "old");
    // Closed and copied once, so each case below reopens the same two-pilot target.
    m_target->CloseDB();
    const QString snapshot = FilePath("target-before.mdb");
    ASSERT_TRUE(QFile::copy(FilePath("target.mdb"), snapshot));

    // window tells whether an asker is passed at all, answers are fed to it in turn, asked is who
    // it must have been asked about, and sponsors is what Sponsors must read afterwards.
    struct Case {
        const char* what;
        bool window;
        std::vector<int> answers;
        QStringList asked;
        QStringList sponsors;
    } cases[] = {
        {"no window", false, {}, {}, {"Alp:old", "Berg:old", "Cima:new"}},
        {"no", true, {IAskOverwrite::AnswerNo, IAskOverwrite::AnswerNo}, {"Anna Alp", "Bert Berg"},
         {"Alp:old", "Berg:old", "Cima:new"}},
        {"no to all", true, {IAskOverwrite::AnswerNoAll}, {"Anna Alp"}, {"Alp:old", "Berg:old", "Cima:new"}},
        {"yes to all", true, {IAskOverwrite::AnswerYesAll}, {"Anna Alp"}, {"Alp:new", "Berg:new", "Cima:new"}},
        {"yes, then no", true, {IAskOverwrite::AnswerYes, IAskOverwrite::AnswerNo}, {"Anna Alp", "Bert Berg"},
         {"Alp:new", "Berg:old", "Cima:new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDatabase target;
        ASSERT_NO_FATAL_FAILURE(OpenTargetAsIn(snapshot, target));
        FakeAskOverwrite ask(c.answers);
        FakeProgress progress;
        // The result is 0 in every case, kept records included.
        EXPECT_EQ(target.InsertDataObjectsFrom("doPilot", FilePath("source.mdb"), keys, &progress,
                                               c.window ? &ask : nullptr, messages),
                  0);
        EXPECT_EQ(ask.asked, c.asked);
        // Three keys, so the asker is never told it is a single record.
        EXPECT_FALSE(ask.singleObject);
        EXPECT_EQ(Sponsors(target), c.sponsors);
        EXPECT_FALSE(progress.raise);
        // One report per key, whether it was copied or kept: three keys give 33.3, 66.7 and 100.
        EXPECT_EQ(progress.percents, (std::vector<double>{1.0 / 3 * 100, 2.0 / 3 * 100, 100.0}));
    }
}

// Pasted pilots and turnpoints keep their regions: one of a nation the other file keys otherwise
// is found by the nation's code, and one of no nation that this file lacks is taken along.
TEST_F(Merge, PastedRecordsKeepTheirRegions)
{
    const Dao::Database& source = m_source->DatabaseObject();
    // The source's Austria is moved to key 9000 before its origin and pilot refer to it.
    source.Execute("UPDATE tblNation SET natPk = 9000 WHERE natCode3 = 'AUT'");
    // Origin 51 has no nation; turnpoint 3 keeps the template's origin 1, which the target reads
    // back as "- Waypoint import".
    source.Execute("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (50, 9000, 'Tirol'), (51, NULL, 'Jura Nord')");
    source.Execute("INSERT INTO tblTurnpoint (trnPk, trnID, trnName, trnPositionType, oriPk) VALUES "
                   "(1, 'T1', 'Telfs', 'GEO', 50), (2, 'J1', 'Jougne', 'GEO', 51), (3, 'W1', 'Fiesch', 'GEO', 1)");
    // A null number, so no number can clash.
    const int32_t pilot = AddPilot(*m_source, "Anna", "Alp", Variant::Null());
    // AddPilot sets no region, so origin 50 is written straight into the source row.
    source.Execute(QStringLiteral("UPDATE tblPilot SET oriPk = 50 WHERE pilPk = %1").arg(pilot));
    m_target->InsertDataObjectsFrom("doTurnpoint", FilePath("source.mdb"), {1, 2, 3}, nullptr, nullptr, messages);
    m_target->InsertDataObjectsFrom("doPilot", FilePath("source.mdb"), {pilot}, nullptr, nullptr, messages);
    // Lists each row as "name: nation region", with "-" for a missing nation or region; %1 is the
    // table, %2 its name column.
    const auto regions = [&](const char* table, const char* name) {
        QStringList out;
        Dao::Recordset rs = m_target->DatabaseObject().OpenRecordset(
            QStringLiteral("SELECT %2 || ': ' || IFNULL(n.natCode3, '-') || ' ' || IFNULL(o.oriRegion, '-') FROM %1 r "
                           "LEFT JOIN tblOrigin o ON o.oriPk = r.oriPk LEFT JOIN tblNation n ON n.natPk = o.natPk "
                           "ORDER BY %2")
                .arg(QLatin1String(table), QLatin1String(name)),
            Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            out << CStr(rs.Fields(0).Value());
        return out;
    };
    EXPECT_EQ(regions("tblTurnpoint", "trnName"),
              (QStringList{"Fiesch: - Waypoint import", "Jougne: - Jura Nord", "Telfs: AUT Tirol"}));
    EXPECT_EQ(regions("tblPilot", "pilLastName"), QStringList{"Alp: AUT Tirol"});
}

TEST_F(Merge, ASingleRecordOffersOnlyYesAndNo)
{
    const QList<int32_t> keys{AddPilot(*m_source, "Anna", "Alp", Variant(int32_t(1)), "new")};
    AddPilot(*m_target, "Anna", "Alp", Variant(int32_t(1)), "old");
    FakeAskOverwrite ask({IAskOverwrite::AnswerYes});
    m_target->InsertDataObjectsFrom("doPilot", FilePath("source.mdb"), keys, nullptr, &ask, messages);
    // A one-key copy sets singleObject, unlike the three keys of AnswersOfTheOverwriteQuestion.
    EXPECT_TRUE(ask.singleObject);
    EXPECT_EQ(Sponsors(*m_target), QStringList{"Alp:new"});
}

TEST_F(Merge, ATakenPilotNumberIsToldNotStored)
{
    const QList<int32_t> keys{AddPilot(*m_source, "Dora", "Dent", Variant(int32_t(7))),
                              AddPilot(*m_source, "Emil", "Eck", Variant(int32_t(8)))};
    // Number 7 is taken in the target by another pilot, so Dora clashes by number alone while
    // Emil's 8 is free.
    AddPilot(*m_target, "Xaver", "Xylo", Variant(int32_t(7)));
    FakeMessageBox box;
    m_target->InsertDataObjectsFrom("doPilot", FilePath("source.mdb"), keys, nullptr, nullptr, messages, &box);
    // Only Dora is refused, through the box with the program's title and an exclamation style;
    // Emil is copied without a word.
    EXPECT_EQ(box.shown, QStringList{"number Dora Dent 7"});
    EXPECT_EQ(box.titles, QStringList{"VXDatabase"});
    EXPECT_EQ(box.styles, std::vector<int>{vbExclamation});
    EXPECT_EQ(Sponsors(*m_target), (QStringList{"Eck:", "Xylo:"}));
}

// A pilot of the other file whom this file holds twice alike is copied over neither; where the
// two hold no ID or birthday that tells them apart, the refusal says so instead of asking the
// other file for what would not tell.
TEST_F(Merge, APilotHeldTwiceAlikeIsRefusedSayingWhatWouldTell)
{
    // Appends three texts after the first three, so the tie and "untold" refusals have formats.
    const QStringList tieMessages = messages + QStringList{"pilot tie %s %s", "turnpoint tie %s %s", "untold %s %s"};
    const int32_t huber = AddPilot(*m_source, "Karl", "Huber", Variant::Null());
    const int32_t egger = AddPilot(*m_source, "Karl", "Egger", Variant::Null());
    // Written by SQL, past the record handler: two Hubers who differ only in pilIDGlobal.
    for (const char* id : {"AT-1", "AT-2"})
        m_target->DatabaseObject().Execute(
            QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName, pilSex, pilIDGlobal) VALUES ('Karl', 'Huber', 0, '%1')")
                .arg(QLatin1String(id)));
    // Two Eggers alike in everything, with no ID, which gives the "untold" refusal.
    for (int i = 0; i < 2; ++i)
        m_target->DatabaseObject().Execute(
            "INSERT INTO tblPilot (pilFirstName, pilLastName, pilSex) VALUES ('Karl', 'Egger', 0)");
    const struct {
        int32_t key;
        QStringList shown;
    } cases[] = {
        {huber, {"pilot tie Karl Huber Karl Huber (ID AT-1) or Karl Huber (ID AT-2)"}},
        {egger, {"untold Karl Egger Karl Egger or Karl Egger"}},
    };
    for (const auto& c : cases) {
        FakeMessageBox box;
        m_target->InsertDataObjectsFrom("doPilot", FilePath("source.mdb"), {c.key}, nullptr, nullptr, tieMessages, &box);
        EXPECT_EQ(box.shown, c.shown);
    }
    EXPECT_EQ(Sponsors(*m_target), (QStringList{"Egger:", "Egger:", "Huber:", "Huber:"})) << "nothing copied";
    // Two records of one person, as only an older file holds them, are not left for the file check.
    m_target->DatabaseObject().Execute("DELETE FROM tblPilot WHERE pilLastName = 'Egger'");
}

TEST_F(Merge, AnEqualGliderIsKeptWithoutAWord)
{
    auto glider = m_source->CreateDataObject("doGlider");
    glider->Fields("manName")->setValue(Variant("Maker"));
    glider->Fields("gliName")->setValue(Variant("Wing"));
    const int32_t key = m_source->AddDataObject(*glider, enumOverwriteRaiseError);
    // The key is cleared so the target gives its own; maker and name stay equal to the source's.
    glider->Fields("gliPk")->setValue(Variant::Null());
    m_target->AddDataObject(*glider, enumOverwriteRaiseError);
    FakeAskOverwrite ask({IAskOverwrite::AnswerYes});
    FakeMessageBox box;
    // Asker and box are both passed, yet the equal glider must use neither and leave the target's
    // one row.
    m_target->InsertDataObjectsFrom("doGlider", FilePath("source.mdb"), {key}, nullptr, &ask, messages, &box);
    EXPECT_TRUE(ask.asked.isEmpty());
    EXPECT_TRUE(box.shown.isEmpty());
    EXPECT_EQ(RowCount(*m_target, "tblGlider"), 1);
}

TEST_F(Merge, CancelIsNoticedAtTheNextRecord)
{
    QList<int32_t> keys;
    for (int i = 1; i <= 5; ++i) {
        auto tp = m_source->CreateDataObject("doTurnpoint");
        tp->Fields("trnName")->setValue(Variant(QString("Point %1").arg(i)));
        tp->Fields("trnID")->setValue(Variant(QString("P%1").arg(i)));
        keys << m_source->AddDataObject(*tp, enumOverwriteRaiseError);
    }
    const int before = RowCount(*m_target, "tblTurnpoint");
    FakeProgress progress(2); // clicked while the first record was copied, seen at the second
    EXPECT_EQ(m_target->InsertDataObjectsFrom("doTurnpoint", FilePath("source.mdb"), keys, &progress, nullptr,
                                              messages),
              0);
    // Cancel ends the copy with result 0, not an error; two of five records are stored and
    // progress stops at 40, one report per stored record.
    EXPECT_EQ(RowCount(*m_target, "tblTurnpoint"), before + 2);
    EXPECT_EQ(progress.percents, (std::vector<double>{20, 40}));
}

TEST_F(Merge, APilotIntoACatalogueBringsItsAttributeRows)
{
    // The attribute value is stored first because the pilot's attribute row refers to its key as
    // avaPk, and to the pilot's key as pilPk.
    auto value = m_source->CreateDataObject("doAttributeValue");
    value->Fields("attName")->setValue(Variant("Club"));
    value->Fields("avaValue")->setValue(Variant("Falcons"));
    const int32_t valueKey = m_source->AddDataObject(*value, enumOverwriteRaiseError);
    const int32_t pilot = AddPilot(*m_source, "Fritz", "Falk", Variant(int32_t(9)));
    auto row = m_source->CreateDataObject("doPilotAttribute");
    row->Fields("pilPk")->setValue(Variant(pilot));
    row->Fields("avaPk")->setValue(Variant(valueKey));
    row->Fields("attName")->setValue(Variant("Club"));
    row->Fields("avaValue")->setValue(Variant("Falcons"));
    m_source->AddDataObject(*row, enumOverwriteRaiseError);

    // A file of the catalog kind; the copy into it must bring the pilot's attribute row along,
    // read back below by attribute name and value.
    auto catalog = NewFile("catalog.mdb", enumFileCatalog);
    catalog->InsertDataObjectsFrom("doPilot", FilePath("source.mdb"), {pilot}, nullptr, nullptr, messages);
    Dao::Recordset rs = catalog->DatabaseObject().OpenRecordset(
        "SELECT attName, avaValue FROM doPilotAttribute", Dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(CStr(rs.Fields(0).Value()) + "=" + CStr(rs.Fields(1).Value()), "Club=Falcons");
}

// A thousand pilots, each added to the target as a new row without its table being read: every
// later save still finds what the merge added before it. A pilot of the same names later in the
// source is the one already taken, whatever the answer; the same source merged again adds no one.
TEST_F(Merge, AThousandPilotsMergedFindTheOnesAddedBeforeThem)
{
    // The source, another program's file, holds pilots 5 and 999 twice on purpose.
    LeavesUnsound(QStringLiteral("source.mdb"));
    const Dao::Database& source = m_source->DatabaseObject();
    // Pilots 1 to 1000, each with number equal to its key and sponsor "old".
    source.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                   "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber, pilSponsor) "
                   "SELECT i, 'First' || i, 'Last' || i, i, 'old' FROM n");
    // Keys 1001 and 1002 repeat the names of pilots 5 and 999, with free numbers 2000 and 2001 and
    // sponsor "new".
    source.Execute("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber, pilSponsor) VALUES "
                   "(1001, 'First5', 'Last5', 2000, 'new'), (1002, 'First999', 'Last999', 2001, 'new')");
    QList<int32_t> keys;
    for (int32_t key = 1; key <= 1002; ++key)
        keys << key;
    // The target is still empty; it is closed and copied so each case merges into the same empty
    // file.
    m_target->CloseDB();
    const QString snapshot = FilePath("target-before.mdb");
    ASSERT_TRUE(QFile::copy(FilePath("target.mdb"), snapshot));
    // Lists every target row of one last name as "key number sponsor", joined by ", ", so a second
    // Last5 would show as a second entry.
    const auto pilot = [](CDatabase& db, const char* last) {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
            "SELECT pilPk || ' ' || pilNumber || ' ' || pilSponsor FROM tblPilot WHERE pilLastName = ?1",
            Dao::dbOpenSnapshot, {Variant(last)});
        QStringList rows;
        for (; !rs.EOF_(); rs.MoveNext())
            rows << CStr(rs.Fields(0).Value());
        return rows.join(", ");
    };

    const struct {
        const char* what;
        bool window;
        std::vector<int> answers;
        QStringList asked;
        const char *fifth, *last;
    } cases[] = {
        {"no window", false, {}, {}, "5 5 old", "999 999 old"},
        {"no to all", true, {IAskOverwrite::AnswerNoAll}, {"First5 Last5"}, "5 5 old", "999 999 old"},
        {"yes to all", true, {IAskOverwrite::AnswerYesAll}, {"First5 Last5"}, "5 2000 new", "999 2001 new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDatabase target;
        ASSERT_NO_FATAL_FAILURE(OpenTargetAsIn(snapshot, target));
        FakeAskOverwrite ask(c.answers);
        FakeMessageBox box;
        target.InsertDataObjectsFrom("doPilot", FilePath("source.mdb"), keys, nullptr, c.window ? &ask : nullptr,
                                     messages, &box);
        EXPECT_EQ(ask.asked, c.asked);
        EXPECT_TRUE(box.shown.isEmpty()) << box.shown.join('\n').toStdString();
        // 1000 rows in every case: the two repeats are merged into pilots 5 and 999 and never
        // added.
        EXPECT_EQ(RowCount(target, "tblPilot"), 1000);
        EXPECT_EQ(pilot(target, "Last5"), c.fifth);
        EXPECT_EQ(pilot(target, "Last999"), c.last);

        // Merged again, every pilot clashes; the first is asked about, "no to all" keeps all the
        // rest, and nothing is added.
        FakeAskOverwrite again({IAskOverwrite::AnswerNoAll});
        target.InsertDataObjectsFrom("doPilot", FilePath("source.mdb"), keys, nullptr, &again, messages, &box);
        EXPECT_EQ(again.asked, QStringList{"First1 Last1"});
        EXPECT_EQ(RowCount(target, "tblPilot"), 1000);
        // Closed before the next case removes and replaces target.mdb.
        target.CloseDB();
    }
}

TEST_F(Merge, AMissingSourceFailsWithTheOpenError)
{
    // A source path that does not exist fails with enumErrorOpen.
    EXPECT_VB_ERROR(m_target->InsertDataObjectsFrom("doPilot", FilePath("none.mdb"), {1}, nullptr, nullptr, messages),
                    enumErrorOpen);
}

} // namespace
