/*
 * Checks the keyed collection of parent-child rows: adding, finding by key or position, counting
 * and removing. errorOf turns a raised error into its number, so that failed lookups can be
 * compared.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::errorOf;

namespace {

TEST(MyChildren, KeysAreTypeBangIdAndIgnoreCase)
{
    MyChildren children;
    const auto row = children.Add(nodeTopic, "ab12", 3, "P");
    ASSERT_TRUE(row);
    // The key is the type's number, an exclamation mark and the id as given: nodeTopic is 12,
    // hence "12!ab12". Case is ignored at lookup, not changed in the key.
    EXPECT_EQ(MyChildren::composeKey(nodeTopic, "ab12"), "12!ab12");
    EXPECT_EQ(children.Item(nodeTopic, "AB12"), row);
    EXPECT_EQ(row->Order(), 3);
    EXPECT_EQ(row->ParentID().toString(), "P");
    EXPECT_EQ(row->TypeID(), nodeTopic);
}

TEST(MyChildren, SecondRowOfTheSameTypeAndIdIsRefused)
{
    MyChildren children;
    ASSERT_TRUE(children.Add(nodeTable, "T"));
    // "t" clashes with "T" under the same type, and Add answers with null instead of raising. The
    // same id under another type is a separate row.
    EXPECT_EQ(children.Add(nodeTable, "t"), nullptr);
    EXPECT_EQ(children.Count(), 1);
    EXPECT_TRUE(children.Add(nodeChart, "T"));
    EXPECT_EQ(children.Count(), 2);
}

TEST(MyChildren, CountByTypeAndPositions)
{
    MyChildren children;
    children.Add(nodeTopic, "A");
    children.Add(nodeTable, "B");
    children.Add(nodeTopic, "C");
    EXPECT_EQ(children.Count(), 3);
    EXPECT_EQ(children.Count(nodeTopic), 2);
    // Positions count from 1, so 3 is the last row.
    EXPECT_EQ(children.ItemByIndex(3)->IDValue().toString(), "C");
    EXPECT_EQ(children.NewEnum().size(), 3);
}

TEST(MyChildren, MissingKeysAndPositionsRaiseTheCollectionErrors)
{
    MyChildren children;
    children.Add(nodeTopic, "A");
    EXPECT_EQ(errorOf([&] { children.Item(nodeTable, "A"); }), 5);
    // With one row only position 1 exists; 2 and 0 both raise 9, whereas a missing key raises 5.
    EXPECT_EQ(errorOf([&] { children.ItemByIndex(2); }), 9);
    EXPECT_EQ(errorOf([&] { children.ItemByIndex(0); }), 9);
    qint32 type = nodeChart;
    EXPECT_EQ(errorOf([&] { children.Remove(type, "A"); }), 5);
}

TEST(MyChildren, RemovedRowStaysValidForItsHolder)
{
    MyChildren children;
    const auto row = children.Add(nodeTopic, "A", 2);
    // Remove takes the type by reference, so it needs a variable, which must come back unchanged.
    qint32 type = nodeTopic;
    children.Remove(type, "A");
    EXPECT_EQ(type, nodeTopic);
    EXPECT_EQ(children.Count(), 0);
    EXPECT_EQ(row->Order(), 2);
}

} // namespace
