/*
 * Exercises opening and saving plans on real files: full disks, damaged or linked workbooks,
 * permissions, unreadable plans and saves cut off half-way. A Hooks object collects the messages a
 * Document would show and supplies the answers, so the tests compare the message ids as well as
 * the bytes and folder entries left behind. Many start from a plan saved once, damage something
 * beside it and open it again. Hooks is made before the first Document, so its messages are caught
 * from the start. Interrupted saves are imitated by giving temporaries and notes the process id of
 * a program that has ended.
 */
#include "DocumentTestSupport.h"

#include "WXN8_Document/SaveNote.h"
#include "WXN8_Document/SaveRecord.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "testsupport/CaseNames.h"
#include "testsupport/FolderWatch.h"
#include "testsupport/SmallDisk.h"

#include "common/TempFolder.h"
#include "platform/files/SaveTemporary.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace documenttest;
using namespace Qt::StringLiterals;
using platform::files::SaveTemporary;

namespace {

// A file that is absent or cannot be opened gives the same empty result as an empty file, so
// callers that care check for existence separately.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content and follows a link to its target. A failed open is reported here but
// ends only this helper, not the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Uses lstat, so a link is described itself and not the file it leads to. If nothing is there, the
// zeroed struct comes back and its mode matches no file type.
struct stat statOf(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

/** Every entry of the folder, hidden ones included, sorted. */
QStringList entriesOf(const QString& folder)
{
    // The System filter is needed for pipes and dangling links, the Hidden one for records and
    // temporaries whose names start with a dot. Without them a leftover could slip past the
    // comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Caps the size of any file this process writes, as a full disk would.
class FileSizeLimit
{
public:
    // Going over the limit raises SIGXFSZ, whose default action ends the process, so the signal is
    // ignored before the limit is lowered; the write then fails with an error instead. Only the
    // soft limit changes, because an ordinary process could not raise a lowered hard limit again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes up again before the signal gets its old
    // handling back, so no write meets the low limit with the default action in force.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limits and the handler found at construction, restored at the end of the scope.
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

/** A sample plan the document has saved once: its workbook lies beside it and its tables carry save stamps. */
struct SavedPlan
{
    // Runs after the members below are set, so the plan is already copied. This first open finds
    // no workbook and must show no message: tests that make their Hooks earlier compare the ids
    // exactly. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor does not allow.
    SavedPlan()
    {
        Document document;
        document.setTemplate(sampleEdition());
        EXPECT_TRUE(document.OpenPlan(planPath));
        EXPECT_TRUE(document.Save(planPath));
        document.ClosePlan();
    }
    // Opens the plan in a Document of the caller's, with a fresh sample edition, and passes on
    // whether the open succeeded.
    bool reopen(Document& document) const
    {
        document.setTemplate(sampleEdition());
        return document.OpenPlan(planPath);
    }

    // The order of these members matters: they are initialised as declared, and both paths are
    // built from the folder. The folder and all that a test leaves in it go when the object does.
    QTemporaryDir dir;
    QString planPath = copyInto(dir, kSamplePlan, QStringLiteral("Bakery.sbp"));
    QString bookPath = dir.filePath(QStringLiteral("Bakery.xlsx"));
};

/** The id of a process that has ended. */
qint64 endedProcess()
{
    // The id is read between start and finish, since QProcess reports 0 once the program has
    // ended. Waiting for the end also collects the process, so that its id no longer belongs to a
    // running one.
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

} // namespace

// The folder for temporary copies is listed before and after, so a partly written copy would show.
// The Document is then asked to save although nothing is open in it, which has to fail quietly.
TEST(DocumentFiles, AnOpenThatRunsOutOfTemporarySpaceSaysSoAndLeavesNoCopies)
{
    Hooks hooks;
    OpenedPlan plan;
    const QStringList before = entriesOf(common::TempFolder::path());
    bool opened = true;
    {
        // The plan (36 KB) cannot be copied into the temporary folder.
        FileSizeLimit limit(16 * 1024);
        // The result is kept in a variable from outside the block, so the checks run after the
        // limit is lifted. Their own output may go to a file and would be capped as well.
        opened = plan.open();
    }
    EXPECT_FALSE(opened);
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_notempspace")});
    EXPECT_TRUE(hooks.texts.first().contains(QDir::tempPath())) << hooks.texts.first().toStdString();
    EXPECT_EQ(entriesOf(common::TempFolder::path()), before);
    EXPECT_FALSE(plan.document.SaveTo(plan.dir.filePath(QStringLiteral("After.sbp")), QString(), false, true))
        << "a document that did not open saves nothing, and does not crash";
}

// Needs a small file system of its own, because the test depends on running out of space while the
// plan's folder can still be listed and read. Neither file may be half replaced: both keep their
// bytes, and no temporary stays.
TEST(DocumentFiles, ASaveOntoAFullDiskSaysSoAndNamesThePlansFolder)
{
    testsupport::SmallDisk disk(1024 * 1024);
    // Mounting depends on the rights of the account and on the system, so a machine that cannot do
    // it skips the test.
    if (!disk.isValid())
        GTEST_SKIP() << "a file system cannot be mounted here";
    Hooks hooks;
    SavedPlan saved;
    const QString plan = disk.filePath(QStringLiteral("Bakery.sbp"));
    const QString book = disk.filePath(QStringLiteral("Bakery.xlsx"));
    ASSERT_TRUE(QFile::copy(saved.planPath, plan));
    ASSERT_TRUE(QFile::copy(saved.bookPath, book));
    const QByteArray planBefore = digest(plan);
    const QByteArray bookBefore = digest(book);
    Document document;
    document.setTemplate(sampleEdition());
    ASSERT_TRUE(document.OpenPlan(plan));
    // Changes a cell so that the workbook to be written differs from the one on the disk.
    ASSERT_TRUE(document.Workbook()->SetRangeValues(654.0, QStringLiteral("db_sales_units"), 1, 3));
    // The disk is filled only after the open has succeeded, so the save is the first to meet the
    // lack of space.
    ASSERT_TRUE(disk.fill(8 * 1024));

    EXPECT_FALSE(document.Save(plan));
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_diskfull")});
    const QString text = hooks.texts.first();
    // The user is to be told the folder that is full, not the temporary name that the failed write
    // was using.
    EXPECT_TRUE(text.contains(disk.path())) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(".wxn8-"))) << "no temporary is named: " << text.toStdString();
    EXPECT_EQ(digest(plan), planBefore);
    EXPECT_EQ(digest(book), bookBefore);
    EXPECT_EQ(entriesOf(disk.path()),
              QStringList({QStringLiteral("Bakery.sbp"), QStringLiteral("Bakery.xlsx"), QStringLiteral("filler")}));
    document.ClosePlan();
}

// ---- damaged workbooks ----

struct DamagedCase
{
    // The name of the case; it becomes part of the test's name.
    const char* name;
    // Puts the damaged thing at the workbook's path, where nothing is left by then.
    void (*make)(const QString& path);
    // False for a folder and a pipe, which have no bytes to compare: reading a pipe without a
    // writer would block the test.
    bool regular;
    const char* prompt; // the question, which says why the workbook cannot be read
};

// A file of no bytes, as a write that never got going leaves it.
void emptyFile(const QString& path)
{
    writeAll(path, QByteArray());
}

// A zip archive keeps its directory at the end, so the first half alone has lost the list of its
// parts.
void truncatedWorkbook(const QString& path)
{
    const QByteArray whole = readAll(kSeedWorkbook);
    writeAll(path, whole.left(whole.size() / 2));
}

// Plain text under a workbook's name. It also serves as the target of a link in the tests further
// down, where its content must survive.
void notAZip(const QString& path)
{
    writeAll(path, "These are my notes, not a workbook.\n");
}

// The loop runs from 0 to 10000 inclusive and so adds 10001 tiny parts. The archive itself is well
// formed; it is turned down for the number of its parts, which is why this case expects a message
// about size and not about damage.
void overTheZipLimits(const QString& path)
{
    platform::sheet::io::ZipWriter zip;
    for (int i = 0; i <= 10000; ++i)
        zip.add(QStringLiteral("xl/part%1.xml").arg(i), QByteArray("<a/>"));
    writeAll(path, zip.finish());
}

// As a spreadsheet program writes a workbook saved with a password.
void passwordProtected(const QString& path)
{
    writeAll(path, readAll(QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/password-protected.xlsx")));
}

// Packed by an archiver with a password (traditional zip encryption).
void zipPasswordProtected(const QString& path)
{
    writeAll(path,
             readAll(QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/zipcrypto-protected.xlsx")));
}

// The starting workbook whose first sheet's relationship leads to the workbook part itself.
void sheetLeadingToTheWorkbook(const QString& path)
{
    // All parts of the seed workbook are copied over, and just the relationships part is altered
    // on the way. The result is a sound archive whose fault shows only when the sheets are
    // followed.
    platform::sheet::io::ZipReader seed;
    ASSERT_TRUE(seed.open(readAll(kSeedWorkbook)));
    platform::sheet::io::ZipWriter zip;
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    for (const QString& entry : seed.entries()) {
        QByteArray bytes = seed.read(entry).value_or(QByteArray());
        if (entry == rels) {
            const qsizetype target = bytes.indexOf("Target=\"worksheets/");
            ASSERT_GT(target, 0) << bytes.toStdString();
            // Replaces the whole attribute. The opening text up to its quote is 8 characters long,
            // so the search for the closing quote starts at target + 8. For
            // Target="worksheets/sheet1.xml" that quote lies at target + 29, which gives a length
            // of 30.
            bytes.replace(target, bytes.indexOf('"', target + 8) + 1 - target, "Target=\"workbook.xml\"");
        }
        zip.add(entry, bytes);
    }
    writeAll(path, zip.finish());
}

// A folder that bears the workbook's file name.
void folder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path));
}

// Opening a pipe for reading waits for a writer, so code that does not look at the file type first
// would hang here instead of failing.
void pipe(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// Each kind of damage goes through the same two opens, one refused and one accepted.
class DamagedWorkbook : public ::testing::TestWithParam<DamagedCase>
{
};

// Refusing must leave the folder as it was. Agreeing opens the plan but still writes nothing; only
// the save puts a new workbook in place and moves the damaged one to Bakery.damaged.xlsx.
TEST_P(DamagedWorkbook, IsReplacedOnlyWhenTheUserAgreesAndIsKeptBesideThePlan)
{
    const DamagedCase& c = GetParam();
    Hooks hooks;
    SavedPlan saved;
    // The workbook from the first save goes first, since a folder or pipe cannot be made where a
    // file exists.
    QFile::remove(saved.bookPath);
    c.make(saved.bookPath);
    // The bytes are noted now, to be compared with the copy set aside by the save.
    const QByteArray damaged = c.regular ? readAll(saved.bookPath) : QByteArray();
    const QByteArray plan = digest(saved.planPath);

    const QString prompt = QString::fromLatin1(c.prompt);
    hooks.answers[prompt] = MessageAnswer::No;
    {
        // The refused Document ends with this block, before the second one opens the same plan.
        Document refused;
        EXPECT_FALSE(saved.reopen(refused));
    }
    ASSERT_EQ(hooks.ids, QStringList{prompt});
    EXPECT_TRUE(hooks.texts.first().contains(saved.bookPath)) << hooks.texts.first().toStdString();
    EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("Bakery.damaged.xlsx")));
    // At this point the question has already named Bakery.damaged.xlsx, but no such file may exist
    // after a No.
    EXPECT_EQ(entriesOf(saved.dir.path()), QStringList({QStringLiteral("Bakery.sbp"), QStringLiteral("Bakery.xlsx")}));

    // Only the ids start afresh, so the next check counts the messages of the second open alone.
    hooks.ids.clear();
    hooks.answers[prompt] = MessageAnswer::Yes;
    Document document;
    ASSERT_TRUE(saved.reopen(document));
    EXPECT_EQ(hooks.ids, QStringList{prompt});
    EXPECT_EQ(digest(saved.planPath), plan) << "opening changes nothing";
    ASSERT_TRUE(document.Save(saved.planPath));

    const QString kept = saved.dir.filePath(QStringLiteral("Bakery.damaged.xlsx"));
    // A regular file is compared byte by byte. For the folder and the pipe the type bits of the
    // mode have to do, which show that the thing itself was moved and not replaced by a copy.
    if (c.regular)
        EXPECT_EQ(readAll(kept), damaged);
    else
        EXPECT_EQ(statOf(kept).st_mode & S_IFMT, c.make == folder ? mode_t(S_IFDIR) : mode_t(S_IFIFO));
    WXN8_Workbook::BookviewMaster master;
    EXPECT_TRUE(master.Init(saved.bookPath)) << "the plan has a readable workbook again";
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds,
    DamagedWorkbook,
    ::testing::Values(DamagedCase{"Empty", emptyFile, true, "prompt_damagedworkbook"},
                      DamagedCase{"Truncated", truncatedWorkbook, true, "prompt_damagedworkbook"},
                      DamagedCase{"NotAZip", notAZip, true, "prompt_damagedworkbook"},
                      DamagedCase{"OverTheZipLimits", overTheZipLimits, true, "prompt_workbooktoolarge"},
                      DamagedCase{"PasswordProtected", passwordProtected, true, "prompt_protectedworkbook"},
                      DamagedCase{"ZipPasswordProtected", zipPasswordProtected, true, "prompt_protectedworkbook"},
                      DamagedCase{
                          "SheetLeadingToTheWorkbook", sheetLeadingToTheWorkbook, true, "prompt_damagedworkbook"},
                      DamagedCase{"AFolder", folder, false, "prompt_damagedworkbook"},
                      DamagedCase{"APipe", pipe, false, "prompt_damagedworkbook"}),
    [](const auto& info) { return std::string(info.param.name); });

// A received plan whose workbook is a link to a file elsewhere: the user is told it is a link, and that file is neither
// read nor changed.
struct OutsideLinkCase
{
    // The name of the case; it becomes part of the test's name.
    const char* name;
    void (*make)(const QString& path); // the file the link points to; none: the link dangles
};

// Writes nothing, so the link made later leads nowhere.
void noFile(const QString&) {}

// A perfectly readable workbook as the target: this link has to be turned down for where it leads,
// not for what it finds there.
void wholeWorkbook(const QString& path)
{
    writeAll(path, readAll(kSampleWorkbook));
}

// The three targets differ in content, yet the open has to say the same about each, which it can
// only do without reading them.
class WorkbookLinkedOutsideThePlan : public ::testing::TestWithParam<OutsideLinkCase>
{
};

// The plan's own folder and the one outside are observed separately. After the save the link must
// lie under the damaged name, still pointing to the same target, and an ordinary file must have
// taken its place.
TEST_P(WorkbookLinkedOutsideThePlan, IsNeverOpenedAndTheSaveMovesTheLinkAsideNotItsTarget)
{
    Hooks hooks;
    SavedPlan saved;
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("notes.txt"));
    GetParam().make(target);
    // The digest, the listing and the link are all made before the watch begins, so that these
    // accesses are not counted as events.
    const QByteArray before = digest(target);
    const QStringList outsideBefore = entriesOf(outside.path());
    ASSERT_TRUE(QFile::remove(saved.bookPath));
    ASSERT_TRUE(QFile::link(target, saved.bookPath));
    testsupport::FolderWatch watch(outside.path());
    ASSERT_TRUE(watch.isValid());

    // Answers are given by message id, so another question during the open would not get this Yes
    // by accident.
    hooks.answers[QStringLiteral("prompt_linkedworkbook")] = MessageAnswer::Yes;
    Document document;
    ASSERT_TRUE(saved.reopen(document));
    EXPECT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_linkedworkbook")});
    EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("Bakery.damaged.xlsx")))
        << hooks.texts.first().toStdString();
    EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("a link to a file outside the plan's folder")))
        << hooks.texts.first().toStdString();
    // An edit gives the save something to write, so a save that went through the link would change
    // the target.
    ASSERT_TRUE(document.Workbook()->SetRangeValues(654.0, QStringLiteral("db_sales_units"), 1, 3));
    ASSERT_TRUE(document.Save(saved.planPath)) << hooks.texts.join(u',').toStdString();
    document.ClosePlan();

    // Checked before the listing and the digest below, because those read the outside folder
    // themselves and would add events of their own.
    EXPECT_EQ(watch.events(), QStringList()) << "nothing outside the plan's folder is opened or changed";
    EXPECT_EQ(entriesOf(outside.path()), outsideBefore);
    EXPECT_EQ(digest(target), before);
    const QString kept = saved.dir.filePath(QStringLiteral("Bakery.damaged.xlsx"));
    EXPECT_TRUE(QFileInfo(kept).isSymLink()) << "the link is kept aside as it was";
    // Moving a link keeps the path stored in it. Had the target been moved or copied instead, this
    // would not be a link to it.
    EXPECT_EQ(QFileInfo(kept).symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo(saved.bookPath).isSymLink());
    WXN8_Workbook::BookviewMaster master;
    EXPECT_TRUE(master.Init(saved.bookPath)) << "the plan has a workbook of its own in its folder";
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         WorkbookLinkedOutsideThePlan,
                         ::testing::Values(OutsideLinkCase{"ToATextFile", notAZip},
                                           OutsideLinkCase{"ToAWorkbook", wholeWorkbook},
                                           OutsideLinkCase{"Dangling", noFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plan that was never saved opens without a workbook and without a word, but after a save its
// absence means a loss. The user may then refuse the open or go on, and only a save ends the state
// that MissingWorkbook reports.
TEST(DocumentFiles, TheMissingWorkbookOfASavedPlanIsSaidAndTheUserChooses)
{
    Hooks hooks;
    SavedPlan saved;
    ASSERT_TRUE(QFile::remove(saved.bookPath));
    // Sets the general answer, not one for a particular message id.
    hooks.answer = MessageAnswer::No;
    {
        Document refused;
        EXPECT_FALSE(saved.reopen(refused));
    }
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_workbookmissing")});
    EXPECT_TRUE(hooks.texts.first().contains(saved.bookPath));

    // Cleared so that the second open's single question can be compared exactly.
    hooks.ids.clear();
    hooks.answer = MessageAnswer::Yes;
    Document document;
    EXPECT_TRUE(saved.reopen(document));
    EXPECT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_workbookmissing")});
    // Until a save writes one, the plan names the workbook it lacks (its publishing says so again).
    EXPECT_EQ(document.MissingWorkbook(), saved.bookPath);
    // This save writes a workbook beside the plan again, and MissingWorkbook turns empty with it.
    ASSERT_TRUE(document.Save(saved.planPath));
    EXPECT_EQ(document.MissingWorkbook(), QString());
    document.ClosePlan();
}

// ---- what the workbook holds beyond the book ----

/** Rewrites the workbook with rows added at the end of sheets' data, by sheet part ("xl/worksheets/sheet1.xml"). */
void appendRows(const QString& path, const QMap<QString, QByteArray>& rows)
{
    // The workbook is taken apart and packed again with its parts in the same order; only the
    // sheets named in the map change. A sheet must have a closing sheetData tag, or its rows are
    // not added.
    platform::sheet::io::ZipReader reader;
    ASSERT_TRUE(reader.open(readAll(path)));
    platform::sheet::io::ZipWriter writer;
    for (const QString& entry : reader.entries()) {
        QByteArray bytes = reader.read(entry).value_or(QByteArray());
        // Rows put before the closing tag come last in the sheet, so callers give row numbers
        // higher than those already in use, in rising order.
        if (rows.contains(entry))
            bytes.replace("</sheetData>", QByteArray(rows.value(entry) + "</sheetData>"));
        writer.add(entry, bytes);
    }
    writeAll(path, writer.finish());
}

// The part's number says nothing about the sheet's name. The tests rely on this part being
// Logistics and the next constant being Milestones, since they look the values up by those names.
const QString kLogistics = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kMilestones = QStringLiteral("xl/worksheets/sheet11.xml");

// Two kinds of loss are planted. Z500 and AA500 hold links to other workbooks, while A70000 and
// XFD1048576 lie beyond row 65,536 or column 256 and make up the "2 cells" of the message. Opening
// says nothing; the warning comes with the save, where Cancel must leave both files unwritten.
TEST(DocumentFiles, WhatTheWorkbookHoldsBeyondTheBookIsSaidBeforeASaveLeavesItOut)
{
    Hooks hooks;
    SavedPlan saved;
    appendRows(saved.bookPath,
               {{kLogistics,
                 "<row r=\"500\"><c r=\"Z500\"><f>[1]Sheet1!A1</f><v>150</v></c>"
                 "<c r=\"AA500\"><f>'file:///home/user/[prices.xlsx]Sheet1'!A1</f><v>3</v></c></row>"
                 "<row r=\"70000\"><c r=\"A70000\"><v>1</v></c></row>"
                 "<row r=\"1048576\"><c r=\"XFD1048576\"><v>42</v></c></row>"}});
    // Both digests are taken after the rows were added, so they describe the state a declined save
    // has to preserve.
    const QByteArray book = digest(saved.bookPath);
    const QByteArray plan = digest(saved.planPath);

    Document document;
    ASSERT_TRUE(saved.reopen(document));
    EXPECT_TRUE(hooks.ids.isEmpty()) << hooks.ids.join(u' ').toStdString();
    // Cancel turns the first attempt down; the same Document stays open and is used again for the
    // accepted one.
    hooks.answers[QStringLiteral("prompt_workbooklosses")] = MessageAnswer::Cancel;
    EXPECT_FALSE(document.Save(saved.planPath));
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_workbooklosses")});
    // A reference into the list of texts, used only before the next save can add to that list.
    const QString& said = hooks.texts.first();
    for (const QString& part : {saved.bookPath,
                                QStringLiteral("2 cells beyond row 65,536 or column 256, on these sheets: Logistics."),
                                QStringLiteral("Logistics!Z500, Logistics!AA500")})
        EXPECT_TRUE(said.contains(part)) << part.toStdString() << "\n" << said.toStdString();
    EXPECT_EQ(digest(saved.bookPath), book) << "a declined save writes nothing";
    EXPECT_EQ(digest(saved.planPath), plan);

    hooks.ids.clear();
    hooks.answers[QStringLiteral("prompt_workbooklosses")] = MessageAnswer::Ok;
    ASSERT_TRUE(document.Save(saved.planPath));
    // A second save straight after the first must not ask again, and the count of ids below covers
    // both.
    ASSERT_TRUE(document.Save(saved.planPath));
    EXPECT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_workbooklosses")}) << "asked once";
    document.ClosePlan();

    // The links' cells keep their values; the workbook now holds only what a book holds, and saves without a word.
    platform::sheet::io::WorkbookFile::Losses losses;
    // Loads the written file directly and asks for its losses, which bypasses the Document and its
    // messages.
    const auto written = platform::sheet::io::WorkbookFile::load(saved.bookPath, nullptr, nullptr, &losses);
    EXPECT_TRUE(losses.isEmpty());
    // Row 500 and column 26 are the cell Z500. Its link is gone, but the last known value 150 has
    // to remain.
    EXPECT_EQ(written->value(written->sheetIndex(QStringLiteral("Logistics")), 500, 26).number(), 150);
    hooks.ids.clear();
    // A new Document knows nothing of the earlier answer, so silence here shows that the file
    // itself has nothing left to warn about.
    Document again;
    ASSERT_TRUE(saved.reopen(again));
    ASSERT_TRUE(again.Save(saved.planPath));
    EXPECT_TRUE(hooks.ids.isEmpty()) << hooks.ids.join(u' ').toStdString();
    again.ClosePlan();
}

// Two cells on different sheets refer to each other, with 150 and 300 as stored values. One pass
// over those would give 301 and 602, and further saves would raise them again. Both must become 0
// and stay 0.
TEST(DocumentFiles, ACircularReferenceAcrossSheetsIsSaidAndItsValuesStayTheSameFromSaveToSave)
{
    Hooks hooks;
    SavedPlan saved;
    appendRows(saved.bookPath,
               {{kLogistics, "<row r=\"600\"><c r=\"Z600\"><f>Milestones!Z600+1</f><v>150</v></c></row>"},
                {kMilestones, "<row r=\"600\"><c r=\"Z600\"><f>Logistics!Z600*2</f><v>300</v></c></row>"}});
    QStringList values;
    // The second run opens the file the first one saved, so a value that drifts from save to save
    // would differ between the two entries.
    for (int run = 0; run < 2; ++run) {
        hooks.ids.clear();
        // The texts are cleared as well as the ids, because the check below reads the first text
        // and must get the one from this run.
        hooks.texts.clear();
        Document document;
        ASSERT_TRUE(saved.reopen(document));
        ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_circularreference")});
        EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("Logistics!$Z$600"))) << hooks.texts.first().toStdString();
        ASSERT_TRUE(document.Save(saved.planPath));
        document.ClosePlan();
        // Read from the file after closing, so the values are those written and not those held in
        // memory.
        const auto written = platform::sheet::io::WorkbookFile::load(saved.bookPath);
        values << written->value(written->sheetIndex(QStringLiteral("Logistics")), 600, 26).toText() + u' ' +
                      written->value(written->sheetIndex(QStringLiteral("Milestones")), 600, 26).toText();
    }
    EXPECT_EQ(values, QStringList({QStringLiteral("0 0"), QStringLiteral("0 0")}));
}

