// The catalogue wizard as the New command runs it: made through the registry, each modal page
// answered from a timer as a user would answer it, and the new file read back.
#include "../Competition/WizardFixture.h"
#include "WindowTexts.h"

#include <Catalog/CWizardCatalog.h>
#include <RegisterWizards.h>

#include <NewFileWizards.h>
#include <modMain.h>

#include <CDatabase.h>
#include <CLanguage.h>

#include <Automation/DateTime.h>
#include <Automation/Error.h>
#include <Automation/UserInterface.h>
#include <Dao/Recordset.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

namespace {

using WizardTest::Click;
using WizardTest::Find;
using WizardTest::PageScript;
using WizardTest::Press;
using WizardTest::Text;
using WizardTest::Type;
using Step = PageScript::Step;

// Each test gets a fresh temporary folder whose "data" subfolder is the data folder, so every file
// check below sees only what that test's runs made. The fixture also keeps the last wizard so its
// NewPath can be read after Run returns.
class CatalogWizardTest : public ::testing::Test {
protected:
    // An ASSERT failure here ends SetUp and skips the test body. The temporary folder is new, so
    // mkdir fails only if the folder cannot be made.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("data")));
        m_services.context->DataFolder = m_dir.filePath(QStringLiteral("data"));
        m_services.context->TemplatesFolder = QStringLiteral(VX_APP_DIR "/Templates");
        // DataFile resolves against modMain::DataFolder, and the checks expect that to be the
        // folder just set. The scratch file therefore lies beside the targets, which is why a
        // leftover "__new__.mdb" would show up in DataFiles.
        m_services.context->WizardScratchPath = DataFile(QStringLiteral("__new__.mdb"));
        Wizards::RegisterWizards();
    }

