// The writers that put a new file in the place of the old one, each on the same targets: a file
// made read-only (mode 0444) is refused, also when the program runs as root, whom the system
// lets write it; a file of another user keeps its owner; a file reached through a symbolic link
// is written where the system follows the link and the link stays, also when the file it names
// does not exist yet. The database's own writers (Create, Rename, Compress) stand on the same
// targets in a table of their own.
#include <CDatabase.h>
#include <CSettings.h>
#include <ReportKit/KitTypes.h>
#include <ReportKit/Layout.h>
#include <ReportKit/RecordedPage.h>

#include <Automation/Error.h>
#include <Dao/Database.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A competition file with one task, for the writers of its documents.
class Competition {
public:
    explicit Competition(const QString& path)
    {
        m_db.Create(path, QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
        m_db.OpenDB();
        m_db.DatabaseObject().Execute(QStringLiteral("INSERT INTO tblTask (tasName) VALUES ('Task 1')"));
        Dao::Recordset rs = m_db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT tasPk FROM tblTask"),
                                                                Dao::dbOpenSnapshot);
        m_task = Automation::CLng(rs.Fields(0).Value());
        rs.Close();
    }
    VXDatabase::CDatabase& Db() { return m_db; }
    int32_t Task() const { return m_task; }

private:
    VXDatabase::CDatabase m_db;
    int32_t m_task = 0;
};

// Writes the file at path; false with the reason in error.
struct Writer {
    const char* name;
    const char* fileName; // the settings are always written to the file of that name
    bool (*write)(const QString& path, Competition& competition, QString& error);
};

// What a writer raises, as a failed write.
template <typename Write>
bool Catching(QString& error, Write write)
{
    try {
        write();
        return true;
    } catch (const Automation::Error& e) {
        error = e.Description();
        return false;
    }
}

const Writer kWriters[] = {
    {"Settings", "Vexal.ini",
     [](const QString& path, Competition&, QString& error) {
         CSettings settings;
         settings.setPath(QFileInfo(path).absolutePath());
         return Catching(error, [&] { settings.SaveLanguage(QStringLiteral("deu")); });
     }},
    {"Layout", "Results.lst",
     [](const QString& path, Competition&, QString& error) {
         ReportKit::Layout layout;
         ReportKit::PageObject text;
         text.name = QStringLiteral("Title");
         text.rect = QRectF(0, 0, 100, 5);
         layout.objects.push_back(text);
         return ReportKit::WriteLayout(layout, path, &error);
     }},
    {"Pdf", "Results.pdf",
     [](const QString& path, Competition&, QString& error) {
         std::vector<ReportKit::RecordedPage> pages(1);
         pages[0].number = 1;
         ReportKit::PageItem item;
         item.rect = QRectF(10, 10, 180, 4);
         item.text = QStringLiteral("1. Anna Berg 1000");
         pages[0].items.push_back(item);
         return ReportKit::WritePdf(path, pages, QStringLiteral("Results"), {}, &error) == ReportKit::kitOK;
     }},
    {"TaskXml", "task.xml",
     [](const QString& path, Competition& c, QString& error) {
         return Catching(error, [&] { c.Db().ExportTask(path, c.Task(), VXDatabase::enumExportXML, nullptr); });
     }},
    {"TaskResultXml", "results.xml",
     [](const QString& path, Competition& c, QString& error) {
         return Catching(error, [&] { c.Db().ExportTaskResult(path, c.Task(), VXDatabase::enumExportXML, nullptr); });
     }},
    {"DatabaseXml", "cup.xml",
     [](const QString& path, Competition& c, QString& error) {
         return Catching(error, [&] {
             c.Db().ExportDB(path, VXDatabase::enumDB6, VXDatabase::enumExportXML, nullptr);
         });
     }},
};

bool IsLink(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

class ReplacedFiles : public ::testing::TestWithParam<Writer> {
protected:
    QString FilePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString Target() const { return FilePath(QString::fromLatin1(GetParam().fileName)); }
    bool Write(const QString& path, QString& error) { return GetParam().write(path, m_competition, error); }
    // What a write left beside its target.
    QStringList Leftovers() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral(".saving-"));
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_data; // the competition's folder
    Competition m_competition{QDir(m_data.path()).filePath(QStringLiteral("cup.mdb"))};
};

