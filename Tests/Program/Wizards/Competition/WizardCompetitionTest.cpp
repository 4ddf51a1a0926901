// The competition wizard from the first page to the new file: every page answered as a user
// would, the file read back; Cancel and the window manager's close on each page; the ways back;
// a Finish that fails.
#include "WizardFixture.h"

#include <RegisterWizards.h>
#include <WaitForm.h>

#include "WindowTexts.h"

#include <Automation/DateTime.h>

#include <QDate>
#include <QFile>
#include <QDateEdit>
#include <QTest>

#include <tuple>

namespace WizardTest {
namespace {

using Automation::Variant;

// Adds nothing to WizardFixture; it only gives these tests a suite name of their own.
class CompetitionWizardTest : public WizardFixture {};

// Every page is answered as a user would, Finish builds the file, and the file is then read back
// field by field.
TEST_F(CompetitionWizardTest, FinishBuildsTheFileFromEveryPage)
{
    const QString catalog = SampleCatalog(QStringLiteral("Alps.mdb"),
                                          {{"A01", "Aarberg", 1}, {"B02", "Brienz", 1}, {"T01", "Telfs", 2}});
    CWizardCompetition wizard;
    QString formulaOnItsPage;
    QStringList captions;
    // captions receives each window's title as it comes up, the picker's included.
    const int32_t result = Run(
        wizard,
        {
            [](QWidget* w) {
                Type(w, "txtName", QStringLiteral("Alpine Open"));
                Type(w, "txtLocation", QStringLiteral("Fiesch"));
                // Entry 2 of the class box; the file must then store class 3.
                Choose(w, "cboFAIClass", 2);
                Choose(w, "cboRange", 3);
                Type(w, "txtSponsor", QStringLiteral("Skyworks"));
                Type(w, "txtComment", QStringLiteral("Second round of the cup"));
                Click(w, "cmdNext");
            },
            [&](QWidget* w) {
                // The GAP page, with the plug-in's defaults for class 3 written at once.
                formulaOnItsPage = wizard.FormulaParameter();
                Click(w, "cmdNext");
            },
            [](QWidget* w) {
                Type(w, "txtName", QStringLiteral("Hanna Berger"));
                // Text1 is the meet director's country box, as the comMeetDirCountry check shows.
                Type(w, "Text1", QStringLiteral("Switzerland"));
                Type(w, "txtEmail", QStringLiteral("meet@example.org"));
                Click(w, "cmdNext");
            },
            TurnpointsPage(catalog),
            [&](QWidget* picker) {
                auto* list = Find<QTreeWidget>(picker, "lvwTurnpoints");
                // Items 0 and 2 in the picker's ID order: A01 Aarberg and T01 Telfs.
                list->topLevelItem(0)->setSelected(true);
                list->topLevelItem(2)->setSelected(true);
                Click(picker, "cmdOK");
            },
            [](QWidget* w) {
                // A new competition asks for every pilot field; the rank is turned off.
                Find<QCheckBox>(w, "chkRank")->setChecked(false);
                Click(w, "cmdNext");
            },
            [](QWidget* w) {
                Type(w, "cboAttribute1", QStringLiteral("Club"));
                Type(w, "cboAttribute2", QStringLiteral("Team"));
                Click(w, "cmdNext");
            },
            [](QWidget* w) {
                // The file page proposes the competition name as the file name.
                EXPECT_EQ(Text(w, "txtFileName"), QStringLiteral("Alpine Open"));
                Click(w, "cmdFinish");
            },
        },
        &captions);

    // Finish yields 1, where Cancel yields 0.
    ASSERT_EQ(result, 1);
    const QString path = m_data + QStringLiteral("/Alpine Open.mdb");
    EXPECT_EQ(wizard.NewPath(), path);
    // Apart from the catalogue made above, only the new competition file is left in the data
    // folder.
    EXPECT_EQ(NewFiles({QStringLiteral("Alps.mdb")}), QStringList{QStringLiteral("Alpine Open.mdb")})
        << "the scratch file is gone";
    // Seven pages titled n/7, with the picker's title after page 4, where the picker was opened.
    QStringList expected;
    for (int page = 1; page <= 7; ++page) {
        expected << QStringLiteral("New Competition %1/7").arg(page);
        if (page == 4)
            expected << QStringLiteral("Turnpoints of the Catalogue");
    }
    EXPECT_EQ(captions, expected);

    VXDatabase::CDatabase made;
    made.setPath(path);
    // A result of 0 is taken as a valid competition file.
    ASSERT_EQ(made.IsValidFile(VXDatabase::enumFileCompetition), 0);
    // Reads one column of the single competition row, comPk 1.
    const auto field = [&](const char* name) {
        return Value(path, QStringLiteral("SELECT %1 FROM tblCompetition WHERE comPk = 1").arg(QLatin1String(name)));
    };
    EXPECT_EQ(Automation::CStr(field("comName")), QStringLiteral("Alpine Open"));
    EXPECT_EQ(Automation::CStr(field("comLocation")), QStringLiteral("Fiesch"));
    EXPECT_EQ(Automation::CLng(field("comFAIClass")), 3);
    EXPECT_EQ(Automation::CLng(field("comRange")), 3);
    EXPECT_EQ(Automation::CLng(field("comFormulaID")), 1);
    EXPECT_EQ(Automation::CStr(field("comSponsor")), QStringLiteral("Skyworks"));
    EXPECT_EQ(Automation::CStr(field("comComment")), QStringLiteral("Second round of the cup"));
    EXPECT_EQ(Automation::CStr(field("comMeetDirName")), QStringLiteral("Hanna Berger"));
    EXPECT_EQ(Automation::CStr(field("comMeetDirCountry")), QStringLiteral("Switzerland"));
    EXPECT_EQ(Automation::CStr(field("comMeetDirEmail")), QStringLiteral("meet@example.org"));
    EXPECT_EQ(Automation::CStr(field("comCatalogDatabase")), catalog);
    // The unticked rank is stored as 0, and every ticked pilot field as -1.
    EXPECT_EQ(Automation::CLng(field("comPilotRank")), 0);
    for (const char* asked : {"comPilotSign", "comPilotNation", "comPilotRegion", "comPilotBirthdate", "comPilotGlider",
                              "comPilotSponsor", "comPilotID"})
        EXPECT_EQ(Automation::CLng(field(asked)), -1) << asked;
    // Today as a DateSerial day number; both dates are compared as whole days, so a time part
    // cannot fail the test.
    const double today = Automation::DateSerial(QDate::currentDate().year(), QDate::currentDate().month(),
                                                QDate::currentDate().day())
                             .value;
    EXPECT_EQ(int(Automation::CDbl(field("comDateFrom"))), int(today));
    EXPECT_EQ(int(Automation::CDbl(field("comDateTo"))), int(today));

    // The parameter read on the GAP page and the one stored in the file differ in form: the stored
    // one has a blank before each value.
    EXPECT_EQ(formulaOnItsPage, QStringLiteral("10;70;30;2.5;1;2002;1"));
    made.OpenDB();
    EXPECT_EQ(made.CompetitionFormulaParameter(1), QStringLiteral(" 10; 70; 30; 2.5; 1; 2002; 1"));
    made.CloseDB();

    // The catalogue's gliders are copied into the new file.
    EXPECT_EQ(Column(path, QStringLiteral("SELECT gliName FROM tblGlider ORDER BY gliName")),
              (QStringList{QStringLiteral("Aero"), QStringLiteral("Zenit")}));
    // The regions with a nation that reached the new file: Bern and Tirol.
    EXPECT_EQ(Column(path, QStringLiteral("SELECT oriRegion FROM tblOrigin WHERE natPk IS NOT NULL ORDER BY oriRegion")),
              (QStringList{QStringLiteral("Bern"), QStringLiteral("Tirol")}));
    EXPECT_EQ(Column(path, QStringLiteral("SELECT avaValue FROM tblAttributeValue")), QStringList{QStringLiteral("Eagles")});
    // Each turnpoint keeps the region the catalogue gives it.
    EXPECT_EQ(Column(path, QStringLiteral("SELECT t.trnName || ' ' || IFNULL(o.oriRegion, '-') FROM tblTurnpoint t "
                                          "LEFT JOIN tblOrigin o ON o.oriPk = t.oriPk ORDER BY t.trnName")),
              (QStringList{QStringLiteral("Aarberg Bern"), QStringLiteral("Telfs Tirol")}));
    EXPECT_EQ(Column(path, QStringLiteral("SELECT attName FROM tblAttribute ORDER BY attName")),
              (QStringList{QStringLiteral("Club"), QStringLiteral("Team")}));
    // The catalogue's string once, and the language file's own strings.
    EXPECT_EQ(Column(path, QStringLiteral("SELECT rstCategory || ';' || rstText FROM tblReportString ORDER BY rstPk")),
              (QStringList{QStringLiteral("TITLE;Task Result"), QStringLiteral("TITLE;Competition Result"),
                           QStringLiteral("STATUS;Provisional Results"), QStringLiteral("STATUS;Official Results"),
                           QStringLiteral("COMMENT;Complaints are to be handed to the meet director within two hours of "
                                          "publication.")}));
    EXPECT_TRUE(m_services.busy.busy) << "the New command opens the file next";
}

// Every page offers Cancel; Escape and a close by the window manager are Cancel too. Nothing of
// the run stays in the data folder.
TEST_F(CompetitionWizardTest, CancelOnAnyPageLeavesNoFile)
{
    // The first n steps of forward bring the wizard to page n+1, so each of the seven pages gets
    // each of the three ways of closing.
    enum How { Button, Escape, WindowManager };
    const std::vector<PageScript::Step> forward = {
        StartPage(), Press("cmdNext"), Press("cmdNext"), CatalogPage(modMain::StandardCatalogPath), Press("cmdNext"),
        Press("cmdNext"),
    };
    for (int page = 1; page <= 7; ++page)
        for (How how : {Button, Escape, WindowManager}) {
            std::deque<PageScript::Step> steps(forward.begin(), forward.begin() + (page - 1));
            steps.push_back([how](QWidget* w) {
                switch (how) {
                case Button: Click(w, "cmdCancel"); break;
                case Escape: QTest::keyClick(w, Qt::Key_Escape); break;
                case WindowManager: w->close(); break;
                }
            });
            CWizardCompetition wizard;
            // 0 is the cancelled result, and no file of the run may stay in the data folder.
            EXPECT_EQ(Run(wizard, steps), 0) << "page " << page << " way " << how;
            EXPECT_EQ(NewFiles(), QStringList()) << "page " << page << " way " << how;
        }
}

TEST_F(CompetitionWizardTest, BackToTheStartPageProposesTheFormulaDefaultsAndTodayAgain)
{
    CWizardCompetition wizard;
    QString formulaAtSecondVisit;
    // The formula with id "1", whose class-1 defaults the second visit must propose.
    const std::shared_ptr<IVXFormula> gap = modMain::Formulas.Item(QStringLiteral("1"));
    const QDate today = QDate::currentDate();
    Run(wizard, {
                    [](QWidget* w) {
                        Type(w, "txtName", QStringLiteral("Cup"));
                        Choose(w, "cboFAIClass", 2);
                        Find<QDateEdit>(w, "dtpDateFrom")->setDate(QDate(2026, 1, 10));
                        Find<QDateEdit>(w, "dtpDateTo")->setDate(QDate(2026, 1, 12));
                        Click(w, "cmdNext");
                    },
                    [](QWidget* w) {
                        // A value typed into the formula's first parameter box.
                        Type(w, "txtParameter_0", QStringLiteral("25"));
                        Click(w, "cmdNext");
                    },
                    [&](QWidget* w) {
                        // After Next, the parameter begins with the typed value.
                        EXPECT_TRUE(wizard.FormulaParameter().startsWith(QStringLiteral(" 25;")))
                            << wizard.FormulaParameter().toStdString();
                        Click(w, "cmdBack");
                    },
                    Press("cmdBack"), // the formula page
                    [&](QWidget* w) {
                        // Going back to the start page resets both dates to today and clears the
                        // formula parameter, while the name and the class stay as typed.
                        EXPECT_EQ(Find<QDateEdit>(w, "dtpDateFrom")->date(), today);
                        EXPECT_EQ(Find<QDateEdit>(w, "dtpDateTo")->date(), today);
                        EXPECT_EQ(Text(w, "txtName"), QStringLiteral("Cup"));
                        EXPECT_EQ(Find<QComboBox>(w, "cboFAIClass")->currentIndex(), 2);
                        EXPECT_EQ(wizard.FormulaParameter(), QString()) << "page 1 starts the formula afresh";
                        // Entry 0 of the class box; the formula page must then propose the
                        // defaults for class 1.
                        Choose(w, "cboFAIClass", 0);
                        Click(w, "cmdNext");
                    },
                    [&](QWidget* w) {
                        formulaAtSecondVisit = wizard.FormulaParameter();
                        Click(w, "cmdCancel");
                    },
                });
    EXPECT_EQ(formulaAtSecondVisit, gap->DefaultCompetitionParameter(1));
}

TEST_F(CompetitionWizardTest, TheFileNameFollowsTheLastNameTyped)
{
    CWizardCompetition wizard;
    const auto expectName = [](const char* name) {
        return [name](QWidget* w) { EXPECT_EQ(Text(w, "txtFileName"), QLatin1String(name)); };
    };
    Run(wizard, {
                    StartPage(QStringLiteral("Cup")), Press("cmdNext"), Press("cmdNext"),
                    CatalogPage(modMain::StandardCatalogPath), Press("cmdNext"), Press("cmdNext"),
                    [&](QWidget* w) {
                        // The file page first proposes the competition name.
                        expectName("Cup")(w);
                        Type(w, "txtFileName", QStringLiteral("Cup 2026"));
                        Click(w, "cmdBack");
                    },
                    Press("cmdBack"), // attributes
                    Press("cmdNext"), // input switches
                    Press("cmdNext"),
                    [&](QWidget* w) {
                        // A name typed on the file page survives going back two pages and forward
                        // again.
                        expectName("Cup 2026")(w);
                        Click(w, "cmdBack");
                    },
                    Press("cmdBack"), Press("cmdBack"),
                    [](QWidget* w) {
                        EXPECT_EQ(Text(w, "txtFileName"), modMain::StandardCatalogPath);
                        Click(w, "cmdBack");
                    },
                    Press("cmdBack"), Press("cmdBack"),
                    [](QWidget* w) {
                        Type(w, "txtName", QStringLiteral("Derby"));
                        Click(w, "cmdNext");
                    },
                    Press("cmdNext"), Press("cmdNext"), Press("cmdNext"), Press("cmdNext"), Press("cmdNext"),
                    [&](QWidget* w) {
                        // A new name on the start page replaces the file name typed before.
                        expectName("Derby")(w);
                        Click(w, "cmdCancel");
                    },
                });
}

// The old file under the name stays as it was when Finish fails; no scratch file stays.
TEST_F(CompetitionWizardTest, AFinishThatFailsRaisesAndLeavesTheOldFile)
{
    const QString catalog = SampleCatalog(QStringLiteral("Alps.mdb"), {{"A01", "Aarberg", 1}});
    const QString target = m_data + QStringLiteral("/Cup.mdb");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the director's earlier file");
    }
    CWizardCompetition wizard;
    // PageScript drives the pages directly, since wizard.Run is expected to throw here rather than
    // return.
    PageScript script({
        StartPage(QStringLiteral("Cup")), Press("cmdNext"), Press("cmdNext"), CatalogPage(catalog), Press("cmdNext"),
        Press("cmdNext"),
        [&](QWidget* w) {
            // The catalogue is deleted after its page accepted it, so Finish fails while copying
            // from it.
            ASSERT_TRUE(QFile::remove(catalog));
            // Yes agrees to replace the existing Cup.mdb, so Finish gets past that question.
            m_services.messages.answers = {Automation::vbYes};
            Click(w, "cmdFinish");
        },
    });
    // The failure comes out of Run as an Automation::Error, not as a result code.
    EXPECT_THROW(wizard.Run(), Automation::Error);
    EXPECT_TRUE(script.Done());
    // No scratch file of the run, nor its lock.
    EXPECT_TRUE(QDir(QFileInfo(modMain::WizardScratchPath).path()).entryList({QStringLiteral("__new__*")}, QDir::Files | QDir::Hidden).isEmpty());
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the director's earlier file"));
    // After the failure, the busy pointer is off and no wait window is left showing.
    EXPECT_FALSE(m_services.busy.busy);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<WaitForm*>(window) && window->isVisible()) << "the wait window is closed";
    // Besides Cup.mdb, which is checked above, the run leaves nothing new.
    EXPECT_EQ(NewFiles({QStringLiteral("Cup.mdb")}), QStringList());
}

