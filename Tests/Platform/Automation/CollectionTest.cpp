// The keyed list: order, 1-based positions, case-insensitive keys, and its three errors, after
// which the list must be as it was.
#include <Automation/Collection.h>

#include "VBAssert.h"

using namespace Automation;

namespace {

// Walks the collection with range-for, reading its members in their current order.
QStringList Items(const Collection<QString>& c)
{
    QStringList out;
    for (const QString& item : c)
        out << item;
    return out;
}

TEST(Collection, KeepsOrderAndFindsKeysInAnyCase)
{
    Collection<QString> c;
    c.Add("glider", "doGlider");
    c.Add("pilot", "doPilot");
    // The third argument inserts before a position and the fourth after one, so "first" lands at 1
    // and "after first" at 2, giving first, after first, glider, pilot.
    c.Add("first", "doFirst", 1);      // before position 1
    c.Add("after first", QString(), std::nullopt, 1);
    EXPECT_EQ(Items(c), (QStringList{"first", "after first", "glider", "pilot"}));
    EXPECT_EQ(c.Item("DOPILOT"), "pilot");
    EXPECT_EQ(c.Item("dopilot"), "pilot");
    // Positions are 1-based: position 3 is glider.
    EXPECT_EQ(c.Item(3), "glider");
    EXPECT_TRUE(c.Exists("DoGlider"));
    c.Remove("doFirst");
    EXPECT_EQ(c.Item("doGlider"), "glider"); // keys still find their members after a removal
    // After doFirst is removed, position 1 is "after first", which leaves glider and pilot.
    c.Remove(1);
    EXPECT_EQ(Items(c), (QStringList{"glider", "pilot"}));
    EXPECT_EQ(c.Item("doPilot"), "pilot");
}

TEST(Collection, KeysBeyondAsciiMatchByTheirFoldedLetters)
{
    // Each case adds one key and asks with another; found says whether the two must match.
    struct Case {
        const char16_t* added;
        const char16_t* asked;
        bool found;
    } cases[] = {
        {u"Zürich", u"ZÜRICH", true},
        {u"ΣΑΣ", u"σας", true},           // final sigma folds like sigma
        {u"\U00010400x", u"\U00010428X", true}, // a letter outside the basic plane
        {u"Zürich", u"Zurich", false},
        {u"ab", u"abc", false},
        {u"abc", u"ab", false},
    };
    for (const Case& c : cases) {
        Collection<int> list;
        list.Add(1, QString::fromUtf16(c.added));
        const QString asked = QString::fromUtf16(c.asked);
        EXPECT_EQ(list.Exists(asked), c.found) << asked.toStdString();
        // A key that matches must also count as a duplicate when it is added again.
        if (c.found)
            EXPECT_VB_ERROR(list.Add(2, asked), errKeyAlreadyAssociated);
    }
}

TEST(Collection, ErrorsLeaveTheListUnchanged)
{
    Collection<int> c;
    c.Add(1, "a");
    c.Add(2, "b");
    EXPECT_VB_ERROR(c.Add(3, "A"), errKeyAlreadyAssociated);
    EXPECT_VB_ERROR(c.Item("missing"), errInvalidProcedureCall);
    EXPECT_VB_ERROR(c.Remove("missing"), errInvalidProcedureCall);
    EXPECT_VB_ERROR(c.Item(""), errInvalidProcedureCall);
    // With two members, 0, 3 and -1 all lie outside 1 to 2.
    for (int position : {0, 3, -1})
        EXPECT_VB_ERROR(c.Item(position), errSubscriptOutOfRange);
    EXPECT_VB_ERROR(c.Add(4, "d", 5), errSubscriptOutOfRange);
    // After every failed call the list still has two members and its keys.
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item("b"), 2);
}

} // namespace
