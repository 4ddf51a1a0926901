// Conditions and embedded names over the kit's names: how contents of each type compare and how
// they are shown, under the invariant and the regional number forms.
#include <ReportKit/Condition.h>
#include <ReportKit/KitTypes.h>
#include <ReportKit/TextPattern.h>

#include <Automation/RegionalSettings.h>

#include <gtest/gtest.h>

using namespace ReportKit;

namespace {

// The lookup lambda captures this, so a Scope is used where it is made; a copy's lookup would
// still read the first Scope's names.
struct Scope {
    CNameStore names;
    NameLookup lookup = [this](const QString& name) { return names.Variable(name); };
};

struct ConditionCase {
    const char* condition;
    const char* contents;  // of the name N
    // One of the kit's type codes; it decides how N's contents are compared and shown.
    int32_t type;
    bool expected;
};

class ConditionHolds : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionHolds, ComparesByTheNamesType)
{
    // A comma-decimal user: "1,5" is one and a half, and "1.5" without the invariant form's
    // leading blank is fifteen.
    const Automation::ScopedRegionalSettings german(Automation::RegionalSettings::Named(QStringLiteral("de-DE")));
    const ConditionCase& c = GetParam();
    Scope scope;
    // N holds the case's contents and type; Report.PageType is defined for the and/or cases.
    scope.names.DefineVariable(QStringLiteral("N"), QString::fromUtf8(c.contents), c.type);
    scope.names.DefineVariable(QStringLiteral("Report.PageType"), QStringLiteral("StatisticsPage"), kitTypeText);
    const auto condition = CCondition::Parse(QString::fromUtf8(c.condition));
    ASSERT_TRUE(condition) << c.condition;
    // Evaluate gives no result when a name is undefined (see the test below), so a result must be
    // there before it is compared.
    const auto result = condition->Evaluate(scope.lookup);
    ASSERT_TRUE(result) << c.condition;
    EXPECT_EQ(*result, c.expected) << c.condition << " with N = '" << c.contents << "'";
}

// Numeric contents that are empty count as 0, and contents that are no number (N itself) match no
// number. As a text, " 1" keeps its blank and so differs from 1, and a doubled quote inside a
// quoted text stands for one quote. A boolean matches "true" or 1 and "false" or 0, with empty
// contents counting as false. With N = " 1", "true and true, or-ed with false" holds, while "true
// and false, or-ed with false" does not. "AND" in capitals is accepted, and an empty condition
// holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionHolds,
    ::testing::Values(
        // numbers: the invariant form with its leading blank, the regional form, plain digits
        ConditionCase{"N = 1", " 1", kitTypeNumeric, true}, ConditionCase{"N = 1", "1", kitTypeNumeric, true},
        ConditionCase{"N = \"1\"", " 1", kitTypeNumeric, true}, ConditionCase{"N = 1.5", " 1.5", kitTypeNumeric, true},
        ConditionCase{"N = 1.5", "1,5", kitTypeNumeric, true}, ConditionCase{"N = -2.25", "-2.25", kitTypeNumeric, true},
        ConditionCase{"N = 1.5", "1.5", kitTypeNumeric, false}, ConditionCase{"N = 2", " 1", kitTypeNumeric, false},
        ConditionCase{"N != 2", " 1", kitTypeNumeric, true},
        // a zero value handed over as empty contents is 0
        ConditionCase{"N = 0", "", kitTypeNumeric, true},
        // the designer's sample contents (the name itself) are no number
        ConditionCase{"N = 0", "N", kitTypeNumeric, false}, ConditionCase{"N != 0", "N", kitTypeNumeric, true},
        // texts compare exactly, numbers written as they are
        ConditionCase{"N = \"ResultsGoal\"", "ResultsGoal", kitTypeText, true},
        ConditionCase{"N = \"resultsgoal\"", "ResultsGoal", kitTypeText, false},
        ConditionCase{"N = \"ResultsGoal\"", "ResultsGoal ", kitTypeText, false},
        ConditionCase{"N = 1", " 1", kitTypeText, false}, ConditionCase{"N = 1", "1", kitTypeText, true},
        ConditionCase{"N = \"Say \"\"hi\"\"\"", "Say \"hi\"", kitTypeText, true},
        // booleans
        ConditionCase{"N = \"true\"", "true", kitTypeBoolean, true}, ConditionCase{"N = 1", "true", kitTypeBoolean, true},
        ConditionCase{"N = 0", "false", kitTypeBoolean, true}, ConditionCase{"N = \"false\"", "", kitTypeBoolean, true},
        ConditionCase{"N != \"true\"", "false", kitTypeBoolean, true},
        // dates as day numbers, against numbers and regional date texts
        ConditionCase{"N = 45000", " 45000", kitTypeDate, true}, ConditionCase{"N = \"15.03.2023\"", " 45000", kitTypeDate, true},
        ConditionCase{"N = \"16.03.2023\"", " 45000", kitTypeDate, false},
        // "and" binds before "or"
        ConditionCase{"N = 2 or N = 1 and Report.PageType = \"StatisticsPage\"", " 1", kitTypeNumeric, true},
        ConditionCase{"N = 1 and Report.PageType = \"ResultPage\" or N = 3", " 1", kitTypeNumeric, false},
        ConditionCase{"N = 1 AND Report.PageType != \"ResultPage\"", " 1", kitTypeNumeric, true},
        ConditionCase{"", "", kitTypeText, true}));

