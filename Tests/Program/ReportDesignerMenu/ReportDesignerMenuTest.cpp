// The main window's report designer menu: its fill from catalogues made by the tests, design
// runs of every shipped catalogue entry through the real report plug-in and the kit's designer
// (closed by a timer) on a copy of the template database, the failing runs in the error box,
// and Report Viewer opening the output folder through a stand-in.
#include "MainForm.h"
#include "ReportDesignerMenu.h"
#include "TestProgram.h"

#include "CReportCollection.h"
#include "CSettings.h"
#include "FormulaPlugins.h"
#include "modMain.h"
#include "modToolsGui.h"
#include "StandInOpener.h"

#include "Automation/UserInterface.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <ostream>

// gtest uses this overload when it prints a QString in a failure message, so values show as quoted
// UTF-8 text rather than as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Keeps the last state it was given and counts every call, so a test can check both that the
// cursor ended up not busy and that it was switched at least on and off (two calls).
class RecordingBusyCursor final : public Automation::IBusyCursor {
public:
    void SetBusy(bool busy) override
    {
        this->busy = busy;
        ++calls;
    }
    bool busy = false;
    int calls = 0;
};

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// cannot tell those two cases apart.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many of the process's open files are the file: the template is closed after every run.
int OpenHandles(const QString& path)
{
    // canonicalFilePath is empty for a file that does not exist; the isEmpty check then counts
    // nothing, so a removed template gives 0 rather than matching broken links.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // Each entry here is a symlink to whatever that descriptor of this process has open, which
    // makes the count Linux-specific.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (!target.isEmpty() && QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++count;
    }
    return count;
}

// The function-local static loads the plug-ins once per process; every test that calls LoadPlugins
// gets a copy of the same collection in its context.
const FormulaCollection& AppFormulas()
{
    static const FormulaCollection formulas = LoadFormulaPlugins(QStringLiteral(VX_APP_DIR));
    return formulas;
}

