// One file in two copies of the program: this test process is one, the holder program the other.
// The copy that comes second reads only, is told who holds the file, and compacts nothing; a
// lock whose holder died is taken over with what that holder left beside the file.
#include "DatabaseFixture.h"

#include <CDataObject.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QProcess>

#include <sqlite3.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace VXDatabase;

namespace {

// How the other copy's answer begins: the user that holds the file, then its host.
QString HeldBy()
{
    const passwd* user = ::getpwuid(::geteuid());
    return QStringLiteral("open user %1 on host ").arg(user ? QString::fromLocal8Bit(user->pw_name) : QString());
}

// The other copy, driven line by line.
class OtherCopy {
public:
    explicit OtherCopy(const QString& path)
    {
        m_process.setProgram(QStringLiteral(VX_DATABASE_HOLDER));
        m_process.setArguments({path});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_opened = m_process.waitForStarted(10000) ? Line() : QString();
    }
    ~OtherCopy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    // Its first line: "open " and who else held the file when it opened it.
    const QString& Opened() const { return m_opened; }
    qint64 Pid() const { return m_process.processId(); }

    QString Ask(const QString& command)
    {
        m_process.write(command.toUtf8() + '\n');
        m_process.waitForBytesWritten(10000);
        return Line();
    }
    void Quit()
    {
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    // Ends it as a crash or a kill would: nothing of it runs to the end.
    void Die()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QString Line()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000))
                return QStringLiteral("(no answer)");
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QString m_opened;
};

ino_t Inode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class SecondCopy : public DatabaseFixture {
protected:
    static void AddGlider(CDatabase& db, const QString& name)
    {
        CDataObjectPtr glider = db.CreateDataObject(QStringLiteral("doGlider"));
        glider->Fields(QStringLiteral("manName"))->setValue(Automation::Variant(QStringLiteral("Maker")));
        glider->Fields(QStringLiteral("gliName"))->setValue(Automation::Variant(name));
        db.AddDataObject(*glider, enumOverwriteForce);
    }
    static QStringList Gliders(const QString& path)
    {
        CDatabase db;
        db.setPath(path);
        db.OpenDB();
        QStringList names;
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT gliName FROM tblGlider ORDER BY gliName"),
                                                              Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            names << Automation::CStr(rs.Fields(0).Value());
        rs.Close();
        db.CloseDB();
        return names;
    }
};

TEST_F(SecondCopy, ReadsOnlyIsToldWhoHoldsTheFileAndCompactsNothing)
{
    const QString path = FilePath(QStringLiteral("meet.mdb"));
    std::unique_ptr<CDatabase> first = NewFile(QStringLiteral("meet.mdb"));
    AddGlider(*first, QStringLiteral("Before"));

    OtherCopy second(path);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(second.Opened().startsWith(HeldBy())) << second.Opened().toStdString();
    EXPECT_TRUE(second.Opened().contains(QStringLiteral("process ") + pid)) << second.Opened().toStdString();
    EXPECT_TRUE(second.Opened().contains(QSysInfo::machineHostName())) << second.Opened().toStdString();

    const ino_t inode = Inode(path);
    const QString refused = second.Ask(QStringLiteral("save Second"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("error ")) && refused.contains(QLatin1String("another copy"))
                && refused.contains(pid))
        << refused.toStdString();
    AddGlider(*first, QStringLiteral("During"));
    EXPECT_EQ(second.Ask(QStringLiteral("compress")), QStringLiteral("ok"));
    EXPECT_EQ(Inode(path), inode) << "the second copy replaced the file";
    AddGlider(*first, QStringLiteral("After"));
    second.Quit();

    // The first copy goes on saving and compacts on its own.
    first->Compress();
    AddGlider(*first, QStringLiteral("Last"));
    first->CloseDB();
    EXPECT_EQ(Gliders(path), QStringList({"After", "Before", "During", "Last"}));
}