// Missing is never defined, so no text has a result, not even the second, where the left side
// alone would make the or true.
TEST(Condition, AnUndefinedNameHasNoResultEvenWhereTheOtherSideDecides)
{
    Scope scope;
    scope.names.DefineVariable(QStringLiteral("A"), QStringLiteral("x"), kitTypeText);
    for (const char* text : {"Missing = 1", "A = \"x\" or Missing = 1", "A = Missing"}) {
        const auto condition = CCondition::Parse(QString::fromUtf8(text));
        ASSERT_TRUE(condition) << text;
        EXPECT_FALSE(condition->Evaluate(scope.lookup)) << text;
    }
}

// Parse refuses each text and fills error: incomplete comparisons, ==, <, xor, an unclosed quote,
// a lone name and parentheses.
TEST(Condition, RefusesWhatIsNoCondition)
{
    for (const char* text : {"A", "A =", "= 1", "A = 1 and", "A == 1", "A = \"open", "A = 1 xor B = 2", "A < 1",
                             "(A = 1)"}) {
        QString error;
        EXPECT_FALSE(CCondition::Parse(QString::fromUtf8(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

// The quoted "A" is a text and adds no name, and A's second use adds no second entry.
TEST(Condition, NamesEachNameOnce)
{
    const auto condition = CCondition::Parse(QStringLiteral("A = 1 or B = A and C != \"A\""));
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->Names(), (QStringList{"A", "B", "C"}));
}

// pattern is text with {name} or {name|format} parts; columnFormat is the format passed to Render
// alongside it.
struct TextCase {
    const char* pattern;
    const char* contents;
    int32_t type;
    const char* columnFormat;
    const char* expected;
};

class TextShown : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextShown, ThroughItsFormatOrTheRegionalForm)
{
    const Automation::ScopedRegionalSettings german(Automation::RegionalSettings::Named(QStringLiteral("de-DE")));
    const TextCase& c = GetParam();
    Scope scope;
    scope.names.DefineVariable(QStringLiteral("N"), QString::fromUtf8(c.contents), c.type);
    const auto pattern = CTextPattern::Parse(QString::fromUtf8(c.pattern));
    ASSERT_TRUE(pattern) << c.pattern;
    const auto text = pattern->Render(scope.lookup, QString::fromUtf8(c.columnFormat));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toStdString(), c.expected) << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextShown,
    ::testing::Values(TextCase{"{N} km", " 62.5", kitTypeNumeric, "", "62,5 km"},
                      TextCase{"{N|0.00}", " 62.5", kitTypeNumeric, "", "62,50"},
                      TextCase{"{N}", "62,5", kitTypeNumeric, "0.0", "62,5"},
                      TextCase{"{N|0}", " 62.5", kitTypeNumeric, "0.00", "63"},
                      TextCase{"{N}", "", kitTypeNumeric, "", ""},
                      TextCase{"{N|dd.mm.yyyy}", " 45000.5", kitTypeDate, "", "15.03.2023"},
                      TextCase{"{N}", "Name with {braces}", kitTypeText, "0.0", "Name with {braces}"},
                      TextCase{"{{{N}}}", "x", kitTypeText, "", "{x}"},
                      TextCase{"Task {N}, {N|0}", "B", kitTypeText, "", "Task B, B"}));

// Parse refuses each text and fills error: braces left unclosed or never opened, and names that
// are empty or blank before the |.
TEST(TextPattern, RefusesUnclosedBracesAndEmptyNames)
{
    for (const char* text : {"{N", "N}", "{}", "{ |0.0}", "a { b"}) {
        QString error;
        EXPECT_FALSE(CTextPattern::Parse(QString::fromUtf8(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

// The pattern is parsed once and reads its names at each Render: nothing while Report.Subtitle is
// undefined, the full text once it is defined.
TEST(TextPattern, AnUndefinedNameHasNoText)
{
    Scope scope;
    const auto pattern = CTextPattern::Parse(QStringLiteral("Title {Report.Subtitle}"));
    ASSERT_TRUE(pattern);
    EXPECT_FALSE(pattern->Render(scope.lookup));
    scope.names.DefineVariable(QStringLiteral("Report.Subtitle"), QStringLiteral("Women"), kitTypeText);
    EXPECT_EQ(pattern->Render(scope.lookup), QStringLiteral("Title Women"));
}

// Redefining a field replaces its contents and type. StartFields forgets the fields but keeps the
// variable V, and StartVariables then forgets V.
TEST(NameStore, AStartCallForgetsOnlyItsKindAndContentsLastUntilRedefined)
{
    CNameStore names;
    names.DefineVariable(QStringLiteral("V"), QStringLiteral("1"), kitTypeText);
    names.DefineField(QStringLiteral("F"), QStringLiteral("2"), kitTypeText);
    names.DefineField(QStringLiteral("F"), QStringLiteral("3"), kitTypeNumeric);
    ASSERT_TRUE(names.Field(QStringLiteral("F")));
    EXPECT_EQ(names.Field(QStringLiteral("F"))->contents, QStringLiteral("3"));
    EXPECT_EQ(names.Field(QStringLiteral("F"))->type, kitTypeNumeric);
    names.StartFields();
    EXPECT_FALSE(names.Field(QStringLiteral("F")));
    EXPECT_TRUE(names.Variable(QStringLiteral("V")));
    names.StartVariables();
    EXPECT_FALSE(names.Variable(QStringLiteral("V")));
}

} // namespace
