// Copy and Paste between two files made from the template, each in its window of the real main
// window, with the real progress window and overwrite question.
#include "CommandsFixture.h"

#include <ClipboardCommands.h>
#include <CompetitionWindowParts.h>

#include <QPushButton>

namespace {

TEST(ClipboardRecordText, KeysAreTheWholeNumbersAtTheStartOfEachPartFromTheThirdOn)
{
    struct Case {
        const char* text;
        const char* path;
        QList<int32_t> keys;
    };
    const Case cases[] = {
        {"-016371;/data/A.mdb;4;9;12", "/data/A.mdb", {4, 9, 12}},
        {"-016371;/data/A.mdb", "/data/A.mdb", {}},
        {"-016371;/data/A.mdb;", "/data/A.mdb", {}},
        {"-016371;/data/A.mdb;1 OR 1=1", "/data/A.mdb", {1}},
        {"-016371;/data/A.mdb;7); DROP TABLE tblPilot;--", "/data/A.mdb", {7}},
        {"-016371;/data/A.mdb;abc;0;-3;5", "/data/A.mdb", {5}},
        {"-016371;/data/A.mdb; 8 ;2.5;99999999999;1e999", "/data/A.mdb", {8, 2}},
        {"-016371", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Commands::ClipboardRecords records = Commands::ReadClipboardRecords(QString::fromLatin1(c.text));
        EXPECT_EQ(records.sourcePath, QString::fromLatin1(c.path));
        EXPECT_EQ(records.keys, c.keys);
    }
}

class ClipboardCommandsTest : public CommandsFixture {
protected:
    // A competition with the pilots, each "first last", in this order of keys from 1.
    QString WithPilots(const QString& name, const QStringList& pilots)
    {
        const QString path = NewCompetition(name);
        for (const QString& pilot : pilots)
            Change(path, "INSERT INTO tblPilot (pilFirstName, pilLastName) VALUES (?1, ?2)",
                   {Automation::Variant(pilot.section(' ', 0, 0)), Automation::Variant(pilot.section(' ', 1))});
        return path;
    }

    static QString Pilots(const QString& path)
    {
        return Column(path, "SELECT pilFirstName || ' ' || pilLastName FROM tblPilot ORDER BY pilLastName").join(", ");
    }

    static QString Pilot() { return CompetitionWindow::ClipboardKindText(modMain::ClipboardFormatPilot); }

    static void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

    // Copy of the records of the keys in the window of their file.
    void CopyFrom(CompetitionMDIForm* window, const char* node, const QList<int>& keys)
    {
        Activate(window);
        Select(window, QString::fromLatin1(node), keys);
        window->mnuEditCopy_Click();
    }

    // Shows the node again so that the Edit menu reads the clipboard.
    void Show(CompetitionMDIForm* window, const char* node)
    {
        Activate(window);
        ASSERT_TRUE(window->SelectNode(QString::fromLatin1(node)));
    }

    // Runs the action on the first modal window of the class once it is shown.
    static void WhenAsked(const char* className, std::function<void(QWidget*)> action)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, className, action] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->inherits(className)) {
                timer->stop();
                timer->deleteLater();
                action(modal);
            }
        });
        timer->start();
    }
};

TEST_F(ClipboardCommandsTest, CopyPutsTheKindThePathAndTheSelectedKeysInListOrder)
{
    QStringList pilots;
    for (int i = 1; i <= 12; ++i)
        pilots << QStringLiteral("Anna Pilot%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString path = WithPilots("cup.mdb", pilots);
    CompetitionMDIForm* window = Open(path);
    ASSERT_NE(window, nullptr);
    Select(window, "Pilot", {12, 4, 9});
    ASSERT_TRUE(Item("mnuEditCopy")->isEnabled());
    Item("mnuEditCopy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-016371;" + path + ";4;9;12");

    Select(window, "Pilot", {});
    window->mnuEditCopy_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-016371;" + path);
}

TEST_F(ClipboardCommandsTest, CopyOfNineThousandRecordsTakesTheFirst8192)
{
    const QString path = NewCompetition("big.mdb");
    Change(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
                 "INSERT INTO tblPilot (pilFirstName, pilLastName) SELECT 'Anna', printf('Pilot%04d', i) FROM n");
    CompetitionMDIForm* window = Open(path);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->SelectNode("Pilot"));
    List(window, "Pilot")->selectAll();
    window->mnuEditCopy_Click();
    const QStringList parts = QGuiApplication::clipboard()->text().split(';');
    ASSERT_EQ(parts.size(), 2 + 8192);
    EXPECT_EQ(parts.at(2), QStringLiteral("1"));
    EXPECT_EQ(parts.last(), QStringLiteral("8192"));
}

