/*
 * Drives the program the way a user would and then reads the files back with SQL to check what
 * each step stored. Every modal window is answered by a handler that m_script.Expect registers
 * before the menu command or click that opens the window, and the handlers are taken in the order
 * the windows appear. The steps share member state: the catalogue's path and window, the
 * competition's path and window, and the three task keys m_race, m_free and m_direct. So they must
 * run in order: options, catalogue, competition, turnpoints, pilots, tasks, results, scoring and
 * reports, formula changes, and finally close and reopen. The static tables of pilots, gliders and
 * turnpoints feed both what is typed and what is checked, and ExpectNoFaults after each step ties
 * any fault the script gathered to the step that raised it.
 */
#include "CompetitionWalk.h"

#include "CompetitionMDIForm.h"
#include "MainForm.h"
#include "modMain.h"

#include <CDatabase.h>
#include <ControlLibrary.h>

#include "ProgressForm.h"

#include <modResult.h>

#include <CReport.h>
#include <IVXExport.h>
#include <IVXFormula.h>
#include <IVXReportModule.h>

#include <Com/Module.h>
#include <Com/Object.h>
#include <Dao/Recordset.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <cmath>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <functional>

namespace EndToEnd {

using Automation::Variant;

// Built once, on the first call, by a function-local static. The first twelve pilots are written
// out by hand, and the loop below adds generated ones until there are forty.
const QList<PilotEntry>& CatalogPilots()
{
    // Forty pilots of two nations; apostrophes, umlauts and other letters beyond ASCII among
    // them, since they travel through SQL, the catalogue look-up, the reports and the HTML.
    static const QList<PilotEntry> pilots = [] {
        // Each entry is last name, first name, sex (0 Male, 1 Female, as FillCatalog chooses it),
        // nation, an index into Gliders() (0 to 3, within its four entries) and the pilot's
        // number.
        QList<PilotEntry> list = {
            {QStringLiteral("O'Brien"), QStringLiteral("Seán"), 0, QStringLiteral("AUT"), 0, 101},
            {QStringLiteral("Müller"), QStringLiteral("Jürgen"), 0, QStringLiteral("DEU"), 1, 102},
            {QStringLiteral("Größer"), QStringLiteral("Anna"), 1, QStringLiteral("AUT"), 2, 103},
            {QStringLiteral("D'Souza"), QStringLiteral("Maria"), 1, QStringLiteral("DEU"), 3, 104},
            {QStringLiteral("Ötztaler"), QStringLiteral("Lukas"), 0, QStringLiteral("AUT"), 0, 105},
            {QStringLiteral("Weiß"), QStringLiteral("Björn"), 0, QStringLiteral("DEU"), 1, 106},
            {QStringLiteral("Hölzl"), QStringLiteral("Eva-Maria"), 1, QStringLiteral("AUT"), 2, 107},
            {QStringLiteral("Schäfer"), QStringLiteral("Max"), 0, QStringLiteral("DEU"), 3, 108},
            {QStringLiteral("Brandstätter"), QStringLiteral("Jörg"), 0, QStringLiteral("AUT"), 0, 109},
            {QStringLiteral("Krüger"), QStringLiteral("Sophie"), 1, QStringLiteral("DEU"), 1, 110},
            {QStringLiteral("Mair"), QStringLiteral("Thomas"), 0, QStringLiteral("AUT"), 2, 111},
            {QStringLiteral("Lindström"), QStringLiteral("Åsa"), 1, QStringLiteral("DEU"), 3, 112},
        };
        // Twenty-eight last names, exactly as many as the loop needs to grow twelve entries to
        // forty, so last[i] stays within range for i from 0 to 27.
        const QStringList last = {"Berger", "Huber", "Wagner", "Pichler", "Steiner", "Moser", "Hofer", "Leitner",
                                  "Fischer", "Schmid", "Weber", "Bauer", "Koch", "Richter", "Klein", "Wolf",
                                  "Neumann", "Schwarz", "Zimmermann", "Braun", "Hartmann", "Lange", "Werner",
                                  "Krause", "Lehmann", "Köhler", "Maier", "Frank"};
        // Seven first names, taken in turn by i % 7.
        const QStringList first = {"Paul", "Lena", "Felix", "Julia", "Simon", "Laura", "David"};
        // Example: i = 0 gives Berger, Paul, sex 0, DEU (0 % 3 is 0), glider 0, number 200; i = 1
        // gives Huber, Lena, sex 1, AUT, glider 1, number 201. The generated numbers 200 to 227
        // never meet the hand-written 101 to 112.
        for (int i = 0; list.size() < 40; ++i)
            list.append({last[i], first[i % first.size()], i % 2, i % 3 ? QStringLiteral("AUT") : QStringLiteral("DEU"),
                         i % 4, 200 + i});
        return list;
    }();
    return pilots;
}

// Four gliders, indexed by PilotEntry's glider field; the apostrophe in one maker's name goes
// through the same quoting as the pilots' names.
const QList<GliderEntry>& Gliders()
{
    static const QList<GliderEntry> gliders = {{QStringLiteral("Skyworks"), QStringLiteral("Zephyr 3")},
                                               {QStringLiteral("Alpenflug"), QStringLiteral("Föhn")},
                                               {QStringLiteral("Nordwind"), QStringLiteral("Sturm 2")},
                                               {QStringLiteral("Aero's"), QStringLiteral("Kite Pro")}};
    return gliders;
}

const QList<TurnpointEntry>& CatalogTurnpoints()
{
    // Twelve turnpoints around a valley, typed in degrees, minutes and seconds.
    static const QList<TurnpointEntry> turnpoints = [] {
        QList<TurnpointEntry> list;
        // Twelve names, so the IDs run from A01 to A12.
        const QStringList names = {"Unterberg Launch", "Kössen Church", "Walchsee", "Schwendt", "Reit im Winkl",
                                   "Kirchdorf", "Erpfendorf", "Waidring", "Lofer", "St. Johann", "Fieberbrunn",
                                   "Hochfilzen"};
        // The ID is zero-padded to two digits. Example for i = 1: A02 at 47°38'17" N (35 + 3 % 20
        // = 38 minutes, 17 % 60 = 17 seconds) and 12°27'23" E (20 + 7 = 27, 23), altitude 650.
        for (int i = 0; i < names.size(); ++i)
            list.append({QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0')), names[i],
                         Dms{47, 35 + (i * 3) % 20, (i * 17) % 60, u'N'}, Dms{12, 20 + (i * 7) % 30, (i * 23) % 60, u'E'},
                         600 + 50 * i});
        return list;
    }();
    return turnpoints;
}

// ASSERT_TRUE ends the test at once if the program cannot start, since every step needs its frame;
// faults raised while starting are reported under their own name.
void CompetitionWalk::SetUp()
{
    ASSERT_TRUE(m_program.Start()) << "the program did not start";
    ExpectNoFaults("start-up");
}

// Checks the faults of whichever step ran last, quits, and then takes the faults once more without
// checking them, so that anything raised while quitting is dropped.
void CompetitionWalk::TearDown()
{
    ExpectNoFaults("the last step");
    m_program.Quit();
    m_script.TakeFaults();
}

// EXPECT rather than ASSERT, so one step's faults are reported and the walk still goes on to the
// next step.
void CompetitionWalk::ExpectNoFaults(const char* step)
{
    const QStringList faults = m_script.TakeFaults();
    EXPECT_TRUE(faults.isEmpty()) << step << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// ---- Step 0 ---------------------------------------------------------------------------------

void CompetitionWalk::SetOptions()
{
    // Registered before the menu command, because the options form is modal and the handler must
    // be waiting when it appears.
    m_script.Expect(QStringLiteral("OptionsForm"), [](QWidget* form) {
        // Every later position is typed through TypeGeoDms, so this input format must be in force
        // before any position is entered; the setting then reads back as 2.
        EXPECT_TRUE(Choose(form, "cboWGS84InputFormat", QStringLiteral("Degrees, minutes and seconds")));
        // Compaction stays off until the last step, which turns it on and checks that closing
        // shrinks the file.
        Check(form, "chkCompressDB", false);
        // A fresh installation knows no map zone; the director's own starts every new UTM position.
        Type(form, "txtDefaultMapZone", QStringLiteral("33"));
        Click(form, "cmdOK");
    });
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuToolsOptions"));
    ExpectNoFaults("options");
    EXPECT_EQ(modMain::AppSettings->GetWGS84InputFormat(), 2);
}

// ---- Step 1 ---------------------------------------------------------------------------------

CompetitionMDIForm* CompetitionWalk::OpenThroughFileDialog(const QString& path, bool formulaQuestion)
{
    // The file dialog is answered with the given path. When formulaQuestion is set, the message
    // naming a formula that is not installed is answered Yes.
    m_script.Expect(QStringLiteral("QFileDialog"), [path](QWidget* window) { AnswerFileDialog(window, path); });
    if (formulaQuestion)
        m_script.ExpectMessage(QStringLiteral("Yes"), QStringLiteral("which is not installed"));
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuFileOpen"));
    // Lets the queued events run, so the new window exists before it is looked up by its path.
    Settle();
    return m_program.Window(path);
}

CompetitionMDIForm* CompetitionWalk::NewFile(const QString& name, bool catalog)
{
    // A bare file of the kind, as the template makes it, opened through File Open: for a step
    // that needs a file holding nothing yet, which no wizard makes.
    const QString path = m_program.DataFolder() + QLatin1Char('/') + name;
    // A database made straight from the templates under the program's folder, with no wizard, as a
    // catalogue or as a competition.
    VXDatabase::CDatabase db;
    db.Create(path, m_program.Folder() + QStringLiteral("/Templates"),
              catalog ? VXDatabase::enumFileCatalog : VXDatabase::enumFileCompetition);
    // A competition straight from the template names no formula; the window offers the first
    // one installed, which the competition's form then changes.
    return OpenThroughFileDialog(path, !catalog);
}

namespace {

// The wizard page that must come next, its caption ("New Catalogue 2/3") checked, and what the
// user does on it.
void ExpectPage(ModalScript& script, const char* page, const QString& caption, std::function<void(QWidget*)> fill)
{
    // The page name and caption are captured by value and fill is moved in. The caption is checked
    // before fill runs, so pages that appear in the wrong order show up as a caption mismatch.
    script.Expect(QLatin1String(page), [page, caption, fill = std::move(fill)](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), caption) << page;
        fill(window);
    });
}

// File > New and the type chooser answered with the kind of file.
void ChooseNewFileKind(ModalScript& script, bool catalog)
{
    // Checks that the chooser proposes a competition; it switches to a catalogue only when one is
    // wanted, then confirms.
    script.Expect(QStringLiteral("FileNewForm"), [catalog](QWidget* chooser) {
        EXPECT_TRUE(Child<QAbstractButton>(chooser, "optCompetition")->isChecked()) << "a competition is proposed";
        if (catalog)
            Click(chooser, "optCatalog");
        Click(chooser, "cmdOK");
    });
}

// Gives "(no box)" when the box is absent, so a comparison fails with a readable value instead of
// dereferencing null.
QString Text(QWidget* form, const char* box)
{
    auto* edit = Child<QLineEdit>(form, box);
    return edit ? edit->text() : QStringLiteral("(no box)");
}

} // namespace

