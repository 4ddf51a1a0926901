// The main window's three import entries and its New command with the real import dialogs and
// the real catalogue wizard, registered as start-up registers them: each entry is enabled, its
// dialog answered as a user answers it brings the import to the files named, and a catalogue
// finished in the wizard opens in a competition window.
#include "FileCommandsFixture.h"
#include "../Competition/WizardFixture.h"

#include <FileNewForm.h>
#include <Import/CImportDialog.h>
#include <RegisterWizards.h>

#include <QRadioButton>

#include <sys/stat.h>
#include <QTest>

namespace {

const QString kOziFile = QStringLiteral(VX_REAL_WAYPOINTS_DIR "/waypoints_ozi.wpt");

class WizardCommandsTest : public FileCommandsFixture {
protected:
    void SetUp() override
    {
        FileCommandsFixture::SetUp();
        m_context->WizardScratchPath = modMain::DataFolder + QStringLiteral("/__new__.mdb");
        Wizards::RegisterWizards();
        Restart();
    }

    // The source file typed, the target chosen through the save dialog, then OK.
    template <typename Dialog>
    void AnswerImport(const QString& source, const QString& target)
    {
        WhenShown<Dialog>([source, target](Dialog& dialog) {
            ScriptedChooser::Answers().push_back(target);
            dialog.template findChild<QPushButton*>(QStringLiteral("cmdBrowseOutput"))->click();
            auto* box = dialog.template findChild<QLineEdit*>(QStringLiteral("txtImportPath"));
            box->setFocus();
            QTest::keyClicks(box, source);
            dialog.template findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
    }
};

TEST_F(WizardCommandsTest, TheImportEntriesShowTheirDialogsAndImportIntoTheFilesNamed)
{
    for (const char* entry : {"mnuFileImport", "mnuFileImportPilot", "mnuFileImportTurnpoint"})
        EXPECT_TRUE(Item(QLatin1String(entry))->isEnabled()) << entry;

    const QString source = NewCompetition(QStringLiteral("old.mdb"));
    AddPilot(source, QStringLiteral("Anna"), QStringLiteral("Berg"), 7);
    AddPilot(source, QStringLiteral("Jonas"), QStringLiteral("Weiss"), 12);
    const QString exchange = m_app + QStringLiteral("/pilots.xml");
    {
        VXDatabase::CDatabase db;
        db.setPath(source);
        db.OpenDB();
        db.ExportDB(exchange, 0, 1, nullptr);
        db.CloseDB();
    }

    const QString converted = m_app + QStringLiteral("/Data/converted.mdb");
    AnswerImport<ImportForm>(source, converted);
    Frame().RunMenuCommand(QStringLiteral("mnuFileImport"));
    EXPECT_EQ(Count(converted, "tblPilot"), 2);

    const QString target = NewCompetition(QStringLiteral("target.mdb"));
    AnswerImport<ImportPilotForm>(exchange, target);
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportPilot"));
    EXPECT_EQ(Count(target, "tblPilot"), 2);

    AnswerImport<ImportTurnpointForm>(kOziFile, target);
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportTurnpoint"));
    EXPECT_GT(Count(target, "tblTurnpoint"), 0);
}

TEST_F(WizardCommandsTest, ACancelledImportDialogImportsNothing)
{
    const QString target = NewCompetition(QStringLiteral("target.mdb"));
    WhenShown<ImportPilotForm>([](ImportPilotForm& dialog) { dialog.close(); });
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportPilot"));
    EXPECT_EQ(Count(target, "tblPilot"), 0);
    EXPECT_TRUE(TestProgram::Messages().isEmpty()) << TestProgram::Messages().join("\n").toStdString();
}

TEST_F(WizardCommandsTest, ACatalogueFinishedInTheWizardOpensInAWindow)
{
    WhenShown<FileNewForm>([](FileNewForm& form) {
        form.findChild<QRadioButton*>(QStringLiteral("optCatalog"))->setChecked(true);
        form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    WizardTest::PageScript pages({
        [](QWidget* page) {
            WizardTest::Type(page, "txtName", QStringLiteral("Club Pilots"));
            WizardTest::Click(page, "cmdNext");
        },
        WizardTest::Press("cmdNext"),
        WizardTest::Press("cmdFinish"),
    });
    Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    QTest::qWait(20);
    EXPECT_TRUE(pages.Done());
    const QString path = m_app + QStringLiteral("/Data/Club Pilots.mdb");
    ASSERT_EQ(OpenWindows(), 1);
    auto* window = dynamic_cast<CompetitionMDIForm*>(Frame().ActiveCompetitionWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DatabasePath(), path);
    EXPECT_NE(window->Node(QStringLiteral("Catalog")), nullptr);
    EXPECT_FALSE(QFile::exists(modMain::WizardScratchPath));
}

// A new file the program cannot make is told in one plain sentence naming it and why, and the
// program goes on: a name whose file may not be replaced keeps the wizard's last page open for
// another name; a data folder that cannot be written is said before any page is shown.
TEST_F(WizardCommandsTest, ANewFileThatCannotBeMadeIsToldPlainlyAndTheProgramGoesOn)
{
    const auto chooseCatalog = [this] {
        WhenShown<FileNewForm>([](FileNewForm& form) {
            form.findChild<QRadioButton*>(QStringLiteral("optCatalog"))->setChecked(true);
            form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
    };
    const int endsBefore = TestProgram::EndRequests();

    // A write-protected file of the name: refused before the question, another name finishes.
    const QString kept = m_app + QStringLiteral("/Data/Club Pilots.mdb");
    WriteText(kept, QByteArrayLiteral("the director's own file"));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0444), 0);
    TestProgram::Messages().clear();
    chooseCatalog();
    bool pageKept = false;
    auto pages = std::make_unique<WizardTest::PageScript>(std::deque<WizardTest::PageScript::Step>{
        [](QWidget* page) {
            WizardTest::Type(page, "txtName", QStringLiteral("Club Pilots"));
            WizardTest::Click(page, "cmdNext");
        },
        WizardTest::Press("cmdNext"),
        [&pageKept](QWidget* page) {
            WizardTest::Click(page, "cmdFinish");
            pageKept = page->isVisible();
            WizardTest::Type(page, "txtFileName", QStringLiteral("Club Pilots 2"));
            WizardTest::Click(page, "cmdFinish");
        },
    });
    Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    QTest::qWait(20);
    EXPECT_TRUE(pages->Done());
    // Its watch would cancel the next window.
    pages.reset();
    EXPECT_TRUE(pageKept) << "the page closed on the refused name";
    ASSERT_EQ(TestProgram::Messages().size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_TRUE(TestProgram::Messages()[0].contains(QLatin1String("Club Pilots.mdb' is write-protected")))
        << TestProgram::Messages()[0].toStdString();
    EXPECT_EQ(Bytes(kept), QByteArrayLiteral("the director's own file"));
    ASSERT_EQ(OpenWindows(), 1);
    auto* window = dynamic_cast<CompetitionMDIForm*>(Frame().ActiveCompetitionWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DatabasePath(), m_app + QStringLiteral("/Data/Club Pilots 2.mdb"));
    Close(window);

    // A data folder that is gone (or closed to this user): no page, the folder named.
    const QString gone = m_app + QStringLiteral("/Gone");
    m_context->DataFolder = gone;
    m_context->WizardScratchPath = gone + QStringLiteral("/__new__.mdb");
    TestProgram::Messages().clear();
    chooseCatalog();
    WizardTest::PageScript none({});
    Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    QTest::qWait(20);
    EXPECT_TRUE(none.windows.filter(QStringLiteral("Wizard")).isEmpty()) << none.windows.join(' ').toStdString();
    ASSERT_EQ(TestProgram::Messages().size(), 1);
    EXPECT_EQ(TestProgram::Messages()[0],
              modMain::AppLanguage->BuildMessage(
                  QStringLiteral("MessageNewFileNotMade"),
                  QStringLiteral("the folder '%1', in which the program makes its new files, cannot be written here "
                                 "(No such file or directory)")
                      .arg(gone)));
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_EQ(TestProgram::EndRequests(), endsBefore);
}

} // namespace
