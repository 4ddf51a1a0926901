// The forms a new meet director meets on the first day, each through the program's own main
// window on a competition file made from the template and opened with File Open: the result
// entry form's messages and preview, the pilot form's catalogue look-up and Next, the UTM zone
// wherever it is typed, the close box of a changed form, the competition wizard's Cancel, and
// the options of a fresh installation. Each check reads the file or the settings back.
#include "Driver.h"
#include "ModalScript.h"
#include "Program.h"

#include "CompetitionMDIForm.h"
#include "MainForm.h"
#include "modMain.h"

#include <CDatabase.h>
#include <CSettings.h>
#include <IVXFormula.h>

#include <Dao/Database.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace EndToEnd {
namespace {

using Automation::Variant;

constexpr int kNYP = 0, kLO = 3;

class FirstDayForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.Start()) << "the program did not start";
        ExpectNoFaults("start-up");
    }
    void TearDown() override
    {
        ExpectNoFaults("the last step");
        m_program.Quit();
        m_script.TakeFaults();
    }
    void ExpectNoFaults(const char* step)
    {
        const QStringList faults = m_script.TakeFaults();
        EXPECT_TRUE(faults.isEmpty()) << step << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
    }

    static int32_t GapFormula()
    {
        for (const std::shared_ptr<IVXFormula>& formula : modMain::Formulas) {
            if (formula->FormulaName() == QLatin1String("GAP"))
                return formula->FormulaID();
        }
        return 0;
    }

    // A file of the kind from the program's template, filled by the SQL given.
    QString MakeFile(const QString& name, VXDatabase::enumFileType type, const QStringList& sql)
    {
        const QString path = m_program.DataFolder() + QLatin1Char('/') + name;
        VXDatabase::CDatabase db;
        db.Create(path, m_program.Folder() + QStringLiteral("/Templates"), type);
        db.OpenDB();
        for (const QString& statement : sql)
            db.DatabaseObject().Execute(statement);
        db.CloseDB();
        return path;
    }

    // A GAP competition with the pilot fields number, nation and region, the region Tirol of
    // Austria, two turnpoints of WGS84, a free task (key 1) from the first, and two pilots with
    // their results not yet processed (keys 11 and 12); opened through File Open.
    CompetitionMDIForm* OpenCompetition(const QStringList& more = {})
    {
        const int32_t gap = GapFormula();
        EXPECT_NE(gap, 0) << "the GAP formula is installed";
        QStringList sql = {
            QStringLiteral("UPDATE tblCompetition SET comName = 'Alpine Open', comFormulaID = %1, comFAIClass = 3, "
                           "comPilotNation = -1, comPilotRegion = -1, comPilotSign = -1")
                .arg(gap),
            QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (901, 40, 'Tirol')"),
            QStringLiteral("INSERT INTO tblTurnpoint (trnPk, trnID, trnName, trnPositionType, geoPk, "
                           "trnPositionLatitudeDecimal, trnPositionLatitudeDirection, trnPositionLongitudeDecimal, "
                           "trnPositionLongitudeDirection) VALUES (1, 'A01', 'Launch', 'GEO', 243, 47.5, 'N', 12.4, "
                           "'E'), (2, 'A02', 'Church', 'GEO', 243, 47.6, 'N', 12.5, 'E')"),
            QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasDate, tasTaskType, tasResultsType, "
                           "tasPositionType) VALUES (1, 'Day 1', 46174, 'FREE', 'COMPUTE', 'GEO')"),
            QStringLiteral("INSERT INTO tblTaskTurnpoint (tasPk, trnPk, ttpNr, ttpNrText) VALUES (1, 1, 0, 'Start'), "
                           "(1, 2, 1, '1')"),
            QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilSex, pilNumber, oriPk) VALUES "
                           "(1, 'Anna', 'Berger', 1, 1, 901), (2, 'Carl', 'Dorn', 0, 2, 901)"),
            QStringLiteral("INSERT INTO tblResult (resPk, pilPk, tasPk, resStatus) VALUES (11, 1, 1, 'NYP'), "
                           "(12, 2, 1, 'NYP')"),
        };
        sql << more;
        const QString path = MakeFile(QStringLiteral("Alpine Open.mdb"), VXDatabase::enumFileCompetition, sql);
        m_script.Expect(QStringLiteral("QFileDialog"), [path](QWidget* window) { AnswerFileDialog(window, path); });
        m_program.Frame().RunMenuCommand(QStringLiteral("mnuFileOpen"));
        Settle();
        ExpectNoFaults("File Open");
        CompetitionMDIForm* window = m_program.Window(path);
        EXPECT_TRUE(window) << "the competition opens in its window";
        return window;
    }

    // The result form's status set to landed out, the start turnpoint reached, the landing type
    // chosen in the position control.
    static void LandedOut(QWidget* form, const QString& type)
    {
        auto* status = Child<QComboBox>(form, "cboStatus");
        ASSERT_TRUE(status);
        status->setCurrentIndex(kLO);
        emit status->activated(kLO);
        EXPECT_TRUE(ChooseData(form, "cboReached", 0));
        EXPECT_TRUE(Choose(Child(form, "ctrlPosition"), "cboPositionType", type)) << type.toStdString();
    }

    Variant Read(CompetitionMDIForm& window, const QString& sql) { return Value(window, sql); }

    Program m_program;
    ModalScript m_script;
};