// Every handler for the chooser and the wizard pages must already be registered: the one menu
// command runs through all of them before it returns.
CompetitionMDIForm* CompetitionWalk::RunNewCommand(const char* step, const QString& path)
{
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    Settle();
    ExpectNoFaults(step);
    // The wizard works in a scratch file in the data folder; after it finishes, that file must be
    // gone.
    EXPECT_FALSE(QFile::exists(m_program.DataFolder() + QStringLiteral("/__new__.mdb"))) << "no scratch file left";
    CompetitionMDIForm* window = m_program.Window(path);
    EXPECT_TRUE(window && m_program.ActiveWindow() == window) << "the new file's window is the active one";
    return window;
}

void CompetitionWalk::MakeCatalog()
{
    // The caption's "%1" takes the page number, so stem.arg(2) gives "New Catalogue 2/3".
    const QString stem = QStringLiteral("New Catalogue %1/3");
    ChooseNewFileKind(m_script, true);
    ExpectPage(m_script, "WizardCatalogStartForm", stem.arg(1), [](QWidget* page) {
        Type(page, "txtName", QStringLiteral("Alpine Club"));
        EXPECT_TRUE(Choose(page, "cboFAIClass", QStringLiteral("Class 3")));
        Type(page, "txtComment", QStringLiteral("Pilots and turnpoints of the club's valley"));
        Click(page, "cmdNext");
    });
    ExpectPage(m_script, "WizardCatalogMaintainerForm", stem.arg(2), [](QWidget* page) {
        Type(page, "txtName", QStringLiteral("Anna Größer"));
        Type(page, "txtAddress1", QStringLiteral("Dorfstraße 12"));
        Type(page, "txtZipCity", QStringLiteral("6345 Kössen"));
        Type(page, "Text1", QStringLiteral("Austria"));
        Click(page, "cmdNext");
    });
    // On the file page the maintainer remembers the e-mail address: back and forward again,
    // the name typed on the file page kept.
    ExpectPage(m_script, "WizardCatalogFileForm", stem.arg(3), [](QWidget* page) {
        EXPECT_EQ(Text(page, "txtFileName"), QStringLiteral("Alpine Club")) << "the catalogue's name proposed";
        Type(page, "txtFileName", QStringLiteral("Alpine Club Catalogue"));
        Click(page, "cmdBack");
    });
    ExpectPage(m_script, "WizardCatalogMaintainerForm", stem.arg(2), [](QWidget* page) {
        EXPECT_EQ(Text(page, "txtName"), QStringLiteral("Anna Größer"));
        Type(page, "txtEmail", QStringLiteral("anna@alpine-club.at"));
        Click(page, "cmdNext");
    });
    ExpectPage(m_script, "WizardCatalogFileForm", stem.arg(3), [](QWidget* page) {
        EXPECT_EQ(Text(page, "txtFileName"), QStringLiteral("Alpine Club Catalogue"));
        Click(page, "cmdFinish");
    });
    // The wizard names the file after the text on its file page, with ".mdb", in the data folder.
    m_catalogPath = m_program.DataFolder() + QStringLiteral("/Alpine Club Catalogue.mdb");
    m_catalog = RunNewCommand("the catalogue wizard", m_catalogPath);
    ASSERT_TRUE(m_catalog) << "the new catalogue opens in its window";
    EXPECT_EQ(m_catalog->DatabaseObject()->FileType(), VXDatabase::enumFileCatalog);
    // All seven fields come back in one string joined by "|"; the FAI class chosen as "Class 3" is
    // stored as 3.
    EXPECT_EQ(Automation::CStr(Value(*m_catalog, QStringLiteral("SELECT comName || '|' || comFAIClass || '|' || "
                                                                "comMeetDirName || '|' || comMeetDirZipCity || '|' || "
                                                                "comMeetDirCountry || '|' || comMeetDirEMail || '|' || "
                                                                "comComment FROM tblCompetition"))),
              QStringLiteral("Alpine Club|3|Anna Größer|6345 Kössen|Austria|anna@alpine-club.at|"
                             "Pilots and turnpoints of the club's valley"));
}

namespace {

// The pilot form shows a name either as a plain text box or as a combo, depending on the file; the
// text goes to whichever one is visible. If the text box is missing it goes to the combo.
void TypeVisible(QWidget* form, const char* text, const char* combo, const QString& value)
{
    QWidget* box = Child(form, text);
    Type(form, box && box->isVisible() ? text : combo, value);
}

// Clicks Next after every entry but the last, OK after the last.
void NextOrOK(QWidget* form, int i, int count)
{
    // With count 4, indexes 0, 1 and 2 click Next and index 3 clicks OK. Next keeps the same form
    // open for the following record, so one AddRecord enters the whole list.
    Click(form, i + 1 < count ? "cmdNextObject" : "cmdOK");
}

} // namespace

void CompetitionWalk::FillCatalog()
{
    // A single add form takes all four gliders in turn.
    AddRecord(m_script, *m_catalog, QStringLiteral("Glider"), [](QWidget* form) {
        for (int i = 0; i < Gliders().size(); ++i) {
            Type(form, "cboManufacturer", Gliders()[i].manufacturer);
            Type(form, "txtModel", Gliders()[i].model);
            EXPECT_TRUE(Choose(form, "cboFAIClass", QStringLiteral("Class 3")));
            NextOrOK(form, i, Gliders().size());
        }
    });
    ExpectNoFaults("gliders of the catalogue");
    // Count returns the row count of the table, so each glider typed must have become exactly one
    // row.
    EXPECT_EQ(Count(*m_catalog, QStringLiteral("tblGlider")), Gliders().size());

    AddRecord(m_script, *m_catalog, QStringLiteral("Turnpoint"), [](QWidget* form) {
        const auto& list = CatalogTurnpoints();
        for (int i = 0; i < list.size(); ++i) {
            Type(form, "txtID", list[i].id);
            Type(form, "txtName", list[i].name);
            EXPECT_TRUE(Choose(form, "cboNation", QStringLiteral("AUT")));
            // The position boxes sit inside their own child control, so they are reached through
            // it.
            QWidget* position = Child(form, "ctrlPosition");
            EXPECT_TRUE(Choose(position, "cboPositionType", QStringLiteral("Geographic")));
            TypeGeoDms(position, list[i].latitude, list[i].longitude, list[i].altitude);
            NextOrOK(form, i, list.size());
        }
    });
    ExpectNoFaults("turnpoints of the catalogue");
    // ASSERT, because the checks below look up the last turnpoint and need every row in place.
    ASSERT_EQ(Count(*m_catalog, QStringLiteral("tblTurnpoint")), CatalogTurnpoints().size());
    // The last entry is A12 at 47°48'07" N: 47 + 48/60 + 7/3600 = 47.8019444…, which the stored
    // decimal latitude must match to 1e-6.
    const TurnpointEntry& last = CatalogTurnpoints().last();
    EXPECT_NEAR(Automation::CDbl(Value(*m_catalog, QStringLiteral("SELECT trnPositionLatitudeDecimal FROM tblTurnpoint "
                                                                  "WHERE trnID = '%1'")
                                                       .arg(last.id))),
                last.latitude.degrees + last.latitude.minutes / 60.0 + last.latitude.seconds / 3600.0, 1e-6);

    AddRecord(m_script, *m_catalog, QStringLiteral("Pilot"), [](QWidget* form) {
        const auto& list = CatalogPilots();
        for (int i = 0; i < list.size(); ++i) {
            const PilotEntry& p = list[i];
            // Only the names may appear as text box or combo; the other fields always have fixed
            // boxes.
            TypeVisible(form, "txtLastName", "cboLastName", p.lastName);
            TypeVisible(form, "txtFirstName", "cboFirstName", p.firstName);
            EXPECT_TRUE(Choose(form, "cboSex", p.sex == 0 ? QStringLiteral("Male") : QStringLiteral("Female")));
            EXPECT_TRUE(Choose(form, "cboNation", p.nation)) << p.nation.toStdString();
            Type(form, "txtNumber", QString::number(p.number));
            EXPECT_TRUE(Choose(form, "cboManufacturer", Gliders()[p.glider].manufacturer));
            EXPECT_TRUE(Choose(form, "cboModel", Gliders()[p.glider].model));
            NextOrOK(form, i, list.size());
        }
    });
    ExpectNoFaults("pilots of the catalogue");
    ASSERT_EQ(Count(*m_catalog, QStringLiteral("tblPilot")), CatalogPilots().size());
    // Checks the twelve hand-written pilots, the ones carrying apostrophes and letters beyond
    // ASCII, through doPilot joined with their glider. Apostrophes in last names and glider models
    // are doubled for the SQL literal; the first names of these twelve contain none.
    for (const PilotEntry& p : CatalogPilots().mid(0, 12)) {
        EXPECT_EQ(Count(*m_catalog, QStringLiteral("doPilot WHERE pilLastName = '%1' AND pilFirstName = '%2' AND "
                                                   "gliName = '%3' AND pilNumber = %4")
                                        .arg(QString(p.lastName).replace("'", "''"), p.firstName,
                                             QString(Gliders()[p.glider].model).replace("'", "''"))
                                        .arg(p.number)),
                  1)
            << p.lastName.toStdString();
    }
}