// ---- links, modes and names ----

struct LinkCase
{
    // The name of the case; it becomes part of the test's name.
    const char* name;
    // If false, only the plan has a link on the desk, and the workbook must be found beside the
    // file the link leads to.
    bool workbookLinked;
};

// These links are welcome ones, unlike the workbook links above: they lead to the saved plan and
// the workbook that lies with it.
class LinkedPlan : public ::testing::TestWithParam<LinkCase>
{
};

// Saving by renaming a temporary over the opened path would replace a link by a file. The test
// therefore checks both folders: the links must still be links, and the files behind them must
// have new content with no leftovers beside them.
TEST_P(LinkedPlan, IsSavedThroughItsLinksIntoTheFilesTheyPointTo)
{
    Hooks hooks;
    SavedPlan saved;
    const QString desk = saved.dir.filePath(QStringLiteral("desk"));
    ASSERT_TRUE(QDir().mkpath(desk));
    // The link's base name is Plan, the real one Bakery. A workbook sought or written under the
    // wrong one of the two would show up as an extra entry or a question.
    const QString link = desk + QStringLiteral("/Plan.sbp");
    ASSERT_TRUE(QFile::link(saved.planPath, link));
    // The expected listing of the desk, which grows only if the case links the workbook too.
    QStringList links{QStringLiteral("Plan.sbp")};
    if (GetParam().workbookLinked) {
        ASSERT_TRUE(QFile::link(saved.bookPath, desk + QStringLiteral("/Plan.xlsx")));
        links << QStringLiteral("Plan.xlsx");
    }
    const QByteArray planBefore = digest(saved.planPath);
    const QByteArray bookBefore = digest(saved.bookPath);

    Document document;
    document.setTemplate(sampleEdition());
    ASSERT_TRUE(document.OpenPlan(link));
    EXPECT_TRUE(hooks.ids.isEmpty()) << hooks.ids.join(u',').toStdString();
    // Without an edit the digests further down could stay the same even after a correct save.
    ASSERT_TRUE(document.Workbook()->SetRangeValues(654.0, QStringLiteral("db_sales_units"), 1, 3));
    ASSERT_TRUE(document.Save(link));

    EXPECT_EQ(entriesOf(desk), links) << "the links stay links and nothing else appears beside them";
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_NE(digest(saved.planPath), planBefore);
    EXPECT_NE(digest(saved.bookPath), bookBefore);
    EXPECT_EQ(entriesOf(saved.dir.path()),
              QStringList({QStringLiteral("Bakery.sbp"), QStringLiteral("Bakery.xlsx"), QStringLiteral("desk")}));
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         LinkedPlan,
                         ::testing::Values(LinkCase{"PlanAndWorkbookLinked", true},
                                           LinkCase{"OnlyThePlanLinked", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The permission bits to set before the save and those expected on the workbook after it. The plan
// and its backup are both expected to end with the plan's own bits.
struct ModeCase
{
    const char* name;
    mode_t plan;
    int workbook; // -1: the plan has no workbook yet
    mode_t expectedWorkbook;
};

// The modes are set on the files directly, so they stand for what a user or an administrator chose
// outside the program.
class SavedMode : public ::testing::TestWithParam<ModeCase>
{
};

// A save that makes new files would give them default permissions, which could open a private plan
// to others. The test covers the plan, a workbook that exists, one that is made anew, and a
// backup.
TEST_P(SavedMode, ASaveKeepsModeAndGroupAndBackupsAreAsPrivateAsThePlan)
{
    const ModeCase& c = GetParam();
    Hooks hooks;
    SavedPlan saved;
    // Removing the workbook makes the later open ask about it, which the general Yes below
    // answers.
    if (c.workbook < 0)
        QFile::remove(saved.bookPath);
    else
        ::chmod(QFile::encodeName(saved.bookPath).constData(), mode_t(c.workbook));
    ::chmod(QFile::encodeName(saved.planPath).constData(), c.plan);
    // Only root can be counted on to give a file to a group it does not belong to, so the group is
    // checked just when the change worked. The owner is left alone by passing -1.
    const bool grouped =
        ::geteuid() == 0 && ::chown(QFile::encodeName(saved.planPath).constData(), uid_t(-1), 100) == 0;
    hooks.answer = MessageAnswer::Yes;

    Document document;
    ASSERT_TRUE(saved.reopen(document));
    auto edition = document.Template();
    // An older backup that everyone could read.
    const QString backup = [&] {
        // The path of the backup is not known beforehand; Backup records it in the edition's
        // AutoRecover setting, from which it is read.
        EXPECT_TRUE(document.Backup());
        return edition->GetSetting(true, QStringLiteral("AutoRecover"));
    }();
    ::chmod(QFile::encodeName(backup).constData(), 0644);
    // The backup was opened up to 0644 just before, so the save has to tighten it again to the
    // plan's mode, 0600 or 0640.
    ASSERT_TRUE(document.Save(saved.planPath));

    // The mask keeps the permission bits together with the set-id and sticky bits and drops the
    // file type, which would otherwise spoil the comparison.
    EXPECT_EQ(statOf(saved.planPath).st_mode & 07777, c.plan);
    EXPECT_EQ(statOf(saved.bookPath).st_mode & 07777, c.expectedWorkbook);
    if (grouped) {
        EXPECT_EQ(statOf(saved.planPath).st_gid, gid_t(100));
    }
    EXPECT_EQ(statOf(backup).st_mode & 07777, c.plan);
    // The backup folder lies outside the test's temporary folder and would otherwise be seen by
    // later tests.
    QDir(edition->GetBackupFolder()).removeRecursively();
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         SavedMode,
                         ::testing::Values(ModeCase{"PrivatePlan", 0600, 0600, 0600},
                                           ModeCase{"GroupReadablePlan", 0640, 0640, 0640},
                                           ModeCase{"PrivatePlanGetsAPrivateNewWorkbook", 0600, -1, 0600}),
                         [](const auto& info) { return std::string(info.param.name); });

// The plan itself is written, so Save answers true and the plan is no longer dirty. The one
// message speaks of the backup alone.
TEST(DocumentFiles, AFailedBackupSaysThatOnlyTheBackupFailed)
{
    Hooks hooks;
    OpenedPlan plan;
    ASSERT_TRUE(plan.open());
    auto edition = plan.document.Template();
    // A file where the backup folder should be.
    QDir().mkpath(QFileInfo(edition->GetBackupFolder()).path());
    // The parent folder is made first and any existing backup folder removed, so that a plain file
    // can take that name. No backup can then be put inside it.
    QDir(edition->GetBackupFolder()).removeRecursively();
    writeAll(edition->GetBackupFolder(), "in the way");
    EXPECT_TRUE(plan.document.Save(plan.planPath));
    EXPECT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_errorbackup")});
    EXPECT_FALSE(plan.document.IsDirty());
    // Takes the blocking file away, since other tests need the folder there.
    QFile::remove(edition->GetBackupFolder());
    plan.document.ClosePlan();
}

// File names are limited in bytes, not characters. The title's character takes three bytes in
// UTF-8, so 90 of them need 270 and exceed the 255 a name may have. At least the first 60, or 180
// bytes, must survive the shortening.
TEST(DocumentFiles, ABackupOfAnUntitledPlanWithALongTitleGetsANameThatFits)
{
    Hooks hooks;
    OpenedPlan plan;
    ASSERT_TRUE(plan.open());
    // Without a path of its own the plan counts as untitled, and its backup is named after the
    // title.
    plan.document.setMasterDatabase(QString());
    plan.document.Plandata()->Data()->PlanSettings()->Add(QStringLiteral("PlanTitle"), QString(90, QChar(0x8a08)));
    ASSERT_TRUE(plan.document.Backup()) << hooks.texts.join(u',').toStdString();
    EXPECT_TRUE(hooks.ids.isEmpty());
    const QString recorded = plan.document.Template()->GetSetting(true, QStringLiteral("AutoRecover"));
    EXPECT_TRUE(QFileInfo(recorded).isFile());
    // Measures the encoded name, since its length in characters would be far below the limit and
    // prove nothing.
    EXPECT_LE(QFile::encodeName(QFileInfo(recorded).fileName()).size(), 255);
    EXPECT_TRUE(QFileInfo(recorded).fileName().startsWith(QString(60, QChar(0x8a08))));
    QDir(plan.document.Template()->GetBackupFolder()).removeRecursively();
    plan.document.ClosePlan();
}

// Uses bare file names, one of them starting with a dash, which could be taken for an option where
// names are passed to a program. MasterDatabase must give the full path, so that a later change of
// the working folder does not redirect a save.
TEST(DocumentFiles, APlanNamedRelativeToTheWorkingFolderIsSavedWhereItLies)
{
    Hooks hooks;
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process; the old one is noted above and set again
    // after the loop.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const QString& name : {QStringLiteral("rel.sbp"), QStringLiteral("-plan.sbp")}) {
        copyInto(dir, kSamplePlan, name);
        Document document;
        document.setTemplate(sampleEdition());
        ASSERT_TRUE(document.OpenPlan(name)) << name.toStdString();
        EXPECT_EQ(document.MasterDatabase(), dir.filePath(name));
        EXPECT_TRUE(document.Save(document.MasterDatabase())) << hooks.ids.join(u',').toStdString();
        // The copies folder does not exist before the first round, so SaveTo has to make it, also
        // for a relative path.
        EXPECT_TRUE(document.SaveTo(QStringLiteral("copies/") + name, QString(), false, true));
        document.ClosePlan();
    }
    QDir::setCurrent(before);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("copies/-plan.xlsx"))));
    EXPECT_TRUE(hooks.ids.isEmpty()) << hooks.ids.join(u',').toStdString();
}

