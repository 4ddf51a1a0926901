// Files written whole: a failure part-way (a full disk) leaves the old file, and nothing but a
// regular file that holds no database is ever replaced.
#include <Automation/FileLock.h>
#include <Automation/SafeFile.h>

#include "ChildProcess.h"
#include "FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

using Automation::SafeFile;
using Automation::WriteFileWhole;

namespace {

// What stands at a path, for a target that must be left as it was.
QString Kind(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("fifo");
    if (S_ISCHR(info.st_mode))
        return QStringLiteral("device");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("file:") + QString::fromLatin1(Contents(path));
}

struct RefusedTarget {
    const char* name;
    // Makes the target in the folder; returns its path.
    QString (*make)(const QDir& folder);
    const char* reason;
};

const RefusedTarget kRefused[] = {
    {"Fifo",
     [](const QDir& folder) {
         const QString path = folder.filePath("pipe");
         ::mkfifo(QFile::encodeName(path).constData(), 0600);
         return path;
     },
     "no regular file"},
    {"LinkToADevice",
     [](const QDir& folder) {
         // A device node of our own, the same as /dev/zero, so a fault cannot reach the system's.
         const QString device = folder.filePath("zero");
         ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 5));
         const QString path = folder.filePath("Vexal.ini");
         QFile::link(device, path);
         return path;
     },
     "no regular file"},
    {"LinksInACircle",
     [](const QDir& folder) {
         const QString path = folder.filePath("Vexal.ini");
         QFile::link(folder.filePath("other.ini"), path);
         QFile::link(path, folder.filePath("other.ini"));
         return path;
     },
     "names no file"},
    {"Folder",
     [](const QDir& folder) {
         folder.mkdir("sub");
         return folder.filePath("sub");
     },
     "no regular file"},
    {"DatabaseFile",
     [](const QDir& folder) {
         const QString path = folder.filePath("competition.mdb");
         Put(path, QByteArray("SQLite format 3\0 and then its pages", 36));
         return path;
     },
     "database"},
    {"LockFileOfADatabase",
     [](const QDir& folder) {
         Put(folder.filePath("meet.mdb"), QByteArray("SQLite format 3\0 and then its pages", 36));
         const QString path = folder.filePath("meet.mdb.lock");
         Put(path, "4242\nVexal\nhost\n");
         return path;
     },
     "lock file"},
};

class RefusedTargets : public ::testing::TestWithParam<RefusedTarget> {};

TEST_P(RefusedTargets, AreLeftAsTheyWereAndTheFailureNamesThem)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = GetParam().make(folder);
    const QString before = Kind(path);
    ASSERT_NE(before, QStringLiteral("missing"));
    QString error;
    EXPECT_FALSE(WriteFileWhole(path, "replacement\n", &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().reason))) << error.toStdString();
    EXPECT_EQ(Kind(path), before);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System).filter("saving"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(SafeFile, RefusedTargets, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeFile, AFileThisProgramHoldsAsDatabaseAndItsLockFileAreRefusedEvenBeforeItHasItsHeader)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("new.mdb");
    Put(path, "");
    const Automation::FileLock lock(path);
    ASSERT_TRUE(lock.IsHeld());
    QString error;
    EXPECT_FALSE(WriteFileWhole(path, "<html></html>", &error));
    EXPECT_TRUE(error.contains("database")) << error.toStdString();
    // Its lock file as well, which would then name nobody.
    const QString record = Automation::FileLock::RecordPath(path);
    const QByteArray before = Contents(record);
    EXPECT_FALSE(WriteFileWhole(record, "<html></html>", &error));
    EXPECT_TRUE(error.contains("lock file") && error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_EQ(Contents(record), before);
}

TEST(SafeFile, ReplacesARegularFileKeepingItsPermissionsAndTheLinkToIt)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString real = folder.filePath("real.ini");
    Put(real, "old");
    ::chmod(QFile::encodeName(real).constData(), 0640);
    const QString link = folder.filePath("Vexal.ini");
    ASSERT_TRUE(QFile::link(real, link));
    QString error;
    ASSERT_TRUE(WriteFileWhole(link, "new", &error)) << error.toStdString();
    EXPECT_EQ(Kind(link), QStringLiteral("link"));
    EXPECT_EQ(Contents(real), QByteArray("new"));
    EXPECT_EQ(QFileInfo(real).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names, QStringList({"Vexal.ini", "real.ini"}));
}

