// The three import dialogs as the main window's import commands meet them: made through the
// registry, shown modally and driven from a timer while they are open, with the message box,
// the file dialogs and the help display answered by doubles. Every behaviour runs as one table
// over the three dialogs, since they are one design.
#include "../Common/WizardDoubles.h"
#include "WindowTexts.h"

#include <Import/CImportDialog.h>
#include <RegisterWizards.h>

#include <FileChooser.h>
#include <ImportDialogs.h>
#include <MainFormServices.h>
#include <modMain.h>

#include <CLanguage.h>
#include <CSettings.h>

#include <Automation/UserInterface.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace {

using ImportDialogs::Kind;

// Records how a file dialog was asked for and gives the scripted choice (none: cancelled).
class RecordingChooser final : public IFileChooser {
public:
    struct Call {
        bool save = false;
        QString title, folder, fileName, filter;
    };
    std::optional<QString> OpenFileName(QWidget*, const QString& title, const QString& folder,
                                        const QString& filter) override
    {
        calls.push_back({false, title, folder, QString(), filter});
        return choice;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString& title, const QString& folder,
                                        const QString& fileName, const QString& filter, const QString&) override
    {
        calls.push_back({true, title, folder, fileName, filter});
        return choice;
    }
    std::vector<Call> calls;
    std::optional<QString> choice;
};

struct DialogKind {
    Kind kind;
    const char* name;
    const char* sourceTitleKey;
    const char* sourceFilterKey;
    // The question about a target that exists: the conversion replaces it, the imports add to it.
    const char* targetQuestion;
    // The import adds to a file, which must exist.
    bool intoExisting;
    // The dialog's own section of the imports page.
    int helpContext;
};

const DialogKind kDialogs[] = {
    {Kind::Database, "ImportForm", "strCompetitionImport", "strCompetitionImportSaveFilter",
        "MessageImportFileOverwrite", false, CImportDialog::HelpContextConvert},
    {Kind::Pilot, "ImportPilotForm", "strImportPilot", "strImportPilotFilter", "MessageImportPilotsIntoFile", true,
        CImportDialog::HelpContextPilots},
    {Kind::Turnpoint, "ImportTurnpointForm", "strImportTurnpoint", "strImportTurnpointFilter",
        "MessageImportTurnpointsIntoFile", true, CImportDialog::HelpContextTurnpoints},
};

// Stands in a case table for the dialog's own question about an existing target.
constexpr const char* kTargetQuestion = "the target question";

class ImportDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_context->AppFolder = m_dir.filePath(QStringLiteral("app"));
        m_context->DataFolder = m_dir.filePath(QStringLiteral("app/data"));
        auto chooser = std::make_unique<RecordingChooser>();
        m_chooser = chooser.get();
        SetFileChooser(std::move(chooser));
        Shell::SetHelpDisplay([this](int context) { m_helpContexts << context; });
        Wizards::RegisterWizards();
        m_source = Touch(QStringLiteral("old.xml"));
        m_existing = Touch(QStringLiteral("existing.mdb"));
    }
    void TearDown() override
    {
        Shell::SetHelpDisplay({});
    }

    QString Touch(const QString& name) const
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }
    static QString Message(const char* key, const QString& param = QString())
    {
        return ProgramServices::Message(key, param);
    }

    // Shows a new dialog of the kind as its import command does, runs the steps while it is
    // open and closes it with Cancel when the steps left it open.
    std::unique_ptr<IImportDialog> ShowAnd(Kind kind, const std::function<void(QDialog&)>& steps)
    {
        std::unique_ptr<IImportDialog> dialog = ImportDialogs::Create(kind, nullptr);
        EXPECT_TRUE(dialog);
        if (!dialog)
            return dialog;
        auto* window = dynamic_cast<QDialog*>(dialog.get());
        QTimer::singleShot(0, window, [window, steps] {
            steps(*window);
            if (window->isVisible())
                Box(*window, "cmdCancel")->click();
        });
        dialog->Show();
        return dialog;
    }
    // Types the paths into the boxes as the user does and presses OK.
    static void Enter(QDialog& dialog, const QString& source, const QString& target)
    {
        TypeInto(Text(dialog, "txtImportPath"), source);
        TypeInto(Text(dialog, "txtOutputPath"), target);
        Box(dialog, "cmdOK")->click();
    }
    static void TypeInto(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static QLineEdit* Text(QDialog& dialog, const char* name)
    {
        auto* box = dialog.findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_TRUE(box) << name;
        return box;
    }
    static QPushButton* Box(QDialog& dialog, const char* name)
    {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_TRUE(button) << name;
        return button;
    }

    QTemporaryDir m_dir;
    ProgramServices m_services{m_dir.path()};
    RecordingMessageBox& m_box = m_services.messages;
    RecordingChooser* m_chooser = nullptr;
    QList<int> m_helpContexts;
    modMain::ScopedProgramContext m_context;
    QString m_source, m_existing;
};

