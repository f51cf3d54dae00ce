// Damaged, odd and hostile plan files, opened and saved by the program itself as a user would.

#include "ShellMachine.h"

#include "testsupport/Encodings.h"
#include "testsupport/FolderWatch.h"
#include "testsupport/SmallDisk.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFileInfo>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

const QString kChangeAndSave =
    u"<actions><a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\"Harbour Bakery Ltd\"/>"
    u"<a type=\"invoke\">File_Save</a></actions>"_s;

QByteArray planFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(planFileBytes(path), QCryptographicHash::Sha256);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What the plan probe says of a plan file.
QString planProbe(const QString& plan)
{
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"open"_s, plan});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString bakerySample(const ShellMachine& machine)
{
    return machine.sampleEdition() + u"/Samples/HarbourStreetBakery.sbp"_s;
}

} // namespace

TEST(PlanFilesEndToEnd, AWorkbookLinkedOutsideThePlanIsMovedAsideAsALinkAndWhatItPointsToIsNeverOpened)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString received = machine.path("work") + u"/received"_s;
    const QString documents = machine.path("home") + u"/Documents"_s;
    ASSERT_TRUE(QDir().mkpath(received));
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString plan = received + u"/plan.sbp"_s;
    ASSERT_TRUE(QFile::copy(bakerySample(machine), plan));
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    const QString notes = documents + u"/notes.txt"_s;
    writeFile(notes, "Call the bank on Monday.\n");
    ASSERT_TRUE(QFile::link(notes, received + u"/plan.xlsx"_s));
    const QByteArray notesBefore = digest(notes);
    testsupport::FolderWatch watch(documents);
    ASSERT_TRUE(watch.isValid());

    const RunResult result = machine.run({u"/id=SBP"_s, plan}, u"yes"_s, kChangeAndSave);

    EXPECT_EQ(watch.events(), QStringList()) << "nothing outside the plan's folder is opened or changed";
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt prompt_damagedworkbook"_s)) << result.errors.toStdString();
    EXPECT_EQ(entriesOf(documents), QStringList{u"notes.txt"_s});
    EXPECT_EQ(digest(notes), notesBefore);
    const QFileInfo kept(received + u"/plan.damaged.xlsx"_s);
    EXPECT_TRUE(kept.isSymLink());
    EXPECT_EQ(kept.symLinkTarget(), notes);
    const QFileInfo book(received + u"/plan.xlsx"_s);
    EXPECT_FALSE(book.isSymLink());
    EXPECT_GT(book.size(), 1000);
    EXPECT_TRUE(planProbe(plan).contains(u"OpenPlan=True"_s));
}