// Four things that can carry a plan's path without being a file: a pipe, a folder, a link to a
// folder and a device. The pipe would block a reader, so the type has to be looked at before the
// path is opened.
TEST(DocumentFiles, OnlyRegularFilesAreOpenedAsPlans)
{
    Hooks hooks;
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.sbp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folderPlan = dir.filePath(QStringLiteral("x.sbp"));
    ASSERT_TRUE(QDir().mkpath(folderPlan));
    const QString linkToFolder = dir.filePath(QStringLiteral("link.sbp"));
    ASSERT_TRUE(QFile::link(folderPlan, linkToFolder));
    for (const QString& path : {fifo, folderPlan, linkToFolder, QStringLiteral("/dev/null")}) {
        // Cleared for each path, so that each one has to produce exactly one message.
        hooks.ids.clear();
        Document document;
        document.setTemplate(sampleEdition());
        EXPECT_FALSE(document.OpenPlan(path)) << path.toStdString();
        EXPECT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_notaplanfile")}) << path.toStdString();
    }
}

// ---- what a damaged plan file is told ----

struct PlanCase
{
    // The name of the case; it becomes part of the test's name.
    const char* name;
    // The complete content of the plan file, kept to the least that shows the fault.
    const char* xml;
    // The only message id that may appear.
    const char* message;
};