// ---- The result entry form -------------------------------------------------------------------

TEST_F(FirstDayForms, TheResultFormNamesItsLandingInTheMissingValueMessage)
{
    // A fresh installation has no default zone: a UTM landing typed without one is refused,
    // and the message names the box the director must fill.
    CompetitionMDIForm* window = OpenCompetition();
    ASSERT_TRUE(window);
    EditRecord(m_script, *window, QStringLiteral("Result1"), 11, [this](QWidget* form) {
        LandedOut(form, QStringLiteral("UTM"));
        QWidget* position = Child(form, "ctrlPosition");
        Type(position, "txtEastings", QStringLiteral("301.000"));
        Type(position, "txtNorthings", QStringLiteral("5262.000"));
        EXPECT_EQ(Child<QLineEdit>(position, "txtMapZone")->text(), QString()) << "no default zone";
        m_script.ExpectMessage(QStringLiteral("OK"), QStringLiteral("Please enter a value for 'Landing Point'."));
        Click(form, "cmdOK");
        Settle();
        EXPECT_TRUE(form->isVisible()) << "the form stays open";
        Click(form, "cmdCancel");
    });
    Settle();
    ExpectNoFaults("OK without a zone");
    EXPECT_EQ(Automation::CStr(Read(*window, QStringLiteral("SELECT resStatus FROM tblResult WHERE resPk = 11"))),
              QStringLiteral("NYP"));
}

TEST_F(FirstDayForms, LeavingAListOfTheLandingRefreshesThePreview)
{
    // A landing stored in decimal degrees; the preview follows each list the director leaves,
    // the hemisphere changed and changed back to the stored one, and the position type.
    modMain::AppSettings->SetWGS84InputFormat(0);
    CompetitionMDIForm* window = OpenCompetition(
        {QStringLiteral("UPDATE tblResult SET resStatus = 'LO', resTurnpointsReached = 0, resPositionType = 'GEO', "
                        "geoPk = 243, resPositionLatitudeDecimal = 47.9, resPositionLatitudeDirection = 'N', "
                        "resPositionLongitudeDecimal = 12.4, resPositionLongitudeDirection = 'E' WHERE resPk = 12")});
    ASSERT_TRUE(window);
    EditRecord(m_script, *window, QStringLiteral("Result1"), 12, [](QWidget* form) {
        QWidget* position = Child(form, "ctrlPosition");
        auto* distance = Child<QLabel>(form, "lblFormulaDistanceValue");
        ASSERT_TRUE(distance);
        const QString stored = distance->text();
        EXPECT_TRUE(stored.startsWith(QStringLiteral("44."))) << stored.toStdString();

        EXPECT_TRUE(Choose(position, "cboLatitude0", QStringLiteral("S")));
        EXPECT_NE(distance->text(), stored) << "the hemisphere list left";
        EXPECT_TRUE(Choose(position, "cboLatitude0", QStringLiteral("N")));
        EXPECT_EQ(distance->text(), stored) << "the stored landing again";
        EXPECT_TRUE(Choose(position, "cboPositionType", QStringLiteral("Absolute")));
        EXPECT_NE(distance->text(), stored) << "the type list left";
        Click(form, "cmdCancel");
    });
    Settle();
    ExpectNoFaults("the preview");
}

