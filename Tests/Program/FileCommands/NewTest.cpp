// The New command: the type chooser and the wizard of the chosen kind, whose new file opens in
// a competition window.
#include "FileCommandsFixture.h"

#include <FileNewForm.h>

#include <QPushButton>
#include <QRadioButton>

namespace {

// Fixture for the New command tests: each test queues its answer to the type chooser first, so the
// answer is ready when the menu command shows the chooser.
class NewTest : public FileCommandsFixture {
protected:
    // Answers the type chooser once it is shown.
    void AnswerChooser(std::function<void(FileNewForm&)> act) { WhenShown<FileNewForm>(std::move(act)); }

    // Precondition: the form has a QPushButton with this object name, since the result of
    // findChild is used without a check.
    static void Click(FileNewForm& form, const char* button)
    {
        form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
};

TEST_F(NewTest, CloseBoxCancelAndEscapeChooseNothing)
{
    // The three ways of dismissing the chooser run in turn, and the counts are checked after the
    // loop, so any one of them that started a wizard or opened a window fails the test.
    for (const char* how : {"close", "cmdCancel", "escape"}) {
        SCOPED_TRACE(how);
        AnswerChooser([how](FileNewForm& form) {
            // Any tag other than close or escape is passed on as a button name, which here is
            // cmdCancel.
            if (QLatin1String(how) == QLatin1String("close"))
                form.close();
            else if (QLatin1String(how) == QLatin1String("escape"))
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                Click(form, how);
        });
        Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    }
    EXPECT_EQ(m_competitionWizard.runs, 0);
    EXPECT_EQ(m_catalogWizard.runs, 0);
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_TRUE(TestProgram::Messages().isEmpty());
}

TEST_F(NewTest, OkByDefaultRunsTheCompetitionWizardWithTheOpenFiles)
{
    const QString open = NewCompetition(QStringLiteral("open.mdb"));
    ASSERT_NE(Open(open), nullptr);
    // The wizard is set to finish (result 1) and to name a new file, which the command should then
    // open.
    m_competitionWizard.result = 1;
    m_competitionWizard.path = m_app + "/Data/new cup.mdb";
    int32_t chosen = -1;
    AnswerChooser([&chosen](FileNewForm& form) {
        // Competition is already selected when the chooser opens, so clicking OK alone chooses it.
        EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("optCompetition"))->isChecked());
        Click(form, "cmdOK");
        // FileType is read after the click: 1 here for a competition, 2 for a catalogue in a later
        // test, and 0 before any choice.
        chosen = form.FileType();
    });
    Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(m_competitionWizard.runs, 1);
    EXPECT_EQ(m_catalogWizard.runs, 0);
    EXPECT_EQ(m_competitionWizard.openPaths, QStringList{open});
    // The new window is counted only after a short wait; the two windows are the one already open
    // and the new one.
    QTest::qWait(20);
    EXPECT_EQ(OpenWindows(), 2);
    ASSERT_NE(Frame().ActiveCompetitionWindow(), nullptr);
    EXPECT_EQ(Frame().ActiveCompetitionWindow()->DatabasePath(), m_competitionWizard.path);
}

// A run that fails says so in one sentence: once the last page took a name, it names the file the
// director chose, whatever file its cause names; the cause's own full stop is not doubled.
TEST_F(NewTest, AFailedRunNamesTheChosenFileOnce)
{
    const QString chosen = m_app + "/Data/new cup.mdb";
    // The cause names a different file from the chosen one and ends with a full stop. chopped(1)
    // drops that stop in the expected text, so "... is full." becomes "... is full".
    const QString cause = QStringLiteral("The file '") + m_app + QStringLiteral("/Data/__new__-Ab12Cd.mdb' is full.");
    const struct {
        QString path;
        QString told;
    } cases[] = {
        {QString(), modMain::AppLanguage->BuildMessage(QStringLiteral("MessageNewFileNotMade"), cause.chopped(1))},
        {chosen, modMain::AppLanguage->BuildMessage(QStringLiteral("MessageNewFileNotMadeAs"), chosen, cause.chopped(1))},
    };
    // With an empty path the plain message is expected; with a chosen path the "As" message must
    // name that path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        m_competitionWizard.path = c.path;
        m_competitionWizard.failure = cause;
        // Messages are cleared in each round so that the single message counted belongs to this
        // case.
        TestProgram::Messages().clear();
        AnswerChooser([](FileNewForm& form) { Click(form, "cmdOK"); });
        Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
        ASSERT_EQ(TestProgram::Messages().size(), 1);
        EXPECT_EQ(TestProgram::Messages()[0], c.told);
        EXPECT_FALSE(TestProgram::Messages()[0].endsWith(QLatin1String(".."))) << TestProgram::Messages()[0].toStdString();
        EXPECT_EQ(OpenWindows(), 0);
        // After a failure the busy cursor must be reset.
        EXPECT_FALSE(m_cursor.m_busy);
    }
}

