// The life of a database file: creation from the template, opening, closing with the
// catalogue's closing date, compaction and renaming, and the file-type check.
#include "DatabaseFixture.h"

#include <sys/stat.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

using DatabaseFile = DatabaseFixture;

TEST_F(DatabaseFile, CreateGivesTheRequestedKindAndVersion)
{
    auto competition = NewFile("c.mdb", enumFileCompetition);
    EXPECT_EQ(competition->FileType(), enumFileCompetition);
    EXPECT_EQ(competition->DBVersionFile(), 600);
    EXPECT_EQ(CLng(competition->CompetitionObject()->Fields("comPk")->Value()), 1);
    competition->CloseDB();
    EXPECT_NE(CompetitionColumn(FilePath("c.mdb"), "comDateTo"), Variant(Today()));

    auto catalog = NewFile("k.mdb", enumFileCatalog);
    EXPECT_EQ(catalog->FileType(), enumFileCatalog);
    EXPECT_EQ(catalog->CompetitionObject()->Fields("comDateFrom")->Value(), Variant(Today()));
    EXPECT_EQ(catalog->CompetitionObject()->Fields("comDateTo")->Value(), Variant(Today()));
}

// A file made before the start numbers had their index gets it, as a new file has it, the first
// time it is opened; its rows, kind and version stay, and a file that has it is not written to
// when it is opened.
TEST_F(DatabaseFile, AFileWithoutTheSearchIndexesGetsThemWhenOpened)
{
    const QString path = FilePath("older.mdb");
    const auto indexes = [&path] { return SearchIndexStatements(path); };
    auto db = NewFile("older.mdb");
    for (const char* name : {"Berg", "Moser"}) {
        CDataObjectPtr pilot = db->CreateDataObject(QStringLiteral("doPilot"));
        pilot->Fields("pilFirstName")->setValue(Variant("Anna"));
        pilot->Fields("pilLastName")->setValue(Variant(name));
        db->AddDataObject(*pilot, enumOverwriteRaiseError);
    }
    const QString rows = TableDump(*db);
    db->CloseDB();
    const QStringList fromTemplate = indexes();
    ASSERT_EQ(fromTemplate.size(), 1);
    {
        Dao::Database raw = Dao::OpenDatabase(path);
        raw.Execute(QStringLiteral("DROP INDEX idxPilotNumber"));
        raw.Close();
    }
    ASSERT_TRUE(indexes().isEmpty());

    db->OpenDB();
    EXPECT_EQ(TableDump(*db), rows);
    EXPECT_EQ(db->FileType(), enumFileCompetition);
    EXPECT_EQ(db->DBVersionFile(), 600);
    db->CloseDB();
    EXPECT_EQ(indexes(), fromTemplate);

    const QByteArray bytes = Contents(path);
    db->OpenDB();
    db->CloseDB();
    EXPECT_TRUE(Contents(path) == bytes);
}

TEST_F(DatabaseFile, CreateReplacesAFileOnlyWhenItSucceeds)
{
    const QString path = FilePath("old.mdb");
    WriteFile(path, "an older file");
    CDatabase db;
    EXPECT_VB_ERROR(db.Create(path, m_dir.filePath("no-templates-here"), enumFileCompetition), enumErrorCreate);
    EXPECT_EQ(Contents(path), "an older file");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"old.mdb"}); // no scratch file left

    db.Create(path, TemplateDir(), enumFileCompetition);
    db.OpenDB();
    EXPECT_EQ(db.FileType(), enumFileCompetition);
}

// A new file has the permissions this user's new files get, whatever the template's are: a
// template installed read-only, or 0644 in a folder a group shares with umask 002, gave a file
// the group could not write. A file it replaces keeps its own.
TEST_F(DatabaseFile, CreateGivesTheModeOfTheUsersUmaskAndAReplacedFileKeepsItsOwn)
{
    const QString templates = m_dir.filePath("templates");
    ASSERT_TRUE(QDir().mkpath(templates));
    const QString copy = templates + "/" + CDatabase::TemplateFileName;
    ASSERT_TRUE(QFile::copy(TemplateDir() + "/" + CDatabase::TemplateFileName, copy));
    ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), 0444), 0);
    const auto mode = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    const struct {
        mode_t umask;
        const char* existing; // the mode of a file there before, or none
        unsigned expected;
    } cases[] = {
        {022, nullptr, 0644},
        {002, nullptr, 0664},
        {077, nullptr, 0600},
        {002, "0640", 0640},
    };
    const mode_t before = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", existing "
                                        << (c.existing ? c.existing : "none"));
        const QString path = FilePath("new.mdb");
        QFile::remove(path);
        if (c.existing) {
            WriteFile(path, "an older file");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(QByteArray(c.existing).toUInt(nullptr, 8))), 0);
        }
        ::umask(c.umask);
        CDatabase db;
        db.Create(path, templates, enumFileCompetition);
        ::umask(022);
        EXPECT_EQ(mode(path), c.expected);
        db.OpenDB();
        EXPECT_EQ(db.FileType(), enumFileCompetition);
        db.CloseDB();
    }
    ::umask(before);
}

