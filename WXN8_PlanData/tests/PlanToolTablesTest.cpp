#include "testsupport/Fixtures.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

using testsupport::built;
using testsupport::fixture;

namespace {

QString itemsOf(const QString& type)
{
    QProcess process;
    process.start(built("WXN8_PlanData/tests/tools/plantool/plantool"), {"items", fixture("tables/tables-plan.xml"), type});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PlanToolItems, ListsTheTablesInPlanOrder)
{
    EXPECT_EQ(itemsOf("tables"),
              "5A1B2C3D4E5F60718293A4B5C6D7E8F9\tSales Forecast\n"
              "6B2C3D4E5F60718293A4B5C6D7E8F9A0\tProfit and Loss\n");
}

} // namespace
