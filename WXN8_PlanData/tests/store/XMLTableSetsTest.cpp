/*
 * Checks that the plan's table set collection holds one fixed set, whichever key or index is asked
 * for and whatever is added. Two tests open the same fixture through PlanData and reach the
 * collection from Data(); the third binds a bare collection by hand. Each test builds its own
 * objects, so no state passes between them.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTableSets.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLTableSets.h"
#include "WXN8_PlanData/store/XMLTables.h"

#include "testsupport/Fixtures.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::fileText;

namespace {

TEST(XMLTableSets, AnswersTheOneSetForEveryKeyAndIndex)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("tables/tables-plan.xml")));
    const std::shared_ptr<IcolTableSets> sets = plan.Data()->TableSets();
    EXPECT_EQ(sets->Count(), 1);
    const std::shared_ptr<TableSetItem> set = sets->Item("anything");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->ID(), "1");
    EXPECT_EQ(sets->Item(7), set);
    EXPECT_EQ(sets->ItemByIndex(99), set);
    // Add is refused with a null pointer, so callers must not use its result as a new set.
    EXPECT_EQ(sets->Add("x"), nullptr);
    EXPECT_EQ(set->Tables(), plan.Data()->Tables());
    EXPECT_EQ(set->Tables()->Count(), 2);
}

TEST(XMLTableSets, BindingKeepsATableCollectionTheSetHasAlready)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML("<plandata/>"));
    XMLTableSets sets;
    auto own = std::make_shared<XMLTables>();
    // The tables go in before Init, because the test is about what binding leaves alone. Charts
    // are not set here, yet must be present afterwards.
    sets.Item(1)->setTables(own);
    sets.Init(nullptr, document.documentElement(), 0);
    EXPECT_EQ(sets.Item(1)->Tables(), own);
    EXPECT_TRUE(sets.Item(1)->Charts());
}

TEST(XMLTableSets, WritesTheGoldenLayoutWhateverTheLevel)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("tables/tables-plan.xml")));
    const QString text = plan.Data()->TableSets()->Serialize(0, 4);
    EXPECT_EQ(text, fileText(testsupport::fixture("tables/tablesets-expected.txt")));
}

} // namespace
