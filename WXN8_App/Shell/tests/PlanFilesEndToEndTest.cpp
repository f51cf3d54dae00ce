// Damaged, odd and hostile plan files, opened and saved by the program itself as a user would.

#include "ShellMachine.h"
#include "WordProcessorPlanSample.h"

#include "testsupport/Encodings.h"
#include "testsupport/FolderWatch.h"
#include "testsupport/SmallDisk.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <sys/stat.h>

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

// A plan setting's type and value as the plan probe lists them ("3\t2027"); empty when the plan has none.
QString planSetting(const QString& plan, const QString& id)
{
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"settings"_s, plan});
    tool.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(id + u'\t'))
            return line.mid(id.size() + 1);
    }
    return QString();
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
    ASSERT_TRUE(shelltest::ShellMachine::copyWritable(bakerySample(machine), plan));
    const QString notes = documents + u"/notes.txt"_s;
    writeFile(notes, "Call the bank on Monday.\n");
    ASSERT_TRUE(QFile::link(notes, received + u"/plan.xlsx"_s));
    const QByteArray notesBefore = digest(notes);
    testsupport::FolderWatch watch(documents);
    ASSERT_TRUE(watch.isValid());

    const RunResult result = machine.run({u"/id=SBP"_s, plan}, u"yes"_s, kChangeAndSave);

    EXPECT_EQ(watch.events(), QStringList()) << "nothing outside the plan's folder is opened or changed";
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt prompt_linkedworkbook"_s)) << result.errors.toStdString();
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
    ASSERT_TRUE(shelltest::ShellMachine::copyWritable(bakerySample(machine), plan));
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

// File, Save As of a word-processor plan as a plan file onto a disk with that many kB left: with room for none of the
// pair, for the plan alone, or for the plan and part of the workbook.
class SaveAsOntoAFullDisk : public ::testing::TestWithParam<int>
{
};

TEST_P(SaveAsOntoAFullDisk, SaysTheDiskIsFullAndNamesNoTemporary)
{
    testsupport::SmallDisk disk(4 * 1024 * 1024);
    if (!disk.isValid())
        GTEST_SKIP() << "a file system cannot be mounted here";
    ShellMachine machine;
    const QString plan = bakeryWordProcessorPlan(machine);
    ASSERT_TRUE(disk.fill(GetParam() * 1024));

    const RunResult result = machine.run({u"/id=SBP"_s, plan},
                                         u"file:"_s + disk.filePath(u"conv.sbp"_s),
                                         u"<actions><a type=\"invoke\">File_SaveAs</a></actions>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt prompt_diskfull"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"not enough space on the disk to save the plan in "_s + disk.path()))
        << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u".wxn8-"_s)) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"Unknown error"_s)) << result.errors.toStdString();
    EXPECT_EQ(entriesOf(disk.path()), QStringList{u"filler"_s});
}

INSTANTIATE_TEST_SUITE_P(PlanFilesEndToEnd, SaveAsOntoAFullDisk, ::testing::Values(20, 64, 100), [](const auto& info) {
    return std::to_string(info.param) + "kB";
});

