// A document this very file wrote is read back by its keys, whatever the director corrected
// since: it restores what it holds, never refused for the correction and never doubling a pilot
// or place. Another file's document, a copy's included, is matched by names and IDs as before.
#include "ExchangeFixture.h"

#include <Automation/SafeFile.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

class OwnDocument : public ExchangeFixture {
protected:
    // Anna Berg (number 3), Karl Roth (neither ID nor number), Hans Meier (ID CH-2, number 8), the
    // turnpoint Grüsch (GRU) and one task with a result of each, one with a comment in umlauts.
    static void FillCompetition(const CDatabase& db)
    {
        Exec(db, "UPDATE tblCompetition SET comName = 'Alpen Open'");
        Exec(db, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilIDGlobal, pilNumber) VALUES "
                 "(2, 'Anna', 'Berg', NULL, 3), (5, 'Karl', 'Roth', NULL, NULL), (7, 'Hans', 'Meier', 'CH-2', 8)");
        Exec(db, "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, trnPositionLatitudeDecimal, "
                 "trnPositionLatitudeDirection, trnPositionLongitudeDecimal, trnPositionLongitudeDirection) VALUES "
                 "(4, 'Grüsch', 'GRU', 'GEO', 46.98, 'N', 9.64, 'E')");
        Exec(db, "INSERT INTO tblTask (tasPk, tasName, tasResultsType, tasTaskType, tasNeedsComputing) "
                 "VALUES (1, 'Day 1', 'COMPUTED', 'OPEN', 0)");
        Exec(db, "INSERT INTO tblResult (pilPk, tasPk, resStatus, resComment) VALUES (2, 1, 'NYP', 'früh abgesagt'), "
                 "(5, 1, 'NYP', NULL), (7, 1, 'NYP', NULL)");
    }

    std::unique_ptr<CDatabase> OpenCompetition(const QString& name)
    {
        std::unique_ptr<CDatabase> db = NewFile(name);
        FillCompetition(*db);
        // The competition record is read when the file opens.
        db->CloseDB();
        db->OpenDB();
        return db;
    }

    static std::vector<Row> Pilots(const CDatabase& db)
    {
        return Rows(db, "tblPilot", {"pilPk", "pilFirstName", "pilLastName", "pilIDGlobal", "pilNumber"});
    }
    static std::vector<Row> Turnpoints(const CDatabase& db)
    {
        return Rows(db, "tblTurnpoint", {"trnPk", "trnName", "trnID", "trnPositionLatitudeDecimal"});
    }
    static std::vector<Row> Results(const CDatabase& db)
    {
        return Rows(db, "tblResult", {"pilPk", "tasPk", "resStatus", "resComment"});
    }
    // Reads the pilots of the document: the file's pilot under key 2 keeps his record, and the
    // document's pilot of that key, another person, is added beside him.
    static void ExpectAddedBeside(CDatabase& db, const QString& document, const char* kept, const char* added)
    {
        const modImportXML::ImportCounts counts = db.ImportPilotsFromXML(document, nullptr);
        EXPECT_EQ(counts.Of("tblPilot").added, 1);
        EXPECT_EQ(CStr(Value(db, "SELECT pilLastName FROM tblPilot WHERE pilPk = 2")), kept);
        EXPECT_EQ(CLng(Value(db, "SELECT COUNT(*) FROM tblPilot WHERE pilLastName = ?1", {Variant(added)})), 1);
    }

    static bool TaskMarked(const CDatabase& db)
    {
        return CBool(Value(db, "SELECT tasNeedsComputing FROM tblTask WHERE tasPk = 1"));
    }
};

// The corrections a director makes after an export, how the documents may spell a value, and
// whom the pilot import then tells it changed back.
struct Correction {
    const char* what;
    const char* sql;
    const char* documentFrom; // the document's spelling changed from this ...
    const char* documentTo;   // ... to this
    const char* changed;      // the pilots the import names as changed
};