namespace {

// The catalogue's turnpoints that the new competition takes over, marked in the wizard's picker.
const QStringList& TakenTurnpoints()
{
    // Three of the twelve catalogue IDs; the competition must end up with exactly these and no
    // others.
    static const QStringList ids = {QStringLiteral("A02"), QStringLiteral("A05"), QStringLiteral("A09")};
    return ids;
}

// Marks the turnpoints as the user does, a click with Ctrl held on each.
void MarkTurnpoints(QWidget* picker, const QStringList& ids)
{
    // ASSERT_TRUE returns from this function only, so a missing list ends the marking but not the
    // test.
    auto* list = Child<QTreeWidget>(picker, "lvwTurnpoints");
    ASSERT_TRUE(list);
    for (const QString& id : ids) {
        // Column 1 holds the turnpoint ID; exactly one match is required, so a duplicate ID also
        // fails.
        const QList<QTreeWidgetItem*> found = list->findItems(id, Qt::MatchExactly, 1);
        ASSERT_EQ(found.size(), 1) << "turnpoint " << id.toStdString() << " in the picker";
        list->scrollToItem(found.first());
        // The item is scrolled into view first, because visualItemRect is only usable for a
        // visible row. Ctrl adds each click to the selection rather than replacing it, so all
        // three end up selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(found.first()).center());
    }
    EXPECT_EQ(list->selectedItems().size(), ids.size());
}

} // namespace

void CompetitionWalk::MakeCompetition()
{
    const QString stem = QStringLiteral("New Competition %1/7");
    // Zero stands for "not found": the loop leaves it at 0 unless some installed formula is named
    // GAP, and if several are, the last one wins.
    int32_t gap = 0;
    for (const std::shared_ptr<IVXFormula>& formula : modMain::Formulas) {
        if (formula->FormulaName() == QLatin1String("GAP"))
            gap = formula->FormulaID();
    }
    ASSERT_NE(gap, 0) << "the GAP formula is installed";
    // A local copy, so the page's lambda captures the path by value and not through this.
    const QString catalog = m_catalogPath;
    ChooseNewFileKind(m_script, false);
    ExpectPage(m_script, "WizardCompetitionStartForm", stem.arg(1), [gap](QWidget* page) {
        Type(page, "txtName", QStringLiteral("Alpine Open 2026"));
        Type(page, "txtLocation", QStringLiteral("Kössen"));
        Child<QDateEdit>(page, "dtpDateFrom")->setDate(QDate(2026, 6, 1));
        Child<QDateEdit>(page, "dtpDateTo")->setDate(QDate(2026, 6, 7));
        // The formula is chosen by the key held in the item's data rather than by its shown text.
        EXPECT_TRUE(ChooseData(page, "cboFormula", gap));
        EXPECT_TRUE(Choose(page, "cboFAIClass", QStringLiteral("Class 3")));
        EXPECT_TRUE(Choose(page, "cboRange", QStringLiteral("International")));
        Type(page, "txtSponsor", QStringLiteral("Kaiserwinkl Tourism"));
        Click(page, "cmdNext");
    });
    // The formula's own page, with GAP's settings for a paraglider competition as proposed.
    ExpectPage(m_script, "WizardCompetitionForm", stem.arg(2), [](QWidget* page) { Click(page, "cmdNext"); });
    ExpectPage(m_script, "WizardCompetitionDirectorForm", stem.arg(3), [](QWidget* page) {
        Type(page, "txtName", QStringLiteral("Martina D'Angelo"));
        Type(page, "txtZipCity", QStringLiteral("6345 Kössen"));
        Type(page, "txtEmail", QStringLiteral("director@alpine-open.at"));
        Click(page, "cmdNext");
    });
    // The windows come in this order, the picker opened from the catalogue page.
    ExpectPage(m_script, "WizardCompetitionCatalogForm", stem.arg(4), [catalog](QWidget* page) {
        EXPECT_EQ(Text(page, "txtFileName"), modMain::StandardCatalogPath) << "the standard catalogue proposed";
        Type(page, "txtFileName", catalog);
        // cmdTurnpoints opens the picker modally; its handler, registered after this page's, is
        // therefore the next one taken, and Next is clicked only after the picker has closed.
        Click(page, "cmdTurnpoints");
        Click(page, "cmdNext");
    });
    m_script.Expect(QStringLiteral("WizardCompetitionTurnpointForm"), [](QWidget* picker) {
        EXPECT_TRUE(Choose(picker, "cboSort", QStringLiteral("ID")));
        MarkTurnpoints(picker, TakenTurnpoints());
        Click(picker, "cmdOK");
    });
    // A new competition asks for every pilot field; clearing the birthdate says once what is lost
    // without it.
    ExpectPage(m_script, "WizardCompetitionInputConfigForm", stem.arg(5), [](QWidget* page) {
        // All four fields start checked, and the region box is enabled because the nation is
        // asked.
        for (const char* box : {"chkNumber", "chkNation", "chkGlider", "chkBirthdate"})
            EXPECT_TRUE(Child<QCheckBox>(page, box)->isChecked()) << box;
        EXPECT_TRUE(Child<QWidget>(page, "chkRegion")->isEnabled()) << "a region once the nation is asked";
        Check(page, "chkBirthdate", false);
        Click(page, "cmdNext");
    });
    // Registered after page 5 and before page 6, matching when the message appears: after Next on
    // the page where the birthdate was cleared.
    m_script.ExpectMessage(QStringLiteral("OK"), QStringLiteral("Without the birthdate"));
    ExpectPage(m_script, "WizardCompetitionAttributesForm", stem.arg(6), [](QWidget* page) {
        Type(page, "cboAttribute1", QStringLiteral("Club"));
        Type(page, "cboAttribute2", QStringLiteral("Licence"));
        Click(page, "cmdNext");
    });
    ExpectPage(m_script, "WizardCompetitionFileForm", stem.arg(7), [](QWidget* page) {
        EXPECT_EQ(Text(page, "txtFileName"), QStringLiteral("Alpine Open 2026")) << "the competition's name proposed";
        Click(page, "cmdFinish");
    });
    // The file page proposed the competition's name, so the file is that name plus ".mdb".
    m_competitionPath = m_program.DataFolder() + QStringLiteral("/Alpine Open 2026.mdb");
    m_competition = RunNewCommand("the competition wizard", m_competitionPath);
    ASSERT_TRUE(m_competition) << "the new competition opens in its window";

    // What the pages stored, read from the file.
    EXPECT_EQ(Automation::CStr(Value(*m_competition,
                                     QStringLiteral("SELECT comName || '|' || comLocation || '|' || comFormulaID || '|' || "
                                                    "comFAIClass || '|' || comRange || '|' || comSponsor || '|' || "
                                                    "comMeetDirName || '|' || comMeetDirZipCity || '|' || comMeetDirEMail "
                                                    "FROM tblCompetition"))),
              QStringLiteral("Alpine Open 2026|Kössen|%1|3|2|Kaiserwinkl Tourism|Martina D'Angelo|6345 Kössen|"
                             "director@alpine-open.at")
                  .arg(gap));
    // Dates are stored as a whole day count from this epoch, so each stored start and end date is
    // compared with the day count from the epoch to the date set in the wizard.
    const QDate epoch(1899, 12, 30);
    EXPECT_EQ(Automation::CLng(Value(*m_competition, QStringLiteral("SELECT comDateFrom FROM tblCompetition"))),
              epoch.daysTo(QDate(2026, 6, 1)));
    EXPECT_EQ(Automation::CLng(Value(*m_competition, QStringLiteral("SELECT comDateTo FROM tblCompetition"))),
              epoch.daysTo(QDate(2026, 6, 7)));
    // Compared as QFileInfo objects rather than as strings, so a differently written path to the
    // same catalogue file still matches.
    EXPECT_EQ(QFileInfo(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT comCatalogDatabase FROM "
                                                                               "tblCompetition")))),
              QFileInfo(m_catalogPath));
    // Each flag is stored as -1 when set and 0 when cleared; three asked fields and the cleared
    // birthdate concatenate to "-1-1-10".
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT comPilotSign || comPilotNation || "
                                                                    "comPilotGlider || comPilotBirthdate FROM "
                                                                    "tblCompetition"))),
              QStringLiteral("-1-1-10"));
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT attName1 || '|' || attName2 FROM "
                                                                    "doCompetition"))),
              QStringLiteral("Club|Licence"));
    // Written back by the page, each number with a blank in place of its sign.
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT forParameter FROM doCompetition")))
                  .remove(QLatin1Char(' ')),
              modMain::Formulas.Item(QString::number(gap))->DefaultCompetitionParameter(3))
        << "GAP's settings as its page proposed them";
    // The catalogue's gliders and the turnpoints marked in the picker came along.
    EXPECT_EQ(Count(*m_competition, QStringLiteral("tblGlider")), Gliders().size());
    // group_concat over a subquery sorted by ID yields "A02,A05,A09", the same order that join
    // gives from the static list.
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT group_concat(trnID, ',') FROM (SELECT "
                                                                    "trnID FROM tblTurnpoint ORDER BY trnID)"))),
              TakenTurnpoints().join(QLatin1Char(',')));
    // The report strings are copied into the new competition along with the rest.
    EXPECT_GT(Count(*m_competition, QStringLiteral("tblReportString")), 0);
}