// A name the program makes up itself: a link found under it is replaced by the new file, and
// what it named, a file, a database, a folder, nothing, stays as it was. A file of that name is
// replaced as ever, and the refusals of a file hold.
TEST(SafeFile, ALinkOfANameTheProgramMakesIsReplacedAndWhatItNamedIsLeftAlone)
{
    const struct {
        const char* name;
        QString (*make)(const QDir& folder); // what the link names
    } cases[] = {
        {"AFile", [](const QDir& f) { Put(f.filePath("notes.txt"), "mine"); return f.filePath("notes.txt"); }},
        {"ADatabase",
         [](const QDir& f) {
             Put(f.filePath("meet.mdb"), QByteArray("SQLite format 3\0 and then its pages", 36));
             return f.filePath("meet.mdb");
         }},
        {"AFolder", [](const QDir& f) { f.mkdir("sub"); return f.filePath("sub"); }},
        {"Nothing", [](const QDir& f) { return f.filePath("gone.png"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString named = c.make(folder);
        const QString before = Kind(named);
        const QString path = folder.filePath("page.htm-logo.png");
        ASSERT_TRUE(QFile::link(named, path));
        SafeFile file(path, SafeFile::Links::Replace);
        ASSERT_TRUE(file.Open()) << file.ErrorString().toStdString();
        file.Device()->write("picture");
        ASSERT_TRUE(file.Commit()) << file.ErrorString().toStdString();
        EXPECT_EQ(Kind(path), QStringLiteral("file:picture"));
        EXPECT_EQ(Kind(named), before);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System).filter("saving"), QStringList());
    }
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = folder.filePath("page.htm-logo.png");
    Put(path, "old");
    SafeFile file(path, SafeFile::Links::Replace);
    ASSERT_TRUE(file.Open());
    file.Device()->write("new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Kind(path), QStringLiteral("file:new"));
    const QString database = folder.filePath("other.mdb");
    Put(database, QByteArray("SQLite format 3\0 and then its pages", 36));
    SafeFile refused(database, SafeFile::Links::Replace);
    EXPECT_FALSE(refused.Open());
    EXPECT_TRUE(refused.ErrorString().contains("database")) << refused.ErrorString().toStdString();
}

TEST(SafeFile, AFullDiskLeavesTheOldFileWholeAndSaysSo)
{
    FullDisk disk;
    SKIP_WITHOUT_FULL_DISK(disk);
    const QString path = disk.FilePath("report.html");
    const QByteArray old(3000, 'o');
    Put(path, old);
    disk.Fill();
    // Streamed in small pieces, as a text stream writes, and larger than anything left.
    SafeFile file(path);
    ASSERT_TRUE(file.Open()) << file.ErrorString().toStdString();
    for (int i = 0; i < 20000; ++i)
        file.Device()->write("<tr><td>pilot</td></tr>\n");
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(file.ErrorString().contains(path)) << file.ErrorString().toStdString();
    EXPECT_TRUE(file.ErrorString().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << file.ErrorString().toStdString();
    EXPECT_EQ(Contents(path), old);
}

// A file the user made read-only is not replaced, though its folder would allow it. Root may
// write anything, so the write runs as another user.
TEST(SafeFile, AFileMadeReadOnlyIsRefusedAndLeftAsItWas)
{
    SKIP_WITHOUT_OTHER_USER_FOLDER(uid, gid, reachable);
    const QString folder = QString::fromStdString(reachable.Path());
    const QString path = QDir(folder).filePath("task.xml");
    Put(path, "the task as it was");
    ::chmod(QFile::encodeName(path).constData(), 0444);
    if (::geteuid() == 0) {
        // The user's own folder and file.
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), uid, gid), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
    }
    const int answer = InChild(
        [&] {
            QString error;
            if (WriteFileWhole(path, "<task/>", &error))
                return 1;
            return error.contains("write-protected") && error.contains(QDir::toNativeSeparators(path)) ? 0 : 2;
        },
        20, true);
    EXPECT_EQ(answer, 0) << "1: replaced, 2: another reason";
    EXPECT_EQ(Contents(path), QByteArray("the task as it was"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"task.xml"}));
}

// A write killed before its end leaves its file beside the target; the next write to the target
// removes it, but not the file of a write still going on, nor any other file.
TEST(SafeFile, WhatAKilledWriteLeftIsRemovedByTheNextWrite)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = folder.filePath("results.html");
    Put(path, "old results");
    // A write of this moment, which must be left alone.
    SafeFile live(path);
    ASSERT_TRUE(live.Open());
    const QStringList liveName = folder.entryList({"results.html.saving-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(liveName.size(), 1);
    // A writer that dies part-way: nothing of it runs to the end.
    const int died = InChild(
        [&] {
            SafeFile file(path);
            if (!file.Open())
                return 1;
            file.Device()->write(QByteArray(200000, 'x'));
            ::_exit(0);
        },
        20);
    ASSERT_EQ(died, 0);
    ASSERT_EQ(folder.entryList({"results.html.saving-*"}, QDir::Files | QDir::Hidden).size(), 2);
    // Another target's left-over, and a name that only looks alike.
    Put(folder.filePath("other.html.saving-123456"), "another target's");
    Put(folder.filePath("results.html.saving-12"), "the user's");

    QString error;
    ASSERT_TRUE(WriteFileWhole(path, "new results", &error)) << error.toStdString();
    EXPECT_EQ(Contents(path), QByteArray("new results"));
    QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected = {"other.html.saving-123456", "results.html", "results.html.saving-12", liveName.first()};
    expected.sort();
    EXPECT_EQ(left, expected);
    live.Device()->write("the live writer's");
    EXPECT_TRUE(live.Commit()) << live.ErrorString().toStdString();
    EXPECT_EQ(Contents(path), QByteArray("the live writer's"));
}

} // namespace
