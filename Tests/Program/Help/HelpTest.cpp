// The help: every context number and window of the program has a page in the built help file,
// a topic without a page shows the contents with a line, and in the program as a director starts
// it the first start, F1, the Help menu and What's This open the help window at their topics.
#include "Driver.h"
#include "ModalScript.h"
#include "Program.h"

#include "CompetitionMDIForm.h"
#include "Import/CImportDialog.h"
#include "HelpWindow.h"
#include "MainForm.h"
#include "modErrorBox.h"
#include "modHelp.h"
#include "modMain.h"

#include <CDatabase.h>
#include <CSettings.h>

#include <Dao/Database.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QHelpEngine>
#include <QLineEdit>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWhatsThis>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kHelpFile = QStringLiteral(VX_APP_DIR "/VexalEng.qch");

class RecordingBox : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        prompts << prompt;
        return Automation::vbOK;
    }
    QStringList prompts;
};

// The topics the program asks the help for: the context numbers its windows and controls carry
// in their forms and code, and the form names of its windows, which F1 finds a window by when it
// carries no number.
QSet<QString> TopicsOfTheProgram()
{
    const QRegularExpression uiNumber(QStringLiteral("<property name=\"HelpContextID\"[^>]*>\\s*<number>(\\d+)</number>"));
    const QRegularExpression uiWindow(QStringLiteral("<widget class=\"\\w+\" name=\"(\\w+)\""));
    const QRegularExpression codeNumber(
        QStringLiteral("(?:HelpContextProperty,\\s*|\"HelpContextID\",\\s*|HelpContext\\w*\\s*=\\s*)(\\d+)"));
    // Windows made in code name themselves after their class.
    const QRegularExpression codeWindow(QStringLiteral("setObjectName\\(QStringLiteral\\(\"(\\w+(?:Form|Window))\"\\)\\)"));
    QSet<QString> topics;
    QDirIterator it(QStringLiteral(VX_SOURCE_DIR "/Code"), {QStringLiteral("*.ui"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (path.endsWith(QLatin1String(".ui"))) {
            if (const QRegularExpressionMatch window = uiWindow.match(text); window.hasMatch())
                topics.insert(window.captured(1));
            for (const QRegularExpressionMatch& m : uiNumber.globalMatch(text))
                topics.insert(m.captured(1));
        } else {
            for (const QRegularExpressionMatch& m : codeNumber.globalMatch(text))
                topics.insert(m.captured(1));
            for (const QRegularExpressionMatch& m : codeWindow.globalMatch(text))
                topics.insert(m.captured(1));
        }
    }
    return topics;
}

class HelpFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modMain::SetAppMessageBox(&box);
        m_context->HelpFilePath = kHelpFile;
        help = HelpWindow::Open(kHelpFile);
        ASSERT_NE(help, nullptr) << box.prompts.join(' ').toStdString();
    }
    void TearDown() override
    {
        if (help)
            help->hide();
        modMain::SetAppMessageBox(nullptr);
    }

    modMain::ScopedProgramContext m_context;
    RecordingBox box;
    HelpWindow* help = nullptr;
};

TEST_F(HelpFileTest, EveryContextNumberAndWindowOfTheProgramHasAPage)
{
    const QSet<QString> topics = TopicsOfTheProgram();
    // The collection itself must have found the program's numbers and windows.
    for (const char* known : {"1002", "1100", "5000", "5752", "7000", "PilotForm", "WizardCompetitionFileForm", "mkavaPk",
                             "PreviewWindow", "WaitForm"})
        ASSERT_TRUE(topics.contains(QLatin1String(known))) << known;
    for (const QString& topic : topics) {
        const QUrl page = help->PageOf(topic);
        ASSERT_TRUE(page.isValid()) << "no page for " << topic.toStdString();
        QUrl file = page;
        file.setFragment(QString());
        const QString html = QString::fromUtf8(help->Engine().fileData(file));
        EXPECT_FALSE(html.isEmpty()) << topic.toStdString() << ": " << file.toString().toStdString();
        if (page.hasFragment())
            EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(page.fragment())))
                << topic.toStdString() << ": no anchor " << page.toString().toStdString();
    }
}

