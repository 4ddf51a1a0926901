// The direct score form on a task scored directly: the score follows the status, is stored with
// it, and a save marks the task for recomputation.
#include "DialogFixture.h"

#include <PilotResultForm.h>
#include <PilotResultScoreForm.h>
#include <RegisterResultForms.h>

#include <TopicForms.h>
#include <modTools.h>

#include <QPlainTextEdit>

namespace {

class DirectScoreFormTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        AddTasks(true);
        Exec(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (1, 'Anna', 'Berger'), "
                            "(2, 'Carl', 'Dorn')"));
        Exec(QStringLiteral("INSERT INTO tblResult (resPk, pilPk, tasPk, resStatus, resDirectScore) VALUES "
                            "(11, 1, 9, 'DF', 512), (12, 2, 9, 'NYP', NULL)"));
        Exec(QStringLiteral("UPDATE tblTask SET tasNeedsComputing = 0"));
        m_window.keys = {11, 12};
    }
    Automation::Variant Stored(const char* field, int key)
    {
        return Value(*m_db, QStringLiteral("SELECT %1 FROM tblResult WHERE resPk = %2").arg(QLatin1String(field)).arg(key));
    }
    bool TaskMarked() { return Automation::CBool(Value(*m_db, QStringLiteral("SELECT tasNeedsComputing FROM tblTask WHERE tasPk = 9"))); }
};

TEST_F(DirectScoreFormTest, TheRegistryOpensItForDirectTasksOnly)
{
    ResultWindows::RegisterTopicForms();
    auto form = TopicForms::TopicForm(QStringLiteral("Result9"), QStringLiteral("DIRECT"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(dynamic_cast<PilotResultScoreForm*>(form->Widget()));
    auto computed = TopicForms::TopicForm(QStringLiteral("Result3"), QStringLiteral("COMPUTE"));
    ASSERT_TRUE(computed);
    EXPECT_TRUE(dynamic_cast<PilotResultForm*>(computed->Widget()));
}

TEST_F(DirectScoreFormTest, DidNotFlyGreysTheScoreButKeepsAndStoresIt)
{
    auto form = Open<PilotResultScoreForm>("Result", enumModeExisting, 11);
    ASSERT_TRUE(m_loaded);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Day 3 (") +
                                       modTools::FormatValueOrEmpty(Automation::Variant(Automation::Date{46002}),
                                                                    QStringLiteral("Short Date")) +
                                       QStringLiteral(") - Anna Berger"));
    auto* status = Child<QComboBox>(form.get(), "cboStatus");
    auto* score = Child<QLineEdit>(form.get(), "txtScore");
    EXPECT_EQ(status->currentIndex(), 3);
    EXPECT_TRUE(score->isEnabled());
    EXPECT_EQ(score->text(), QStringLiteral("512"));
    score->setText(QStringLiteral("498,5"));
    status->setCurrentIndex(2);
    EXPECT_FALSE(score->isEnabled());
    EXPECT_FALSE(Child<QWidget>(form.get(), "lblPoints")->isEnabled());
    EXPECT_EQ(score->text(), QStringLiteral("498,5"));
    Click(form.get(), "cmdOK");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Automation::CStr(Stored("resStatus", 11)), QStringLiteral("DNF"));
    EXPECT_DOUBLE_EQ(Automation::CDbl(Stored("resDirectScore", 11)), 498.5) << "a decimal comma reads as a point";
    EXPECT_TRUE(TaskMarked());
}

TEST_F(DirectScoreFormTest, AScoreThatIsNoNumberIsRefusedAndNavigationNamesTheNextPilot)
{
    auto form = Open<PilotResultScoreForm>("Result", enumModeExisting, 11);
    ASSERT_TRUE(m_loaded);
    Child<QLineEdit>(form.get(), "txtScore")->setText(QStringLiteral("many"));
    Click(form.get(), "cmdOK");
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown.at(0).contains(QStringLiteral("Score")));
    EXPECT_DOUBLE_EQ(Automation::CDbl(Stored("resDirectScore", 11)), 512);
    EXPECT_FALSE(TaskMarked());

    Child<QLineEdit>(form.get(), "txtScore")->setText(QStringLiteral("512"));
    Click(form.get(), "cmdNext");
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(") - Carl Dorn"))) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Day 3 (")));
    EXPECT_FALSE(Child<QLineEdit>(form.get(), "txtScore")->isEnabled()) << "NYP takes no score";
}

// The range of a score is checked while the score counts: a greyed box may keep any number, and
// the status that would score it again is refused until the number is mended.
TEST_F(DirectScoreFormTest, AGreyedScoreIsCheckedOnlyWhenItCountsAgain)
{
    Exec(QStringLiteral("UPDATE tblResult SET resStatus = 'DNF', resDirectScore = 1500 WHERE resPk = 11"));
    auto form = Open<PilotResultScoreForm>("Result", enumModeExisting, 11);
    ASSERT_TRUE(m_loaded);
    Child<QPlainTextEdit>(form.get(), "txtComment")->setPlainText(QStringLiteral("left before the start"));
    Click(form.get(), "cmdOK");
    EXPECT_FALSE(form->isVisible()) << m_messages.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Automation::CStr(Stored("resComment", 11)), QStringLiteral("left before the start"));
    EXPECT_DOUBLE_EQ(Automation::CDbl(Stored("resDirectScore", 11)), 1500);

    form = Open<PilotResultScoreForm>("Result", enumModeExisting, 11);
    ASSERT_TRUE(m_loaded);
    Child<QComboBox>(form.get(), "cboStatus")->setCurrentIndex(3);
    Click(form.get(), "cmdOK");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(Automation::CStr(Stored("resStatus", 11)), QStringLiteral("DNF"));
}

TEST_F(DirectScoreFormTest, AFinishedCompetitionLeavesOnlyCancelAndHelp)
{
    Exec(QStringLiteral("UPDATE tblCompetition SET comFinished = -1"));
    m_db->CloseDB();
    m_db->OpenDB();
    auto form = Open<PilotResultScoreForm>("Result", enumModeExisting, 11);
    ASSERT_TRUE(m_loaded);
    for (const char* name : {"cboStatus", "txtScore", "txtComment", "cmdOK", "cmdNext", "cmdLast"})
        EXPECT_FALSE(Child<QWidget>(form.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(Child<QWidget>(form.get(), "cmdCancel")->isEnabled());
    EXPECT_TRUE(Child<QWidget>(form.get(), "cmdHelp")->isEnabled());
}

} // namespace
