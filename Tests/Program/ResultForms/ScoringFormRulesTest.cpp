// The scoring options' rules without the dialog: tables of checked filters and chosen entries
// against the conditions a scoring run receives.
#include <ScoringFormRules.h>

#include <gtest/gtest.h>

namespace {

using namespace ScoringFormRules;

// The eight filters, none checked, each with its caption.
QList<FilterChoice> NoFilters()
{
    QList<FilterChoice> filters;
    for (const char* caption : {"&Nation", "&Region", "&Sex", "&FAI class", "Club", "Licence", "Team && Co", "Colour"})
        filters.append({false, -1, 0, QLatin1String(caption)});
    return filters;
}

// What each list shows for the entries of the cases below.
QString EntryText(int32_t item, int index)
{
    switch (item) {
    case 41: return QStringLiteral("GER");
    case 7: return QStringLiteral("Bavaria");
    case 8: return QStringLiteral("Savoie");
    case 3: return QStringLiteral("Class 3");
    case 40: return QStringLiteral("Blue");
    case 52: return QStringLiteral("Red");
    default: return index == 0 ? QStringLiteral("Male") : QStringLiteral("Female");
    }
}

TEST(ScoringFormRules, TheCheckedFiltersBecomeOneCondition)
{
    struct Choice {
        FilterKind kind;
        int index;
        int32_t item;
    };
    struct Case {
        const char* name;
        QList<Choice> checked;
        const char* filter;  // nullptr when refused
        const char* missing; // the caption named
        const char* words;   // the filter for the list's head, in the dialog's words
    };
    const Case cases[] = {
        {"no filter", {}, "", "", ""},
        {"a nation", {{FilterNation, 2, 41}}, "natPk=41", "", "Nation: GER"},
        {"a region replaces its nation", {{FilterNation, 2, 41}, {FilterRegion, 0, 7}}, "oriPk=7", "", "Region: Bavaria"},
        {"a region first", {{FilterSex, 1, 0}, {FilterRegion, 0, 7}}, "oriPk=7 AND pilSex=1", "",
         "Region: Bavaria, Sex: Female"},
        {"the sex by its entry", {{FilterSex, 0, 99}}, "pilSex=0", "", "Sex: Male"},
        {"class and attributes",
         {{FilterFAIClass, 1, 3}, {FilterAttribute1, 0, 40}, {FilterAttribute4, 2, 52}},
         "gliFAIClass=3 AND avaPk1=40 AND avaPk4=52", "", "FAI class: Class 3, Club: Blue, Colour: Red"},
        {"a nation without entry", {{FilterNation, -1, 0}}, nullptr, "Nation", ""},
        {"the first filter without entry is named", {{FilterSex, -1, 0}, {FilterAttribute1, -1, 0}}, nullptr, "Sex", ""},
        {"a doubled ampersand stays", {{FilterAttribute3, -1, 0}}, nullptr, "Team & Co", ""},
        {"a nation without entry under a region", {{FilterNation, -1, 0}, {FilterRegion, 1, 8}}, "oriPk=8", "",
         "Region: Savoie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<FilterChoice> filters = NoFilters();
        for (const Choice& choice : c.checked) {
            filters[choice.kind].checked = true;
            filters[choice.kind].index = choice.index;
            filters[choice.kind].item = choice.item;
            filters[choice.kind].text = EntryText(choice.item, choice.index);
        }
        const PilotFilter result = BuildPilotFilter(filters);
        EXPECT_EQ(result.complete, c.filter != nullptr);
        EXPECT_EQ(result.filter, c.filter ? QLatin1String(c.filter) : QLatin1String(""));
        EXPECT_EQ(result.missing, QLatin1String(c.missing));
        EXPECT_EQ(result.text, QLatin1String(c.words));
        EXPECT_EQ(AnyFilterChecked(filters), !c.checked.isEmpty());
    }
}

TEST(ScoringFormRules, TeamsAndTasksAreNamedByTheirKeys)
{
    EXPECT_EQ(TeamCriteria(1), QStringLiteral("natPk"));
    EXPECT_EQ(TeamCriteria(2), QStringLiteral("oriPk"));
    EXPECT_EQ(TeamCriteria(11), QStringLiteral("avaPk1"));
    EXPECT_EQ(TeamCriteria(14), QStringLiteral("avaPk4"));
    for (int32_t none : {0, 3, 10, 15})
        EXPECT_EQ(TeamCriteria(none), QString()) << none;
    EXPECT_EQ(TaskFilter({QStringLiteral("3"), QStringLiteral("7")}), QStringLiteral("tasPk = 3 OR tasPk = 7"));
    EXPECT_EQ(TaskFilter({QStringLiteral("3")}), QStringLiteral("tasPk = 3"));
}

} // namespace
