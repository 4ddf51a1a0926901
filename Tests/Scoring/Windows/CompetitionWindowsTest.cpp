// The competition settings dialogs and wizard pages of the five modules, on real widgets: what
// opens, what OK, Next, Back, Cancel and Escape hand back, the checks with their messages and focus,
// the distance unit, and the texts of each module's language file.
#include "FormulaWindowsFixture.h"

#include <Automation/Error.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

using namespace WindowsTest;

namespace {

// One module that uses the GAP dialog layout. The id goes to Formula(), the language file is where
// its check messages are looked up, and versions are the edition combo entries in the order the
// dialog lists them.
struct GapModule {
    int id;
    const char* languageFile;
    const char* defaultWritten; // OK on an empty text, in kilometres
    QStringList versions;
};

// The three defaults differ only in the sixth item, the edition. In each case it is one of the
// module's offered entries, but not always the first or the last.
const std::vector<GapModule> kGapFamily = {
    {1, "VXLangGAP", " 10; 70; 30; 2.5; 1; 2002; 1", {"98", "2000", "2002"}},
    {3, "VXLangGAPDHV", " 10; 70; 30; 2.5; 1; 98; 1", {"98", "2000"}},
    {13, "VXLangOzGAP", " 10; 70; 30; 2.5; 1; 2000; 1", {"98", "2000"}},
};

// Gives the combo's items in list order. A combo that is not found gives an empty list, because
// the loop condition tests the pointer, so the compare fails instead of crashing.
QStringList Entries(QWidget* window, const char* combo)
{
    QStringList entries;
    auto* box = Child<QComboBox>(window, combo);
    for (int i = 0; box && i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

QString Text(QWidget* window, const char* box)
{
    auto* edit = Child<QLineEdit>(window, box);
    return edit ? edit->text() : QStringLiteral("<none>");
}

// Opens the module's competition dialog on parameter, lets drive work on it and returns what the
// dialog handed back.
QString EditCompetition(int id, const QString& parameter, const std::function<void(QDialog*)>& drive,
                        bool inputEnabled = true, int faiClass = 1)
{
    // FAI class, parameter and input state are all set before Show. The dialog reads them when it
    // opens. FormulaParameter() is read after the window has closed, and is empty after Cancel or
    // Escape.
    const auto dialog = Formula(id)->CompetitionPropertiesForm();
    dialog->setFAIClass(faiClass);
    dialog->setFormulaParameter(parameter);
    dialog->setInputEnabled(inputEnabled);
    EXPECT_TRUE(WhileShown([&] { dialog->Show(); }, drive));
    return dialog->FormulaParameter();
}

// Every test starts and ends in kilometres, so a test that switches to miles cannot change the
// next one. Prompts are cleared so each test counts only the messages it caused.
class CompetitionWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDistanceUnit(0);
        Box().prompts.clear();
    }
    void TearDown() override { SetDistanceUnit(0); }
};

// An empty parameter opens the module defaults: 10 km minimum distance and 2.5 nominal time, shown
// with at least one decimal. OK writes each item with a leading space.
TEST_F(CompetitionWindows, GapFamilyOpensItsDefaultAndOkWritesIt)
{
    for (const GapModule& m : kGapFamily) {
        ASSERT_TRUE(Formula(m.id)) << m.id;
        const QString written = EditCompetition(m.id, QString(), [&](QDialog* d) {
            EXPECT_EQ(Entries(d, "cboGAPVersion"), m.versions) << m.id;
            EXPECT_EQ(Text(d, "txtParameter_0"), QStringLiteral("10.0"));
            EXPECT_EQ(Text(d, "txtParameter_3"), QStringLiteral("2.5"));
            EXPECT_EQ(Child<QLabel>(d, "lblDistanceUnitMin")->text(), QStringLiteral("km"));
            EXPECT_EQ(MissingTexts(d), QStringList()) << m.id;
            // The dialog has no title-bar close button, so it can only be left through its own
            // buttons or Escape.
            EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
            Click(d, "cmdOK");
        });
        EXPECT_EQ(written, QString::fromLatin1(m.defaultWritten)) << m.id;
    }
}

// Miles for the unit 1, at 1.609344 km to the mile: the stored kilometres come back exactly
// from an untouched OK, and a changed box is read in miles. A hand-edited unit of 2 is no unit
// and reads as the default, kilometres, as in every other window and list.
TEST_F(CompetitionWindows, MilesShownAndKeptByAnUntouchedOk)
{
    SetDistanceUnit(2);
    ASSERT_TRUE(Formula(kGapFamily[0].id));
    EditCompetition(kGapFamily[0].id, QString(), [&](QDialog* d) {
        EXPECT_EQ(Text(d, "txtParameter_0"), QStringLiteral("10.0"));
        EXPECT_EQ(Child<QLabel>(d, "lblDistanceUnitNom")->text(), QStringLiteral("km"));
        Click(d, "cmdOK");
    });
    // Only unit 1 is run here; unit 2 is covered by the block above.
    for (int unit : {1}) {
        SetDistanceUnit(unit);
        for (const GapModule& m : kGapFamily) {
            QString written = EditCompetition(m.id, QString(), [&](QDialog* d) {
                // 10 km × 0.621371 = 6.21 mi, shown as 6.2. 70 km gives 43.496 mi, shown as 43.5.
                EXPECT_EQ(Text(d, "txtParameter_0"), QStringLiteral("6.2"));
                EXPECT_EQ(Text(d, "txtParameter_1"), QStringLiteral("43.5"));
                EXPECT_EQ(Child<QLabel>(d, "lblDistanceUnitNom")->text(), QStringLiteral("mi"));
                Click(d, "cmdOK");
            });
            // Untouched boxes keep the stored kilometres. Converting the shown 6.2 mi back would
            // give 9.978 km instead of 10.
            EXPECT_EQ(written, QString::fromLatin1(m.defaultWritten)) << m.id << " unit " << unit;

            written = EditCompetition(m.id, QString(), [&](QDialog* d) {
                // A comma decimal typed in miles: 62.14 mi × 1.609344 ≈ 100.0046 km is what must
                // be stored.
                Type(d, "txtParameter_1", QStringLiteral("62,14"));
                Click(d, "cmdOK");
            });
            EXPECT_NEAR(Items(written).at(1).toDouble(), 62.14 * 1.609344, 1e-9) << m.id;
            // Box 0 was not touched, so it keeps the default 10 rather than a round trip through
            // 6.2 miles.
            EXPECT_EQ(Items(written).at(0), QStringLiteral("10")) << m.id;
        }
    }
}

// OK without a change hands back the stored text exactly as it was, in kilometres and in miles,
// so that the competition form sees no change and marks no task for recomputing; the boxes show
// the stored values in the unit of the settings.
TEST_F(CompetitionWindows, AnUntouchedOkGivesBackTheStoredTextInEitherUnit)
{
    // Each case pairs a stored text with the minimum distance the box must show for the unit.
    struct Case {
        int id;
        int unit;
        const char* stored;
        const char* shown; // the minimum distance box
    };
    // Worked values: 12.34 km is 7.668 mi, shown as 7.7; 15 km is 9.32 mi, shown as 9.3; 7.5 km is
    // 4.66 mi, shown as 4.7. Stored texts come back verbatim, including the spaced " 7.5; 0; 1;"
    // with its trailing semicolon.
    for (const Case& c : {Case{1, 0, "12.34;70;30;2.25;0;2002;0", "12.3"}, Case{1, 1, "12.34;70;30;2.25;0;2002;0", "7.7"},
                          Case{3, 1, "10;70;30;2.5;1;98;1", "6.2"}, Case{13, 1, "15;100;30;2;1;2000;0", "9.3"},
                          Case{2, 0, "10;1;99", "10.0"}, Case{2, 1, "10;1;99", "6.2"}, Case{6, 0, "10;1;1", "10.0"},
                          Case{6, 1, "10;1;1", "6.2"}, Case{6, 1, " 7.5; 0; 1;", "4.7"},
                          // 17.3 km show as 10.7 miles (km × 0.621371), not the 10.8 of 0.6214.
                          Case{2, 1, "17.3;1;99", "10.7"}, Case{6, 1, "17.3;1;1", "10.7"}}) {
        SetDistanceUnit(c.unit);
        const QString written = EditCompetition(c.id, QString::fromLatin1(c.stored), [&](QDialog* d) {
            EXPECT_EQ(Text(d, "txtParameter_0"), QString::fromLatin1(c.shown)) << c.id << " unit " << c.unit;
            Click(d, "cmdOK");
        });
        EXPECT_EQ(written, QString::fromLatin1(c.stored)) << c.id << " unit " << c.unit;
    }
    // Only what changed is read from its box; the rest keeps its stored value.
    SetDistanceUnit(1);
    // Changing box 2 makes the whole text rewritten in the spaced form. Item 0 still keeps 12.34,
    // not a value read back from the 7.7 shown in miles.
    const QString written = EditCompetition(1, QStringLiteral("12.34;70;30;2.25;0;2002;0"), [](QDialog* d) {
        Type(d, "txtParameter_2", QStringLiteral("40"));
        Click(d, "cmdOK");
    });
    EXPECT_EQ(written, QStringLiteral(" 12.34; 70; 40; 2.25; 0; 2002; 0"));
}

TEST_F(CompetitionWindows, ADecimalCommaIsShownAsAPointAndStored)
{
    const QString written = EditCompetition(1, QString(), [](QDialog* d) {
        Type(d, "txtParameter_3", QStringLiteral("2,75"));
        Click(d, "cmdOK");
        // The box is read after OK has closed the dialog. The widget still exists, and the typed
        // comma now reads as a point.
        EXPECT_EQ(Text(d, "txtParameter_3"), QStringLiteral("2.75"));
    });
    EXPECT_EQ(Items(written).at(3), QStringLiteral("2.75"));
}

// The boxes are checked in order, each for a missing entry and a number first, then the limits in
// order; the dialog stays open with the focus in the box at fault.
TEST_F(CompetitionWindows, CheckOrderMessagesAndFocus)
{
    struct Case {
        std::vector<const char*> texts; // boxes 0 to 3
        const char* message;
        const char* focus;
    };
    // Case 1 also has 0.5 in box 0, below the minimum, but the empty box 2 is reported first. This
    // shows every box is checked for a missing entry before any limit. Each later case keeps the
    // boxes an earlier case faulted valid and faults one more box, and the last one types its
    // value with a comma.
    const std::vector<Case> cases = {
        {{"0.5", "70", "", "2.5"}, "MessageMissingInput", "txtParameter_2"},
        {{"abc", "70", "30", "2.5"}, "MessageNumericRequired", "txtParameter_0"},
        {{"0.5", "70", "30", "2.5"}, "MessageInvalidMinDistance", "txtParameter_0"},
        {{"10", "9.9", "30", "2.5"}, "MessageInvalidNominalDistance", "txtParameter_1"},
        {{"10", "70", "9", "2.5"}, "MessageInvalidNominalGoal", "txtParameter_2"},
        {{"10", "70", "30", "0,9"}, "MessageInvalidNominalTime", "txtParameter_3"},
    };
    // Every case runs on every GAP module. Prompts are cleared per case, so exactly one message is
    // expected each time.
    for (const GapModule& m : kGapFamily)
        for (const Case& c : cases) {
            Box().prompts.clear();
            const QString written = EditCompetition(m.id, QString(), [&](QDialog* d) {
                for (int i = 0; i < 4; ++i)
                    Type(d, QStringLiteral("txtParameter_%1").arg(i).toLatin1().constData(),
                         QString::fromLatin1(c.texts[i]));
                Click(d, "cmdOK");
                // Still visible after OK means the check kept the dialog open. Cancel then closes
                // it, and the empty result below shows nothing was written.
                EXPECT_TRUE(d->isVisible()) << c.message;
                EXPECT_EQ(d->focusWidget(), Child<QWidget>(d, c.focus)) << m.id << " " << c.message;
                Click(d, "cmdCancel");
            });
            EXPECT_EQ(written, QString());
            // The expected message is looked up in this module's own language file by the same key
            // the dialog used.
            EXPECT_EQ(Box().prompts, QStringList{Message(QString::fromLatin1(m.languageFile),
                                                         QString::fromLatin1(c.message))})
                << m.id << " " << c.message;
            ASSERT_FALSE(Box().prompts.isEmpty());
            // The prompt must not be "?", so an equal but unresolved text on both sides cannot
            // pass.
            EXPECT_NE(Box().prompts[0], QStringLiteral("?"));
            EXPECT_EQ(Box().styles.last(), Automation::vbExclamation);
        }
}

// An edition the module does not offer selects nothing, and OK then writes 0.
TEST_F(CompetitionWindows, UnknownEditionSelectsNothingAndWritesZero)
{
    struct Case {
        int id;
        const char* stored;
    };
    // Edition 99 is not offered by module 1, and 2002 is not offered by modules 3 and 13, whose
    // lists stop at 2000. PWC is given 98.
    for (const Case& c : {Case{1, "10;70;30;2.5;1;99;1"}, Case{3, "10;70;30;2.5;1;2002;1"}, Case{13, "10;70;30;2.5;1;2002;1"},
                          Case{2, "10;1;98"}}) {
        const QString written = EditCompetition(c.id, QString::fromLatin1(c.stored), [](QDialog* d) {
            auto* versions = Child<QComboBox>(d, "cboGAPVersion");
            if (!versions)
                versions = Child<QComboBox>(d, "cboVersion");
            // PWC names its combo cboVersion, while the GAP modules use cboGAPVersion.
            EXPECT_EQ(versions->currentIndex(), -1);
            Click(d, "cmdOK");
        });
        const QStringList items = Items(written);
        // PWC keeps its version in item 2; the GAP modules keep it in item 5.
        EXPECT_EQ(items.at(c.id == 2 ? 2 : 5), QStringLiteral("0")) << c.id;
    }
}

// All five modules are tested. With input disabled, OK and the boxes are greyed but Cancel is not,
// and Escape still hands back the empty text even though a parameter was stored.
TEST_F(CompetitionWindows, CancelEscapeAndReadOnlyGiveTheEmptyText)
{
    for (int id : {1, 3, 13, 2, 6}) {
        EXPECT_EQ(EditCompetition(id, QString(), [](QDialog* d) { Click(d, "cmdCancel"); }), QString()) << id;
        EXPECT_EQ(EditCompetition(id, QString(), [](QDialog* d) { PressEscape(d); }), QString()) << id;
        EXPECT_EQ(EditCompetition(id, QStringLiteral("10;70;30;2.5;1;2002;1"),
                                  [](QDialog* d) {
                                      EXPECT_FALSE(Child<QWidget>(d, "cmdOK")->isEnabled());
                                      EXPECT_FALSE(Child<QWidget>(d, "txtParameter_0")->isEnabled());
                                      EXPECT_TRUE(Child<QWidget>(d, "cmdCancel")->isEnabled());
                                      PressEscape(d);
                                  },
                                  false),
                  QString())
            << id;
    }
}

// "10;" holds too few items. Show raises Automation::Error number 9 itself, so no driver is set
// up. If Show returns normally, the test fails.
TEST_F(CompetitionWindows, TooFewItemsRaiseBeforeTheWindowShows)
{
    for (int id : {1, 2}) {
        const auto dialog = Formula(id)->CompetitionPropertiesForm();
        dialog->setFormulaParameter(QStringLiteral("10;"));
        dialog->setInputEnabled(true);
        try {
            dialog->Show();
            ADD_FAILURE() << "no error for " << id;
        } catch (const Automation::Error& error) {
            EXPECT_EQ(error.Number(), 9);
        }
    }
}

// PWC defaults: 10 km, equal score ticked, the first version entry. OK writes the spaced form with
// a trailing semicolon.
TEST_F(CompetitionWindows, PwcDialog)
{
    QString written = EditCompetition(2, QString(), [](QDialog* d) {
        EXPECT_EQ(Text(d, "txtParameter_0"), QStringLiteral("10.0"));
        EXPECT_TRUE(Child<QCheckBox>(d, "chkPilotsEqualScore")->isChecked());
        EXPECT_EQ(Child<QComboBox>(d, "cboVersion")->currentIndex(), 0);
        EXPECT_EQ(MissingTexts(d), QStringList());
        Click(d, "cmdOK");
    });
    EXPECT_EQ(written, QStringLiteral(" 10; 1; 99;"));

    struct Case {
        const char* typed;
        const char* message;
        const char* shown;
    };
    // A rejected "0,5" is still rewritten to "0.5" in its box, while "abc" and blanks stay as
    // typed. A box of spaces counts as missing, not as a non-number.
    for (const Case& c : {Case{"0,5", "MessageInvalidMinDistance", "0.5"}, Case{"abc", "MessageNumericRequired", "abc"},
                          Case{"   ", "MessageMissingInput", "   "}}) {
        Box().prompts.clear();
        written = EditCompetition(2, QString(), [&](QDialog* d) {
            Type(d, "txtParameter_0", QString::fromLatin1(c.typed));
            Click(d, "cmdOK");
            EXPECT_EQ(Text(d, "txtParameter_0"), QString::fromLatin1(c.shown));
            EXPECT_EQ(d->focusWidget(), Child<QWidget>(d, "txtParameter_0"));
            Click(d, "cmdCancel");
        });
        EXPECT_EQ(Box().prompts, QStringList{Message(QStringLiteral("VXLangPWC"), QString::fromLatin1(c.message))});
    }

    // In miles, 10 km shows as 6.2. The untouched OK keeps 10, and a typed 6.21 mi is stored as
    // 9.994 km.
    SetDistanceUnit(1);
    written = EditCompetition(2, QString(), [](QDialog* d) {
        EXPECT_EQ(Text(d, "txtParameter_0"), QStringLiteral("6.2"));
        Click(d, "cmdOK");
    });
    EXPECT_EQ(written, QStringLiteral(" 10; 1; 99;"));
    written = EditCompetition(2, QString(), [](QDialog* d) {
        Type(d, "txtParameter_0", QStringLiteral("6.21"));
        Click(d, "cmdOK");
    });
    EXPECT_NEAR(Items(written).at(0).toDouble(), 6.21 * 1.609344, 1e-9);
}

// SAHPA's minimum distance box shows what is stored, in the unit shown; OK without a change keeps
// the stored kilometres (no 1.0 in place of 10 km, no 9.977 km from a box showing 6.2 miles) and
// always writes version 1; a changed box is read in the unit shown.
TEST_F(CompetitionWindows, SahpaDialogShowsTheStoredMinimumDistanceAndWritesVersionOne)
{
    struct Case {
        int unit;
        int faiClass;
        const char* stored;
        const char* shown;
        const char* typed; // nothing: OK without a change
        const char* written;
    };
    // Stored version 99 is rewritten as 1 in the spaced form, while a stored version 1 comes back
    // verbatim. An empty text opens with 1 km, shown as 0.6 in miles (1 × 0.621371). FAI class 3
    // gives the same default as class 1.
    for (const Case& c : {Case{0, 1, "10;1;1", "10.0", nullptr, "10;1;1"}, Case{1, 1, "10;1;1", "6.2", nullptr, "10;1;1"},
                          Case{1, 1, "5;0;1", "3.1", nullptr, "5;0;1"}, Case{0, 1, "5;1;99", "5.0", nullptr, " 5; 1; 1;"},
                          Case{1, 1, "10;1;99", "6.2", nullptr, " 10; 1; 1;"}, Case{0, 3, "", "1.0", nullptr, " 1; 1; 1;"},
                          Case{0, 1, "", "1.0", nullptr, " 1; 1; 1;"}, Case{1, 1, "", "0.6", nullptr, " 1; 1; 1;"},
                          Case{0, 1, "10;1;1", "10.0", "12,5", " 12.5; 1; 1;"}}) {
        SetDistanceUnit(c.unit);
        const QString written = EditCompetition(
            6, QString::fromLatin1(c.stored),
            [&](QDialog* d) {
                EXPECT_EQ(Text(d, "txtParameter_0"), QString::fromLatin1(c.shown)) << c.stored << " unit " << c.unit;
                EXPECT_EQ(Child<QLabel>(d, "lblVersion")->text(), QStringLiteral("Version 0.1.0"));
                EXPECT_EQ(Child<QLabel>(d, "lblDistanceUnitMin")->text(),
                          c.unit ? QStringLiteral("mi") : QStringLiteral("km"));
                EXPECT_EQ(MissingTexts(d), QStringList());
                if (c.typed)
                    Type(d, "txtParameter_0", QString::fromLatin1(c.typed));
                Click(d, "cmdOK");
            },
            true, c.faiClass);
        EXPECT_EQ(written, QString::fromLatin1(c.written)) << c.stored << " unit " << c.unit;
    }
    SetDistanceUnit(1);
    // 12.4 mi × 1.609344 ≈ 19.956 km.
    const QString inMiles = EditCompetition(6, QStringLiteral("10;1;1"), [](QDialog* d) {
        Type(d, "txtParameter_0", QStringLiteral("12.4"));
        Click(d, "cmdOK");
    });
    EXPECT_NEAR(Items(inMiles).at(0).toDouble(), 12.4 * 1.609344, 1e-9);
    // Nothing is checked: an empty box is stored as 0.
    SetDistanceUnit(0);
    const QString written = EditCompetition(6, QString(), [](QDialog* d) {
        Type(d, "txtParameter_0", QString());
        Click(d, "cmdOK");
    });
    EXPECT_EQ(written, QStringLiteral(" 0; 1; 1;"));
}

// The wizard pages, driven as the competition wizard drives them.
struct Visit {
    // The wizard double is attached as soon as the page exists. The test at the end of this file
    // shows that setCaption raises when no wizard is set.
    explicit Visit(int id) : page(Formula(id)->CompetitionWizardForm()) { page->setWizard(&wizard); }
    void Show(const std::function<void(QDialog*)>& drive)
    {
        // The caption is set on every visit, so each Show checks the title the page was given.
        page->setCaption(QStringLiteral("New Competition 2/7"));
        EXPECT_TRUE(WhileShown([&] { page->Show(); }, [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("New Competition 2/7"));
            drive(d);
        }));
    }
    // Records the last state and parameter the page handed to the wizard. Tests reset state to -1
    // to prove that a later visit set it.
    WizardDouble wizard;
    std::shared_ptr<IVXFormulaCompWizard> page;
};

