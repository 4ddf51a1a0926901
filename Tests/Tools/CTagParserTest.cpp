// The Tag blocks as the forms, the layout manager and the report parameter strings write them,
// with the quirks of the plain "key=" search that callers depend on.
#include "CTagParser.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// One row of the table: the key sought, the tag text, how many attribute pointers are passed, and
// what GetBlock should return and leave in the verb and in each passed attribute.
struct TagCase {
    const char* key;
    const char* tag;
    int attributesPassed; // attributes 1..n are passed, the rest are not
    bool found;
    // items[0] is the expected verb and items[1..5] the attributes; an attribute beyond
    // attributesPassed is checked against kUntouched instead.
    std::array<const char*, 6> items; // verb, then attributes 1 to 5
};

// Names a case in the test output by its key and tag, as in Data in "Data=a,b,c,d", rather than by
// the struct's raw bytes.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.key << " in \"" << c.tag << "\""; }

// What an attribute that was not passed must still hold afterwards, proving the parser writes
// nothing where it got a null pointer.
const QString kUntouched = QStringLiteral("<untouched>");

class TagParserCases : public testing::TestWithParam<TagCase> {};

TEST_P(TagParserCases, ReadsTheBlock)
{
    const TagCase& c = GetParam();
    // The verb and the passed attributes start as "stale", so an expected empty string shows that
    // GetBlock clears them even when the key is not found.
    QString verb = QStringLiteral("stale");
    std::array<QString, 5> attributes;
    attributes.fill(kUntouched);
    // The pointers after the first attributesPassed stay null.
    std::array<QString*, 5> passed{};
    for (int i = 0; i < c.attributesPassed; ++i) {
        attributes[i] = QStringLiteral("stale");
        passed[i] = &attributes[i];
    }

    CTagParser parser;
    const bool found = parser.GetBlock(QString::fromUtf8(c.key), QString::fromUtf8(c.tag), verb, passed[0],
                                       passed[1], passed[2], passed[3], passed[4]);

    EXPECT_EQ(found, c.found);
    EXPECT_EQ(verb, QString::fromUtf8(c.items[0]));
    for (int i = 0; i < 5; ++i) {
        const QString expected = i < c.attributesPassed ? QString::fromUtf8(c.items[i + 1]) : kUntouched;
        EXPECT_EQ(attributes[i], expected) << "attribute " << i + 1;
    }
}

// Two blocks split by ';', so one tag serves both the Data and the DataList cases.
const char* const kTaskTag = "Data=doTask,tasStartType,StringFromIndex;DataList=AIR,GROUND";

INSTANTIATE_TEST_SUITE_P(
    Tags, TagParserCases,
    testing::Values(
        TagCase{"DataList", kTaskTag, 2, true, {"AIR", "GROUND", "", "", "", ""}},
        TagCase{"Data", kTaskTag, 2, true, {"doTask", "tasStartType", "StringFromIndex", "", "", ""}},
        // "=" must follow the key directly, yet the key may end another key.
        TagCase{"Data", "DataList=AIR,GROUND", 2, false, {"", "", "", "", "", ""}},
        TagCase{"List", "DataList=AIR,GROUND", 2, true, {"AIR", "GROUND", "", "", "", ""}},
        TagCase{"data", "Data=doTask", 1, false, {"", "", "", "", "", ""}},
        TagCase{"Data", "", 5, false, {"", "", "", "", "", ""}},
        TagCase{"Layout", "Layout=,,,Align,tabMain,180", 5, true, {"", "", "", "Align", "tabMain", "180"}},
        TagCase{"Data", "Layout=Max,Form,60;Data=", 5, true, {"", "", "", "", "", ""}},
        TagCase{"Data", "Data=doTask;x,y", 2, true, {"doTask", "", "", "", "", ""}},
        TagCase{"Data", "Data=a,b,c,d,e,f,g", 5, true, {"a", "b", "c", "d", "e", "f"}},
        TagCase{"Data", "Data=a,b,c,d", 1, true, {"a", "b", "", "", "", ""}},
        TagCase{"Data", "Data=a,b,c,d", 0, true, {"a", "", "", "", "", ""}},
        // The first "key=" anywhere counts, even inside another block's value.
        TagCase{"Data", "Layout=Data=x,y;Data=doTask", 1, true, {"x", "y", "", "", "", ""}},
        TagCase{"Data", "Data=first;Data=second", 0, true, {"first", "", "", "", "", ""}},
        TagCase{"Data", "Data= doTask , tasName ;Layout=Max", 2, true, {" doTask ", " tasName ", "", "", "", ""}},
        TagCase{"Layout", "Layout=Max,Form,60,Max,Form,60", 5, true, {"Max", "Form", "60", "Max", "Form", "60"}}));

// A null second attribute ends the reading: the third, though passed, comes back empty rather than
// holding "Max", the tag's third attribute.
TEST(TagParser, StopsAtTheFirstAttributeNotPassed)
{
    CTagParser parser;
    QString verb, first = QStringLiteral("stale"), third = QStringLiteral("stale");
    EXPECT_TRUE(parser.GetBlock(QStringLiteral("Layout"), QStringLiteral("Layout=Max,Form,60,Max"), verb, &first,
                                nullptr, &third));
    EXPECT_EQ(verb, QStringLiteral("Max"));
    EXPECT_EQ(first, QStringLiteral("Form"));
    EXPECT_EQ(third, QString());
}

} // namespace
