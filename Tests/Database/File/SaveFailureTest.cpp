// Saves that fail on real files: a grouped run whose commit meets another program's read lock,
// a file the user may only read, and files that are cut short or damaged. Each failure is
// raised with its cause, writes nothing, and leaves the connection able to save again.
#include "DatabaseFixture.h"

#include <Automation/SafeFile.h>
#include <Dao/DaoErrors.h>
#include <EnumError.h>

#include <QDir>
#include <QFile>

#include "ChildProcess.h"
#include "FailingDisk.h"
#include "FullDisk.h"

#include <WriteGroup.h>

#include <cstdio>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

class SaveFailure : public DatabaseFixture {
protected:
    static int32_t AddPilot(CDatabase& db, const QString& lastName)
    {
        auto pilot = db.CreateDataObject("doPilot");
        pilot->Fields("pilFirstName")->setValue(Variant("Anna"));
        pilot->Fields("pilLastName")->setValue(Variant(lastName));
        pilot->Fields("pilSex")->setValue(Variant(int16_t(1)));
        return db.AddDataObject(*pilot, enumOverwriteRaiseError);
    }

    // The last names of the pilots in the file, read by a connection of its own.
    QStringList PilotsInFile(const QString& path)
    {
        CDatabase db;
        db.setPath(path);
        db.OpenDB();
        QStringList names;
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset("SELECT pilLastName FROM tblPilot ORDER BY pilPk",
                                                              Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            names << CStr(rs.Fields(0).Value());
        rs.Close();
        db.CloseDB();
        return names;
    }

    // shelf/c.mdb in a folder the other user reaches, with the pilot "Kept", the folder and the
    // file the user's whom a check runs as (root may write any folder, so such a check runs as
    // another user). The file is made in the test's folder and copied there.
    bool MakeShelfFile(const OtherUserFolder& reachable, uid_t uid, gid_t gid)
    {
        const QString folder = ShelfFolder(reachable);
        const QString path = folder + "/c.mdb";
        if (!QDir().mkdir(folder))
            return false;
        {
            auto db = NewFile("kept.mdb");
            AddPilot(*db, "Kept");
            db->CloseDB();
        }
        if (!QFile::copy(FilePath("kept.mdb"), path))
            return false;
        if (::geteuid() != 0)
            return true;
        return ::chown(QFile::encodeName(folder).constData(), uid, gid) == 0
               && ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
    }

    static QString ShelfFolder(const OtherUserFolder& reachable)
    {
        return QString::fromStdString(reachable.Path()) + "/shelf";
    }

    QString Catalogue()
    {
        auto catalog = NewFile("catalog.mdb", enumFileCatalog);
        auto glider = catalog->CreateDataObject("doGlider");
        glider->Fields("manName")->setValue(Variant("Maker"));
        glider->Fields("gliName")->setValue(Variant("Wing"));
        catalog->AddDataObject(*glider, enumOverwriteRaiseError);
        catalog->CloseDB();
        return FilePath("catalog.mdb");
    }
};

// Another program (a second window, a report tool) holding a read transaction on the file.
class Reader {
public:
    explicit Reader(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM tblPilot;", nullptr, nullptr, nullptr);
    }
    ~Reader() { Release(), sqlite3_close(m_db); }
    void Release() { sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

// The grouped commit cannot get the lock past the busy wait: the run fails with the lock named,
// its records are rolled back, and the next save commits on its own and is in the file after
// reopening, instead of vanishing inside a transaction that stayed open.
TEST_F(SaveFailure, AFailedGroupedCommitRollsBackAndLaterSavesStay)
{
    const QString catalogue = Catalogue();
    auto db = NewFile("c.mdb");
    AddPilot(*db, "Before");
    {
        Reader reader(FilePath("c.mdb"));
        try {
            db->InsertCatalogFrom(catalogue);
            ADD_FAILURE() << "the commit should have met the reader's lock";
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), Dao::errLocked) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains("locked")) << e.Description().toStdString();
        }
        reader.Release();
    }
    EXPECT_EQ(RowCount(*db, "tblGlider"), 0) << "the failed group is rolled back";
    AddPilot(*db, "After");
    db->CloseDB();
    EXPECT_EQ(PilotsInFile(FilePath("c.mdb")), QStringList({"Before", "After"}));
    // The run can be repeated once the file is free.
    db->OpenDB();
    EXPECT_EQ(db->InsertCatalogFrom(catalogue), 0);
    EXPECT_EQ(RowCount(*db, "tblGlider"), 1);
}