TEST_F(CompetitionWindows, WizardPageWritesTheDefaultAtOnceAndNextWritesTheEntries)
{
    struct Case {
        int id;
        // Written on setCaption alone, without spaces, before the page is shown. The SAHPA page
        // writes seven items there but only three after Next.
        const char* atOnce; // for FAI class 3
        const char* next;
    };
    for (const Case& c : {Case{1, "10;70;30;2.5;1;2002;1", " 10; 70; 30; 2.5; 1; 2002; 1"},
                          Case{3, "10;70;30;2.5;1;98;1", " 10; 70; 30; 2.5; 1; 98; 1"},
                          Case{13, "10;70;30;2.5;1;2000;1", " 10; 70; 30; 2.5; 1; 2000; 1"},
                          Case{2, "10;1;99", " 10; 1; 99;"}, Case{6, "1;1;1;1;1;1;1", " 1; 1; 1;"}}) {
        // Both units give the same texts, because Next on untouched boxes keeps kilometres.
        for (int unit : {0, 1}) {
            SetDistanceUnit(unit);
            Visit visit(c.id);
            // Called once before Show, so the text written at once can be checked before any
            // window opens.
            visit.page->setCaption(QStringLiteral("New Competition 2/7"));
            EXPECT_EQ(visit.wizard.parameter, QString::fromLatin1(c.atOnce)) << c.id;
            visit.Show([&](QDialog* d) {
                EXPECT_EQ(MissingTexts(d), QStringList()) << c.id;
                Click(d, "cmdNext");
            });
            EXPECT_EQ(visit.wizard.state, enumWizardNext);
            EXPECT_EQ(visit.wizard.parameter, QString::fromLatin1(c.next)) << c.id << " unit " << unit;
        }
    }
}

