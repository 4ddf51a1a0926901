// The competition windows in the main window's workspace: the size a window opens at, whichever
// way the file is opened.
#include "WindowFixture.h"

#include "CMRUList.h"
#include "ChosenFile.h"

namespace {

class WorkspaceTest : public WindowFixture {
public:
    // For the ways of opening a file, which the cases hold.
    using WindowFixture::Frame;
    using WindowFixture::Item;

    // Replaces the frame by a new one, as the program starts again; shown after its load.
    void StartAgain()
    {
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_frame = std::make_unique<MainForm>();
        m_frame->resize(1000, 700);
        m_frame->show();
        QTest::qWait(20);
    }

protected:
    static QMdiSubWindow* Sub(CompetitionMDIForm* window)
    {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    }

    QRect Room() const { return m_frame->Workspace()->viewport()->rect(); }

    // The window fills most of the workspace and shows its tree and its panel whole.
    void ExpectUsable(CompetitionMDIForm* window)
    {
        QMdiSubWindow* sub = Sub(window);
        ASSERT_NE(sub, nullptr);
        const QRect room = Room();
        EXPECT_GE(sub->width(), room.width() * 8 / 10) << sub->width() << " of " << room.width();
        EXPECT_GE(sub->height(), room.height() * 8 / 10) << sub->height() << " of " << room.height();
        EXPECT_TRUE(room.contains(sub->geometry())) << "the window reaches out of the workspace";
        auto* tree = Child<QTreeWidget>(window, "tvwMain");
        // The summary panel of a competition or a catalogue.
        QWidget* panel = window->CurrentFrame();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(tree->isVisible());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_GT(tree->height(), window->height() / 2);
        EXPECT_GT(panel->width(), window->width() / 2);
        EXPECT_TRUE(window->rect().contains(panel->geometry())) << "the panel is cut off";
    }

    CompetitionMDIForm* Shown(const QString& path)
    {
        for (ICompetitionWindow* window : m_frame->CompetitionWindows()) {
            if (window->DatabasePath() == path)
                return dynamic_cast<CompetitionMDIForm*>(window);
        }
        return nullptr;
    }
};

TEST_F(WorkspaceTest, EveryWayOfOpeningGivesAWindowFillingMostOfTheWorkspace)
{
    struct Way {
        const char* name;
        std::function<void(WorkspaceTest&, const QString& path)> open;
    };
    const Way ways[] = {
        {"File > Open",
         [](WorkspaceTest& t, const QString& path) {
             SetFileChooser(std::make_unique<ChosenFile>(path));
             t.Item("mnuFileOpen")->trigger();
         }},
        {"the recent-file list",
         [](WorkspaceTest& t, const QString& path) {
             t.Frame().RecentFileList().AddEntry(path);
             t.Item("mnuFileMRU_2")->trigger();
         }},
        {"the formula question",
         [](WorkspaceTest& t, const QString& path) {
             Change(path, "UPDATE tblCompetition SET comFormulaID = 9");
             TestProgram::SetAnswer(Automation::vbYes);
             t.Frame().OpenCompetitionWindow(path);
         }},
        {"the reopen at start, before the main window is shown",
         [](WorkspaceTest& t, const QString& path) {
             t.Frame().RecentFileList().AddEntry(path);
             modMain::AppSettings->SaveShowForm("ReloadAtStart", 1);
             t.StartAgain();
             modMain::AppSettings->SaveShowForm("ReloadAtStart", 0);
         }},
    };
    int file = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const QString path = NewCompetition(QStringLiteral("way%1.mdb").arg(++file));
        way.open(*this, path);
        QTest::qWait(20);
        CompetitionMDIForm* window = Shown(path);
        ASSERT_NE(window, nullptr);
        ExpectUsable(window);
        // The next way finds the workspace empty and nothing kept from this window.
        Sub(window)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modMain::AppSettings->SaveFormState("CompetitionMDIForm", QString());
    }
}

TEST_F(WorkspaceTest, AWindowOpensAtTheSizeTheLastOneHadWhenItClosed)
{
    const QString cup = NewCompetition("cup.mdb");
    const QString catalog = NewCatalog();

    CompetitionMDIForm* window = Open(cup);
    ASSERT_NE(window, nullptr);
    Sub(window)->resize(640, 420);
    Close(window);
    window = Open(catalog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Sub(window)->size(), QSize(640, 420)) << "a catalogue window takes the size too";

    // Maximised when it closed: maximised again, and back at the size it had before.
    Sub(window)->showMaximized();
    Close(window);
    window = Open(cup);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Sub(window)->isMaximized());
    Sub(window)->showNormal();
    EXPECT_EQ(Sub(window)->size(), QSize(640, 420));

    // A size that no longer fits the workspace is cut to it.
    Sub(window)->resize(960, 640);
    Close(window);
    Frame().resize(700, 500);
    QTest::qWait(20);
    window = Open(cup);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Room().contains(Sub(window)->geometry()));
    EXPECT_EQ(Sub(window)->width(), Room().width());

    // A window shrunk to its title bar is no size to come back at.
    Sub(window)->resize(120, 28);
    Close(window);
    window = Open(cup);
    ASSERT_NE(window, nullptr);
    ExpectUsable(window);
}

TEST_F(WorkspaceTest, ASecondWindowCascadesFromTheFirstWholeInTheWorkspace)
{
    CompetitionMDIForm* first = Open(NewCompetition("cup.mdb"));
    CompetitionMDIForm* second = Open(NewCatalog());
    ASSERT_TRUE(first && second);
    ExpectUsable(second);
    const QPoint offset = Sub(second)->pos() - Sub(first)->pos();
    EXPECT_GT(offset.x(), 0);
    EXPECT_GT(offset.y(), 0);
    EXPECT_LT(offset.y(), Sub(first)->height() / 4) << "the second window hides the first one's title bar";
}

} // namespace
