// The catalogue and competition forms, the meet director's dialog and the pilot configuration,
// driven through their real widgets on files made from the template and read back from the file.
#include "HeaderFormDoubles.h"

#include <CatalogForm.h>
#include <CompetitionForm.h>
#include <MeetDirForm.h>
#include <PilotConfigForm.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using Automation::Variant;

namespace {

// Each test here starts with a named competition header with formula 1, class 3 and a date range,
// no stored formula parameters, and one task that is not marked for computing.
class HeaderFormsTest : public HeaderFormTestBase {
protected:
    void SetUp() override
    {
        HeaderFormTestBase::SetUp();
        SetHeader(*m_db, {{"comName", Variant("Alpine Open")}, {"comFormulaID", Variant(1)},
                          {"comFAIClass", Variant(3)}, {"comDateFrom", Variant(Automation::DateSerial(2026, 7, 1))},
                          {"comDateTo", Variant(Automation::DateSerial(2026, 7, 8))}});
        // SetHeader stored the formula's row; a file that keeps no parameters has none.
        m_db->DatabaseObject().Execute(QStringLiteral("DELETE FROM tblFormulaCompetition"));
        // A single unmarked task, so MarkedTasks gives 0 or 1 and shows whether an OK marked every
        // task.
        m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasNeedsComputing) VALUES ('Task 1', 0)"));
    }
    // Opens competition record 1 as existing, with the fixture's header window as its parent.
    std::unique_ptr<CompetitionForm> OpenCompetition()
    {
        return OpenIn<CompetitionForm>(*m_db, "Competition", enumModeExisting, 1);
    }
    // Counts the tasks whose tasNeedsComputing is non-zero. With the fixture's single task the
    // result is 0 or 1.
    int MarkedTasks() const { return Count(*m_db, QStringLiteral("tblTask WHERE tasNeedsComputing <> 0")); }
    // Reads one column of doCompetition from the file itself. The result is Null when there is no
    // row.
    Variant Stored(const char* column) const
    {
        return Value(*m_db, QStringLiteral("SELECT %1 FROM doCompetition").arg(QLatin1String(column)));
    }
    // Finds a widget by object name. Returns null when no widget of that type has the name.
    template <typename W>
    static W* Get(QWidget* form, const char* name)
    {
        return form->findChild<W*>(QLatin1String(name));
    }
    // Runs the action on the sub-dialog the next click shows modally, and closes the dialog
    // where the action left it open: a fault never leaves the test waiting for a person.
    static void AnswerSubDialog(std::function<void(QWidget*)> action, int tries = 400)
    {
        // Polls every 5 ms. The click that opens the dialog runs its modal loop, and this timer
        // fires inside that loop. 400 tries give up after at least 2000 ms.
        QTimer::singleShot(5, [action, tries] {
            // A modal widget that is no QDialog casts to null and is treated as not yet shown.
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible()) {
                // Once tries reach 0 it returns silently; the calling test's own check, such as
                // answered, reports the failure.
                if (tries > 0)
                    AnswerSubDialog(action, tries - 1);
                return;
            }
            // Runs the action first. If the dialog is still visible afterwards, it is rejected so
            // that Click returns.
            action(modal);
            if (modal->isVisible())
                modal->reject();
        });
    }
    // Selects an entry by its item data, the formula id. An unknown id gives index -1, which
    // leaves nothing selected.
    static void ChooseFormula(QWidget* form, int id)
    {
        auto* combo = Get<QComboBox>(form, "cboFormula");
        combo->setCurrentIndex(combo->findData(id));
    }
};

// On a file without parameters, the settings box shows the formula's default for class 3, built by
// the fake formula. OK then stores without a message, closes the form, marks no task and refreshes
// the window.
TEST_F(HeaderFormsTest, AFileWithoutParametersShowsTheDefaultsAndOKMarksNoTask)
{
    auto form = OpenCompetition();
    ASSERT_TRUE(m_loaded);
    EXPECT_EQ(Get<QComboBox>(form.get(), "cboFormula")->currentText(), "GAP");
    EXPECT_EQ(Get<QLineEdit>(form.get(), "txtFormulaSettings")->text(), "GAP-defaults-class3");
    // The version label shows the file's version as a number.
    EXPECT_EQ(Get<QLabel>(form.get(), "lblDBVersionValue")->text(), QString::number(m_db->DBVersionFile()));
    Get<QLineEdit>(form.get(), "txtName")->setText("Alpine Open 2026");
    Click(form.get(), "cmdOK");
    // On failure, every message shown is printed, joined by newlines.
    EXPECT_TRUE(m_box.shown.isEmpty()) << qPrintable(m_box.shown.join('\n'));
    EXPECT_FALSE(form->isVisible());
    // Storing the defaults as the parameter is no change of formula, so no task is marked.
    EXPECT_EQ(MarkedTasks(), 0);
    EXPECT_EQ(Stored("comName"), Variant("Alpine Open 2026"));
    EXPECT_EQ(Stored("forParameter"), Variant("GAP-defaults-class3"));
    // The three refresh calls to the competition window, in this order.
    EXPECT_EQ(m_headerWindow.calls, QStringList({"SetCaption", "FillCompetitionValues", "FillReportMenu"}));
}