// A single save meeting the lock waits, then fails with the lock named and leaves nothing open.
TEST_F(SaveFailure, ASaveMeetingALockFailsAndTheNextOneCommits)
{
    auto db = NewFile("c.mdb");
    {
        Reader reader(FilePath("c.mdb"));
        EXPECT_VB_ERROR(AddPilot(*db, "Locked"), enumErrorAddDataObject);
    }
    AddPilot(*db, "Free");
    db->CloseDB();
    EXPECT_EQ(PilotsInFile(FilePath("c.mdb")), QStringList({"Free"}));
}

// A file the user may only read opens, shows its records, and refuses every save with the
// engine's read-only error, byte for byte unchanged. Root, whom the system lets write it, is
// refused by its mode all the same.
TEST_F(SaveFailure, AReadOnlyFileRefusesSavesAndStaysAsItWas)
{
    const QString path = FilePath("c.mdb");
    {
        auto db = NewFile("c.mdb");
        AddPilot(*db, "Kept");
        db->CloseDB();
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    {
        CDatabase db;
        db.setPath(path);
        db.OpenDB();
        EXPECT_EQ(Automation::DatabaseWriteRefusal(path), QStringLiteral("it is write-protected"));
        ExpectRefusedUnchanged(db, path, [&] { AddPilot(db, "Refused"); }, enumErrorAddDataObject,
                               "can be read but not written here (it is write-protected)");
        EXPECT_EQ(RowCount(db, "tblPilot"), 1);
        db.CloseDB();
    }
}

// Every way of writing, inside a transaction and outside, is refused by the engine layer on a file
// this copy may not write, with one numbered error whose text is the sentence the director reads:
// the file and the reason. A file made read-only while it is open is refused too, though root
// could still write it; a copy of it made with VACUUM INTO, how a list is scored, is not.
TEST_F(SaveFailure, EveryWriteOnAFileThisCopyMayNotWriteIsRefusedWithOneSentence)
{
    const QString path = FilePath("c.mdb");
    {
        auto db = NewFile("c.mdb");
        AddPilot(*db, "Kept");
        db->CloseDB();
    }
    const struct Write {
        const char* name;
        std::function<void(Dao::Database&)> run;
    } writes[] = {
        {"Execute", [](Dao::Database& db) { db.Execute(QStringLiteral("UPDATE tblPilot SET pilLastName = 'Changed'")); }},
        {"AddNew and Update",
         [](Dao::Database& db) {
             Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblPilot"), Dao::dbOpenDynaset);
             rs.AddNew();
             rs.Fields("pilLastName").setValue(Variant("Added"));
             rs.Update();
         }},
        {"Edit and Update",
         [](Dao::Database& db) {
             Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblPilot"), Dao::dbOpenDynaset);
             rs.Edit();
             rs.Fields("pilLastName").setValue(Variant("Edited"));
             rs.Update();
         }},
        {"Delete",
         [](Dao::Database& db) {
             Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblPilot"), Dao::dbOpenDynaset);
             rs.Delete();
         }},
    };
    for (const bool madeReadOnlyWhileOpen : {false, true}) {
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (!madeReadOnlyWhileOpen) {
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        CDatabase db;
        db.setPath(path);
        db.OpenDB();
        if (madeReadOnlyWhileOpen) {
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        Dao::Database engine = db.DatabaseObject();
        for (const Write& write : writes) {
            for (const bool inTransaction : {false, true}) {
                SCOPED_TRACE(std::string(write.name) + (inTransaction ? ", in a transaction" : "")
                             + (madeReadOnlyWhileOpen ? ", made read-only while open" : ""));
                ExpectRefusedUnchanged(db, path,
                                       [&] {
                                           std::optional<Dao::Transaction> transaction;
                                           if (inTransaction)
                                               transaction.emplace(engine);
                                           write.run(engine);
                                       },
                                       Dao::errFileNotWritable,
                                       QStringLiteral("Nothing was changed: the database file '%1' can be read but not "
                                                      "written here (it is write-protected).")
                                           .arg(QFileInfo(path).absoluteFilePath()));
            }
        }
        const QString copy = FilePath(madeReadOnlyWhileOpen ? "copy2.mdb" : "copy1.mdb");
        engine.Execute(QStringLiteral("VACUUM INTO ?1"), {Variant(copy)});
        EXPECT_EQ(PilotsInFile(copy), QStringList({"Kept"}));
        db.CloseDB();
    }
    EXPECT_EQ(PilotsInFile(path), QStringList({"Kept"}));
}

// A folder the user may not write, around a file the user may: the engine cannot make its
// journal beside the file, and the refusal names the folder as the cause, not the file. Root
// may write any folder, so the save runs as another user.
TEST_F(SaveFailure, AFolderThatCannotBeWrittenIsNamedAsTheCauseOfARefusedSave)
{
    SKIP_WITHOUT_OTHER_USER_FOLDER(uid, gid, reachable);
    const QString folder = ShelfFolder(reachable);
    const QString path = folder + "/c.mdb";
    ASSERT_TRUE(MakeShelfFile(reachable, uid, gid));
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    const QByteArray before = Contents(path);
    const int answer = InChild(
        [&] {
            CDatabase db;
            db.setPath(path);
            try {
                db.OpenDB();
            } catch (const Error&) {
                return 1;
            }
            if (!Automation::DatabaseWriteRefusal(path).contains(QStringLiteral("folder '%1'").arg(folder)) || !db.ReplaceRefusal().contains(folder))
                return 4;
            try {
                AddPilot(db, "Refused");
                return 2;
            } catch (const Error& e) {
                if (!e.Description().contains(QStringLiteral("folder '%1'").arg(folder))) {
                    std::fprintf(stderr, "%s\n", e.Description().toLocal8Bit().constData());
                    return 3;
                }
            }
            db.CloseDB();
            return 0;
        },
        30, true);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(answer, 0) << "1: not opened, 2: saved, 3: the folder is not named, 4: not told before the save";
    EXPECT_TRUE(Contents(path) == before);
    EXPECT_EQ(PilotsInFile(path), QStringList({"Kept"}));
    SoundFiles::ExpectSound(folder);
}

// A folder closed to this user in the middle of a compaction, once the copy is whole: the file
// stays as it was and open, the failure names the folder instead of the engine's disk error, the
// copy and its journal beside it are emptied at once (the folder keeps their names), and the
// close removes them once the folder may be written again. Root may write any folder, so the
// compaction runs as another user.
TEST_F(SaveFailure, AFolderClosedDuringACompactionIsNamedAndLeavesNoCopyOfTheFile)
{
    SKIP_WITHOUT_OTHER_USER_FOLDER(uid, gid, reachable);
    const QString folder = ShelfFolder(reachable);
    const QString path = folder + "/c.mdb";
    ASSERT_TRUE(MakeShelfFile(reachable, uid, gid));
    const QByteArray before = Contents(path);
    const auto copies = [&] {
        return QDir(folder).entryList({QStringLiteral("c.mdb.compact-*")}, QDir::Files | QDir::Hidden);
    };
    const int answer = InChild(
        [&] {
            CDatabase db;
            db.setPath(path);
            db.OpenDB();
            CDatabase::SetCompressStepWatch([&](CDatabase::CompressStep step, CDatabase&) {
                if (step != CDatabase::CompressStep::Replacement)
                    return;
                // The engine's journal of the copy, as a write cut off by the closed folder leaves it.
                for (const QString& name : copies()) {
                    QFile journal(folder + "/" + name + "-journal");
                    if (journal.open(QIODevice::WriteOnly))
                        journal.write(QByteArray(4096, 'j'));
                }
                ::chmod(QFile::encodeName(folder).constData(), 0555);
            });
            try {
                db.Compress();
                return 2;
            } catch (const Error& e) {
                const QString cause = InnermostCause(e).Description();
                if (!cause.contains(QStringLiteral("folder '%1'").arg(folder)) || cause.contains("disk I/O")) {
                    std::fprintf(stderr, "%s\n", e.Description().toLocal8Bit().constData());
                    return 3;
                }
            }
            CDatabase::SetCompressStepWatch({});
            if (!db.IsOpen())
                return 4;
            const QStringList kept = copies();
            if (kept.size() != 2)
                return 5;
            for (const QString& name : kept)
                if (QFileInfo(folder + "/" + name).size() != 0)
                    return 6;
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            db.CloseDB();
            return copies().isEmpty() ? 0 : 7;
        },
        30, true);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(answer, 0) << "2: compacted, 3: the folder is not named, 4: the file is closed, "
                            "5: not the copy and its journal kept, 6: a kept copy is not empty, 7: the close kept them";
    EXPECT_TRUE(copies().isEmpty()) << copies().join(' ').toStdString();
    EXPECT_TRUE(Contents(path) == before);
    EXPECT_EQ(PilotsInFile(path), QStringList({"Kept"}));
    SoundFiles::ExpectSound(folder);
}

// A file cut short or with a damaged page gives a clear error when it is opened or read, and
// nothing is written to it.
TEST_F(SaveFailure, ATruncatedOrDamagedFileGivesAClearErrorAndIsNotWritten)
{
    const QString original = FilePath("original.mdb");
    {
        auto db = NewFile("original.mdb");
        for (int i = 0; i < 200; ++i)
            AddPilot(*db, QStringLiteral("Pilot %1").arg(i));
        db->CloseDB();
    }
    const QByteArray whole = Contents(original);
    ASSERT_GT(whole.size(), 8192);
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut short", whole.left(whole.size() / 2)},
        {"a page overwritten", [&] {
             QByteArray damaged = whole;
             // The pages after the header and schema: the tables' own b-tree pages.
             for (qsizetype i = whole.size() / 2; i < whole.size() / 2 + 4096; ++i)
                 damaged[i] = char(0xA5);
             return damaged;
         }()},
        {"the header overwritten", [&] {
             QByteArray damaged = whole;
             for (qsizetype i = 0; i < 100; ++i)
                 damaged[i] = char(0x5A);
             return damaged;
         }()},
    };
    // Damaged on purpose: the file need not open when the test is done.
    LeavesUnsound(QStringLiteral("damaged.mdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = FilePath("damaged.mdb");
        QFile::remove(path);
        WriteFile(path, c.bytes);
        CDatabase db;
        db.setPath(path);
        try {
            db.OpenDB();
            RowCount(db, "tblPilot");
            Dao::Recordset rs = db.DatabaseObject().OpenRecordset("SELECT * FROM tblPilot", Dao::dbOpenSnapshot);
            for (; !rs.EOF_(); rs.MoveNext())
                rs.Fields(0).Value();
            rs.Close();
            AddPilot(db, "Written");
            ADD_FAILURE() << "a damaged file was read and written without an error";
        } catch (const Error& e) {
            const QString text = e.Description();
            EXPECT_TRUE(text.contains("corrupt") || text.contains("malformed") || text.contains("no vexal database")
                        || text.contains("Unrecognized database format"))
                << text.toStdString();
        }
        if (db.IsOpen())
            db.CloseDB();
        EXPECT_TRUE(Contents(path) == c.bytes) << "nothing is written to a damaged file";
    }
}

// Filling a data object from a row: a column the row lacks keeps the field's value, but a read
// that fails (no current row) reaches the caller instead of leaving stale values to be saved.
TEST_F(SaveFailure, FillingADataObjectReportsAFailedRead)
{
    auto db = NewFile("c.mdb");
    const int32_t key = AddPilot(*db, "Read");
    const CDataObjectPtr pilot = db->GetDataObject("doPilot", key);
    pilot->Fields("pilFirstName")->setValue(Variant("Changed"));
    Dao::Recordset some = db->DatabaseObject().OpenRecordset(
        "SELECT pilPk, pilLastName FROM tblPilot WHERE pilPk = ?1", Dao::dbOpenSnapshot, {Variant(key)});
    pilot->FillFromDAORecordset(some);
    EXPECT_EQ(CStr(pilot->Fields("pilFirstName")->Value()), "Changed");
    EXPECT_EQ(CStr(pilot->Fields("pilLastName")->Value()), "Read");
    some.MoveNext();
    EXPECT_VB_ERROR(pilot->FillFromDAORecordset(some), Dao::errNoCurrentRecord);
    some.Close();
}

// The folder closed to this user in the middle of a series of saves, the moment one save's
// journal is made: that save and every later one are refused with the sentence naming the folder,
// not the engine's disk error, and none of them is stored. Once the folder may be written again
// the next saves are stored as they are made, with no step of an ended transaction in their
// way, and the close leaves no journal. Root may write any folder, so the saves run as another
// user.
TEST_F(SaveFailure, AFolderClosedDuringASeriesOfSavesIsNamedAndTheSavesAfterItAreStored)
{
    SKIP_WITHOUT_OTHER_USER_FOLDER(uid, gid, reachable);
    const QString folder = ShelfFolder(reachable);
    const QString path = folder + "/c.mdb";
    ASSERT_TRUE(MakeShelfFile(reachable, uid, gid));
    const QByteArray folderName = QFile::encodeName(folder);
    const int answer = InChild(
        [&] {
            CDatabase db;
            db.setPath(path);
            db.OpenDB();
            const auto refusedNamingTheFolder = [&](const std::function<void()>& save) {
                try {
                    save();
                } catch (const Error& e) {
                    const Error cause = InnermostCause(e);
                    if (cause.Number() == Dao::errFileNotWritable
                        && cause.Description().contains(QStringLiteral("folder '%1'").arg(folder)))
                        return true;
                    std::fprintf(stderr, "%s\n", e.Description().toLocal8Bit().constData());
                }
                return false;
            };
            AddPilot(db, "Before");
            // A save whose journal is made before the folder closes, and a grouped one of two
            // records whose first closes it.
            if (!refusedNamingTheFolder([&] {
                    Dao::Transaction save(db.DatabaseObject());
                    db.DatabaseObject().Execute("UPDATE tblPilot SET pilFirstName = 'Changed'");
                    ::chmod(folderName.constData(), 0555);
                    save.Commit();
                }))
                return 1;
            for (const char* name : {"Refused1", "Refused2"}) {
                if (!refusedNamingTheFolder([&] { AddPilot(db, name); }))
                    return 2;
            }
            if (!refusedNamingTheFolder([&] {
                    Dao::Transaction group(db.DatabaseObject());
                    AddPilot(db, "Grouped1");
                    AddPilot(db, "Grouped2");
                    group.Commit();
                }))
                return 3;
            ::chmod(folderName.constData(), 0755);
            try {
                AddPilot(db, "After1");
                Dao::Transaction group(db.DatabaseObject());
                AddPilot(db, "After2");
                AddPilot(db, "After3");
                group.Commit();
            } catch (const Error& e) {
                std::fprintf(stderr, "%s\n", e.Description().toLocal8Bit().constData());
                return 4;
            }
            db.CloseDB();
            return 0;
        },
        30, true);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(answer, 0) << "1: the save when the folder closed, 2: a save after it, 3: a grouped save, 4: a save "
                            "after the folder opened again";
    EXPECT_EQ(PilotsInFile(path), QStringList({"Kept", "Before", "After1", "After2", "After3"}));
    EXPECT_FALSE(QFile::exists(path + "-journal"));
    CDatabase db;
    db.setPath(path);
    db.OpenDB();
    EXPECT_EQ(RowCount(db, "tblPilot WHERE pilFirstName = 'Changed'"), 0);
    db.CloseDB();
}

// A full disk in a grouped run of saves, each in its own nested save as a merge makes them: the
// disk refuses the first save (no room for its journal), or one in the middle of the run (its
// pages reach the file through a small page cache), or the group's commit. Every save from the
// refused one on is refused too, none of them is stored on its own outside the group, and once
// space is freed the same run stores each pilot exactly once; the search keys know the stored
// pilots and hold none of the refused ones.
TEST_F(SaveFailure, AFullDiskRefusesTheWholeGroupAndTheRunAgainStoresEachPilotOnce)
{
    struct Case {
        int cachePages;
        qint64 roomKb;
    };
    constexpr int kPilots = 1500;
    for (const Case& c : {Case{2, 0}, Case{2, 24}, Case{2, 96}, Case{-2000, 48}}) {
        SCOPED_TRACE(testing::Message() << c.cachePages << " pages, " << c.roomKb << " kB left");
        FullDisk disk(1024);
        SKIP_WITHOUT_FULL_DISK(disk);
        const QString path = disk.FilePath("c.mdb");
        const QString source = FilePath(QStringLiteral("kept%1-%2.mdb").arg(c.cachePages).arg(c.roomKb));
        {
            auto db = NewFile(QFileInfo(source).fileName());
            AddPilot(*db, "Kept");
            db->CloseDB();
        }
        ASSERT_TRUE(QFile::copy(source, path));
        CDatabase db;
        db.setPath(path);
        db.OpenDB();
        db.DatabaseObject().Execute(QStringLiteral("PRAGMA cache_size = %1").arg(c.cachePages));
        // The index of the first save refused, -1 when none was.
        const auto run = [&]() {
            int firstRefused = -1;
            WriteGroup group(db.DatabaseObject());
            for (int i = 0; i < kPilots; ++i) {
                bool taken = false;
                try {
                    AddPilot(db, QStringLiteral("Pilot%1").arg(i));
                    taken = true;
                } catch (const Error& e) {
                    const Error cause = InnermostCause(e);
                    EXPECT_EQ(cause.Number(), Dao::errDiskFull) << cause.Description().toStdString();
                    EXPECT_TRUE(cause.Description().contains(path)) << cause.Description().toStdString();
                    if (firstRefused < 0)
                        firstRefused = i;
                } catch (...) {
                    ADD_FAILURE() << "a save raised no error of the program";
                }
                if (firstRefused >= 0 && taken)
                    ADD_FAILURE() << "save " << i << " was taken after save " << firstRefused << " was refused";
                group.Step();
            }
            group.Finish();
            return firstRefused;
        };
        disk.Fill();
        if (c.roomKb > 0) {
            QFile filler(disk.FilePath(".filler"));
            ASSERT_TRUE(filler.resize(filler.size() - c.roomKb * 1024));
        }
        try {
            const int firstRefused = run();
            EXPECT_EQ(firstRefused, 0) << "a save was refused, or none, and the group stored the others";
        } catch (const Error& e) {
            EXPECT_EQ(InnermostCause(e).Number(), Dao::errDiskFull) << e.Description().toStdString();
        }
        // What the last durable step of the group stored stands; nothing else does.
        const QStringList stored = PilotsInFile(path);
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(stored.first(), "Kept");
        for (int i = 1; i < stored.size(); ++i)
            EXPECT_EQ(stored[i], QStringLiteral("Pilot%1").arg(i - 1));

        ASSERT_TRUE(QFile::remove(disk.FilePath(".filler")));
        // The run again adds the pilots not stored; the stored ones are found by their keys.
        for (int i = 0; i < kPilots; ++i) {
            const QString name = QStringLiteral("Pilot%1").arg(i);
            if (i < stored.size() - 1)
                EXPECT_VB_ERROR(AddPilot(db, name), enumErrorRecordsetExists);
            else
                EXPECT_NO_THROW(AddPilot(db, name)) << name.toStdString();
        }
        QStringList expected({"Kept"});
        for (int i = 0; i < kPilots; ++i)
            expected << QStringLiteral("Pilot%1").arg(i);
        EXPECT_EQ(PilotsInFile(path), expected);
        db.CloseDB();
        EXPECT_FALSE(QFile::exists(path + "-journal"));
    }
}

namespace {

// A copy of the file in a folder of its own, the disk a fault is set on.
QString CopyOnDisk(const QString& file, const QString& disk)
{
    const QString path = disk + "/c.mdb";
    EXPECT_TRUE(QDir().mkpath(disk) && QFile::copy(file, path)) << path.toStdString();
    return path;
}

// What the director reads of a fault of the disk or network under the file.
constexpr const char* kWriteFailed =
    "The change is not stored: writing the database file '%1' failed at the disk or network.";
constexpr const char* kReadFailed = "Nothing was changed: reading the database file '%1' failed at the disk or network.";

} // namespace

// The disk or the network fails under the file while it is written: in the journal before the
// file is touched, in the file itself part-way through a commit, in the sync that makes a commit
// last, or in the lock a save takes. Each save is refused with the sentence naming the file, and
// a grouped one whole; while the fault lasts every save is refused so; once it is gone, the file
// holds nothing of what was refused (the journal taken back) and the same connection stores the
// next saves, the refused pilot's name among them.
TEST_F(SaveFailure, ADiskOrNetworkFaultRefusesTheSaveNamingTheFileAndTheNextSavesAreStored)
{
    const struct {
        const char* name;
        FailingDisk::Fault fault;
        int kinds;
        const char* told;
    } faults[] = {
        {"the journal's writes", FailingDisk::Writes, FailingDisk::kJournal, kWriteFailed},
        {"the file's writes", FailingDisk::Writes, FailingDisk::kDatabase, kWriteFailed},
        {"every write", FailingDisk::Writes, FailingDisk::kDatabase | FailingDisk::kJournal, kWriteFailed},
        {"the journal's syncs", FailingDisk::Syncs, FailingDisk::kJournal, kWriteFailed},
        {"the file's syncs", FailingDisk::Syncs, FailingDisk::kDatabase, kWriteFailed},
        {"the file's locks", FailingDisk::Locks, FailingDisk::kDatabase, kReadFailed},
    };
    {
        auto db = NewFile("kept.mdb");
        AddPilot(*db, "Kept");
        db->CloseDB();
    }
    int folder = 0;
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        const QString disk = FilePath(QStringLiteral("disk%1").arg(++folder));
        const QString path = CopyOnDisk(FilePath("kept.mdb"), disk);
        FailingDisk failing(disk);
        {
            CDatabase db;
            db.setPath(path);
            db.OpenDB();
            AddPilot(db, "Before");
            const auto refused = [&](const std::function<void()>& save) {
                try {
                    save();
                    ADD_FAILURE() << "the save was taken";
                } catch (const Error& e) {
                    const Error cause = InnermostCause(e);
                    EXPECT_EQ(cause.Number(), Dao::errDiskError) << e.Description().toStdString();
                    EXPECT_EQ(cause.Description(), QString::fromLatin1(f.told).arg(path));
                }
            };
            failing.Fail(f.fault, f.kinds);
            refused([&] { AddPilot(db, "Refused"); });
            refused([&] {
                Dao::Transaction group(db.DatabaseObject());
                db.DatabaseObject().Execute("UPDATE tblPilot SET pilFirstName = 'Changed'");
                AddPilot(db, "Grouped");
                group.Commit();
            });
            // The fault comes after the group wrote, in a savepoint inside it.
            refused([&] {
                failing.Heal();
                Dao::Transaction group(db.DatabaseObject());
                db.DatabaseObject().Execute("UPDATE tblPilot SET pilFirstName = 'Changed'");
                Dao::Transaction inner(db.DatabaseObject());
                AddPilot(db, "Inner");
                failing.Fail(f.fault, f.kinds);
                AddPilot(db, "Grouped");
                inner.Commit();
                group.Commit();
            });
            EXPECT_GT(failing.Failed(), 0) << "the fault was never met";
            failing.Heal();
            EXPECT_NO_THROW(AddPilot(db, "Refused")) << "the refused pilot is not known";
            EXPECT_NO_THROW({
                Dao::Transaction group(db.DatabaseObject());
                AddPilot(db, "After");
                group.Commit();
            });
            EXPECT_EQ(RowCount(db, "tblPilot WHERE pilFirstName = 'Changed'"), 0);
            db.CloseDB();
        }
        EXPECT_EQ(PilotsInFile(path), QStringList({"Kept", "Before", "Refused", "After"}));
        EXPECT_FALSE(QFile::exists(path + "-journal"));
    }
}

// A read the disk or network fails, or a lock the share cannot give, is told as a failed read
// (no change was asked for, and none is made), also on a file this copy may not write, whose
// state is no cause of it; the file reads again once the fault is gone.
TEST_F(SaveFailure, ADiskOrNetworkFaultWhileReadingIsToldAsAFailedRead)
{
    {
        auto db = NewFile("kept.mdb");
        AddPilot(*db, "Kept");
        db->CloseDB();
    }
    const struct {
        const char* name;
        FailingDisk::Fault fault;
        bool writable;
    } faults[] = {
        {"a read of a file this copy may not write", FailingDisk::Reads, false},
        {"a read of a file that may be written", FailingDisk::Reads, true},
        {"a lock of a file this copy may not write", FailingDisk::Locks, false},
        {"a lock of a file that may be written", FailingDisk::Locks, true},
    };
    int folder = 0;
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        const QString disk = FilePath(QStringLiteral("disk%1").arg(++folder));
        const QString path = CopyOnDisk(FilePath("kept.mdb"), disk);
        if (!f.writable)
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        FailingDisk failing(disk);
        CDatabase db;
        db.setPath(path);
        db.OpenDB();
        failing.Fail(f.fault, FailingDisk::kDatabase);
        try {
            RowCount(db, "tblPilot");
            ADD_FAILURE() << "the read was taken";
        } catch (const Error& e) {
            const Error cause = InnermostCause(e);
            EXPECT_EQ(cause.Number(), Dao::errDiskError) << e.Description().toStdString();
            EXPECT_EQ(cause.Description(), QString::fromLatin1(kReadFailed).arg(path));
        }
        EXPECT_GT(failing.Failed(), 0) << "the fault was never met";
        failing.Heal();
        EXPECT_EQ(RowCount(db, "tblPilot"), 1);
        db.CloseDB();
    }
}

// The disk fails under the compacted copy as it is written or made to last: the compaction is
// refused with the sentence of the disk, the file stays as it was and open, no copy is left once
// the fault is gone, and the next save is stored.
TEST_F(SaveFailure, ADiskFaultDuringACompactionLeavesTheFileAsItWas)
{
    {
        auto db = NewFile("kept.mdb");
        AddPilot(*db, "Kept");
        db->CloseDB();
    }
    const struct {
        const char* name;
        FailingDisk::Fault fault;
    } faults[] = {{"writes", FailingDisk::Writes}, {"syncs", FailingDisk::Syncs}};
    int folder = 0;
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        const QString disk = FilePath(QStringLiteral("compact%1").arg(++folder));
        const QString path = CopyOnDisk(FilePath("kept.mdb"), disk);
        FailingDisk failing(disk);
        {
            CDatabase db;
            db.setPath(path);
            db.OpenDB();
            const QByteArray before = Contents(path);
            failing.Fail(f.fault);
            try {
                db.Compress();
                ADD_FAILURE() << "compacted";
            } catch (const Error& e) {
                EXPECT_EQ(InnermostCause(e).Number(), Dao::errDiskError) << e.Description().toStdString();
            }
            EXPECT_GT(failing.Failed(), 0) << "the fault was never met";
            failing.Heal();
            EXPECT_TRUE(db.IsOpen());
            EXPECT_TRUE(Contents(path) == before);
            EXPECT_NO_THROW(AddPilot(db, "After"));
            db.CloseDB();
        }
        EXPECT_EQ(PilotsInFile(path), QStringList({"Kept", "After"}));
        EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{"c.mdb"});
    }
}