// SetUp builds a private application folder in a temporary directory. It copies the language file,
// the report plug-in and its ini, the shipped reports and the template database into it, points
// the program context there and installs the recording busy cursor.
class ReportDesignerMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary directory cannot be made, this ASSERT leaves SetUp early and gtest
        // skips the test body, so no copy below runs against an empty path.
        ASSERT_TRUE(m_dir.isValid());
        m_app = m_dir.path();
        for (const char* name : {"VXLang.eng", "VXLLReport.so", "VXReport.ini"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/") + name, m_app + "/" + name));
        TestProgram::SetUp(*m_context, m_app);
        modMain::AppSettings->SaveShowForm("ReloadAtStart", 0);
        modMain::AppSettings->SetFirstStart(false);
        // Reports are designed on copies, so that nothing of the build's application folder changes.
        ASSERT_TRUE(QDir(m_app).mkpath(QStringLiteral("Reports")));
        m_context->ReportsFolder = m_app + QStringLiteral("/Reports");
        for (const QString& file : QDir(QStringLiteral(VX_APP_DIR "/Reports")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/Reports/") + file, modMain::ReportsFolder + "/" + file));
        m_context->TemplateDatabasePath = m_app + QStringLiteral("/Template.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/Templates/Template.mdb"), modMain::TemplateDatabasePath));
        m_context->OutputFolder = m_app + QStringLiteral("/Output");
        // Without a report module and with an empty catalogue, a test sees no shipped reports
        // until it calls LoadPlugins or sets its own catalogue.
        m_context->ReportModule.reset();
        m_context->ReportCatalogue = std::make_shared<CReportCollection>();
        // The program holds a plain pointer to m_busy, so TearDown sets it back to nullptr before
        // the fixture and its recorder are destroyed.
        modMain::SetAppBusyCursor(&m_busy);
        // The commands are registered before any MainForm is built in the test body.
        Commands::RegisterReportDesignerMenu();
    }

    void TearDown() override
    {
        modMain::SetAppBusyCursor(nullptr);
        // This clears any document opener a test has installed, so the callback with its captured
        // locals is never called after the test.
        modTools::SetDocumentOpener({});
    }

    // The report plug-in of the application folder with the shipped catalogue, and the formulas.
    void LoadPlugins()
    {
        // The plug-in is loaded from the application folder, which SetUp has made the temporary
        // copy.
        modMain::LoadReportModule();
        m_context->Formulas = AppFormulas();
    }

    // What the designer showed when it opened: its title and its names ("name:type"); the
    // designer is closed again at once, and a message box that comes first is answered.
    struct Shown {
        int designers = 0;
        QString title;
        QStringList variables;
        QStringList fields;
        int templateHandles = 0;  // while the designer was open
    };
    void CloseDesignerSoon(Shown& shown)
    {
        // A zero timer fires the next time events are processed, which is inside the modal loop of
        // whatever window the trigger opens. The lambda captures shown by reference, so the Shown
        // must outlive that run, and one call handles one modal window.
        QTimer::singleShot(0, [&shown] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->accept();
                return;
            }
            // For any other modal window, or none, nothing is recorded, so designers stays 0 and
            // the test's ASSERT_EQ(shown.designers, 1) fails.
            if (!modal || modal->objectName() != QLatin1String("LayoutDesigner"))
                return;
            ++shown.designers;
            shown.title = modal->windowTitle();
            // Counted while the designer is still open; the tests expect at least one handle here
            // and none once it has closed.
            shown.templateHandles = OpenHandles(modMain::TemplateDatabasePath);
            auto* names = modal->findChild<QTreeWidget*>(QStringLiteral("lstNames"));
            // Top-level item 0 of lstNames holds the variables and item 1 the fields. Each child
            // is stored as column 0, a colon, then column 1, e.g. "Formula.Diagram:user drawing".
            for (int group = 0; group < 2; ++group) {
                QTreeWidgetItem* top = names->topLevelItem(group);
                for (int i = 0; i < top->childCount(); ++i)
                    (group == 0 ? shown.variables : shown.fields) << top->child(i)->text(0) + ":" + top->child(i)->text(1);
            }
            modal->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        });
    }

    // Keeps the list order and returns the part before the first colon, e.g. "Formula.Diagram:user
    // drawing" with prefix "Formula." gives "Formula.Diagram".
    static QStringList Prefixed(const QStringList& names, const QString& prefix)
    {
        QStringList found;
        for (const QString& name : names) {
            if (name.startsWith(prefix))
                found << name.section(QLatin1Char(':'), 0, 0);
        }
        return found;
    }

    // Catalogue entries made by the test: a name of "-" is a separator.
    static std::shared_ptr<CReportCollection> Catalogue(const QStringList& names)
    {
        // IDs start at 1 and rise in list order, so the n-th name gets ID n; all entries share one
        // layout file and one content kind.
        auto catalogue = std::make_shared<CReportCollection>();
        int id = 1;
        for (const QString& name : names)
            catalogue->Add(QStringLiteral("LL"), QStringLiteral("Simple"), enumReportDatabaseAll, name, {}, id++, 0,
                           QStringLiteral("PilotList.lay"), {}, {});
        return catalogue;
    }

    QTemporaryDir m_dir;
    QString m_app;
    // The program's values as the test sets them; the next test finds them as they were.
    modMain::ScopedProgramContext m_context;
    RecordingBusyCursor m_busy;
};

// The number of entries made, whether the last of them is "-", and the expected submenu
// visibility, count of shown slots among the fifty, drop-down size and visibility of its last
// item.
struct FillCase {
    const char* what;
    int entries;
    bool trailingSeparator;
    bool submenuVisible;
    int visibleEntries;
    int dropDownItems;
    bool lastDropDownItemVisible;
};

class ReportDesignerMenuFill : public ReportDesignerMenu, public ::testing::WithParamInterface<FillCase> {};

