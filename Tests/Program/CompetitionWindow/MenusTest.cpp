// The main window's Reports menu, Edit menu and toolbar as the active competition window sets
// them, with a report catalogue and clipboard texts made by the tests.
#include "WindowFixture.h"

#include "CompetitionWindowParts.h"

#include <CIntelliListView.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

class MenusTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (const char* name : {"mnuEditAdd", "mnuEditDelete", "mnuEditCopy", "mnuEditPaste", "mnuEditProperties"})
            CompetitionMDIForm::RegisterCommand(name, [](CompetitionMDIForm&) {});
        for (const char* topic : {"Pilot", "Glider", "Competition", "Catalog"})
            TopicForms::Register(topic, [] { return std::unique_ptr<IRecordForm>(); });
        TopicForms::Register("Result", [] { return std::unique_ptr<IRecordForm>(); });
    }

    void AddReport(int id, const char* name, int formula = 0, EnumReportDatabaseType type = EnumReportDatabaseType(0),
                   const char* content = "Simple")
    {
        modMain::ReportCatalogue->Add("VXLLReport", content, type, name, "", id, formula, "", "", "");
    }

    // A separator shows as "|": the menu styles draw any text a separator keeps as a title.
    static QString Shown(const QAction* item)
    {
        return item->isSeparator() ? "|" + item->text() : item->text();
    }

    QStringList ShownReports()
    {
        QStringList names;
        for (int i = 1; i <= 50; ++i) {
            QAction* entry = Frame().mnuReport(i);
            if (entry->isVisible())
                names << Shown(entry) + "=" + entry->property("Tag").toString();
        }
        return names;
    }

    QStringList DropDown()
    {
        QStringList names;
        for (QAction* item : Frame().ReportsDropDown()->actions())
            names << (item->isVisible() ? Shown(item) : "(" + Shown(item) + ")");
        return names;
    }

    bool ReportsShown()
    {
        const bool menu = Frame().findChild<QMenu*>("mnuReports")->menuAction()->isVisible();
        EXPECT_EQ(Frame().ToolbarButton("mnuReports")->isVisible(), menu);
        EXPECT_EQ(Frame().ToolbarButton("mnuSeparator3")->isVisible(), menu);
        return menu;
    }

    QString Edit()
    {
        QString state;
        for (const char* name : {"mnuEditAdd", "mnuEditDelete", "mnuEditCopy", "mnuEditPaste", "mnuEditProperties"})
            state += Item(name)->isEnabled() ? QString::fromLatin1(name).mid(7, 1) : QStringLiteral("-");
        return state;
    }

    void Activate(CompetitionMDIForm* window)
    {
        Frame().Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    }
};

TEST_F(MenusTest, TheReportsMenuListsWhatSuitsTheFile)
{
    AddReport(10, "Pilot list");
    AddReport(11, "-");
    AddReport(12, "Task result GAP", 1, EnumReportDatabaseType(1), "TaskResult");
    AddReport(13, "Task result PWC", 2, EnumReportDatabaseType(1), "TaskResult");
    AddReport(14, "Catalogue turnpoints", 0, EnumReportDatabaseType(2));
    AddReport(15, "Standings", 0, EnumReportDatabaseType(1), "CompetitionResult");
    AddReport(16, "-");
    CompetitionMDIForm* gap = Open(NewCompetition("gap.mdb"));
    ASSERT_NE(gap, nullptr);
    EXPECT_TRUE(ReportsShown());
    EXPECT_EQ(ShownReports(),
              (QStringList{"Pilot list=10", "|=11", "Task result GAP=12", "Standings=15"}));
    EXPECT_EQ(DropDown(), (QStringList{"Pilot list", "|", "Task result GAP", "Standings", "(|)"}));
    EXPECT_EQ(modMain::TaskResultReportKey, QStringLiteral("12"));
    EXPECT_EQ(modMain::CompetitionResultReportKey, QStringLiteral("15"));

    CompetitionMDIForm* catalog = Open(NewCatalog());
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(ShownReports(), (QStringList{"Pilot list=10", "|=11", "Catalogue turnpoints=14"}));
    // The Score commands never run a report that another window chose.
    EXPECT_EQ(modMain::TaskResultReportKey, QString());
    EXPECT_EQ(modMain::CompetitionResultReportKey, QString());
    EXPECT_FALSE(Frame().ToolbarButton("mnuEditScoreTask")->isVisible());
    EXPECT_TRUE(Item("mnuEditScoreTask")->isVisible());
}