TEST_F(ClipboardCommandsTest, PastedPilotsAreReadFromTheSourceFileIntoTheListOfAnotherFile)
{
    const QString source = WithPilots("source.mdb", {"Anna Berg", "Ben Cole", "Carl Dorn"});
    const QString target = WithPilots("target.mdb", {"Eva Frei"});
    CompetitionMDIForm* from = Open(source);
    CompetitionMDIForm* into = Open(target);
    ASSERT_TRUE(from && into);
    CopyFrom(from, "Pilot", {1, 3});

    Show(into, "Pilot");
    ASSERT_TRUE(Item("mnuEditPaste")->isEnabled());
    Item("mnuEditPaste")->trigger();
    EXPECT_EQ(Pilots(target), QStringLiteral("Anna Berg, Carl Dorn, Eva Frei"));
    EXPECT_EQ(Keys(into, "Pilot").size(), 3);
    EXPECT_TRUE(m_box.prompts.isEmpty()) << qPrintable(m_box.prompts.join('\n'));
    EXPECT_FALSE(Shown("ProgressForm"));
    EXPECT_FALSE(m_pointer.busy);
}

TEST_F(ClipboardCommandsTest, PastedTasksGetTheirResultNodes)
{
    const QString source = NewCompetition("source.mdb", 2);
    const QString target = NewCompetition("target.mdb", 1);
    CompetitionMDIForm* from = Open(source);
    CompetitionMDIForm* into = Open(target);
    ASSERT_TRUE(from && into);
    CopyFrom(from, "Task", {1, 2});

    Show(into, "Task");
    ASSERT_TRUE(Item("mnuEditPaste")->isEnabled());
    Item("mnuEditPaste")->trigger();
    const QStringList keys = Column(target, "SELECT tasPk FROM tblTask ORDER BY tasPk");
    ASSERT_EQ(keys.size(), 3);
    for (const QString& key : keys)
        EXPECT_NE(into->Node("Result" + key), nullptr) << qPrintable(key);
    EXPECT_EQ(Keys(into, "Task").size(), 3);
    EXPECT_FALSE(m_pointer.busy);
}

TEST_F(ClipboardCommandsTest, CancelDuringThePasteStopsAfterTheCurrentRecordAndKeepsWhatWasCopied)
{
    const QString source = WithPilots("source.mdb", {"Anna Berg", "Ben Cole", "Carl Dorn"});
    const QString target = WithPilots("target.mdb", {"Ben Cole"});
    CompetitionMDIForm* from = Open(source);
    CompetitionMDIForm* into = Open(target);
    ASSERT_TRUE(from && into);
    CopyFrom(from, "Pilot", {1, 2, 3});

    // Ben Cole is in the target already: the question shows with the progress window aside;
    // Cancel pressed in the progress window as the question came stops the paste once the
    // question is answered No.
    bool asked = false;
    bool progressShown = false;
    WhenAsked("AskOverwriteForm", [&asked, &progressShown](QWidget* question) {
        asked = true;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->inherits("ProgressForm"))
                continue;
            progressShown = progressShown || widget->isVisible();
            widget->findChild<QPushButton*>("cmdCancel")->click();
        }
        question->findChild<QPushButton*>("cmdNo")->click();
    });
    Show(into, "Pilot");
    Item("mnuEditPaste")->trigger();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(progressShown) << "no progress window beside the question";
    EXPECT_EQ(Pilots(target), QStringLiteral("Anna Berg, Ben Cole"));
    EXPECT_EQ(Keys(into, "Pilot").size(), 2);
    EXPECT_FALSE(Shown("ProgressForm"));
    EXPECT_FALSE(m_pointer.busy);
}