const Correction kCorrections[] = {
    {"nothing corrected", "", "", "", ""},
    {"Anna Berg is now Berg-Keller", "UPDATE tblPilot SET pilLastName = 'Berg-Keller' WHERE pilPk = 2", "", "",
     "Anna Berg (was Anna Berg-Keller)"},
    {"Karl Roth is Carl", "UPDATE tblPilot SET pilFirstName = 'Carl' WHERE pilPk = 5", "", "",
     "Karl Roth (was Carl Roth)"},
    {"Meier is Meyer", "UPDATE tblPilot SET pilLastName = 'Meyer' WHERE pilPk = 7", "", "",
     "Hans Meier (was Hans Meyer)"},
    {"number 8 is 18", "UPDATE tblPilot SET pilNumber = 18 WHERE pilPk = 7", "", "", "Hans Meier"},
    {"Grüsch is Grüsch Dorf", "UPDATE tblTurnpoint SET trnName = 'Grüsch Dorf' WHERE trnPk = 4", "", "", ""},
    {"the competition renamed", "UPDATE tblCompetition SET comName = 'Alpen Open 2025'", "", "", ""},
    {"the document writes 08 for 8", "", "=\"8\"", "=\"08\"", ""},
};

} // namespace

TEST_F(OwnDocument, TheFilesOwnDocumentsReadBackAfterACorrection)
{
    int n = 0;
    for (const Correction& c : kCorrections) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CDatabase> db = OpenCompetition(QStringLiteral("own-%1.mdb").arg(++n));
        const QString database = FilePath("own.xml"), results = FilePath("results.xml");
        db->ExportDB(database, enumDB4, enumExportXML, nullptr);
        db->ExportTaskResult(results, 1, enumExportXML, nullptr);
        ASSERT_FALSE(db->OwnFileID().isEmpty());
        ASSERT_TRUE(Contents(results).contains(FileIDAttribute(*db)));
        if (*c.documentFrom)
            for (const QString& path : {database, results}) {
                QByteArray bytes = Contents(path);
                ASSERT_TRUE(bytes.contains(c.documentFrom));
                WriteFile(path, bytes.replace(c.documentFrom, c.documentTo));
            }
        const std::vector<Row> pilots = Pilots(*db), resultRows = Results(*db);
        if (*c.sql)
            Exec(*db, QString::fromUtf8(c.sql));
        db->CloseDB(); // the competition record as corrected
        db->OpenDB();
        const std::vector<Row> turnpoints = Turnpoints(*db);

        // The results are taken by the pilots' keys; the comment keeps its umlaut, and since
        // nothing changed, the task stays as it was scored.
        const modTaskXML::TaskResultImport done = db->ImportTaskResultFromXML(results, nullptr);
        EXPECT_EQ(done.replaced, 0);
        EXPECT_EQ(done.unchanged, 3);
        EXPECT_FALSE(TaskMarked(*db));
        EXPECT_EQ(Results(*db), resultRows);

        // An existing turnpoint keeps its name and position; a pilot takes what the document holds.
        db->ImportTurnpointsFromXML(database, nullptr);
        EXPECT_EQ(Turnpoints(*db), turnpoints);
        const modImportXML::ImportCounts counts = db->ImportPilotsFromXML(database, nullptr);
        EXPECT_EQ(counts.Of("tblPilot").added, 0);
        EXPECT_EQ(counts.Of("tblTurnpoint").added, 0);
        EXPECT_EQ(counts.Of("tblPilot").changedNames.join(QStringLiteral("; ")), QString::fromUtf8(c.changed));
        EXPECT_EQ(Pilots(*db), pilots);
        db->ImportDBFromXML(database, nullptr);
        EXPECT_EQ(Pilots(*db), pilots);
        EXPECT_EQ(Turnpoints(*db), turnpoints);
        EXPECT_EQ(Results(*db), resultRows);
        EXPECT_EQ(CStr(Value(*db, "SELECT comName FROM tblCompetition")), "Alpen Open");
    }
}