// The main menu has fixed slots 1 to 50, with slot i showing catalogue entry i. With sixty entries
// only 50 slots and 50 drop-down items appear, so anything past fifty is dropped from both. Three
// entries ending in "-" show all three slots but hide the last drop-down item. With fifty entries
// ending in "-", that last item stays visible.
TEST_P(ReportDesignerMenuFill, PlacesEveryEntryUpToFifty)
{
    const FillCase& fill = GetParam();
    QStringList names;
    for (int i = 1; i <= fill.entries; ++i)
        names << (fill.trailingSeparator && i == fill.entries ? QStringLiteral("-") : QStringLiteral("Report %1").arg(i));
    m_context->ReportCatalogue = Catalogue(names);
    MainForm frame;

    EXPECT_EQ(frame.mnuToolsReportDesigner()->menuAction()->isVisible(), fill.submenuVisible);
    int visible = 0;
    for (int i = 1; i <= 50; ++i) {
        QAction* entry = frame.mnuReportDesign(i);
        if (!entry->isVisible())
            continue;
        ++visible;
        const bool separator = names.at(i - 1) == QLatin1String("-");
        // A separator keeps no text, which the menu styles would draw as a title.
        EXPECT_EQ(entry->text(), separator ? QString() : names.at(i - 1));
        // The Tag is the slot number, which matches the catalogue ID here because Catalogue
        // numbers entries from 1.
        EXPECT_EQ(entry->property("Tag").toString(), QString::number(i));
        EXPECT_EQ(entry->isSeparator(), separator);
    }
    EXPECT_EQ(visible, fill.visibleEntries);
    const QList<QAction*> items = frame.DesignDropDown()->actions();
    ASSERT_EQ(items.size(), fill.dropDownItems);
    for (int i = 0; i < items.size(); ++i) {
        const bool separator = names.at(i) == QLatin1String("-");
        EXPECT_EQ(items[i]->text(), separator ? QString() : names.at(i));
        EXPECT_EQ(items[i]->isSeparator(), separator);
        // Drop-down items carry "K" plus their 1-based position, e.g. the third item has the key
        // "K3".
        EXPECT_EQ(items[i]->property("Key").toString(), QStringLiteral("K%1").arg(i + 1));
    }
    // For the empty catalogue there are no items, so the check on the last one is skipped.
    if (!items.isEmpty())
        EXPECT_EQ(items.last()->isVisible(), fill.lastDropDownItemVisible);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, ReportDesignerMenuFill,
                         ::testing::Values(FillCase{"empty", 0, false, false, 0, 0, false},
                                           FillCase{"three", 3, false, true, 3, 3, true},
                                           FillCase{"trailing_separator", 3, true, true, 3, 3, false},
                                           FillCase{"sixty", 60, false, true, 50, 50, true},
                                           FillCase{"fifty_the_last_a_separator", 50, true, true, 50, 50, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Designs every visible, non-separator entry of the shipped catalogue and checks what the designer
// listed. Entries whose formula is not loaded are skipped, and at least five must run.
TEST_F(ReportDesignerMenu, DesignsEveryShippedEntryOnTheTemplateWithTheEntrysNames)
{
    LoadPlugins();
    // The whole file is kept so that the comparison after the loop catches any write to the
    // template.
    const QByteArray templateBefore = FileBytes(modMain::TemplateDatabasePath);
    MainForm frame;
    int designed = 0;
    for (int i = 1; i <= 50; ++i) {
        QAction* entry = frame.mnuReportDesign(i);
        if (!entry->isVisible() || entry->isSeparator())
            continue;
        // The slot's Tag is the key under which the catalogue finds the entry.
        const std::shared_ptr<CReport> report = modMain::ReportCatalogue->Item(entry->property("Tag").toString());
        SCOPED_TRACE(report->Name().toStdString() + " (" + report->File().toStdString() + ")");
        if (report->FormulaID() != 0 && !modMain::Formulas.Exists(QString::number(report->FormulaID())))
            continue;  // a formula this build does not make
        Shown shown;
        CloseDesignerSoon(shown);
        TestProgram::Messages().clear();
        // Every other entry through the toolbar's drop-down, which runs the same command.
        if (i % 2)
            entry->trigger();
        else
            frame.tlbMain_ButtonMenuClick(QStringLiteral("mnuDesign"), i);
        ++designed;
        EXPECT_TRUE(TestProgram::Messages().isEmpty()) << TestProgram::Messages().join('\n').toStdString();
        ASSERT_EQ(shown.designers, 1);
        EXPECT_EQ(shown.title, QStringLiteral("Design ") + report->Name());
        EXPECT_FALSE(m_busy.busy);
        EXPECT_GE(shown.templateHandles, 1) << "designed on the template";
        EXPECT_EQ(OpenHandles(modMain::TemplateDatabasePath), 0);
        const QStringList all = shown.variables + shown.fields;
        // Names must contain no Report.Subtitle and no part containing "Pk", and must have at
        // least one Competition. variable.
        EXPECT_TRUE(Prefixed(all, QStringLiteral("Report.Subtitle")).isEmpty());
        EXPECT_FALSE(Prefixed(shown.variables, QStringLiteral("Competition.")).isEmpty());
        for (const QString& name : all)
            EXPECT_FALSE(name.section(':', 0, 0).contains(QStringLiteral("Pk"))) << name.toStdString();

        if (report->Content() == QLatin1String("TaskResult")) {
            // The expected Formula. variables are the formula's report field keys, in the order
            // the returned collection iterates, followed by Formula.Diagram.
            auto fields = modMain::Formulas.Item(QString::number(report->FormulaID()))->TaskResultCalculator()->ReportFields();
            QStringList expected;
            for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                expected << QStringLiteral("Formula.") + it.key();
            expected << QStringLiteral("Formula.Diagram");
            EXPECT_EQ(Prefixed(shown.variables, QStringLiteral("Formula.")), expected);
            EXPECT_TRUE(shown.variables.contains(QStringLiteral("Formula.Diagram:user drawing")));
            EXPECT_FALSE(Prefixed(shown.fields, QStringLiteral("Result.")).isEmpty());
        } else if (report->Content() == QLatin1String("CompetitionResult")) {
            // Competition results must offer field groups PilotCompetitionResultPerTask1 to 15 and
            // none numbered 16.
            for (int copy = 1; copy <= 15; ++copy)
                EXPECT_FALSE(Prefixed(shown.fields, QStringLiteral("PilotCompetitionResultPerTask%1.").arg(copy)).isEmpty()) << copy;
            EXPECT_TRUE(Prefixed(shown.fields, QStringLiteral("PilotCompetitionResultPerTask16.")).isEmpty());
        }
    }
    EXPECT_GE(designed, 5);
    EXPECT_EQ(FileBytes(modMain::TemplateDatabasePath), templateBefore) << "the template is only read";
    // The submenu and the drop-down tell every entry apart, the five task results among them.
    QStringList submenu, dropDown;
    for (int i = 1; i <= 50; ++i)
        if (frame.mnuReportDesign(i)->isVisible() && !frame.mnuReportDesign(i)->isSeparator())
            submenu << frame.mnuReportDesign(i)->text();
    for (QAction* item : frame.DesignDropDown()->actions())
        if (!item->isSeparator())
            dropDown << item->text();
    EXPECT_EQ(submenu, dropDown);
    // Turning the texts into a set drops duplicates, so equal sizes mean every entry has its own
    // text.
    EXPECT_EQ(QSet<QString>(submenu.begin(), submenu.end()).size(), submenu.size()) << submenu.join('|').toStdString();
    EXPECT_TRUE(submenu.contains(QStringLiteral("Task result (GAP/DHV)"))) << submenu.join('|').toStdString();
}

struct FailureCase {
    const char* what;
    // Changes the context after the plug-ins are loaded and before MainForm is built.
    void (*prepare)(modMain::ProgramContext& program);
    const char* reported;  // in the error box's text
};

class ReportDesignerMenuFailure : public ReportDesignerMenu, public ::testing::WithParamInterface<FailureCase> {};

// Only slot 1 is triggered. The expected texts name formula 1 and the report 'Task result (GAP)',
// so slot 1 of the shipped catalogue must be that report. Every case needs exactly one message,
// the busy cursor switched at least twice and left off, and the template closed.
TEST_P(ReportDesignerMenuFailure, IsShownInTheErrorBoxWithThePointerReset)
{
    const FailureCase& failure = GetParam();
    LoadPlugins();
    failure.prepare(*m_context);
    MainForm frame;
    Shown shown;
    CloseDesignerSoon(shown);
    TestProgram::Messages().clear();
    frame.mnuReportDesign(1)->trigger();
    ASSERT_EQ(TestProgram::Messages().size(), 1);
    EXPECT_TRUE(TestProgram::Messages()[0].contains(QLatin1String(failure.reported)))
        << TestProgram::Messages()[0].toStdString();
    EXPECT_FALSE(m_busy.busy);
    EXPECT_GE(m_busy.calls, 2);
    EXPECT_EQ(OpenHandles(modMain::TemplateDatabasePath), 0);
    EXPECT_EQ(TestProgram::EndRequests(), 0) << "the error box's Yes goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportDesignerMenuFailure,
    ::testing::Values(
        FailureCase{"formula_not_loaded",
                    [](modMain::ProgramContext& program) { program.Formulas = FormulaCollection(); },
                    "needs the formula 1, which is not installed"},
        FailureCase{"template_missing",
                    [](modMain::ProgramContext& program) { QFile::remove(program.TemplateDatabasePath); },
                    "Template.mdb"},
        FailureCase{"layout_unreadable",
                    [](modMain::ProgramContext& program) {
                        // Overwrites the copy in the temporary Reports folder with a layout that
                        // has an unknown element. An ASSERT failure here only returns from this
                        // lambda.
                        QFile file(program.ReportsFolder + QStringLiteral("/TaskResultGAP.lay"));
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                        file.write("<layout version=\"1\"><page/><bogus/></layout>");
                    },
                    "Error when creating report 'Task result (GAP)'"}),
    [](const auto& info) { return std::string(info.param.what); });

// The output folder goes to the desktop's opener; one that finds no program for it (xdg-open ends
// with 3) is told, one that opens it is not. The windows go on painting while it is waited for.
TEST_F(ReportDesignerMenu, ReportViewerOpensTheOutputFolderOrSaysItCannot)
{
    MainForm frame;
    ASSERT_TRUE(frame.findChild<QAction*>(QStringLiteral("mnuToolsReportViewer"))->isEnabled());
    const QString failed = QStringLiteral("The output folder '") + modMain::OutputFolder +
                           QStringLiteral("', where the exported and saved reports lie, could not be opened.");
    // The exit code 3 runs first, then 0. Each opener lives for one pass of the loop, and each
    // pass compares the messages with the same text.
    for (const int code : {3, 0}) {
        SCOPED_TRACE(code);
        const StandInOpener opener(m_app + QStringLiteral("/bin"), code);
        TestProgram::Messages().clear();
        bool running = true;
        bool paintedMeanwhile = false;
        // This fires while paintedMeanwhile is still true only if events are processed during
        // RunMenuCommand. If it fires later, running is already false and the expectation below
        // fails.
        QTimer::singleShot(0, &frame, [&] { paintedMeanwhile = running; });
        frame.RunMenuCommand(QStringLiteral("mnuToolsReportViewer"));
        running = false;
        EXPECT_EQ(opener.AskedPath(), modMain::OutputFolder);
        EXPECT_TRUE(QFileInfo(modMain::OutputFolder).isDir());
        EXPECT_TRUE(paintedMeanwhile) << "the window was frozen while the opener ran";
        if (code == 0)
            EXPECT_TRUE(TestProgram::Messages().isEmpty()) << TestProgram::Messages().join("\n").toStdString();
        else
            EXPECT_EQ(TestProgram::Messages(), QStringList{failed});
    }
    // Without that opener the desktop service is asked, and its answer is told the same way.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "not opened");
        QList<QUrl> opened;
        // The callback captures opened and opens by reference. Each pass replaces the opener, and
        // TearDown resets it, so the locals are not used once they are gone.
        modTools::SetDocumentOpener([&](const QUrl& url) {
            opened << url;
            return opens;
        });
        TestProgram::Messages().clear();
        frame.RunMenuCommand(QStringLiteral("mnuToolsReportViewer"));
        // Exactly one request is expected, with the output folder as a local file URL. A refusal
        // gives the same message as the failing opener above.
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(modMain::OutputFolder)});
        EXPECT_EQ(TestProgram::Messages(), opens ? QStringList() : QStringList{failed});
    }
}

} // namespace