TEST(PlanFilesEndToEnd, ASaveKilledBetweenTheWorkbookAndThePlanIsCompletedByTheNextOpen)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString work = machine.path("work");
    const QString plan = work + u"/plan.sbp"_s;
    const QString book = work + u"/plan.xlsx"_s;
    ASSERT_TRUE(shelltest::ShellMachine::copyWritable(bakerySample(machine), plan));
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    const QByteArray planBefore = digest(plan);
    const QByteArray bookBefore = digest(book);

    // Killed at the rename that would put the saved plan in place, once the saved workbook is in place.
    machine.extraEnvironment = {{u"LD_PRELOAD"_s, testsupport::built(u"testsupport/libwxn8_kill_at_rename.so"_s)},
                                {u"WXN8_KILL_AT_RENAME"_s, plan}};
    const RunResult cut = machine.run({u"/id=SBP"_s, plan}, QString(), kChangeAndSave);
    machine.extraEnvironment.clear();
    EXPECT_EQ(cut.exitCode, -1) << "the program was not killed";
    ASSERT_EQ(digest(plan), planBefore);
    ASSERT_NE(digest(book), bookBefore);

    // The next open completes the save and says so: the plan is the one saved with that workbook.
    const RunResult next = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
    EXPECT_TRUE(next.contains(u"prompt prompt_savefinished"_s)) << next.errors.toStdString();
    EXPECT_TRUE(planFileBytes(plan).contains("Harbour Bakery Ltd"));
    EXPECT_EQ(entriesOf(work), QStringList({u"plan.sbp"_s, u"plan.xlsx"_s}));

    // Completed once: the open after it has nothing to say.
    const RunResult third = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_EQ(third.exitCode, 0) << third.errors.toStdString();
    EXPECT_FALSE(third.contains(u"prompt "_s)) << third.errors.toStdString();
}

namespace {

const QString kKillAtRename = u"testsupport/libwxn8_kill_at_rename.so"_s;

/** The notes of saves in progress that the program keeps in the user's data folder. */
QStringList saveNotes(const ShellMachine& machine)
{
    return entriesOf(machine.path("home") + u"/.local/share/Quendral Software/8.0/Saves"_s);
}

// File, Save As of a word-processor plan under a plan file's name, killed at one of its last file steps.
struct CutSaveAsCase
{
    const char* name;
    /** The rename that kills the program, in the work folder; a shell pattern for a temporary's made-up name. */
    const char* killAt;
    /** The save had written both files whole: the next start completes it. Else it leaves nothing of the save. */
    bool completed;
};

const CutSaveAsCase kCutSavesAs[] = {
    {"AtThePlansRename", "conv.sbp", true},
    {"AtTheWorkbooksRename", "conv.xlsx", true},
    {"WhileTheWorkbooksTemporaryIsWritten", ".conv.xlsx.wxn8-*", false},
};

class CutSaveAs : public ::testing::TestWithParam<CutSaveAsCase>
{
};

} // namespace