TEST_F(HelpFileTest, EveryPictureOfAPageIsInTheHelpFile)
{
    const QRegularExpression picture(QStringLiteral("src=\"([^\"]+)\""));
    int pictures = 0;
    for (const QUrl& page : help->Engine().files(QHelpEngineCore::namespaceName(kHelpFile), QString(), QStringLiteral("html"))) {
        const QString html = QString::fromUtf8(help->Engine().fileData(page));
        for (const QRegularExpressionMatch& m : picture.globalMatch(html)) {
            ++pictures;
            EXPECT_FALSE(help->Engine().fileData(page.resolved(QUrl(m.captured(1)))).isEmpty())
                << page.toString().toStdString() << ": " << m.captured(1).toStdString();
        }
    }
    EXPECT_GT(pictures, 20);
}

TEST_F(HelpFileTest, TheSearchFindsThePagesThatHoldTheWords)
{
    // The words of the pages are indexed in the background when the window is made.
    QHelpSearchEngine* search = help->Engine().searchEngine();
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    ASSERT_TRUE(indexed.wait(20000));
    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    search->search(QStringLiteral("leading coefficient"));
    ASSERT_TRUE(searched.wait(10000));
    QStringList pages;
    for (const QHelpSearchResult& result : search->searchResults(0, search->searchResultCount()))
        pages << result.url().fileName();
    EXPECT_TRUE(pages.contains(QStringLiteral("formula-gap.html"))) << pages.join(' ').toStdString();
    EXPECT_FALSE(pages.contains(QStringLiteral("pilotform.html")));
}

TEST_F(HelpFileTest, ATopicWithoutAPageShowsTheContentsWithALineAndNoMessage)
{
    EXPECT_FALSE(help->ShowTopic(QStringLiteral("4711")));
    EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("contents")));
    EXPECT_TRUE(help->MissingTopicLine().contains(QLatin1String("4711"))) << help->MissingTopicLine().toStdString();
    EXPECT_TRUE(help->isVisible());

    // The same window shows the next topic, and the line goes with the missing topic.
    EXPECT_TRUE(help->ShowTopic(QStringLiteral("5000")));
    EXPECT_EQ(HelpWindow::Open(kHelpFile), help);
    EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("5000")));
    EXPECT_TRUE(help->MissingTopicLine().isEmpty());
    EXPECT_TRUE(box.prompts.isEmpty()) << box.prompts.join(' ').toStdString();
}

TEST_F(HelpFileTest, AControlsOwnNumberWinsOverItsWindowsAndAWindowWithoutOneIsFoundByName)
{
    QWidget window;
    window.setObjectName(QStringLiteral("ScoringForm"));
    window.setProperty(modHelp::HelpContextProperty, 5750);
    auto* frame = new QWidget(&window);
    frame->setProperty(modHelp::HelpContextProperty, 5752);
    auto* inFrame = new QPushButton(frame);
    auto* plain = new QPushButton(&window);
    QWidget wizardPage;
    wizardPage.setObjectName(QStringLiteral("WizardCompetitionFileForm"));
    auto* onPage = new QPushButton(&wizardPage);
    QWidget nameless;
    auto* other = new QPushButton(&nameless);

    EXPECT_EQ(modHelp::HelpTopicOf(inFrame).toStdString(), "5752");
    EXPECT_EQ(modHelp::HelpTopicOf(plain).toStdString(), "5750");
    EXPECT_EQ(modHelp::HelpTopicOf(onPage).toStdString(), "WizardCompetitionFileForm");
    EXPECT_EQ(modHelp::HelpTopicOf(other).toStdString(), "");
    modHelp::ShowHelpOf(other);
    EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("contents")));
    EXPECT_TRUE(help->MissingTopicLine().isEmpty()) << "no topic is not a missing one";
}