TEST(PlanFilesEndToEnd, APlanReadInEbcdicIsSavedInUtf8AndOpensAgain)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/ebcdic.sbp"_s;
    QByteArray text = planFileBytes(bakerySample(machine));
    ASSERT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    text = testsupport::ebcdic(text.mid(text.indexOf("?>") + 2).trimmed());
    ASSERT_FALSE(text.isEmpty());
    writeFile(plan, text);
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));

    const RunResult first = machine.run({u"/id=SBP"_s, plan}, QString(), kChangeAndSave);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_FALSE(first.contains(u"prompt "_s)) << first.errors.toStdString();
    const QByteArray saved = planFileBytes(plan);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << saved.left(60).toStdString();
    EXPECT_TRUE(saved.contains("Harbour Bakery Ltd"));

    // The plan opens again as it was saved, and so does the backup the save wrote.
    const RunResult again = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_FALSE(again.contains(u"prompt "_s)) << again.errors.toStdString();
    const QDir backups(machine.path("home") + u"/.local/share/Quendral Software/8.0/SBP/Backup"_s);
    const QStringList copies = backups.entryList({u"*.sbp"_s}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << backups.path().toStdString();
    EXPECT_TRUE(
        planFileBytes(backups.filePath(copies.first())).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(planProbe(backups.filePath(copies.first())).contains(u"OpenPlan=True"_s));
}

struct ReadOnlyCase
{
    const char* name;
    bool readOnlyDisk; // else the file has no write bit
};

class ReadOnlyPlan : public ::testing::TestWithParam<ReadOnlyCase>
{
};

TEST_P(ReadOnlyPlan, IsSaidToBeReadOnlyNotInUseByAnother)
{
    testsupport::SmallDisk disk(4 * 1024 * 1024);
    if (GetParam().readOnlyDisk && !disk.isValid())
        GTEST_SKIP() << "a file system cannot be mounted here";
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = (GetParam().readOnlyDisk ? disk.path() : machine.path("work")) + u"/plan.sbp"_s;
    ASSERT_TRUE(QFile::copy(bakerySample(machine), plan));
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    if (GetParam().readOnlyDisk)
        ASSERT_TRUE(disk.makeReadOnly());
    else
        ASSERT_TRUE(QFile::setPermissions(plan, QFile::ReadOwner | QFile::ReadGroup));

    const RunResult result = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt prompt_filereadonly_write"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"The plan plan.sbp is read-only"_s)) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"another program"_s)) << result.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(PlanFilesEndToEnd,
                         ReadOnlyPlan,
                         ::testing::Values(ReadOnlyCase{"OnAReadOnlyDisk", true},
                                           ReadOnlyCase{"WithoutItsWriteBit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanFilesEndToEnd, ASaveOntoAFullDiskSaysSoNamesThePlansFolderAndLeavesThePlanAsItWas)
{
    testsupport::SmallDisk disk(4 * 1024 * 1024);
    if (!disk.isValid())
        GTEST_SKIP() << "a file system cannot be mounted here";
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = disk.filePath(u"plan.sbp"_s);
    const QString book = disk.filePath(u"plan.xlsx"_s);
    ASSERT_TRUE(QFile::copy(bakerySample(machine), plan));
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    ASSERT_TRUE(disk.fill(8 * 1024));
    const QByteArray planBefore = digest(plan);
    const QByteArray bookBefore = digest(book);

    const RunResult result = machine.run({u"/id=SBP"_s, plan}, QString(), kChangeAndSave);
    EXPECT_TRUE(result.contains(u"prompt prompt_diskfull"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"not enough space on the disk to save the plan in "_s + disk.path()))
        << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u".wxn8-"_s)) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"Unknown error"_s)) << result.errors.toStdString();
    EXPECT_EQ(digest(plan), planBefore);
    EXPECT_EQ(digest(book), bookBefore);
    EXPECT_EQ(entriesOf(disk.path()), QStringList({u"filler"_s, u"plan.sbp"_s, u"plan.xlsx"_s}));
}

TEST(PlanFilesEndToEnd, ASampleWhosePdfIsAWebPageGoesToTheDesktopsBrowser)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    // The edition as installed, but for the address of the bakery's PDF in its sample index.
    const QDir installed(machine.sampleEdition());
    const QString edition = machine.path("work") + u"/edition"_s;
    ASSERT_TRUE(QDir().mkpath(edition + u"/Samples"_s));
    for (const QString& entry : installed.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry != u"Samples"_s) {
            ASSERT_TRUE(QFile::link(installed.filePath(entry), edition + u'/' + entry));
        }
    }
    const QDir samples(installed.filePath(u"Samples"_s));
    for (const QString& entry : samples.entryList(QDir::Files)) {
        if (entry != u"sampleplans.xml"_s) {
            ASSERT_TRUE(QFile::link(samples.filePath(entry), edition + u"/Samples/"_s + entry));
        }
    }
    const QString page = u"https://www.example.com/samples/harbour-street-bakery"_s;
    writeFile(
        edition + u"/Samples/sampleplans.xml"_s,
        planFileBytes(samples.filePath(u"sampleplans.xml"_s))
            .replace("<PDFURL>HarbourStreetBakery.pdf</PDFURL>", QByteArray("<PDFURL>" + page.toUtf8() + "</PDFURL>")));
    machine.registerEdition(u"SBP"_s, edition);

    const QString plan = machine.copySamplePlan(u"plan.sbp"_s);
    ASSERT_FALSE(plan.isEmpty());

    const RunResult result = machine.run(
        {u"/id=SBP"_s, plan}, QString(), u"<actions><a type=\"showsample\">harbour-street-bakery</a></actions>"_s);
    EXPECT_FALSE(result.contains(u"DoAction error"_s)) << result.errors.toStdString();
    // The test's display has no browser: the program says which page to open.
    EXPECT_TRUE(result.contains(u"prompt SamplePlans"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(page)) << result.errors.toStdString();
}