TEST_P(CutSaveAs, IsCompletedOrClearedByTheNextStart)
{
    const CutSaveAsCase& c = GetParam();
    ShellMachine machine;
    const QString plan = bakeryWordProcessorPlan(machine);
    const QString work = machine.path("work");
    const QStringList before = entriesOf(work);
    const QByteArray planBefore = digest(plan);

    machine.extraEnvironment = {{u"LD_PRELOAD"_s, testsupport::built(kKillAtRename)},
                                {u"WXN8_KILL_AT_RENAME"_s, work + u'/' + QString::fromLatin1(c.killAt)}};
    const RunResult cut = machine.run({u"/id=SBP"_s, plan},
                                      u"file:"_s + work + u"/conv.sbp"_s,
                                      u"<actions><a type=\"invoke\">File_SaveAs</a></actions>"_s);
    machine.extraEnvironment.clear();
    ASSERT_EQ(cut.exitCode, -1) << "the program was not killed: " << cut.errors.toStdString();
    ASSERT_FALSE(QFileInfo::exists(work + u"/conv.sbp"_s));

    // The user starts the program again on the plan they worked on.
    const RunResult next = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
    EXPECT_EQ(next.contains(u"prompt prompt_savefinished"_s), c.completed) << next.errors.toStdString();
    EXPECT_FALSE(next.contains(u"prompt_savenotfinished"_s)) << next.errors.toStdString();
    EXPECT_EQ(entriesOf(work), c.completed ? before + QStringList({u"conv.sbp"_s, u"conv.xlsx"_s}) : before);
    EXPECT_EQ(digest(plan), planBefore);
    EXPECT_EQ(saveNotes(machine), QStringList());
    if (c.completed) {
        EXPECT_TRUE(planProbe(work + u"/conv.sbp"_s).contains(u"OpenPlan=True"_s));
        const RunResult converted = machine.run({u"/id=SBP"_s, work + u"/conv.sbp"_s}, QString(), u"<actions/>"_s);
        EXPECT_EQ(converted.exitCode, 0) << converted.errors.toStdString();
        EXPECT_FALSE(converted.contains(u"prompt "_s)) << converted.errors.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(PlanFilesEndToEnd, CutSaveAs, ::testing::ValuesIn(kCutSavesAs), [](const auto& info) {
    return std::string(info.param.name);
});

namespace {

// A save killed between the second name a writer links its temporary under and the rename over the temporary.
struct CutTemporaryCase
{
    const char* name;
    /** The plan saved: the bakery as a word-processor plan, else as a plan file. */
    bool wordProcessorPlan;
    /** The temporary whose rename kills the program, as a shell pattern in the work folder. */
    const char* killAt;
};

const CutTemporaryCase kCutTemporaries[] = {
    {"WordProcessorPlan", true, ".plan.docx.wxn8-*"},
    {"PlanFile", false, ".plan.sbp.wxn8-*"},
    {"Workbook", false, ".plan.xlsx.wxn8-*"},
};

class CutTemporary : public ::testing::TestWithParam<CutTemporaryCase>
{
};

} // namespace

TEST_P(CutTemporary, LeavesNoCopyPastTheNextOpen)
{
    const CutTemporaryCase& c = GetParam();
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString work = machine.path("work");
    QString plan = work + u"/plan.sbp"_s;
    if (c.wordProcessorPlan) {
        const QString made = bakeryWordProcessorPlan(machine);
        plan = work + u"/plan.docx"_s;
        ASSERT_TRUE(QFile::rename(made, plan));
    } else {
        ASSERT_TRUE(shelltest::ShellMachine::copyWritable(bakerySample(machine), plan));
    }
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    const QStringList before = entriesOf(work);
    const QByteArray planBefore = digest(plan);

    machine.extraEnvironment = {{u"LD_PRELOAD"_s, testsupport::built(kKillAtRename)},
                                {u"WXN8_KILL_AT_RENAME"_s, work + u'/' + QString::fromLatin1(c.killAt)}};
    const RunResult cut =
        machine.run({u"/id=SBP"_s, plan},
                    QString(),
                    c.wordProcessorPlan ? u"<actions><a type=\"invoke\">File_Save</a></actions>"_s : kChangeAndSave);
    machine.extraEnvironment.clear();
    ASSERT_EQ(cut.exitCode, -1) << "the program was not killed: " << cut.errors.toStdString();
    // The whole saved file under the temporary's second name, readable by its owner alone.
    const QStringList copies =
        entriesOf(work).filter(QRegularExpression::fromWildcard(QString(QString::fromLatin1(c.killAt) + u".??????"_s)));
    ASSERT_EQ(copies.size(), 1) << entriesOf(work).join(u' ').toStdString();
    struct stat copy = {};
    ASSERT_EQ(::stat(QFile::encodeName(work + u'/' + copies.first()).constData(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 0777, 0600u);
    EXPECT_GT(copy.st_size, 1000);

    const RunResult next = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
    EXPECT_EQ(entriesOf(work), before);
    EXPECT_EQ(digest(plan), planBefore);
}

INSTANTIATE_TEST_SUITE_P(PlanFilesEndToEnd, CutTemporary, ::testing::ValuesIn(kCutTemporaries), [](const auto& info) {
    return std::string(info.param.name);
});

// The bakery's start month and year as a received plan may hold them: each that cannot be read or that lies beyond the
// dates the workbook heads its months with is repaired on its own, after the user is told.
struct StartDateCase
{
    const char* name;
    const char* month; // the setting's type and value as written
    const char* year;
    const char* savedMonth;
    bool yearRepaired; // else the year stays 2027
};

const StartDateCase kStartDates[] = {
    {"MonthNotANumber", "<type>3</type><value>abc</value>", "<type>3</type><value>2027</value>", "3\t1", false},
    {"MonthABoolean", "<type>11</type><value>maybe</value>", "<type>3</type><value>2027</value>", "3\t1", false},
    {"MonthOutOfRange", "<type>3</type><value>13</value>", "<type>3</type><value>2027</value>", "3\t1", false},
    {"BothNegative", "<type>3</type><value>-5</value>", "<type>3</type><value>-2027</value>", "3\t1", true},
    {"YearZero", "<type>3</type><value>4</value>", "<type>3</type><value>0</value>", "3\t4", true},
};

class StartDate : public ::testing::TestWithParam<StartDateCase>
{
};

TEST_P(StartDate, ThatCannotBeReadIsRepairedAfterTheUserIsToldAndNoOtherSettingChanges)
{
    const StartDateCase& c = GetParam();
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/plan.sbp"_s;
    QByteArray text = planFileBytes(bakerySample(machine));
    const QByteArray month = "<setting id=\"StartingMonth\">\n\t\t\t<type>3</type><value>1</value>";
    const QByteArray year = "<setting id=\"StartingYear\">\n\t\t\t<type>3</type><value>2027</value>";
    ASSERT_TRUE(text.contains(month) && text.contains(year));
    text.replace(month, QByteArray("<setting id=\"StartingMonth\">").append(c.month));
    text.replace(year, QByteArray("<setting id=\"StartingYear\">").append(c.year));
    writeFile(plan, text);
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    const QString fiscal = planSetting(plan, u"FiscalYearStartMonth"_s);

    const RunResult result = machine.run({u"/id=SBP"_s, plan}, u"ok"_s, kChangeAndSave);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt prompt_planrepaired"_s)) << result.errors.toStdString();
    EXPECT_EQ(planSetting(plan, u"StartingMonth"_s), QString::fromLatin1(c.savedMonth));
    EXPECT_EQ(planSetting(plan, u"StartingYear"_s),
              c.yearRepaired ? u"3\t"_s + QString::number(QDate::currentDate().year()) : u"3\t2027"_s);
    EXPECT_EQ(planSetting(plan, u"FiscalYearStartMonth"_s), fiscal);
    EXPECT_EQ(planSetting(plan, u"PlanTitle"_s), u"8\tHarbour Bakery Ltd"_s);
}

INSTANTIATE_TEST_SUITE_P(PlanFilesEndToEnd, StartDate, ::testing::ValuesIn(kStartDates), [](const auto& info) {
    return std::string(info.param.name);
});

namespace {

/** A cell's text as the workbook file holds it; "(empty)" for a cell without a value. */
QString workbookCell(const QString& book, const QString& sheet, int row, int col)
{
    try {
        const auto read = platform::sheet::io::WorkbookFile::load(book);
        const platform::sheet::Value value = read->value(read->sheetIndex(sheet), row, col);
        return value.isEmpty() ? u"(empty)"_s : value.toText();
    } catch (const std::exception&) {
        return u"(unread)"_s;
    }
}

// Logistics!B14, B15 and B26: the names of the three sales groups in a workbook of the first release; B10 and B22
// the first and the third in one of today's model, whose rates moved to General Assumptions.
constexpr int kSalesGroup1Row = 14;
constexpr int kSalesGroup2Row = 15;
constexpr int kSalesGroup3Row = 26;
constexpr int kModelSalesGroup1Row = 10;
constexpr int kModelSalesGroup3Row = 22;

struct FirstReleaseSample
{
    const char* name;
    const char* group1;
    const char* group2;
    const char* stock; // the stock switch as its plan answered it
};

const FirstReleaseSample kFirstReleaseSamples[] = {
    {"HarbourStreetBakery", "Loaves and cakes", "Catering orders", "11\tTrue"},
    {"GreenLaneGardenServices", "Maintenance contracts", "Clearances and planting", "11\tFalse"},
};

class FirstReleasePlan : public ::testing::TestWithParam<FirstReleaseSample>
{
};

} // namespace

// A sample as the program's first release saved it (its plan cut to its settings), opened and saved by the program:
// the plan takes the names and answers its plan and workbook held, and the workbook keeps the names.
TEST_P(FirstReleasePlan, OpensAndSavesWithTheNamesAndAnswersItHeld)
{
    const FirstReleaseSample& c = GetParam();
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString fixtures = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_Document/tests/fixtures/release800/");
    const QString plan = machine.path("work") + u"/plan.sbp"_s;
    const QString book = machine.path("work") + u"/plan.xlsx"_s;
    writeFile(plan, planFileBytes(fixtures + QString::fromLatin1(c.name) + u".sbp"_s));
    writeFile(book, planFileBytes(fixtures + QString::fromLatin1(c.name) + u".xlsx"_s));

    const RunResult result =
        machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions><a type=\"invoke\">File_Save</a></actions>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(planSetting(plan, u"SalesBreakdown1"_s), u"8\t"_s + QString::fromUtf8(c.group1));
    EXPECT_EQ(planSetting(plan, u"SalesBreakdown2"_s), u"8\t"_s + QString::fromUtf8(c.group2));
    EXPECT_EQ(planSetting(plan, u"Inventory"_s), QString::fromLatin1(c.stock));
    EXPECT_EQ(planSetting(plan, u"HasInventory"_s), QString());
    EXPECT_EQ(workbookCell(book, u"Logistics"_s, kSalesGroup1Row, 2), QString::fromUtf8(c.group1));
    EXPECT_EQ(workbookCell(book, u"Logistics"_s, kSalesGroup2Row, 2), QString::fromUtf8(c.group2));
    EXPECT_EQ(workbookCell(book, u"Logistics"_s, kSalesGroup3Row, 2), u"(empty)"_s);
}

INSTANTIATE_TEST_SUITE_P(PlanFilesEndToEnd,
                         FirstReleasePlan,
                         ::testing::ValuesIn(kFirstReleaseSamples),
                         [](const auto& info) { return std::string(info.param.name); });

// A first-release plan whose answer on sales on credit (no) its workbook contradicts (credit on, with which its figures
// were worked out): the plan keeps its answer, as such a plan keeps its answers, and the user is told that its figures
// now follow it.
TEST(PlanFilesEndToEnd, AFirstReleaseAnswerThatItsWorkbookContradictsIsSaid)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString fixtures = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_Document/tests/fixtures/release800/");
    const QString plan = machine.path("work") + u"/plan.sbp"_s;
    const QString book = machine.path("work") + u"/plan.xlsx"_s;
    writeFile(plan, planFileBytes(fixtures + u"HarbourStreetBakery.sbp"_s));
    writeFile(book, planFileBytes(fixtures + u"HarbourStreetBakery.xlsx"_s));
    // Logistics!B17, the workbook's switch for sales on credit: on.
    {
        platform::sheet::io::ZipReader reader;
        ASSERT_TRUE(reader.open(planFileBytes(book)));
        platform::sheet::io::ZipWriter writer;
        for (const QString& entry : reader.entries()) {
            QByteArray bytes = reader.read(entry).value_or(QByteArray());
            if (entry == u"xl/worksheets/sheet1.xml"_s) {
                ASSERT_TRUE(bytes.contains("<c r=\"B17\" t=\"b\"><v>0</v></c>"));
                bytes.replace("<c r=\"B17\" t=\"b\"><v>0</v></c>", "<c r=\"B17\" t=\"b\"><v>1</v></c>");
            }
            writer.add(entry, bytes);
        }
        writeFile(book, writer.finish());
    }

    const RunResult result =
        machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions><a type=\"invoke\">File_Save</a></actions>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt prompt_contradictedanswers"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"Receivables: the plan answers False, its workbook's switch is True."_s))
        << result.errors.toStdString();
    EXPECT_EQ(planSetting(plan, u"Receivables"_s), u"11\tFalse"_s);
    EXPECT_EQ(workbookCell(book, u"Logistics"_s, 17, 2), u"FALSE"_s) << "the figures follow the plan's answer";
}

// The sample's stock answer as a received plan may hold it, neither yes nor no: the user is told, and the plan keeps
// the answer its workbook holds, with the figures that follow from it.
TEST(PlanFilesEndToEnd, AYesNoSettingThatIsNeitherIsRepairedToTheWorkbooksAnswer)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/plan.sbp"_s;
    QByteArray text = planFileBytes(bakerySample(machine));
    const QByteArray stock = "<setting id=\"Inventory\">\n\t\t\t<type>11</type><value>True</value>";
    ASSERT_TRUE(text.contains(stock));
    text.replace(stock, "<setting id=\"Inventory\">\n\t\t\t<type>11</type><value>maybe</value>");
    writeFile(plan, text);
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    const QString book = machine.path("work") + u"/plan.xlsx"_s;

    const RunResult result = machine.run({u"/id=SBP"_s, plan}, u"ok"_s, kChangeAndSave);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt prompt_planrepaired"_s)) << result.errors.toStdString();
    EXPECT_EQ(planSetting(plan, u"Inventory"_s), u"11\tTrue"_s);
    EXPECT_EQ(planSetting(plan, u"PlanTitle"_s), u"8\tHarbour Bakery Ltd"_s);
    // Year 1's closing cash, with the stock the bakery keeps.
    EXPECT_EQ(workbookCell(book, u"Cash Flow"_s, 26, 15).left(5), u"25668"_s);
    // Saved, the workbook keeps the sales groups' names and the empty third one as an empty cell.
    EXPECT_EQ(workbookCell(book, u"Logistics"_s, kModelSalesGroup1Row, 2), u"Loaves and cakes"_s);
    EXPECT_EQ(workbookCell(book, u"Logistics"_s, kModelSalesGroup3Row, 2), u"(empty)"_s);
}