// ---- Step 2 ---------------------------------------------------------------------------------

namespace {

// The competition's own turnpoints: a course typed in degrees, minutes and seconds, and two in
// UTM for the free task.
const QList<TurnpointEntry>& CourseTurnpoints()
{
    // Six positions typed in degrees, minutes and seconds; T01 to T05 make the race course and the
    // remaining one is entered only as a record.
    static const QList<TurnpointEntry> list = {
        {QStringLiteral("T01"), QStringLiteral("Unterberg Launch"), Dms{47, 40, 0, u'N'}, Dms{12, 25, 0, u'E'}, 1500},
        {QStringLiteral("T02"), QStringLiteral("Kössen Start"), Dms{47, 40, 30, u'N'}, Dms{12, 24, 0, u'E'}, 600},
        {QStringLiteral("T03"), QStringLiteral("Walchsee"), Dms{47, 39, 0, u'N'}, Dms{12, 19, 0, u'E'}, 660},
        {QStringLiteral("T04"), QStringLiteral("Reit im Winkl"), Dms{47, 40, 40, u'N'}, Dms{12, 28, 20, u'E'}, 700},
        {QStringLiteral("T05"), QStringLiteral("Schwendt Goal"), Dms{47, 37, 10, u'N'}, Dms{12, 23, 50, u'E'}, 700},
        {QStringLiteral("T06"), QStringLiteral("Kirchdorf"), Dms{47, 33, 0, u'N'}, Dms{12, 26, 30, u'E'}, 640},
    };
    return list;
}

const QList<UtmTurnpointEntry>& UtmTurnpoints()
{
    // Eastings, northings, zone and altitude, in the order TypeUtm takes them; both lie in zone
    // 33, the default typed on the options form.
    static const QList<UtmTurnpointEntry> list = {
        {QStringLiteral("U01"), QStringLiteral("Hahnenkamm Launch"), 299.512, 5259.934, 33, 1650},
        {QStringLiteral("U02"), QStringLiteral("St. Johann Field"), 308.204, 5262.118, 33, 660},
    };
    return list;
}

// Doubles each apostrophe for a SQL literal: O'Brien becomes O''Brien.
QString Sql(QString text)
{
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace

// Indexes into CatalogPilots: the twelve hand-written entries, which take part in the competition.
// Position i in this list is pilot i in Flight and in the loops of EnterResults.
QList<int> CompetitionWalk::CompetitionPilots()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

// The pilot is found by last and first name together, which is unique among the forty catalogue
// entries.
int32_t CompetitionWalk::PilotKey(const PilotEntry& pilot)
{
    return Automation::CLng(Value(*m_competition, QStringLiteral("SELECT pilPk FROM tblPilot WHERE pilLastName = '%1' "
                                                                 "AND pilFirstName = '%2'")
                                                      .arg(Sql(pilot.lastName), Sql(pilot.firstName))));
}

// One row per task and pilot; the key is found through the pilot's key.
int32_t CompetitionWalk::ResultKey(int32_t task, const PilotEntry& pilot)
{
    return Automation::CLng(Value(*m_competition, QStringLiteral("SELECT resPk FROM tblResult WHERE tasPk = %1 AND "
                                                                 "pilPk = %2")
                                                      .arg(task)
                                                      .arg(PilotKey(pilot))));
}

void CompetitionWalk::EnterTurnpoints()
{
    AddRecord(m_script, *m_competition, QStringLiteral("Turnpoint"), [](QWidget* form) {
        // Eight records in all (six geographic, two UTM). i is shared across both loops, so only
        // the eighth record clicks OK.
        const int count = CourseTurnpoints().size() + UtmTurnpoints().size();
        int i = 0;
        for (const TurnpointEntry& tp : CourseTurnpoints()) {
            Type(form, "txtID", tp.id);
            Type(form, "txtName", tp.name);
            QWidget* position = Child(form, "ctrlPosition");
            EXPECT_TRUE(Choose(position, "cboPositionType", QStringLiteral("Geographic")));
            TypeGeoDms(position, tp.latitude, tp.longitude, tp.altitude);
            NextOrOK(form, i++, count);
        }
        for (const UtmTurnpointEntry& tp : UtmTurnpoints()) {
            Type(form, "txtID", tp.id);
            Type(form, "txtName", tp.name);
            QWidget* position = Child(form, "ctrlPosition");
            EXPECT_TRUE(Choose(position, "cboPositionType", QStringLiteral("UTM")));
            TypeUtm(position, tp.eastings, tp.northings, tp.zone, tp.altitude);
            NextOrOK(form, i++, count);
        }
    });
    ExpectNoFaults("turnpoints of the competition");
    // 3 turnpoints taken from the catalogue, plus 6 geographic and 2 UTM, makes 11 rows.
    ASSERT_EQ(Count(*m_competition, QStringLiteral("tblTurnpoint")),
              TakenTurnpoints().size() + CourseTurnpoints().size() + UtmTurnpoints().size());
    for (const TurnpointEntry& tp : CourseTurnpoints()) {
        const QString where = QStringLiteral(" FROM tblTurnpoint WHERE trnID = '%1'").arg(tp.id);
        EXPECT_NEAR(Automation::CDbl(Value(*m_competition, "SELECT trnPositionLatitudeDecimal" + where)),
                    tp.latitude.degrees + tp.latitude.minutes / 60.0 + tp.latitude.seconds / 3600.0, 1e-6)
            << tp.id.toStdString();
        EXPECT_NEAR(Automation::CDbl(Value(*m_competition, "SELECT trnPositionLongitudeDecimal" + where)),
                    tp.longitude.degrees + tp.longitude.minutes / 60.0 + tp.longitude.seconds / 3600.0, 1e-6)
            << tp.id.toStdString();
    }
    for (const UtmTurnpointEntry& tp : UtmTurnpoints()) {
        const QString where = QStringLiteral(" FROM tblTurnpoint WHERE trnID = '%1'").arg(tp.id);
        // A UTM turnpoint keeps its type and its eastings exactly as typed, and also gets a WGS84
        // latitude; a value above 47 shows that the conversion took place.
        EXPECT_EQ(Automation::CStr(Value(*m_competition, "SELECT trnPositionType" + where)), QStringLiteral("UTM"));
        EXPECT_DOUBLE_EQ(Automation::CDbl(Value(*m_competition, "SELECT trnPositionEastings" + where)), tp.eastings);
        EXPECT_GT(Automation::CDbl(Value(*m_competition, "SELECT trnPositionLatitudeDecimal" + where)), 47.0)
            << "the WGS84 copy of a UTM position";
    }
}

void CompetitionWalk::TakePilotsFromCatalog()
{
    const QList<int> chosen = CompetitionPilots();
    AddRecord(m_script, *m_competition, QStringLiteral("Pilot"), [chosen](QWidget* form) {
        for (int i = 0; i < chosen.size(); ++i) {
            const PilotEntry& p = CatalogPilots()[chosen[i]];
            // Typing a name into the combos picks the catalogue pilot, and the form fills the rest
            // from it; the number box showing the catalogue number proves it did.
            Type(form, "cboLastName", p.lastName);
            Type(form, "cboFirstName", p.firstName);
            EXPECT_EQ(Child<QLineEdit>(form, "txtNumber")->text(), QString::number(p.number))
                << "taken from the catalogue: " << p.lastName.toStdString();
            NextOrOK(form, i, chosen.size());
        }
    });
    ExpectNoFaults("pilots from the catalogue");
    // One row per chosen pilot; ASSERT, because the per-pilot checks below look each one up by
    // key.
    ASSERT_EQ(Count(*m_competition, QStringLiteral("tblPilot")), chosen.size());
    for (int index : chosen) {
        const PilotEntry& p = CatalogPilots()[index];
        SCOPED_TRACE(p.lastName.toStdString());
        const QString where = QStringLiteral(" FROM doPilot WHERE pilPk = %1").arg(PilotKey(p));
        // The nation, the glider and the sex come from the catalogue, since none of them were
        // typed here.
        EXPECT_EQ(Automation::CStr(Value(*m_competition, "SELECT natCode3" + where)), p.nation);
        EXPECT_EQ(Automation::CStr(Value(*m_competition, "SELECT gliName" + where)), Gliders()[p.glider].model);
        EXPECT_EQ(Automation::CLng(Value(*m_competition, "SELECT pilSex" + where)), p.sex);
    }
}

namespace {

// One course turnpoint: its ID, the entry chosen in the time gate list and an optional radius as
// text; a null radius leaves the editor's own value.
struct CourseStep {
    const char* id;
    const char* gate; // entry of the time gate list
    const char* radius;
};

// Sets the task's fields, then adds the course one turnpoint at a time. Each turnpoint editor's
// handler is registered before cmdAddTurnpoint opens it, so they are taken in course order.
void FillTask(ModalScript& script, QWidget* form, const QString& name, const QDate& date, const char* type,
              const char* scoring, const char* positionType, const QList<CourseStep>& course)
{
    Type(form, "txtName", name);
    Child<QDateEdit>(form, "dtpDate")->setDate(date);
    EXPECT_TRUE(Choose(form, "cboType", QLatin1String(type)));
    EXPECT_TRUE(Choose(form, "cboScoring", QLatin1String(scoring)));
    // A null position type leaves the box untouched, for a task whose list is closed.
    if (positionType)
        EXPECT_TRUE(Choose(form, "cboPositionType", QLatin1String(positionType)));
    for (const CourseStep& step : course) {
        script.Expect(QStringLiteral("TaskTurnpointForm"), [step](QWidget* editor) {
            EXPECT_TRUE(Choose(editor, "cboID", QLatin1String(step.id) + QLatin1Char(' '))) << step.id;
            EXPECT_TRUE(Choose(editor, "cboTime", QLatin1String(step.gate)));
            if (step.radius)
                Type(editor, "dblDistance", QLatin1String(step.radius));
            Click(editor, "cmdOK");
        });
        Click(form, "cmdAddTurnpoint");
    }
}

} // namespace

void CompetitionWalk::EnterTasks()
{
    AddRecord(m_script, *m_competition, QStringLiteral("Task"), [this](QWidget* form) {
        // The race course is T01 to T05, with the start gate on T02 (radius 5) and the end of the
        // speed section on T05 (radius 0.4).
        FillTask(m_script, form, QStringLiteral("Race to Schwendt"), QDate(2026, 6, 1), "Race to goal",
                 "Computed", "Geographic",
                 {{"T01", "No gate", nullptr}, {"T02", "Start", "5"}, {"T03", "No gate", nullptr},
                  {"T04", "No gate", nullptr}, {"T05", "End", "0.4"}});
        EXPECT_TRUE(Choose(form, "cboStartMethod", QStringLiteral("Air start")));
        Type(form, "txtSSOpen", QStringLiteral("12:00:00"));
        Type(form, "txtSSClose", QStringLiteral("13:00:00"));
        Type(form, "txtESClose", QStringLiteral("18:00:00"));
        // Registered before cmdNextObject, which raises this message while the race is being
        // stored.
        m_script.ExpectMessage(QStringLiteral("OK"), QStringLiteral("Every pilot of a race starts"));
        Click(form, "cmdNextObject");
        FillTask(m_script, form, QStringLiteral("Free Flight Day"), QDate(2026, 6, 2), "Free distance", "Computed",
                 "UTM", {{"U01", "No gate", nullptr}});
        Click(form, "cmdNextObject");
        // A task scored directly has no course: its list and position type are closed.
        FillTask(m_script, form, QStringLiteral("Judged Day"), QDate(2026, 6, 3), "Race to goal", "Scores entered",
                 nullptr, {});
        Click(form, "cmdOK");
    });
    ExpectNoFaults("tasks");
    ASSERT_EQ(Count(*m_competition, QStringLiteral("tblTask")), 3);
    // Gets a task's key by its name; the three names are distinct, so each lookup finds one row.
    const auto task = [this](const char* name) {
        return Automation::CLng(Value(*m_competition,
                                      QStringLiteral("SELECT tasPk FROM tblTask WHERE tasName = '%1'").arg(QLatin1String(name))));
    };
    m_race = task("Race to Schwendt");
    m_free = task("Free Flight Day");
    m_direct = task("Judged Day");
    // The list choices are stored as codes: "Race to goal", "Computed" and "Geographic" read back
    // as RACE COMPUTE GEO.
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT tasTaskType || ' ' || tasResultsType || ' ' "
                                                                    "|| tasPositionType FROM tblTask WHERE tasPk = %1")
                                                         .arg(m_race))),
              QStringLiteral("RACE COMPUTE GEO"));
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT tasTaskType || ' ' || tasPositionType FROM "
                                                                    "tblTask WHERE tasPk = %1")
                                                         .arg(m_free))),
              QStringLiteral("FREE UTM"));
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT tasResultsType FROM tblTask WHERE tasPk = %1")
                                                         .arg(m_direct))),
              QStringLiteral("DIRECT"));
    // One tblTaskTurnpoint row per course step, five for the race.
    EXPECT_EQ(Count(*m_competition, QStringLiteral("tblTaskTurnpoint WHERE tasPk = %1").arg(m_race)), 5);
    EXPECT_GT(Automation::CDbl(Value(*m_competition, QStringLiteral("SELECT tasDistance FROM tblTask WHERE tasPk = %1")
                                                         .arg(m_race))),
              10.0);
    // Adding a task creates result rows by itself: 3 tasks times 12 pilots gives 36 rows, before
    // any result has been entered.
    EXPECT_EQ(Count(*m_competition, QStringLiteral("tblResult")), 3 * CompetitionPilots().size())
        << "every pilot has a result row in every task";
}

