// The module VXFormulaGAP.so as the program finds it in the application folder: its identity and
// defaults, the objects it hands out, and its task values, which are one set for the loaded
// module that every calculator of the module shares.
#include "ScoringFixture.h"

#include <Com/Module.h>
#include <FormulaPlugins.h>
#include <modGAP.h>

#include <Automation/RegionalSettings.h>

#include <gtest/gtest.h>

using Automation::Variant;

namespace {

std::shared_ptr<IVXFormula> FindGap()
{
    FormulaCollection formulas = LoadFormulaPlugins(QStringLiteral(VX_APP_DIR));
    if (!formulas.Exists(QStringLiteral("1")))
        return nullptr;
    return formulas.Item(QStringLiteral("1"));
}

TEST(GapPlugin, FoundByDiscoveryWithItsIdentityAndDefaults)
{
    const std::shared_ptr<IVXFormula> gap = FindGap();
    ASSERT_TRUE(gap) << "no formula 1 in " VX_APP_DIR;
    EXPECT_EQ(gap->FormulaID(), 1);
    EXPECT_EQ(gap->FormulaName(), QStringLiteral("GAP"));
    for (int32_t faiClass : {0, 1, 2, 3, 5})
        EXPECT_EQ(gap->DefaultCompetitionParameter(faiClass), QStringLiteral("10;70;30;2.5;1;2002;1")) << faiClass;
    EXPECT_EQ(gap->DefaultTaskParameter(QStringLiteral("FREE")), QStringLiteral("1;0;0;0;"));
    EXPECT_EQ(gap->DefaultTaskParameter(QStringLiteral("HEADING")), QStringLiteral("1;0;0;0;"));
    EXPECT_EQ(gap->DefaultTaskParameter(QStringLiteral("RACE")), QStringLiteral("1;1;1;1;"));
    EXPECT_EQ(gap->DefaultTaskParameter(QStringLiteral("free")), QStringLiteral("1;1;1;1;"));

    Automation::ScopedRegionalSettings regional(Automation::RegionalSettings::Named(QStringLiteral("de-DE")));
    EXPECT_EQ(gap->RoundValue(2.25, enumRoundPilotDistance), 2.2);
    EXPECT_EQ(gap->FormatValue(7.25, enumRoundTaskDistance), QStringLiteral("7,2"));
    EXPECT_EQ(gap->FormatValue(7.25, static_cast<enumRound>(9)), QString());
    // Through the contract, the caller's variable receives the rounded value.
    double distance = 7.25;
    EXPECT_EQ(gap->FormatValue(distance, enumRoundTaskDistance), QStringLiteral("7,2"));
    EXPECT_EQ(distance, 7.2);
    double unknown = 7.25;
    EXPECT_EQ(gap->FormatValue(unknown, static_cast<enumRound>(9)), QString());
    EXPECT_EQ(unknown, 0);
}

TEST(GapPlugin, HandsOutTheSameObjectsEveryTime)
{
    const std::shared_ptr<IVXFormula> gap = FindGap();
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->TaskResultCalculator(), gap->TaskResultCalculator());
    EXPECT_TRUE(gap->TaskResultCalculator());
    EXPECT_EQ(gap->CompetitionResultCalculator(), gap->CompetitionResultCalculator());
    EXPECT_TRUE(gap->CompetitionResultCalculator());
    EXPECT_EQ(gap->CompetitionResultCalculator()->RoundValue(2.5, enumRoundCompetitionScore), 2);
    // The dialogs and the wizard page keep their properties between openings.
    EXPECT_TRUE(gap->CompetitionWizardForm());
    EXPECT_EQ(gap->CompetitionWizardForm(), gap->CompetitionWizardForm());
    EXPECT_TRUE(gap->CompetitionPropertiesForm());
    EXPECT_EQ(gap->CompetitionPropertiesForm(), gap->CompetitionPropertiesForm());
    EXPECT_TRUE(gap->TaskPropertiesForm());
    EXPECT_EQ(gap->TaskPropertiesForm(), gap->TaskPropertiesForm());
}

// The only test that computes through the module, so that the module's values are untouched
// when it starts.
TEST(GapPlugin, TaskValuesAreOneSetPerLoadedModule)
{
    const std::shared_ptr<IVXFormula> gap = FindGap();
    ASSERT_TRUE(gap);
    const std::shared_ptr<IVXFormulaTaskResult> calculator = gap->TaskResultCalculator();

    const ReportFieldDictionary fresh = calculator->ReportFields();
    EXPECT_EQ(fresh.size(), 51);
    EXPECT_EQ(fresh.value(QStringLiteral("PilotsTotal")), Variant(int32_t(0)));
    EXPECT_EQ(fresh.value(QStringLiteral("SumAllDistances")), Variant(0.0));
    EXPECT_EQ(fresh.value(QStringLiteral("TopTime")), Variant(Automation::Date{0}));
    EXPECT_EQ(fresh.value(QStringLiteral("BestESTime")), Variant(Automation::Date{0}));
    EXPECT_EQ(fresh.value(QStringLiteral("PilotFirstInES")), Variant(QString()));

    ScoringTest::CompetitionFile file;
    const int tasPk = file.AddTask();
    file.AddResults(tasPk, {{"Ann Alpha", "GOAL", 60.0, true, "12:00:00", "13:00:00", "01:00:00", 60},
                            {"Ben Beta", "LO", 30.0, false}});
    modGAP::ResetGAPValues();
    const auto rsTask = file.Task(tasPk);
    calculator->Init(rsTask, gap->DefaultCompetitionParameter(1), gap->DefaultTaskParameter(QStringLiteral("RACE")));
    calculator->ComputeTask(rsTask, file.Results(tasPk));
    calculator->DoPlacing(rsTask, file.Results(tasPk));
    EXPECT_EQ(Automation::CLng(file.Stored(QStringLiteral("SELECT resPlace FROM tblResult WHERE resDistance = 60"))), 1);

    // A second main object of the same module has calculators of its own over the same values.
    const std::shared_ptr<IVXFormula> second = Com::QueryInterface<IVXFormula>(
        Com::Module::Load(QStringLiteral(VX_APP_DIR "/VXFormulaGAP.so"))->CreateObject(QStringLiteral("CMain")));
    ASSERT_NE(second, gap);
    ASSERT_NE(second->TaskResultCalculator(), calculator);
    const ReportFieldDictionary shared = second->TaskResultCalculator()->ReportFields();
    EXPECT_EQ(shared.value(QStringLiteral("PilotsTotal")), Variant(int32_t(2)));
    EXPECT_EQ(shared.value(QStringLiteral("PilotWithTopSpeed")), Variant(QStringLiteral("Ann Alpha")));

    // This test program's own copy of the scoring code keeps a set of its own.
    EXPECT_EQ(modGAP::TaskValues().PilotsTotal, 0);
}

} // namespace