// A received plan whose topic "Objectives" has an order no 16-bit number holds: the topic stays in the outline and
// in what is published of it, after its siblings.
class OrderOutOfRange : public ::testing::TestWithParam<const char*>
{
};

TEST_P(OrderOutOfRange, KeepsTheTopicInThePublishedPlanAfterItsSiblings)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/plan.sbp"_s;
    const QString published = machine.path("work") + u"/published.xml"_s;
    QByteArray text = planFileBytes(bakerySample(machine));
    const QByteArray row = "id=\"10000000000000000000000000000110\" type=\"topic\" "
                           "parentid=\"10000000000000000000000000000100\" order=\"1\"";
    ASSERT_TRUE(text.contains(row));
    text.replace(row, QByteArray(row).replace("order=\"1\"", QByteArray("order=\"").append(GetParam()).append('"')));
    writeFile(plan, text);
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));

    const RunResult run = machine.run(
        {u"/id=SBP"_s, plan}, u"file:"_s + published, u"<actions><a type=\"invoke\">Help_PublishXML</a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.load(published)) << run.errors.toStdString();
    QStringList ids;
    const platform::xml::XmlNodeList items = document.selectNodes(u"//planitem"_s);
    for (qsizetype i = 0; i < items.length(); ++i)
        ids << items.item(i).attribute(u"id"_s);
    const qsizetype objectives = ids.indexOf(u"10000000000000000000000000000110"_s);
    ASSERT_GE(objectives, 0) << ids.join(u' ').toStdString();
    // Executive Summary's other children come first: Mission, Keys to Success, the Highlights chart.
    EXPECT_EQ(ids.mid(objectives - 3, 5),
              QStringList({u"10000000000000000000000000000120"_s,
                           u"10000000000000000000000000000130"_s,
                           u"30000000000000000000000000000100"_s,
                           u"10000000000000000000000000000110"_s,
                           u"10000000000000000000000000000200"_s}));
}

INSTANTIATE_TEST_SUITE_P(PlanFilesEndToEnd,
                         OrderOutOfRange,
                         ::testing::Values("99999999999999999999999", "-2147483649"),
                         [](const auto& info) { return std::string(info.param[0] == '-' ? "Negative" : "Positive"); });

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