// The catalogue's gliders are taken by the rule of every other way in: class 0, as the shipped
// catalogue stores a glider of no class, is taken; a class the program never writes is refused on
// the catalogue page, naming the glider, by Next and by the turnpoints button alike, and the pages
// typed before stay: another catalogue then finishes the competition as typed.
TEST_F(CompetitionWizardTest, TheCataloguePageTakesGlidersOfNoClassAndRefusesOneOfAnUnknownClass)
{
    // Two runs: class 0 must be accepted through to Finish, and class 5 refused on the catalogue
    // page.
    for (const int badClass : {0, 5}) {
        SCOPED_TRACE(badClass);
        const QString catalog = SampleCatalog(QStringLiteral("Alps%1.mdb").arg(badClass), {{"A01", "Aarberg", 1}});
        {
            VXDatabase::CDatabase db;
            db.setPath(catalog);
            db.OpenDB();
            // Sets the class of the catalogue's glider Zenit to the case's value.
            db.DatabaseObject().Execute(QStringLiteral("UPDATE tblGlider SET gliFAIClass = ?1 WHERE gliName = 'Zenit'"),
                                        {Automation::Variant(badClass)});
            db.CloseDB();
        }
        const QString name = QStringLiteral("Cup%1").arg(badClass);
        const QString file = m_data + QLatin1Char('/') + name + QStringLiteral(".mdb");
        CWizardCompetition wizard;
        if (badClass == 0) {
            PageScript script({
                StartPage(name), Press("cmdNext"), Press("cmdNext"), CatalogPage(catalog), Press("cmdNext"),
                Press("cmdNext"), Press("cmdFinish"),
            });
            EXPECT_EQ(wizard.Run(), 1);
            // Zenit keeps its class 0 in the new file, next to Aero's 3.
            EXPECT_EQ(Column(file, QStringLiteral("SELECT gliName || ' ' || gliFAIClass FROM tblGlider ORDER BY gliName")),
                      (QStringList{QStringLiteral("Aero 3"), QStringLiteral("Zenit 0")}));
            continue;
        }
        auto& shown = m_services.messages.shown;
        PageScript script({
            StartPage(name), Press("cmdNext"), Press("cmdNext"),
            [&](QWidget* w) {
                Type(w, "txtFileName", catalog);
                // Both buttons run the same check: each shows exactly one message naming the
                // glider and its class, and leaves the page up.
                for (const char* button : {"cmdNext", "cmdTurnpoints"}) {
                    shown.clear();
                    Click(w, button);
                    ASSERT_EQ(shown.size(), 1) << button;
                    EXPECT_TRUE(shown.back().contains(QStringLiteral("Skyworks Zenit: the glider class '5'")))
                        << shown.back().toStdString();
                    EXPECT_TRUE(w->isVisible()) << button;
                }
                // The refusal leaves the focus on the file name box.
                EXPECT_TRUE(Find<QWidget>(w, "txtFileName")->hasFocus());
                // Another catalogue lets the wizard go on with the pages typed before.
                Type(w, "txtFileName", modMain::StandardCatalogPath);
                Click(w, "cmdNext");
            },
            Press("cmdNext"), Press("cmdNext"), Press("cmdFinish"),
        });
        EXPECT_EQ(wizard.Run(), 1);
        EXPECT_TRUE(script.Done());
        // The finished file carries the name typed on the start page and the standard catalogue
        // path.
        EXPECT_EQ(Column(file, QStringLiteral("SELECT comName || ' ' || comCatalogDatabase FROM tblCompetition")),
                  QStringList{name + QLatin1Char(' ') + modMain::StandardCatalogPath});
    }
}