TEST_F(HelpFileTest, F1InEachImportDialogOpensItsOwnSectionOfTheImportsPage)
{
    modHelp::InstallHelpKey();
    const struct {
        std::function<std::unique_ptr<QDialog>()> make;
        const char* section;
    } cases[] = {
        {[] { return std::make_unique<ImportForm>(); }, "convert"},
        {[] { return std::make_unique<ImportPilotForm>(); }, "pilots"},
        {[] { return std::make_unique<ImportTurnpointForm>(); }, "turnpoints"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        auto* source = dialog->findChild<QLineEdit*>(QStringLiteral("txtImportPath"));
        ASSERT_NE(source, nullptr);
        source->setFocus();
        QTest::keyClick(source, Qt::Key_F1);
        EXPECT_EQ(help->CurrentPage().fileName().toStdString(), "imports.html");
        EXPECT_EQ(help->CurrentPage().fragment().toStdString(), c.section);
    }
}

TEST(HelpFileMissing, AHelpFileThatIsNotInstalledIsSaidOnce)
{
    RecordingBox box;
    modMain::SetAppMessageBox(&box);
    modMain::ScopedProgramContext context;
    context->HelpFilePath = QStringLiteral(VX_APP_DIR "/NoSuchHelp.qch");
    modHelp::ShowHelp(nullptr, 5000);
    ASSERT_EQ(box.prompts.size(), 1);
    EXPECT_TRUE(box.prompts[0].contains(QLatin1String("NoSuchHelp.qch")));
    modMain::SetAppMessageBox(nullptr);
}

// The program as a director starts it, in an application folder of its own with the built help.
class HelpInProgram : public ::testing::Test {
protected:
    void Start(bool firstStart)
    {
        CSettings settings;
        settings.setPath(program.Folder());
        settings.SetFirstStart(firstStart);
        ASSERT_TRUE(program.Start());
    }
    // A competition made from the template, open in its window.
    CompetitionMDIForm& OpenCompetition(const QStringList& sql = {})
    {
        const QString path = program.DataFolder() + QStringLiteral("/Help Open.mdb");
        VXDatabase::CDatabase database;
        database.Create(path, modMain::TemplatesFolder, VXDatabase::enumFileCompetition);
        if (!sql.isEmpty()) {
            database.OpenDB();
            for (const QString& statement : sql)
                database.DatabaseObject().Execute(statement);
            database.CloseDB();
        }
        // A file straight from the template names no formula; the window offers the first one.
        script.ExpectMessage(QStringLiteral("Yes"), QStringLiteral("which is not installed"));
        program.Frame().OpenCompetitionWindow(path);
        EndToEnd::Settle();
        CompetitionMDIForm* window = program.Window(path);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    HelpWindow& Help()
    {
        HelpWindow* help = HelpWindow::Instance();
        EXPECT_NE(help, nullptr);
        return *help;
    }
    static void PressF1(QWidget* widget)
    {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
    }
    // F1 in the competition window's tree, settled: the help window it shows.
    static HelpWindow* F1InTree(CompetitionMDIForm& window)
    {
        PressF1(window.findChild<QTreeWidget*>(QStringLiteral("tvwMain")));
        EndToEnd::Settle();
        return HelpWindow::Instance();
    }
    void TearDown() override
    {
        if (HelpWindow* help = HelpWindow::Instance())
            help->hide();
        EXPECT_EQ(script.TakeFaults().join('|').toStdString(), "");
        MainForm::SetStartupDelay(m_delay);
    }

    // The frame's start-up timer waits four seconds for the director; the tests need not.
    int m_delay = MainForm::SetStartupDelay(100);
    EndToEnd::Program program;
    EndToEnd::ModalScript script;
};

TEST_F(HelpInProgram, TheFirstStartShowsTheWelcomePageAndNoMessageBox)
{
    Start(true);
    // The main window's start-up timer opens the help once it has run out after the start.
    EXPECT_TRUE(QTest::qWaitFor([] { return HelpWindow::Instance() && HelpWindow::Instance()->isVisible(); }, 15000));
    ASSERT_NE(HelpWindow::Instance(), nullptr);
    EXPECT_TRUE(Help().isVisible());
    EXPECT_EQ(Help().CurrentPage(), Help().PageOf(QStringLiteral("1002")));
    EXPECT_TRUE(Help().MissingTopicLine().isEmpty());
    CSettings settings;
    settings.setPath(program.Folder());
    EXPECT_FALSE(settings.GetFirstStart());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && qobject_cast<QMessageBox*>(window)) << "a message box";
}

TEST_F(HelpInProgram, F1InThreeWindowsOpensEachWindowsTopicInTheOneHelpWindow)
{
    Start(false);
    CompetitionMDIForm& window = OpenCompetition();
    PressF1(window.findChild<QTreeWidget*>(QStringLiteral("tvwMain")));
    ASSERT_NE(HelpWindow::Instance(), nullptr);
    HelpWindow* help = &Help();
    EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("1100")));

    // A form open for its input: F1 shows its page, and the help window stays usable beside it.
    EndToEnd::AddRecord(script, window, QStringLiteral("Pilot"), [help](QWidget* form) {
        PressF1(EndToEnd::Child(form, "txtLastName"));
        EXPECT_EQ(HelpWindow::Instance(), help);
        EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("5000")));
        // A click that comes from the window system, as the director's does, reaches it.
        auto* home = help->findChild<QPushButton*>(QStringLiteral("cmdHome"));
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, home->mapTo(help, home->rect().center()));
        EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("contents"))) << "the form blocks the help";
        EndToEnd::Click(form, "cmdCancel");
    });
    EndToEnd::Settle();

    script.Expect(QStringLiteral("OptionsForm"), [help](QWidget* options) {
        PressF1(EndToEnd::Child(options, "chkAutoSave"));
        EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("1010")));
        EndToEnd::Click(options, "cmdCancel");
    });
    program.Frame().RunMenuCommand(QStringLiteral("mnuToolsOptions"));
    EndToEnd::Settle();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(HelpWindow::Instance(), help) << "one help window for the program";
}