// Covers files that parse as XML and fail for their meaning, as opposed to the unreadable ones
// further down.
class DamagedPlan : public ::testing::TestWithParam<PlanCase>
{
};

// Each fault has its own message, so the user learns whether the version is no number, the plan is
// newer than the program, the plan is empty or the file is something else. Comparing the whole
// list also rules out a second, general message after the first.
TEST_P(DamagedPlan, IsExplainedByWhatIsWrongWithIt)
{
    Hooks hooks;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.sbp"));
    writeAll(path, QByteArray(GetParam().xml));
    Document document;
    document.setTemplate(sampleEdition());
    EXPECT_FALSE(document.OpenPlan(path));
    EXPECT_EQ(hooks.ids, QStringList{QString::fromUtf8(GetParam().message)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    DamagedPlan,
    ::testing::Values(PlanCase{"VersionOfLetters",
                               "<plandata ver=\"abc\" product=\"VZT\"><plansettings/></plandata>",
                               "prompt_badplanversion"},
                      PlanCase{"NegativeVersion",
                               "<plandata ver=\"-5\" product=\"VZT\"><plansettings/></plandata>",
                               "prompt_badplanversion"},
                      PlanCase{"NewerVersion",
                               "<plandata ver=\"9.00.00\" product=\"VZT\"><plansettings/></plandata>",
                               "prompt_forceupdate_software"},
                      PlanCase{"EmptyPlanElement", "<plandata/>", "prompt_emptyplan"},
                      PlanCase{"NotAPlan", "<notes><note>Call the bank</note></notes>", "prompt_xml_notplandata"}),
    [](const auto& info) { return std::string(info.param.name); });

// The loop writes 129 blocks of 1 MiB as a single attribute value, which is more than the reader
// accepts. The message must say that the plan is too large and where, not call it damaged.
TEST(DocumentFiles, APlanWithAValueTooLongToReadIsSaidToBeTooLargeWithThePlace)
{
    Hooks hooks;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.sbp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plandata ver=\"8.00.00\" product=\"VZT\">\n"
                   "<plansettings/>\n<topics><topicitem id=\"t1\" note=\"");
        // One block is made once and written repeatedly, so the test does not hold the whole file
        // in memory.
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i <= 128; ++i)
            file.write(block);
        file.write("\"/></topics></plandata>\n");
    }
    Document document;
    document.setTemplate(sampleEdition());
    EXPECT_FALSE(document.OpenPlan(path));
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_plantoolarge")});
    EXPECT_TRUE(hooks.texts.first().contains(path)) << hooks.texts.first().toStdString();
    // The XML declaration, the plandata tag and the plansettings element take the first three
    // lines, and the long value starts on the fourth. The column is left open.
    EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("line 4, column "))) << hooks.texts.first().toStdString();
}