TEST_F(ImportDialogsTest, OkChecksTheSourceThenTheTargetThenAsksAboutAnExistingTarget)
{
    enum Focus { Source, Target, None };
    struct Case {
        const char* what;
        QString source, target;
        std::optional<int> answer;
        const char* message;
        Focus focus;
        bool accepted;
        // The case of the dialogs that make their target, or of those that add to it; of all.
        std::optional<bool> intoExisting = std::nullopt;
    };
    const QString missing = m_dir.filePath(QStringLiteral("missing.xml"));
    const QString fresh = m_dir.filePath(QStringLiteral("new.mdb"));
    const Case cases[] = {
        {"empty source, empty target", QString(), QString(), {}, "MessageInvalidImportFile", Source, false},
        {"missing source", missing, fresh, {}, "MessageInvalidImportFile", Source, false},
        {"a folder is no source", m_dir.path(), fresh, {}, "MessageInvalidImportFile", Source, false},
        {"empty target", m_source, QString(), {}, "MessageOutputFileMissing", Target, false},
        {"new target", m_source, fresh, {}, nullptr, None, true, false},
        // A target name mistyped: the import would fail on a file that is not there.
        {"missing target", m_source, fresh, {}, "MessageImportTargetMissing", Target, false, true},
        {"existing target, No", m_source, m_existing, Automation::vbNo, kTargetQuestion, Target, false},
        {"existing target, Yes", m_source, m_existing, Automation::vbYes, kTargetQuestion, None, true},
    };
    for (const DialogKind& d : kDialogs) {
        for (const Case& c : cases) {
            if (c.intoExisting && *c.intoExisting != d.intoExisting)
                continue;
            SCOPED_TRACE(std::string(d.name) + ": " + c.what);
            m_box.shown.clear();
            m_box.styles.clear();
            if (c.answer)
                m_box.answers = {*c.answer};
            QWidget* focused = nullptr;
            QWidget* expectedFocus = nullptr;
            bool openAfterOK = false;
            auto dialog = ShowAnd(d.kind, [&](QDialog& window) {
                Enter(window, c.source, c.target);
                openAfterOK = window.isVisible();
                focused = window.focusWidget();
                expectedFocus = c.focus == Source ? Text(window, "txtImportPath") : Text(window, "txtOutputPath");
            });
            ASSERT_TRUE(dialog);
            EXPECT_EQ(openAfterOK, !c.accepted);
            if (c.message) {
                ASSERT_EQ(m_box.shown.size(), 1);
                const bool question = c.message == kTargetQuestion;
                const bool named = QLatin1String(c.message) == QLatin1String("MessageImportTargetMissing");
                EXPECT_EQ(m_box.shown.constFirst(), question ? Message(d.targetQuestion, c.target)
                                                    : named  ? Message(c.message, c.target)
                                                             : Message(c.message));
                EXPECT_EQ(m_box.styles.front(),
                          question ? Automation::vbQuestion | Automation::vbYesNo : Automation::vbOKOnly);
            } else {
                EXPECT_TRUE(m_box.shown.isEmpty());
            }
            if (c.focus != None) {
                EXPECT_EQ(focused, expectedFocus);
            }
            EXPECT_EQ(dialog->Canceled(), !c.accepted);
            EXPECT_EQ(dialog->ImportPath(), c.accepted ? c.source : QString());
            EXPECT_EQ(dialog->OutputPath(), c.accepted ? c.target : QString());
        }
    }
}