TEST_F(MenusTest, TwoWindowsOfDifferentFormulasTakeTheirOwnReportsInTurn)
{
    AddReport(12, "Task result GAP", 1, EnumReportDatabaseType(0), "TaskResult");
    AddReport(13, "Task result PWC", 2, EnumReportDatabaseType(0), "TaskResult");
    AddReport(15, "Standings GAP", 1, EnumReportDatabaseType(0), "CompetitionResult");
    QStringList runs;
    CompetitionMDIForm::SetReportRun([&runs](CompetitionMDIForm& window, const QString& key) {
        runs << window.DatabasePath().section('/', -1) + " " + key;
    });
    const QString pwcPath = NewCompetition("pwc.mdb");
    Change(pwcPath, "UPDATE tblCompetition SET comFormulaID = 2");
    CompetitionMDIForm* gap = Open(NewCompetition("gap.mdb"));
    CompetitionMDIForm* pwc = Open(pwcPath);
    ASSERT_NE(gap, nullptr);
    ASSERT_NE(pwc, nullptr);
    struct Step {
        CompetitionMDIForm* window;
        const char* reports;
        bool scoreCompetition;
    };
    for (const Step& s : {Step{gap, "Task result GAP=12,Standings GAP=15", true}, Step{pwc, "Task result PWC=13", false},
                          Step{gap, "Task result GAP=12,Standings GAP=15", true}}) {
        SCOPED_TRACE(s.reports);
        Activate(s.window);
        EXPECT_EQ(ShownReports().join(','), QString::fromLatin1(s.reports));
        EXPECT_TRUE(Item("mnuEditScoreTask")->isEnabled());
        EXPECT_EQ(Item("mnuEditScoreCompetition")->isEnabled(), s.scoreCompetition);
        EXPECT_EQ(Frame().ToolbarButton("mnuEditScoreCompetition")->isEnabled(), s.scoreCompetition);
        Item("mnuEditScoreTask")->trigger();
        Item("mnuEditScoreCompetition")->trigger();
    }
    EXPECT_EQ(runs, (QStringList{"gap.mdb 12", "gap.mdb 15", "pwc.mdb 13", "gap.mdb 12", "gap.mdb 15"}));
    // A report entry of the menu reaches the active window's run.
    runs.clear();
    Frame().mnuReport(1)->trigger();
    EXPECT_EQ(runs, QStringList{"gap.mdb 12"});
}

TEST_F(MenusTest, WithoutTheReportRunTheScoreCommandsStayDisabled)
{
    AddReport(12, "Task result GAP", 1, EnumReportDatabaseType(0), "TaskResult");
    CompetitionMDIForm* window = Open(NewCompetition());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ShownReports(), QStringList{"Task result GAP=12"});
    EXPECT_FALSE(Item("mnuEditScoreTask")->isEnabled());
    EXPECT_FALSE(Item("mnuEditScoreCompetition")->isEnabled());
}

TEST_F(MenusTest, FullAndEmptyMenus)
{
    // The window opens with three suitable reports (the Reports menu shown) or none (hidden);
    // then its menu is filled again, as after its competition was saved, from a catalogue with
    // this many suitable reports, the fiftieth a separator.
    struct Case {
        const char* name;
        int before;
        int suitable;
        bool shown;
        int entries;
    };
    const Case cases[] = {
        {"sixty after a shown menu", 3, 60, true, 50},
        {"sixty after a hidden menu", 0, 60, false, 50},
        {"fifty after a hidden menu", 0, 50, false, 50},
        {"fifty after a shown menu", 3, 50, true, 50},
        {"none after a shown menu", 3, 0, false, 0},
    };
    int file = 0;
    const auto catalogue = [this](int suitable) {
        m_context->ReportCatalogue = std::make_shared<CReportCollection>();
        AddReport(1, "Other formula", 2);
        for (int i = 1; i <= suitable; ++i)
            AddReport(100 + i, i == 50 ? "-" : "Report");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue(c.before);
        CompetitionMDIForm* window = Open(NewCompetition(QStringLiteral("cup%1.mdb").arg(++file)));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(ReportsShown(), c.before > 0);
        catalogue(c.suitable);
        window->FillReportMenu();
        EXPECT_EQ(ReportsShown(), c.shown);
        EXPECT_EQ(ShownReports().size(), c.entries);
        if (c.entries == 50) {
            // A full menu keeps its last entry, a separator too, in the menu and the drop-down.
            EXPECT_TRUE(Frame().mnuReport(50)->isVisible());
            EXPECT_TRUE(Frame().mnuReport(50)->isSeparator());
            EXPECT_EQ(Frame().ReportsDropDown()->actions().size(), 50);
            EXPECT_TRUE(Frame().ReportsDropDown()->actions().last()->isVisible());
        }
        Close(window);
    }
}

