/*
 * Runs the plantool commands open, roundtrip, settings and an unknown one, and checks what a
 * calling script would see: exit status, standard output, standard error and the saved file.
 */
#include "PlanTestSupport.h"

#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using plantest::plantool;
using plantest::ToolRun;
using testsupport::fixture;

namespace {

TEST(PlanTool, OpenPrintsTheIdentityLines)
{
    const ToolRun run = plantool({"open", fixture("v7-1.xml")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "OpenPlan=True\nPlanType=102\nMajorVersion=7\nPlanProduct=3\nVersion=7.1\nPlanDataStorage=XML\n"
              "PlanLocaleID=\nErrorNumber=\nErrorDescription=\n");
}

TEST(PlanTool, OpenPrintsTheErrorOfARefusedPlan)
{
    // A refused plan still gives status 0, because open reports the refusal in its output. Only
    // the first two and the last two lines are pinned here.
    const ToolRun run = plantool({"open", fixture("no-plandata.xml")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("OpenPlan=False\nPlanType=11\n"));
    EXPECT_TRUE(run.out.endsWith("ErrorNumber=-2147216504\nErrorDescription=Unknown XML file\n"));
}

TEST(PlanTool, RoundTripSucceedsOnlyWhenOpenAndSaveDo)
{
    QTemporaryDir dir;
    EXPECT_EQ(plantool({"roundtrip", fixture("full-plan.xml"), dir.filePath("out.xml")}).status, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("out.xml")));
    // This target folder exists, so the failure has to come from the input; the next target lies
    // in a folder that was never created, so the save cannot succeed.
    EXPECT_NE(plantool({"roundtrip", fixture("v9.xml"), dir.filePath("v9.xml")}).status, 0);
    EXPECT_NE(plantool({"roundtrip", fixture("v8.xml"), dir.filePath("no/such/out.xml")}).status, 0);
}

TEST(PlanTool, SettingsPrintsEachSettingOnceWithItsTypeAndPlainValue)
{
    const ToolRun run = plantool({"settings", fixture("settings-plan.xml")});
    EXPECT_EQ(run.status, 0);
    // The value must come out as plain characters, with & and < not written as XML entities.
    EXPECT_EQ(run.out, "CompanyName\t8\tR&D <North>\nTaxRate\t14\t0.19\n");
}

TEST(PlanTool, BadArgumentsExitWithStatus2)
{
    const ToolRun run = plantool({"frobnicate"});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.err.isEmpty());
}

} // namespace
