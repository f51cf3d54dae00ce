/*
 * Covers the items, blobs, serialize and publish commands on plans with topics and pictures. The
 * blobs tests compare the files written to disk with their sources and check that nothing lands
 * outside the target folder. The later tests build a plan at run time whose picture text is the
 * path of a real local file, then check that the output may show that path but not the file's
 * content.
 */
#include "PlanTestSupport.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using plantest::plantool;
using plantest::ToolRun;
using testsupport::fixture;

namespace {

/** Compares two files byte for byte with cmp. */
bool sameBytes(const QString& a, const QString& b)
{
    // cmp -s prints nothing and exits with 0 only for equal files. A missing file, or a cmp that
    // cannot be started, gives another value and so counts as different.
    return QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), a, b}) == 0;
}

TEST(PlanToolItems, ListsTheItemsOfOneCollection)
{
    EXPECT_EQ(plantool({"items", fixture("topics/pictures-plan.xml"), "topics"}).out,
              "0A1B2C3D4E5F60718293A4B5C6D7E8F9\tCompany Summary\n11111111111111111111111111111111\tMarket Analysis\n");
    EXPECT_EQ(plantool({"items", fixture("topics/pictures-plan.xml"), "coverpage"}).out,
              "22222222222222222222222222222222\tCover Page\n");
    // A known collection without items prints nothing, whereas the unknown type below is a usage
    // error.
    EXPECT_EQ(plantool({"items", fixture("topics/pictures-plan.xml"), "appendix"}).out, "");
    EXPECT_EQ(plantool({"items", fixture("topics/pictures-plan.xml"), "nonsense"}).status, 2);
}

TEST(PlanToolBlobs, WritesEveryPictureEqualToItsSource)
{
    QTemporaryDir out;
    const ToolRun run = plantool({"blobs", fixture("topics/pictures-plan.xml"), out.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The lines follow the order in which the command walks the plan: its own pictures, then those
    // of the topics, then those of the pages.
    EXPECT_EQ(run.out, "0F0E0D0C0B0A09080706050403020100.png\nlogo_1.gif\n");
    EXPECT_TRUE(sameBytes(out.filePath("0F0E0D0C0B0A09080706050403020100.png"), fixture("topics/red.png")));
    EXPECT_TRUE(sameBytes(out.filePath("logo_1.gif"), fixture("topics/dot.gif")));
}

TEST(PlanToolBlobs, RefusesHostileNamesAndWritesOnlyInsideTheFolder)
{
    QTemporaryDir parent;
    // The target is a subfolder so that a file written one level up would land in parent, where
    // the last check would find it.
    QDir(parent.path()).mkdir("out");
    const QString out = parent.filePath("out");
    const ToolRun run = plantool({"blobs", fixture("topics/hostile-blobs.xml"), out});
    // One refused name makes the status 1 but does not stop the run: the acceptable picture is
    // still written.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("../escaped"));
    EXPECT_TRUE(run.err.contains("desktop"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"0F0E0D0C0B0A09080706050403020100.png"});
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out"});
}

/** A received plan whose pictures name a local file in untyped text; the file and the plan sit in `dir`. */
QString planNamingALocalFile(const QTemporaryDir& dir, const QByteArray& secret)
{
    QFile file(dir.filePath("secret.png"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(secret);
    // Closing flushes the content, so plantool, which reads the file later, finds all of it. The
    // plan file below is flushed when its QFile is destroyed on return. Both files last only as
    // long as the caller's dir.
    file.close();
    QString text = plantest::fileText(fixture("topics/file-naming-blobs.xml"));
    text.replace("@FILE@", file.fileName());
    QFile plan(dir.filePath("received.xml"));
    EXPECT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write(text.toUtf8());
    return plan.fileName();
}

struct OutputCase
{
    const char* name;
    // Holds the command word and its options without the plan path, which exists only once the
    // test runs.
    QStringList arguments;
};

class PlanOutput : public testing::TestWithParam<OutputCase>
{};

TEST_P(PlanOutput, NeverCarriesAFileThatThePlanNames)
{
    QTemporaryDir dir;
    const QByteArray secret("LOCAL-SECRET-CONTENT-OF-THE-USER");
    const QString plan = planNamingALocalFile(dir, secret);
    QStringList arguments = GetParam().arguments;
    // The path goes right after the command word: {"publish", "1048576"} becomes publish, path,
    // 1048576.
    arguments.insert(1, plan);
    const ToolRun run = plantool(arguments);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Without output the two checks below would pass without proving anything.
    EXPECT_FALSE(run.out.isEmpty());
    // Pictures travel as base64, so the raw text alone would not reveal a leak. The first 24
    // base64 characters encode the first 18 bytes, LOCAL-SECRET-CONTE, and stay the same whatever
    // padding ends the full encoding.
    EXPECT_FALSE(run.out.contains(QString::fromLatin1(secret.toBase64().left(24))));
    EXPECT_FALSE(run.out.contains(QString::fromLatin1(secret)));
}

const OutputCase kOutputs[] = {
    {"WholePlanText", {"serialize"}},
    {"PublishList", {"publish"}},
    {"PublishListWithNotes", {"publish", "1048576"}},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(ReceivedPlan, PlanOutput, testing::ValuesIn(kOutputs), testsupport::CaseName{});

TEST(PlanOutput, KeepsUntypedPictureTextAsText)
{
    QTemporaryDir dir;
    const QString plan = planNamingALocalFile(dir, "LOCAL");
    const ToolRun run = plantool({"serialize", plan});
    // The notes, both pictures of the topic and the plan's own picture keep the text as it was.
    EXPECT_EQ(run.out.count(dir.filePath("secret.png")), 4) << run.out.toStdString();
    // Pins the exact form too: a data element without attributes, on its own line, ending in a
    // carriage return and line feed.
    EXPECT_TRUE(run.out.contains("\n<data>" + dir.filePath("secret.png") + "</data>\r\n"));
}

} // namespace