// A file that goes by a word-processor name but cannot be read as a plan, with the part of the
// message that explains why.
struct WordPlanCase
{
    const char* name;
    const char* file;
    // Held as a byte array because the content contains zero bytes, at which a plain string would
    // end.
    QByteArray content;
    const char* reason;
};

// The cases differ in the reason alone; the message id is the same for both.
class UnreadableWordPlan : public ::testing::TestWithParam<WordPlanCase>
{
};

// The reader works on a private copy in the temporary folder, so an error passed on unchanged
// would name a file the user has never seen. The text has to name the user's own path and the
// reason.
TEST_P(UnreadableWordPlan, IsToldByTheUsersFileAndWhatIsWrong)
{
    Hooks hooks;
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(GetParam().file));
    writeAll(path, GetParam().content);
    Document document;
    document.setTemplate(sampleEdition());
    EXPECT_FALSE(document.OpenPlan(path));
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_wordplannotread")});
    const QString text = hooks.texts.first();
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(GetParam().reason))) << text.toStdString();
    // The program's private copy is never named.
    EXPECT_FALSE(text.contains(common::TempFolder::path())) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("damaged"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    UnreadableWordPlan,
    ::testing::Values(WordPlanCase{"BinaryDocument",
                                   "Report.doc",
                                   QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'),
                                   "Report.doc is a word-processor document of the older binary kind"},
                      WordPlanCase{
                          "NoDocumentPart",
                          "Report.docx",
                          [] {
                              // A sound archive with one unrelated part. The failure is therefore
                              // the absent document part and not the zip format.
                              platform::sheet::io::ZipWriter zip;
                              zip.add(QStringLiteral("docProps/app.xml"), "<Properties/>");
                              return zip.finish();
                          }(),
                          "The plan document Report.docx cannot be read: The document has no part word/document.xml"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sample plan is saved anew with a template and an edition that the program does not have. The
// open has to fail with the template's name in the text, and no address may be handed to the hooks
// for opening.
TEST(DocumentFiles, APlanOfATemplateThatIsNotInstalledNamesTheTemplate)
{
    Hooks hooks;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("custom.sbp"));
    {
        WXN8_PlanData::PlanData plan;
        // Works on the plan data alone, without a Document, so that nothing checks the keys while
        // they are being changed.
        ASSERT_TRUE(plan.OpenPlan(kSamplePlan));
        plan.Data()->OtherSettings()->Add(
            WXN8_PlanData::prefPlan, QStringLiteral("TemplateID"), QStringLiteral("MyBakery"));
        plan.Data()->OtherSettings()->Add(
            WXN8_PlanData::prefPlan, QStringLiteral("EditionID"), QStringLiteral("ACME8"));
        plan.SavePlan(path);
    }
    Document document;
    document.setTemplate(sampleEdition());
    EXPECT_FALSE(document.OpenPlan(path));
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_templatenotfound")});
    EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("MyBakery")));
    EXPECT_TRUE(hooks.urls.isEmpty());
}

