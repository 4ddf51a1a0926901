// The formula settings texts (defaults, writing, reading, fallbacks) and the rounding and
// formatting of values by kind, as every formula plug-in applies them.
#include <FormulaTools.h>

#include <Automation/RegionalSettings.h>

#include <VBAssert.h>

#include <gtest/gtest.h>

using namespace modTools;
using Automation::RegionalSettings;
using Automation::ScopedRegionalSettings;

namespace {

// ---- Defaults ---------------------------------------------------------------------------------

TEST(FormulaDefaults, CompetitionTextsByFormulaAndClass)
{
    struct Case {
        const FormulaIdentity& formula;
        int32_t faiClass;
        const char* expected;
    };
    const Case cases[] = {
        {FormulaIdentities::GAP, 1, "10;70;30;2.5;1;2002;1"},
        {FormulaIdentities::GAP, 3, "10;70;30;2.5;1;2002;1"},
        {FormulaIdentities::GAPDHV, 5, "10;70;30;2.5;1;98;1"},
        {FormulaIdentities::OzGap, 3, "10;70;30;2.5;1;2000;1"},
        {FormulaIdentities::PWC, 3, "10;1;99"},
        {FormulaIdentities::SAHPA, 3, "1;1;1;1;1;1;1"},
        {FormulaIdentities::SAHPA, 1, "1;1;1"},
        {FormulaIdentities::SAHPA, 0, "1;1;1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDefaultCompetitionParameter(c.formula, c.faiClass), QLatin1String(c.expected))
            << c.formula.FormulaName << " class " << c.faiClass;
}

TEST(FormulaDefaults, TaskTextsByTypeComparedExactly)
{
    struct Case {
        const char* type;
        const char* gap;
        const char* pwc;
    };
    const Case cases[] = {
        {"FREE", "1;0;0;0;", "1;0"},    {"HEADING", "1;0;0;0;", "1;0"}, {"RACE", "1;1;1;1;", "1;1"},
        {"SPEEDRUN", "1;1;1;1;", "1;1"}, {"free", "1;1;1;1;", "1;1"},    {"", "1;1;1;1;", "1;1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDefaultTaskParameter(FormulaIdentities::GAP, QLatin1String(c.type)), QLatin1String(c.gap)) << c.type;
        EXPECT_EQ(GetDefaultTaskParameter(FormulaIdentities::PWC, QLatin1String(c.type)), QLatin1String(c.pwc)) << c.type;
    }
}

TEST(FormulaDefaults, IdentifiersAreUniqueAcrossTheFivePlugins)
{
    const FormulaIdentity* all[] = {&FormulaIdentities::GAP, &FormulaIdentities::PWC, &FormulaIdentities::GAPDHV,
                                    &FormulaIdentities::SAHPA, &FormulaIdentities::OzGap};
    const int32_t expected[] = {1, 2, 3, 6, 13};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(all[i]->FormulaID, expected[i]) << all[i]->FormulaName;
}

// ---- Writing ----------------------------------------------------------------------------------

TEST(ParameterWriting, NumbersKeepTheOldFixedForm)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {10, " 10"}, {2.5, " 2.5"}, {0.5, " .5"}, {-0.5, "-.5"}, {-3, "-3"}, {0, " 0"}, {2002, " 2002"},
        {1.0 / 3.0, " .333333333333333"}, {123456789.125, " 123456789.125"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParameterNumberText(c.value), QLatin1String(c.text)) << c.value;
}

TEST(ParameterWriting, JoinedTextsOfBothFamilies)
{
    EXPECT_EQ(JoinCompetitionParameter(GapCompetitionParameter{10, 70, 30, 2.5, 1, 2002, 1}),
              QLatin1String(" 10; 70; 30; 2.5; 1; 2002; 1"));
    EXPECT_EQ(JoinTaskParameter(GapTaskParameter{1, 0, 0, 0}), QLatin1String(" 1; 0; 0; 0;"));
    EXPECT_EQ(JoinTaskParameter(GapTaskParameter{1, 1, 0, 0}), QLatin1String(" 1; 1; 0; 0;"));
    EXPECT_EQ(JoinCompetitionParameter(ShortCompetitionParameter{10, 1, 99}), QLatin1String(" 10; 1; 99;"));
    EXPECT_EQ(JoinTaskParameter(ShortTaskParameter{1, 0}), QLatin1String(" 1; 0;"));
}

TEST(ParameterWriting, WrittenTextsReadBackAlike)
{
    const GapCompetitionParameter written{12.5, 85.25, 40, 1.75, 0, 2000, 0};
    GapCompetitionParameter read;
    SplitCompetitionParameter(JoinCompetitionParameter(written), read);
    EXPECT_EQ(read.MinimumDistance, 12.5);
    EXPECT_EQ(read.NominalDistance, 85.25);
    EXPECT_EQ(read.NominalGoal, 40);
    EXPECT_EQ(read.NominalTime, 1.75);
    EXPECT_EQ(read.PilotsEqualScore, 0);
    EXPECT_EQ(read.Version, 2000);
    EXPECT_EQ(read.GoalPenalty, 0);

    GapTaskParameter flags;
    SplitTaskParameter(JoinTaskParameter(GapTaskParameter{1, 0, 1, 0}), QStringLiteral("RACE"), flags);
    EXPECT_EQ(flags.ScoreDistanceFlag, 1);
    EXPECT_EQ(flags.ScoreSpeedFlag, 0);
    EXPECT_EQ(flags.ScoreDepartureFlag, 1);
    EXPECT_EQ(flags.ScoreArrivalFlag, 0);
}

// ---- Reading competition texts ----------------------------------------------------------------

TEST(CompetitionParameterReading, TextsThatReadToTheSameValues)
{
    const char* texts[] = {" 10; 70; 30; 2.5; 1; 2002; 1", "10;70;30;2.5;1;2002;1", "10;70;30;2,5;1;2002;1",
                           "10;70;30;2.5;1;2002;1;extra;items"};
    for (const char* text : texts) {
        GapCompetitionParameter p;
        SplitCompetitionParameter(QLatin1String(text), p);
        EXPECT_EQ(p.MinimumDistance, 10) << text;
        EXPECT_EQ(p.NominalDistance, 70) << text;
        EXPECT_EQ(p.NominalGoal, 30) << text;
        EXPECT_EQ(p.NominalTime, 2.5) << text;
        EXPECT_EQ(p.PilotsEqualScore, 1) << text;
        EXPECT_EQ(p.Version, 2002) << text;
        EXPECT_EQ(p.GoalPenalty, 1) << text;
    }
}

TEST(CompetitionParameterReading, WholeItemsRoundHalfToEven)
{
    GapCompetitionParameter p;
    SplitCompetitionParameter(QStringLiteral("10;70;30;2.5;0.5;1999.5;1.5"), p);
    EXPECT_EQ(p.PilotsEqualScore, 0);
    EXPECT_EQ(p.Version, 2000);
    EXPECT_EQ(p.GoalPenalty, 2);

    SplitCompetitionParameter(QStringLiteral("ten;;30;2.5;1;2002;1"), p);
    EXPECT_EQ(p.MinimumDistance, 0) << "text that is no number reads as 0";
    EXPECT_EQ(p.NominalDistance, 0);
}

TEST(CompetitionParameterReading, TooFewItemsRaiseAfterTakingTheItemsBefore)
{
    GapCompetitionParameter p{1, 2, 3, 4, 5, 6, 7};
    EXPECT_VB_ERROR(SplitCompetitionParameter(QStringLiteral("10;70;30;2.5;1;2002"), p), 9);
    EXPECT_EQ(p.MinimumDistance, 10);
    EXPECT_EQ(p.Version, 2002);
    EXPECT_EQ(p.GoalPenalty, 7) << "the missing item keeps what it held";

    GapCompetitionParameter empty;
    EXPECT_VB_ERROR(SplitCompetitionParameter(QString(), empty), 9);
    ShortCompetitionParameter pwc;
    EXPECT_VB_ERROR(SplitCompetitionParameter(QStringLiteral("10;1"), pwc), 9);
    EXPECT_EQ(pwc.PilotsEqualScore, 1);
}

TEST(CompetitionParameterReading, WholeItemBeyond32BitsOverflows)
{
    // The error names the item and the stored text it comes from.
    const std::pair<const char*, const char*> cases[] = {
        {"10;70;30;2.5;1;3000000000;1", "item 6 ('3000000000')"},
        {"10;70;30;2.5;1e10;2002;1", "item 5 ('1e10')"},
        {"10;1e400;30;2.5;1;2002;1", "item 2 ('1e400')"},
    };
    for (const auto& [text, item] : cases) {
        GapCompetitionParameter p;
        try {
            SplitCompetitionParameter(QLatin1String(text), p);
            ADD_FAILURE() << text;
        } catch (const Automation::Error& e) {
            EXPECT_EQ(e.Number(), 6) << text;
            EXPECT_EQ(e.Source(), QStringLiteral("modTools.SplitCompetitionParameter")) << text;
            EXPECT_TRUE(e.Description().contains(QLatin1String(item))) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QLatin1String(text))) << e.Description().toStdString();
        }
    }
}

TEST(CompetitionParameterReading, ShortFamilyReadsThreeItems)
{
    ShortCompetitionParameter p;
    SplitCompetitionParameter(QStringLiteral("1;1;1;1;1;1;1"), p);
    EXPECT_EQ(p.MinimumDistance, 1);
    EXPECT_EQ(p.PilotsEqualScore, 1);
    EXPECT_EQ(p.Version, 1);
    SplitCompetitionParameter(QStringLiteral(" 12,5; 0; 99;"), p);
    EXPECT_EQ(p.MinimumDistance, 12.5);
    EXPECT_EQ(p.PilotsEqualScore, 0);
    EXPECT_EQ(p.Version, 99);
}

// ---- Reading task texts -----------------------------------------------------------------------

TEST(TaskParameterReading, FlagsOrTheSilentFallback)
{
    struct Case {
        const char* text;
        const char* type;
        GapTaskParameter expected;
    };
    const Case cases[] = {
        {"1;1;1;1", "RACE", {1, 1, 1, 1}},
        {"1;1;1;1;", "RACE", {1, 1, 1, 1}},
        {" 1; 0; 1; 0;", "RACE", {1, 0, 1, 0}},
        {"0;1;0;1;", "FREE", {0, 1, 0, 1}},
        {"2.5;0.5;1.5;3,5", "RACE", {2, 0, 2, 3}}, // a comma is no decimal point here
        {"1;0", "RACE", {1, 1, 1, 1}},
        {"1;0", "HEADING", {1, 0, 0, 0}},
        {"", "FREE", {1, 0, 0, 0}},
        {"", "", {1, 1, 1, 1}},
        {"0;0;0;3000000000", "SPEEDRUN", {1, 1, 1, 1}}, // the flags already read are replaced too
    };
    for (const Case& c : cases) {
        GapTaskParameter p{9, 9, 9, 9};
        SplitTaskParameter(QLatin1String(c.text), QLatin1String(c.type), p);
        EXPECT_EQ(p.ScoreDistanceFlag, c.expected.ScoreDistanceFlag) << c.text << " " << c.type;
        EXPECT_EQ(p.ScoreSpeedFlag, c.expected.ScoreSpeedFlag) << c.text << " " << c.type;
        EXPECT_EQ(p.ScoreDepartureFlag, c.expected.ScoreDepartureFlag) << c.text << " " << c.type;
        EXPECT_EQ(p.ScoreArrivalFlag, c.expected.ScoreArrivalFlag) << c.text << " " << c.type;
    }
}

TEST(TaskParameterReading, ShortFamilyFallsBackAlike)
{
    ShortTaskParameter p;
    SplitTaskParameter(QStringLiteral("1"), QStringLiteral("FREE"), p);
    EXPECT_EQ(p.ScoreDistanceFlag, 1);
    EXPECT_EQ(p.ScoreSpeedFlag, 0);
    SplitTaskParameter(QStringLiteral(" 0; 1;"), QStringLiteral("FREE"), p);
    EXPECT_EQ(p.ScoreDistanceFlag, 0);
    EXPECT_EQ(p.ScoreSpeedFlag, 1);
}

// ---- Rounding and formatting by kind ------------------------------------------------------------

TEST(RoundByKind, EachKindAndHalvesToEven)
{
    struct Case {
        double value;
        int kind;
        double expected;
    };
    const Case cases[] = {
        {2.25, 1, 2.2},         {2.75, 2, 2.8},     {7.25, 3, 7.2},          {12.34567, 4, 12.34567},
        {0.125, 5, 0.12},       {0.375, 5, 0.38},   {12.34567, 5, 12.35},    {2.5, 6, 2},
        {3.5, 6, 4},            {12.34567, 7, 12.346}, {999.5, 8, 1000},     {998.5, 8, 998},
        {-2.5, 8, -2},          {123.4, 0, 0},      {123.4, 9, 0},           {123.4, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundByKind(c.value, static_cast<enumRound>(c.kind)), c.expected)
            << c.value << " as kind " << c.kind;
}

TEST(FormatByKind, TextsAndTheRoundedValueLeftBehind)
{
    ScopedRegionalSettings regional(RegionalSettings::Named(QStringLiteral("en-US")));
    struct Case {
        double value;
        int kind;
        const char* text;
        double left;
    };
    const Case cases[] = {
        {7.25, 1, "7.2", 7.2},        {1234.56, 3, "1234.6", 1234.6}, {0.5, 4, "12:00:00", 0.5},
        {1.75, 4, "18:00:00", 1.75},  {5.0, 5, "5.00", 5.0},          {-3.456, 5, "-3.46", -3.46},
        {999.5, 8, "1000", 1000},     {42.4, 6, "42", 42},            {12.34567, 7, "12.346", 12.346},
        {123.4, 9, "", 0},
    };
    for (const Case& c : cases) {
        double d = c.value;
        EXPECT_EQ(FormatByKind(d, static_cast<enumRound>(c.kind)), QLatin1String(c.text)) << c.value << " kind " << c.kind;
        EXPECT_DOUBLE_EQ(d, c.left) << c.value << " kind " << c.kind;
    }
}

TEST(FormatByKind, UsesTheRegionalDecimalSeparator)
{
    ScopedRegionalSettings regional(RegionalSettings::Named(QStringLiteral("de-DE")));
    double d = 12.3;
    EXPECT_EQ(FormatByKind(d, enumRoundPilotDistance), QStringLiteral("12,3"));
    d = 45.678;
    EXPECT_EQ(FormatByKind(d, enumRoundPilotSpeed), QStringLiteral("45,68"));
    d = 0.25;
    EXPECT_EQ(FormatByKind(d, enumRoundPilotTime), QStringLiteral("06:00:00"));
}

} // namespace