TEST_P(ReplacedFiles, AFileMadeReadOnlyIsRefusedAndLeftAsItWas)
{
    const QString path = Target();
    Put(path, "as it was");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    QString error;
    EXPECT_FALSE(Write(path, error)) << (::geteuid() == 0 ? "run as root" : "");
    EXPECT_TRUE(error.contains(QLatin1String("write-protected")) && error.contains(path)) << error.toStdString();
    EXPECT_EQ(Contents(path), QByteArray("as it was"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
    EXPECT_EQ(Leftovers(), QStringList());
}

// The ways a director's folder reaches a file through links. Each is laid in an empty folder
// for the file name; where reaches the file the system writes, and decoy the file a program
// would write that joined a relative target to the link's folder as named and removed ".." by
// the text.
struct LinkShape {
    const char* name;
    const char* path;  // what the writer is given
    const char* where; // the file the system reaches
    const char* decoy; // empty: none
    void (*lay)(const QDir& root, const QString& name);
};

void MakeFolders(const QDir& root)
{
    ASSERT_TRUE(root.mkpath(QStringLiteral("deep/a/sub")) && root.mkpath(QStringLiteral("deep/b")) &&
                root.mkpath(QStringLiteral("b")) && root.mkpath(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(QStringLiteral("deep/a"), root.filePath(QStringLiteral("dirlink"))));
}

const LinkShape kLinkShapes[] = {
    {"AbsoluteTarget", "%1", "elsewhere/%1", "",
     [](const QDir& root, const QString& name) {
         MakeFolders(root);
         ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("elsewhere/") + name), root.filePath(name)));
     }},
    {"RelativeTargetClimbingInsideALinkedFolder", "dirlink/sub/%1", "deep/b/%1", "b/%1",
     [](const QDir& root, const QString& name) {
         MakeFolders(root);
         ASSERT_EQ(::symlink(QFile::encodeName(QStringLiteral("../../b/") + name).constData(),
                             QFile::encodeName(root.filePath(QStringLiteral("deep/a/sub/") + name)).constData()),
                   0);
     }},
    {"LinkToALinkThroughALinkedFolder", "%1", "deep/b/%1", "b/%1",
     [](const QDir& root, const QString& name) {
         MakeFolders(root);
         ASSERT_EQ(::symlink(QFile::encodeName(QStringLiteral("../../b/") + name).constData(),
                             QFile::encodeName(root.filePath(QStringLiteral("deep/a/sub/") + name)).constData()),
                   0);
         ASSERT_TRUE(QFile::link(QStringLiteral("dirlink/sub/") + name, root.filePath(name)));
     }},
};

QString LinkText(const QString& link)
{
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(target, length));
}

// Every name under root that is a link, for checking that each stays one.
QStringList Links(const QDir& root)
{
    QStringList links;
    for (const QString& name : {QStringLiteral("dirlink"), QStringLiteral("deep/a/sub"), QStringLiteral(".")}) {
        const QDir folder(root.filePath(name));
        for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            if (entry.isSymLink())
                links << root.relativeFilePath(entry.absoluteFilePath()) + QStringLiteral(" -> ") + LinkText(entry.filePath());
    }
    links.sort();
    return links;
}

