// The page protocol, the file-name check and the scratch file of the wizards.
#include "WizardDoubles.h"

#include <Common/WizardFileName.h>
#include <Common/WizardPage.h>
#include <Common/WizardScratch.h>

#include <CDatabase.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A page with the four buttons of every design; Next runs what the test gives it.
class ProbePage : public CWizardPageForm {
public:
    explicit ProbePage(StateWizard& wizard, enumPagePlace place = enumPagePlace::Middle) : CWizardPageForm(wizard)
    {
        setObjectName(QStringLiteral("ProbePage"));
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"cmdCancel", "cmdBack", "cmdNext", "cmdFinish"}) {
            auto* button = new QPushButton(QLatin1String(name), this);
            button->setObjectName(QLatin1String(name));
            layout->addWidget(button);
        }
        SetupButtons(place);
    }
    std::function<void()> onNext;

protected:
    void Next() override
    {
        if (onNext)
            onNext();
        Leave(enumWizardNext);
    }
    void Back() override { Leave(enumWizardPrevious); }
    void Finish() override { Leave(enumWizardFinish); }
};

class ProbeSlotWizard : public StateWizard {};
using ProbeSlot = CWizardPage<ProbePage, StateWizard>;

// Runs the action on the page once it shows modally.
void WhenShown(const std::function<void(QWidget*)>& action)
{
    QTimer::singleShot(0, [action] {
        QWidget* page = QApplication::activeModalWidget();
        ASSERT_TRUE(page);
        action(page);
    });
}

QPushButton* ButtonOf(QWidget* page, const char* name)
{
    return page->findChild<QPushButton*>(QLatin1String(name));
}

class WizardCommonTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    ProgramServices m_services{m_dir.path()};
};

TEST_F(WizardCommonTest, EachPlaceOffersItsButtonsAndDefault)
{
    struct Case {
        enumPagePlace place;
        bool back, next, finish;
        const char* defaultButton;
    };
    const Case cases[] = {
        {enumPagePlace::First, false, true, false, "cmdNext"},
        {enumPagePlace::Middle, true, true, false, "cmdNext"},
        {enumPagePlace::Last, true, false, true, "cmdFinish"},
    };
    for (const Case& c : cases) {
        StateWizard wizard;
        ProbePage page(wizard, c.place);
        EXPECT_EQ(ButtonOf(&page, "cmdBack")->isEnabled(), c.back);
        EXPECT_EQ(ButtonOf(&page, "cmdNext")->isEnabled(), c.next);
        EXPECT_EQ(ButtonOf(&page, "cmdFinish")->isEnabled(), c.finish);
        EXPECT_TRUE(ButtonOf(&page, "cmdCancel")->isEnabled());
        EXPECT_TRUE(ButtonOf(&page, c.defaultButton)->isDefault());
        EXPECT_FALSE(page.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(page.windowFlags() & Qt::WindowSystemMenuHint);
    }
}

// Every way out of a page sets a State; the ones that are not a button of the page are Cancel.
TEST_F(WizardCommonTest, EveryWayOutSetsTheState)
{
    struct Case {
        const char* what;
        std::function<void(QWidget*)> leave;
        int state;
    };
    const Case cases[] = {
        {"Next", [](QWidget* p) { ButtonOf(p, "cmdNext")->click(); }, enumWizardNext},
        {"Back", [](QWidget* p) { ButtonOf(p, "cmdBack")->click(); }, enumWizardPrevious},
        {"Cancel", [](QWidget* p) { ButtonOf(p, "cmdCancel")->click(); }, enumWizardCancel},
        {"Escape", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); }, enumWizardCancel},
        {"window manager", [](QWidget* p) { p->close(); }, enumWizardCancel},
    };
    for (const Case& c : cases) {
        StateWizard wizard;
        ProbeSlot slot;
        slot.setWizard(&wizard);
        slot.setCaption(QStringLiteral("Stem 3/7"));
        EXPECT_EQ(slot.Window()->windowTitle(), QStringLiteral("Stem 3/7"));
        WhenShown(c.leave);
        slot.Show();
        EXPECT_EQ(wizard.state, c.state) << c.what;
        EXPECT_EQ(slot.Window(), nullptr) << c.what << ": the window is made afresh for each showing";
    }
}

