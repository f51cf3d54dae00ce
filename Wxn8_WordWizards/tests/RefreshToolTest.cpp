// The command-line driver: the library calls on plan files, the refreshed plan saved.
#include "RefreshFixture.h"

#include <QtCore/QProcess>

using namespace refreshtest;

namespace {

struct ToolRun
{
    int status = -1;
    QString output;
};

// Runs the tool as its own process and waits up to a minute for it. The offscreen platform goes
// into a copy of the system environment, because the tool creates a QApplication and must also
// start where there is no display. Only standard output is returned; usage and error messages go
// to standard error.
ToolRun refreshtool(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(REFRESHTOOL), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(RefreshTool, RefreshesTablesAndChartsOfAnOlderPlanAndKeepsTheUsersText)
{
    OpenPlan older(kOlderContent);
    const QString out = older.dir.filePath(QStringLiteral("refreshed.sbp"));
    // 6 is tables (2) plus charts (4). The topics bit (1) is left out, so the user's summary must
    // survive.
    const ToolRun run = refreshtool({QStringLiteral("all"), kCurrentContent, older.path, QStringLiteral("6"), out});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("progress 100\nprogress 0\nsaved ")));
    OpenPlan refreshed(out);
    EXPECT_EQ(refreshed.tableTitle(kSales), QStringLiteral("Sales Forecast"));
    EXPECT_EQ(refreshed.chartTitle(kMarketChart), QStringLiteral("Market Analysis"));
    EXPECT_EQ(refreshed.topicText(kExecutiveSummary), kUsersSummary);
}

TEST(RefreshTool, AddsAPickedItemTheOlderPlanLacks)
{
    OpenPlan older(kOlderContent);
    // Without an OUT argument the tool saves over the target, so the result is read back from
    // older.path.
    const ToolRun run = refreshtool({QStringLiteral("selected"), kCurrentContent, older.path, kSalesChart});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    OpenPlan refreshed(older.path);
    EXPECT_EQ(refreshed.chartTitle(kSalesChart), QStringLiteral("Sales Monthly"));
    EXPECT_TRUE(refreshed.node(kSalesChart));
}

TEST(RefreshTool, RefreshesTheCurrentItemNamedWithThePrefixOfItsCaller)
{
    OpenPlan older(kOlderContent);
    // The tool looks up the whole prefixed text in the target's outline. Where no item has that
    // ID, it passes on a bare object that carries nothing but the ID.
    const ToolRun run =
        refreshtool({QStringLiteral("current"), kCurrentContent, older.path, QStringLiteral("word7.") + kSales});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    OpenPlan refreshed(older.path);
    EXPECT_EQ(refreshed.tableTitle(kSales), QStringLiteral("Sales Forecast"));
    EXPECT_EQ(refreshed.chartTitle(kMarketChart), QStringLiteral("Market Pie")) << "only the current item";
}

TEST(RefreshTool, FailsWhenTheRefreshedPlanCannotBeSaved)
{
    OpenPlan older(kOlderContent);
    // The parent folder does not exist, so the save throws and the tool ends before it prints
    // "saved".
    const QString out = older.dir.filePath(QStringLiteral("no-such-folder/refreshed.sbp"));
    const ToolRun run = refreshtool({QStringLiteral("all"), kCurrentContent, older.path, QStringLiteral("2"), out});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.output.contains(QStringLiteral("saved")));
    EXPECT_FALSE(QFile::exists(out));
}

TEST(RefreshTool, SaysHowToUseItWhenTheArgumentsDoNotFit)
{
    // Two arguments fail the count check before a plan is opened. "sideways" passes that check, so
    // both plans open and the command is turned down only in the last branch, ahead of the save.
    EXPECT_EQ(refreshtool({QStringLiteral("all"), kCurrentContent}).status, 2);
    EXPECT_EQ(refreshtool({QStringLiteral("sideways"), kCurrentContent, kOlderContent, QStringLiteral("1")}).status, 2);
}

} // namespace