// Each formula shows its own kept parameter. Returning to the stored formula marks nothing; ending
// on another formula marks the task.
TEST_F(HeaderFormsTest, AnotherFormulaGetsItsKeptParametersAndBackMarksNothing)
{
    // Kept rows for both installed formulas, keyed by forPk, which is the formula id.
    m_db->DatabaseObject().Execute(
        QStringLiteral("INSERT INTO tblFormulaCompetition (forPk, forParameter) VALUES (1, 'gap kept'), (2, 'pwc kept')"));
    {
        auto form = OpenCompetition();
        ASSERT_TRUE(m_loaded);
        ChooseFormula(form.get(), 2);
        EXPECT_EQ(Get<QLineEdit>(form.get(), "txtFormulaSettings")->text(), "pwc kept");
        ChooseFormula(form.get(), 1);
        EXPECT_EQ(Get<QLineEdit>(form.get(), "txtFormulaSettings")->text(), "gap kept");
        Click(form.get(), "cmdOK");
        // Formula 1 with its kept parameter equals what was stored, so no task is marked.
        EXPECT_EQ(MarkedTasks(), 0);
    }
    auto form = OpenCompetition();
    ChooseFormula(form.get(), 2);
    Click(form.get(), "cmdOK");
    // Switching to formula 2 marks the one task.
    EXPECT_EQ(MarkedTasks(), 1);
    EXPECT_EQ(Stored("comFormulaID"), Variant(2));
    EXPECT_EQ(Stored("forParameter"), Variant("pwc kept"));
    // The row of the formula that was left stays as it was.
    EXPECT_EQ(Value(*m_db, "SELECT forParameter FROM tblFormulaCompetition WHERE forPk = 1"), Variant("gap kept"));
}

TEST_F(HeaderFormsTest, TheParameterDialogCancelledKeepsAndConfirmedMarksEveryTask)
{
    auto form = OpenCompetition();
    FakeCompProperties& dialog = *m_formulas[0]->dialog;
    // An empty answer stands for Cancel in the fake dialog: the box keeps its text.
    dialog.answer = QString();
    Click(form.get(), "cmdFormulaSettings");
    EXPECT_EQ(dialog.shown, 1);
    // The dialog is given the header's class and the parameter the box showed, with input enabled.
    EXPECT_EQ(dialog.FAIClass(), 3);
    EXPECT_EQ(dialog.shownWith, "GAP-defaults-class3");
    EXPECT_TRUE(dialog.InputEnabled());
    EXPECT_EQ(Get<QLineEdit>(form.get(), "txtFormulaSettings")->text(), "GAP-defaults-class3");
    dialog.answer = QStringLiteral("nominal 70");
    Click(form.get(), "cmdFormulaSettings");
    // A non-empty answer replaces the box's text.
    EXPECT_EQ(Get<QLineEdit>(form.get(), "txtFormulaSettings")->text(), "nominal 70");
    Click(form.get(), "cmdOK");
    // A changed parameter marks every task, and there is one here.
    EXPECT_EQ(MarkedTasks(), 1);
    EXPECT_EQ(Stored("forParameter"), Variant("nominal 70"));
}

TEST_F(HeaderFormsTest, TheFinishedBoxAsksSwitchesReadOnlyAndBack)
{
    auto form = OpenCompetition();
    auto* finished = Get<QCheckBox>(form.get(), "chkFinished");
    // True only when all seven listed editing controls are enabled.
    const auto editable = [&] {
        for (const char* name : {"txtName", "dtpFrom", "dtpTo", "cboFormula", "cboFAIClass", "txtComment", "cmdBrowse"})
            if (!Get<QWidget>(form.get(), name)->isEnabled())
                return false;
        return true;
    };
    // The warning is answered with Cancel, so the check is undone and the form stays editable.
    m_box.answers = {Automation::vbCancel};
    finished->click();
    // Messages matches shown texts against the part of the message before its first "%s".
    EXPECT_EQ(Messages("MessageCompetitionFinished").size(), 1);
    EXPECT_FALSE(finished->isChecked());
    EXPECT_TRUE(editable());

    // This time the warning is confirmed.
    m_box.answers = {Automation::vbOK};
    finished->click();
    EXPECT_TRUE(finished->isChecked());
    // The editing controls are now disabled, including the settings and graphic boxes.
    for (const char* name : {"txtName", "dtpFrom", "cboFormula", "txtFormulaSettings", "txtSponsorGraphic"})
        EXPECT_FALSE(Get<QWidget>(form.get(), name)->isEnabled()) << name;
    // The buttons that close the form, give help or open dialogs stay enabled, as does the
    // finished box itself.
    for (const char* name : {"cmdOK", "cmdCancel", "cmdHelp", "cmdMeetDir", "cmdPilotConfig", "cmdFormulaSettings", "chkFinished"})
        EXPECT_TRUE(Get<QWidget>(form.get(), name)->isEnabled()) << name;
    // The settings button still opens the formula's dialog.
    Click(form.get(), "cmdFormulaSettings");
    EXPECT_FALSE(m_formulas[0]->dialog->InputEnabled()) << "the formula's dialog opens read-only";

    finished->click();
    EXPECT_TRUE(editable()) << "unchecking asks nothing and enables every control";
    // Two warnings so far: the refused check and the confirmed one. The uncheck added none.
    EXPECT_EQ(Messages("MessageCompetitionFinished").size(), 2);
    m_box.answers = {Automation::vbOK};
    // Checked again and confirmed, then stored by OK.
    finished->click();
    Click(form.get(), "cmdOK");
    EXPECT_EQ(Stored("comFinished"), Variant(true));

    // Opened again, the finished competition is read-only at once and nothing is asked.
    m_box.shown.clear();
    // Reopening a stored finished competition.
    auto again = OpenCompetition();
    EXPECT_TRUE(Get<QCheckBox>(again.get(), "chkFinished")->isChecked());
    EXPECT_FALSE(Get<QWidget>(again.get(), "txtName")->isEnabled());
    // Loading a finished record shows no warning.
    EXPECT_TRUE(m_box.shown.isEmpty());
    // InModal queues the action on a zero timer, so it runs inside the modal loop that the next
    // click starts.
    InModal([](QWidget* dialog) {
        EXPECT_FALSE(dialog->findChild<QLineEdit*>("txtMeetDirName")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QPushButton*>("cmdOK")->isEnabled());
        EXPECT_TRUE(dialog->findChild<QPushButton*>("cmdCancel")->isEnabled());
        dialog->findChild<QPushButton*>("cmdCancel")->click();
    });
    // Opens the meet director's dialog; the queued action checks it is read-only and cancels it.
    Click(again.get(), "cmdMeetDir");
    // Cancel leaves the file as it was.
    Click(again.get(), "cmdCancel");
    // The form's Cancel leaves comFinished stored as true.
    EXPECT_EQ(Stored("comFinished"), Variant(true));
}

