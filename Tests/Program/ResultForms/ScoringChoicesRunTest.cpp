// The choices of the scoring options dialog handed to the landed scoring runs as the report run
// hands them: a GAP competition with a directly scored task, the runs accept the task and pilot
// filter texts of both modes and place only the filtered group.
#include "DialogFixture.h"

#include <ScoringForm.h>

#include <FormulaPlugins.h>
#include <modResult.h>

#include <QRadioButton>

namespace {

class QuietProgress : public Automation::IProgress {
public:
    void SetInfo(std::optional<double>, std::optional<QString>) override {}
    void SetRange(double, double) override {}
    void setRaiseErrorIfCanceled(bool) override {}
    bool CancelPressed() const override { return false; }
};

class ScoringChoicesRunTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ASSERT_TRUE(LoadedFormulas().Exists(QStringLiteral("1"))) << "no GAP module in " VX_APP_DIR;
        Exec(QStringLiteral("UPDATE tblCompetition SET comFormulaID = 1"));
        m_db->CloseDB();
        m_db->OpenDB();
        // Pilots 1 and 4 are men, 2 and 3 women; the men score best.
        Exec(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilSex) VALUES "
                            "(1, 'A', 'Man', 0), (2, 'B', 'Woman', 1), (3, 'C', 'Woman', 1), (4, 'D', 'Man', 0)"));
        Exec(QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasDate, tasTaskType, tasResultsType, "
                            "tasNeedsComputing) VALUES (5, 'Jury day', 46100, 'RACE', 'DIRECT', -1)"));
        Exec(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resDirectScore) VALUES "
                            "(1, 5, 'DF', 900), (2, 5, 'DF', 300), (3, 5, 'DF', 500), (4, 5, 'DF', 800)"));
    }
    std::unique_ptr<ScoringForm> ChooseWomen(int mode)
    {
        auto form = std::make_unique<ScoringForm>();
        form->setMode(mode);
        form->setDatabase(m_db.get());
        form->Form_Load();
        form->show();
        Child<QCheckBox>(form.get(), "chkSex")->setChecked(true);
        Child<QComboBox>(form.get(), "cboSex")->setCurrentIndex(1);
        Click(form.get(), "cmdOK");
        EXPECT_FALSE(form->Canceled());
        return form;
    }
    int Place(int pilot)
    {
        const Automation::Variant place =
            Value(*m_db, QStringLiteral("SELECT resPlace FROM tblResult WHERE tasPk = 5 AND pilPk = %1").arg(pilot));
        return place.IsNull() ? 0 : Automation::CLng(place);
    }
    modResult::ScoringServices Services() { return {LoadedFormulas(), *modMain::AppLanguage}; }
    QuietProgress m_progress;
};

TEST_F(ScoringChoicesRunTest, ATaskRunPlacesOnlyTheFilteredGroup)
{
    auto form = ChooseWomen(1);
    ASSERT_EQ(form->SelectedTask(), 5);
    ASSERT_EQ(form->PilotFilter(), QStringLiteral("pilSex=1"));
    ASSERT_TRUE(form->ScoreAllPilots());
    modResult::ScoreTask(Services(), *m_db, form->SelectedTask(), form->PilotFilter(), form->ScoreAllPilots(),
                         m_progress);
    EXPECT_EQ(Place(3), 1);
    EXPECT_EQ(Place(2), 2);
    EXPECT_NE(Place(1), 1) << "the best man is outside the group";
}

TEST_F(ScoringChoicesRunTest, ACompetitionRunTakesTheTaskFilterOfTheDialog)
{
    auto form = ChooseWomen(2);
    ASSERT_EQ(form->TaskFilter(), QStringLiteral("tasPk = 5"));
    QString taskFilter = form->TaskFilter();
    modResult::ScoreCompetition(Services(), *m_db, taskFilter, form->PilotFilter(), form->ScoreAllPilots(),
                                m_progress);
    EXPECT_EQ(Place(3), 1);
    EXPECT_EQ(Place(2), 2);
    EXPECT_NE(Place(4), 1);
}

} // namespace
