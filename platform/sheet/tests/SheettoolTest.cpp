// The sheettool probe, run as a separate program.
#include "testsupport/Fixtures.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    int exitCode;
    QStringList lines;
    QString errors;
};

// Waits at most 30 seconds for the program to end. Empty output lines are dropped, but tabs stay,
// so each expected line must hold all its fields, even the empty ones.
ToolRun sheettool(const QStringList& args)
{
    QProcess process;
    process.start(testsupport::built("platform/sheet/tests/tools/sheettool"), args);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
        QString::fromUtf8(process.readAllStandardError())};
}

TEST(Sheettool, PrintsValuesFormulasAndNamesAfterEdits)
{
    // One row goes in before row 2: 20 ends up in A3, the total in A4, and its range takes in the
    // new row. The formula on the other sheet and the name must follow to A4.
    const ToolRun run = sheettool({testsupport::fixture("probe-book.txt"), "insert-rows", "Data", "2", "1", "recalc"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.lines, QStringList({"Data!A1\t10\t\t10", "Data!A3\t20\t\t20", "Data!A4\t30\tSUM(A1:A3)\t30.00",
                             "'Two Words'!B1\t60\tData!A4*2\t60", "name\tTotal\tData!$A$4"}));
}

TEST(Sheettool, PasteFromAnotherBookNumbersTheCollidingName)
{
    // The copied formula uses a name the target book already has, so it arrives as Total_2 along
    // with its own definition.
    const ToolRun run = sheettool({testsupport::fixture("probe-book.txt"), "paste-from",
        testsupport::fixture("probe-other.txt"), "Data!B1", "Data!C1", "recalc"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.lines.contains("Data!C1\t11\tTotal_2+1\t11"));
    EXPECT_TRUE(run.lines.contains("name\tTotal_2\tData!$A$1"));
}

TEST(Sheettool, UnknownCommandFails)
{
    const ToolRun run = sheettool({testsupport::fixture("probe-book.txt"), "explode"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("Unknown command"));
}

} // namespace