// Another file's keys name anything: its pilot under Anna Berg's key is another person, added
// beside her, and its results are refused as another competition's.
TEST_F(OwnDocument, AnotherFilesDocumentsKeepTheRuleOfNames)
{
    std::unique_ptr<CDatabase> own = OpenCompetition("own.mdb");
    std::unique_ptr<CDatabase> other = OpenCompetition("other.mdb");
    Exec(*other, "UPDATE tblPilot SET pilFirstName = 'Zoe', pilLastName = 'Zimmer', pilNumber = 30 WHERE pilPk = 2");
    const QString database = FilePath("other.xml"), results = FilePath("other-results.xml");
    other->ExportDB(database, enumDB4, enumExportXML, nullptr);
    other->ExportTaskResult(results, 1, enumExportXML, nullptr);
    own->ExportDB(FilePath("own.xml"), enumDB4, enumExportXML, nullptr);
    ASSERT_NE(own->OwnFileID(), other->OwnFileID());

    ExpectRefusedUnchanged(*own, own->Path(), [&] { own->ImportTaskResultFromXML(results, nullptr); },
                           enumErrorImportXML, "written from another competition file");
    ExpectAddedBeside(*own, database, "Berg", "Zimmer");
}

// A key of the file names one record for its life, but an import of another file's document may
// have given a deleted pilot's key to someone else: the file's own document then finds its pilot
// by names, and the other keeps his record.
TEST_F(OwnDocument, AKeyGivenToAnotherPilotSinceIsMatchedByNames)
{
    std::unique_ptr<CDatabase> db = OpenCompetition("own.mdb");
    const QString document = FilePath("own.xml");
    db->ExportDB(document, enumDB4, enumExportXML, nullptr);
    Exec(*db, "DELETE FROM tblResult WHERE pilPk = 2");
    Exec(*db, "UPDATE tblPilot SET pilFirstName = 'Zoe', pilLastName = 'Zimmer', pilNumber = 30 WHERE pilPk = 2");
    ExpectAddedBeside(*db, document, "Zimmer", "Berg");
}