// ---- The pilot form ----------------------------------------------------------------------------

TEST_F(FirstDayForms, ACataloguePilotIsTakenOverWhenTheFirstNameIsLeftNotWhenItsListOpens)
{
    const QString catalog = MakeFile(
        QStringLiteral("Club.mdb"), VXDatabase::enumFileCatalog,
        {QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (901, 40, 'Tirol')"),
         QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilSex, pilNumber, oriPk) VALUES "
                        "(1, 'Paul', 'Huber', 0, 7, 901)")});
    CompetitionMDIForm* window =
        OpenCompetition({QStringLiteral("UPDATE tblCompetition SET comCatalogDatabase = '%1'").arg(catalog)});
    ASSERT_TRUE(window);
    AddRecord(m_script, *window, QStringLiteral("Pilot"), [](QWidget* form) {
        Type(form, "cboLastName", QStringLiteral("Huber"));
        auto* first = Child<QComboBox>(form, "cboFirstName");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->currentText(), QStringLiteral("Paul")) << "the catalogue's one first name";
        auto* number = Child<QLineEdit>(form, "txtNumber");
        form->activateWindow();
        first->setFocus(Qt::TabFocusReason);
        first->showPopup();
        Settle();
        EXPECT_EQ(number->text(), QString()) << "opening the list chooses nothing";
        EXPECT_EQ(Child<QComboBox>(form, "cboNation")->currentIndex(), -1);
        first->hidePopup();
        Settle();
        EXPECT_EQ(number->text(), QString());
        // Leaving the box with the name is the choice.
        EXPECT_TRUE(Choose(form, "cboSex", QString()));
        EXPECT_EQ(number->text(), QStringLiteral("7"));
        EXPECT_TRUE(Child<QComboBox>(form, "cboNation")->currentText().startsWith(QStringLiteral("AUT")));
        Click(form, "cmdOK");
    });
    Settle();
    ExpectNoFaults("the pilot from the catalogue");
    EXPECT_EQ(Automation::CLng(Read(*window, QStringLiteral("SELECT pilNumber FROM tblPilot WHERE pilLastName = 'Huber'"))),
              7);
}