// The duplicates are added behind the existing entries, and the first one of each id is kept: the
// company stays Harbour Street Bakery Ltd, not Second Copy Ltd. As this drops data, the user is
// told what was repeated and can cancel with the file unchanged.
TEST(DocumentFiles, RepeatedIdsAreToldBeforeTheCorrectedPlanCanReplaceTheFile)
{
    Hooks hooks;
    QTemporaryDir dir;
    QByteArray text = readAll(kSamplePlan);
    // Placed just before the closing tag, so the extra setting is the second with its id.
    text.replace("</plansettings>",
                 "<setting id=\"CompanyName\"><type>8</type><value>Second Copy Ltd</value></setting></plansettings>");
    text.replace("</topics>",
                 "<topicitem id=\"10000000000000000000000000000100\"><title><![CDATA[Second copy]]></title></topicitem>"
                 "</topics>");
    const QString path = dir.filePath(QStringLiteral("twice.sbp"));
    writeAll(path, text);
    const QByteArray before = digest(path);

    // Cancel refuses the corrected plan, so the open fails and the digest must match.
    hooks.answer = MessageAnswer::Cancel;
    {
        Document refused;
        refused.setTemplate(sampleEdition());
        EXPECT_FALSE(refused.OpenPlan(path));
    }
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_planrepaired")});
    EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("CompanyName")));
    EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("Second copy")));
    EXPECT_EQ(digest(path), before);

    // With Ok the same file opens, and the text already examined above does not need to be checked
    // again.
    hooks.answer = MessageAnswer::Ok;
    Document document;
    document.setTemplate(sampleEdition());
    ASSERT_TRUE(document.OpenPlan(path));
    EXPECT_EQ(document.Plandata()->Data()->PlanSettings()->Item(QStringLiteral("CompanyName"))->Value().toString(),
              QStringLiteral("Harbour Street Bakery Ltd"));
    document.ClosePlan();
}

// A yes/no setting of the plan file that is neither is told, as other repairs are, and takes the answer the plan's
// workbook holds; without one there, No.
struct YesNoCase
{
    const char* name;
    // The id of the setting; with PS_ before it, it is also the name of the workbook's range.
    const char* setting;
    // Text put in place of the setting's value in the plan file.
    const char* written;
    const char* workbookValue; // written into the setting's range of the sample's workbook first; empty: none
    bool inWorkbook;           // the workbook has a range of the setting's name
    // The answer expected after the repair, in the plan and, if the range exists, in the workbook.
    bool repaired;
};

// The pairs show that the workbook decides and not the text: "maybe" becomes Yes with the sample's
// workbook and No once the range says FALSE. Neither -1 nor "yes" counts as a yes; the last case
// has no range to ask and ends as No.
const YesNoCase kYesNoCases[] = {
    {"AMaybeTakesTheWorkbooksYes", "Inventory", "maybe", "", true, true},
    {"AMaybeTakesTheWorkbooksNo", "Inventory", "maybe", "FALSE", true, false},
    {"MinusOneTakesTheWorkbooksAnswer", "Receivables", "-1", "TRUE", true, true},
    {"WithoutAnAnswerInTheWorkbookItIsNo", "Manufacture", "yes", "", false, false},
};

// Edits the sample plan as text, since the program itself would not write such a value.
class YesNoSetting : public testing::TestWithParam<YesNoCase>
{
};