TEST_F(ClipboardCommandsTest, PasteIsNeitherOfferedNorDoneForTheOwnFileAnotherKindOrAFinishedCompetition)
{
    const QString path = WithPilots("cup.mdb", {"Anna Berg"});
    const QString other = WithPilots("other.mdb", {"Ben Cole"});
    const QString finished = WithPilots("finished.mdb", {"Eva Frei"});
    Change(finished, "UPDATE tblCompetition SET comFinished = -1");
    // The same file through a link and through a detour of its folder.
    const QString link = m_app + "/link.mdb";
    ASSERT_TRUE(QFile::link(path, link));
    CompetitionMDIForm* window = Open(path);
    CompetitionMDIForm* finishedWindow = Open(finished);
    ASSERT_TRUE(window && finishedWindow);
    struct Case {
        const char* name;
        CompetitionMDIForm* window;
        QString text;
        const char* pilots;
    };
    const Case cases[] = {
        {"the same path", window, Pilot() + ";" + path + ";1", "Anna Berg"},
        {"a detour", window, Pilot() + ";" + m_app + "/Data/../Data/cup.mdb;1", "Anna Berg"},
        {"a link", window, Pilot() + ";" + link + ";1", "Anna Berg"},
        {"gliders of another file", window,
         CompetitionWindow::ClipboardKindText(modMain::ClipboardFormatGlider) + ";" + other + ";1", "Anna Berg"},
        {"a finished competition", finishedWindow, Pilot() + ";" + other + ";1", "Eva Frei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClipboard(c.text);
        Show(c.window, "Pilot");
        EXPECT_FALSE(Item("mnuEditPaste")->isEnabled());
        // Also when the clipboard changed after the menu was set.
        c.window->mnuEditPaste_Click();
        EXPECT_EQ(Pilots(c.window->DatabasePath()), QString::fromLatin1(c.pilots));
        EXPECT_TRUE(m_box.prompts.isEmpty());
    }
}

TEST_F(ClipboardCommandsTest, ClipboardTextsFromOutsideCopyOnlyTheRecordsOfTheirKeysFromAFileOfTheProgram)
{
    const QString source = WithPilots("source.mdb", {"Anna Berg", "Ben Cole"});
    // Written by another program: a name with a bell in it.
    Change(source, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (5, 'Dan', ?1)",
           {Automation::Variant(QStringLiteral("Ring\u0007er"))});
    // DEL and the C1 controls: an exchange document could carry them, a text box takes none.
    Change(source, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (16, 'Del', ?1), (17, ?2, 'Next'), "
                   "(18, 'Csi', ?3)",
           {Automation::Variant(QStringLiteral("Rub\u007Fout")), Automation::Variant(QStringLiteral("Ned\u0085")),
            Automation::Variant(QStringLiteral("\u009B31mRed"))});
    const QString target = WithPilots("target.mdb", {"Eva Frei"});
    const QString text = m_app + "/notes.mdb";
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("These are no records.\n");
    }
    const QString missing = m_app + "/Data/gone.mdb";
    CompetitionMDIForm* window = Open(target);
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        QString clipboard;
        const char* pilots;
        // The warning, or its beginning.
        QString message;
    };
    const Case cases[] = {
        {"a missing file", Pilot() + ";" + missing + ";1", "Eva Frei",
         Message("MessagePasteFailed", missing, Message("MessagePasteSourceMissing"))},
        {"a text file", Pilot() + ";" + text + ";1", "Eva Frei",
         Message("MessagePasteFailed", text, Message("MessagePasteSourceInvalid"))},
        {"no keys", Pilot() + ";" + source, "Eva Frei", QString()},
        {"no number", Pilot() + ";" + source + ";abc", "Eva Frei", QString()},
        {"a condition after the key", Pilot() + ";" + source + ";1 OR 1=1", "Anna Berg, Eva Frei", QString()},
        // The records before it stay; the data store's own words name the key.
        {"a key no longer in the file", Pilot() + ";" + source + ";2;7", "Anna Berg, Ben Cole, Eva Frei",
         Message("MessagePasteFailed", source, "Cannot get data object 'doPilot' with id=7")},
        {"a control character in a text", Pilot() + ";" + source + ";5", "Anna Berg, Ben Cole, Eva Frei",
         Message("MessagePasteFailed", source,
                 "Dan Ring\u0007er: the field 'pilLastName' holds the character U+0007 at position 5")},
        {"DEL in a text", Pilot() + ";" + source + ";16", "Anna Berg, Ben Cole, Eva Frei",
         Message("MessagePasteFailed", source,
                 "Del Rub\u007Fout: the field 'pilLastName' holds the character U+007f at position 4")},
        {"a C1 control at the end of a text", Pilot() + ";" + source + ";17", "Anna Berg, Ben Cole, Eva Frei",
         Message("MessagePasteFailed", source,
                 "Ned\u0085 Next: the field 'pilFirstName' holds the character U+0085 at position 4")},
        {"a C1 control at the start of a text", Pilot() + ";" + source + ";18", "Anna Berg, Ben Cole, Eva Frei",
         Message("MessagePasteFailed", source,
                 "Csi \u009B31mRed: the field 'pilLastName' holds the character U+009b at position 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_box.prompts.clear();
        m_box.styles.clear();
        SetClipboard(c.clipboard);
        Show(window, "Pilot");
        window->mnuEditPaste_Click();
        EXPECT_EQ(Pilots(target), QString::fromLatin1(c.pilots));
        EXPECT_EQ(Keys(window, "Pilot").size(), QString::fromLatin1(c.pilots).split(", ").size());
        if (c.message.isNull()) {
            EXPECT_TRUE(m_box.prompts.isEmpty()) << qPrintable(m_box.prompts.join('\n'));
        } else {
            ASSERT_EQ(m_box.prompts.size(), 1);
            EXPECT_TRUE(m_box.prompts.first().startsWith(c.message)) << qPrintable(m_box.prompts.first());
            EXPECT_EQ(m_box.styles.value(0), Automation::vbExclamation | Automation::vbOKOnly);
        }
        EXPECT_FALSE(Shown("ProgressForm"));
        EXPECT_FALSE(m_pointer.busy);
    }
    EXPECT_EQ(Pilots(source), QStringLiteral("Anna Berg, Ben Cole, Ned\u0085 Next, Dan Ring\u0007er, Del Rub\u007Fout, "
                                             "Csi \u009B31mRed"));
}

// A glider of a class no list of the program offers (written by another program) is refused by
// the paste, naming it and its class, as the exchange import refuses it; class 0, as the shipped
// catalogue stores a glider of no class, is pasted.
TEST_F(ClipboardCommandsTest, AGliderOfAClassTheProgramNeverWritesIsNotPasted)
{
    const QString source = NewCompetition("source.mdb");
    Change(source, "INSERT INTO tblManufacturer (manPk, manName) VALUES (1, 'Ozone')");
    Change(source, "INSERT INTO tblGlider (gliPk, gliName, gliFAIClass, manPk) VALUES (1, 'Rush', 5, 1), "
                   "(2, 'Zeno', 0, 1), (3, 'Delta', 1.5, 1), (4, 'Swift', 2, 1)");
    const QString target = NewCompetition("target.mdb");
    CompetitionMDIForm* from = Open(source);
    CompetitionMDIForm* into = Open(target);
    ASSERT_TRUE(from && into);
    const struct {
        int key;
        const char* refusal; // the cause the warning gives; none: pasted
        const char* gliders;
    } cases[] = {
        {1, "Ozone Rush: the glider class '5' is none the program knows", ""},
        {2, nullptr, "Zeno 0"},
        {3, "Ozone Delta: the glider class '1.5' is none the program knows", "Zeno 0"},
        {4, nullptr, "Zeno 0, Swift 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        m_box.prompts.clear();
        CopyFrom(from, "Glider", {c.key});
        Show(into, "Glider");
        Item("mnuEditPaste")->trigger();
        EXPECT_EQ(Column(target, "SELECT gliName || ' ' || gliFAIClass FROM tblGlider").join(", ").toStdString(),
                  c.gliders);
        if (!c.refusal) {
            EXPECT_TRUE(m_box.prompts.isEmpty()) << qPrintable(m_box.prompts.join('\n'));
            continue;
        }
        ASSERT_EQ(m_box.prompts.size(), 1);
        EXPECT_TRUE(m_box.prompts[0].startsWith(Message("MessagePasteFailed", source, c.refusal)))
            << qPrintable(m_box.prompts[0]);
    }
    Close(from);
    Close(into);
}

// A record pasted over one the target holds, answered Yes or Yes to all, is changed in place:
// it keeps its key and everything that refers to it, takes the pasted values, and the tasks
// whose results that changes are marked for their next list.
TEST_F(ClipboardCommandsTest, AnOverwriteChangesTheRecordInPlaceAndKeepsWhatRefersToIt)
{
    struct Case {
        const char* name;
        const char* node;
        QList<int> copied;   // keys in the source
        const char* button;  // the answer to the overwrite question
        const char* kept;    // the target's rows, read back after the paste
        const char* keptSql;
        int markedTasks;
        const char* sourceRows = ""; // statements of the case's own, each ending in ';'
        const char* targetRows = "";
        int questions = 1;
    };
    // Urs Brunner (7 in the target, 1 in the source) won task 1 with 761 points and scored 715
    // in task 2; Ben Cole (8, 2) was 2nd. The source holds Urs's corrected glider. The course of
    // task 1 passes Goal (4 in the target, 1 in the source), which the source puts further east.
    const QString pilots = "SELECT p.pilPk || ' ' || p.pilLastName || ' ' || IFNULL(g.gliName, '-') || ' ' || "
                           "(SELECT r.resStatus || ':' || CAST(r.resScore AS INTEGER) FROM tblResult AS r "
                           "WHERE r.pilPk = p.pilPk AND r.tasPk = 1) || '/' || "
                           "(SELECT r.resStatus || ':' || CAST(r.resScore AS INTEGER) FROM tblResult AS r "
                           "WHERE r.pilPk = p.pilPk AND r.tasPk = 2) "
                           "FROM tblPilot AS p LEFT JOIN tblGlider AS g ON g.gliPk = p.gliPk ORDER BY p.pilPk";
    const Case cases[] = {
        {"a pilot, Yes", "Pilot", {1}, "cmdYes", "7 Brunner Rush 5 GOAL:761/DS:715, 8 Cole - LO:500/DS:600",
         "", 2},
        {"two pilots, Yes to all", "Pilot", {1, 2}, "cmdYesAll",
         "7 Brunner Rush 5 GOAL:761/DS:715, 8 Cole - LO:500/DS:600", "", 2},
        {"a turnpoint of a course, Yes", "Turnpoint", {1}, "cmdYes", "4 Goal 9.2 1",
         "SELECT t.trnPk || ' ' || t.trnName || ' ' || t.trnPositionLongitudeDecimal || ' ' || "
         "(SELECT COUNT(*) FROM tblTaskTurnpoint AS c WHERE c.trnPk = t.trnPk) FROM tblTurnpoint AS t",
         1},
        // Cole flies the target's Rush 5 (key 5), filed there of class 3; the source's is of class 1.
        // A glider the target holds is kept as it is there, without a question.
        {"a glider its pilot flies", "Glider", {1}, "cmdYes", "5 Rush 5 3 Cole",
         "SELECT g.gliPk || ' ' || g.gliName || ' ' || g.gliFAIClass || ' ' || (SELECT group_concat(p.pilLastName) "
         "FROM tblPilot AS p WHERE p.gliPk = g.gliPk) FROM tblGlider AS g",
         0, "",
         "INSERT INTO tblManufacturer (manPk, manName) VALUES (3, 'Ozone');"
         "INSERT INTO tblGlider (gliPk, gliName, gliFAIClass, manPk) VALUES (5, 'Rush 5', 3, 3);"
         "UPDATE tblPilot SET gliPk = 5 WHERE pilPk = 8;", 0},
        // Brunner comes from the target's Tirol (key 9), short "TI" there and "T" in the source.
        {"an origin of a pilot, Yes to all", "Origin", {7}, "cmdYesAll", "9 Tirol T Brunner",
         "SELECT o.oriPk || ' ' || o.oriRegion || ' ' || o.oriRegionShort || ' ' || (SELECT group_concat(p.pilLastName) "
         "FROM tblPilot AS p WHERE p.oriPk = o.oriPk) FROM tblOrigin AS o WHERE o.oriRegion = 'Tirol'",
         2, "INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) VALUES (7, 40, 'Tirol', 'T');",
         "INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) VALUES (9, 40, 'Tirol', 'TI');"
         "UPDATE tblPilot SET oriPk = 9 WHERE pilPk = 7;"},
        // In the target Cole flies for the club Flyers and the team North, both in slots; the
        // source knows only his new club, Eagles. He takes the club and keeps his team, in his
        // rows and in the slots.
        {"a pilot's attributes, Yes", "Pilot", {2}, "cmdYes", "Club=Eagles Team=North slots Eagles North",
         "SELECT (SELECT group_concat(x, ' ') FROM (SELECT a.attName || '=' || v.avaValue AS x FROM tblPilotAttribute "
         "AS pa JOIN tblAttributeValue AS v ON v.avaPk = pa.avaPk JOIN tblAttribute AS a ON a.attPk = v.attPk WHERE "
         "pa.pilPk = 8 ORDER BY a.attName)) || ' slots ' || (SELECT v1.avaValue || ' ' || v2.avaValue FROM tblPilot "
         "AS p JOIN tblAttributeValue AS v1 ON v1.avaPk = p.avaPk1 JOIN tblAttributeValue AS v2 ON v2.avaPk = "
         "p.avaPk2 WHERE p.pilPk = 8)",
         2,
         "INSERT INTO tblAttribute (attPk, attName) VALUES (4, 'Club');"
         "INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (5, 4, 'Eagles');"
         "INSERT INTO tblPilotAttribute (pilPk, avaPk) VALUES (2, 5);",
         "INSERT INTO tblAttribute (attPk, attName) VALUES (2, 'Club'), (3, 'Team');"
         "INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (3, 2, 'Flyers'), (4, 3, 'North');"
         "INSERT INTO tblPilotAttribute (pilPk, avaPk) VALUES (8, 3), (8, 4);"
         "UPDATE tblCompetition SET attPk1 = 2, attPk2 = 3;"
         "UPDATE tblPilot SET avaPk1 = 3, avaPk2 = 4 WHERE pilPk = 8;"},
        // Cole holds the target's value "Flyers" (key 3) of the attribute "Club"; the value the
        // target holds is kept, without a question.
        {"an attribute value a pilot holds", "AttributeValue", {5}, "cmdYes", "3 Club Flyers Cole",
         "SELECT v.avaPk || ' ' || a.attName || ' ' || v.avaValue || ' ' || (SELECT group_concat(p.pilLastName) FROM "
         "tblPilotAttribute AS pa JOIN tblPilot AS p ON p.pilPk = pa.pilPk WHERE pa.avaPk = v.avaPk) "
         "FROM tblAttributeValue AS v JOIN tblAttribute AS a ON a.attPk = v.attPk",
         0,
         "INSERT INTO tblAttribute (attPk, attName) VALUES (4, 'Club');"
         "INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (5, 4, 'Flyers');",
         "INSERT INTO tblAttribute (attPk, attName) VALUES (2, 'Club');"
         "INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (3, 2, 'Flyers');"
         "INSERT INTO tblPilotAttribute (pilPk, avaPk) VALUES (8, 3);", 0},
    };
    const auto run = [](const QString& path, const char* statements) {
        for (const QString& statement : QString::fromLatin1(statements).split(';', Qt::SkipEmptyParts))
            Change(path, statement);
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++i;
        const QString source = NewCompetition(QStringLiteral("source%1.mdb").arg(i));
        Change(source, "INSERT INTO tblManufacturer (manPk, manName) VALUES (1, 'Ozone')");
        Change(source, "INSERT INTO tblGlider (gliPk, gliName, gliFAIClass, manPk) VALUES (1, 'Rush 5', 1, 1)");
        Change(source, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber, gliPk) VALUES "
                       "(1, 'Urs', 'Brunner', 7, 1), (2, 'Ben', 'Cole', 8, NULL)");
        Change(source, "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, "
                       "trnPositionLatitudeDecimal, trnPositionLongitudeDecimal) VALUES (1, 'Goal', 'G', 'GEO', 46, 9.2)");
        const QString target = NewCompetition(QStringLiteral("target%1.mdb").arg(i), 2);
        Change(target, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber) VALUES "
                       "(7, 'Urs', 'Brunner', 7), (8, 'Ben', 'Cole', 8)");
        Change(target, "INSERT INTO tblResult (pilPk, tasPk, resStatus, resScore) VALUES (7, 1, 'GOAL', 761), "
                       "(7, 2, 'DS', 715), (8, 1, 'LO', 500), (8, 2, 'DS', 600)");
        Change(target, "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, "
                       "trnPositionLatitudeDecimal, trnPositionLongitudeDecimal) VALUES (4, 'Goal', 'G', 'GEO', 46, 8.8)");
        Change(target, "INSERT INTO tblTaskTurnpoint (tasPk, trnPk, ttpNr) VALUES (1, 4, 0)");
        run(source, c.sourceRows);
        run(target, c.targetRows);
        Change(target, "UPDATE tblTask SET tasNeedsComputing = 0");

        CompetitionMDIForm* from = Open(source);
        CompetitionMDIForm* into = Open(target);
        ASSERT_TRUE(from && into);
        CopyFrom(from, c.node, c.copied);
        int asked = 0;
        WhenAsked("AskOverwriteForm", [&](QWidget* question) {
            ++asked;
            question->findChild<QPushButton*>(QLatin1String(c.button))->click();
        });
        Show(into, c.node);
        Item("mnuEditPaste")->trigger();
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(Column(target, c.keptSql[0] ? QString::fromLatin1(c.keptSql) : pilots).join(", ").toStdString(),
                  c.kept);
        EXPECT_EQ(Column(target, "SELECT COUNT(*) FROM tblTask WHERE tasNeedsComputing <> 0").join(""),
                  QString::number(c.markedTasks));
        EXPECT_TRUE(m_box.prompts.isEmpty()) << qPrintable(m_box.prompts.join('\n'));
        EXPECT_FALSE(m_pointer.busy);
        Close(from);
        Close(into);
    }
}

