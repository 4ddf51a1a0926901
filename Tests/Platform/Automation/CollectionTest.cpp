// The keyed list: order, 1-based positions, case-insensitive keys, and its three errors, after
// which the list must be as it was.
#include <Automation/Collection.h>

#include "VBAssert.h"

using namespace Automation;

namespace {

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
    c.Add("first", "doFirst", 1);      // before position 1
    c.Add("after first", QString(), std::nullopt, 1);
    EXPECT_EQ(Items(c), (QStringList{"first", "after first", "glider", "pilot"}));
    EXPECT_EQ(c.Item("DOPILOT"), "pilot");
    EXPECT_EQ(c.Item("dopilot"), "pilot");
    EXPECT_EQ(c.Item(3), "glider");
    EXPECT_TRUE(c.Exists("DoGlider"));
    c.Remove("doFirst");
    EXPECT_EQ(c.Item("doGlider"), "glider"); // keys still find their members after a removal
    c.Remove(1);
    EXPECT_EQ(Items(c), (QStringList{"glider", "pilot"}));
    EXPECT_EQ(c.Item("doPilot"), "pilot");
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
    for (int position : {0, 3, -1})
        EXPECT_VB_ERROR(c.Item(position), errSubscriptOutOfRange);
    EXPECT_VB_ERROR(c.Add(4, "d", 5), errSubscriptOutOfRange);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item("b"), 2);
}

} // namespace
