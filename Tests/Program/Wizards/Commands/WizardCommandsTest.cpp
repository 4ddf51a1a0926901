// The main window's three import entries and its New command with the real import dialogs and
// the real catalogue wizard, registered as start-up registers them: each entry is enabled, its
// dialog answered as a user answers it brings the import to the files named, and a catalogue
// finished in the wizard opens in a competition window.
#include "FileCommandsFixture.h"
#include "../Competition/WizardFixture.h"

#include <FileNewForm.h>
#include <Import/CImportDialog.h>
#include <RegisterWizards.h>

#include <QProcess>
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

    // The file's pilots in an exchange document of the test folder, its path.
    QString ExportPilots(const QString& source) const
    {
        const QString exchange = m_app + QStringLiteral("/pilots.xml");
        VXDatabase::CDatabase db;
        db.setPath(source);
        db.OpenDB();
        db.ExportDB(exchange, 0, 1, nullptr);
        db.CloseDB();
        return exchange;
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
    const QString exchange = ExportPilots(source);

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

// An import into an existing file opened with a competition window in front proposes that file,
// whatever the last import read into; the conversion, which makes a new file and refuses one open
// in a window, keeps its own last target.
TEST_F(WizardCommandsTest, AnImportDialogProposesTheFileInFront)
{
    const QString source = NewCompetition(QStringLiteral("old.mdb"));
    AddPilot(source, QStringLiteral("Anna"), QStringLiteral("Berg"), 7);
    const QString exchange = ExportPilots(source);
    const QString earlier = NewCompetition(QStringLiteral("laptop copy.mdb"));
    const QString converted = m_app + QStringLiteral("/Data/converted.mdb");
    // The last imports, with no window open: their paths are what the dialogs keep.
    AnswerImport<ImportPilotForm>(exchange, earlier);
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportPilot"));
    AnswerImport<ImportTurnpointForm>(kOziFile, earlier);
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportTurnpoint"));
    AnswerImport<ImportForm>(source, converted);
    Frame().RunMenuCommand(QStringLiteral("mnuFileImport"));
    ASSERT_EQ(Count(earlier, "tblPilot"), 1);
    const int earlierTurnpoints = Count(earlier, "tblTurnpoint");

    const QString front = NewCompetition(QStringLiteral("cup.mdb"));
    CompetitionMDIForm* window = Open(front);
    ASSERT_NE(window, nullptr);
    TestProgram::Messages().clear();
    const auto proposedThenOK = [](QString& proposed) {
        return [&proposed](QDialog& dialog) {
            proposed = dialog.findChild<QLineEdit*>(QStringLiteral("txtOutputPath"))->text();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        };
    };
    QString pilots, turnpoints, conversion;
    WhenShown<ImportPilotForm>(proposedThenOK(pilots));
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportPilot"));
    WhenShown<ImportTurnpointForm>(proposedThenOK(turnpoints));
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportTurnpoint"));
    WhenShown<ImportForm>([&conversion](ImportForm& dialog) {
        conversion = dialog.findChild<QLineEdit*>(QStringLiteral("txtOutputPath"))->text();
        dialog.close();
    });
    Frame().RunMenuCommand(QStringLiteral("mnuFileImport"));
    EXPECT_EQ(pilots, front);
    EXPECT_EQ(turnpoints, front);
    EXPECT_EQ(conversion, converted);
    EXPECT_EQ(Count(front, "tblPilot"), 1);
    EXPECT_GT(Count(front, "tblTurnpoint"), 0);
    EXPECT_EQ(Count(earlier, "tblPilot"), 1);
    EXPECT_EQ(Count(earlier, "tblTurnpoint"), earlierTurnpoints);
    Close(window);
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
    // No scratch file of the run, nor its lock.
    EXPECT_TRUE(QDir(QFileInfo(modMain::WizardScratchPath).path()).entryList({QStringLiteral("__new__*")}, QDir::Files | QDir::Hidden).isEmpty());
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

    // A name that cannot be the new file is refused on the last page before any question, which
    // stays open; another name finishes: a write-protected file of the name, a folder of it, a
    // file another copy of the program holds open.
    QProcess holder;
    struct Refused {
        const char* name;
        std::function<void(const QString&)> make;
        const char* told;
    };
    const Refused refused[] = {
        {"Club Pilots",
         [](const QString& path) {
             WriteText(path, QByteArrayLiteral("the director's own file"));
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
         },
         "Club Pilots.mdb' is write-protected"},
        {"Club Folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside"))); },
         "Club Folder.mdb' is a folder"},
        {"Club Link",
         [this](const QString& path) {
             ASSERT_TRUE(QFile::link(m_app + QStringLiteral("/gone/Club Link.mdb"), path));
         },
         "Club Link.mdb' is no file"},
        {"Club Elsewhere",
         [this, &holder](const QString& path) {
             NewCompetition(QFileInfo(path).fileName());
             holder.start(QStringLiteral(VX_DATABASE_HOLDER), {path});
             ASSERT_TRUE(holder.waitForReadyRead(10000));
             ASSERT_TRUE(holder.readLine().startsWith("open"));
         },
         "Club Elsewhere.mdb' is open in another copy of the program"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        const QString kept = m_app + QStringLiteral("/Data/") + name + QStringLiteral(".mdb");
        c.make(kept);
        const QByteArray before = QFileInfo(kept).isFile() ? Bytes(kept) : QByteArray();
        TestProgram::Messages().clear();
        chooseCatalog();
        bool pageKept = false;
        QString typedKept;
        auto pages = std::make_unique<WizardTest::PageScript>(std::deque<WizardTest::PageScript::Step>{
            [name](QWidget* page) {
                WizardTest::Type(page, "txtName", name);
                WizardTest::Click(page, "cmdNext");
            },
            WizardTest::Press("cmdNext"),
            [&pageKept, &typedKept, name](QWidget* page) {
                WizardTest::Click(page, "cmdFinish");
                pageKept = page->isVisible();
                typedKept = page->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->text();
                WizardTest::Type(page, "txtFileName", name + QStringLiteral(" 2"));
                WizardTest::Click(page, "cmdFinish");
            },
        });
        Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
        QTest::qWait(20);
        EXPECT_TRUE(pages->Done());
        // Its watch would cancel the next window.
        pages.reset();
        EXPECT_TRUE(pageKept) << "the page closed on the refused name";
        EXPECT_EQ(typedKept, name) << "the page lost what it held";
        ASSERT_EQ(TestProgram::Messages().size(), 1) << TestProgram::Messages().join("\n").toStdString();
        EXPECT_TRUE(TestProgram::Messages()[0].contains(QLatin1String(c.told))) << TestProgram::Messages()[0].toStdString();
        EXPECT_FALSE(TestProgram::Messages()[0].contains(QLatin1String(".."))) << TestProgram::Messages()[0].toStdString();
        if (!before.isEmpty())
            EXPECT_EQ(Bytes(kept), before);
        else if (QFileInfo(kept).isSymLink())
            EXPECT_FALSE(QFileInfo::exists(m_app + QStringLiteral("/gone")));
        else
            EXPECT_TRUE(QFileInfo(kept + QStringLiteral("/inside")).isDir());
        ASSERT_EQ(OpenWindows(), 1);
        auto* window = dynamic_cast<CompetitionMDIForm*>(Frame().ActiveCompetitionWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->DatabasePath(), m_app + QStringLiteral("/Data/") + name + QStringLiteral(" 2.mdb"));
        Close(window);
    }
    holder.write("quit\n");
    holder.waitForFinished(10000);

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