// ---- Step 3 ---------------------------------------------------------------------------------

namespace {

// One flight of the race as the result entry form takes it.
struct Flight {
    // An index into CompetitionPilots(), not into the catalogue.
    int pilot;          // index into the competition's pilots
    int status;         // PilotResultForm's status entry
    int reached;        // turnpoint number reached, -1 for none
    const char* finish; // end of speed section
    Dms latitude;       // landing, for a pilot landed out
    Dms longitude;
    const char* penaltyType; // entry of the penalty type list, or none
    const char* penalty;
};

// Positions in the status list of the result form; kLO and kGOAL are also compared against
// f.status and the form's index.
constexpr int kNYP = 0, kABS = 1, kDNF = 2, kLO = 3, kGOAL = 4;
// The pilot whose race result comes from the GPS evaluation program.
constexpr int kGpsPilot = 10;

const QList<Flight>& RaceFlights()
{
    // Four GOAL (pilots 0 to 3), five LO (4, 5, 6, 7 and 11), one DNF and one ABS, the counts
    // checked after entry. Only pilot 6 has the "Points" penalty of 50, which is stored as type 1
    // with value 50.
    static const QList<Flight> flights = {
        {0, kGOAL, 4, "14:10:00", {}, {}, "%", "10"},
        {1, kGOAL, 4, "14:25:00", {}, {}, nullptr, nullptr},
        {2, kGOAL, 4, "14:40:00", {}, {}, nullptr, nullptr},
        {3, kGOAL, 4, "15:05:30", {}, {}, nullptr, nullptr},
        {4, kLO, 3, nullptr, Dms{47, 39, 50, u'N'}, Dms{12, 26, 40, u'E'}, nullptr, nullptr},
        {5, kLO, 2, nullptr, Dms{47, 39, 20, u'N'}, Dms{12, 22, 10, u'E'}, nullptr, nullptr},
        {6, kLO, 3, nullptr, Dms{47, 38, 30, u'N'}, Dms{12, 25, 0, u'E'}, "Points", "50"},
        {7, kLO, 1, nullptr, Dms{47, 40, 10, u'N'}, Dms{12, 22, 30, u'E'}, nullptr, nullptr},
        {8, kDNF, -1, nullptr, {}, {}, nullptr, nullptr},
        {9, kABS, -1, nullptr, {}, {}, nullptr, nullptr},
        {11, kLO, 1, nullptr, Dms{47, 40, 20, u'N'}, Dms{12, 23, 0, u'E'}, nullptr, nullptr},
    };
    return flights;
}

// Sets one flight on the open result form, in the order a user would: status first, since the form
// adjusts the other boxes to it.
void FillFlight(QWidget* form, const Flight& f)
{
    auto* status = Child<QComboBox>(form, "cboStatus");
    ASSERT_TRUE(status);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand for the form to react.
    status->setCurrentIndex(f.status);
    emit status->activated(f.status);
    // For GOAL the form picks the reached turnpoint itself, and it must be the last one, 4; for
    // other statuses it is chosen, unless reached is -1.
    if (f.status == kGOAL)
        EXPECT_EQ(Child<QComboBox>(form, "cboReached")->currentData().toInt(), f.reached) << "goal is the last turnpoint";
    else if (f.reached >= 0)
        EXPECT_TRUE(ChooseData(form, "cboReached", f.reached)) << "reached " << f.reached;
    if (f.finish)
        Type(form, "txtFinish", QLatin1String(f.finish));
    if (f.status == kLO)
        TypeGeoDms(Child(form, "ctrlPosition"), f.latitude, f.longitude, -1);
    // Both the penalty type and its value, or neither.
    if (f.penaltyType) {
        EXPECT_TRUE(Choose(form, "cboPenaltyType", QLatin1String(f.penaltyType)));
        Type(form, "txtPenaltyValue", QLatin1String(f.penalty));
    }
}

} // namespace