// A changed catalogue closes with today as the date of its last change. One made write-protected
// after its change was saved closes without a word: the change is in the file, only the date
// could not follow it.
TEST_F(DatabaseFile, ModifiedCatalogueGetsTodayAsClosingDate)
{
    struct Case {
        const char* name;
        bool change;
        bool protectBeforeClose;
    };
    for (const Case& c : {Case{"unchanged", false, false}, Case{"changed", true, false},
                          Case{"changed, then write-protected", true, true}}) {
        SCOPED_TRACE(c.name);
        const QString path = FilePath(QString::fromLatin1(c.name) + QStringLiteral(".mdb"));
        {
            auto db = NewFile(QFileInfo(path).fileName(), enumFileCatalog);
            db->DatabaseObject().Execute("UPDATE tblCompetition SET comDateTo = ?1", {Variant(DateSerial(2001, 2, 3))});
            db->CloseDB();
        }
        CDatabase db;
        db.setPath(path);
        db.OpenDB();
        if (c.change) {
            auto glider = db.CreateDataObject("doGlider");
            glider->Fields("gliName")->setValue(Variant("Sport 2"));
            db.AddDataObject(*glider, 2);
            db.OpenDB(); // already open: the change is still noted
        }
        if (c.protectBeforeClose)
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        EXPECT_NO_THROW(db.CloseDB());
        EXPECT_FALSE(db.IsOpen());
        const bool dated = c.change && !c.protectBeforeClose;
        EXPECT_EQ(CompetitionColumn(path, "comDateTo"), Variant(dated ? Today() : DateSerial(2001, 2, 3)));
        db.OpenDB();
        EXPECT_EQ(RowCount(db, "tblGlider"), c.change ? 1 : 0) << "the saved change stays";
        db.CloseDB();
    }
}

TEST_F(DatabaseFile, CloseOnAClosedFileFails)
{
    CDatabase db;
    db.setPath(FilePath("none.mdb"));
    EXPECT_VB_ERROR(db.CloseDB(), enumErrorClose);
}

TEST_F(DatabaseFile, CompressReturnsToTheStateItFound)
{
    auto db = NewFile("c.mdb");
    auto task = db->CreateDataObject("doTask");
    task->Fields("tasName")->setValue(Variant("Day 1"));
    const int32_t key = db->AddDataObject(*task, 2);
    db->Compress();
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(CStr(db->GetDataObject("doTask", key)->Fields("tasName")->Value()), "Day 1");
    db->CloseDB();
    db->Compress();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"c.mdb"});
}

TEST_F(DatabaseFile, CompressNeverLosesTheOnlyCopy)
{
    // A file that cannot be compacted stays as it was: no file the program opens.
    const QString broken = FilePath("broken.mdb");
    LeavesUnsound(broken.section('/', -1));
    WriteFile(broken, "not a database");
    CDatabase db;
    db.setPath(broken);
    EXPECT_VB_ERROR(db.Compress(), enumErrorCompress);
    EXPECT_EQ(Contents(broken), "not a database");

    // With the database gone, a copy left by an earlier failure is left alone.
    const QString path = FilePath("c.mdb");
    NewFile("c.mdb")->CloseDB();
    ASSERT_TRUE(QFile::rename(path, path + "_compressed"));
    CDatabase other;
    other.setPath(path);
    EXPECT_VB_ERROR(other.Compress(), enumErrorCompress);
    EXPECT_TRUE(QFileInfo::exists(path + "_compressed"));
}

TEST_F(DatabaseFile, RenameReplacesTheTargetAndKeepsTheState)
{
    const QString target = FilePath("final.mdb");
    WriteFile(target, "to be replaced");
    auto db = NewFile("scratch.mdb");
    db->Rename(target);
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(db->Path(), target);
    EXPECT_FALSE(QFileInfo::exists(FilePath("scratch.mdb")));
    db->CloseDB();
    db->Rename(FilePath("again.mdb"));
    EXPECT_FALSE(db->IsOpen());
    EXPECT_TRUE(QFileInfo::exists(FilePath("again.mdb")));
    EXPECT_VB_ERROR(db->Rename(FilePath("missing-folder/x.mdb")), enumErrorRename);
    EXPECT_EQ(db->Path(), FilePath("again.mdb"));
}

TEST_F(DatabaseFile, IsValidFileAnswersWithoutRaising)
{
    NewFile("c.mdb")->CloseDB();
    // Text under a file name of the program, to be refused.
    LeavesUnsound(QStringLiteral("text.mdb"));
    WriteFile(FilePath("text.mdb"), "plain text, not a database\n");
    struct Case {
        const char* file;
        int32_t expected;
    } cases[] = {
        {"c.mdb", enumErrorFileWrongType},
        {"text.mdb", enumErrorFileNoVexalMDB},
        {"missing.mdb", enumErrorOpen},
    };
    for (const Case& c : cases) {
        CDatabase db;
        db.setPath(FilePath(c.file));
        EXPECT_EQ(db.IsValidFile(enumFileCatalog), c.expected) << c.file;
        EXPECT_FALSE(db.IsOpen()) << c.file;
    }
    CDatabase db;
    db.setPath(FilePath("c.mdb"));
    EXPECT_EQ(db.IsValidFile(enumFileCompetition), enumErrorOK);
    db.OpenDB();
    EXPECT_EQ(db.IsValidFile(enumFileCompetition), enumErrorOK);
    EXPECT_TRUE(db.IsOpen()); // an open file stays open
}

TEST_F(DatabaseFile, FormulaParametersOfMissingRowsAreEmpty)
{
    auto db = NewFile("c.mdb");
    EXPECT_EQ(db->CompetitionFormulaParameter(4711), "");
    db->DatabaseObject().Execute("INSERT INTO tblFormulaCompetition (forPk, forParameter) VALUES (?1, ?2)",
                                 {Variant(int32_t(3)), Variant("1;2;3")});
    EXPECT_EQ(db->CompetitionFormulaParameter(3), "1;2;3");
    EXPECT_EQ(db->TaskFormulaParameter(3, 99), "");
}

} // namespace