TEST_F(FirstDayForms, NextKeepsTheRegionWithItsNationsList)
{
    CompetitionMDIForm* window = OpenCompetition(
        {QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (902, 40, 'Salzburg')")});
    ASSERT_TRUE(window);
    AddRecord(m_script, *window, QStringLiteral("Pilot"), [](QWidget* form) {
        Type(form, "cboLastName", QStringLiteral("Moser"));
        Type(form, "cboFirstName", QStringLiteral("Eva"));
        Type(form, "txtNumber", QStringLiteral("5"));
        EXPECT_TRUE(Choose(form, "cboSex", QStringLiteral("Female")));
        EXPECT_TRUE(Choose(form, "cboNation", QStringLiteral("AUT")));
        EXPECT_TRUE(Choose(form, "cboRegion", QStringLiteral("Tirol")));
        Click(form, "cmdNextObject");
        auto* region = Child<QComboBox>(form, "cboRegion");
        EXPECT_EQ(Child<QLineEdit>(form, "txtNumber")->text(), QString()) << "the next new pilot";
        EXPECT_EQ(region->currentText(), QStringLiteral("Tirol"));
        EXPECT_EQ(region->count(), 2) << "the regions of Austria to choose from";
        Type(form, "cboLastName", QStringLiteral("Hofer"));
        Type(form, "cboFirstName", QStringLiteral("Jan"));
        Type(form, "txtNumber", QStringLiteral("6"));
        EXPECT_TRUE(Choose(form, "cboRegion", QStringLiteral("Salzburg")));
        Click(form, "cmdOK");
    });
    Settle();
    ExpectNoFaults("two pilots");
    EXPECT_EQ(Automation::CStr(Read(*window, QStringLiteral("SELECT group_concat(pilLastName || ' ' || oriRegion, ', ') "
                                                            "FROM (SELECT pilLastName, oriRegion FROM tblPilot p JOIN "
                                                            "tblOrigin o ON o.oriPk = p.oriPk WHERE pilNumber IN (5, 6) "
                                                            "ORDER BY pilNumber)"))),
              QStringLiteral("Moser Tirol, Hofer Salzburg"));
}

// ---- Typed work and the close box ---------------------------------------------------------------

TEST_F(FirstDayForms, TheCloseBoxOfAChangedFormAsksTheSaveQuestion)
{
    CompetitionMDIForm* window = OpenCompetition();
    ASSERT_TRUE(window);
    EditRecord(m_script, *window, QStringLiteral("Pilot"), 1, [this](QWidget* form) {
        QPointer<QWidget> open(form);
        Type(form, "cboFirstName", QStringLiteral("Annette"));
        m_script.Expect(QStringLiteral("YesNoOptionalForm"), [](QWidget* question) { Click(question, "cmdCancel"); });
        form->close();
        Settle();
        ASSERT_TRUE(open && open->isVisible()) << "Cancel keeps the form with what was typed";
        EXPECT_EQ(Child<QComboBox>(form, "cboFirstName")->currentText(), QStringLiteral("Annette"));
        m_script.Expect(QStringLiteral("YesNoOptionalForm"), [](QWidget* question) { Click(question, "cmdYes"); });
        form->close();
        Settle();
        EXPECT_FALSE(open && open->isVisible());
    });
    Settle();
    ExpectNoFaults("the close box");
    EXPECT_EQ(Automation::CStr(Read(*window, QStringLiteral("SELECT pilFirstName FROM tblPilot WHERE pilPk = 1"))),
              QStringLiteral("Annette"));
    // Unchanged, the form closes without a question; changed and answered No, without a save.
    EditRecord(m_script, *window, QStringLiteral("Pilot"), 2, [](QWidget* form) { form->close(); });
    Settle();
    ExpectNoFaults("an unchanged form closed");
    EditRecord(m_script, *window, QStringLiteral("Pilot"), 2, [this](QWidget* form) {
        Type(form, "cboFirstName", QStringLiteral("Carlo"));
        m_script.Expect(QStringLiteral("YesNoOptionalForm"), [](QWidget* question) { Click(question, "cmdNo"); });
        form->close();
    });
    Settle();
    ExpectNoFaults("No to the question");
    EXPECT_EQ(Automation::CStr(Read(*window, QStringLiteral("SELECT pilFirstName FROM tblPilot WHERE pilPk = 2"))),
              QStringLiteral("Carl"));
}

TEST_F(FirstDayForms, TheCompetitionWizardAsksBeforeCancelThrowsFilledPagesAway)
{
    const auto chooseCompetition = [this] {
        m_script.Expect(QStringLiteral("FileNewForm"), [](QWidget* chooser) { Click(chooser, "cmdOK"); });
    };
    // Nothing entered yet: Cancel leaves at once.
    chooseCompetition();
    m_script.Expect(QStringLiteral("WizardCompetitionStartForm"), [](QWidget* page) { Click(page, "cmdCancel"); });
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    Settle();
    ExpectNoFaults("Cancel on an untouched wizard");

    // The windows in the order they come: each page, and the question after each way out.
    const QString question = QStringLiteral("cancel the new competition");
    chooseCompetition();
    m_script.Expect(QStringLiteral("WizardCompetitionStartForm"), [](QWidget* page) {
        QPointer<QWidget> open(page);
        Type(page, "txtName", QStringLiteral("Alpine Open 2027"));
        QTest::keyClick(page, Qt::Key_Escape);
        Settle();
        ASSERT_TRUE(open && open->isVisible()) << "Esc answered No";
        Click(page, "cmdNext");
    });
    m_script.ExpectMessage(QStringLiteral("No"), question);
    // The formula's own page: its Esc and its Cancel ask as well.
    m_script.Expect(QStringLiteral("WizardCompetitionForm"), [](QWidget* page) {
        QPointer<QWidget> open(page);
        QTest::keyClick(page, Qt::Key_Escape);
        Settle();
        ASSERT_TRUE(open && open->isVisible()) << "Esc answered No";
        Click(page, "cmdCancel");
        Settle();
        ASSERT_TRUE(open && open->isVisible()) << "Cancel answered No";
        Click(page, "cmdNext");
    });
    m_script.ExpectMessage(QStringLiteral("No"), question);
    m_script.ExpectMessage(QStringLiteral("No"), question);
    m_script.Expect(QStringLiteral("WizardCompetitionDirectorForm"), [](QWidget* page) {
        QPointer<QWidget> open(page);
        Type(page, "txtName", QStringLiteral("Martina Berg"));
        page->close();
        Settle();
        ASSERT_TRUE(open && open->isVisible()) << "the close box answered No";
        EXPECT_EQ(Child<QLineEdit>(page, "txtName")->text(), QStringLiteral("Martina Berg"));
        Click(page, "cmdCancel");
    });
    m_script.ExpectMessage(QStringLiteral("No"), question);
    m_script.ExpectMessage(QStringLiteral("Yes"), question);
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuFileNew"));
    Settle();
    ExpectNoFaults("Cancel on filled pages");
    EXPECT_EQ(m_script.Answered().size(), 5);
    EXPECT_FALSE(m_program.ActiveWindow()) << "no competition was made";
    EXPECT_FALSE(QFile::exists(m_program.DataFolder() + QStringLiteral("/Alpine Open 2027.mdb")));
    EXPECT_FALSE(QFile::exists(m_program.DataFolder() + QStringLiteral("/__new__.mdb")));
}

// ---- The UTM zone and the default datum --------------------------------------------------------

TEST_F(FirstDayForms, AZoneBeyond60IsRefusedAndNoSaveChangesTheDefaults)
{
    // The landings of the file: one in Adindan, shown and saved again as it is.
    CompetitionMDIForm* window = OpenCompetition(
        {QStringLiteral("UPDATE tblResult SET resStatus = 'LO', resTurnpointsReached = 0, resPositionType = 'GEO', "
                        "geoPk = 201, resPositionLatitudeDecimal = 47.9, resPositionLatitudeDirection = 'N', "
                        "resPositionLongitudeDecimal = 12.4, resPositionLongitudeDirection = 'E' WHERE resPk = 12")});
    ASSERT_TRUE(window);
    CSettings& settings = *modMain::AppSettings;
    ASSERT_EQ(settings.GetDefaultGeoDate(), QStringLiteral("WGS84"));
    ASSERT_EQ(settings.GetDefaultMapZone(), QString());

    EditRecord(m_script, *window, QStringLiteral("Result1"), 12, [this](QWidget* form) {
        EXPECT_EQ(Child<QComboBox>(Child(form, "ctrlPosition"), "cboMapDate2")->currentText(), QStringLiteral("Adindan"));
        m_script.ExpectMessage(QStringLiteral("Yes"), QStringLiteral("map datum Adindan"));
        Click(form, "cmdOK");
    });
    Settle();
    ExpectNoFaults("the Adindan landing saved");
    EXPECT_EQ(Automation::CLng(Read(*window, QStringLiteral("SELECT geoPk FROM tblResult WHERE resPk = 12"))), 201);
    EXPECT_EQ(settings.GetDefaultGeoDate(), QStringLiteral("WGS84")) << "a datum shown is no choice of a default";

    const struct {
        const char* zone;
        bool accepted;
    } cases[] = {{"75", false}, {"61", false}, {"0", false}, {"33", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        EditRecord(m_script, *window, QStringLiteral("Result1"), 11, [this, c](QWidget* form) {
            if (Child<QComboBox>(form, "cboStatus")->currentIndex() == kNYP)
                LandedOut(form, QStringLiteral("UTM"));
            QWidget* position = Child(form, "ctrlPosition");
            TypeUtm(position, 301.0, 5262.0, QString::fromLatin1(c.zone).toInt(), -1);
            if (!c.accepted)
                m_script.ExpectMessage(QStringLiteral("OK"), QStringLiteral("UTM zone from 1 to 60"));
            Click(form, "cmdOK");
            Settle();
            if (form->isVisible())
                Click(form, "cmdCancel");
        });
        Settle();
        ExpectNoFaults("a UTM landing");
        const Variant stored = Read(*window, QStringLiteral("SELECT resPositionMapZone FROM tblResult WHERE resPk = 11"));
        if (c.accepted)
            EXPECT_EQ(Automation::CLng(stored), 33);
        else
            EXPECT_TRUE(stored.IsNull()) << Automation::CStr(stored).toStdString();
        EXPECT_EQ(settings.GetDefaultMapZone(), QString()) << "a zone typed in a form is no default";
    }

    // The options take the same zones, and only there does the default change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        m_script.Expect(QStringLiteral("OptionsForm"), [this, c](QWidget* form) {
            Type(form, "txtDefaultMapZone", QString::fromLatin1(c.zone));
            if (!c.accepted)
                m_script.ExpectMessage(QStringLiteral("OK"), QStringLiteral("UTM zone from 1 to 60"));
            Click(form, "cmdOK");
            Settle();
            if (form->isVisible())
                Click(form, "cmdCancel");
        });
        m_program.Frame().RunMenuCommand(QStringLiteral("mnuToolsOptions"));
        Settle();
        ExpectNoFaults("the options");
        EXPECT_EQ(settings.GetDefaultMapZone(), c.accepted ? QString::fromLatin1(c.zone) : QString());
    }
}

// ---- The options of a fresh installation -----------------------------------------------------------

TEST_F(FirstDayForms, AFreshInstallationSavesItsOptionsAsTheyAre)
{
    CSettings& settings = *modMain::AppSettings;
    ASSERT_EQ(settings.GetDefaultMapZone(), QString()) << "a fresh installation has no default zone";
    ASSERT_EQ(settings.GetDistanceUnit(), 0);
    m_script.Expect(QStringLiteral("OptionsForm"), [](QWidget* form) {
        EXPECT_TRUE(Choose(form, "cboDistanceUnit", QStringLiteral("Miles")));
        Click(form, "cmdOK");
    });
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuToolsOptions"));
    Settle();
    ExpectNoFaults("OK on the options");
    EXPECT_EQ(settings.GetDistanceUnit(), 1) << "the change is stored";
    EXPECT_EQ(settings.GetDefaultMapZone(), QString());
    EXPECT_EQ(settings.GetDefaultGeoDate(), QStringLiteral("WGS84"));
}

} // namespace
} // namespace EndToEnd