// A pilot brings every attribute he holds, also into a competition whose slots name none of
// them: the attribute and its values are made in the target where it lacks them.
TEST_F(ClipboardCommandsTest, PastedPilotsBringTheirAttributesIntoANewCompetition)
{
    const QString source = WithPilots("source.mdb", {"Anna Berg", "Ben Cole", "Carl Dorn", "Dora Eck"});
    Change(source, "INSERT INTO tblAttribute (attPk, attName) VALUES (3, 'Glider class')");
    Change(source, "INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (5, 3, 'Sport'), (6, 3, 'Open')");
    Change(source, "INSERT INTO tblPilotAttribute (pilPk, avaPk) VALUES (1, 5), (2, 6), (3, 5), (4, 6)");
    const QString target = NewCompetition("new.mdb", 1);
    Change(target, "INSERT INTO tblAttribute (attName) VALUES ('Club')");
    CompetitionMDIForm* from = Open(source);
    CompetitionMDIForm* into = Open(target);
    ASSERT_TRUE(from && into);
    CopyFrom(from, "Pilot", {1, 2, 3, 4});
    Show(into, "Pilot");
    Item("mnuEditPaste")->trigger();
    EXPECT_EQ(Column(target, "SELECT p.pilLastName || ' ' || a.attName || ' ' || v.avaValue FROM tblPilot AS p "
                             "JOIN tblPilotAttribute AS pa ON pa.pilPk = p.pilPk "
                             "JOIN tblAttributeValue AS v ON v.avaPk = pa.avaPk "
                             "JOIN tblAttribute AS a ON a.attPk = v.attPk ORDER BY p.pilLastName"),
              QStringList({"Berg Glider class Sport", "Cole Glider class Open", "Dorn Glider class Sport",
                           "Eck Glider class Open"}));
    EXPECT_EQ(Column(target, "SELECT COUNT(*) FROM tblAttributeValue").join(""), "2");
    EXPECT_TRUE(m_box.prompts.isEmpty()) << qPrintable(m_box.prompts.join('\n'));
}

} // namespace
