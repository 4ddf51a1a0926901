// The catalogue wizard as the New command runs it: made through the registry, each modal page
// answered from a timer as a user would answer it, and the new file read back.
#include <Catalog/CWizardCatalog.h>
#include <RegisterWizards.h>

#include <MainFormServices.h>
#include <NewFileWizards.h>
#include <modMain.h>

#include <CDatabase.h>
#include <CLanguage.h>
#include <CSettings.h>

#include <Automation/DateTime.h>
#include <Automation/Error.h>
#include <Automation/UserInterface.h>
#include <Dao/Recordset.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace {

// Keeps what was shown and answers questions from a script (No when the script is empty).
class ScriptedBox final : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString&) override
    {
        prompts << prompt;
        styles << style;
        if ((style & 0x0F) == Automation::vbOKOnly)
            return Automation::vbOK;
        if (answers.empty())
            return Automation::vbNo;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QStringList prompts;
    QList<int> styles;
    std::deque<int> answers;
};

class FakeBusy final : public Automation::IBusyCursor {
public:
    void SetBusy(bool on) override { busy = on; }
    bool busy = false;
};

// What the user does on the page that is showing.
using Step = std::function<void(QDialog& page)>;

class CatalogWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        modMain::AppLanguage = std::make_shared<CLanguage>();
        QString base = QStringLiteral(VX_APP_DIR "/VXLang");
        modMain::AppLanguage->Init(QStringLiteral("Vexal"), QStringLiteral("eng"), base);
        modMain::AppSettings = std::make_shared<CSettings>();
        modMain::AppSettings->setPath(m_dir.path());
        modMain::SetAppMessageBox(&m_box);
        modMain::SetAppBusyCursor(&m_busy);
        m_saved = {modMain::DataFolder, modMain::TemplatesFolder, modMain::WizardScratchPath};
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("data")));
        modMain::DataFolder = m_dir.filePath(QStringLiteral("data"));
        modMain::TemplatesFolder = QStringLiteral(VX_APP_DIR "/Templates");
        modMain::WizardScratchPath = DataFile(QStringLiteral("__new__.mdb"));
        Wizards::RegisterWizards();
    }
    void TearDown() override
    {
        modMain::DataFolder = m_saved.at(0);
        modMain::TemplatesFolder = m_saved.at(1);
        modMain::WizardScratchPath = m_saved.at(2);
        modMain::SetAppMessageBox(nullptr);
        modMain::SetAppBusyCursor(nullptr);
        modMain::AppLanguage.reset();
        modMain::AppSettings.reset();
    }

    QString DataFile(const QString& name) const { return QDir(modMain::DataFolder).filePath(name); }
    QStringList DataFiles() const { return QDir(modMain::DataFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    QString Message(const char* key, const QString& param = QString()) const
    {
        return modMain::AppLanguage->BuildMessage(QLatin1String(key), param);
    }

    // Runs a new catalogue wizard from the registry. Each step acts on the page showing when it
    // comes; a page still showing when the steps have run out is cancelled and the test fails.
    int32_t Run(std::deque<Step> steps, const QStringList& openPaths = {})
    {
        m_wizard = NewFileWizards::Create(NewFileWizards::Kind::Catalog);
        EXPECT_TRUE(m_wizard);
        if (!m_wizard)
            return -1;
        m_wizard->SetOpenPaths(openPaths);
        m_captions.clear();
        m_busy.busy = true;
        QTimer driver;
        driver.setInterval(5);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!page || !page->isVisible())
                return;
            if (steps.empty()) {
                ADD_FAILURE() << "no step left for " << page->objectName().toStdString();
                page->reject();
                return;
            }
            m_captions << page->windowTitle();
            Step step = std::move(steps.front());
            steps.pop_front();
            step(*page);
        });
        driver.start();
        const int32_t result = m_wizard->Run();
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not run";
        return result;
    }

    static void Click(QDialog& page, const char* button)
    {
        auto* b = page.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    template <typename T>
    static T* Child(QDialog& page, const char* name)
    {
        T* child = page.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    static void Type(QDialog& page, const char* box, const QString& text)
    {
        auto* edit = Child<QLineEdit>(page, box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static QString TextOf(QDialog& page, const char* box) { return Child<QLineEdit>(page, box)->text(); }
    static Step Press(const char* button)
    {
        return [button](QDialog& page) { Click(page, button); };
    }
    // Page 3: the name typed, then Finish.
    static Step FinishAs(const QString& name)
    {
        return [name](QDialog& page) {
            Type(page, "txtFileName", name);
            Click(page, "cmdFinish");
        };
    }
    // The steps of a user who names the catalogue and leaves the maintainer empty.
    static std::deque<Step> ToFilePage(const QString& name)
    {
        return {[name](QDialog& page) {
                    Type(page, "txtName", name);
                    Click(page, "cmdNext");
                },
                Press("cmdNext")};
    }

    static Automation::Variant HeaderValue(VXDatabase::CDatabase& db, const char* field)
    {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
            QStringLiteral("SELECT %1 FROM tblCompetition").arg(QLatin1String(field)), Dao::dbOpenSnapshot);
        return rs.Fields(0).Value();
    }

    QTemporaryDir m_dir;
    ScriptedBox m_box;
    FakeBusy m_busy;
    QStringList m_saved;
    std::unique_ptr<INewFileWizard> m_wizard;
    QStringList m_captions;
};

TEST_F(CatalogWizardTest, ThreePagesBuildTheCatalogueWithItsHeaderMaintainerAndDates)
{
    const QDate created(2026, 3, 14);
    QStringList shownTexts;
    const auto texts = [&shownTexts](QDialog& page) {
        for (const QLabel* label : page.findChildren<QLabel*>())
            shownTexts << page.objectName() + QLatin1Char('.') + label->objectName() + QLatin1Char('=') + label->text();
        for (const QAbstractButton* button : page.findChildren<QAbstractButton*>())
            shownTexts << page.objectName() + QLatin1Char('.') + button->objectName() + QLatin1Char('=') + button->text();
    };
    bool busyOnFirstPage = true;
    int32_t faiClassSeen = -1;
    const int32_t result = Run({
        [&](QDialog& page) {
            texts(page);
            busyOnFirstPage = m_busy.busy;
            Type(page, "txtName", QStringLiteral("Alpine Pilots"));
            auto* classes = Child<QComboBox>(page, "cboFAIClass");
            ASSERT_EQ(classes->count(), 3);
            classes->setCurrentIndex(classes->findData(3));
            Child<QDateEdit>(page, "dtpCreated")->setDate(created);
            QTest::keyClicks(Child<QPlainTextEdit>(page, "txtComment"), QStringLiteral("Kept by the club"));
            Click(page, "cmdNext");
        },
        [&](QDialog& page) {
            texts(page);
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
        [&](QDialog& page) {
            texts(page);
            EXPECT_EQ(TextOf(page, "txtFileName"), QStringLiteral("Alpine Pilots"));
            Click(page, "cmdFinish");
        },
    });
    ASSERT_EQ(result, 1);
    EXPECT_FALSE(busyOnFirstPage) << "the first page gives the arrow back";
    EXPECT_EQ(faiClassSeen, 3);
    const QString stem = modMain::AppLanguage->LoadString(QStringLiteral("CWizardCatalog"), QStringLiteral("frmCaption"));
    EXPECT_EQ(m_captions, (QStringList{stem + " 1/3", stem + " 2/3", stem + " 3/3"}));
    for (const QString& text : shownTexts)
        EXPECT_FALSE(text.endsWith(QLatin1Char('='))) << text.toStdString();
    for (const QString& text : shownTexts)
        EXPECT_FALSE(text.endsWith(QLatin1String("=?"))) << text.toStdString();

    const QString path = DataFile(QStringLiteral("Alpine Pilots.mdb"));
    EXPECT_EQ(m_wizard->NewPath(), path);
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Alpine Pilots.mdb")}) << "no scratch file is left";

    VXDatabase::CDatabase db;
    db.setPath(path);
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
        {"Escape", [](QDialog& page) { QTest::keyClick(&page, Qt::Key_Escape); }},
        {"window manager", [](QDialog& page) { page.close(); }},
    };
    for (int page = 1; page <= 3; ++page) {
        for (const auto& [way, leave] : ways) {
            SCOPED_TRACE(std::to_string(page) + " " + way);
            std::deque<Step> steps = ToFilePage(QStringLiteral("Never"));
            steps.resize(page - 1);
            steps.push_back(leave);
            EXPECT_EQ(Run(steps), 0);
            EXPECT_TRUE(DataFiles().isEmpty()) << DataFiles().join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST_F(CatalogWizardTest, BackKeepsTheEntriesAndANameChangedOnPageOneReplacesTheProposal)
{
    QStringList seen;
    const int32_t result = Run({
        [](QDialog& page) {
            Type(page, "txtName", QStringLiteral("First"));
            Click(page, "cmdNext");
        },
        [](QDialog& page) {
            Type(page, "txtName", QStringLiteral("Anna"));
            Click(page, "cmdBack");
        },
        [&](QDialog& page) {
            seen << TextOf(page, "txtName");
            Click(page, "cmdNext");
        },
        [&](QDialog& page) {
            seen << TextOf(page, "txtName");
            Click(page, "cmdNext");
        },
        [&](QDialog& page) {
            seen << TextOf(page, "txtFileName");
            Type(page, "txtFileName", QStringLiteral("Typed"));
            Click(page, "cmdBack");
        },
        Press("cmdNext"),
        [&](QDialog& page) {
            seen << TextOf(page, "txtFileName");
            Click(page, "cmdBack");
        },
        Press("cmdBack"),
        [](QDialog& page) {
            Type(page, "txtName", QStringLiteral("Second"));
            Click(page, "cmdNext");
        },
        Press("cmdNext"),
        [&](QDialog& page) {
            seen << TextOf(page, "txtFileName");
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
        const char* message;  // the refusal or question, none when the name passes at once
        QString param;        // the message's "%s": a display name or a path
        const char* created;  // the file Finish made, none when the page stayed open
    };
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
        {"Open", {}, "MessageWizardFileOpen", open, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "' " + (c.answers.empty() ? "" : "answered"));
        for (const QString& name : DataFiles())
            ASSERT_TRUE(QFile::remove(DataFile(name)));
        for (const QString& name : {QStringLiteral("Old.mdb"), QStringLiteral("Open.mdb")}) {
            QFile file(DataFile(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not replaced");
        }
        m_box.prompts.clear();
        m_box.styles.clear();
        m_box.answers = c.answers;
        QWidget* focused = nullptr;
        QLineEdit* box = nullptr;
        bool stayed = false;
        std::deque<Step> steps = ToFilePage(QStringLiteral("Proposal"));
        steps.push_back([&](QDialog& page) {
            box = Child<QLineEdit>(page, "txtFileName");
            box->setText(QString::fromUtf8(c.typed));
            Click(page, "cmdFinish");
            stayed = page.isVisible();
            focused = page.focusWidget();
            if (stayed)
                Click(page, "cmdCancel");
        });
        // The window holds Open.mdb through another spelling of its folder.
        const int32_t result = Run(steps, {m_dir.filePath(QStringLiteral("data/./Open.mdb"))});
        EXPECT_EQ(result, c.created ? 1 : 0);
        EXPECT_EQ(stayed, !c.created);
        if (c.message) {
            ASSERT_EQ(m_box.prompts.size(), 1);
            EXPECT_EQ(m_box.prompts.constFirst(), Message(c.message, c.param));
            const bool question = QLatin1String(c.message).startsWith(QLatin1String("Question"));
            EXPECT_EQ(m_box.styles.constFirst(),
                      question ? Automation::vbQuestion | Automation::vbYesNo : Automation::vbExclamation);
        } else {
            EXPECT_TRUE(m_box.prompts.isEmpty()) << m_box.prompts.join(QLatin1Char('|')).toStdString();
        }
        if (stayed) {
            EXPECT_EQ(focused, box);
        }
        QStringList expected{QStringLiteral("Old.mdb"), QStringLiteral("Open.mdb")};
        if (c.created && !expected.contains(QLatin1String(c.created)))
            expected << QLatin1String(c.created);
        expected.sort();
        EXPECT_EQ(DataFiles(), expected) << "no scratch file, nothing else";
        for (const QString& name : {QStringLiteral("Old.mdb"), QStringLiteral("Open.mdb")}) {
            VXDatabase::CDatabase db;
            db.setPath(DataFile(name));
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
        [&](QDialog& page) {
            dynamic_cast<CWizardCatalog&>(*m_wizard).CatalogDataObject()->Fields("comName")->setRequired(true);
            Click(page, "cmdNext");
            EXPECT_TRUE(page.isVisible());
            EXPECT_EQ(page.focusWidget(), Child<QLineEdit>(page, "txtName"));
            Type(page, "txtName", QStringLiteral("Named"));
            Click(page, "cmdNext");
        },
        Press("cmdCancel"),
    });
    EXPECT_EQ(result, 0);
    const QString name =
        modMain::AppLanguage->LoadControlName(QStringLiteral("WizardCatalogStartForm"), QStringLiteral("txtName"));
    EXPECT_EQ(m_box.prompts, QStringList{Message("MessageMissingValue", name)});
    EXPECT_EQ(m_box.styles, QList<int>{Automation::vbExclamation});
    EXPECT_FALSE(m_busy.busy);
}

TEST_F(CatalogWizardTest, AFailureWhileTheFileIsBuiltLeavesNoScratchFileAndTheTargetAsItWas)
{
    // A folder in the way of the new file: the scratch file cannot take its name.
    ASSERT_TRUE(QDir(modMain::DataFolder).mkdir(QStringLiteral("Blocked.mdb")));
    ASSERT_TRUE(QFile(DataFile(QStringLiteral("Blocked.mdb/keep.txt"))).open(QIODevice::WriteOnly));
    std::deque<Step> steps = ToFilePage(QStringLiteral("Blocked"));
    steps.push_back(Press("cmdFinish"));
    bool raised = false;
    try {
        Run(steps);
    } catch (const Automation::Error& error) {
        raised = true;
        EXPECT_FALSE(error.Description().isEmpty());
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Blocked.mdb")});
    EXPECT_TRUE(QFileInfo(DataFile(QStringLiteral("Blocked.mdb/keep.txt"))).isFile());
    EXPECT_FALSE(m_busy.busy);

    // Without the template nothing can be built: the error reaches the caller, nothing is left.
    modMain::TemplatesFolder = m_dir.filePath(QStringLiteral("none"));
    raised = false;
    try {
        Run({});
    } catch (const Automation::Error&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Blocked.mdb")});
    EXPECT_FALSE(m_busy.busy) << "the New command's busy pointer is reset";
}

} // namespace