// A copy of the file on disk is a file of its own: after the two are edited apart, the pilot the
// copy added under a key is not the one the original added under the same key. The program's own
// compaction keeps the file's ID, so its documents stay its own.
TEST_F(OwnDocument, ACopyOnDiskIsAnotherFile)
{
    std::unique_ptr<CDatabase> original = OpenCompetition("original.mdb");
    EXPECT_TRUE(original->OwnFileID().isEmpty()); // none before its first document
    const QString id = original->DocumentFileID();
    ASSERT_FALSE(id.isEmpty());
    original->Compress();
    EXPECT_EQ(original->OwnFileID(), id);
    original->CloseDB();
    ASSERT_TRUE(QFile::copy(FilePath("original.mdb"), FilePath("copy.mdb")));
    original->OpenDB();
    EXPECT_EQ(original->OwnFileID(), id);

    CDatabase copy;
    copy.setPath(FilePath("copy.mdb"));
    copy.OpenDB();
    EXPECT_TRUE(copy.OwnFileID().isEmpty());
    Exec(*original, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (8, 'Otto', 'Huber')");
    Exec(copy, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (8, 'Fritz', 'Kunz')");
    const QString document = FilePath("copy.xml");
    copy.ExportDB(document, enumDB4, enumExportXML, nullptr);
    const QString copyID = copy.OwnFileID();
    EXPECT_FALSE(copyID.isEmpty());
    EXPECT_NE(copyID, id);
    copy.CloseDB();
    original->ImportPilotsFromXML(document, nullptr);
    EXPECT_EQ(CStr(Value(*original, "SELECT pilLastName FROM tblPilot WHERE pilPk = 8")), "Huber");
    EXPECT_EQ(CLng(Value(*original, "SELECT COUNT(*) FROM tblPilot WHERE pilLastName = 'Kunz'")), 1);

    // The copy opened again keeps the ID it took.
    copy.OpenDB();
    EXPECT_EQ(copy.OwnFileID(), copyID);
    copy.CloseDB();
}

// The file reached through a link (one that climbs with ".." inside a linked folder) or a hard
// link is the file itself: its documents are its own under every name.
TEST_F(OwnDocument, AFileReachedThroughALinkIsTheFileItself)
{
    OpenCompetition("own.mdb")->CloseDB();
    ASSERT_TRUE(QDir().mkpath(FilePath("links")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../own.mdb"), FilePath("links/own-link.mdb")));
    ASSERT_TRUE(QFile::link(FilePath("links"), FilePath("via")));
    ASSERT_EQ(::link(QFile::encodeName(FilePath("own.mdb")).constData(),
                     QFile::encodeName(FilePath("hard.mdb")).constData()),
              0);
    QString id;
    for (const char* name : {"via/own-link.mdb", "hard.mdb", "own.mdb"}) {
        SCOPED_TRACE(name);
        CDatabase reached;
        reached.setPath(FilePath(name));
        reached.OpenDB();
        const QString document = FilePath("pilots.xml");
        reached.ExportDB(document, enumDB4, enumExportXML, nullptr);
        if (id.isEmpty())
            id = reached.OwnFileID();
        EXPECT_EQ(reached.OwnFileID(), id);
        Exec(reached, "UPDATE tblPilot SET pilLastName = 'Berg-Keller' WHERE pilPk = 2");
        const modImportXML::ImportCounts counts = reached.ImportPilotsFromXML(document, nullptr);
        EXPECT_EQ(counts.Of("tblPilot").added, 0);
        EXPECT_EQ(CStr(Value(reached, "SELECT pilLastName FROM tblPilot WHERE pilPk = 2")), "Berg");
        reached.CloseDB();
    }
    EXPECT_FALSE(id.isEmpty());
}

// A file made before the ID gets one with its first document where it may be written; one this
// copy cannot write has none, and its documents carry none. A document as stored, made for a new
// file, carries none either.
TEST_F(OwnDocument, AnOlderFileGetsItsIDWhereItMayBeWritten)
{
    std::unique_ptr<CDatabase> db = OpenCompetition("older.mdb");
    db->CloseDB();
    {
        Dao::Database raw = Dao::OpenDatabase(FilePath("older.mdb"));
        raw.Execute(QStringLiteral("ALTER TABLE tblDatabaseInfo DROP COLUMN dbiFileNode"));
        raw.Execute(QStringLiteral("ALTER TABLE tblDatabaseInfo DROP COLUMN dbiFileID"));
        raw.Close();
    }
    QFile::setPermissions(FilePath("older.mdb"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    db->OpenDB();
    EXPECT_TRUE(db->OwnFileID().isEmpty());
    const QString document = FilePath("older.xml");
    db->ExportDB(document, enumDB4, enumExportXML, nullptr);
    EXPECT_FALSE(Contents(document).contains("FileID"));
    db->CloseDB();

    QFile::setPermissions(FilePath("older.mdb"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    db->OpenDB();
    db->ExportDB(document, enumDB4, enumExportXML, nullptr, true);
    EXPECT_FALSE(Contents(document).contains("FileID"));
    EXPECT_TRUE(db->OwnFileID().isEmpty());
    db->ExportDB(document, enumDB4, enumExportXML, nullptr);
    const QString id = db->OwnFileID();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_TRUE(Contents(document).contains(("<VEXAL FileID=\"" + id + "\"").toUtf8()));
    db->CloseDB();
    db->OpenDB();
    EXPECT_EQ(db->OwnFileID(), id);
}
