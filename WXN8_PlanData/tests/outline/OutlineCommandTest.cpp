/*
 * Runs the plan tool's outline command on fixture plans and compares its exit status and printed
 * text with a table of cases.
 */
#include "PlanTestSupport.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using plantest::plantool;
using plantest::ToolRun;
using testsupport::fixture;

namespace {

struct OutlineCase
{
    const char* name;
    QStringList arguments;
    int status;
    QString out;
};

// Columns are level, outline number, kind, id and title, parted by tabs. Only topics get a number;
// other kinds leave that column empty. The appendix does not restart the count, so topic AT under
// it becomes 2.2 after 2.1. Status 1 means an unknown group and 2 a missing file argument.
const OutlineCase kCases[] = {
    {"MainGroupByDefault",
     {"two-groups.xml"},
     0,
     "1\t1.0\ttopic\tMARKET\tMarket & customers\n"
     "2\t1.1\ttopic\tSIZE\tMarket size\n"
     "2\t\ttable\tSALES\tSales forecast\n"
     "1\t2.0\ttopic\tTEAM\tTeam\n"},
    {"NamedGroup", {"two-groups.xml", "short"}, 0, "1\t1.0\ttopic\tTEAM\tTeam\n2\t\ttable\tSALES\tSales forecast\n"},
    {"UnknownGroup", {"two-groups.xml", "nope"}, 1, ""},
    {"QualifiedAndNumbered",
     {"worked-example.xml"},
     0,
     "1\t\tcoverpage\tCP\tCover\n1\t1.0\ttopic\tA\tA\n2\t1.1\ttopic\tA1\tA1\n2\t1.2\ttopic\tA3\tA3\n"
     "3\t1.2.1\ttopic\tA3a\tA3a\n2\t\ttable\tT\tSales\n1\t2.0\ttopic\tC\tC\n2\t2.1\ttopic\tC1\tC1\n"
     "1\t\tappendix\tAP\tAppendix\n2\t\ttable\tT\tSales\n2\t2.2\ttopic\tAT\tAT\n1\t3.0\ttopic\tX\tX\n"
     "2\t3.1\ttopic\tY\tY\n"},
    {"NoFile", {}, 2, ""},
};

class OutlineCommand : public testing::TestWithParam<OutlineCase>
{
};

TEST_P(OutlineCommand, PrintsOneNodeALine)
{
    QStringList arguments{"outline"};
    // Only the first argument is a file and is turned into a fixture path; a group name must pass
    // through unchanged.
    for (qsizetype i = 0; i < GetParam().arguments.size(); ++i)
        arguments << (i == 0 ? fixture("outline/" + GetParam().arguments.at(i)) : GetParam().arguments.at(i));
    const ToolRun run = plantool(arguments);
    EXPECT_EQ(run.status, GetParam().status);
    // Compared as std::string so that gtest prints a mismatch as readable text.
    EXPECT_EQ(run.out.toStdString(), GetParam().out.toStdString());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(PlanTool, OutlineCommand, testing::ValuesIn(kCases), testsupport::CaseName{});

} // namespace