TEST_F(WizardCommonTest, AnErrorInAButtonEndsTheShowingWithItsStateUnchanged)
{
    StateWizard wizard;
    wizard.state = enumWizardNext;
    ProbeSlot slot;
    slot.setWizard(&wizard);
    slot.setCaption(QStringLiteral("Stem 1/7"));
    slot.Window()->onNext = [] { Automation::Raise(523, QStringLiteral("VXDatabase.CDatabase.OpenDB"), QStringLiteral("gone")); };
    WhenShown([](QWidget* p) {
        ButtonOf(p, "cmdNext")->click();
    });
    try {
        slot.Show();
        FAIL() << "the error must reach the wizard's run";
    } catch (const Automation::Error& error) {
        EXPECT_EQ(error.Number(), 523);
    }
    EXPECT_EQ(wizard.state, enumWizardNext);
}

TEST_F(WizardCommonTest, APageOfAnotherWizardIsRefused)
{
    class OtherWizard : public StateWizard {};
    using Slot = CWizardPage<ProbePage, ProbeSlotWizard>;
    OtherWizard other;
    Slot slot;
    slot.setWizard(&other);
    EXPECT_THROW(slot.setCaption(QStringLiteral("Stem 1/7")), Automation::Error);
}

// What a typed name becomes in the data folder, and which names are refused.
TEST_F(WizardCommonTest, TypedNamesBecomeFilesOfTheDataFolder)
{
    const QString folder = m_dir.path();
    QFile existing(folder + QStringLiteral("/Old.mdb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The window names the open file another way; it is still the same file.
    const QStringList open = {folder + QStringLiteral("/./Open.mdb")};
    QFile openFile(folder + QStringLiteral("/Open.mdb"));
    ASSERT_TRUE(openFile.open(QIODevice::WriteOnly));
    openFile.close();

    struct Case {
        QString typed;
        WizardFileName::enumFileNameVerdict verdict;
        QString file; // in the folder; empty when no path
    };
    const Case cases[] = {
        {QStringLiteral("Cup"), WizardFileName::FileNameOK, QStringLiteral("Cup.mdb")},
        {QStringLiteral("Cup.MDB"), WizardFileName::FileNameOK, QStringLiteral("Cup.MDB")},
        {QStringLiteral("Cup.mDb"), WizardFileName::FileNameOK, QStringLiteral("Cup.mDb")},
        {QStringLiteral("cup.txt"), WizardFileName::FileNameOK, QStringLiteral("cup.txt.mdb")},
        {QStringLiteral(" Cup "), WizardFileName::FileNameOK, QStringLiteral(" Cup .mdb")},
        {QStringLiteral("   "), WizardFileName::FileNameMissing, QString()},
        {QString(), WizardFileName::FileNameMissing, QString()},
        {QStringLiteral("a\\Cup"), WizardFileName::FileNameWrong, QString()},
        {QStringLiteral("../Cup"), WizardFileName::FileNameWrong, QString()},
        {QStringLiteral("Old"), WizardFileName::FileNameExists, QStringLiteral("Old.mdb")},
        {QStringLiteral("old"), WizardFileName::FileNameOK, QStringLiteral("old.mdb")},
        {QStringLiteral("Open.mdb"), WizardFileName::FileNameOpen, QStringLiteral("Open.mdb")},
    };
    for (const Case& c : cases) {
        const WizardFileName::Examined examined = WizardFileName::Examine(c.typed, folder, open);
        EXPECT_EQ(examined.verdict, c.verdict) << c.typed.toStdString();
        EXPECT_EQ(examined.path, c.file.isEmpty() ? QString() : folder + QLatin1Char('/') + c.file)
            << c.typed.toStdString();
    }
}

// The check tells the user why a name is refused, and asks before a file is replaced.
TEST_F(WizardCommonTest, TheCheckShowsItsMessageOrAsks)
{
    const QString folder = m_dir.path();
    for (const char* name : {"/Old.mdb", "/Open.mdb"}) {
        QFile file(folder + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList open = {folder + QStringLiteral("/Open.mdb")};
    const QString form = QStringLiteral("WizardCompetitionFileForm");
    const QString display = modMain::AppLanguage->LoadControlName(form, QStringLiteral("txtFileName"));

    struct Case {
        QString typed;
        int answer; // of the question, when one is asked
        std::optional<QString> path;
        QString message;
        int style;
    };
    const Case cases[] = {
        {QStringLiteral("Cup"), 0, folder + QStringLiteral("/Cup.mdb"), QString(), 0},
        {QStringLiteral(" "), 0, std::nullopt, ProgramServices::Message("MessageMissingValue", display),
         Automation::vbExclamation},
        {QStringLiteral("a/b"), 0, std::nullopt, ProgramServices::Message("MessageWrongFileName", display),
         Automation::vbExclamation},
        {QStringLiteral("Open"), 0, std::nullopt,
         ProgramServices::Message("MessageNewFileOpen", folder + QStringLiteral("/Open.mdb")), Automation::vbExclamation},
        {QStringLiteral("Old"), Automation::vbYes, folder + QStringLiteral("/Old.mdb"),
         ProgramServices::Message("QuestionFileOverwrite", folder + QStringLiteral("/Old.mdb")),
         Automation::vbQuestion | Automation::vbYesNo},
        {QStringLiteral("Old"), Automation::vbNo, std::nullopt,
         ProgramServices::Message("QuestionFileOverwrite", folder + QStringLiteral("/Old.mdb")),
         Automation::vbQuestion | Automation::vbYesNo},
    };
    for (const Case& c : cases) {
        RecordingMessageBox& box = m_services.messages;
        box.shown.clear();
        box.styles.clear();
        if (c.answer)
            box.answers = {c.answer};
        EXPECT_EQ(WizardFileName::Check(c.typed, folder, open, form), c.path) << c.typed.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(box.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(box.shown.size(), 1) << c.typed.toStdString();
        EXPECT_EQ(box.shown.front(), c.message);
        EXPECT_NE(c.message, QStringLiteral("?")) << "the key is in the language file";
        EXPECT_EQ(box.styles.front() & 0x77, c.style);
    }
}

class ScratchFileTest : public WizardCommonTest {
protected:
    // The scratch name the program derives its runs' names from.
    QString Scratch() const { return m_dir.filePath(QStringLiteral("__new__.mdb")); }
    static QString Templates() { return QStringLiteral(VX_APP_DIR "/Templates"); }
    // Everything in the folder but the settings file the fixture's services write.
    QStringList Files() const
    {
        QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.removeAll(QStringLiteral("Vexal.ini"));
        return files;
    }
};

TEST_F(ScratchFileTest, ARunThatFailsLeavesNoScratchFileAndGivesThePointerBack)
{
    {
        CWizardScratchFile scratch(Scratch(), Templates(), VXDatabase::enumFileCompetition);
        EXPECT_TRUE(QFile::exists(scratch.ScratchPath()));
        EXPECT_TRUE(CWizardScratchFile::IsScratchName(scratch.ScratchPath(), Scratch()));
        EXPECT_TRUE(scratch.Database().IsOpen());
        m_services.busy.busy = true;
        // Unwinding without Keep or Discard: the run failed somewhere.
    }
    EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
    EXPECT_FALSE(m_services.busy.busy);
}

TEST_F(ScratchFileTest, CancelDeletesTheFileAndFinishKeepsIt)
{
    {
        CWizardScratchFile scratch(Scratch(), Templates(), VXDatabase::enumFileCompetition);
        scratch.Discard();
        EXPECT_FALSE(QFile::exists(scratch.ScratchPath()));
    }
    EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
    const QString target = m_dir.filePath(QStringLiteral("Cup.mdb"));
    {
        CWizardScratchFile scratch(Scratch(), Templates(), VXDatabase::enumFileCatalog);
        scratch.Database().CloseDB();
        scratch.Database().Rename(target);
        scratch.Keep();
    }
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Cup.mdb")});
    VXDatabase::CDatabase made;
    made.setPath(target);
    EXPECT_EQ(made.IsValidFile(VXDatabase::enumFileCatalog), 0);
}

TEST_F(ScratchFileTest, AScratchFileThatCannotBeMadeIsRaisedAndNothingStays)
{
    // A file of the plain scratch name, left by an earlier version or a director's own, is not
    // the run's: it stays as it was.
    QFile leftOver(Scratch());
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.write("an earlier run");
    leftOver.close();
    EXPECT_THROW(CWizardScratchFile(Scratch(), m_dir.filePath(QStringLiteral("no templates")),
                                    VXDatabase::enumFileCompetition),
                 Automation::Error);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("__new__.mdb")});
}

// The names a new file may not take, since a run builds under them or the clean-up removes them.
TEST_F(ScratchFileTest, TheScratchNamesAreTheRunsNamesBesideTheScratchName)
{
    const struct {
        const char* name;
        bool scratch;
    } cases[] = {
        {"__new__.mdb", true},        {"__new__-Ab12Cd.mdb", true},  {"__new__-Ab12C.mdb", false},
        {"__new__-Ab12Cde.mdb", false}, {"__new__-Ab-2Cd.mdb", false}, {"__new__-Ab12Cd.mdb.run", false},
        {"__NEW__-Ab12Cd.mdb", false}, {"Cup.mdb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWizardScratchFile::IsScratchName(m_dir.filePath(QLatin1String(c.name)), Scratch()), c.scratch)
            << c.name;
    EXPECT_FALSE(CWizardScratchFile::IsScratchName(m_dir.filePath(QStringLiteral("sub/__new__-Ab12Cd.mdb")), Scratch()));
}

// The second copy: started by the test below as a process of its own on the folder it names.
// It builds a scratch file, says its name, and holds it until its input closes or it is killed.
TEST_F(ScratchFileTest, SecondCopy)
{
    const QString folder = qEnvironmentVariable("VX_SCRATCH_SECOND_COPY");
    if (folder.isEmpty())
        GTEST_SKIP() << "the second copy of TwoCopiesOnOneDataFolderKeepToTheirOwnScratchFiles";
    CWizardScratchFile scratch(folder + QStringLiteral("/__new__.mdb"), Templates(), VXDatabase::enumFileCompetition);
    QFile out;
    ASSERT_TRUE(out.open(stdout, QIODevice::WriteOnly));
    // The folders of its own the run made (its home, the fixture's), which a kill leaves behind.
    out.write("folders: " + qgetenv("HOME") + '\t' + QFile::encodeName(m_dir.path()) + '\n');
    out.write("scratch: " + QFile::encodeName(scratch.ScratchPath()) + '\n');
    out.flush();
    QFile in;
    ASSERT_TRUE(in.open(stdin, QIODevice::ReadOnly));
    in.readLine();
    scratch.Discard();
}

// Two copies of the program on one data folder: each builds in a file of its own and removes
// only its own, a failed run of one leaves the other's file alone, and a later start removes the
// file of a copy that was killed, never that of one still running.
TEST_F(ScratchFileTest, TwoCopiesOnOneDataFolderKeepToTheirOwnScratchFiles)
{
    // The folders the copies made for themselves.
    QStringList theirFolders;
    const auto startCopy = [this, &theirFolders](QProcess& copy) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VX_SCRATCH_SECOND_COPY"), m_dir.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A copy that is killed cannot remove the folders it made for itself: they are made in
        // this test's folder, not beside the other tests'.
        const QString temporary = m_dir.filePath(QStringLiteral("copies"));
        QDir().mkpath(temporary);
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        copy.setProcessEnvironment(environment);
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=ScratchFileTest.SecondCopy")});
        if (!copy.waitForStarted(10000))
            return QString();
        // Past the test framework's own lines.
        while (copy.canReadLine() || copy.waitForReadyRead(30000)) {
            while (copy.canReadLine()) {
                const QString line = QString::fromLocal8Bit(copy.readLine()).trimmed();
                if (line.startsWith(QLatin1String("folders: ")))
                    theirFolders << line.mid(9).split(QLatin1Char('\t'));
                if (line.startsWith(QLatin1String("scratch: ")))
                    return line.mid(9);
            }
        }
        return QString();
    };
    QProcess first;
    const QString firstFile = startCopy(first);
    ASSERT_FALSE(firstFile.isEmpty()) << first.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(firstFile));
    ASSERT_TRUE(CWizardScratchFile::IsScratchName(firstFile, Scratch()));
    const QByteArray firstBytes = [&firstFile] {
        QFile file(firstFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // This copy: a run that fails, a cancelled run, a start's clean-up.
    EXPECT_THROW(CWizardScratchFile(Scratch(), m_dir.filePath(QStringLiteral("no templates")),
                                    VXDatabase::enumFileCompetition),
                 Automation::Error);
    {
        CWizardScratchFile own(Scratch(), Templates(), VXDatabase::enumFileCatalog);
        EXPECT_NE(own.ScratchPath(), firstFile);
        own.Discard();
    }
    EXPECT_EQ(CWizardScratchFile::RemoveLeftovers(Scratch()), 0);
    ASSERT_TRUE(QFile::exists(firstFile));
    {
        QFile file(firstFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), firstBytes);
    }

    // A second copy that ends as it should takes its file with it.
    QProcess second;
    const QString secondFile = startCopy(second);
    ASSERT_FALSE(secondFile.isEmpty()) << second.readAllStandardError().toStdString();
    EXPECT_NE(secondFile, firstFile);
    second.closeWriteChannel();
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    EXPECT_FALSE(QFile::exists(secondFile));

    // Killed, the first copy leaves its file; the next start removes it, and only it.
    QFile own(m_dir.filePath(QStringLiteral("__new__-Ab12Cd.mdb")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("a director's file under a scratch name, no run's");
    own.close();
    first.kill();
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(firstFile));
    EXPECT_EQ(CWizardScratchFile::RemoveLeftovers(Scratch()), 1);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("__new__-Ab12Cd.mdb")});
    // What the killed copy could not remove lies in this test's folder, which goes with it.
    for (const QString& folder : theirFolders)
        EXPECT_TRUE(!QFileInfo::exists(folder) || folder.startsWith(m_dir.path() + QLatin1Char('/'))) << folder.toStdString();
}

} // namespace
