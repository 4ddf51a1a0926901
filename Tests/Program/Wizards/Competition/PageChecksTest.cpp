// The checks of the wizard's own pages, each a table of entries and what the page answers: the
// message shown, where the focus goes, whether the page moves on.
#include "WizardFixture.h"

#include <QDate>
#include <QDateEdit>

namespace WizardTest {
namespace {

class PageChecksTest : public WizardFixture {
protected:
    RecordingMessageBox& Box() { return m_services.messages; }
    // The message Next (or the button given) showed; empty for none.
    QString PressAndRead(QWidget* page, const char* button = "cmdNext")
    {
        Box().shown.clear();
        Click(page, button);
        return Box().shown.isEmpty() ? QString() : Box().shown.back();
    }
    static QString Message(const char* id, const QString& param = QString())
    {
        return ProgramServices::Message(id, param);
    }
};

// Every start-page fault is set at once, and Next is pressed once per table row. Each press must
// show that row's message, put the focus on that row's field, leave the page up and the busy
// pointer off. The row's fix then clears only its own fault, so the table's order is the order the
// page checks in.
TEST_F(PageChecksTest, TheStartPageChecksInItsOrderAndFocusesTheFault)
{
    // The sponsor graphic is checked only for being there: missingGraphic is never created, while
    // graphic is made as an empty file in m_dir.
    const QString missingGraphic = m_dir.filePath(QStringLiteral("sponsor.png"));
    const QString graphic = m_dir.filePath(QStringLiteral("logo.png"));
    // Opening for writing creates the empty file; its content is never read by the case, only its
    // path must exist.
    QFile(graphic).open(QIODevice::WriteOnly);
    CWizardCompetition wizard;
    // The last press of the first step passes and the wizard moves to its next page, which the
    // second step, Press("cmdCancel"), closes.
    Run(wizard, {[&](QWidget* w) {
            auto* from = Find<QDateEdit>(w, "dtpDateFrom");
            auto* to = Find<QDateEdit>(w, "dtpDateTo");
            // Every fault at once; each fix uncovers the next check.
            Choose(w, "cboFormula", -1);
            // From lies one day after To, so the date check fails; the fix sets To equal to From,
            // and the final press shows that equal dates pass.
            from->setDate(QDate(2026, 7, 2));
            to->setDate(QDate(2026, 7, 1));
            Type(w, "txtSponsorGraphic", missingGraphic);
            Type(w, "txtName", QString());
            // One check of the page: the text it must show, the objectName that must then hold the
            // focus, and the change that clears the fault before the next press.
            struct Case {
                QString message;
                const char* focus;
                std::function<void()> fix;
            };
            const Case cases[] = {
                {Message("MessageCompetitionMissingFormula"), "cboFormula", [&] { Choose(w, "cboFormula", 0); }},
                {Message("MessageCompetitionWrongDateRange"), "dtpDateFrom", [&] { to->setDate(QDate(2026, 7, 2)); }},
                {Message("MessageCompetitionGraphicNotFound", missingGraphic), "txtSponsorGraphic",
                 [&] { Type(w, "txtSponsorGraphic", graphic); }},
                {Message("MessageCompetitionNameMissing"), "txtName", [&] { Type(w, "txtName", QStringLiteral(" ")); }},
            };
            for (const Case& c : cases) {
                // Focus moves only register in QApplication::focusWidget() for an active window,
                // so the page is activated before each press; otherwise the focus check could read
                // null.
                w->activateWindow();
                EXPECT_EQ(PressAndRead(w), c.message);
                // A null focus widget compares as an empty name, so a press that left the focus
                // nowhere fails the check instead of dereferencing null.
                EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                          QLatin1String(c.focus));
                // The fault keeps the wizard on this page; had it moved on, the remaining rows
                // would press Next on another page.
                EXPECT_TRUE(w->isVisible());
                EXPECT_FALSE(m_services.busy.busy) << "the pointer is back before the message";
                // The fix runs only after the checks, so the next press meets the next fault in
                // the table and no earlier one.
                c.fix();
            }
            // A name of blanks and equal dates pass here.
            EXPECT_EQ(PressAndRead(w), QString());
        },
        Press("cmdCancel")});
}

// Each case runs a fresh wizard to the catalogue page, types a path, presses Next and records
// whether the page stayed up. A refused page is cancelled inside the step; a page that passed is
// cancelled on the next page by an extra step.
TEST_F(PageChecksTest, TheCatalogueMustBeACatalogueOfTheClassOrAccepted)
{
    const QString competition = m_data + QStringLiteral("/Competition.mdb");
    {
        // A real competition file made from the templates: a valid database of the wrong kind,
        // expected to be reported as an invalid catalogue.
        VXDatabase::CDatabase db;
        db.Create(competition, modMain::TemplatesFolder, VXDatabase::enumFileCompetition);
    }
    const QString text = m_data + QStringLiteral("/notes.mdb");
    {
        // A plain text file with the .mdb ending, which must also be reported as an invalid
        // catalogue.
        QFile file(text);
        file.open(QIODevice::WriteOnly);
        file.write("not a database");
    }
    // The last argument is the catalogue's class: the cases expect class 3 to pass without a
    // question and class 1 to raise the class question, so 3 matches the class the start page
    // leaves set.
    const QString otherClass = SampleCatalog(QStringLiteral("Hang gliders.mdb"), {}, 1);
    const QString sameClass = SampleCatalog(QStringLiteral("Paragliders.mdb"), {}, 3);
    // The standard catalogue is of class 0; its name spelt otherwise is another file.
    const QString standardCopy = m_data + QStringLiteral("/standard catalog.mdb");
    // The copy has the standard catalogue's content, yet its case expects the class question, so
    // the exemption goes by the standard path alone.
    QFile::copy(modMain::StandardCatalogPath, standardCopy);

    struct Case {
        QString path;
        QString message;
        int answer; // to the class question
        // True when Next moves the wizard on to the following page.
        bool passes;
        bool focusFile; // the page gives txtFileName the focus
    };
    // The question text the class check asks; the cases compare the shown message with it.
    const QString question = Message("QuestionCatalogFileWrongFAIClass");
    // The field's caption from the language file, the parameter that the missing-value message
    // names.
    const QString display = modMain::AppLanguage->LoadControlName(QStringLiteral("WizardCompetitionCatalogForm"),
                                                                  QStringLiteral("txtFileName"));
    // A path of blanks counts as missing, and its focus is not checked. An answer of 0 queues no
    // reply, while vbYes to the class question lets the other-class catalogue through.
    const Case cases[] = {
        {QStringLiteral("  "), Message("MessageMissingValue", display), 0, false, false},
        {m_data + QStringLiteral("/missing.mdb"), Message("MessageCatalogFileNotFound"), 0, false, true},
        {competition, Message("MessageCatalogFileInvalid"), 0, false, true},
        {text, Message("MessageCatalogFileInvalid"), 0, false, true},
        {otherClass, question, Automation::vbNo, false, false},
        {standardCopy, question, Automation::vbNo, false, false},
        {sameClass, QString(), 0, true, false},
        {modMain::StandardCatalogPath, QString(), 0, true, false},
        {otherClass, question, Automation::vbYes, true, false},
    };
    for (const Case& c : cases) {
        CWizardCompetition wizard;
        bool stayed = false;
        std::deque<PageScript::Step> steps = {
            StartPage(), Press("cmdNext"), Press("cmdNext"), [&](QWidget* w) {
                Type(w, "txtFileName", c.path);
                // Focus goes to cmdBrowse first, so txtFileName holding the focus afterwards can
                // only come from the page's check, not from the typing.
                Find<QWidget>(w, "cmdBrowse")->setFocus();
                // Only cases that expect the class question queue a reply; the others leave
                // answers as they are.
                if (c.answer)
                    Box().answers = {c.answer};
                EXPECT_EQ(PressAndRead(w), c.message) << c.path.toStdString();
                if (c.focusFile)
                    EXPECT_TRUE(Find<QWidget>(w, "txtFileName")->hasFocus()) << c.path.toStdString();
                // A refused page is still visible and is cancelled here; a passing page is hidden,
                // the wizard being on its next page.
                stayed = w->isVisible();
                if (stayed)
                    Click(w, "cmdCancel");
            }};
        // Only a passing case reaches the next page, which this extra step cancels.
        if (c.passes)
            steps.push_back(Press("cmdCancel"));
        Run(wizard, steps);
        // A passing path must also be what the wizard keeps as CatalogPath, exactly as typed, the
        // standard path included.
        EXPECT_EQ(stayed, !c.passes) << c.path.toStdString();
        if (c.passes)
            EXPECT_EQ(wizard.CatalogPath(), c.path);
    }
}

// While the classes differ, the turnpoints button asks as Next does; No opens no picker.
TEST_F(PageChecksTest, TheTurnpointsButtonChecksTheCatalogueFirst)
{
    // A catalogue of class 1 with one turnpoint, so the class question comes up before any picker.
    const QString otherClass = SampleCatalog(QStringLiteral("Hang gliders.mdb"), {{"A01", "Aarberg", 1}}, 1);
    CWizardCompetition wizard;
    Run(wizard, {StartPage(), Press("cmdNext"), Press("cmdNext"),
                 [&](QWidget* w) {
                     Type(w, "txtFileName", otherClass);
                     // No refuses the other class, so cmdTurnpoints must stop before opening the
                     // picker.
                     Box().answers = {Automation::vbNo};
                     EXPECT_EQ(PressAndRead(w, "cmdTurnpoints"), Message("QuestionCatalogFileWrongFAIClass"));
                     Click(w, "cmdCancel");
                 }});
    // No picker ran, so the wizard holds no picked turnpoint.
    EXPECT_TRUE(wizard.TurnpointList().isEmpty());
}

// The catalogue page is visited three times. It opens with the standard path. A missing path left
// by Back comes back unchanged, since Back makes no check. An emptied field left by Back comes
// back as the standard path.
TEST_F(PageChecksTest, BackKeepsAnUncheckedCatalogueAndAnEmptyOneShowsTheStandard)
{
    const QString missing = m_data + QStringLiteral("/missing.mdb");
    CWizardCompetition wizard;
    Run(wizard, {StartPage(), Press("cmdNext"), Press("cmdNext"),
                 [&](QWidget* w) {
                     EXPECT_EQ(Text(w, "txtFileName"), modMain::StandardCatalogPath);
                     Type(w, "txtFileName", missing);
                     // Back with a path that Next would refuse: no message, and the wizard goes to
                     // the page before.
                     Click(w, "cmdBack");
                 },
                 Press("cmdNext"),
                 [&](QWidget* w) {
                     EXPECT_EQ(Text(w, "txtFileName"), missing);
                     Type(w, "txtFileName", QString());
                     Click(w, "cmdBack");
                 },
                 Press("cmdNext"),
                 [&](QWidget* w) {
                     EXPECT_EQ(Text(w, "txtFileName"), modMain::StandardCatalogPath);
                     Click(w, "cmdCancel");
                 }});
}

TEST_F(PageChecksTest, TheInputSwitchesTieTheRegionToTheNationAndWarnOfNoBirthdate)
{
    CWizardCompetition wizard;
    // The birthdate warning's text, looked for among the recorded messages.
    const QString warning = Message("MessageWarningBirthdate");
    Run(wizard, {StartPage(), Press("cmdNext"), Press("cmdNext"), CatalogPage(modMain::StandardCatalogPath),
                 [&](QWidget* w) {
                     // A new competition asks for every pilot field: all eight boxes open ticked,
                     // and no warning comes before the director clears the birthdate.
                     for (const char* box : {"chkNumber", "chkNation", "chkRegion", "chkBirthdate", "chkGlider",
                                             "chkSponsor", "chkRank", "chkPilotID"})
                         EXPECT_TRUE(Find<QCheckBox>(w, box)->isChecked()) << box;
                     EXPECT_TRUE(Box().shown.filter(warning).isEmpty());
                     auto* nation = Find<QCheckBox>(w, "chkNation");
                     auto* region = Find<QCheckBox>(w, "chkRegion");
                     auto* birthdate = Find<QCheckBox>(w, "chkBirthdate");
                     // Region can be ticked only while Nation is ticked: clearing Nation disables
                     // Region, and ticking Nation enables it again.
                     EXPECT_TRUE(region->isEnabled());
                     nation->setChecked(false);
                     EXPECT_FALSE(region->isEnabled());
                     nation->setChecked(true);
                     EXPECT_TRUE(region->isEnabled());
                     // A ticked Region is also unticked when Nation goes off, so no region is
                     // asked for without its nation.
                     region->setChecked(true);
                     nation->setChecked(false);
                     EXPECT_FALSE(region->isChecked());
                     EXPECT_FALSE(region->isEnabled());
                     // Cleared so that the comparison below holds only what the four clicks
                     // showed.
                     Box().shown.clear();
                     birthdate->setChecked(true);
                     birthdate->setChecked(false);
                     birthdate->setChecked(true);
                     birthdate->setChecked(false);
                     // Two clears gave two warnings: each change from ticked to unticked warns,
                     // and ticking warns of nothing.
                     EXPECT_EQ(Box().shown, (QStringList{warning, warning}));
                     Click(w, "cmdNext");
                 },
                 [&](QWidget* w) {
                     // The next page only goes back; the record is cleared first so the revisit
                     // can show that no new warning came.
                     Box().shown.clear();
                     Click(w, "cmdBack");
                 },
                 [&](QWidget* w) {
                     // Opened again on the record with the birthdate off, as the director left it:
                     // cleared, and not warned of a second time.
                     EXPECT_FALSE(Find<QCheckBox>(w, "chkBirthdate")->isChecked());
                     // Region stays off as the Nation change left it.
                     EXPECT_FALSE(Find<QCheckBox>(w, "chkRegion")->isChecked());
                     EXPECT_TRUE(Box().shown.isEmpty());
                     Click(w, "cmdCancel");
                 }});
}

// As the file finds an attribute by its name: two boxes of one attribute would give a pilot two
// values of it that overwrite each other.
TEST_F(PageChecksTest, AttributeNamesMustDifferAsTheFileComparesThem)
{
    struct Case {
        std::vector<const char*> names; // boxes 1 to 4
        int focus;                      // the box given the focus, 0 when the names pass
    };
    // Names clash regardless of letter case, of trailing blanks, and for Schüler against Schueler.
    // The focus goes to the lower-numbered box of the pair. Empty boxes never clash, and a name
    // that only begins like another (Nation, Nationen) passes.
    const Case cases[] = {
        {{"Nation", "Nation", "", ""}, 1},
        {{"", "Club", "", "Club"}, 2},
        {{"Nation", "nation", "", ""}, 1},
        {{"", "Club", "CLUB ", ""}, 2},
        {{"Schüler", "", "", "Schueler"}, 1},
        {{"Nation", "Nationen", "", ""}, 0},
        {{"", "", "", ""}, 0},
        {{"Club", "Team", "Nation", "Rank"}, 0},
    };
    const QString clash = Message("MessageCompetitionDoubleAttributes");
    for (const Case& c : cases) {
        CWizardCompetition wizard;
        bool stayed = false;
        QString focus;
        std::deque<PageScript::Step> steps = {
            StartPage(), Press("cmdNext"), Press("cmdNext"), CatalogPage(modMain::StandardCatalogPath), Press("cmdNext"),
                     [&](QWidget* w) {
                         // The boxes are named cboAttribute1 to cboAttribute4; the literals are
                         // UTF-8, hence fromUtf8 for the umlaut.
                         for (int i = 0; i < 4; ++i)
                             Type(w, QStringLiteral("cboAttribute%1").arg(i + 1).toLatin1().constData(),
                                  QString::fromUtf8(c.names[size_t(i)]));
                         // Activated so the page's focus move shows up in
                         // QApplication::focusWidget().
                         w->activateWindow();
                         const QString shown = PressAndRead(w);
                         stayed = w->isVisible();
                         // A refused page must show the clash message, and a passing page must
                         // show nothing.
                         EXPECT_EQ(shown, stayed ? clash : QString());
                         // The focus is read before the cancel, while the refused page still holds
                         // it.
                         if (QApplication::focusWidget())
                             focus = QApplication::focusWidget()->objectName();
                         if (stayed)
                             Click(w, "cmdCancel");
                     }};
        // Only a passing case reaches the next page, which this step cancels.
        if (c.focus == 0)
            steps.push_back(Press("cmdCancel"));
        Run(wizard, steps);
        EXPECT_EQ(stayed, c.focus != 0) << c.names[0] << "," << c.names[1];
        // A clash must leave the focus on the box the case names.
        if (c.focus)
            EXPECT_EQ(focus, QStringLiteral("cboAttribute%1").arg(c.focus));
    }
}

} // namespace
} // namespace WizardTest