TEST_F(NewTest, CancelledWizardOpensNoWindow)
{
    // A result of 0 makes the catalogue wizard end without a file, so no window, no message and no
    // busy cursor should follow.
    m_catalogWizard.result = 0;
    AnswerChooser([](FileNewForm& form) {
        form.findChild<QRadioButton*>(QStringLiteral("optCatalog"))->setChecked(true);
        Click(form, "cmdOK");
    });
    Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    EXPECT_EQ(m_catalogWizard.runs, 1);
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_FALSE(m_cursor.m_busy);
    EXPECT_TRUE(TestProgram::Messages().isEmpty());
}

TEST_F(NewTest, FinishedCatalogWizardOpensTheCatalogWithItsTopics)
{
    m_catalogWizard.result = 1;
    m_catalogWizard.path = m_app + "/Data/club.mdb";
    AnswerChooser([](FileNewForm& form) {
        form.findChild<QRadioButton*>(QStringLiteral("optCatalog"))->setChecked(true);
        Click(form, "cmdOK");
    });
    Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    QTest::qWait(20);
    ASSERT_EQ(OpenWindows(), 1);
    auto* window = dynamic_cast<CompetitionMDIForm*>(Frame().ActiveCompetitionWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DatabasePath(), m_catalogWizard.path);
    // A catalogue window shows only the Catalog and Turnpoint nodes, never the Competition or Task
    // nodes.
    EXPECT_NE(window->Node(QStringLiteral("Catalog")), nullptr);
    EXPECT_NE(window->Node(QStringLiteral("Turnpoint")), nullptr);
    EXPECT_EQ(window->Node(QStringLiteral("Competition")), nullptr);
    EXPECT_EQ(window->Node(QStringLiteral("Task")), nullptr);
}

// New is offered while a wizard is registered, and the chooser offers only the kinds whose
// wizard is.
TEST_F(NewTest, OnlyRegisteredWizardsAreOffered)
{
    // Registering nullptr leaves that kind without a wizard; Restart builds the frame again
    // against the registry as it now stands.
    NewFileWizards::Registry::Register(NewFileWizards::Kind::Competition, nullptr);
    Restart();
    ASSERT_TRUE(Item("mnuFileNew")->isEnabled());
    EXPECT_TRUE(Frame().ToolbarButton(QStringLiteral("mnuFileNew"))->isEnabled());
    AnswerChooser([](FileNewForm& form) {
        EXPECT_FALSE(form.findChild<QRadioButton*>(QStringLiteral("optCompetition"))->isEnabled());
        // With competition disabled, the catalogue is checked instead, so OK yields type 2.
        EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("optCatalog"))->isChecked());
        Click(form, "cmdOK");
        EXPECT_EQ(form.FileType(), 2);
    });
    Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    EXPECT_EQ(m_catalogWizard.runs, 1);

    // Once neither kind has a wizard, New is disabled in both the menu and the toolbar.
    NewFileWizards::Registry::Register(NewFileWizards::Kind::Catalog, nullptr);
    Restart();
    EXPECT_FALSE(Item("mnuFileNew")->isEnabled());
    EXPECT_FALSE(Frame().ToolbarButton(QStringLiteral("mnuFileNew"))->isEnabled());
}

TEST_F(NewTest, ChooserShowsItsTextsAndItsHelp)
{
    // The form is built directly rather than through the menu command, so Form_Load is called by
    // hand to set its texts.
    FileNewForm form(&Frame());
    form.Form_Load();
    EXPECT_EQ(form.windowTitle(), "Select Type of Database");
    EXPECT_EQ(form.findChild<QRadioButton*>(QStringLiteral("optCatalog"))->text(), "C&atalogue");
    EXPECT_EQ(form.FileType(), 0);
    Click(form, "cmdHelp");
    // Help records exactly one request, for context 5800.
    EXPECT_EQ(TestProgram::HelpShown(), QList<int>{5800});
}

} // namespace
