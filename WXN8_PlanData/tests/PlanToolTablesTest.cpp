/*
 * Runs the built plantool as a separate process on a fixture plan and compares its whole output
 * for four item types. Each case gives the type argument and the exact lines expected.
 */
#include "testsupport/Fixtures.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

using testsupport::built;
using testsupport::fixture;

namespace {

struct ListCase
{
    const char* type;
    const char* expected;
};

// A line is the id, a tab and the title. The two tables also check the order: swapped lines would
// fail.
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
    QProcess process;
    process.start(built("WXN8_PlanData/tests/tools/plantool/plantool"),
                  {"items", fixture("tables/tables-plan.xml"), GetParam().type});
    // The exit code and output below count once the process has ended.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), GetParam().expected);
}

// The type becomes part of the test name, so it must hold just characters that GoogleTest allows
// there.
INSTANTIATE_TEST_SUITE_P(PlanToolItems,
                         PlanToolFinancialItems,
                         ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.type); });

} // namespace