TEST_F(HelpInProgram, WhatsThisAndAClickShowsTheControlsTopicWithoutRunningTheControl)
{
    Start(false);
    CompetitionMDIForm& window = OpenCompetition();
    auto* properties = window.findChild<QPushButton*>(QStringLiteral("cmdCompetitionProperties"));
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isVisible());
    int clicks = 0;
    QObject::connect(properties, &QPushButton::clicked, [&clicks] { ++clicks; });

    program.Frame().tlbMain_ButtonClick(QStringLiteral("mnuHelpWhatsThis"));
    EXPECT_TRUE(modHelp::InWhatsThisMode());
    QTest::mouseClick(properties, Qt::LeftButton);
    EndToEnd::Settle();
    EXPECT_FALSE(modHelp::InWhatsThisMode());
    EXPECT_EQ(clicks, 0) << "the button did not run";
    ASSERT_NE(HelpWindow::Instance(), nullptr);
    EXPECT_EQ(Help().CurrentPage(), Help().PageOf(QStringLiteral("1100")));

    // Out of the mode the button works again; Escape leaves the mode without a topic.
    script.Expect(QStringLiteral("CompetitionForm"), [](QWidget* form) { EndToEnd::Click(form, "cmdCancel"); });
    QTest::mouseClick(properties, Qt::LeftButton);
    EndToEnd::Settle();
    EXPECT_EQ(clicks, 1);
    modHelp::EnterWhatsThisMode();
    QTest::keyClick(properties, Qt::Key_Escape);
    EXPECT_FALSE(modHelp::InWhatsThisMode());
}

// A button that opens a form of its own shows that form's topic, not the topic of the form it
// stands on.
TEST_F(HelpInProgram, WhatsThisOnAButtonThatOpensAFormShowsThatFormsTopic)
{
    Start(false);
    CompetitionMDIForm& window = OpenCompetition();
    const struct {
        const char* topic;
        const char* button;
        const char* page;
    } cases[] = {{"Pilot", "cmdAddress", "5050"}, {"Competition", "cmdMeetDir", "5200"}, {"Competition", "cmdPilotConfig", "5250"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const auto look = [&c](QWidget* form) {
            QWidget* button = EndToEnd::Child(form, c.button);
            ASSERT_TRUE(button && button->isEnabled());
            button->setFocus();
            QTest::keyClick(button, Qt::Key_F1, Qt::ShiftModifier);
            QTest::mouseClick(button, Qt::LeftButton);
            EndToEnd::Settle();
            HelpWindow* help = HelpWindow::Instance();
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->CurrentPage(), help->PageOf(QLatin1String(c.page)));
            EndToEnd::Click(form, "cmdCancel");
        };
        if (QLatin1String(c.topic) == QLatin1String("Competition"))
            EndToEnd::EditFileProperties(script, window, look);
        else
            EndToEnd::AddRecord(script, window, QLatin1String(c.topic), look);
        EndToEnd::Settle();
        EXPECT_EQ(script.Pending(), 0);
        EXPECT_TRUE(script.TakeFaults().isEmpty()) << "no form of the button opened";
    }
}

// F1 again and again, with the help closed between or left open, shows the one help window where
// it stood, whole on the screen.
TEST_F(HelpInProgram, F1AgainShowsTheHelpWhereItStoodOnTheScreen)
{
    Start(false);
    CompetitionMDIForm& window = OpenCompetition();
    HelpWindow* help = F1InTree(window);
    ASSERT_NE(help, nullptr);
    const QRect first = help->frameGeometry();
    const QRect room = help->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(first));
    for (int time = 2; time <= 12; ++time) {
        SCOPED_TRACE(time);
        if (time % 2 == 0)
            help->close();
        window.activateWindow();
        ASSERT_EQ(F1InTree(window), help);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->frameGeometry(), first);
    }
}

