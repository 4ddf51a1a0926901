// The writers that put a new file in the place of the old one, each on the same targets: a file
// made read-only (mode 0444) is refused, also when the program runs as root, whom the system
// lets write it; a file reached through a symbolic link is written where the link points and
// the link stays, also when the file it names does not exist yet.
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

TEST_P(ReplacedFiles, ThroughALinkTheFileItNamesIsWrittenAndTheLinkStays)
{
    // A link to a file, and a link to a file not made yet.
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "to a file" : "to no file yet");
        QTemporaryDir elsewhere;
        const QString real = QDir(elsewhere.path()).filePath(QString::fromLatin1(GetParam().fileName));
        if (exists) {
            Put(real, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        }
        const QString link = Target();
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(real, link));
        QString error;
        ASSERT_TRUE(Write(link, error)) << error.toStdString();
        EXPECT_TRUE(IsLink(link)) << "the link became a file of its own";
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
        ASSERT_TRUE(QFileInfo(real).isFile());
        EXPECT_NE(Contents(real), QByteArray("old"));
        EXPECT_FALSE(Contents(real).isEmpty());
        if (exists)
            EXPECT_EQ(QFileInfo(real).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QFileInfo(real).fileName()));
        EXPECT_EQ(Leftovers(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, ReplacedFiles, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