TEST_F(SecondCopy, TwoCopiesReadOneCatalogue)
{
    const QString path = FilePath(QStringLiteral("catalogue.mdb"));
    std::unique_ptr<CDatabase> first = NewFile(QStringLiteral("catalogue.mdb"), enumFileCatalog);
    AddGlider(*first, QStringLiteral("Listed"));
    OtherCopy second(path);
    ASSERT_TRUE(second.Opened().startsWith(HeldBy())) << second.Opened().toStdString();
    // The other copy reads the catalogue as a form does, and this one goes on with it.
    EXPECT_EQ(second.Ask(QStringLiteral("count")), QStringLiteral("ok 1"));
    EXPECT_EQ(first->IsValidFile(enumFileCatalog), enumErrorOK);
    AddGlider(*first, QStringLiteral("Added"));
    EXPECT_EQ(second.Ask(QStringLiteral("count")), QStringLiteral("ok 2"));
    second.Quit();
    first->CloseDB();
    EXPECT_EQ(Gliders(path), QStringList({"Added", "Listed"}));
}

TEST_F(SecondCopy, TheLockOfACopyThatDiedIsTakenOverWithWhatItLeftBesideTheFile)
{
    const QString path = FilePath(QStringLiteral("meet.mdb"));
    NewFile(QStringLiteral("meet.mdb"))->CloseDB();
    OtherCopy holder(path);
    ASSERT_EQ(holder.Opened(), QStringLiteral("open"));

    // While it lives, this copy only reads, and replaces nothing.
    {
        CDatabase reader;
        reader.setPath(path);
        reader.OpenDB();
        EXPECT_TRUE(reader.LockOwner().contains(QStringLiteral("process %1").arg(holder.Pid())))
            << reader.LockOwner().toStdString();
        reader.CloseDB();
        CDatabase wizard;
        wizard.Create(FilePath(QStringLiteral("scratch.mdb")), TemplateDir(), enumFileCompetition);
        EXPECT_VB_ERROR(wizard.Rename(path), enumErrorRename);
        EXPECT_TRUE(QFileInfo::exists(FilePath(QStringLiteral("scratch.mdb"))));
    }

    // It dies in the middle of a save, with a compaction's copy beside the file.
    EXPECT_EQ(holder.Ask(QStringLiteral("hang")), QStringLiteral("ok"));
    WriteFile(path + QStringLiteral(".compact-Ab12Cd"), "half a compacted copy");
    holder.Die();

    CDatabase next;
    next.setPath(path);
    next.OpenDB();
    EXPECT_EQ(next.LockOwner(), QString());
    AddGlider(next, QStringLiteral("Saved"));
    next.CloseDB();
    EXPECT_EQ(Gliders(path), QStringList({"Saved"}));
    QStringList beside = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    beside.sort();
    EXPECT_EQ(beside, QStringList({"meet.mdb", "scratch.mdb"}));
}

// A file opened through a symbolic link is compacted where the link points and the link stays:
// the compacted copy renamed over the link made the link a file of its own, left the file it
// named stale and unlocked, and a second copy then opened that one as its own.
TEST_F(SecondCopy, ACompactionThroughASymbolicLinkCompactsTheFileItNamesAndKeepsTheLink)
{
    const QString path = FilePath(QStringLiteral("real.mdb"));
    const QString link = FilePath(QStringLiteral("sym.mdb"));
    NewFile(QStringLiteral("real.mdb"))->CloseDB();
    ASSERT_TRUE(QFile::link(path, link));
    CDatabase first;
    first.setPath(link);
    first.OpenDB();
    for (int i = 0; i < 200; ++i)
        AddGlider(first, QStringLiteral("Spare %1").arg(i, 3, 10, QLatin1Char('0')));
    first.DatabaseObject().Execute(QStringLiteral("DELETE FROM tblGlider"));
    AddGlider(first, QStringLiteral("Kept"));
    const ino_t before = Inode(path);
    const qint64 size = QFileInfo(path).size();

    first.Compress();
    EXPECT_TRUE(first.IsOpen());
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link became a file of its own";
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);
    EXPECT_NE(Inode(path), before) << "the file the link names was not compacted";
    EXPECT_LT(QFileInfo(path).size(), size);
    QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral("real.mdb.lock"));
    names.sort();
    EXPECT_EQ(names, QStringList({"real.mdb", "sym.mdb"}));

    // Under either name, a second copy finds the file held and writes nothing.
    for (const QString& name : {path, link}) {
        SCOPED_TRACE(name.toStdString());
        OtherCopy second(name);
        ASSERT_TRUE(second.Opened().startsWith(HeldBy())) << second.Opened().toStdString();
        const QString refused = second.Ask(QStringLiteral("save Second"));
        EXPECT_TRUE(refused.startsWith(QStringLiteral("error ")) && refused.contains(QLatin1String("another copy")))
            << refused.toStdString();
        second.Quit();
    }
    AddGlider(first, QStringLiteral("After"));
    first.CloseDB();
    EXPECT_EQ(Gliders(path), QStringList({"After", "Kept"}));
}