// On two screens the help the director moved to the other screen stays there at the next F1.
// Run on the two-screen offscreen configuration (its own test entry).
TEST_F(HelpInProgram, F1AgainLeavesTheHelpOnTheOtherScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "one screen";
    Start(false);
    CompetitionMDIForm& window = OpenCompetition();
    HelpWindow* help = F1InTree(window);
    ASSERT_NE(help, nullptr);
    const QRect other = screens.at(1)->availableGeometry();
    help->resize(500, 400);
    help->move(other.topLeft() + QPoint(20, 20));
    EndToEnd::Settle();
    const QRect moved = help->frameGeometry();
    ASSERT_TRUE(other.contains(moved)) << "the help is larger than the other screen";
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed before" : "left open");
        if (closed)
            help->close();
        window.activateWindow();
        F1InTree(window);
        EXPECT_EQ(help->frameGeometry(), moved);
    }
}

// In a form open for its input, where the main window's menu and toolbar cannot be reached,
// Shift+F1 is What's This: the next click shows the topic of the control, not running it, and
// the help window opens whole on the screen, however small the screen.
TEST_F(HelpInProgram, ShiftF1InAModalFormIsWhatsThisAndTheHelpOpensOnTheScreen)
{
    Start(false);
    CompetitionMDIForm& window = OpenCompetition();
    EndToEnd::AddRecord(script, window, QStringLiteral("Pilot"), [](QWidget* form) {
        QWidget* name = EndToEnd::Child(form, "txtLastName");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_TRUE(modHelp::InWhatsThisMode());
        QTest::mouseClick(EndToEnd::Child(form, "cmdCancel"), Qt::LeftButton);
        EXPECT_FALSE(modHelp::InWhatsThisMode());
        EXPECT_TRUE(form->isVisible()) << "Cancel did not run";
        HelpWindow* help = HelpWindow::Instance();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("5000")));
        const QRect room = form->screen()->availableGeometry();
        EXPECT_TRUE(room.contains(help->frameGeometry()))
            << room.width() << "x" << room.height() << " holds no " << help->frameGeometry().width() << "x"
            << help->frameGeometry().height() << " at " << help->x() << "," << help->y();
        EndToEnd::Click(form, "cmdCancel");
    });
    EndToEnd::Settle();
    EXPECT_EQ(script.Pending(), 0);
}

// The result form, opened from the task's results in the competition window: Shift+F1 pressed
// as the window system hands it over enters What's This, and a click on one of its controls shows
// that control's topic without running it. The same comes from the What's This button of the
// form's title bar, which the main window's toolbar cannot be while the form holds the input.
TEST_F(HelpInProgram, WhatsThisInTheResultFormShowsTheTopicOfTheControlClicked)
{
    Start(false);
    CompetitionMDIForm& window = OpenCompetition(
        {QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasDate, tasTaskType, tasResultsType, tasPositionType) "
                        "VALUES (1, 'Day 1', 46174, 'FREE', 'COMPUTE', 'GEO')"),
         QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilSex) VALUES (1, 'Anna', 'Berger', 1)"),
         QStringLiteral("INSERT INTO tblResult (resPk, pilPk, tasPk, resStatus) VALUES (11, 1, 1, 'NYP')")});
    bool shown = false;
    EndToEnd::EditRecord(script, window, QStringLiteral("Result1"), 11, [&shown](QWidget* form) {
        shown = true;
        EXPECT_EQ(form->objectName(), QStringLiteral("PilotResultForm"));
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowContextHelpButtonHint)) << "no What's This button";
        auto* status = EndToEnd::Child<QComboBox>(form, "cboStatus");
        auto* next = EndToEnd::Child<QAbstractButton>(form, "cmdNext");
        ASSERT_TRUE(status && next);
        int clicks = 0;
        QObject::connect(next, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        const struct {
            const char* way;
            std::function<void()> enter;
            QWidget* control;
        } ways[] = {
            {"Shift+F1",
             [status, form] {
                 status->setFocus();
                 QTest::keyClick(form->windowHandle(), Qt::Key_F1, Qt::ShiftModifier);
             },
             status},
            // What the title bar's button asks of the program, through the window system or Qt.
            {"the title bar's button",
             [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::EnterWhatsThisMode)); }, next},
            {"Qt's What's This", [] { QWhatsThis::enterWhatsThisMode(); }, status},
        };
        for (const auto& way : ways) {
            if (HelpWindow* help = HelpWindow::Instance())
                help->hide();
            way.enter();
            EndToEnd::Settle();
            EXPECT_TRUE(modHelp::InWhatsThisMode()) << way.way;
            const QPoint at = way.control->mapTo(form, way.control->rect().center());
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at);
            EndToEnd::Settle();
            EXPECT_FALSE(modHelp::InWhatsThisMode()) << way.way;
            HelpWindow* help = HelpWindow::Instance();
            ASSERT_NE(help, nullptr) << way.way;
            EXPECT_TRUE(help->isVisible()) << way.way;
            EXPECT_EQ(help->CurrentPage(), help->PageOf(modHelp::HelpTopicOf(way.control))) << way.way;
            EXPECT_EQ(help->CurrentPage(), help->PageOf(QStringLiteral("5700"))) << way.way;
        }
        // Shift+F1 wherever the focus stands in the form, and Escape leaves the mode again.
        for (QWidget* control : form->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(form) || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
                continue;
            control->setFocus();
            QTest::keyClick(form->windowHandle(), Qt::Key_F1, Qt::ShiftModifier);
            EXPECT_TRUE(modHelp::InWhatsThisMode()) << "Shift+F1 in " << control->objectName().toStdString();
            QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
            EXPECT_FALSE(modHelp::InWhatsThisMode()) << "Escape in " << control->objectName().toStdString();
            ASSERT_TRUE(form->isVisible()) << "Escape closed the form";
        }
        EXPECT_EQ(clicks, 0) << "the click ran the button";
        EXPECT_EQ(status->currentIndex(), 0) << "the click opened the list";
        EndToEnd::Click(form, "cmdCancel");
    });
    EndToEnd::Settle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(script.Pending(), 0);
}