TEST_F(ImportDialogsTest, ATargetChosenInTheSaveDialogIsNotAskedAboutAgainUntilEditedByHand)
{
    for (const DialogKind& d : kDialogs) {
        SCOPED_TRACE(d.name);
        // Chosen through the save dialog, which asked itself: OK goes through at once.
        m_box.shown.clear();
        m_chooser->choice = m_existing;
        auto chosen = ShowAnd(d.kind, [&](QDialog& window) {
            TypeInto(Text(window, "txtImportPath"), m_source);
            Box(window, "cmdBrowseOutput")->click();
            Box(window, "cmdOK")->click();
        });
        EXPECT_TRUE(m_box.shown.isEmpty());
        EXPECT_FALSE(chosen->Canceled());
        EXPECT_EQ(chosen->OutputPath(), m_existing);

        // Chosen, then edited by hand back to the same name: asked, and asked again at every OK.
        m_box.shown.clear();
        m_box.answers = {Automation::vbNo, Automation::vbNo};
        ShowAnd(d.kind, [&](QDialog& window) {
            TypeInto(Text(window, "txtImportPath"), m_source);
            Box(window, "cmdBrowseOutput")->click();
            QLineEdit* target = Text(window, "txtOutputPath");
            target->setFocus();
            target->end(false);
            QTest::keyClick(target, Qt::Key_Backspace);
            QTest::keyClick(target, Qt::Key_B);
            Box(window, "cmdOK")->click();
            Box(window, "cmdOK")->click();
        });
        EXPECT_EQ(m_box.shown, QStringList(2, Message(d.targetQuestion, m_existing)));

        // A save dialog left with Cancel confirms nothing.
        m_box.shown.clear();
        m_box.answers = {Automation::vbNo, Automation::vbNo};
        m_chooser->choice.reset();
        ShowAnd(d.kind, [&](QDialog& window) {
            Enter(window, m_source, m_existing);
            Box(window, "cmdBrowseOutput")->click();
            Box(window, "cmdOK")->click();
            EXPECT_EQ(Text(window, "txtOutputPath")->text(), m_existing);
        });
        EXPECT_EQ(m_box.shown.size(), 2);
    }
}

TEST_F(ImportDialogsTest, OkKeepsThePathsForTheNextOpeningOfTheSameDialogAndCancelKeepsNothing)
{
    // Each dialog accepts its own target; a path may hold the characters that separate the
    // saved items.
    const auto targetOf = [this](const DialogKind& d) {
        return m_dir.filePath(QString::fromLatin1(d.name) + QStringLiteral(";=%.mdb"));
    };
    // The pilot and turnpoint imports add to a file that is there.
    for (const DialogKind& d : kDialogs) {
        Touch(QFileInfo(targetOf(d)).fileName());
        m_box.answers = {Automation::vbYes};
        ShowAnd(d.kind, [&](QDialog& window) { Enter(window, m_source, targetOf(d)); });
    }
    for (const DialogKind& d : kDialogs) {
        SCOPED_TRACE(d.name);
        // Typed over and cancelled: the paths of the dialog's own last OK come back.
        ShowAnd(d.kind, [&](QDialog& window) {
            EXPECT_EQ(Text(window, "txtImportPath")->text(), m_source);
            EXPECT_EQ(Text(window, "txtOutputPath")->text(), targetOf(d));
            TypeInto(Text(window, "txtImportPath"), QStringLiteral("/elsewhere.xml"));
            TypeInto(Text(window, "txtOutputPath"), QStringLiteral("/elsewhere.mdb"));
        });
        ShowAnd(d.kind, [&](QDialog& window) {
            EXPECT_EQ(Text(window, "txtImportPath")->text(), m_source);
            EXPECT_EQ(Text(window, "txtOutputPath")->text(), targetOf(d));
        });
    }
}