// The repair has to be reported with the setting's name and the quoted text that was found, so
// that the user can judge the answer taken. The plan and the workbook must agree afterwards.
TEST_P(YesNoSetting, ThatIsNeitherIsToldAndTakesTheWorkbooksAnswer)
{
    const YesNoCase& c = GetParam();
    Hooks hooks;
    QTemporaryDir dir;
    const QString setting = QString::fromLatin1(c.setting);
    QString text = QString::fromUtf8(readAll(kSamplePlan));
    // The group holds everything up to the value, so that the replacement can put it back
    // unchanged and exchange only the text before the next tag. Type 11 limits the match to yes/no
    // settings.
    const QRegularExpression written(u"(<setting id=\""_s + setting + u"\">\\s*<type>11</type><value>)[^<]*"_s);
    // A pattern that matched nothing would leave the plan as it was, and the test would then look
    // for a repair that had no cause.
    ASSERT_TRUE(text.contains(written));
    text.replace(written, u"\\1"_s + QString::fromLatin1(c.written));
    const QString path = dir.filePath(QStringLiteral("plan.sbp"));
    writeAll(path, text.toUtf8());
    const QString book = copyInto(dir, kSampleWorkbook, QStringLiteral("plan.xlsx"));
    // Tests the first character, so an empty string leaves the sample's workbook with its own
    // answer.
    if (*c.workbookValue) {
        WXN8_Workbook::BookviewMaster master;
        ASSERT_TRUE(master.Init(book));
        ASSERT_TRUE(master.SetRangeValues(QString::fromLatin1(c.workbookValue), u"PS_"_s + setting, 1, 1));
        master.Save(book);
    }

    Document document;
    document.setTemplate(sampleEdition());
    ASSERT_TRUE(document.OpenPlan(path));
    ASSERT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_planrepaired")});
    EXPECT_TRUE(hooks.texts.first().contains(setting)) << hooks.texts.first().toStdString();
    EXPECT_TRUE(hooks.texts.first().contains(u'"' + QString::fromLatin1(c.written) + u'"'))
        << hooks.texts.first().toStdString();
    const QVariant value = document.Plandata()->Data()->PlanSettings()->Item(setting)->Value();
    EXPECT_EQ(value, QVariant(c.repaired));
    if (c.inWorkbook) {
        // The range gives its answer as text, so it is compared with TRUE first and that result
        // with the expected one.
        EXPECT_EQ(document.Workbook()->GetRangeValues(u"PS_"_s + setting, 1, 1).toString() == u"TRUE"_s, c.repaired);
    }
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(DocumentFiles, YesNoSetting, testing::ValuesIn(kYesNoCases), testsupport::CaseName{});

// A temporary's name contains the id of the process that made it, which tells a leftover from a
// save still going on. For the plan and the workbook alike, one of each kind is laid out, and only
// the one with an ended process's id may go.
TEST(DocumentFiles, OpeningAPlanRemovesOnlyTheTemporariesThatAnEndedSaveLeftBesideIt)
{
    Hooks hooks;
    SavedPlan saved;
    // The dashes around the number keep the replacement from hitting a shorter run of digits
    // inside a longer one.
    const QString pid = QStringLiteral("-%1-").arg(::getpid());
    const QString ended = QStringLiteral("-%1-").arg(endedProcess());
    QStringList stale;
    QStringList live;
    for (const QString& file : {saved.planPath, saved.bookPath}) {
        live << SaveTemporary::create(file);
        QString dead = SaveTemporary::create(file);
        // The new name is made on a copy, because rename still needs the old one as its source;
        // the next line then changes the variable itself.
        QFile::rename(dead, QString(dead).replace(pid, ended));
        stale << dead.replace(pid, ended);
    }
    Document document;
    ASSERT_TRUE(saved.reopen(document));
    for (const QString& file : stale)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString& file : live)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    document.ClosePlan();
}

/** What a cut-off save left beside a saved plan: its record, and a temporary for each file not yet in place. */
struct CutSaveCase
{
    const char* name;
    // If true, the temporary still lies in the folder; if false, it has already been renamed onto
    // the workbook.
    bool bookPending;
    // The same for the plan. A pending plan's temporary holds a changed company name, so that a
    // finished save can be recognised.
    bool planPending;
    /** The plan's temporary was made by this running process: its save is still going on. */
    bool planStillSaving = false;
    /** The plan's temporary lost its last bytes after the record was written. */
    bool planCut = false;
    /** The record names a file of the folder that is not the plan's. */
    bool foreignTarget = false;
    /** The message the open shows, or none. */
    const char* told = "";
};

// A save puts the workbook in place first and then the plan. The first three cases stop it before,
// between and after these steps, in mixed order; the others spoil one condition each, so the
// pending plan must not be put in place. Only a cut temporary is reported as not finished.
const CutSaveCase kCutSaves[] = {
    {"WorkbookPlacedPlanPending", false, true, false, false, false, "prompt_savefinished"},
    {"BothPending", true, true, false, false, false, "prompt_savefinished"},
    {"BothPlacedRecordLeft", false, false},
    {"PlanStillBeingSaved", false, true, true},
    {"PlanTemporaryCut", false, true, false, true, false, "prompt_savenotfinished"},
    {"RecordNamesAnotherFile", false, true, false, false, true},
};

// Builds the folder by hand as a killed save would leave it, which gives exact control over the
// moment of the cut.
class CutSave : public ::testing::TestWithParam<CutSaveCase>
{
};

// The next open reads the record and may finish the save only if the process has ended, the
// temporary has the recorded size and the target belongs to the plan. Otherwise the old plan is
// opened with its old content.
TEST_P(CutSave, IsCompletedByTheNextOpenOnlyFromWholeTemporariesOfAnEndedSave)
{
    const CutSaveCase& c = GetParam();
    Hooks hooks;
    SavedPlan saved;
    const QString folder = QFileInfo(saved.planPath).absolutePath();
    const QString notes = folder + QStringLiteral("/notes.txt");
    writeAll(notes, "Call the bank on Monday.\n");
    const QByteArray planBefore = readAll(saved.planPath);
    const QByteArray bookBefore = readAll(saved.bookPath);
    const QByteArray planSaved = QByteArray(planBefore).replace("Harbour Street Bakery Ltd", "Cut-off Bakery Ltd");
    // Makes sure that the name was found in the sample; with equal bytes a finished save could not
    // be told from an untouched plan.
    ASSERT_NE(planSaved, planBefore);
    const QString ended = QStringLiteral("-%1-").arg(endedProcess());
    const QString own = QStringLiteral("-%1-").arg(::getpid());
    // Creates a temporary beside its target and, on request, renames it so that it seems to come
    // from the ended process.
    const auto temporary = [&](const QString& target, const QByteArray& bytes, bool ofEndedProcess) {
        QString made = SaveTemporary::create(target);
        writeAll(made, bytes);
        if (ofEndedProcess) {
            const QString renamed = QString(made).replace(own, ended);
            QFile::rename(made, renamed);
            made = renamed;
        }
        return made;
    };
    QByteArray record = "wxn8-save 1\n";
    // Adds one line to the record: the size, the temporary's file name and the target's full path,
    // with tabs between them. The size is that of the whole content, so a temporary cut later no
    // longer fits it.
    const auto step = [&](const QString& target, const QByteArray& bytes, bool pending) {
        // Only the plan's temporary can keep this process's id, and only in the case of a save
        // still going on.
        const QString name = pending ? temporary(target, bytes, !c.planStillSaving || target != saved.planPath)
                                     : SaveTemporary::create(target);
        // A step already done has no temporary left, but its name stays in the record, so the file
        // is made for its name and removed at once.
        if (!pending)
            QFile::remove(name);
        record += QByteArray::number(bytes.size()) + '\t' + QFileInfo(name).fileName().toUtf8() + '\t' +
                  target.toUtf8() + '\n';
        return name;
    };
    // The workbook comes before the plan, which is the order in which a save puts them in place.
    step(saved.bookPath, bookBefore, c.bookPending);
    const QString planTarget = c.foreignTarget ? notes : saved.planPath;
    const QString planTemporary = step(planTarget, c.planPending ? planSaved : planBefore, c.planPending);
    // Done after the record line was written, so the record still states the full size and the
    // half file gives itself away.
    if (c.planCut)
        writeAll(planTemporary, planSaved.left(planSaved.size() / 2));
    // The record is a hidden file named after the plan's file, in the plan's own folder.
    const QString recordPath = folder + QStringLiteral("/.Bakery.sbp.wxn8-save");
    writeAll(recordPath, record);

    Document document;
    ASSERT_TRUE(saved.reopen(document));
    const QString told = QString::fromLatin1(c.told);
    // Filters for messages about saves, so that the case does not depend on what else the open may
    // say.
    EXPECT_EQ(hooks.ids.filter(QStringLiteral("prompt_save")), told.isEmpty() ? QStringList() : QStringList{told});
    const bool completed = told == QStringLiteral("prompt_savefinished");
    // The file and the opened plan are checked separately: the save has to be finished before the
    // plan is read, or the old name would be shown over new content.
    EXPECT_EQ(readAll(saved.planPath), completed ? planSaved : planBefore);
    EXPECT_EQ(document.Plandata()->Data()->PlanSettings()->Item(QStringLiteral("CompanyName"))->Value().toString(),
              completed ? QStringLiteral("Cut-off Bakery Ltd") : QStringLiteral("Harbour Street Bakery Ltd"));
    // In the case that names this file as a target it would have been overwritten by the plan's
    // bytes.
    EXPECT_EQ(readAll(notes), QByteArray("Call the bank on Monday.\n"));
    // The record goes once it has been acted on; a save still running keeps its record and its temporary, and
    // another plan's record stays.
    EXPECT_EQ(QFileInfo::exists(recordPath), c.planStillSaving || c.foreignTarget);
    EXPECT_EQ(QFileInfo::exists(planTemporary), c.planStillSaving || c.foreignTarget);
    document.ClosePlan();
}