TEST_F(HeaderFormsTest, AFormulaThatIsNotInstalledIsShownAsNoneAndKeptAsStored)
{
    // Formula id 13 is neither of the fixture's two installed formulas.
    SetHeader(*m_db, {{"comFormulaID", Variant(13)}, {"forParameter", Variant("ozgap kept")}});
    auto form = OpenCompetition();
    ASSERT_TRUE(m_loaded);
    // Index -1: no entry of the formula box is selected.
    EXPECT_EQ(Get<QComboBox>(form.get(), "cboFormula")->currentIndex(), -1);
    // With no formula chosen, the settings button is disabled.
    EXPECT_FALSE(Get<QWidget>(form.get(), "cmdFormulaSettings")->isEnabled());
    Get<QLineEdit>(form.get(), "txtLocation")->setText("Fiesch");
    Click(form.get(), "cmdOK");
    EXPECT_TRUE(m_box.shown.isEmpty()) << qPrintable(m_box.shown.join('\n'));
    // The unknown id and its parameter are stored back unchanged, no task is marked, and the other
    // edit is stored.
    EXPECT_EQ(Stored("comFormulaID"), Variant(13));
    EXPECT_EQ(Stored("forParameter"), Variant("ozgap kept"));
    EXPECT_EQ(MarkedTasks(), 0);
    EXPECT_EQ(Stored("comLocation"), Variant("Fiesch"));
}

TEST_F(HeaderFormsTest, DatesGraphicAndNameAreRefusedWithTheirMessages)
{
    // The file only has to exist for the graphic case; its three bytes are not a real image.
    QFile graphic(FilePath("sponsor.png"));
    ASSERT_TRUE(graphic.open(QIODevice::WriteOnly));
    graphic.write("png");
    graphic.close();
    struct Case {
        const char* what;
        std::function<void(QWidget*)> input;
        const char* message; // none: stored
        const char* focus;
    };
    // A start one day past the stored end is refused. A start equal to the end is the accepted
    // boundary.
    const std::vector<Case> cases = {
        {"start a day after the end", [](QWidget* f) { Get<QDateEdit>(f, "dtpFrom")->setDate(QDate(2026, 7, 9)); },
         "MessageCompetitionWrongDateRange", "dtpFrom"},
        {"start equal to the end", [](QWidget* f) { Get<QDateEdit>(f, "dtpFrom")->setDate(QDate(2026, 7, 8)); },
         nullptr, nullptr},
        {"a graphic that names no file",
         [this](QWidget* f) { Get<QLineEdit>(f, "txtSponsorGraphic")->setText(FilePath("missing.png")); },
         "MessageCompetitionGraphicNotFound", "txtSponsorGraphic"},
        {"an existing graphic",
         [this](QWidget* f) { Get<QLineEdit>(f, "txtSponsorGraphic")->setText(FilePath("sponsor.png")); }, nullptr,
         nullptr},
        {"no name", [](QWidget* f) { Get<QLineEdit>(f, "txtName")->clear(); }, "MessageCompetitionNameMissing",
         "txtName"},
    };
    // All cases run on the same file, so an accepted case changes it for later ones. The graphic
    // accepted in the fourth case is still stored at the end, because the "no name" case after it
    // is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_box.shown.clear();
        auto form = OpenCompetition();
        c.input(form.get());
        Click(form.get(), "cmdOK");
        if (c.message) {
            // Exactly one box is expected; if not, this case stops.
            ASSERT_EQ(m_box.shown.size(), 1);
            EXPECT_EQ(Messages(c.message).size(), 1) << qPrintable(m_box.shown.join('\n'));
            EXPECT_TRUE(form->isVisible());
            // Focus goes to the box at fault.
            EXPECT_EQ(form->focusWidget(), Get<QWidget>(form.get(), c.focus));
            // Cancel drops the refused change so that it is not stored.
            Click(form.get(), "cmdCancel");
        } else {
            EXPECT_TRUE(m_box.shown.isEmpty()) << qPrintable(m_box.shown.join('\n'));
            EXPECT_FALSE(form->isVisible());
        }
    }
    // The last accepted graphic is kept.
    EXPECT_EQ(Stored("comSponsorGraphic"), Variant(FilePath("sponsor.png")));
}