// A second name for the file (a hard link) reaches the same lock: a copy that opens the file
// under it writes nothing and compacts nothing, and a compaction, which would leave the other
// name on the old copy, is not made while the file has two names.
TEST_F(SecondCopy, AFileReachedByASecondNameIsHeldAsByItsFirst)
{
    const QString path = FilePath(QStringLiteral("meet.mdb"));
    const QString link = FilePath(QStringLiteral("meet-link.mdb"));
    std::unique_ptr<CDatabase> first = NewFile(QStringLiteral("meet.mdb"));
    AddGlider(*first, QStringLiteral("Before"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);

    OtherCopy second(link);
    ASSERT_TRUE(second.Opened().startsWith(QLatin1String("open "))) << second.Opened().toStdString();
    EXPECT_NE(second.Opened(), QStringLiteral("open")) << "the second copy took the file as its own";
    const QString refused = second.Ask(QStringLiteral("save Second"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("error ")) && refused.contains(QLatin1String("another copy")))
        << refused.toStdString();
    EXPECT_EQ(second.Ask(QStringLiteral("compress")), QStringLiteral("ok"));
    second.Quit();
    EXPECT_EQ(Inode(link), Inode(path)) << "the second copy replaced the file under one of its names";

    AddGlider(*first, QStringLiteral("After"));
    first->Compress();
    EXPECT_EQ(Inode(link), Inode(path)) << "a compaction split the two names";
    first->CloseDB();
    EXPECT_EQ(Gliders(link), QStringList({"After", "Before"}));
}

} // namespace

// A file made before the search indexes, opened by a copy that may not write it (the file is
// write-protected, or another copy holds it): it opens as it did, searched without the indexes,
// and not one byte of it changes.
TEST_F(SecondCopy, AFileThisCopyMayNotWriteOpensWithoutTheSearchIndexes)
{
    const QString path = FilePath(QStringLiteral("older.mdb"));
    const QStringList dropped = {"idxPilotNumber"};
    const auto searchIndexes = [&] {
        Dao::Database raw = Dao::OpenDatabase(path);
        Dao::Recordset rs = raw.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = "
                                                             "'index' AND tbl_name IN ('tblPilot', 'tblTurnpoint')"),
                                              Dao::dbOpenSnapshot);
        const int count = Automation::CLng(rs.Fields(0).Value());
        rs.Close();
        raw.Close();
        return count;
    };
    // Past the program's lock, as a file made before the indexes would be.
    const auto dropIndexes = [&] {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        for (const QString& index : dropped)
            EXPECT_EQ(sqlite3_exec(raw, ("DROP INDEX " + index.toUtf8()).constData(), nullptr, nullptr, nullptr),
                      SQLITE_OK);
        sqlite3_close(raw);
    };
    const struct {
        const char* name;
        bool protect;
    } cases[] = {{"write-protected", true}, {"held by another copy", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        NewFile(QStringLiteral("older.mdb"))->CloseDB();
        std::unique_ptr<OtherCopy> holder;
        if (c.protect) {
            dropIndexes();
            ::chmod(QFile::encodeName(path).constData(), 0444);
        } else {
            // The holder opened the file first; the indexes went after, as if it were older.
            holder = std::make_unique<OtherCopy>(path);
            ASSERT_EQ(holder->Opened(), QStringLiteral("open"));
            dropIndexes();
        }
        ASSERT_EQ(searchIndexes(), 0);
        const QByteArray bytes = Contents(path);

        CDatabase db;
        db.setPath(path);
        EXPECT_NO_THROW(db.OpenDB());
        EXPECT_EQ(db.FileType(), enumFileCompetition);
        db.CloseDB();
        EXPECT_EQ(searchIndexes(), 0);
        EXPECT_TRUE(Contents(path) == bytes);
        if (holder)
            holder->Quit();
        ::chmod(QFile::encodeName(path).constData(), 0644);
    }
}