void CompetitionWalk::EnterResults()
{
    const QList<int> pilots = CompetitionPilots();
    // The race through the result entry form, one form a flight.
    for (const Flight& f : RaceFlights()) {
        const PilotEntry& p = CatalogPilots()[pilots[f.pilot]];
        SCOPED_TRACE(p.lastName.toStdString());
        // The result node of a task is named "Result" plus the task's key, and the record is the
        // pilot's result row.
        EditRecord(m_script, *m_competition, QStringLiteral("Result%1").arg(m_race), ResultKey(m_race, p),
                   [f](QWidget* form) {
                       EXPECT_EQ(form->objectName(), QStringLiteral("PilotResultForm"));
                       FillFlight(form, f);
                       Click(form, "cmdOK");
                   });
        ExpectNoFaults("a race result");
    }
    // Ends in "AND " so that each check below appends just its own condition.
    const QString race = QStringLiteral("doResult WHERE tasPk = %1 AND ").arg(m_race);
    EXPECT_EQ(Count(*m_competition, race + QStringLiteral("resStatus = 'GOAL'")), 4);
    EXPECT_EQ(Count(*m_competition, race + QStringLiteral("resStatus = 'LO' AND resPositionLatitudeDecimal > 47")), 5);
    EXPECT_EQ(Count(*m_competition, race + QStringLiteral("resStatus = 'DNF'")), 1);
    EXPECT_EQ(Count(*m_competition, race + QStringLiteral("resStatus = 'ABS'")), 1);
    EXPECT_EQ(Count(*m_competition, race + QStringLiteral("resPenaltyType = 1 AND resPenaltyValue = 50")), 1);

    // One flight from the GPS evaluation program, a stand-in that answers with a goal flight.
    const QString folder = m_program.Folder() + QStringLiteral("/gps tools");
    // The program is written into the program's folder, in a folder whose name, like the file's
    // own, contains a blank.
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/gps eval.sh");
    {
        // The written script puts its answer in the file named by its second argument, one
        // key=value line each, ended by CR LF. While a file "bad" lies beside it, it deletes that
        // file and answers once with map zone 99; every later run answers GOAL with a finish time.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Once, while a file "bad" is beside it, a landing in a zone that does not exist.
        script.write("#!/bin/sh\nhere=$(dirname \"$0\")\n"
                     "if [ -f \"$here/bad\" ]; then rm \"$here/bad\"; printf 'resStatus=LO\\r\\nresTurnpointsReached=1\\r\\n"
                     "resPositionType=UTM\\r\\nresPositionMapZone=99\\r\\nresComment=Bad\\r\\n' > \"$2\"; exit 0; fi\n"
                     "printf 'resStatus=GOAL\\r\\nresTurnpointsReached=4\\r\\nresESTime=14:55:00\\r\\n"
                     "resComment=From the logger\\r\\n' > \"$2\"\n");
    }
    // The owner needs execute permission for the program to run it.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    modMain::AppSettings->SaveGPSPath(program);
    modMain::AppSettings->SetGPSTimeout(20000);
    const PilotEntry& gpsPilot = CatalogPilots()[pilots[kGpsPilot]];
    // An output the form's boxes would refuse is refused whole, and the result stays as it was.
    {
        // Only the file's existence matters; it is created empty and closed at once.
        QFile bad(folder + QStringLiteral("/bad"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    }
    // COALESCE turns a null comment or map zone into "-", so the string can be compared before and
    // after.
    const QString storedSql = QStringLiteral("SELECT resStatus || ' ' || COALESCE(resComment, '-') || ' ' || "
                                             "COALESCE(resPositionMapZone, '-') FROM tblResult WHERE resPk = %1")
                                  .arg(ResultKey(m_race, gpsPilot));
    const QString stored = Automation::CStr(Value(*m_competition, storedSql));
    EditRecord(m_script, *m_competition, QStringLiteral("Result%1").arg(m_race), ResultKey(m_race, gpsPilot),
               [this](QWidget* form) {
                   const int status = Child<QComboBox>(form, "cboStatus")->currentIndex();
                   // The refusal names the field it could not take; Pending() being 0 after the
                   // click shows that this message was taken.
                   m_script.ExpectMessage(QStringLiteral("OK"), QStringLiteral("resPositionMapZone"));
                   Click(form, "cmdGPS");
                   EXPECT_EQ(m_script.Pending(), 0) << "the refusal was shown";
                   EXPECT_EQ(Child<QComboBox>(form, "cboStatus")->currentIndex(), status);
                   Click(form, "cmdOK");
               });
    ExpectNoFaults("a GPS output the form refuses");
    // The refused output changed nothing in the file: the row reads as it did before.
    EXPECT_EQ(Automation::CStr(Value(*m_competition, storedSql)), stored);
    // The second run finds no "bad" file, so the answer is the goal flight, which the form takes
    // and stores on OK.
    EditRecord(m_script, *m_competition, QStringLiteral("Result%1").arg(m_race), ResultKey(m_race, gpsPilot),
               [](QWidget* form) {
                   Click(form, "cmdGPS");
                   EXPECT_EQ(Child<QComboBox>(form, "cboStatus")->currentIndex(), kGOAL);
                   Click(form, "cmdOK");
               });
    ExpectNoFaults("the GPS exchange");
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT resStatus || ' ' || resComment FROM tblResult "
                                                                    "WHERE resPk = %1")
                                                         .arg(ResultKey(m_race, gpsPilot)))),
              QStringLiteral("GOAL From the logger"));

    // The free task: landings in UTM, one pilot did not fly, one was absent.
    for (int i = 0; i < pilots.size(); ++i) {
        const PilotEntry& p = CatalogPilots()[pilots[i]];
        SCOPED_TRACE(p.lastName.toStdString());
        EditRecord(m_script, *m_competition, QStringLiteral("Result%1").arg(m_free), ResultKey(m_free, p),
                   [i](QWidget* form) {
                       auto* status = Child<QComboBox>(form, "cboStatus");
                       // Pilot index 10 did not fly and index 11 was absent; the other ten landed
                       // out.
                       const int entry = i == 10 ? kDNF : i == 11 ? kABS : kLO;
                       status->setCurrentIndex(entry);
                       emit status->activated(entry);
                       if (entry == kLO) {
                           ChooseData(form, "cboReached", 0);
                           QWidget* position = Child(form, "ctrlPosition");
                           EXPECT_TRUE(Choose(position, "cboPositionType", QStringLiteral("UTM")));
                           // Example: i = 0 lands at 301.0 / 5262.0 and i = 9 at 323.5 / 5268.3.
                           // All ten eastings are above 300, which the count after the loop relies
                           // on.
                           TypeUtm(position, 301.0 + 2.5 * i, 5262.0 + 0.7 * i, 33, -1);
                       }
                       Click(form, "cmdOK");
                   });
        ExpectNoFaults("a free flight");
    }
    EXPECT_EQ(Count(*m_competition, QStringLiteral("doResult WHERE tasPk = %1 AND resStatus = 'LO' AND "
                                                   "resPositionEastings > 300")
                                        .arg(m_free)),
              10);

    // The directly scored task through the direct score form.
    for (int i = 0; i < pilots.size(); ++i) {
        const PilotEntry& p = CatalogPilots()[pilots[i]];
        EditRecord(m_script, *m_competition, QStringLiteral("Result%1").arg(m_direct), ResultKey(m_direct, p),
                   [i](QWidget* form) {
                       EXPECT_EQ(form->objectName(), QStringLiteral("PilotResultScoreForm"));
                       auto* status = Child<QComboBox>(form, "cboStatus");
                       // In this form's status list, index 1 is chosen for pilot 11 and index 3
                       // for everyone else.
                       const int entry = i == 11 ? 1 : 3;
                       status->setCurrentIndex(entry);
                       emit status->activated(entry);
                       if (entry == 3)
                           Type(form, "txtScore", QString::number(950 - 37 * i));
                       Click(form, "cmdOK");
                   });
        ExpectNoFaults("a direct score");
    }
    EXPECT_EQ(Count(*m_competition, QStringLiteral("doResult WHERE tasPk = %1 AND resDirectScore > 0").arg(m_direct)), 11);
}

// ---- Step 4 ---------------------------------------------------------------------------------