TEST_F(HeaderFormsTest, BrowseTakesTheChosenGraphicAndCancelKeepsTheText)
{
    auto form = OpenCompetition();
    auto* box = Get<QLineEdit>(form.get(), "txtSponsorGraphic");
    box->setText("/old/logo.png");
    // nullopt stands for a cancelled chooser: the box keeps its text.
    m_chooser->answer = std::nullopt;
    Click(form.get(), "cmdBrowse");
    EXPECT_EQ(box->text(), "/old/logo.png");
    m_chooser->answer = QStringLiteral("/pictures/sponsor.jpg");
    Click(form.get(), "cmdBrowse");
    EXPECT_EQ(box->text(), "/pictures/sponsor.jpg");
    CLanguage& language = *modMain::AppLanguage;
    // value(0) gives an empty string when no dialog was shown, so the comparison then fails.
    EXPECT_EQ(m_chooser->titles.value(0), language.LoadString("CompetitionForm", "lblBrowseSponsorGraphic"));
    EXPECT_EQ(m_chooser->filters.value(0), language.LoadString("CompetitionForm", "lblGraphicFilter"));
    // Each dialog starts on the graphic the box holds, with that file chosen.
    EXPECT_EQ(m_chooser->starts, (QStringList{"/old/logo.png", "/old/logo.png"}));
    // The third dialog starts on the graphic chosen by the second.
    m_chooser->answer = std::nullopt;
    Click(form.get(), "cmdBrowse");
    EXPECT_EQ(m_chooser->starts.value(2), "/pictures/sponsor.jpg");
}

TEST_F(HeaderFormsTest, TheCatalogueFormShowsRowOneAndTheFilesVersion)
{
    auto catalog = NewCatalog("catalogue.mdb");
    // The version is written directly into the file. The file is then closed and reopened before
    // the form opens, so the changed version is read back.
    catalog->DatabaseObject().Execute(QStringLiteral("UPDATE tblDatabaseInfo SET dbiVersion = 512"));
    catalog->CloseDB();
    catalog->OpenDB();
    SetHeader(*catalog, {{"comName", Variant("Club Catalogue")}, {"comFAIClass", Variant(3)}});
    // Key 7 is passed, yet the form shows the single header row, comPk 1.
    auto form = OpenIn<CatalogForm>(*catalog, "Catalog", enumModeExisting, 7);
    ASSERT_TRUE(m_loaded);
    EXPECT_EQ(form->findChild<QLineEdit*>("txtName")->text(), "Club Catalogue");
    // Index 2 is the third entry, class 3.
    EXPECT_EQ(form->findChild<QComboBox*>("cboFAIClass")->currentIndex(), 2);
    EXPECT_EQ(form->findChild<QLabel*>("lblDBVersionValue")->text(), "512");
    form->findChild<QLineEdit*>("txtName")->setText("Club Catalogue 2026");
    form->findChild<QLineEdit*>("txtMaintainerName")->setText("Anna Berg");
    Click(form.get(), "cmdOK");
    EXPECT_FALSE(form->isVisible());
    // "||" joins the name and the maintainer into one value, "name/maintainer".
    EXPECT_EQ(Value(*catalog, "SELECT comName || '/' || comMeetDirName FROM tblCompetition WHERE comPk = 1"),
              Variant("Club Catalogue 2026/Anna Berg"));
    // OK updated the row and inserted none.
    EXPECT_EQ(Count(*catalog, "tblCompetition"), 1);
    // The catalogue refreshes two things: no report menu, unlike the competition form.
    EXPECT_EQ(m_headerWindow.calls, QStringList({"SetCaption", "FillCompetitionValues"}));
}

TEST_F(HeaderFormsTest, TheMeetDirectorReachesTheFileOnlyWithTheCompetitionsOK)
{
    auto form = OpenCompetition();
    // Queues typing a name into the next modal dialog and clicking the given button.
    const auto typeInDialog = [](const char* text, const char* button) {
        InModal([text, button](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("txtMeetDirName")->setText(QLatin1String(text));
            dialog->findChild<QPushButton*>(QLatin1String(button))->click();
        });
    };
    typeInDialog("Cancelled Name", "cmdCancel");
    Click(form.get(), "cmdMeetDir");
    // After the dialog closes, the binder's form is the competition form again.
    EXPECT_EQ(form->Detail().FormBinder()->Form(), form.get()) << "the binder is the form's again";
    // After Cancel, the data object's field is still Null.
    EXPECT_TRUE(form->Detail().DataObject()->Fields("comMeetDirName")->Value().IsNull());

    typeInDialog("Berta Meier", "cmdOK");
    Click(form.get(), "cmdMeetDir");
    EXPECT_EQ(form->Detail().FormBinder()->Form(), form.get());
    // OK writes the data object in memory, not the file.
    EXPECT_EQ(form->Detail().DataObject()->Fields("comMeetDirName")->Value(), Variant("Berta Meier"));
    EXPECT_TRUE(Stored("comMeetDirName").IsNull()) << "not in the file before the form's OK";
    // Closing the dialog by its close box points the binder back as well.
    InModal([](QWidget* dialog) { dialog->close(); });
    // The close box also hands the binder back.
    Click(form.get(), "cmdMeetDir");
    EXPECT_EQ(form->Detail().FormBinder()->Form(), form.get());
    Click(form.get(), "cmdOK");
    // The form's own OK stores the name in the file.
    EXPECT_EQ(Stored("comMeetDirName"), Variant("Berta Meier"));
}

