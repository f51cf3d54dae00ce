/*
 * Drives Document against real files: opening, saving, copying, backing up, locking, naming and
 * installing a template. Tests that need prompts captured create a Hooks object first, then
 * usually an OpenedPlan, whose open() loads a copy of the sample plan from a temporary folder.
 * Checks then compare recorded prompt ids, file digests and values read back, often through a
 * second Document opened on the saved file. Process-wide state (environment variables, hooks, the
 * file size limit, the template registry) is set up for the tests, so a test that alters it has to
 * put it back.
 */
#include "DocumentTestSupport.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/Library.h"
#include "WXN8_Document/frmAskSeries.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <csignal>
#include <sys/resource.h>

using namespace documenttest;
using WXN8_Document::Document;
using WXN8_Document::DocumentHooks;
using WXN8_Document::MessageAnswer;
using WXN8_Document::MessageRequest;

namespace {

/** Keeps the per-user and machine settings of the tests in a folder of their own. */
class SettingsEnvironment : public testing::Environment
{
public:
    // Googletest runs this before the first test, so the variables are in place before a test
    // creates its first document or template.
    void SetUp() override
    {
        qputenv("WXN8_USER_SETTINGS", dir.filePath(QStringLiteral("user")).toUtf8());
        qputenv("WXN8_MACHINE_SETTINGS", dir.filePath(QStringLiteral("machine")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    }
    // Has to be a member: a QTemporaryDir local to SetUp would delete its folder on return, while
    // the variables still point into it.
    QTemporaryDir dir;
};

// Registration happens during static initialisation, before the tests run. Googletest takes
// ownership of the object, so it must not be deleted here; the variable exists only to make the
// call happen.
[[maybe_unused]] testing::Environment* const settingsEnvironment =
    testing::AddGlobalTestEnvironment(new SettingsEnvironment);

// Gives a null string when the setting is absent, so an isEmpty() check on the result cannot tell
// a missing setting from a blank one.
QString planSetting(Document& document, const QString& key)
{
    const auto item = document.Plandata()->Data()->PlanSettings()->Item(key);
    return item ? item->Value().toString() : QString();
}

// Like planSetting, but reads the other settings, where an item is found by the prefPlan group
// together with its key.
QString identity(Document& document, const QString& key)
{
    const auto item = document.Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan, key);
    return item ? item->Value().toString() : QString();
}

TEST(DocumentOpen, APlanOfTheRunningEditionOpensOnCopiesAndGetsItsIdentityOnce)
{
    // Declared before the plan so that it is destroyed after it: the document's closing still runs
    // with the recording hooks, and only then does the Hooks destructor reset them.
    Hooks hooks;
    OpenedPlan plan;
    const QByteArray before = digest(plan.planPath);
    // The spy must exist before open(), because it counts only signals emitted while it is
    // connected.
    QSignalSpy ended(&plan.document, &Document::EndProgress);
    ASSERT_TRUE(plan.open()) << hooks.ids.join(u',').toStdString();
    EXPECT_TRUE(hooks.ids.isEmpty());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(plan.document.MasterDatabase(), plan.planPath);
    // The workbook path is derived from the plan path, Bakery.sbp giving Bakery.xlsx, although
    // this OpenedPlan was made without copying a workbook there.
    EXPECT_EQ(plan.document.MasterSpreadsheet(), plan.dir.filePath(QStringLiteral("Bakery.xlsx")));
    EXPECT_NE(plan.document.DatabaseFile(), plan.planPath);
    EXPECT_TRUE(QFile::exists(plan.document.SpreadsheetFile())) << "the seed workbook stands in for a missing one";
    EXPECT_EQ(plan.document.Template()->ID(), QStringLiteral("SBP"));
    EXPECT_EQ(planSetting(plan.document, QStringLiteral("appdataversion")), QStringLiteral("900"));
    const QString planID = identity(plan.document, QStringLiteral("PlanID"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(planID).hasMatch()) << planID.toStdString();
    EXPECT_EQ(identity(plan.document, QStringLiteral("TemplateID")), QStringLiteral("SBP"));
    EXPECT_EQ(identity(plan.document, QStringLiteral("EditionID")), QStringLiteral("SBP8")) << "kept as the plan had it";
    EXPECT_FALSE(planSetting(plan.document, QStringLiteral("StartingMonth")).isEmpty());
    // The identity and settings checked above must not count as a change by the user.
    EXPECT_FALSE(plan.document.IsDirty());
    EXPECT_EQ(digest(plan.planPath), before) << "opening never writes the user's file";

    ASSERT_TRUE(plan.document.Save(plan.planPath));
    // The id lived only in the working copy until Save wrote it out. A fresh document reading the
    // same id back shows that it was stored and that opening does not generate another.
    Document again;
    again.setTemplate(sampleEdition());
    ASSERT_TRUE(again.OpenPlan(plan.planPath));
    EXPECT_EQ(identity(again, QStringLiteral("PlanID")), planID) << "a plan keeps its id";
    plan.document.ClosePlan();
    again.ClosePlan();
}

TEST(DocumentOpen, MissingFilesAndUnknownEditionsAreExplainedAndSilentOpensSayNothing)
{
    Hooks hooks;
    Document document;
    document.setTemplate(sampleEdition());
    QSignalSpy started(&document, &Document::StartProgress);
    EXPECT_FALSE(document.OpenPlan(QStringLiteral("/nonexistent/plan.sbp")));
    EXPECT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_filenotfound")});
    EXPECT_TRUE(hooks.texts.first().contains(QStringLiteral("/nonexistent/plan.sbp")));
    // A missing file is reported before any progress is announced, so there is no start without an
    // end.
    EXPECT_EQ(started.count(), 0);

    // A plan of an edition that is not installed; its id goes into the address encoded.
    QTemporaryDir dir;
    QFile sample(kSamplePlan);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray text = sample.readAll();
    text.replace("<otherplanelements>", "<otherplanelements>");
    const QString foreign = dir.filePath(QStringLiteral("foreign.sbp"));
    {
        WXN8_PlanData::PlanData plan;
        ASSERT_TRUE(plan.OpenPlan(kSamplePlan));
        // The ampersand separates parameters in a URL query, so this id shows whether encoding
        // takes place.
        plan.Data()->OtherSettings()->Add(WXN8_PlanData::prefPlan, QStringLiteral("TemplateID"), QStringLiteral("A&B"));
        plan.Data()->OtherSettings()->Add(WXN8_PlanData::prefPlan, QStringLiteral("EditionID"), QStringLiteral("A&B"));
        plan.SavePlan(foreign);
    }
    hooks.ids.clear();
    hooks.answer = MessageAnswer::Ok;
    EXPECT_FALSE(document.OpenPlan(foreign));
    EXPECT_EQ(hooks.ids, QStringList{QStringLiteral("prompt_editionnotfound")});
    ASSERT_EQ(hooks.urls.size(), 1);
    EXPECT_TRUE(hooks.urls.first().startsWith(QStringLiteral("https://")));
    // The id "A&B" is expected lower-cased and percent-encoded, as a%26b.
    EXPECT_TRUE(hooks.urls.first().contains(QStringLiteral("a%26b"))) << hooks.urls.first().toStdString();

    hooks.ids.clear();
    hooks.urls.clear();
    // With the third argument true the open still fails, but without a prompt or an address. The
    // lists are cleared first because Hooks keeps appending to them.
    EXPECT_FALSE(document.OpenPlan(foreign, false, true));
    EXPECT_TRUE(hooks.ids.isEmpty());
    EXPECT_TRUE(hooks.urls.isEmpty());
}

// The release text written into the plan's workbook, and whether opening must then replace that
// workbook.
struct ReleaseCase
{
    const char* release;
    bool forced;
};

// Prints the release as the label; googletest's default output for such a struct is its raw bytes,
// which include a pointer value.
void PrintTo(const ReleaseCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.release);
}

class WorkbookRelease : public testing::TestWithParam<ReleaseCase>
{
};

// Plants a release and a marker figure in the plan's own workbook, then opens the plan and looks
// for the marker to learn which workbook is in use.
TEST_P(WorkbookRelease, AnOlderOrUnreadableReleaseIsReplacedByTheSeedWorkbook)
{
    Hooks hooks;
    OpenedPlan plan(kSamplePlan, true);
    const QString book = plan.dir.filePath(QStringLiteral("Bakery.xlsx"));
    {
        WXN8_Workbook::BookviewMaster master;
        ASSERT_TRUE(master.Init(book));
        ASSERT_TRUE(master.SetRangeValues(QString::fromUtf8(GetParam().release), QStringLiteral("release"), 1, 1));
        // 777 is the marker: it is still there if the plan's workbook was kept and gone if the
        // seed workbook took its place.
        ASSERT_TRUE(master.SetRangeValues(777.0, QStringLiteral("db_sales_units"), 1, 3));
        master.Save(book);
    }
    ASSERT_TRUE(plan.open());
    EXPECT_EQ(hooks.ids.contains(QStringLiteral("prompt_forceupdate_workbook")), GetParam().forced);
    const double units =
        plan.document.Workbook()->GetRangeValues(QStringLiteral("db_sales_units"), 1, 3).toDouble();
    // Both outcomes in one check: for "1.0" the marker is found and forced is false, so true ==
    // true; for "0.9" it is gone and forced is true, so false == false.
    EXPECT_EQ(units == 777.0, !GetParam().forced);
    plan.document.ClosePlan();
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(DocumentOpen,
                         WorkbookRelease,
                         testing::Values(ReleaseCase{"1.0", false},
                                         ReleaseCase{"0.9", true},
                                         ReleaseCase{"unknown", true}),
                         testsupport::NameFrom<&ReleaseCase::release>{});

TEST(DocumentSave, SaveToWritesBothFilesBesideEachOtherAndKeepsTheChangedFlag)
{
    Hooks hooks;
    OpenedPlan plan;
    ASSERT_TRUE(plan.open());
    ASSERT_TRUE(plan.document.Workbook()->SetRangeValues(321.0, QStringLiteral("db_sales_units"), 1, 3));
    // Set explicitly, so the later check does not depend on whether writing a range marks the plan
    // as changed.
    plan.document.setIsDirty(true);
    // Neither copies nor deep exists yet, so SaveTo has to create both folders.
    const QString copy = plan.dir.filePath(QStringLiteral("copies/deep/Copy.sbp"));
    ASSERT_TRUE(plan.document.SaveTo(copy));
    EXPECT_TRUE(QFile::exists(plan.dir.filePath(QStringLiteral("copies/deep/Copy.xlsx"))));
    EXPECT_TRUE(plan.document.IsDirty()) << "a copy does not make the plan saved";
    EXPECT_EQ(plan.document.MasterDatabase(), plan.planPath);
    // The two files are Copy.sbp and Copy.xlsx; a leftover temporary would make it three.
    EXPECT_EQ(QDir(plan.dir.filePath(QStringLiteral("copies/deep"))).entryList(QDir::Files).size(), 2)
        << "no temporary is left behind";
    Document reopened;
    reopened.setTemplate(sampleEdition());
    ASSERT_TRUE(reopened.OpenPlan(copy));
    // 321 was written only to the open plan's working workbook, so finding it here proves the copy
    // carries unsaved figures.
    EXPECT_EQ(reopened.Workbook()->GetRangeValues(QStringLiteral("db_sales_units"), 1, 3).toDouble(), 321.0);
    reopened.ClosePlan();
    plan.document.ClosePlan();
}

TEST(DocumentSave, AWorkbookThatCannotBeWrittenLeavesTheOldPairWhole)
{
    Hooks hooks;
    OpenedPlan plan(kSamplePlan, true);
    ASSERT_TRUE(plan.open());
    // This first save produces a matching pair, whose digests are the baseline for the failed
    // saves below.
    ASSERT_TRUE(plan.document.Save(plan.planPath));
    const QByteArray oldPlan = digest(plan.planPath);
    const QString book = plan.dir.filePath(QStringLiteral("Bakery.xlsx"));
    const QByteArray oldBook = digest(book);
    // Makes the plan differ from the saved one, so a plan file replaced by mistake would show up
    // as a changed digest.
    plan.document.Plandata()->Data()->PlanSettings()->Add(QStringLiteral("CompanyName"), QStringLiteral("Changed"));

    // A folder where the workbook should go: it cannot be replaced.
    const QString blocked = plan.dir.filePath(QStringLiteral("Blocked.xlsx"));
    ASSERT_TRUE(QDir(plan.dir.path()).mkdir(QStringLiteral("Blocked.xlsx")));
    // The plan path itself is writable; only the workbook fails. The old plan must survive, since
    // a new plan beside an old workbook would no longer match.
    EXPECT_FALSE(plan.document.SaveTo(plan.planPath, blocked));
    EXPECT_EQ(hooks.ids.last(), QStringLiteral("prompt_errorsavingplan"));
    EXPECT_EQ(digest(plan.planPath), oldPlan);
    const QString fresh = plan.dir.filePath(QStringLiteral("Fresh.sbp"));
    EXPECT_FALSE(plan.document.SaveTo(fresh, blocked, false, true));
    EXPECT_FALSE(QFile::exists(fresh)) << "a new plan file is not left without its workbook";

    // A full disk: every file write beyond the limit fails.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, to 4096 bytes. The hard limit stays, so an unprivileged
    // process can raise the soft one again.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is stored and checked after the limit is restored, because the limit applies to
    // the whole process, including anything the test framework writes to a file.
    const bool saved = plan.document.SaveTo(plan.planPath, QString(), false, true);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(digest(plan.planPath), oldPlan);
    EXPECT_EQ(digest(book), oldBook);
    // Counts Bakery.sbp and Bakery.xlsx; Blocked.xlsx is a folder, so QDir::Files leaves it out.
    EXPECT_EQ(QDir(plan.dir.path()).entryList(QDir::Files).size(), 2) << "no half-written temporary is left";
    plan.document.ClosePlan();
}

TEST(DocumentSave, BackupsCarryThePlanIdAndAreRecordedOnlyWhenWritten)
{
    Hooks hooks;
    OpenedPlan plan;
    ASSERT_TRUE(plan.open());
    // Held separately so that its settings can still be read after ClosePlan.
    auto edition = plan.document.Template();
    ASSERT_TRUE(plan.document.Backup());
    const QString recorded = edition->GetSetting(true, QStringLiteral("AutoRecover"));
    EXPECT_TRUE(QFile::exists(recorded)) << recorded.toStdString();
    EXPECT_TRUE(recorded.contains(identity(plan.document, QStringLiteral("PlanID"))));
    QFile::remove(recorded);
    QDir(edition->GetBackupFolder()).removeRecursively();
    // Cleared so that an empty value after the failing backup means that nothing was recorded, not
    // that an old path was overwritten.
    edition->RemoveSetting(true, QStringLiteral("AutoRecover"));

    // A file where the backup folder should be: the backup fails and nothing is recorded.
    QDir().mkpath(QFileInfo(edition->GetBackupFolder()).path());
    QFile blocker(edition->GetBackupFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(plan.document.Backup());
    EXPECT_TRUE(edition->GetSetting(true, QStringLiteral("AutoRecover")).isEmpty());
    QFile::remove(edition->GetBackupFolder());

    // Taken before closing, so the path of the working copy is still at hand to check that the
    // file was removed.
    const QString working = plan.document.DatabaseFile();
    // A planted value shows that closing clears the record even when it names some other file.
    edition->SetSetting(true, QStringLiteral("AutoRecover"), QStringLiteral("/tmp/old"));
    plan.document.ClosePlan();
    EXPECT_FALSE(QFile::exists(working));
    EXPECT_TRUE(edition->GetSetting(true, QStringLiteral("AutoRecover")).isEmpty());
}

/** A second process holding `path` with an exclusive lock until it is killed. */
struct LockHolder
{
    explicit LockHolder(const QString& path)
    {
        // The flock utility must be on the PATH. It takes the exclusive lock and runs sleep under
        // it, so the lock is held for about 60 seconds if nothing ends it sooner.
        process.start(QStringLiteral("flock"), {QStringLiteral("-x"), path, QStringLiteral("sleep"), QStringLiteral("60")});
        EXPECT_TRUE(process.waitForStarted());
        // A started process has not necessarily taken its lock yet, so this polls up to 200 times
        // at 10 ms, about two seconds, before going on.
        for (int i = 0; i < 200 && !WXN8_Document::Library::IsFileLocked(path); ++i)
            QThread::msleep(10);
    }
    ~LockHolder()
    {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
};

// With -n flock gives up at once instead of waiting, so exit code 0 means the lock was obtained.
// It is released as soon as `true` ends, and the probe leaves no lock behind.
bool otherProcessCanLock(const QString& path)
{
    return QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), QStringLiteral("-x"), path, QStringLiteral("true")}) == 0;
}

TEST(DocumentLocks, AnOpenPlanIsLockedAgainstOthersAndAPlanLockedElsewhereOpensReadOnly)
{
    Hooks hooks;
    // The workbook is copied too, so that there is a second file on disk for LockMaster to lock.
    OpenedPlan plan(kSamplePlan, true);
    ASSERT_TRUE(plan.open());
    plan.document.LockMaster();
    EXPECT_FALSE(otherProcessCanLock(plan.planPath));
    EXPECT_FALSE(otherProcessCanLock(plan.document.MasterSpreadsheet()));
    EXPECT_TRUE(plan.document.Save(plan.planPath)) << "our own lock does not stop our save";
    plan.document.UnlockMaster();
    EXPECT_TRUE(otherProcessCanLock(plan.planPath));

    // Taken only after UnlockMaster; while the document held the lock, flock would have waited for
    // it.
    LockHolder holder(plan.planPath);
    const QByteArray before = digest(plan.planPath);
    Document second;
    second.setTemplate(sampleEdition());
    ASSERT_TRUE(second.OpenPlan(plan.planPath));
    EXPECT_TRUE(second.OpenedReadOnly());
    // Without a master path the read-only plan has no file of its own to save back to, and the
    // explicit SaveTo below is refused as well.
    EXPECT_TRUE(second.MasterDatabase().isEmpty());
    EXPECT_FALSE(second.SaveTo(plan.planPath, QString(), false, true));
    EXPECT_EQ(digest(plan.planPath), before);
    // The first document gave up its lock earlier and cannot regain it while the holder has the
    // file. LockMaster reports this by throwing, not through a return value.
    EXPECT_THROW(plan.document.LockMaster(), com::ComError);
    second.ClosePlan();
    plan.document.ClosePlan();
}

TEST(DocumentNames, DefaultFilenameDropsWhatAFileNameCannotHold)
{
    Hooks hooks;
    OpenedPlan plan;
    ASSERT_TRUE(plan.open());
    EXPECT_EQ(plan.document.DefaultFilename(), QStringLiteral("Bakery.sbp"));
    // While a master file is set its name is used; with it cleared, the name comes from the plan
    // title.
    plan.document.setMasterDatabase(QString());
    plan.document.Plandata()->Data()->PlanSettings()->Add(QStringLiteral("PlanTitle"), QStringLiteral("Plan: 2006/7"));
    // The colon and the slash are dropped, not replaced: "Plan: 2006/7" becomes "Plan 20067", and
    // the extension is added.
    EXPECT_EQ(plan.document.DefaultFilename(), QStringLiteral("Plan 20067.sbp"));
    plan.document.ClosePlan();
}

} // namespace

#include "WXN8_Template/GlobalTemplates.h"

namespace {

// Exports an edition, registers an older object under the same id, and installs the export over
// it.
TEST(InstallTemplate, ReplacesTheRegisteredTemplateOfTheSameId)
{
    QTemporaryDir dir;
    const QByteArray previousCommon = qgetenv("WXN8_COMMON_DATA");
    // Sends the installed template into the temporary folder, which the path check below relies
    // on.
    qputenv("WXN8_COMMON_DATA", dir.filePath(QStringLiteral("common")).toUtf8());
    const QString source = dir.filePath(QStringLiteral("source"));
    ASSERT_TRUE(QDir().mkpath(source));
    // The sample edition's description with the version that template export files carry.
    QFile sample(kTemplateFolder + "/appdata.xml");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray description = sample.readAll();
    // The replacement silently does nothing if the sample's version text differs, so this string
    // must be kept in step with appdata.xml.
    description.replace("<version>2.00</version>", "<version>4.0</version>");
    QFile copy(source + "/appdata.xml");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(description);
    // Closing flushes the buffered text to disk before Init reads the folder.
    copy.close();
    WXN8_Template::Template edition;
    ASSERT_TRUE(edition.Init("SBP", source));
    const QString file = dir.filePath(QStringLiteral("export.xml"));
    edition.Export(file);

    auto& global = WXN8_Template::GlobalTemplates::instance();
    // The registry is shared by the whole process, so the current collection is kept and put back
    // at the end.
    const auto previous = global.Templates();
    auto old = std::make_shared<WXN8_Template::Template>();
    ASSERT_TRUE(old->Init("SBP", source));
    // Starting from a collection that holds just the old template makes a count of 1 after the
    // install mean replaced, not added.
    global.setTemplates(std::make_shared<WXN8_Template::TemplateCollection>());
    global.Templates()->add(old, QStringLiteral("SBP"));

    Document document;
    EXPECT_EQ(document.InstallTemplate(file), "SBP");
    ASSERT_EQ(global.Templates()->count(), 1);
    const auto installed = global.Templates()->item(QStringLiteral("SBP"));
    // Compares pointers: the registry must hold a new object, not the old one reloaded.
    EXPECT_NE(installed, old);
    EXPECT_TRUE(installed->Path().startsWith(dir.filePath(QStringLiteral("common")))) << installed->Path().toStdString();

    // A failed import reaches the caller and leaves the registry as it was.
    bool raised = false;
    try {
        document.InstallTemplate(dir.filePath(QStringLiteral("missing.xml")));
    } catch (const com::ComError&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    // The same object as before the failed import, so the entry was neither removed nor rebuilt.
    EXPECT_EQ(global.Templates()->item(QStringLiteral("SBP")), installed);

    global.setTemplates(previous);
    qputenv("WXN8_COMMON_DATA", previousCommon);
}

} // namespace