TEST_F(MenusTest, EditCommandsByTopicFinishedFlagAndClipboard)
{
    const QString cup = NewCompetition("cup.mdb", 1);
    const QString other = NewCompetition("other.mdb");
    const QString finished = NewCompetition("finished.mdb");
    for (const QString& path : {cup, other, finished})
        Change(path, "INSERT INTO tblPilot (pilFirstName, pilLastName) VALUES ('Anna', 'Berg')");
    Change(finished, "UPDATE tblCompetition SET comFinished = -1");
    CompetitionMDIForm* cupWindow = Open(cup);
    CompetitionMDIForm* otherWindow = Open(other);
    CompetitionMDIForm* finishedWindow = Open(finished);
    ASSERT_TRUE(cupWindow && otherWindow && finishedWindow);
    const QString pilots = CompetitionWindow::ClipboardKindText(modMain::ClipboardFormatPilot) + ";" + cup + ";1";
    const QString gliders = CompetitionWindow::ClipboardKindText(modMain::ClipboardFormatGlider) + ";" + cup + ";1";
    // Letters: Add, Delete, Copy, Paste, Properties; "-" where disabled.
    struct Case {
        const char* name;
        CompetitionMDIForm* window;
        const char* node;
        QString clipboard;
        const char* state;
    };
    const Case cases[] = {
        {"pilots copied from this file", cupWindow, "Pilot", pilots, "ADC-P"},
        {"pilots copied from another file", otherWindow, "Pilot", pilots, "ADCPP"},
        {"path in other letter case", otherWindow, "Pilot",
         CompetitionWindow::ClipboardKindText(modMain::ClipboardFormatPilot) + ";" + other.toUpper() + ";1", "ADCPP"},
        {"another record kind", otherWindow, "Pilot", gliders, "ADC-P"},
        {"kind without a path", otherWindow, "Pilot", CompetitionWindow::ClipboardKindText(modMain::ClipboardFormatPilot),
         "ADC-P"},
        {"an empty list", otherWindow, "Glider", gliders, "A--P-"},
        {"finished competition", finishedWindow, "Pilot", pilots, "--C-P"},
        {"the competition node", cupWindow, "Competition", pilots, "----P"},
        {"the results folder", cupWindow, "Result", pilots, "-----"},
        {"a task's result node", cupWindow, "Result1", pilots, "----P"},
        {"a topic without a form, with records", cupWindow, "Origin", pilots, "-DC--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(c.clipboard);
        Activate(c.window);
        ASSERT_TRUE(c.window->SelectNode(c.node));
        EXPECT_EQ(Edit(), QString::fromLatin1(c.state));
    }
}

TEST_F(MenusTest, CommandsOfLaterPartsStayDisabledUntilTheyAreThere)
{
    CompetitionMDIForm::RegisterCommand("mnuEditAdd", nullptr);
    CompetitionMDIForm* window = Open(NewCompetition());
    ASSERT_NE(window, nullptr);
    window->SelectNode("Pilot");
    EXPECT_FALSE(Item("mnuEditAdd")->isEnabled());
    for (const char* name : {"mnuFileExportDB", "mnuFileImportTaskResult", "mnuFileExportTask", "mnuFileExportTaskResult",
                             "mnuFileProperties"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    EXPECT_TRUE(Item("mnuFileCompress")->isEnabled());
    EXPECT_TRUE(Item("mnuFileClose")->isEnabled());
}

} // namespace