    QString DataFile(const QString& name) const { return QDir(modMain::DataFolder).filePath(name); }
    // Folders are listed too, so a folder left under a target's name counts as well as a file.
    QStringList DataFiles() const { return QDir(modMain::DataFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    // The expected texts are built from the same key and parameter the wizard uses, so the
    // comparisons do not depend on the language file's wording.
    static QString Message(const char* key, const QString& param = QString())
    {
        return ProgramServices::Message(key, param);
    }

    // Runs a new catalogue wizard from the registry, as the New command does (busy pointer on),
    // each page answered by the next step.
    int32_t Run(std::deque<Step> steps, const QStringList& openPaths = {})
    {
        // Each call replaces the previous wizard, so NewPath and the captions always describe the
        // latest run.
        m_wizard = NewFileWizards::Create(NewFileWizards::Kind::Catalog);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(m_wizard);
        if (!m_wizard)
            return -1;
        m_wizard->SetOpenPaths(openPaths);
        // This sets the busy pointer the New command would have set, so the tests can see whether
        // the wizard hands it back.
        m_services.busy.busy = true;
        // The script is built before Run so it is waiting when the first modal page opens. It is
        // destroyed when Run ends, so its captions are copied out first.
        PageScript script(std::move(steps));
        const int32_t result = m_wizard->Run();
        // Both checks are skipped when the wizard throws, because the exception leaves this
        // function before them.
        EXPECT_TRUE(script.Done()) << "steps were left";
        EXPECT_EQ(script.unexpected, 0);
        m_captions = script.captions;
        return result;
    }

    // The steps of a user who names the catalogue and leaves the maintainer empty.
    static std::deque<Step> ToFilePage(const QString& name)
    {
        // The name is captured by value because the steps are run after this function has
        // returned.
        return {[name](QWidget* page) {
                    Type(page, "txtName", name);
                    Click(page, "cmdNext");
                },
                Press("cmdNext")};
    }

    // This reads the first column of the first row of tblCompetition, so it relies on a catalogue
    // holding a single header row.
    static Automation::Variant HeaderValue(VXDatabase::CDatabase& db, const char* field)
    {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
            QStringLiteral("SELECT %1 FROM tblCompetition").arg(QLatin1String(field)), Dao::dbOpenSnapshot);
        return rs.Fields(0).Value();
    }

    QTemporaryDir m_dir;
    // This must stay declared after m_dir, because it is built from m_dir's path and members are
    // constructed in declaration order.
    ProgramServices m_services{m_dir.path()};
    // This records every message shown and its style, and answers questions from a queue the tests
    // fill in advance.
    RecordingMessageBox& m_box = m_services.messages;
    std::unique_ptr<INewFileWizard> m_wizard;
    QStringList m_captions;
};

TEST_F(CatalogWizardTest, ThreePagesBuildTheCatalogueWithItsHeaderMaintainerAndDates)
{
    const QDate created(2026, 3, 14);
    QStringList missingTexts;
    const auto texts = [&missingTexts](QWidget* page) { missingTexts << MissingWindowTexts(page); };
    // It starts true, so the check fails if the first page never runs.
    bool busyOnFirstPage = true;
    // -1 shows that the second page was never reached.
    int32_t faiClassSeen = -1;
    const int32_t result = Run({
        [&](QWidget* page) {
            texts(page);
            busyOnFirstPage = m_services.busy.busy;
            Type(page, "txtName", QStringLiteral("Alpine Pilots"));
            auto* classes = Find<QComboBox>(page, "cboFAIClass");
            // An ASSERT inside the lambda returns only from the lambda, so the page is then left
            // without a Next click.
            ASSERT_EQ(classes->count(), 3);
            // The class is chosen by its item data, not by its position in the list.
            classes->setCurrentIndex(classes->findData(3));
            Find<QDateEdit>(page, "dtpCreated")->setDate(created);
            QTest::keyClicks(Find<QPlainTextEdit>(page, "txtComment"), QStringLiteral("Kept by the club"));
            Click(page, "cmdNext");
        },
        [&](QWidget* page) {
            texts(page);
            // Page two already sees the class chosen on page one, before any file exists.
            faiClassSeen = dynamic_cast<IVXWizard&>(*m_wizard).FAIClass();
            const std::pair<const char*, const char*> entries[] = {
                {"txtName", "Anna Meier"}, {"txtAddress1", "Bergweg 3"}, {"txtAddress2", "Postfach 12"},
                {"txtZipCity", "6020 Innsbruck"}, {"Text1", "Austria"}, {"txtPhone", "+43 512 1"},
                {"txtMobile", "+43 664 2"}, {"txtEmail", "anna@example.org"},
            };
            for (const auto& [box, text] : entries)
                Type(page, box, QLatin1String(text));
            Click(page, "cmdNext");
        },
        [&](QWidget* page) {
            texts(page);
            // The proposed file name is the catalogue name typed on page one.
            EXPECT_EQ(Text(page, "txtFileName"), QStringLiteral("Alpine Pilots"));
            Click(page, "cmdFinish");
        },
    });
    ASSERT_EQ(result, 1);
    EXPECT_FALSE(busyOnFirstPage) << "the first page gives the arrow back";
    EXPECT_EQ(faiClassSeen, 3);
    const QString stem = modMain::AppLanguage->LoadString(QStringLiteral("CWizardCatalog"), QStringLiteral("frmCaption"));
    // Each page's caption is the form caption followed by " n/3", for example " 2/3" on the
    // maintainer page.
    EXPECT_EQ(m_captions, (QStringList{stem + " 1/3", stem + " 2/3", stem + " 3/3"}));
    EXPECT_TRUE(missingTexts.isEmpty()) << missingTexts.join(QLatin1Char(' ')).toStdString();
    // The names the checks give the controls and the messages they show.
    CLanguage& language = *modMain::AppLanguage;
    // The checks treat "?" as the text of a missing language entry.
    EXPECT_NE(stem, QStringLiteral("?"));
    const std::pair<const char*, const char*> controls[] = {
        {"WizardCatalogStartForm", "txtName"}, {"WizardCatalogStartForm", "cboFAIClass"},
        {"WizardCatalogStartForm", "dtpCreated"}, {"WizardCatalogStartForm", "txtComment"},
        {"WizardCatalogMaintainerForm", "txtName"}, {"WizardCatalogMaintainerForm", "txtAddress1"},
        {"WizardCatalogMaintainerForm", "txtAddress2"}, {"WizardCatalogMaintainerForm", "txtZipCity"},
        {"WizardCatalogMaintainerForm", "Text1"}, {"WizardCatalogMaintainerForm", "txtPhone"},
        {"WizardCatalogMaintainerForm", "txtMobile"}, {"WizardCatalogMaintainerForm", "txtEmail"},
        {"WizardCatalogFileForm", "txtFileName"},
    };
    for (const auto& [form, control] : controls)
        EXPECT_NE(language.LoadControlName(QLatin1String(form), QLatin1String(control)), QStringLiteral("?"))
            << form << "." << control;
    // These are the messages raised by the file-page checks in the tests below.
    for (const char* key : {"MessageMissingValue", "MessageInvalidValue", "MessageWrongFileName", "QuestionFileOverwrite",
                            "MessageNewFileOpen", "MessageNewFileScratch"})
        EXPECT_NE(Message(key), QStringLiteral("?")) << key;

    const QString path = DataFile(QStringLiteral("Alpine Pilots.mdb"));
    EXPECT_EQ(m_wizard->NewPath(), path);
    // The scratch file built under "__new__.mdb" must be gone once the catalogue has its real
    // name.
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Alpine Pilots.mdb")}) << "no scratch file is left";

    VXDatabase::CDatabase db;
    db.setPath(path);
    // A result of 0 means a valid catalogue file here; the replacement checks below rely on the
    // same result.
    EXPECT_EQ(db.IsValidFile(VXDatabase::enumFileCatalog), 0);
    db.OpenDB();
    EXPECT_EQ(db.CompetitionFAIClass(), 3);
    const std::pair<const char*, const char*> stored[] = {
        {"comName", "Alpine Pilots"}, {"comComment", "Kept by the club"}, {"comMeetDirName", "Anna Meier"},
        {"comMeetDirAddress1", "Bergweg 3"}, {"comMeetDirAddress2", "Postfach 12"},
        {"comMeetDirZipCity", "6020 Innsbruck"}, {"comMeetDirCountry", "Austria"}, {"comMeetDirPhone", "+43 512 1"},
        {"comMeetDirMobile", "+43 664 2"}, {"comMeetDirEMail", "anna@example.org"},
    };
    for (const auto& [field, text] : stored)
        EXPECT_EQ(Automation::CStr(HeaderValue(db, field)), QLatin1String(text)) << field;
    // The date is compared as the number DateSerial gives, so the time of day plays no part.
    EXPECT_EQ(Automation::CDate(HeaderValue(db, "comDateFrom")).value,
              Automation::DateSerial(created.year(), created.month(), created.day()).value);
    // The data store dates a new catalogue's last change when it creates it.
    const double changed = Automation::CDate(HeaderValue(db, "comDateTo")).value;
    EXPECT_NEAR(changed, Automation::Now().value, 1.0);
    db.CloseDB();
}

TEST_F(CatalogWizardTest, CancelOnAnyPageLeavesNoFile)
{
    const std::pair<const char*, Step> ways[] = {
        {"Cancel", Press("cmdCancel")},
        {"Escape", [](QWidget* page) { QTest::keyClick(page, Qt::Key_Escape); }},
        {"window manager", [](QWidget* page) { page->close(); }},
    };
    // There are three ways of leaving on each of the three pages, which makes nine runs in one
    // data folder.
    for (int page = 1; page <= 3; ++page) {
        for (const auto& [way, leave] : ways) {
            SCOPED_TRACE(std::to_string(page) + " " + way);
            std::deque<Step> steps = ToFilePage(QStringLiteral("Never"));
            // The list is cut to the steps that reach the page: none for page 1, both for the file
            // page.
            steps.resize(page - 1);
            steps.push_back(leave);
            // 0 is the cancelled result, and the empty folder shows that no scratch file was left
            // either.
            EXPECT_EQ(Run(steps), 0);
            EXPECT_TRUE(DataFiles().isEmpty()) << DataFiles().join(QLatin1Char(' ')).toStdString();
        }
    }
}

// The trace runs: page one reads "First" again after Back; the maintainer keeps "Anna"; the file
// page first proposes "First". "Typed" survives Back and Next because page one did not change, but
// a new page-one name, "Second", replaces it.
TEST_F(CatalogWizardTest, BackKeepsTheEntriesAndANameChangedOnPageOneReplacesTheProposal)
{
    QStringList seen;
    const int32_t result = Run({
        [](QWidget* page) {
            Type(page, "txtName", QStringLiteral("First"));
            Click(page, "cmdNext");
        },
        [](QWidget* page) {
            Type(page, "txtName", QStringLiteral("Anna"));
            Click(page, "cmdBack");
        },
        [&](QWidget* page) {
            seen << Text(page, "txtName");
            Click(page, "cmdNext");
        },
        [&](QWidget* page) {
            seen << Text(page, "txtName");
            Click(page, "cmdNext");
        },
        [&](QWidget* page) {
            seen << Text(page, "txtFileName");
            Type(page, "txtFileName", QStringLiteral("Typed"));
            Click(page, "cmdBack");
        },
        Press("cmdNext"),
        [&](QWidget* page) {
            seen << Text(page, "txtFileName");
            Click(page, "cmdBack");
        },
        Press("cmdBack"),
        [](QWidget* page) {
            Type(page, "txtName", QStringLiteral("Second"));
            Click(page, "cmdNext");
        },
        Press("cmdNext"),
        [&](QWidget* page) {
            seen << Text(page, "txtFileName");
            Click(page, "cmdFinish");
        },
    });
    ASSERT_EQ(result, 1);
    EXPECT_EQ(seen, (QStringList{"First", "Anna", "First", "Typed", "Second"}));
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Second.mdb")});
    VXDatabase::CDatabase db;
    db.setPath(DataFile(QStringLiteral("Second.mdb")));
    db.OpenDB();
    EXPECT_EQ(Automation::CStr(HeaderValue(db, "comName")), QStringLiteral("Second"));
    EXPECT_EQ(Automation::CStr(HeaderValue(db, "comMeetDirName")), QStringLiteral("Anna")) << "kept by Back";
    db.CloseDB();
}

TEST_F(CatalogWizardTest, TheFilePageChecksTheNameAndAsksBeforeReplacingAFile)
{
    const QString open = DataFile(QStringLiteral("Open.mdb"));
    struct Case {
        const char* typed;
        std::deque<int> answers;
        // This is the queue of answers fed to the message box, for the overwrite question.
        const char* message;  // the refusal or question, none when the name passes at once
        QString param;        // the message's "%s": a display name or a path
        const char* created;  // the file Finish made, none when the page stayed open
    };
    // The refusals name the file box by this control name rather than by a path.
    const QString displayName =
        modMain::AppLanguage->LoadControlName(QStringLiteral("WizardCatalogFileForm"), QStringLiteral("txtFileName"));
    const Case cases[] = {
        {"", {}, "MessageMissingValue", displayName, nullptr},
        {"   ", {}, "MessageMissingValue", displayName, nullptr},
        {"a\\b", {}, "MessageWrongFileName", displayName, nullptr},
        {"a/b", {}, "MessageWrongFileName", displayName, nullptr},
        {"../Cup", {}, "MessageWrongFileName", displayName, nullptr},
        {"Cup", {}, nullptr, {}, "Cup.mdb"},
        {"Cup.mdb", {}, nullptr, {}, "Cup.mdb"},
        {"Cup.MDB", {}, nullptr, {}, "Cup.MDB"},
        {"Cup.mDb", {}, nullptr, {}, "Cup.mDb"},
        {"Cup.txt", {}, nullptr, {}, "Cup.txt.mdb"},
        {"Cup.mdbx", {}, nullptr, {}, "Cup.mdbx.mdb"},
        {"Old", {Automation::vbNo}, "QuestionFileOverwrite", DataFile(QStringLiteral("Old.mdb")), nullptr},
        {"Old", {Automation::vbYes}, "QuestionFileOverwrite", DataFile(QStringLiteral("Old.mdb")), "Old.mdb"},
        {"Open", {}, "MessageNewFileOpen", open, nullptr},
        // The next run of a wizard would delete a file made under the scratch file's name.
        {"__new__", {}, "MessageNewFileScratch", DataFile(QStringLiteral("__new__.mdb")), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "' " + (c.answers.empty() ? "" : "answered"));
        // The folder is emptied so each case starts from the same two files.
        for (const QString& name : DataFiles())
            ASSERT_TRUE(QFile::remove(DataFile(name)));
        for (const QString& name : {QStringLiteral("Old.mdb"), QStringLiteral("Open.mdb")}) {
            QFile file(DataFile(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // These are plain text, not catalogues, so IsValidFile later tells whether Finish
            // replaced one.
            file.write("not replaced");
        }
        m_box.shown.clear();
        m_box.styles.clear();
        m_box.answers = c.answers;
        QWidget* focused = nullptr;
        QLineEdit* box = nullptr;
        bool stayed = false;
        std::deque<Step> steps = ToFilePage(QStringLiteral("Proposal"));
        steps.push_back([&](QWidget* page) {
            box = Find<QLineEdit>(page, "txtFileName");
            box->setText(QString::fromUtf8(c.typed));
            Click(page, "cmdFinish");
            // A page that is still visible after Finish was kept open by a refusal or a "No".
            // Cancel then ends the run, so Run returns 0.
            stayed = page->isVisible();
            focused = page->focusWidget();
            if (stayed)
                Click(page, "cmdCancel");
        });
        // The window holds Open.mdb through another spelling of its folder.
        const int32_t result = Run(steps, {m_dir.filePath(QStringLiteral("data/./Open.mdb"))});
        EXPECT_EQ(result, c.created ? 1 : 0);
        EXPECT_EQ(stayed, !c.created);
        if (c.message) {
            ASSERT_EQ(m_box.shown.size(), 1);
            EXPECT_EQ(m_box.shown.constFirst(), Message(c.message, c.param));
            // Questions carry vbQuestion | vbYesNo; refusals carry only vbExclamation.
            const bool question = QLatin1String(c.message).startsWith(QLatin1String("Question"));
            EXPECT_EQ(m_box.styles.front(),
                      question ? Automation::vbQuestion | Automation::vbYesNo : Automation::vbExclamation);
        } else {
            EXPECT_TRUE(m_box.shown.isEmpty()) << m_box.shown.join(QLatin1Char('|')).toStdString();
        }
        if (stayed) {
            // On a refusal, focus goes back to the file name box for another try.
            EXPECT_EQ(focused, box);
        }
        QStringList expected{QStringLiteral("Old.mdb"), QStringLiteral("Open.mdb")};
        // "Old.mdb" answered Yes is already in the list, so nothing is added for it.
        if (c.created && !expected.contains(QLatin1String(c.created)))
            expected << QLatin1String(c.created);
        expected.sort();
        EXPECT_EQ(DataFiles(), expected) << "no scratch file, nothing else";
        for (const QString& name : {QStringLiteral("Old.mdb"), QStringLiteral("Open.mdb")}) {
            VXDatabase::CDatabase db;
            db.setPath(DataFile(name));
            // Only the file Finish wrote becomes a valid catalogue; for example "Old" with vbNo
            // leaves Old.mdb as text.
            const bool replaced = c.created && name == QLatin1String(c.created);
            EXPECT_EQ(db.IsValidFile(VXDatabase::enumFileCatalog) == 0, replaced) << name.toStdString();
        }
        if (c.created) {
            EXPECT_EQ(m_wizard->NewPath(), DataFile(QLatin1String(c.created)));
        }
    }
}

TEST_F(CatalogWizardTest, AValueTheRecordRequiresIsAskedForWithTheControlsName)
{
    const int32_t result = Run({
        [&](QWidget* page) {
            // Marking comName as required makes the empty name fail the record's own check when
            // Next is clicked.
            dynamic_cast<CWizardCatalog&>(*m_wizard).CatalogDataObject()->Fields("comName")->setRequired(true);
            Click(page, "cmdNext");
            EXPECT_TRUE(page->isVisible());
            EXPECT_EQ(page->focusWidget(), Find<QLineEdit>(page, "txtName"));
            Type(page, "txtName", QStringLiteral("Named"));
            Click(page, "cmdNext");
        },
        Press("cmdCancel"),
    });
    EXPECT_EQ(result, 0);
    const QString name =
        modMain::AppLanguage->LoadControlName(QStringLiteral("WizardCatalogStartForm"), QStringLiteral("txtName"));
    // Exactly one message is shown, naming the control on page one, even though the name field has
    // been filled since.
    EXPECT_EQ(m_box.shown, QStringList{Message("MessageMissingValue", name)});
    EXPECT_EQ(m_box.styles, std::vector<int>{Automation::vbExclamation});
    // The busy pointer is cleared even though the run ends in Cancel.
    EXPECT_FALSE(m_services.busy.busy);
}

TEST_F(CatalogWizardTest, AFailureWhileTheFileIsBuiltLeavesNoScratchFileAndTheTargetAsItWas)
{
    // A file the user agreed to replace, which became a folder while he read the question: the
    // scratch file cannot take its name.
    m_box.answers = {Automation::vbYes};
    ASSERT_TRUE(QFile(DataFile(QStringLiteral("Blocked.mdb"))).open(QIODevice::WriteOnly));
    // This runs while the overwrite question is showing. It turns the file into a folder holding
    // keep.txt, then clears itself so it runs only once.
    m_box.whenAsked = [this] {
        QFile::remove(DataFile(QStringLiteral("Blocked.mdb")));
        QDir(modMain::DataFolder).mkdir(QStringLiteral("Blocked.mdb"));
        QFile(DataFile(QStringLiteral("Blocked.mdb/keep.txt"))).open(QIODevice::WriteOnly);
        m_box.whenAsked = nullptr;
    };
    std::deque<Step> steps = ToFilePage(QStringLiteral("Blocked"));
    steps.push_back(Press("cmdFinish"));
    bool raised = false;
    try {
        // Run's result is never seen, because the error leaves through it.
        Run(steps);
    } catch (const Automation::Error& error) {
        raised = true;
        EXPECT_FALSE(error.Description().isEmpty());
    }
    EXPECT_TRUE(raised);
    // The folder survives with its content, and no scratch file remains beside it.
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Blocked.mdb")});
    EXPECT_TRUE(QFileInfo(DataFile(QStringLiteral("Blocked.mdb/keep.txt"))).isFile());
    EXPECT_FALSE(m_services.busy.busy);

    // Without the template nothing can be built: the error reaches the caller, nothing is left.
    m_services.context->TemplatesFolder = m_dir.filePath(QStringLiteral("none"));
    raised = false;
    try {
        // No steps are given, because the build is expected to fail before any page needs an
        // answer.
        Run({});
    } catch (const Automation::Error&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Blocked.mdb")});
    EXPECT_FALSE(m_services.busy.busy) << "the New command's busy pointer is reset";
}

} // namespace