// What is typed into the meet director's or the pilot configuration's dialog is a change of the
// competition form though none of its own boxes shows it: on a file this copy may not write, OK
// says the record is not saved and the form stays open, the file as it was; on a writable file
// the form's OK stores it and its Cancel drops it. A dialog closed by OK with nothing changed
// leaves the form unchanged: it closes on OK of the write-protected file without a word.
TEST_F(HeaderFormsTest, WhatASubDialogChangedIsStoredByTheFormsOKDroppedByCancelAndToldOnAProtectedFile)
{
    // For each dialog: the button that opens it, the column it fills, how to type into it, and the
    // value typed.
    const struct {
        const char* dialog;
        const char* opener;
        const char* column;
        std::function<void(QWidget*)> type;
        Variant typed;
    } dialogs[] = {
        {"the meet director", "cmdMeetDir", "comMeetDirName",
         [](QWidget* d) { Get<QLineEdit>(d, "txtMeetDirName")->setText(QStringLiteral("Berta Meier")); },
         Variant("Berta Meier")},
        {"the meet director's e-mail", "cmdMeetDir", "comMeetDirEMail",
         [](QWidget* d) { Get<QLineEdit>(d, "txtMeetDirEMail")->setText(QStringLiteral("berta@example.org")); },
         Variant("berta@example.org")},
        {"the pilot configuration", "cmdPilotConfig", "comPilotSign",
         [](QWidget* d) { Get<QCheckBox>(d, "chkSign")->setChecked(true); }, Variant(true)},
    };
    // For each way: whether the file is writable, whether anything is typed, which form button
    // follows, and the outcomes expected.
    const struct {
        const char* way;
        bool writable;
        bool typed;
        const char* button;
        bool stored;
        bool refused;
    } ways[] = {
        {"write-protected, OK", false, true, "cmdOK", false, true},
        {"write-protected, nothing typed, OK", false, false, "cmdOK", false, false},
        {"writable, OK", true, true, "cmdOK", true, false},
        {"writable, Cancel", true, true, "cmdCancel", false, false},
    };
    // The path encoded for chmod.
    const QByteArray path = QFile::encodeName(m_db->Path());
    // Raw bytes of the file, so a write-protected file can be compared before and after. Empty
    // when the file cannot be read.
    const auto contents = [this] {
        QFile file(m_db->Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Three dialogs times four ways gives twelve runs.
    for (const auto& d : dialogs) {
        // The value before; a run that stored a new value restores it below, so every run starts
        // the same.
        const Variant before = Stored(d.column);
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(d.dialog) + ", " + w.way);
            m_box.shown.clear();
            // 0644 lets the owner write; 0444 makes the file read-only for everyone. It is set
            // before the form opens.
            ASSERT_EQ(::chmod(path.constData(), w.writable ? 0644 : 0444), 0);
            const QByteArray file = contents();
            auto form = OpenCompetition();
            ASSERT_TRUE(m_loaded);
            bool answered = false;
            // The dialog is always confirmed by OK; it is typed into only when w.typed is set.
            AnswerSubDialog([&](QWidget* dialog) {
                answered = true;
                if (w.typed)
                    d.type(dialog);
                Get<QPushButton>(dialog, "cmdOK")->click();
            });
            Click(form.get(), d.opener);
            // False means no modal dialog appeared while polling.
            ASSERT_TRUE(answered) << "the dialog was shown";
            Click(form.get(), w.button);
            // The form stays visible after its button only when saving was refused.
            EXPECT_EQ(form->isVisible(), w.refused) << m_box.shown.join('\n').toStdString();
            EXPECT_EQ(Messages("MessageRecordNotSaved").size(), w.refused ? 1 : 0)
                << m_box.shown.join('\n').toStdString();
            // With a refusal exactly one box is shown, otherwise none.
            EXPECT_EQ(m_box.shown.size(), w.refused ? 1 : 0) << m_box.shown.join('\n').toStdString();
            // A refused form is closed by Cancel before it is destroyed.
            if (form->isVisible())
                Click(form.get(), "cmdCancel");
            // The form is destroyed before the file is read back.
            form.reset();
            // Only the writable OK stores the typed value; every other way keeps the value from
            // before.
            EXPECT_EQ(Stored(d.column), w.stored ? d.typed : before);
            if (!w.writable)
                EXPECT_EQ(contents(), file) << "the write-protected file was changed";
            // Puts the column back for the next way.
            if (w.stored)
                SetHeader(*m_db, {{d.column, before}});
        }
    }
    ::chmod(path.constData(), 0644);
}