namespace {

// Runs the pdftotext tool with -layout, which keeps the columns of a row on one line, and "-",
// which writes to standard output. Gives an empty string if the tool has not finished within 30
// seconds.
QString RunPdfToText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Example: "<tr><td>1</td><td>12</td></tr>" becomes "1   12   " on a line of its own; only then is
// each line read as HTML, which resolves entities such as &amp;.
QString HtmlText(QString html)
{
    // The text a browser shows, one table row a line: cells apart, tags dropped, entities
    // resolved by Qt's own HTML reader.
    html.replace(QStringLiteral("</td>"), QStringLiteral("   ")).replace(QStringLiteral("</th>"), QStringLiteral("   "));
    html.replace(QStringLiteral("</tr>"), QStringLiteral("\n"));
    // Drops every tag left once the cell and row ends are replaced.
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QStringList lines = html.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = QTextDocumentFragment::fromHtml(line).toPlainText();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The formula is looked up by its key as a string, and Exists is checked before Item. A formula
// name containing "SAHPA" counts.
bool CompetitionWalk::ScoredBySahpa() const
{
    const QString formula = QString::number(m_competition->DatabaseObject()->CompetitionFormulaID());
    return modMain::Formulas.Exists(formula)
           && modMain::Formulas.Item(formula)->FormulaName().contains(QLatin1String("SAHPA"));
}

// Answers the preview window. When a PDF path is given, a file dialog handler is registered before
// actSavePdf is triggered, since the dialog opens inside that call; the preview is rejected in
// either case.
void CompetitionWalk::ExpectPreview(const QString& pdf)
{
    m_script.Expect(QStringLiteral("ReportKit::PreviewWindow"), [this, pdf](QWidget* preview) {
        if (!pdf.isEmpty()) {
            m_script.Expect(QStringLiteral("QFileDialog"), [pdf](QWidget* window) { AnswerFileDialog(window, pdf); });
            QAction* save = preview->findChild<QAction*>(QStringLiteral("actSavePdf"));
            ASSERT_TRUE(save);
            save->trigger();
        }
        qobject_cast<QDialog*>(preview)->reject();
    });
}

// With VX_WALK_TRACE set, each PDF's text is logged, to see what the report checks read.
QString CompetitionWalk::PdfText(const QString& pdf)
{
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    const QString text = RunPdfToText(pdf);
    if (qEnvironmentVariableIsSet("VX_WALK_TRACE"))
        qInfo("%s:\n%s", qPrintable(pdf), qPrintable(text));
    return text;
}

QString CompetitionWalk::ScoreTask(int32_t task, const QString& pdfName)
{
    // An empty name asks for the preview only, with no PDF. An old PDF of the same name is removed
    // first, so the file checked afterwards comes from this run.
    const QString pdf = pdfName.isEmpty() ? QString() : m_program.OutputFolder() + QLatin1Char('/') + pdfName;
    if (!pdf.isEmpty())
        QFile::remove(pdf);
    // Score Task: the scoring dialog on the task, all pilots, shown as preview.
    m_script.Expect(QStringLiteral("ScoringForm"), [task](QWidget* form) {
        auto* tasks = Child<QTreeWidget>(form, "lvwScoreTasks");
        // Column 0 of the task list holds the task key; the matching row is made current.
        for (int i = 0; i < tasks->topLevelItemCount(); ++i) {
            if (tasks->topLevelItem(i)->text(0).toInt() == task)
                tasks->setCurrentItem(tasks->topLevelItem(i));
        }
        EXPECT_TRUE(Choose(form, "cboOutputTo", QStringLiteral("Preview")));
        Click(form, "cmdOK");
    });
    // A task of directly entered scores is never refused; only computed tasks depend on the
    // formula.
    const bool computed =
        Automation::CStr(Value(*m_competition, QStringLiteral("SELECT tasResultsType FROM tblTask WHERE tasPk = %1")
                                                   .arg(task))) != QLatin1String("DIRECT");
    // Without an Advanced or Sports pilot SAHPA cannot score the task: the list is not put out,
    // and the one message says why.
    const bool refused = computed && ScoredBySahpa();
    // A refused task gets its message instead of a preview, and its result is an empty string.
    if (refused)
        m_script.ExpectMessage(QStringLiteral("OK"), QStringLiteral("SAHPA cannot score the task"));
    else
        ExpectPreview(pdf);
    // The task's result node must be selected, and Score Task enabled for it, before the command
    // runs.
    m_competition->SelectNode(QStringLiteral("Result%1").arg(task));
    EXPECT_TRUE(m_program.Frame().findChild<QAction*>(QStringLiteral("mnuEditScoreTask"))->isEnabled());
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuEditScoreTask"));
    return pdf.isEmpty() || refused ? QString() : PdfText(pdf);
}

// teams is 0 for no teams, 1 for teams of three per nation over the competition, 2 for the best
// three of each nation in each task.
QString CompetitionWalk::ScoreCompetition(int teams, const QString& pdfName)
{
    // The competition's PDF is always saved; a stale one of the same name is removed first.
    const QString pdf = m_program.OutputFolder() + QLatin1Char('/') + pdfName;
    QFile::remove(pdf);
    // Score Competition: every task, teams by nation of three pilots over the competition (1)
    // or over each task (2), or none (0).
    m_script.Expect(QStringLiteral("ScoringForm"), [teams](QWidget* form) {
        Check(form, "chkTeams", teams != 0);
        if (teams) {
            EXPECT_TRUE(Choose(form, "cboTeams", QStringLiteral("Nation")));
            Type(form, "txtPilotsPerTeam", QStringLiteral("3"));
            Check(form, "chkBestPilotsPerTask", teams == 2);
        }
        EXPECT_TRUE(Choose(form, "cboOutputTo", QStringLiteral("Preview")));
        Click(form, "cmdOK");
    });
    ExpectPreview(pdf);
    // Score Competition acts on the competition node.
    m_competition->SelectNode(QStringLiteral("Competition"));
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuEditScoreCompetition"));
    return PdfText(pdf);
}

// Builds the report entry in code and exports it to HTML through the export module, without going
// through the menus. The parameter names every task for the competition, or just the one task; the
// formula is the competition's current one.
QString CompetitionWalk::ExportHtml(bool competition, int32_t task, const QString& fileName)
{
    const QString target = m_program.OutputFolder() + QLatin1Char('/') + fileName;
    auto entry = std::make_shared<CReport>();
    entry->setContent(competition ? QStringLiteral("CompetitionResult") : QStringLiteral("TaskResult"));
    entry->setParameter(competition ? QStringLiteral("TaskList=;PilotFilter=;")
                                    : QStringLiteral("TaskList=%1;PilotFilter=;").arg(task));
    entry->setTitle(QStringLiteral("Results"));
    entry->setStatus(QStringLiteral("Official"));
    const QString formula = QString::number(m_competition->DatabaseObject()->CompetitionFormulaID());
    entry->setFormulaID(m_competition->DatabaseObject()->CompetitionFormulaID());
    auto exporter = Com::QueryInterface<IVXExport>(
        Com::Module::Load(m_program.Folder() + QStringLiteral("/VXExport.so"))->CreateObject(QStringLiteral("CMain")),
        QStringLiteral("VXExport.CMain"));
    // The export reports its progress to this form, shown over the main frame while the export
    // runs.
    ProgressForm progress(&m_program.Frame());
    progress.show();
    exporter->ExportReport(m_competition->DatabaseObject()->DatabaseObject(), modMain::Formulas.Item(formula), entry, 2,
                           modMain::ReportTemplatesFolder +
                               (competition ? QStringLiteral("/CompetitionResult.htm") : QStringLiteral("/TaskResult.htm")),
                           target, &progress);
    // The exported file is read back as UTF-8 text; an empty string results if it was not written.
    QFile file(target);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << target.toStdString();
    return QString::fromUtf8(file.readAll());
}

void CompetitionWalk::ExpectReportMatchesFile(const QString& text, int32_t task, bool html)
{
    VXDatabase::CDatabase& db = *m_competition->DatabaseObject();
    IVXFormula& formula = *modMain::Formulas.Item(QString::number(db.CompetitionFormulaID()));
    // HTML is first turned into lines of text, so both formats are matched the same way.
    QStringList lines = (html ? HtmlText(text) : text).split(QLatin1Char('\n'));
    // The pilots' lines stand under the result table's heading ("Place No. ...", "Pl. No. ..."):
    // the statistics under a task name its best pilots too.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].simplified();
        if (line.startsWith(QLatin1String("Pl")) && line.contains(QLatin1String(" No. "))) {
            lines = lines.mid(i);
            break;
        }
    }
    for (int index : CompetitionPilots()) {
        const PilotEntry& p = CatalogPilots()[index];
        SCOPED_TRACE(p.lastName.toStdString());
        // For a task, the place, score and status of the pilot's result. For the competition the
        // status is the fixed 'x', so no pilot is skipped.
        const QString sql = task ? QStringLiteral("SELECT resPlace, resScore, resStatus FROM tblResult WHERE tasPk = %1 "
                                                  "AND pilPk = %2")
                                       .arg(task)
                                       .arg(PilotKey(p))
                                 : QStringLiteral("SELECT pilCompetitionPlace, pilCompetitionScore, 'x' FROM tblPilot "
                                                  "WHERE pilPk = %1")
                                       .arg(PilotKey(p));
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot);
        const Variant place = rs.Fields(0).Value();
        const Variant score = rs.Fields(1).Value();
        const QString status = Automation::CStr(rs.Fields(2).Value());
        rs.Close();
        // Absent pilots and those not yet placed get no line in the report.
        if (status == QLatin1String("ABS") || status == QLatin1String("NYP"))
            continue;
        const QString name = p.lastName;
        // The first line containing the last name is taken; the twelve last names are distinct.
        const QStringList found = lines.filter(name);
        ASSERT_FALSE(found.isEmpty()) << "the pilot is missing from:\n" << text.toStdString();
        const QString line = found.first();
        ASSERT_FALSE(place.IsNull()) << "no place stored";
        // The score as the report rounds it, among the numbers of the pilot's line.
        const double shown = formula.RoundValue(Automation::CDbl(score), task ? enumRoundTaskScore : enumRoundCompetitionScore);
        // The place must be the first number on the line, after any blanks; \b keeps place 1 from
        // matching a line that begins with 12.
        const QRegularExpression placeFirst(QStringLiteral("^\\s*%1\\b").arg(Automation::CLng(place)));
        EXPECT_TRUE(placeFirst.match(line).hasMatch()) << "place " << Automation::CLng(place) << " in: " << line.toStdString();
        bool scoreSeen = false;
        // Takes whole numbers only: no letter, digit, dot or colon may touch them, so "14:10:00"
        // yields nothing and "12.5" is read as one value. A comma is allowed as decimal separator
        // and is read as a point.
        const QRegularExpression number(QStringLiteral("(?<![\\w.:])\\d+(?:[.,]\\d+)?(?![\\w.:])"));
        for (auto it = number.globalMatch(line); it.hasNext();) {
            const double value = QString(it.next().captured()).replace(u',', u'.').toDouble();
            // Some number on the line must equal the rounded score to within 1e-9.
            scoreSeen = scoreSeen || std::abs(value - shown) < 1e-9;
        }
        EXPECT_TRUE(scoreSeen) << "score " << shown << " in: " << line.toStdString();
    }
}

