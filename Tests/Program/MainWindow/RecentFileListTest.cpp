// The recent-file list on a real settings file: the stored entries, the menu items, and paths
// told apart exactly as the file system names them.
#include "CMRUList.h"

#include "CSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include <array>

namespace {

class RecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_settings.setPath(m_folder.path());
        for (QAction*& item : m_items)
            item = new QAction(&m_owner);
        m_list.Init(m_items[0], m_items[1], m_items[2], m_items[3], m_items[4]);
    }

    void Store(const QStringList& entries)
    {
        for (int i = 0; i < CMRUList::EntryCount; ++i)
            m_settings.SaveMRU(static_cast<int16_t>(i + 1), entries.value(i));
        m_list.BuildMenu();
    }

    QStringList Stored() const
    {
        QStringList entries;
        for (int i = 1; i <= CMRUList::EntryCount; ++i)
            entries << m_settings.GetMRU(static_cast<int16_t>(i));
        return entries;
    }

    // The paths the visible entry items show, in order.
    QStringList Shown() const
    {
        QStringList shown;
        for (int i = 1; i <= CMRUList::EntryCount; ++i) {
            if (m_items[i]->isVisible())
                shown << CMRUList::EntryPath(m_items[i]->text());
        }
        return shown;
    }

    QTemporaryDir m_folder;
    CSettings m_settings;
    QObject m_owner;
    std::array<QAction*, 5> m_items{};
    CMRUList m_list{m_settings};
};

TEST_F(RecentFileListTest, OpeningAndClosingMovesTheFileOffAndBackToTheTop)
{
    Store({"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"});
    m_list.RemoveEntry("/d/b.mdb");
    EXPECT_EQ(Stored(), QStringList({"/d/a.mdb", "/d/c.mdb", "", ""}));
    EXPECT_EQ(Shown(), QStringList({"/d/a.mdb", "/d/c.mdb"}));
    m_list.AddEntry("/d/b.mdb");
    EXPECT_EQ(Stored(), QStringList({"/d/b.mdb", "/d/a.mdb", "/d/c.mdb", ""}));
    EXPECT_EQ(Shown(), Stored().mid(0, 3));
    EXPECT_EQ(m_items[1]->text(), "&1 /d/b.mdb");
    EXPECT_TRUE(m_items[0]->isVisible());
}

TEST_F(RecentFileListTest, PathsAreComparedExactly)
{
    struct Case {
        const char* name;
        QStringList before;
        QString added;
        QStringList after;
    };
    const Case cases[] = {
        {"same path moves up", {"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"}, "/d/c.mdb", {"/d/c.mdb", "/d/a.mdb", "/d/b.mdb", ""}},
        {"other letter case is another file", {"/d/a.mdb", "/d/Cup.mdb"}, "/d/cup.mdb",
         {"/d/cup.mdb", "/d/a.mdb", "/d/Cup.mdb", ""}},
        {"a fifth file pushes the oldest off", {"/1", "/2", "/3", "/4"}, "/5", {"/5", "/1", "/2", "/3"}},
        {"a blank stored text is no entry", {"/d/b.mdb", "  ", "", ""}, "/d/a.mdb", {"/d/a.mdb", "/d/b.mdb", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.before);
        m_list.AddEntry(c.added);
        EXPECT_EQ(Stored(), c.after);
        QStringList visible;
        for (const QString& entry : c.after) {
            if (!entry.trimmed().isEmpty())
                visible << entry;
        }
        EXPECT_EQ(Shown(), visible);
    }
}

TEST_F(RecentFileListTest, TheSeparatorShowsExactlyWhileTheListHoldsAFile)
{
    Store({"  "});
    EXPECT_FALSE(m_items[0]->isVisible()) << "only blanks stored";
    EXPECT_TRUE(Shown().isEmpty());

    Store({"/d/a.mdb"});
    EXPECT_TRUE(m_items[0]->isVisible());
    m_list.RemoveEntry("/d/a.mdb");
    EXPECT_FALSE(m_items[0]->isVisible()) << "the only file is open";
    EXPECT_TRUE(Shown().isEmpty());
    m_list.AddEntry("/d/a.mdb");
    EXPECT_TRUE(m_items[0]->isVisible());

    m_list.RemoveEntry("/d/A.mdb");
    EXPECT_EQ(Stored().constFirst(), "/d/a.mdb") << "other letter case removes nothing";
}

TEST_F(RecentFileListTest, AnAmpersandInAPathIsShownAndComesBackWhole)
{
    m_list.AddEntry("/d/Results & Scores/cup.mdb");
    EXPECT_EQ(m_items[1]->text(), "&1 /d/Results && Scores/cup.mdb");
    EXPECT_EQ(CMRUList::EntryPath(m_items[1]->text()), "/d/Results & Scores/cup.mdb");
}

// The file a start reopens: the one last in front while one is recorded, else the first entry;
// a file that failed to open is forgotten only where it is the one recorded. A path longer than
// any menu caption comes back whole.
TEST_F(RecentFileListTest, TheFileToReloadIsTheOneInFrontElseTheFirstEntry)
{
    const QString deep = QStringLiteral("/d/") + QString(300, u'x') + QStringLiteral("/cup.mdb");
    const struct {
        const char* name;
        QStringList entries;
        QString inFront;
        QString forgotten; // given to ForgetFileInFront before asking
        QString reloaded;
    } cases[] = {
        {"nothing", {}, QString(), QString(), QString()},
        {"blank entry", {QStringLiteral("   ")}, QString(), QString(), QString()},
        {"first entry", {QStringLiteral("/d/a.mdb"), QStringLiteral("/d/b.mdb")}, QString(), QString(), QStringLiteral("/d/a.mdb")},
        {"in front", {QStringLiteral("/d/a.mdb")}, QStringLiteral("/d/c.mdb"), QString(), QStringLiteral("/d/c.mdb")},
        {"another forgotten", {QStringLiteral("/d/a.mdb")}, QStringLiteral("/d/c.mdb"), QStringLiteral("/d/C.mdb"),
         QStringLiteral("/d/c.mdb")},
        {"in front forgotten", {QStringLiteral("/d/a.mdb")}, QStringLiteral("/d/c.mdb"), QStringLiteral("/d/c.mdb"),
         QStringLiteral("/d/a.mdb")},
        {"long path", {QStringLiteral("/d/a.mdb")}, deep, QString(), deep},
        {"long entry", {deep}, QString(), QString(), deep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.entries);
        m_settings.SaveFileInFront(QString());
        if (!c.inFront.isEmpty())
            m_list.SetFileInFront(c.inFront);
        if (!c.forgotten.isEmpty())
            m_list.ForgetFileInFront(c.forgotten);
        EXPECT_EQ(m_list.FileToReload(), c.reloaded);
    }
}

} // namespace
