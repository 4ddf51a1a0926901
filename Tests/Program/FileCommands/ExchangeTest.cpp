// The XML exchange commands of the competition window, run from the main window's File menu on
// a file made from the template.
#include "FileCommandsFixture.h"

#include <SelectTaskForm.h>

#include <QPushButton>

namespace {

class ExchangeTest : public FileCommandsFixture {
protected:
    // A competition with two tasks and two pilots, open in its window.
    CompetitionMDIForm* OpenCup()
    {
        m_cup = NewCompetition(QStringLiteral("cup.mdb"), 2);
        AddPilot(m_cup, QStringLiteral("Anna"), QStringLiteral("Berg"), 7);
        AddPilot(m_cup, QStringLiteral("Jonas"), QStringLiteral("Weiss"), 12);
        return Open(m_cup);
    }

    // Chooses the task of that name in the task selection once it is shown, or cancels it.
    void ChooseTask(const QString& name)
    {
        WhenShown<SelectTaskForm>([name](SelectTaskForm& form) {
            auto* list = form.findChild<QTreeWidget*>(QStringLiteral("lvwScoreTasks"));
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                if (list->topLevelItem(i)->text(1) == name)
                    list->setCurrentItem(list->topLevelItem(i));
            }
            form.findChild<QPushButton*>(name.isEmpty() ? QStringLiteral("cmdCancel") : QStringLiteral("cmdOK"))->click();
        });
    }

    QStringList DataFiles() const { return QDir(m_app + "/Data").entryList(QDir::Files | QDir::Hidden); }

    QString m_cup;
};

TEST_F(ExchangeTest, DatabaseExportWritesExactlyTheChosenNameAndReadsBackIntoANewFile)
{
    ASSERT_NE(OpenCup(), nullptr);
    const QString chosen = m_app + "/Data/VEXAL";
    ScriptedChooser::Answers().push_back(chosen);
    WatchProgress();
    Frame().RunMenuCommand(QStringLiteral("mnuFileExportDB"));

    // One progress window, without Cancel: an exchange cannot be stopped once it runs.
    EXPECT_EQ(m_progressSeen, QStringList{"Exporting the database ..."});
    EXPECT_EQ(OpenProgressWindows(), 0);
    ASSERT_EQ(ScriptedChooser::Asked().size(), 1);
    const ScriptedChooser::Question& asked = ScriptedChooser::Asked().first();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Export Database");
    EXPECT_EQ(asked.folder, modMain::DataFolder);
    EXPECT_EQ(asked.fileName, "VEXAL");
    EXPECT_EQ(asked.filter, "XML Files (*.xml)|*.xml|All Files (*.*)|*.*");
    EXPECT_TRUE(asked.defaultExtension.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(chosen + ".xml"));
    EXPECT_TRUE(TestProgram::Messages().isEmpty());
    EXPECT_FALSE(m_cursor.m_busy);

    const QString copy = m_app + "/copy.mdb";
    VXDatabase::CDatabase db;
    db.Create(copy, modMain::TemplatesFolder, VXDatabase::enumFileCompetition);
    db.OpenDB();
    db.ImportDBFromXML(chosen, nullptr);
    db.CloseDB();
    EXPECT_EQ(Count(copy, "tblPilot"), 2);
    EXPECT_EQ(Count(copy, "tblTask"), 2);
    EXPECT_EQ(Automation::CStr(Read(copy, "SELECT comName FROM tblCompetition")), "Alpine Open");
}