void CompetitionWalk::ExpectTeamsMatchFile(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    Dao::Recordset rs = m_competition->DatabaseObject()->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT temPlace, temName, temScore FROM tblTeamScoring ORDER BY temPlace"), Dao::dbOpenSnapshot);
    int teamRows = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++teamRows) {
        // Each stored team must appear as a line holding only its place, name and rounded score.
        // For example, place 2 with score 1499.5 is matched with 1500 after qRound.
        const QRegularExpression row(QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s*$")
                                         .arg(Automation::CLng(rs.Fields(0).Value()))
                                         .arg(Automation::CStr(rs.Fields(1).Value()))
                                         .arg(qRound(Automation::CDbl(rs.Fields(2).Value()))));
        EXPECT_FALSE(lines.filter(row).isEmpty()) << row.pattern().toStdString() << " in:\n" << text.toStdString();
    }
    rs.Close();
    // The twelve pilots are six AUT and six DEU, so there is one team for each nation.
    EXPECT_EQ(teamRows, 2) << "one team a nation";
}

void CompetitionWalk::ScoreAndReport()
{
    for (int32_t task : {m_race, m_free, m_direct}) {
        SCOPED_TRACE(task);
        const QString pdf = ScoreTask(task, QStringLiteral("Task %1.pdf").arg(task));
        ExpectNoFaults("scoring a task");
        // After scoring, every result except those of absent and not-yet-placed pilots has a
        // place.
        EXPECT_EQ(Count(*m_competition, QStringLiteral("tblResult WHERE tasPk = %1 AND resPlace IS NULL AND resStatus "
                                                       "NOT IN ('ABS', 'NYP')")
                                            .arg(task)),
                  0)
            << "every pilot who flew or did not is placed";
        // The same stored places and scores are checked in the PDF preview and in the HTML export
        // of the same task.
        ExpectReportMatchesFile(pdf, task, false);
        ExpectReportMatchesFile(ExportHtml(false, task, QStringLiteral("Task %1.htm").arg(task)), task, true);
    }
    // Scored without teams first, so the pilots' standings are checked on their own.
    ExpectReportMatchesFile(ScoreCompetition(0, QStringLiteral("Competition.pdf")), 0, false);
    ExpectNoFaults("scoring the competition");
    ExpectReportMatchesFile(ExportHtml(true, 0, QStringLiteral("Competition.htm")), 0, true);
    // The same competition is scored again with each team mode, and the stored team rows are
    // checked against each PDF.
    for (int teams : {1, 2}) {
        SCOPED_TRACE(teams == 1 ? "teams per competition" : "teams per task");
        const QString text = ScoreCompetition(teams, QStringLiteral("Teams %1.pdf").arg(teams));
        ExpectNoFaults("scoring the teams");
        ExpectTeamsMatchFile(text);
    }
}

// ---- Step 5 ---------------------------------------------------------------------------------

void CompetitionWalk::ChangeFormulas()
{
    // Each formula is set in turn through the file properties, and every task is scored under it;
    // GAP comes last, which brings back the formula the competition began with.
    for (const char* name : {"OzGap", "GAP/DHV", "PWC", "SAHPA", "GAP"}) {
        SCOPED_TRACE(name);
        EditFileProperties(m_script, *m_competition, [this, name](QWidget* form) {
            EXPECT_TRUE(Choose(form, "cboFormula", QLatin1String(name)));
            Click(form, "cmdOK");
        });
        ExpectNoFaults("formula change");
        for (int32_t task : {m_race, m_free, m_direct}) {
            // Only the race gets a PDF, named after the formula with "/" removed: "GAP/DHV" gives
            // "Race GAPDHV.pdf". The other tasks are scored to a preview only.
            const QString pdf = ScoreTask(task, task == m_race ? QStringLiteral("Race %1.pdf").arg(QString(name).remove('/'))
                                                               : QString());
            ExpectNoFaults("scoring a task");
            // ScoreTask gives an empty string when SAHPA refused the race, and then there is no
            // report to check.
            if (task == m_race && !pdf.isEmpty())
                ExpectReportMatchesFile(pdf, m_race, false);
            // Whatever the formula, every pilot who took part ends each scoring with both a place
            // and a score.
            EXPECT_EQ(Count(*m_competition, QStringLiteral("tblResult WHERE tasPk = %1 AND (resPlace IS NULL OR resScore "
                                                           "IS NULL) AND resStatus NOT IN ('ABS', 'NYP')")
                                                .arg(task)),
                      0);
        }
    }
}

// ---- Step 6 ---------------------------------------------------------------------------------

void CompetitionWalk::CloseCompactedAndReopen()
{
    // Eight tables whose row counts must come through closing with compaction and reopening
    // unchanged.
    const QStringList tables = {"tblPilot", "tblTask", "tblTaskTurnpoint", "tblTurnpoint", "tblResult",
                                "tblTeamScoring", "tblGlider", "tblFormulaTask"};
    QStringList before;
    for (const QString& table : tables)
        before << QStringLiteral("%1 %2").arg(table).arg(Count(*m_competition, table));
    // Every result's key and score joined into one string, compared with the same query after
    // reopening.
    const QString results = Automation::CStr(Value(*m_competition, QStringLiteral("SELECT group_concat(resPk || ':' || "
                                                                                  "resScore, ',') FROM tblResult")));
    m_script.Expect(QStringLiteral("OptionsForm"), [](QWidget* form) {
        Check(form, "chkCompressDB", true);
        Click(form, "cmdOK");
    });
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuToolsOptions"));
    ExpectNoFaults("options");
    // The size before closing; compaction while closing may only keep the file the same size or
    // make it smaller.
    const qint64 size = QFileInfo(m_competitionPath).size();

    m_competition->SelectNode(QStringLiteral("Competition"));
    // The competition's subwindow is made the active one, so that File Close acts on this file and
    // not on the catalogue.
    m_competition->parentWidget()->setFocus();
    m_program.Frame().Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m_competition->parentWidget()));
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuFileClose"));
    // A longer settling time, giving the compaction on close time to finish before the window is
    // looked up.
    Settle(50);
    ExpectNoFaults("closing with compaction");
    ASSERT_FALSE(m_program.Window(m_competitionPath)) << "the window closed";
    // The window is gone, so the pointer is cleared before anything could use it.
    m_competition = nullptr;
    EXPECT_LE(QFileInfo(m_competitionPath).size(), size);

    // The recent-file list names the file; its entry opens it again.
    QString entry;
    // Entries 2 to 5 of the recent-file list are searched for a visible one whose text names the
    // competition's file.
    for (int i = 2; i <= 5 && entry.isEmpty(); ++i) {
        QAction* item = m_program.Frame().findChild<QAction*>(QStringLiteral("mnuFileMRU_%1").arg(i));
        if (item && item->isVisible() && item->text().contains(QFileInfo(m_competitionPath).fileName()))
            entry = item->objectName();
    }
    ASSERT_FALSE(entry.isEmpty()) << "the file is in the recent-file list";
    m_program.Frame().RunMenuCommand(entry);
    Settle(50);
    // The reopened window is a new one, looked up again by its path.
    m_competition = m_program.Window(m_competitionPath);
    ASSERT_TRUE(m_competition);
    ExpectNoFaults("opening from the recent-file list");
    QStringList after;
    for (const QString& table : tables)
        after << QStringLiteral("%1 %2").arg(table).arg(Count(*m_competition, table));
    // Each "table count" string must equal the one taken before closing, in the same order.
    EXPECT_EQ(after, before);
    EXPECT_EQ(Automation::CStr(Value(*m_competition, QStringLiteral("SELECT group_concat(resPk || ':' || resScore, ',') "
                                                                    "FROM tblResult"))),
              results);
}

} // namespace EndToEnd