// A sub-dialog left by Cancel, Esc or its close box, or confirmed with every box as the file
// holds it, is no change of the competition form, also after another dialog before it and on a
// header that fills every box of both: on a write-protected file the form's OK closes without a
// word.
TEST_F(HeaderFormsTest, ASubDialogLeftOrConfirmedUntouchedIsNoChangeOfTheForm)
{
    // Attributes in slots 1 and 3, so the pilot configuration's boxes are filled.
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblAttribute (attPk, attName) VALUES (10, 'Club'), (11, 'Team')"));
    m_db->DatabaseObject().Execute(QStringLiteral("UPDATE tblCompetition SET attPk1 = 10, attPk3 = 11"));
    // The stored values include non-ASCII names and an empty second address line, all of which the
    // dialogs must take as unchanged.
    SetHeader(*m_db, {{"comMeetDirName", Variant("Jürgen Müller")}, {"comMeetDirAddress1", Variant("Dorfstraße 1")}, {"comMeetDirAddress2", Variant("")},
                      {"comMeetDirZipCity", Variant("6020 Innsbruck")},
                      {"comMeetDirCountry", Variant("AT")}, {"comMeetDirPhone", Variant("+43 512 1")},
                      {"comMeetDirMobile", Variant("+43 664 2")}, {"comMeetDirEMail", Variant("jo@example.org")},
                      {"comPilotNation", Variant(true)}, {"comPilotRegion", Variant(true)},
                      {"comPilotBirthdate", Variant(true)}, {"comPilotSign", Variant(true)},
                      {"comPilotID", Variant(true)}});
    // Changes one box in whichever dialog is open. Each dialog has only one of the two boxes,
    // hence the null checks.
    const auto type = [](QWidget* dialog) {
        if (auto* name = Get<QLineEdit>(dialog, "txtMeetDirName"))
            name->setText(QStringLiteral("Berta Meier"));
        if (auto* sign = Get<QCheckBox>(dialog, "chkSign"))
            sign->toggle();
    };
    // leave[0] confirms untouched; each of the others changes a box and then leaves without
    // confirming.
    const std::function<void(QWidget*)> leave[] = {
        [](QWidget* d) { Get<QPushButton>(d, "cmdOK")->click(); },
        [&type](QWidget* d) { type(d); Get<QPushButton>(d, "cmdCancel")->click(); },
        [&type](QWidget* d) { type(d); QTest::keyClick(d, Qt::Key_Escape); },
        [&type](QWidget* d) { type(d); d->close(); },
    };
    const char* const ways[] = {"confirmed untouched", "typed, Cancel", "typed, Esc", "typed, close box"};
    const QByteArray path = QFile::encodeName(m_db->Path());
    // The file stays read-only for every run, so any change would show as a refused save.
    ASSERT_EQ(::chmod(path.constData(), 0444), 0);
    // Two openers times four ways gives eight runs.
    for (const char* opener : {"cmdMeetDir", "cmdPilotConfig"}) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(opener) + ", " + ways[i]);
            m_box.shown.clear();
            auto form = OpenCompetition();
            ASSERT_TRUE(m_loaded);
            // The other dialog first, confirmed untouched.
            AnswerSubDialog(leave[0]);
            // The other dialog is opened first and confirmed untouched.
            Click(form.get(), opener == std::string("cmdMeetDir") ? "cmdPilotConfig" : "cmdMeetDir");
            AnswerSubDialog(leave[i]);
            Click(form.get(), opener);
            // The binder is back on the form whichever way the dialog was left.
            EXPECT_EQ(form->Detail().FormBinder()->Form(), form.get());
            Click(form.get(), "cmdOK");
            // Nothing changed, so OK closes the form without a message.
            EXPECT_FALSE(form->isVisible()) << m_box.shown.join('\n').toStdString();
            EXPECT_TRUE(m_box.shown.isEmpty()) << m_box.shown.join('\n').toStdString();
            if (form->isVisible())
                Click(form.get(), "cmdCancel");
        }
    }
    ASSERT_EQ(::chmod(path.constData(), 0644), 0);
}

class PilotConfigTest : public HeaderFormsTest {
protected:
    // The dialog on the competition form's binder, as its button opens it, without the modal loop.
    std::unique_ptr<PilotConfigForm> OpenConfig(CompetitionForm& form, bool inputEnabled = true)
    {
        // Built and loaded directly and shown without exec, so the test clicks its buttons
        // synchronously.
        auto dialog = std::make_unique<PilotConfigForm>(&form);
        dialog->setFormBinder(form.Detail().FormBinder());
        dialog->setParentForm(&form);
        // false opens the dialog read-only.
        dialog->setInputEnabled(inputEnabled);
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(dialog->Load());
        dialog->show();
        return dialog;
    }
    // The slot boxes are named cboAttribute1, cboAttribute2 and so on; i is the slot number.
    static QComboBox* Attribute(QWidget* dialog, int i)
    {
        return dialog->findChild<QComboBox*>(QStringLiteral("cboAttribute%1").arg(i));
    }
};

TEST_F(PilotConfigTest, CancelChangesNothingAndOKReachesTheFileWithTheCompetition)
{
    auto form = OpenCompetition();
    {
        // The inner scope destroys the cancelled dialog before the next one opens.
        auto dialog = OpenConfig(*form);
        dialog->findChild<QCheckBox*>("chkSign")->setChecked(true);
        Attribute(dialog.get(), 1)->setEditText("Club");
        Click(dialog.get(), "cmdCancel");
        EXPECT_EQ(form->Detail().FormBinder()->Form(), form.get());
    }
    // Cancel left the data object's flag as loaded.
    EXPECT_EQ(form->Detail().DataObject()->Fields("comPilotSign")->Value(), Variant(false));
    auto dialog = OpenConfig(*form);
    // A new dialog shows the data object's unchanged flag.
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("chkSign")->isChecked());
    dialog->findChild<QCheckBox*>("chkSign")->setChecked(true);
    Attribute(dialog.get(), 1)->setEditText("Club");
    Click(dialog.get(), "cmdOK");
    EXPECT_FALSE(dialog->isVisible());
    // The dialog's OK writes only the data object.
    EXPECT_EQ(Stored("comPilotSign"), Variant(false)) << "nothing in the file before the competition's OK";
    Click(form.get(), "cmdOK");
    EXPECT_EQ(Stored("comPilotSign"), Variant(true));
    // The form's OK stores the flag and the first attribute's name.
    EXPECT_EQ(Stored("attName1"), Variant("Club"));
    EXPECT_TRUE(Stored("comCatalogDatabase").IsNull()) << "an empty catalogue box stores Null";
}