TEST_F(HelpInProgram, TheHelpMenuOpensTheTabsAndThePageOnUsingHelp)
{
    Start(false);
    const struct {
        const char* item;
        HelpWindow::Tab tab;
    } tabs[] = {{"mnuHelpIndex", HelpWindow::Tab::Index},
                {"mnuHelpSearch", HelpWindow::Tab::Search},
                {"mnuHelpContents", HelpWindow::Tab::Contents}};
    for (const auto& c : tabs) {
        program.Frame().RunMenuCommand(QLatin1String(c.item));
        ASSERT_NE(HelpWindow::Instance(), nullptr) << c.item;
        EXPECT_EQ(Help().CurrentTab(), c.tab) << c.item;
        EXPECT_TRUE(Help().isVisible());
    }
    program.Frame().RunMenuCommand(QStringLiteral("mnuHelpOnHelp"));
    EXPECT_EQ(Help().CurrentPage(), Help().PageOf(QStringLiteral("usinghelp")));
    program.Frame().RunMenuCommand(QStringLiteral("mnuHelpSupport"));
    EXPECT_EQ(Help().CurrentPage(), Help().PageOf(QStringLiteral("1003")));
}

// File > Quit with the help window open ends the program, the help window with it: the real
// program in a process of its own, offscreen, in a folder laid out like the build's, and a probe
// plug-in of the test that opens the help and then chooses Quit.
TEST(QuitWithHelp, QuitWithTheHelpWindowOpenEndsTheProcess)
{
    EndToEnd::Program folder;
    // The program takes the folder it lies in as its application folder: a copy, not a link.
    const QString binary = folder.Folder() + QStringLiteral("/vexal");
    QFile::remove(binary);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/vexal"), binary));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VX_PROBE_PLUGINS));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("quitprobe"));
    QProcess vexal;
    vexal.setProcessEnvironment(environment);
    vexal.setProcessChannelMode(QProcess::MergedChannels);
    vexal.start(binary, {});
    ASSERT_TRUE(vexal.waitForStarted(10000));
    QString said;
    const bool quitChosen = QTest::qWaitFor(
        [&] {
            vexal.waitForReadyRead(100);
            said += QString::fromLocal8Bit(vexal.readAll());
            return said.contains(QStringLiteral("probe: quit chosen")) || vexal.state() == QProcess::NotRunning;
        },
        60000);
    EXPECT_TRUE(quitChosen && said.contains(QStringLiteral("probe: help shown"))) << said.toStdString();
    // Waiting on a process that has ended already answers false.
    const bool ended = vexal.state() == QProcess::NotRunning || vexal.waitForFinished(10000);
    said += QString::fromLocal8Bit(vexal.readAll());
    if (!ended) {
        vexal.kill();
        vexal.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "the program still runs after Quit\n" << said.toStdString();
    EXPECT_EQ(vexal.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vexal.exitCode(), 0) << said.toStdString();
}

} // namespace
