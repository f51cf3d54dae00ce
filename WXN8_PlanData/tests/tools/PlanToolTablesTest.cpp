/*
 * Runs plantool items against one fixture plan, once for each collection type in the table, and
 * compares the complete standard output with the expected text. Exact comparison pins the ids, the
 * titles, the tab between them and the order of the lines.
 */
#include "PlanTestSupport.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using plantest::plantool;
using testsupport::fixture;

namespace {

struct ListCase
{
    const char* type;
    const char* expected;
};

// GoogleTest finds this overload when it prints a parameter, so a failure shows the case label
// instead of the raw bytes of the struct.
void PrintTo(const ListCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.type);
}

// Only the tables case has two lines, so it is the one that can show a wrong order.
const ListCase kLists[] = {
    {"tables",
     "5A1B2C3D4E5F60718293A4B5C6D7E8F9\tSales Forecast\n"
     "6B2C3D4E5F60718293A4B5C6D7E8F9A0\tProfit and Loss\n"},
    {"charts", "7C3D4E5F60718293A4B5C6D7E8F9A0B1\tSales by Month\n"},
    {"orgcharts", "8D4E5F60718293A4B5C6D7E8F9A0B1C2\tManagement Team\n"},
    {"pyramids", "9E5F60718293A4B5C6D7E8F9A0B1C2D3\tGrowth Strategy\n"},
};

class PlanToolFinancialItems : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(PlanToolFinancialItems, ListsTheItemsInPlanOrder)
{
    const plantest::ToolRun run = plantool({"items", fixture("tables/tables-plan.xml"), GetParam().type});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, GetParam().expected);
}

using testsupport::PrintTo;
// The type word doubles as the test name, so it must be unique in the table and hold only
// characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(PlanToolItems,
                         PlanToolFinancialItems,
                         ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.type); });

} // namespace
