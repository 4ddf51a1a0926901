// The lock of a database file: whatever a crash, a power loss or a user left in the place of its
// record, the file is either taken over or the record is named with what to do, and nothing
// waits; and the lock is of the file, whichever of its names it is opened by.
#include <Automation/FileLock.h>

#include "ChildProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utime.h>

using Automation::FileLock;

namespace {

QByteArray Name(const QString& path)
{
    return QFile::encodeName(path);
}

// A process id that is certainly no live process: a child that has ended and been waited for.
qint64 DeadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

struct BrokenRecord {
    const char* name;
    // Puts it at the record's path in the folder.
    void (*make)(const QString& record, const QDir& folder);
    // The record is still there after the lock was taken and let go (a folder is left alone).
    bool stays;
};

const BrokenRecord kBroken[] = {
    {"Empty", [](const QString& record, const QDir&) { Put(record, ""); }, false},
    {"Garbage", [](const QString& record, const QDir&) { Put(record, "\x01\xff not a lock\n\n\n"); }, false},
    {"DeadHolder",
     [](const QString& record, const QDir&) {
         Put(record, QByteArray::number(DeadPid()) + "\nVexal\n" + QSysInfo::machineHostName().toUtf8() + "\n");
     },
     false},
    {"Folder", [](const QString& record, const QDir&) { QDir().mkdir(record); }, true},
    {"DanglingLink", [](const QString& record, const QDir& folder) { QFile::link(folder.filePath("gone"), record); },
     false},
    {"Fifo", [](const QString& record, const QDir&) { ::mkfifo(Name(record).constData(), 0600); }, false},
    {"LinkToADevice",
     [](const QString& record, const QDir& folder) {
         // A device of our own, the same as /dev/zero, or the system's where none can be made.
         QString device = folder.filePath("zero");
         if (::mknod(Name(device).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
             device = QStringLiteral("/dev/zero");
         QFile::link(device, record);
     },
     false},
};

class BrokenRecords : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(BrokenRecords, AreTakenOverWithoutWaiting)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = folder.filePath("meet.mdb");
    Put(path, "the competition");
    const QString record = path + ".lock";
    GetParam().make(record, folder);
    ASSERT_TRUE(QFileInfo(record).exists() || QFileInfo(record).isSymLink());

    // In a child under a time limit: a lock that waits in an open must fail, not freeze the suite.
    const int answer = InChild(
        [&] {
            const FileLock lock(path);
            if (!lock.IsHeld())
                return 1;
            if (!lock.Owner().isEmpty())
                return 2;
            if (!lock.TakenNow())
                return 3;
            // Held now: the record names this process, or there is none where a folder stands.
            const FileLock again(path);
            return again.IsHeld() ? 0 : 4;
        },
        20);
    EXPECT_EQ(answer, 0) << "1: not held, 2: held elsewhere, 3: not taken now, " << kTimedOut << ": it waited";
    const QFileInfo after(record);
    EXPECT_EQ(after.exists() || after.isSymLink(), GetParam().stays);
    EXPECT_EQ(Contents(path), QByteArray("the competition"));
}

INSTANTIATE_TEST_SUITE_P(FileLock, BrokenRecords, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// A record this user cannot read may be one its maker is still writing: while it is new it is
// named with what to do, once it has not changed for a while it is taken over.
TEST(FileLock, AnUnreadableRecordIsNamedWhileNewAndTakenOverOnceOld)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a record this user cannot read needs another user to own it; the tests do not run as root";
    SKIP_WITHOUT_OTHER_USER_FOLDER(uid, gid, reachable);
    const QString folder = QString::fromStdString(reachable.Path());
    ::chmod(Name(folder).constData(), 0777);
    const QString path = QDir(folder).filePath("meet.mdb");
    Put(path, "the competition");
    ::chmod(Name(path).constData(), 0666);
    const QString record = path + ".lock";
    Put(record, "1\nVexal\nelsewhere\n");
    ::chmod(Name(record).constData(), 0600);

    const auto attempt = [&] {
        const FileLock lock(path);
        if (lock.IsHeld())
            return 10;
        return lock.Owner().contains(record) ? 0 : 11;
    };
    EXPECT_EQ(InChild(attempt, 20, true), 0) << "a new unreadable record is held, and named";
    EXPECT_TRUE(QFileInfo::exists(record));

    const utimbuf old{std::time(nullptr) - 60, std::time(nullptr) - 60};
    ::utime(Name(record).constData(), &old);
    EXPECT_EQ(InChild(
                  [&] {
                      const FileLock lock(path);
                      return lock.IsHeld() && lock.Owner().isEmpty() ? 0 : 12;
                  },
                  20, true),
              0)
        << "an old unreadable record is taken over";
}

// The message of a file held elsewhere names the user that copy runs as, which an assistant in a
// shared folder needs to know; the record of an older copy, without one, still names its host
// and process.
TEST(FileLock, TheHolderIsNamedWithItsUser)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("meet.mdb");
    const QString record = path + ".lock";
    Put(path, "the competition");
    {
        const FileLock own(path);
        ASSERT_TRUE(own.IsHeld());
        const passwd* user = ::getpwuid(::geteuid());
        ASSERT_TRUE(user);
        EXPECT_TRUE(Contents(record).contains(QByteArray("\nuser=") + user->pw_name + "\n")) << Contents(record).constData();
    }
    const struct {
        const char* what;
        QByteArray content;
        QString owner;
    } cases[] = {
        {"a copy naming its user", "4242\nVexal\nelsewhere\nuser=anna\n", "user anna on host elsewhere, process 4242 of Vexal"},
        {"an older copy", "4242\nVexal\nelsewhere\n", "host elsewhere, process 4242 of Vexal"},
        {"a record of QLockFile's with more lines", "4242\nVexal\nelsewhere\n9f2c\n1700000000\n",
         "host elsewhere, process 4242 of Vexal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(record, c.content);
        // Another copy's locks: of separate opens, so that they bar this process's too.
        const int file = ::open(Name(path).constData(), O_RDWR | O_CLOEXEC);
        const int held = ::open(Name(record).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_TRUE(file >= 0 && held >= 0);
        ASSERT_EQ(::flock(file, LOCK_EX | LOCK_NB), 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        {
            const FileLock lock(path);
            EXPECT_FALSE(lock.IsHeld());
            EXPECT_EQ(lock.Owner(), c.owner);
        }
        ::close(held);
        ::close(file);
        QFile::remove(record);
    }
}

// The lock is of the file: a second name for it (a hard link) reaches the same lock. (Another
// process reaching it so is in the tests of a second copy of the program.)
TEST(FileLock, OneFileUnderTwoNamesHasOneLock)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = folder.filePath("meet.mdb");
    const QString link = folder.filePath("copy-of-meet.mdb");
    Put(path, "the competition");
    ASSERT_EQ(::link(Name(path).constData(), Name(link).constData()), 0);

    {
        const FileLock first(path);
        ASSERT_TRUE(first.IsHeld());
        EXPECT_TRUE(FileLock::IsHeldHere(link));
        const FileLock second(link);
        EXPECT_TRUE(second.IsHeld());
        EXPECT_FALSE(second.TakenNow()) << "joins the holder of the other name";
    }
    EXPECT_FALSE(FileLock::IsHeldHere(path));
    EXPECT_FALSE(QFileInfo::exists(path + ".lock")) << "the record goes with the last holder";
}

} // namespace