TEST_F(CompetitionWindows, WizardPageBackKeepsTheTextNextChecksCancelAndEscapeEnd)
{
    // SAHPA is left out of these checks.
    for (int id : {1, 3, 13, 2}) {
        Visit visit(id);
        visit.Show([](QDialog* d) {
            Type(d, "txtParameter_0", QStringLiteral("20"));
            Click(d, "cmdBack");
        });
        // Back hands the wizard the text the page opened with, not the typed 20. The next visit
        // still shows 10.0.
        EXPECT_EQ(visit.wizard.state, enumWizardPrevious);
        const QString opened = visit.wizard.parameter;
        EXPECT_FALSE(opened.isEmpty());
        visit.Show([](QDialog* d) {
            EXPECT_EQ(Text(d, "txtParameter_0"), QStringLiteral("10.0"));
            Click(d, "cmdBack");
        });
        EXPECT_EQ(visit.wizard.parameter, opened);

        // State is reset so that Cancel is shown to set it, rather than the Back left over from
        // before.
        visit.wizard.state = -1;
        Box().prompts.clear();
        visit.Show([](QDialog* d) {
            // Next refuses 0 with one message and keeps the focus in the box. Cancel after typing
            // 5 leaves the parameter as it was opened.
            Type(d, "txtParameter_0", QStringLiteral("0"));
            Click(d, "cmdNext");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->focusWidget(), Child<QWidget>(d, "txtParameter_0"));
            EXPECT_EQ(Box().prompts.size(), 1);
            Type(d, "txtParameter_0", QStringLiteral("5"));
            Click(d, "cmdCancel");
        });
        EXPECT_EQ(visit.wizard.state, enumWizardCancel) << id;
        EXPECT_EQ(visit.wizard.parameter, opened);

        visit.wizard.state = -1;
        visit.Show([](QDialog* d) { PressEscape(d); });
        EXPECT_EQ(visit.wizard.state, enumWizardCancel);
    }
}

TEST_F(CompetitionWindows, WizardPageWithoutAWizardFails)
{
    const auto page = Formula(1)->CompetitionWizardForm();
    page->setWizard(nullptr);
    // With no wizard, even setting the caption raises.
    EXPECT_THROW(page->setCaption(QStringLiteral("x")), Automation::Error);
}

} // namespace