TEST_F(CompetitionWizardTest, AnExistingFileIsReplacedOnlyWhenTheUserAgreesAndNeverAnOpenOne)
{
    const QString target = m_data + QStringLiteral("/Cup.mdb");
    const QString open = m_data + QStringLiteral("/Open.mdb");
    for (const QString& path : {target, open}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    CWizardCompetition wizard;
    // Open.mdb counts as a file open in the program, which the wizard must never overwrite.
    wizard.SetOpenPaths({open});
    RecordingMessageBox& box = m_services.messages;
    const int32_t result =
        Run(wizard, {
                        StartPage(QStringLiteral("Cup")), Press("cmdNext"), Press("cmdNext"),
                        CatalogPage(modMain::StandardCatalogPath), Press("cmdNext"), Press("cmdNext"),
                        [&](QWidget* w) {
                            box.shown.clear();
                            Type(w, "txtFileName", QStringLiteral("Open"));
                            // The open file is refused with MessageNewFileOpen alone, with no
                            // reply queued or used.
                            Click(w, "cmdFinish");
                            ASSERT_EQ(box.shown.size(), 1);
                            EXPECT_EQ(box.shown.back(), ProgramServices::Message("MessageNewFileOpen", open));
                            Type(w, "txtFileName", QStringLiteral("Cup"));
                            // No to replacing Cup.mdb keeps the wizard on the file page.
                            box.answers = {Automation::vbNo};
                            Click(w, "cmdFinish");
                            EXPECT_TRUE(w->isVisible()) << "No keeps the page open";
                            box.answers = {Automation::vbYes};
                            // Yes replaces Cup.mdb, and the wizard finishes.
                            Click(w, "cmdFinish");
                        },
                    });
    ASSERT_EQ(result, 1);
    VXDatabase::CDatabase made;
    made.setPath(target);
    EXPECT_EQ(made.IsValidFile(VXDatabase::enumFileCompetition), 0) << "the old file is replaced";
    QFile still(open);
    ASSERT_TRUE(still.open(QIODevice::ReadOnly));
    // The open file still holds its old bytes.
    EXPECT_EQ(still.readAll(), QByteArray("old"));
}

// Two chosen turnpoints with one identifier: the second is not copied, and the user is told which.
TEST_F(CompetitionWizardTest, ATurnpointSkippedForItsIdentifierIsNamed)
{
    // Two turnpoints share the ID A01.
    const QString catalog = SampleCatalog(QStringLiteral("Alps.mdb"), {{"A01", "Aarberg", 1}, {"A01", "Adelboden", 1}});
    CWizardCompetition wizard;
    const int32_t result = Run(wizard, {
                                           StartPage(QStringLiteral("Cup")), Press("cmdNext"), Press("cmdNext"),
                                           TurnpointsPage(catalog), PickAll(),
                                           Press("cmdNext"), Press("cmdNext"), FilePage(QStringLiteral("Cup")),
                                       });
    ASSERT_EQ(result, 1);
    const QString path = m_data + QStringLiteral("/Cup.mdb");
    // Only the first of the two reaches the new file.
    EXPECT_EQ(Column(path, QStringLiteral("SELECT trnName FROM tblTurnpoint")), QStringList{QStringLiteral("Aarberg")});
    // Exactly one message names Adelboden, and it names the shared ID too.
    const QStringList named = m_services.messages.shown.filter(QStringLiteral("Adelboden"));
    ASSERT_EQ(named.size(), 1) << m_services.messages.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(named.front().contains(QStringLiteral("A01")));
    EXPECT_TRUE(m_services.messages.behindWaitWindow.isEmpty()) << "the message stood behind the wait window";
}

// A catalogue's turnpoints taken over keep their regions, the waypoint import's of no nation and
// another region of no nation that the competition lacked included; so the waypoint file the
// catalogue was filled from, read into the competition, finds every turnpoint as it is.
TEST_F(CompetitionWizardTest, TakenOverTurnpointsKeepTheirRegionsAndTheirWaypointFileAsksNothing)
{
    const QString catalog = SampleCatalog(QStringLiteral("Alps.mdb"), {{"A01", "Aarberg", 1}, {"T01", "Telfs", 2}});
    const QString waypoints = m_data + QStringLiteral("/alps.wpt");
    {
        QFile file(waypoints);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A small waypoint file, imported into the catalogue below.
        file.write("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
                   "   1,Fiesch, 46.4, 8.13,45488.5, 0, 1, 3, 0, 65535,, 0, 0, 0, 7218, 6, 0,17\r\n"
                   "   2,K\xc3\xbc" "hboden, 46.41, 8.12,45488.5, 0, 1, 3, 0, 65535,, 0, 0, 0, 7546, 6, 0,17\r\n"
                   "   3,Z\xc3\xbcrcher, 47.1, 8.5,45488.5, 0, 1, 3, 0, 65535,, 0, 0, 0, 1312, 6, 0,17\r\n");
    }
    {
        VXDatabase::CDatabase db;
        db.setPath(catalog);
        db.OpenDB();
        // A region with no nation, used by a turnpoint added by hand.
        db.DatabaseObject().Execute(
            QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (13, NULL, 'Jura Nord')"));
        db.DatabaseObject().Execute(QStringLiteral(
            "INSERT INTO tblTurnpoint (trnID, trnName, trnPositionType, oriPk) VALUES ('J01', 'Jougne', 'GEO', 13)"));
        // Fills the catalogue from the waypoint file, with no question callback.
        db.ImportTurnpointsFromWPT(waypoints, nullptr, {});
        db.CloseDB();
    }
    const QString regions = QStringLiteral(
        "SELECT t.trnID || ' ' || t.trnName || ' ' || IFNULL(n.natCode3, '-') || ' ' || IFNULL(o.oriRegion, '-') "
        "FROM tblTurnpoint t LEFT JOIN tblOrigin o ON o.oriPk = t.oriPk LEFT JOIN tblNation n ON n.natPk = o.natPk "
        "ORDER BY t.trnName");
    const QStringList inCatalogue = Column(catalog, regions);
    // Six turnpoints: Aarberg, Telfs, Jougne and the three imported.
    ASSERT_EQ(inCatalogue.size(), 6);
    CWizardCompetition wizard;
    // All six are picked and copied into the new competition.
    ASSERT_EQ(Run(wizard, {StartPage(QStringLiteral("Cup")), Press("cmdNext"), Press("cmdNext"),
                           TurnpointsPage(catalog), PickAll(), Press("cmdNext"), Press("cmdNext"),
                           FilePage(QStringLiteral("Cup"))}),
              1);
    const QString path = m_data + QStringLiteral("/Cup.mdb");
    EXPECT_EQ(Column(path, regions), inCatalogue);

    VXDatabase::CDatabase competition;
    competition.setPath(path);
    competition.OpenDB();
    QList<QStringList> asked;
    // Reads the same waypoint file into the competition; the callback records any question it is
    // asked and answers Replace.
    const VXDatabase::modWaypoint::WaypointImport again =
        competition.ImportTurnpointsFromWPT(waypoints, nullptr, [&](const QStringList& turnpoints) {
            asked << turnpoints;
            return VXDatabase::modWaypoint::Overwrite::Replace;
        });
    competition.CloseDB();
    // Nothing asked and nothing added, replaced or kept: every waypoint was found as it is, and
    // the regions are unchanged.
    EXPECT_TRUE(asked.isEmpty()) << asked.value(0).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(std::tuple(again.added, again.replaced, again.kept), std::tuple(0, 0, 0));
    EXPECT_EQ(Column(path, regions), inCatalogue);
}

// Keys picked in one catalogue are never taken from another.
TEST_F(CompetitionWizardTest, AnotherCatalogueDropsTheTurnpointsPickedBefore)
{
    const QString alps = SampleCatalog(QStringLiteral("Alps.mdb"), {{"A01", "Aarberg", 1}});
    const QString jura = SampleCatalog(QStringLiteral("Jura.mdb"), {{"J01", "Jougne", 1}});
    struct Case {
        QString stored;
        bool kept;
    };
    // A spelling with /./ names the same file, so the picks are kept; another catalogue or none
    // drops them.
    const Case cases[] = {
        {alps, true},
        {m_data + QStringLiteral("/./Alps.mdb"), true},
        {jura, false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        CWizardCompetition wizard;
        // Key 1 picked in alps, then the stored catalogue path is changed.
        wizard.setTurnpointList({1}, alps);
        wizard.setCatalogPath(c.stored);
        EXPECT_EQ(wizard.TurnpointList().isEmpty(), !c.kept) << c.stored.toStdString();
        // Picks are never handed out for another catalogue, whichever path was stored.
        EXPECT_EQ(wizard.TurnpointListOf(jura).isEmpty(), true);
    }
}

// Both catalogues number their turnpoints from 1: the key picked in the first would copy the
// second's turnpoint of that number.
TEST_F(CompetitionWizardTest, AFinishCopiesNoTurnpointPickedInAnotherCatalogue)
{
    const QString alps = SampleCatalog(QStringLiteral("Alps.mdb"), {{"A01", "Aarberg", 1}});
    const QString jura = SampleCatalog(QStringLiteral("Jura.mdb"), {{"J01", "Jougne", 1}});
    // Both first turnpoints get the same key, so only the catalogue tells them apart.
    ASSERT_EQ(Key(alps, QStringLiteral("Aarberg")), Key(jura, QStringLiteral("Jougne")));
    CWizardCompetition wizard;
    // Picks all in Alps, goes back and switches to Jura; Finish must copy none of the Alps keys.
    ASSERT_EQ(Run(wizard, {StartPage(QStringLiteral("Cup")), Press("cmdNext"), Press("cmdNext"),
                           TurnpointsPage(alps), PickAll(),
                           Press("cmdBack"), CatalogPage(jura), Press("cmdNext"), Press("cmdNext"),
                           FilePage(QStringLiteral("Cup"))}),
              1);
    EXPECT_EQ(Column(m_data + QStringLiteral("/Cup.mdb"), QStringLiteral("SELECT trnName FROM tblTurnpoint")),
              QStringList());
}

TEST_F(CompetitionWizardTest, EveryWindowFindsItsTextsInTheLanguageFile)
{
    const QString catalog = SampleCatalog(QStringLiteral("Alps.mdb"), {{"A01", "Aarberg", 1}});
    QStringList missing;
    // Collects, for each window looked at, the texts the language file lacks.
    const auto look = [&](QWidget* w) { missing << MissingWindowTexts(w); };
    CWizardCompetition wizard;
    const auto lookAnd = [&](const char* button) {
        // Captures look by reference; look lives until the test ends, after Run has returned.
        return [&look, button](QWidget* w) {
            look(w);
            Click(w, button);
        };
    };
    Run(wizard, {[&](QWidget* w) {
                     look(w);
                     StartPage()(w);
                 },
                 Press("cmdNext"), lookAnd("cmdNext"),
                 [&](QWidget* w) {
                     look(w);
                     Type(w, "txtFileName", catalog);
                     // The picker opened here is modal, so the next step, lookAnd("cmdOK"),
                     // handles it before this Click returns and Next is pressed.
                     Click(w, "cmdTurnpoints");
                     Click(w, "cmdNext");
                 },
                 lookAnd("cmdOK"), lookAnd("cmdNext"), lookAnd("cmdNext"), lookAnd("cmdCancel")});
    EXPECT_EQ(missing, QStringList());
}

// The language file's report strings are read up to the first missing number; one that the data
// store refuses costs only itself.
TEST_F(CompetitionWizardTest, ReportStringsComeFromTheLanguageFileInTheirNumbers)
{
    QFile shipped(QStringLiteral(VX_APP_DIR "/VXLang.eng"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(shipped.readAll());
    const int from = text.indexOf(QStringLiteral("[ReportStrings]"));
    // Replaces the shipped [ReportStrings] section up to the next section header.
    const int to = text.indexOf(QStringLiteral("\n["), from);
    text.replace(from, to - from,
                 QStringLiteral("[ReportStrings]\n1String=TITLE;One\n2String=Without a category\n3String=STATUS;Three\n"
                                "5String=TITLE;Five\n"));
    const QString base = m_dir.filePath(QStringLiteral("VXLang"));
    QFile own(base + QStringLiteral(".eng"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(text.toUtf8());
    own.close();
    QString path = base;
    modMain::AppLanguage->Init(QStringLiteral("Vexal"), QStringLiteral("eng"), path);

    CWizardCompetition wizard;
    ASSERT_EQ(Run(wizard, {StartPage(QStringLiteral("Cup")), Press("cmdNext"), Press("cmdNext"),
                           CatalogPage(modMain::StandardCatalogPath), Press("cmdNext"), Press("cmdNext"),
                           FilePage(QStringLiteral("Cup"))}),
              1);
    // 2String has no category and is expected to be dropped alone. Reading stops at the missing 4,
    // so 5String never comes in.
    EXPECT_EQ(Column(m_data + QStringLiteral("/Cup.mdb"),
                     QStringLiteral("SELECT rstCategory || ';' || rstText FROM tblReportString ORDER BY rstPk")),
              (QStringList{QStringLiteral("TITLE;One"), QStringLiteral("STATUS;Three")}));
}

TEST_F(CompetitionWizardTest, TheNewCommandFindsTheWizard)
{
    // The kind is first registered with an empty value; after RegisterWizards, Create must yield a
    // CWizardCompetition.
    NewFileWizards::Registry::Register(NewFileWizards::Kind::Competition, {});
    Wizards::RegisterWizards();
    const std::unique_ptr<INewFileWizard> made = NewFileWizards::Create(NewFileWizards::Kind::Competition);
    EXPECT_TRUE(dynamic_cast<CWizardCompetition*>(made.get()));
}

} // namespace
} // namespace WizardTest