// The flags the pilot configuration confirmed choose the pilot form's boxes only once the
// competition form stored them: its Cancel, also after OK was refused on a write-protected file,
// leaves the file's competition record in memory (which the pilot form reads) as it was.
TEST_F(PilotConfigTest, TheCompetitionsCancelLeavesTheFlagsThePilotFormReads)
{
    // Reads the competition object in memory, not the file.
    const auto nation = [this] { return m_db->CompetitionObject()->Fields("comPilotNation")->Value(); };
    const QByteArray path = QFile::encodeName(m_db->Path());
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "write-protected");
        // First writable, then write-protected.
        ASSERT_EQ(::chmod(path.constData(), writable ? 0644 : 0444), 0);
        auto form = OpenCompetition();
        {
            auto dialog = OpenConfig(*form);
            dialog->findChild<QCheckBox*>("chkNation")->setChecked(true);
            Click(dialog.get(), "cmdOK");
        }
        // On the protected file OK is refused and the form stays open.
        if (!writable) {
            Click(form.get(), "cmdOK");
            EXPECT_TRUE(form->isVisible());
        }
        Click(form.get(), "cmdCancel");
        // Both memory and file keep false after the form's Cancel.
        EXPECT_EQ(nation(), Variant(false));
        EXPECT_EQ(Stored("comPilotNation"), Variant(false));
    }
    // Writable again for the final part.
    ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    auto form = OpenCompetition();
    {
        auto dialog = OpenConfig(*form);
        dialog->findChild<QCheckBox*>("chkNation")->setChecked(true);
        Click(dialog.get(), "cmdOK");
    }
    Click(form.get(), "cmdOK");
    // After the form's stored OK, the competition object in memory holds the new flag.
    EXPECT_EQ(nation(), Variant(true)) << "the form's OK hands the flags on";
}