INSTANTIATE_TEST_SUITE_P(DocumentFiles, CutSave, ::testing::ValuesIn(kCutSaves), [](const auto& info) {
    return std::string(info.param.name);
});

/** A save under a new name that a kill cut short; the next start settles it from the save's note. */
struct EndedSaveCase
{
    // The name of the case; it becomes part of the test's name.
    const char* name;
    /** The save's process has ended; else it still runs. */
    bool ended;
    /** Its record was written and the workbook put in place; else it was cut while it wrote its temporaries. */
    bool recorded;
    /** A backup, which the user did not ask for. */
    bool quiet;
    // The message expected from the settling, or empty for none.
    const char* told;
};

// A save with a record can be finished from it, and the user hears of it unless it was a quiet
// backup. Without a record the temporaries may be incomplete, so they are removed in silence. A
// save whose process still runs is not touched.
const EndedSaveCase kEndedSaves[] = {
    {"RecordedIsFinishedAndTold", true, true, false, "prompt_savefinished"},
    {"RecordedBackupIsFinishedQuietly", true, true, true, ""},
    {"UnrecordedLeavesNothing", true, false, false, ""},
    {"OfARunningProcessIsLeftAlone", false, true, false, ""},
};

// Here no plan is opened afterwards, unlike in the cut saves above; the note alone has to lead to
// the folder.
class EndedSave : public ::testing::TestWithParam<EndedSaveCase>
{
};

// Under a new name the record lies in a folder that the user may never open a plan from. The note
// in a fixed folder names that place, and settleEnded follows it.
TEST_P(EndedSave, IsSettledByTheNextStartWhereverItWasWritten)
{
    const EndedSaveCase& c = GetParam();
    Hooks hooks;
    QTemporaryDir dir;
    const QString plan = dir.filePath(QStringLiteral("conv.sbp"));
    const QString book = dir.filePath(QStringLiteral("conv.xlsx"));
    const QByteArray planBytes = readAll(kSamplePlan);
    const QByteArray bookBytes = readAll(kSeedWorkbook);
    const QString own = QStringLiteral("-%1-").arg(::getpid());
    const QString ended = QStringLiteral("-%1-").arg(endedProcess());
    // Gives a file the ended process's id if the case asks for it and returns the name it has
    // afterwards; else the name stays and counts as this running process's own.
    const auto byItsProcess = [&](const QString& made) {
        if (!c.ended)
            return made;
        const QString renamed = QString(made).replace(own, ended);
        EXPECT_TRUE(QFile::rename(made, renamed));
        return renamed;
    };
    {
        // The note outlives this block because of keep, as a killed process would leave it behind.
        // A save that runs to its end takes its note away instead.
        WXN8_Document::SaveNote note(plan, book, c.quiet);
        note.keep();
    }
    const QStringList notes = entriesOf(WXN8_Document::SaveNote::folder());
    // Exactly one note must be there, so the folder has to be empty at the start; the tests clean
    // it up for each other.
    ASSERT_EQ(notes.size(), 1);
    // The note is renamed too, since its name also carries the process id by which a running save
    // is recognised.
    byItsProcess(WXN8_Document::SaveNote::folder() + u'/' + notes.first());
    const QString planTemporary = byItsProcess(SaveTemporary::create(plan));
    const QString bookTemporary = byItsProcess(SaveTemporary::create(book));
    writeAll(planTemporary, planBytes);
    writeAll(bookTemporary, bookBytes);
    if (c.recorded) {
        // The record lists both files, then the workbook alone is renamed into place. This is the
        // moment between the two renames, with the plan still in its temporary.
        ASSERT_TRUE(WXN8_Document::SaveRecord::write(
            plan, {{bookTemporary, book, bookBytes.size()}, {planTemporary, plan, planBytes.size()}}));
        ASSERT_TRUE(QFile::rename(bookTemporary, book));
    }
    // The listing to compare with if nothing may change, with temporaries and record included.
    const QStringList left = entriesOf(dir.path());

    WXN8_Document::SaveNote::settleEnded();

    const QString told = QString::fromLatin1(c.told);
    EXPECT_EQ(hooks.ids, told.isEmpty() ? QStringList() : QStringList{told});
    if (!told.isEmpty()) {
        EXPECT_TRUE(hooks.texts.first().contains(plan)) << hooks.texts.first().toStdString();
    }
    const bool completed = c.ended && c.recorded;
    // Three outcomes: a running save leaves the folder as it stands, a finished one leaves just
    // the plan and the workbook without temporary or record, and one without a record leaves
    // nothing, as neither file existed before.
    EXPECT_EQ(entriesOf(dir.path()),
              !c.ended    ? left
              : completed ? QStringList({QStringLiteral("conv.sbp"), QStringLiteral("conv.xlsx")})
                          : QStringList());
    if (completed) {
        EXPECT_EQ(readAll(plan), planBytes);
        EXPECT_EQ(readAll(book), bookBytes);
    }
    // The note goes once its save is settled, whether finished or cleared away. That of a running
    // save remains.
    EXPECT_EQ(entriesOf(WXN8_Document::SaveNote::folder()).size(), c.ended ? 0 : 1);
    // Removes the remaining note, which would otherwise be counted by the next case and by the
    // test below.
    for (const QString& note : entriesOf(WXN8_Document::SaveNote::folder()))
        QFile::remove(WXN8_Document::SaveNote::folder() + u'/' + note);
}

INSTANTIATE_TEST_SUITE_P(DocumentFiles, EndedSave, ::testing::ValuesIn(kEndedSaves), [](const auto& info) {
    return std::string(info.param.name);
});

// The counterpart of the cases above: after a save that succeeds the folder of notes is empty, so
// the next start finds nothing to settle.
TEST(DocumentFiles, ASaveTakesItsNoteAway)
{
    Hooks hooks;
    SavedPlan saved;
    Document document;
    ASSERT_TRUE(saved.reopen(document));
    ASSERT_TRUE(document.SaveTo(saved.planPath, QString(), false, true));
    EXPECT_EQ(entriesOf(WXN8_Document::SaveNote::folder()), QStringList());
    document.ClosePlan();
}