// Names of what writes left beside their targets anywhere under root.
QStringList LeftoversUnder(const QDir& root)
{
    QStringList left;
    for (const QString& folder : {QStringLiteral("."), QStringLiteral("deep/a/sub"), QStringLiteral("deep/b"),
                                  QStringLiteral("b"), QStringLiteral("elsewhere")})
        for (const QString& name : QDir(root.filePath(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name.contains(QLatin1String(".saving-")) || name.contains(QLatin1String(".new-")) ||
                name.contains(QLatin1String(".compact-")))
                left << folder + QLatin1Char('/') + name;
    return left;
}

// Each link shape laid anew for the file name, to a file and (where asked) to no file yet:
// check(target, exists) with where the writer is sent, the file the system reaches and the
// decoy (empty where the shape has none).
struct LinkedTarget {
    QDir root;
    QString path;
    QString real;
    QString decoy;
};

template <typename Check>
void ForEachLinkedTarget(const QString& name, bool alsoToNoFile, Check check)
{
    for (const LinkShape& shape : kLinkShapes) {
        for (const bool exists : {true, false}) {
            if (!exists && !alsoToNoFile)
                continue;
            SCOPED_TRACE(std::string(shape.name) + (exists ? ", to a file" : ", to no file yet"));
            QTemporaryDir folder;
            const QDir root(folder.path());
            shape.lay(root, name);
            if (::testing::Test::HasFatalFailure())
                return;
            const LinkedTarget target{
                root, root.filePath(QString::fromLatin1(shape.path).arg(name)),
                root.filePath(QString::fromLatin1(shape.where).arg(name)),
                *shape.decoy ? root.filePath(QString::fromLatin1(shape.decoy).arg(name)) : QString()};
            check(target, exists);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST_P(ReplacedFiles, ThroughEachShapeOfLinkTheFileTheSystemReachesIsWrittenAndTheLinksStay)
{
    ForEachLinkedTarget(QString::fromLatin1(GetParam().fileName), true, [&](const LinkedTarget& t, bool exists) {
        if (exists) {
            Put(t.real, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(t.real).constData(), 0640), 0);
        }
        if (!t.decoy.isEmpty())
            Put(t.decoy, "another file");
        const QStringList links = Links(t.root);
        QString error;
        ASSERT_TRUE(Write(t.path, error)) << error.toStdString();
        EXPECT_EQ(Links(t.root), links) << "a link became a file of its own";
        ASSERT_TRUE(QFileInfo(t.real).isFile());
        EXPECT_NE(Contents(t.real), QByteArray("old"));
        EXPECT_FALSE(Contents(t.real).isEmpty());
        if (exists)
            EXPECT_EQ(QFileInfo(t.real).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
        if (!t.decoy.isEmpty())
            EXPECT_EQ(Contents(t.decoy), QByteArray("another file"));
        EXPECT_EQ(LeftoversUnder(t.root), QStringList());
    });
}

// "alias/../sub/x" with alias a link to a folder that does not exist: the system finds no file
// there and refuses the path; "sub/x", which a cleaning of the text would give, is another file.
struct DanglingClimb {
    QTemporaryDir folder;
    QDir root{folder.path()};
    QString decoy;
    QString Lay(const QString& name)
    {
        EXPECT_TRUE(root.mkpath(QStringLiteral("real")) && root.mkpath(QStringLiteral("sub")));
        EXPECT_TRUE(QFile::link(root.filePath(QStringLiteral("real/out")), root.filePath(QStringLiteral("alias"))));
        decoy = root.filePath(QStringLiteral("sub/") + name);
        return root.filePath(QStringLiteral("alias/../sub/") + name);
    }
    QStringList Files() const
    {
        QStringList found;
        for (const QString& sub : {QStringLiteral("."), QStringLiteral("real"), QStringLiteral("sub")})
            for (const QFileInfo& entry : QDir(root.filePath(sub)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
                if (!entry.isSymLink())
                    found << sub + QLatin1Char('/') + entry.fileName();
        return found;
    }
};

TEST_P(ReplacedFiles, APathClimbingOutOfALinkToNoFolderIsRefusedAsTheSystemRefusesIt)
{
    if (QLatin1String(GetParam().name) == QLatin1String("Settings"))
        GTEST_SKIP() << "the settings are written to a file of their own name in the program's folder";
    DanglingClimb climb;
    const QString path = climb.Lay(QString::fromLatin1(GetParam().fileName));
    QString error;
    EXPECT_FALSE(Write(path, error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(climb.decoy));
    EXPECT_EQ(climb.Files(), QStringList());
}

TEST_P(ReplacedFiles, AFileOfAnotherUserKeepsItsOwner)
{
    const QString path = Target();
    Put(path, "theirs");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    if (::geteuid() != 0) {
        // Only the administrator can make a file of another user; anyone else is refused by the
        // system or by the rule that a new file could not keep the owner.
        GTEST_SKIP() << "needs to run as root to make a file of another user";
    }
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    QString error;
    ASSERT_TRUE(Write(path, error)) << error.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_NE(Contents(path), QByteArray("theirs"));
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(status.st_mode & 0777, 0664u);
}

INSTANTIATE_TEST_SUITE_P(Writers, ReplacedFiles, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// The database's writers: each puts a whole database file at path (Compress the one opened
// there, which must exist).
struct DatabaseWriter {
    const char* name;
    bool needsFile;
    void (*write)(const QString& path, const QString& scratch);
};

void NewCompetitionFile(const QString& path)
{
    VXDatabase::CDatabase db;
    db.Create(path, QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
}

const DatabaseWriter kDatabaseWriters[] = {
    {"Create", false, [](const QString& path, const QString&) { NewCompetitionFile(path); }},
    {"Rename", false,
     [](const QString& path, const QString& scratch) {
         VXDatabase::CDatabase db;
         db.Create(scratch, QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
         db.OpenDB();
         db.Rename(path);
         db.CloseDB();
     }},
    {"Compress", true,
     [](const QString& path, const QString&) {
         VXDatabase::CDatabase db;
         db.setPath(path);
         db.OpenDB();
         db.Compress();
         db.CloseDB();
     }},
};

class DatabaseWriters : public ::testing::TestWithParam<DatabaseWriter> {
protected:
    // What the writer raised, empty when it succeeded.
    QString Write(const QString& path)
    {
        QString error;
        Catching(error, [&] { GetParam().write(path, QDir(m_scratch.path()).filePath(QStringLiteral("new.mdb"))); });
        return error;
    }
    QTemporaryDir m_scratch;
};

// An existing database's bytes with a mark of its own, to tell it from any other.
void MarkedCompetition(const QString& path, const QString& mark)
{
    NewCompetitionFile(path);
    Dao::Database db = Dao::OpenDatabase(path);
    db.Execute(QStringLiteral("UPDATE tblCompetition SET comName = '%1'").arg(mark));
    db.Close();
}

QString CompetitionMark(const QString& path)
{
    Dao::Database db = Dao::OpenDatabase(path);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT comName FROM tblCompetition"), Dao::dbOpenSnapshot);
    const Automation::Variant value = rs.EOF_() ? Automation::Variant::Null() : rs.Fields(0).Value();
    const QString mark = value.IsNull() ? QString() : Automation::CStr(value);
    rs.Close();
    db.Close();
    return mark;
}

TEST_P(DatabaseWriters, ThroughEachShapeOfLinkTheFileTheSystemReachesIsWrittenAndTheLinksStay)
{
    ForEachLinkedTarget(QStringLiteral("cup.mdb"), !GetParam().needsFile, [&](const LinkedTarget& t, bool exists) {
        if (exists)
            MarkedCompetition(t.real, QStringLiteral("old"));
        if (!t.decoy.isEmpty())
            MarkedCompetition(t.decoy, QStringLiteral("another file"));
        const QStringList links = Links(t.root);
        const QString error = Write(t.path);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(Links(t.root), links) << "a link became a file of its own";
        ASSERT_TRUE(QFileInfo(t.real).isFile());
        // Compress keeps the content, the others put a new competition in.
        EXPECT_EQ(CompetitionMark(t.real) == QLatin1String("old"), GetParam().needsFile);
        if (!t.decoy.isEmpty())
            EXPECT_EQ(CompetitionMark(t.decoy), QStringLiteral("another file"));
        EXPECT_EQ(LeftoversUnder(t.root), QStringList());
    });
}

TEST_P(DatabaseWriters, APathClimbingOutOfALinkToNoFolderIsRefusedAsTheSystemRefusesIt)
{
    if (GetParam().needsFile)
        GTEST_SKIP() << "compacts an open file only";
    DanglingClimb climb;
    const QString path = climb.Lay(QStringLiteral("cup.mdb"));
    EXPECT_TRUE(Write(path).contains(path));
    EXPECT_FALSE(QFileInfo::exists(climb.decoy));
    EXPECT_EQ(climb.Files(), QStringList());
}

TEST_P(DatabaseWriters, AFileMadeReadOnlyIsRefusedAndLeftAsItWas)
{
    const QString path = QDir(m_scratch.path()).filePath(QStringLiteral("cup.mdb"));
    MarkedCompetition(path, QStringLiteral("old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const QByteArray before = Contents(path);
    const QString error = Write(path);
    EXPECT_TRUE(error.contains(QStringLiteral("'%1' is write-protected and is not replaced").arg(path)))
        << (::geteuid() == 0 ? "run as root: " : "") << error.toStdString();
    EXPECT_EQ(Contents(path), before);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

TEST_P(DatabaseWriters, AFileOfAnotherUserKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to make a file of another user";
    const QString path = QDir(m_scratch.path()).filePath(QStringLiteral("cup.mdb"));
    MarkedCompetition(path, QStringLiteral("old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    const QString error = Write(path);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(status.st_mode & 0777, 0664u);
}

INSTANTIATE_TEST_SUITE_P(Writers, DatabaseWriters, ::testing::ValuesIn(kDatabaseWriters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