TEST_F(ImportDialogsTest, CancelEscapeAndTheCloseBoxAreCancel)
{
    const std::pair<const char*, std::function<void(QDialog&)>> ways[] = {
        {"Cancel", [](QDialog& window) { Box(window, "cmdCancel")->click(); }},
        {"Escape", [](QDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"close box", [](QDialog& window) { window.close(); }},
    };
    for (const DialogKind& d : kDialogs) {
        for (const auto& [way, close] : ways) {
            SCOPED_TRACE(std::string(d.name) + ": " + way);
            bool closed = false;
            auto dialog = ShowAnd(d.kind, [&](QDialog& window) {
                TypeInto(Text(window, "txtImportPath"), m_source);
                TypeInto(Text(window, "txtOutputPath"), m_existing);
                close(window);
                closed = !window.isVisible();
            });
            EXPECT_TRUE(closed);
            EXPECT_TRUE(dialog->Canceled());
            EXPECT_TRUE(dialog->ImportPath().isEmpty());
            EXPECT_TRUE(dialog->OutputPath().isEmpty());
            EXPECT_TRUE(m_box.shown.isEmpty());
            EXPECT_TRUE(modMain::AppSettings->GetFormState(QLatin1String(d.name)).isEmpty());
        }
    }
}

TEST_F(ImportDialogsTest, TheBrowseDialogsHaveTheDialogsTitlesFiltersAndStartingFolders)
{
    CLanguage& language = *modMain::AppLanguage;
    for (const DialogKind& d : kDialogs) {
        SCOPED_TRACE(d.name);
        const QString section = QLatin1String(d.name);
        m_chooser->calls.clear();
        m_chooser->choice = QStringLiteral("/chosen/file.one");
        QString sourceAfter, targetAfter;
        ShowAnd(d.kind, [&](QDialog& window) {
            // Empty boxes: the application folder for the source, the data folder for the target.
            Box(window, "cmdBrowseImport")->click();
            Box(window, "cmdBrowseOutput")->click();
            // Filled boxes: the source dialog starts on the typed file, the target's in its
            // folder with its file name proposed.
            TypeInto(Text(window, "txtImportPath"), QStringLiteral("/in/put/pilots.xml"));
            TypeInto(Text(window, "txtOutputPath"), QStringLiteral("/out/put/comp.mdb"));
            m_chooser->choice.reset();
            Box(window, "cmdBrowseImport")->click();
            Box(window, "cmdBrowseOutput")->click();
            sourceAfter = Text(window, "txtImportPath")->text();
            targetAfter = Text(window, "txtOutputPath")->text();
        });
        ASSERT_EQ(m_chooser->calls.size(), 4u);
        const QString sourceTitle = language.LoadString(section, QLatin1String(d.sourceTitleKey));
        const QString sourceFilter = language.LoadString(section, QLatin1String(d.sourceFilterKey));
        const QString targetTitle = language.LoadString(section, QStringLiteral("strCompetitionImportSave"));
        const QString targetFilter = language.LoadString(section, QStringLiteral("strCompetitionImportSaveFilter"));
        struct Expected {
            bool save;
            QString title, folder, fileName, filter;
        };
        const Expected expected[] = {
            {false, sourceTitle, modMain::AppFolder, QString(), sourceFilter},
            {true, targetTitle, modMain::DataFolder, QString(), targetFilter},
            {false, sourceTitle, QStringLiteral("/in/put/pilots.xml"), QString(), sourceFilter},
            {true, targetTitle, QStringLiteral("/out/put"), QStringLiteral("comp.mdb"), targetFilter},
        };
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const RecordingChooser::Call& call = m_chooser->calls.at(i);
            EXPECT_EQ(call.save, expected[i].save);
            EXPECT_EQ(call.title, expected[i].title);
            EXPECT_EQ(call.folder, expected[i].folder);
            EXPECT_EQ(call.fileName, expected[i].fileName);
            EXPECT_EQ(call.filter, expected[i].filter);
        }
        EXPECT_NE(sourceTitle, targetTitle);
        // The choices went into the boxes; the dialogs left with Cancel changed nothing.
        EXPECT_EQ(sourceAfter, QStringLiteral("/in/put/pilots.xml"));
        EXPECT_EQ(targetAfter, QStringLiteral("/out/put/comp.mdb"));
    }
    EXPECT_NE(language.LoadString("ImportPilotForm", "strImportPilotFilter"),
              language.LoadString("ImportTurnpointForm", "strImportTurnpointFilter"));
}