TEST_F(ExchangeTest, TaskExportsWriteTheTaskChosenInTheTaskSelection)
{
    ASSERT_NE(OpenCup(), nullptr);
    // Task 2 has the key 2; the task document names it, the results document gives its key.
    const struct {
        const char* command;
        const char* chosenTask;
        const char* notChosen;
    } cases[] = {
        {"mnuFileExportTask", "Name=\"Task 2\"", "Task 1"},
        {"mnuFileExportTaskResult", "<Task ID=\"2\"", "ID=\"1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString chosen = m_app + "/Data/" + QLatin1String(c.command) + ".xml";
        ChooseTask(QStringLiteral("Task 2"));
        ScriptedChooser::Answers().push_back(chosen);
        Frame().RunMenuCommand(QString::fromLatin1(c.command));
        const QByteArray document = Bytes(chosen);
        EXPECT_TRUE(document.contains(c.chosenTask)) << document.left(400).constData();
        EXPECT_FALSE(document.contains(c.notChosen));
        EXPECT_TRUE(ScriptedChooser::Asked().last().fileName.isEmpty());
    }
    EXPECT_TRUE(TestProgram::Messages().isEmpty());
}

// Cancelling the task selection or the file dialog of any command writes and reads nothing; a
// cancelled task selection does not ask for the file.
TEST_F(ExchangeTest, CancelledChoicesWriteNothing)
{
    ASSERT_NE(OpenCup(), nullptr);
    struct Case {
        const char* command;
        bool cancelTask;
        int fileQuestions;
    };
    const Case cases[] = {
        {"mnuFileExportDB", false, 1},         {"mnuFileExportTask", true, 0},
        {"mnuFileExportTask", false, 1},       {"mnuFileExportTaskResult", true, 0},
        {"mnuFileExportTaskResult", false, 1}, {"mnuFileImportTaskResult", false, 1},
    };
    const QStringList before = DataFiles();
    const QByteArray cup = Bytes(m_cup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ScriptedChooser::Asked().clear();
        if (QLatin1String(c.command).contains(QLatin1String("ExportTask")))
            ChooseTask(c.cancelTask ? QString() : QStringLiteral("Task 1"));
        ScriptedChooser::Answers().push_back(std::nullopt);
        Frame().RunMenuCommand(QString::fromLatin1(c.command));
        EXPECT_EQ(ScriptedChooser::Asked().size(), c.fileQuestions);
        ScriptedChooser::Answers().clear();
    }
    // An empty name counts as cancelled.
    ScriptedChooser::Answers().push_back(QString());
    Frame().RunMenuCommand(QStringLiteral("mnuFileExportDB"));
    EXPECT_EQ(DataFiles(), before);
    EXPECT_EQ(Bytes(m_cup), cup);
    EXPECT_TRUE(TestProgram::Messages().isEmpty());
}

TEST_F(ExchangeTest, ExportIntoAFolderThatCannotBeWrittenIsTold)
{
    ASSERT_NE(OpenCup(), nullptr);
    // A folder below a plain file cannot be made, whoever runs the program.
    WriteText(m_app + "/plain.txt", "text");
    const QString target = m_app + "/plain.txt/VEXAL.xml";
    ScriptedChooser::Answers().push_back(target);
    Frame().RunMenuCommand(QStringLiteral("mnuFileExportDB"));

    const QStringList told = MessagesOf("MessageXMLExport");
    ASSERT_EQ(told.size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_TRUE(told[0].contains(target));
    // The data store's own words on the cause.
    EXPECT_TRUE(told[0].contains("Cannot write '" + target + "'")) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains("<Error/"));
    EXPECT_FALSE(m_cursor.m_busy);
    EXPECT_EQ(TestProgram::EndRequests(), 0);
    EXPECT_EQ(OpenProgressWindows(), 0);
}

TEST_F(ExchangeTest, ImportOfADocumentThatIsNoTaskResultDocumentShowsTheChain)
{
    ASSERT_NE(OpenCup(), nullptr);
    // A whole-database document, valid XML but of another kind, and a text that is no XML.
    const QString database = m_app + "/Data/database.xml";
    VXDatabase::CDatabase db;
    db.setPath(m_cup);
    db.OpenDB();
    db.ExportDB(database, 0, 1, nullptr);
    db.CloseDB();
    const QString text = m_app + "/Data/notes.xml";
    WriteText(text, "these are no results");
    const QByteArray cup = Bytes(m_cup);

    for (const QString& path : {database, text}) {
        SCOPED_TRACE(path.toStdString());
        TestProgram::Messages().clear();
        ScriptedChooser::Answers().push_back(path);
        Frame().RunMenuCommand(QStringLiteral("mnuFileImportTaskResult"));
        const QStringList told = MessagesOf("MessageXMLImport");
        ASSERT_EQ(told.size(), 1) << TestProgram::Messages().join("\n").toStdString();
        EXPECT_TRUE(told[0].contains("Number:\t540")) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains("ImportTaskResultFromXML")) << told[0].toStdString();
        EXPECT_FALSE(m_cursor.m_busy);
    }
    EXPECT_EQ(Bytes(m_cup), cup);
    EXPECT_EQ(OpenProgressWindows(), 0);
    EXPECT_FALSE(ScriptedChooser::Asked().first().save);
    EXPECT_EQ(ScriptedChooser::Asked().first().title, "Import Task Results");
}

