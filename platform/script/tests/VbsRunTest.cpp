/*
 * Starts the vbsrun program as a child process on fixture scripts and checks its exit code and
 * complete standard output.
 */
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>

namespace {

struct Probe
{
    int exitCode;
    QString output;
};

Probe runProbe(const QString& script)
{
    QProcess p;
    p.start(testsupport::built("platform/script/tests/tools/vbsrun"), {testsupport::fixture(script)});
    // Waits up to 30 seconds; a timeout marks the test as failed, but the function still returns
    // what it has.
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(VbsRun, PrintsWhatTheScriptWrote)
{
    const Probe p = runProbe("hello.vbs");
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_EQ(p.output, "Hello, World\r\n3 items\nsum 6\n");
}

TEST(VbsRun, LanguageRulesHold)
{
    const Probe p = runProbe("language.vbs");
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_EQ(p.output, "all checks hold\n");
}

TEST(VbsRun, ReportsTheLineOfAScriptErrorAndFails)
{
    const Probe p = runProbe("error.vbs");
    EXPECT_NE(p.exitCode, 0);
    EXPECT_EQ(p.output, "before\r\nline 4: Division by zero\n");
}

} // namespace