TEST_F(ImportDialogsTest, ABrowseChoiceFillsItsBoxAndHelpOpensTheDialogsHelpPage)
{
    for (const DialogKind& d : kDialogs) {
        SCOPED_TRACE(d.name);
        m_helpContexts.clear();
        QString source, target;
        ShowAnd(d.kind, [&](QDialog& window) {
            m_chooser->choice = QStringLiteral("/chosen/source.xml");
            Box(window, "cmdBrowseImport")->click();
            m_chooser->choice = QStringLiteral("/chosen/target.mdb");
            Box(window, "cmdBrowseOutput")->click();
            source = Text(window, "txtImportPath")->text();
            target = Text(window, "txtOutputPath")->text();
            Box(window, "cmdHelp")->click();
            EXPECT_EQ(d.helpContext, window.property("HelpContextID").toInt());
        });
        EXPECT_EQ(source, QStringLiteral("/chosen/source.xml"));
        EXPECT_EQ(target, QStringLiteral("/chosen/target.mdb"));
        EXPECT_EQ(m_helpContexts, QList<int>{d.helpContext});
    }
}

TEST_F(ImportDialogsTest, EveryTextTheDialogsShowIsInTheEnglishFile)
{
    CLanguage& language = *modMain::AppLanguage;
    for (const DialogKind& d : kDialogs) {
        SCOPED_TRACE(d.name);
        QStringList missing;
        ShowAnd(d.kind, [&](QDialog& window) { missing = MissingWindowTexts(&window); });
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
        QStringList texts;
        const QString section = QLatin1String(d.name);
        for (const char* key : {d.sourceTitleKey, d.sourceFilterKey, "strCompetitionImportSave",
                                "strCompetitionImportSaveFilter"})
            texts << language.LoadString(section, QLatin1String(key));
        for (const QString& text : texts)
            EXPECT_FALSE(text.isEmpty() || text == QStringLiteral("?")) << text.toStdString();
    }
    for (const char* key : {"MessageInvalidImportFile", "MessageOutputFileMissing"})
        EXPECT_NE(language.BuildMessage(QLatin1String(key)), QStringLiteral("?")) << key;
}

// An existing target means another thing to each: the conversion replaces the file, the pilot
// and turnpoint imports add to it, and the pilot import updates the records the file holds
// already without giving anyone's place to another. Each question says what its own command does
// to the file, whole: the pilot import's used to be cut short.
TEST_F(ImportDialogsTest, EachDialogAsksItsOwnQuestionAboutAnExistingTarget)
{
    struct Expected {
        const char* says;
        const char* neverSays;
    };
    const Expected expected[] = {
        {"replaces it", "added"},
        {"no pilot takes another one's place or results. Do you want to go on?", "replaced"},
        {"turnpoints are added", "replace"},
    };
    QStringList asked;
    for (size_t i = 0; i < std::size(kDialogs); ++i) {
        SCOPED_TRACE(kDialogs[i].name);
        m_box.shown.clear();
        m_box.answers = {Automation::vbNo};
        ShowAnd(kDialogs[i].kind, [&](QDialog& window) { Enter(window, m_source, m_existing); });
        ASSERT_EQ(m_box.shown.size(), 1);
        const QString question = m_box.shown.constFirst();
        EXPECT_TRUE(question.contains(m_existing)) << question.toStdString();
        EXPECT_TRUE(question.contains(QLatin1String(expected[i].says))) << question.toStdString();
        EXPECT_FALSE(question.contains(QLatin1String(expected[i].neverSays), Qt::CaseInsensitive))
            << question.toStdString();
        EXPECT_FALSE(asked.contains(question)) << question.toStdString();
        asked << question;
    }
}

} // namespace