// A task-result document names pilots the file has no result of in the task: one the file does
// not have at all, one without a result row there. Their results are passed over, each is named
// to the director and written into the import log; the others are imported as before.
TEST_F(ExchangeTest, ResultsOfPilotsTheFileHasNoResultOfAreToldAndLogged)
{
    m_cup = NewCompetition(QStringLiteral("cup.mdb"), 1);
    AddPilot(m_cup, QStringLiteral("Anna"), QStringLiteral("Berg"), 7);
    AddPilot(m_cup, QStringLiteral("Jonas"), QStringLiteral("Weiss"), 12);
    Change(m_cup, QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus) SELECT pilPk, 1, 'NYP' FROM tblPilot "
                                 "WHERE pilNumber = 7"));
    CompetitionMDIForm* window = Open(m_cup);
    ASSERT_NE(window, nullptr);
    const QString document = m_app + "/results.xml";
    WriteText(document, R"(<VEXALTaskResult><Task ID="1"><Pilots><Pilot ID="1" Status="DNF"/><Pilot ID="17" )"
                        R"(Status="LO"/><Pilot ID="2" Status="ABS"/></Pilots></Task></VEXALTaskResult>)");
    ScriptedChooser::Answers().push_back(document);
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportTaskResult"));

    const QStringList told = MessagesOf("MessageTaskResultsPassedOver");
    ASSERT_EQ(told.size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_EQ(TestProgram::Messages().size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_TRUE(told[0].contains(" 2 pilot(s)")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("ID 17, Jonas Weiss (ID 2)")) << told[0].toStdString();
    const QStringList logged = QString::fromUtf8(Bytes(modMain::ImportLogPath)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(logged.size(), 2) << logged.join("\n").toStdString();
    EXPECT_TRUE(logged[0].contains(document) && logged[0].contains("pilot ID 17 in the task 1"))
        << logged[0].toStdString();
    EXPECT_TRUE(logged[1].contains("pilot Jonas Weiss (ID 2)")) << logged[1].toStdString();
    // Anna's result is in, in a task marked for its next list.
    Close(window);
    EXPECT_EQ(Automation::CStr(Read(m_cup, "SELECT resStatus FROM tblResult WHERE pilPk = 1")), "DNF");
    EXPECT_EQ(Count(m_cup, "tblTask WHERE tasNeedsComputing = 0"), 0);
}

// Every text the commands look up is in the English file: a missing one would show as "?".
TEST_F(ExchangeTest, EveryTextOfTheFileCommandsIsInTheEnglishFile)
{
    const struct {
        const char* section;
        std::initializer_list<const char*> keys;
    } texts[] = {
        {"CompetitionMDIForm",
         {"strExportDB", "strExportDBProgress", "strExportTask", "strExportTaskProgress", "strExportTaskResult",
          "strExportTaskResultProgress", "strImportTaskResult", "strImportTaskResultProgress", "strXMLFilter"}},
        {"Messages",
         {"MessageXMLExport", "MessageXMLImport", "MessageImportError", "MessageImportVexal3InvalidFile",
          "MessageImportFileLocked", "MessageImportTargetOpen"}},
        {"WaitForm", {"lblStatusExporting", "lblStatusImporting"}},
        {"FileNewForm", {"frmCaption", "fraMain", "optCompetition", "optCatalog", "lblCatalog", "cmdOK", "cmdCancel", "cmdHelp"}},
    };
    for (const auto& section : texts) {
        for (const char* key : section.keys) {
            EXPECT_NE(modMain::AppLanguage->LoadString(QString::fromLatin1(section.section), QString::fromLatin1(key)), "?")
                << section.section << "/" << key;
        }
    }
}

} // namespace