// The file finds an attribute by its name as it finds every name: "club " in capitals is the
// attribute "Club", and a competition cannot name it in two slots.
TEST_F(PilotConfigTest, TheSameAttributeTwiceIsRefusedWhateverItsSpelling)
{
    auto form = OpenCompetition();
    auto dialog = OpenConfig(*form);
    Attribute(dialog.get(), 1)->setEditText("Club");
    // The same name exactly, in capitals, and with a trailing blank: each one is refused.
    for (const char* twice : {"Club", "CLUB", "club "}) {
        SCOPED_TRACE(twice);
        Attribute(dialog.get(), 3)->setEditText(twice);
        Click(dialog.get(), "cmdOK");
        EXPECT_EQ(Messages("MessageCompetitionDoubleAttributes").size(), 1);
        // Cleared so that the next spelling counts exactly one box.
        m_box.shown.clear();
        EXPECT_TRUE(dialog->isVisible());
        // Focus goes to slot 1, which holds the first of the pair.
        EXPECT_EQ(dialog->focusWidget(), Attribute(dialog.get(), 1));
    }
    // "Clubs" is a different name and is accepted.
    Attribute(dialog.get(), 3)->setEditText("Clubs");
    Click(dialog.get(), "cmdOK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(m_box.shown.empty());
}

// An older file holds "Größe" and "GRÖSSE" as two attributes in slots 1 and 2: left as they are,
// they stay two, and the competition saves with both; typed anew into a third slot, the name is
// one of them and refused.
TEST_F(PilotConfigTest, TwoStoredAttributesOfOneFoldAreLeftAsTheyAre)
{
    // Two stored rows whose names fold to one, placed in slots 1 and 2.
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblAttribute (attPk, attName) VALUES (10, 'Größe'), (11, 'GRÖSSE')"));
    m_db->DatabaseObject().Execute(QStringLiteral("UPDATE tblCompetition SET attPk1 = 10, attPk2 = 11"));
    auto form = OpenCompetition();
    auto dialog = OpenConfig(*form);
    // Slot 2 shows its stored spelling as it is.
    EXPECT_EQ(Attribute(dialog.get(), 2)->currentText(), "GRÖSSE");
    // A lower-case spelling in slot 3 matches the stored pair.
    Attribute(dialog.get(), 3)->setEditText("größe");
    Click(dialog.get(), "cmdOK");
    EXPECT_EQ(Messages("MessageCompetitionDoubleAttributes").size(), 1);
    // Focus goes to slot 1.
    EXPECT_EQ(dialog->focusWidget(), Attribute(dialog.get(), 1));
    m_box.shown.clear();
    // With slot 3 emptied, only the stored pair remains, and it is accepted.
    Attribute(dialog.get(), 3)->setEditText("");
    Click(dialog.get(), "cmdOK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(m_box.shown.empty());
    Click(form.get(), "cmdOK");
    // Both keys are kept, read as "10 11".
    EXPECT_EQ(Value(*m_db, QStringLiteral("SELECT attPk1 || ' ' || attPk2 FROM tblCompetition")), Variant("10 11"));
}

TEST_F(PilotConfigTest, TheCatalogueFileIsCheckedForKindAndClass)
{
    // A subfolder, so a catalogue path with a space in it is tried as well.
    QDir().mkpath(FilePath("std"));
    // Each catalogue is closed after creation.
    NewCatalog("class1.mdb", 1)->CloseDB();
    NewCatalog("class3.mdb", 3)->CloseDB();
    NewCatalog("protected.mdb", 3)->CloseDB();
    // The write-protected catalogue is still accepted.
    ASSERT_EQ(::chmod(QFile::encodeName(FilePath("protected.mdb")).constData(), 0444), 0);
    NewCatalog("std/Standard Catalog.mdb", 1)->CloseDB();
    struct Case {
        QString path;
        std::deque<int> answers;
        const char* message; // none: accepted without a box
        bool accepted;
    };
    // The cases are: a competition file, which is of the wrong kind; a missing path; a class 1
    // catalogue against this class 3 competition, where the answer decides; and three files
    // accepted silently. The last of these is class 1, yet it raises no question.
    const std::vector<Case> cases = {
        {FilePath("competition.mdb"), {}, "MessageCatalogFileInvalid", false},
        {FilePath("nowhere.mdb"), {}, "MessageCatalogFileNotFound", false},
        {FilePath("class1.mdb"), {Automation::vbNo}, "QuestionCatalogFileWrongFAIClass", false},
        {FilePath("class1.mdb"), {Automation::vbYes}, "QuestionCatalogFileWrongFAIClass", true},
        {FilePath("class3.mdb"), {}, nullptr, true},
        {FilePath("protected.mdb"), {}, nullptr, true},
        {FilePath("std/Standard Catalog.mdb"), {}, nullptr, true},
    };
    // One form serves all cases. The last accepted path confirmed into its data is the standard
    // catalogue, which OK stores.
    auto form = OpenCompetition();
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        m_box.shown.clear();
        // Scripted answers for the class question.
        m_box.answers = c.answers;
        auto dialog = OpenConfig(*form);
        dialog->findChild<QLineEdit*>("txtCatalogDatabase")->setText(c.path);
        Click(dialog.get(), "cmdOK");
        if (c.message)
            EXPECT_EQ(Messages(c.message).size(), 1) << qPrintable(m_box.shown.join('\n'));
        else
            EXPECT_TRUE(m_box.shown.isEmpty()) << qPrintable(m_box.shown.join('\n'));
        // A dialog still visible means its path was refused.
        EXPECT_EQ(dialog->isVisible(), !c.accepted);
        if (dialog->isVisible())
            Click(dialog.get(), "cmdCancel");
    }
    // Checking a missing path leaves no file behind.
    EXPECT_FALSE(QFile::exists(FilePath("nowhere.mdb"))) << "the check creates no file";
    Click(form.get(), "cmdOK");
    EXPECT_EQ(Stored("comCatalogDatabase"), Variant(FilePath("std/Standard Catalog.mdb")));
}

TEST_F(PilotConfigTest, NationClearsRegionAndOnlyTheUserClearingBirthdateIsWarned)
{
    // The header starts with birthdate off and nation and region on.
    SetHeader(*m_db, {{"comPilotBirthdate", Variant(false)}, {"comPilotNation", Variant(true)},
                      {"comPilotRegion", Variant(true)}});
    auto form = OpenCompetition();
    auto dialog = OpenConfig(*form);
    EXPECT_TRUE(m_box.shown.isEmpty()) << "filling a stored False does not warn";
    auto* nation = dialog->findChild<QCheckBox*>("chkNation");
    auto* region = dialog->findChild<QCheckBox*>("chkRegion");
    EXPECT_TRUE(region->isChecked());
    // The first click on nation clears region and disables it; the second enables region again but
    // leaves it unchecked.
    nation->click();
    EXPECT_FALSE(region->isChecked());
    EXPECT_FALSE(region->isEnabled());
    nation->click();
    EXPECT_TRUE(region->isEnabled());
    EXPECT_FALSE(region->isChecked());
    auto* birthdate = dialog->findChild<QCheckBox*>("chkBirthdate");
    // Checking birthdate warns nothing. Unchecking it warns once, and the box stays unchecked.
    birthdate->click();
    EXPECT_TRUE(m_box.shown.isEmpty()) << "checking does not warn";
    birthdate->click();
    EXPECT_EQ(Messages("MessageWarningBirthdate").size(), 1);
    EXPECT_FALSE(birthdate->isChecked()) << "the change stays";
}

TEST_F(PilotConfigTest, BrowseTakesTheChosenCatalogueAndAReadOnlyDialogOnlyCancels)
{
    auto form = OpenCompetition();
    auto dialog = OpenConfig(*form);
    m_chooser->answer = QStringLiteral("/data/Club.mdb");
    // The chosen path fills the box, and the chooser is given the dialog's title and filter texts.
    Click(dialog.get(), "cmdBrowse");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtCatalogDatabase")->text(), "/data/Club.mdb");
    EXPECT_EQ(m_chooser->titles.value(0), modMain::AppLanguage->LoadString("PilotConfigForm", "lblBrowseCatalog"));
    EXPECT_EQ(m_chooser->filters.value(0),
              modMain::AppLanguage->LoadString("PilotConfigForm", "lblCatalogDatabaseFilter"));
    Click(dialog.get(), "cmdCancel");
    // The same dialog opened read-only.
    auto readOnly = OpenConfig(*form, false);
    // Among its check boxes, combo boxes, text boxes and buttons, only cmdCancel is enabled.
    for (QWidget* w : readOnly->findChildren<QWidget*>()) {
        if (w->objectName().startsWith("chk") || w->objectName().startsWith("cbo") || w->objectName().startsWith("txt") ||
            w->objectName().startsWith("cmd"))
            EXPECT_EQ(w->isEnabled(), w->objectName() == "cmdCancel") << qPrintable(w->objectName());
    }
}

} // namespace
