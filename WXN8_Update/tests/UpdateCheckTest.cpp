/*
 * Takes an update through its whole course against a loopback HTTP service: the check asks for an
 * offer, the download fetches the archive, and the install queue verifies and unpacks it into a
 * registered edition. ContentSite sets up that world with a good offer of 2.01 over an installed
 * 2.00, and a test then spoils one part of it before the check runs. The order Populate, Check,
 * DownloadAll, installAll matters, since each step works on what the one before left in the rows
 * or in the updates folder. The later tests call Download, the unpacking and the queue directly.
 */
#include "UpdateFixtures.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include "WXN8_Update/Engine/Download.h"
#include "WXN8_Update/Engine/InstallQueue.h"
#include "WXN8_Update/Engine/UpdateCheck.h"
#include "WXN8_Update/Engine/UpdateSettings.h"
#include "WXN8_Update/Engine/Versions.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrlQuery>

using namespace Qt::StringLiterals;
using namespace updatetest;
using WXN8_Update::Download;
using WXN8_Update::UpdateCheck;
using WXN8_Update::InstallQueue::installAll;

namespace {

// The first text must equal the instructions.txt of the ContentEdition fixture, because tests
// compare the file with it to prove that nothing was installed.
const QByteArray kOldInstructions = "Write one page that a banker can read in two minutes.\n";
const QByteArray kNewInstructions = "Write one page that a banker can read in one minute.\n";

/** A machine with the content edition CNT 2.00 registered, its update key, and the update service. */
struct ContentSite
{
    // Members are built in this order, and keys is made from machine, so machine has to stay
    // declared before it.
    UpdateMachine machine;
    TestService service;
    UpdateKeys keys{machine};
    QString edition;
    // The service's handlers read this at each request, so a test may change a single field after
    // construction and the next answer carries the change.
    Offer offer;

    // The service already listens when this body runs, so its address can go into the edition's
    // files and into the offer.
    ContentSite()
    {
        // Tests install into this copy under the work folder, which leaves the shared fixture
        // unchanged for the next test.
        edition = machine.path("work") + u"/CNT"_s;
        QDir().mkpath(edition);
        const QDir fixture(testsupport::fixture(u"ContentEdition"_s));
        for (const QString& name : fixture.entryList(QDir::Files)) {
            QFile source(fixture.filePath(name));
            source.open(QIODevice::ReadOnly);
            QByteArray bytes = source.readAll();
            // The service's port is known only at run time, so the fixture files carry a
            // placeholder for the address.
            bytes.replace("@SERVICE@", service.address().toUtf8());
            QFile target(edition + u'/' + name);
            target.open(QIODevice::WriteOnly);
            target.write(bytes);
        }
        machine.registerEdition(u"CNT"_s, edition, u"2.00"_s);
        machine.setMachine(u"Version"_s, u"8.0.0"_s);
        // A day count with a fraction: 45292 is 1 January 2024 and .5 is noon, which the check has
        // to send as 2024-01-01T12:00:00.
        common::RegAPI::SetValue(
            Hive::User, common::AppGlobal::SettingsKey(u"CNT"_s), u"LastUse"_s, u"45292.5"_s, common::RegAPI::String);
        // The default offer changes a file that exists and adds a folder with a new file in it, so
        // one install covers both replacing and creating.
        offerArchive(u"2.01"_s,
                     {{u"instructions.txt"_s, kNewInstructions},
                      {u"help/"_s, {}},
                      {u"help/cash.htm"_s, "<p>Count the cash first.</p>"}});
        service.handle(u"/check"_s, [this](const Request& request) {
            const QString installed = QUrlQuery(request.url).queryItemValue(u"version"_s);
            // An offer whose version is not a version at all is sent as well. Otherwise a case
            // such as "1 & x" could be answered with "current" and its refusal would never be
            // reached.
            if (WXN8_Update::Versions::isNewer(offer.version, installed) ||
                !WXN8_Update::Versions::isVersion(offer.version))
                return TestService::Answer{200, offer.answer(), "text/xml", -1};
            // The text inside the element is what the row shows as its status when there is
            // nothing new.
            return TestService::Answer{200, "<update id=\"custom\">Your content is current.</update>", "text/xml", -1};
        });
        service.handle(u"/dl/archive"_s, [this](const Request& request) { return serveFrom(offer.archive, request); });
    }

    /** Offers a signed archive of these entries. */
    void offerArchive(const QString& version, const QList<ArchiveEntry>& entries)
    {
        // Hash and signature are derived from the archive and version set here. A test that later
        // replaces only one of these fields therefore makes an offer whose parts disagree, while a
        // new call of this method gives a consistent, correctly signed one.
        offer.version = version;
        offer.archive = makeArchive(machine.path("work") + u"/offer.zip"_s, entries);
        offer.sha256 = sha256(offer.archive);
        offer.signature = keys.sign(u"CNT"_s, version, offer.sha256);
        // The downloader replaces #offset# with its starting position: 1 for a fresh download, 400
        // when 400 bytes are already on disk.
        offer.url = service.address() + u"/dl/archive?offset=#offset#"_s;
    }

    QByteArray instructions() const
    {
        QFile file(edition + u"/instructions.txt"_s);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    QString installedVersion() const { return machine.value(Hive::Machine, u"Version"_s, u"CNT"_s); }
    static QString updates() { return WXN8_Update::UpdateSettings::updatesFolder(); }
};

/** Check, download and install, as the update manager runs them; the status lines and install messages. */
QStringList checkDownloadInstall(UpdateCheck& check)
{
    check.Check(true, true);
    Download downloader;
    // The rows are read only after the downloads, so their status tells how the download ended and
    // no longer what the check found.
    check.DownloadAll(downloader);
    QStringList said;
    for (const auto& row : check.rows())
        said.append(row.Status);
    // Install messages follow the row statuses in the same list, so a caller can look for a reason
    // without knowing which step gave it.
    for (const auto& outcome : installAll(ContentSite::updates()))
        said.append(outcome.message);
    return said;
}

} // namespace

TEST(UpdateCheck, FindsANewerVersionDownloadsVerifiesAndInstallsItThenFindsNothingNew)
{
    ContentSite site;
    UpdateCheck check;
    check.Populate(UpdateCheck::BuildUpdateTests());
    ASSERT_EQ(check.rows().size(), 1);
    EXPECT_EQ(check.rows().first().Product, u"Content Planner"_s);
    EXPECT_EQ(check.rows().first().YourVersion, u"2.00"_s);

    check.Check(true, true);
    ASSERT_EQ(check.Results().size(), 1);
    EXPECT_TRUE(check.Results().first().Available);
    EXPECT_EQ(check.rows().first().LatestVersion, u"2.01"_s);
    EXPECT_EQ(check.rows().first().Status, u"Waiting to download"_s);
    // The query is taken from the request the service recorded, so these checks cover what really
    // went over the connection.
    const QUrlQuery query(site.service.requestsTo(u"/check"_s).first().url);
    EXPECT_EQ(query.queryItemValue(u"edition"_s), u"CNT"_s);
    EXPECT_EQ(query.queryItemValue(u"LastUse"_s, QUrl::FullyDecoded), u"2024-01-01T12:00:00"_s);
    EXPECT_EQ(query.queryItemValue(u"appmanVer"_s), u"8.0.0"_s);
    EXPECT_EQ(query.queryItemValue(u"AutoEnabled"_s), u"-1"_s);

    Download downloader;
    QList<int> progress;
    QObject::connect(&downloader, &Download::UpdateProgress, [&](int percent) { progress.append(percent); });
    check.DownloadAll(downloader);
    EXPECT_EQ(check.rows().first().Status, u"Ready to install"_s);
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(UpdateCheck::hasQueuedUpdates());
    // With no partial file on disk the placeholder becomes 1, not 0.
    EXPECT_EQ(site.service.requestsTo(u"/dl/archive"_s).first().url.query(), u"offset=1"_s);
    EXPECT_EQ(site.instructions(), kOldInstructions) << "nothing is installed before the user agrees";

    const auto outcomes = installAll(ContentSite::updates());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes.first().installed) << outcomes.first().message.toStdString();
    EXPECT_EQ(site.instructions(), kNewInstructions);
    EXPECT_TRUE(QFileInfo(site.edition + u"/help/cash.htm"_s).isFile());
    // An unpacked content file must not come out executable.
    EXPECT_FALSE(QFileInfo(site.edition + u"/help/cash.htm"_s).permissions() & QFileDevice::ExeOwner);
    EXPECT_EQ(site.installedVersion(), u"2.01"_s);
    EXPECT_FALSE(UpdateCheck::hasQueuedUpdates());
    // A finished install leaves no file behind in the updates folder.
    EXPECT_TRUE(QDir(ContentSite::updates()).entryList(QDir::Files).isEmpty());

    // A new object has to read the installed version afresh, so YourVersion shows 2.01 only if the
    // install recorded it.
    UpdateCheck again;
    again.Populate(UpdateCheck::BuildUpdateTests());
    again.Check(true, false);
    ASSERT_EQ(again.Results().size(), 1);
    EXPECT_FALSE(again.Results().first().Available);
    EXPECT_EQ(again.rows().first().YourVersion, u"2.01"_s);
    EXPECT_EQ(again.rows().first().LatestVersion, u"2.01"_s);
    EXPECT_EQ(again.rows().first().Status, u"Your content is current."_s);
}

// The service still offers 2.01, so one request in total means the second pass stopped before
// asking. The results are empty afterwards although the first pass had an offer to find.
TEST(UpdateCheck, ANonForcedPassWithinADayChecksNothing)
{
    ContentSite site;
    UpdateCheck check;
    check.Populate(UpdateCheck::BuildUpdateTests());
    check.Check(false, false);
    check.Check(false, false);
    EXPECT_EQ(site.service.requestsTo(u"/check"_s).size(), 1);
    EXPECT_TRUE(check.Results().isEmpty());
}

// A service that gives no answer the check can use: the row says why, and the pass ends by the time limit however
// slowly the service keeps sending.
struct NoAnswerCase
{
    const char* name;
    TestService::Answer answer;
    // Compared with the row's status as a whole, so any change of wording in the engine must be
    // made here too.
    const char* status;
};

// The slow answer would need 600 bytes at 100 ms each, about 60 seconds, against a limit of 1
// second. As a byte keeps arriving every tenth of a second, a limit on silence alone would not end
// it; the limit has to cover the whole answer.
const NoAnswerCase kNoAnswers[] = {
    {"ABytePerTenthOfASecond",
     {200, QByteArray(600, ' '), "text/xml", -1, false, 100},
     "Could not check: the update service sent no whole answer within 1 seconds"},
    {"Redirected",
     {302, "moved", "text/plain", -1, false, 0, "https://elsewhere.example/check"},
     "Could not check: the update service sent the check on to another address (HTTP 302), which is not followed"},
    {"ServiceDown",
     {503, "down", "text/plain", -1},
     "Could not check: the update service answered with the status HTTP 503"},
};

class UpdateCheckNoAnswer : public ::testing::TestWithParam<NoAnswerCase>
{
};

TEST_P(UpdateCheckNoAnswer, ShowsNaAndSaysWhyTheCheckFailed)
{
    ContentSite site;
    // The limit is in seconds and must be set before the check runs; the "1 seconds" in the
    // expected status comes from it.
    site.machine.setMachine(u"UpdateTimeLimit"_s, u"1"_s);
    // Handlers are stored by path, so this one replaces the good answer ContentSite installed.
    site.service.handle(u"/check"_s, [](const Request&) { return GetParam().answer; });
    UpdateCheck check;
    check.Populate(UpdateCheck::BuildUpdateTests());
    check.Check(true, false);
    EXPECT_EQ(check.rows().first().Size, u"n/a"_s);
    EXPECT_EQ(check.rows().first().Status, QString::fromUtf8(GetParam().status));
    EXPECT_TRUE(check.Results().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(UpdateCheck, UpdateCheckNoAnswer, ::testing::ValuesIn(kNoAnswers), testsupport::CaseName{});

namespace {

// Eight megabytes more than the service offered, with or without announcing them.
void serveLonger(ContentSite& site, bool unannounced)
{
    // The handler keeps a reference to the site and runs during the download, so the site must
    // outlive it.
    site.service.handle(u"/dl/archive"_s, [&site, unannounced](const Request& request) {
        // The genuine archive comes first and the surplus after it. When the length is
        // unannounced, the client can notice the surplus only by counting the bytes it receives.
        TestService::Answer answer = serveFrom(site.offer.archive + QByteArray(8 << 20, 'j'), request);
        answer.unannounced = unannounced;
        return answer;
    });
}

// A valid offer followed by two megabytes of white space.
void answerLonger(ContentSite& site, bool unannounced)
{
    site.service.handle(u"/check"_s, [&site, unannounced](const Request&) {
        // Two megabytes are 2097152 bytes, twice the 1048576 the check accepts. White space after
        // the offer leaves it well formed, so its length is the only ground for refusing it.
        TestService::Answer answer{200, site.offer.answer() + QByteArray(2 << 20, ' '), "text/xml", -1};
        answer.unannounced = unannounced;
        return answer;
    });
}

// One way to spoil an otherwise good update. The spoil function runs on a finished ContentSite
// before the check, and reason is a fragment that must occur somewhere in the collected statuses
// and messages.
struct RefusedCase
{
    const char* name;
    std::function<void(ContentSite&)> spoil;
    const char* reason;
};

// The first cases break the proof of origin: a foreign hash, a signature made for version 9.0 over
// the right hash, a missing key. Cases that call offerArchive again are hashed and signed
// correctly, so they can be refused only for their version or for what the archive holds.
const RefusedCase kRefusedCases[] = {
    {"WrongHash",
     [](ContentSite& site) { site.offer.sha256 = sha256("another archive"); },
     "SHA-256 checksum does not match"},
    {"BadSignature",
     [](ContentSite& site) { site.offer.signature = site.keys.sign(u"CNT"_s, u"9.0"_s, site.offer.sha256); },
     "signature does not match"},
    {"NoUpdateKey",
     [](ContentSite& site) { site.machine.setMachine(u"UpdatePublicKey"_s, QString()); },
     "no update key"},
    {"VersionNotANumber",
     [](ContentSite& site) {
         site.offerArchive(u"1 & x"_s, {{u"instructions.txt"_s, kNewInstructions}});
     },
     "\"1 & x\", which is not a version number"},
    {"EntryUpwards",
     [](ContentSite& site) {
         // A good entry stands before the bad one, so the test also shows that one bad entry keeps
         // the whole archive from being installed.
         site.offerArchive(u"2.01"_s, {{u"instructions.txt"_s, kNewInstructions}, {u"../x"_s, "escaped"}});
     },
     "\"../x\", which would be written outside"},
    {"EntryAbsolute",
     [](ContentSite& site) {
         site.offerArchive(u"2.01"_s, {{u"instructions.txt"_s, kNewInstructions}, {u"/tmp/x"_s, "escaped"}});
     },
     "\"/tmp/x\", which would be written outside"},
    {"EntryLink",
     [](ContentSite& site) {
         // The last field makes the entry a link, and its content is then the link's target.
         site.offerArchive(u"2.01"_s, {{u"instructions.txt"_s, kNewInstructions}, {u"help"_s, "/etc", true}});
     },
     "the link \"help\""},
    {"OfferFromAnotherService",
     [](ContentSite& site) { site.offer.url = u"https://elsewhere.example/archive.zip"_s; },
     "https://elsewhere.example/archive.zip is not a secure address of the update service"},
    {"ArchiveLongerThanOffered",
     [](ContentSite& site) { serveLonger(site, false); },
     "bytes the update service gave; it was stopped there"},
    {"ArchiveLongerThanOfferedWithoutLength",
     [](ContentSite& site) { serveLonger(site, true); },
     "bytes the update service gave; it was stopped there"},
    {"OfferTextTooLong",
     [](ContentSite& site) { answerLonger(site, false); },
     "the update service's answer is longer than 1048576 bytes"},
    {"OfferTextTooLongWithoutLength",
     [](ContentSite& site) { answerLonger(site, true); },
     "the update service's answer is longer than 1048576 bytes"},
    {"ContentNotXml",
     [](ContentSite& site) {
         site.offerArchive(
             u"2.01"_s, {{u"instructions.txt"_s, kNewInstructions}, {u"appdata.xml"_s, "PK\x03\x04 not a document"}});
     },
     "\"appdata.xml\" cannot be read (line 1: "},
    {"StylesheetNotXml",
     [](ContentSite& site) {
         site.offerArchive(u"2.01"_s,
                           {{u"instructions.txt"_s, kNewInstructions}, {u"help/page.xsl"_s, "<xsl:stylesheet>"}});
     },
     "\"help/page.xsl\" cannot be read (line 1: "},
    {"PackedContentNotXml",
     [](ContentSite& site) {
         site.offerArchive(u"2.01"_s,
                           {{u"instructions.txt"_s, kNewInstructions}, {u"outline.xmlc"_s, "not packed at all"}});
     },
     "\"outline.xmlc\" cannot be unpacked"},
};

class RefusedUpdate : public ::testing::TestWithParam<RefusedCase>
{
};

} // namespace

// Whatever step refuses, the outcome must be the same: old instructions, old version, no new files
// and an empty queue.
TEST_P(RefusedUpdate, InstallsNothingAndSaysWhy)
{
    const RefusedCase& c = GetParam();
    ContentSite site;
    c.spoil(site);
    UpdateCheck check;
    check.Populate(UpdateCheck::BuildUpdateTests());

    const QStringList said = checkDownloadInstall(check);

    EXPECT_TRUE(said.join(u'\n').contains(QString::fromUtf8(c.reason))) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.join(u'\n').contains(u"Not installed: "_s));
    EXPECT_EQ(site.instructions(), kOldInstructions);
    // The edition is the folder CNT inside work, so an entry "../x" would have landed here.
    EXPECT_FALSE(QFileInfo::exists(site.machine.path("work") + u"/x"_s));
    EXPECT_FALSE(QFileInfo::exists(site.edition + u"/help"_s));
    EXPECT_EQ(site.installedVersion(), u"2.00"_s);
    EXPECT_FALSE(UpdateCheck::hasQueuedUpdates());
    const QFileInfoList kept = QDir(ContentSite::updates()).entryInfoList(QDir::Files);
    // A leftover partial file may be as long as the offered archive but no longer, which shows
    // that the eight surplus megabytes were not written to disk.
    for (const QFileInfo& file : kept)
        EXPECT_LE(file.size(), site.offer.archive.size()) << file.fileName().toStdString();
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, RefusedUpdate, ::testing::ValuesIn(kRefusedCases), testsupport::CaseName{});

TEST(UpdateCheck, AnArchiveChangedAfterItsDownloadIsNotInstalled)
{
    ContentSite site;
    UpdateCheck check;
    check.Populate(UpdateCheck::BuildUpdateTests());
    check.Check(true, true);
    Download downloader;
    check.DownloadAll(downloader);
    // Downloads are named by product id, a space and the version; the queue refers to them by this
    // file name.
    const QString archive = ContentSite::updates() + u"/CNT 2.01.zip"_s;
    ASSERT_TRUE(QFileInfo::exists(archive));
    // Only the archive is replaced. The queue still holds the hash from the offer, so the install
    // has to compute the checksum again instead of relying on the one made at download.
    makeArchive(archive, {{u"instructions.txt"_s, "planted"}});

    const auto outcomes = installAll(ContentSite::updates());

    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_FALSE(outcomes.first().installed);
    EXPECT_TRUE(outcomes.first().message.contains(u"checksum does not match"_s));
    EXPECT_EQ(site.instructions(), kOldInstructions);
}

// Here the link is already in the edition and the archive holds just a plain file. The entry's
// name looks harmless, so the refusal must come from looking at the folders on disk.
TEST(UpdateCheck, AFileWrittenThroughALinkInTheEditionIsRefused)
{
    ContentSite site;
    const QString outside = site.machine.path("work") + u"/outside"_s;
    QDir().mkpath(outside);
    QFile::link(outside, site.edition + u"/help"_s);
    const QString archive = site.machine.path("work") + u"/through-link.zip"_s;
    makeArchive(archive, {{u"help/cash.htm"_s, "escaped"}});

    const QString refused = WXN8_Update::UpdatePackage::unpack(archive, site.edition);

    EXPECT_TRUE(refused.contains(u"\"help/cash.htm\""_s)) << refused.toStdString();
    EXPECT_TRUE(QDir(outside).isEmpty());
}

// ---- downloads ----

TEST(Download, ResumesAPartialFileFromItsLastByte)
{
    ContentSite site;
    QByteArray whole(1000, '\0');
    // Neighbouring bytes differ, so a byte dropped or doubled where the two parts meet would show
    // in the final comparison.
    for (int i = 0; i < whole.size(); ++i)
        whole[i] = char(i % 251);
    site.service.handle(u"/dl/whole"_s, [&](const Request& request) { return serveFrom(whole, request); });
    const QString destination = site.machine.path("work") + u"/CNT 2.01.zip"_s;
    QFile partial(destination);
    partial.open(QIODevice::WriteOnly);
    partial.write(whole.left(400));
    partial.close();

    Download downloader;
    EXPECT_TRUE(downloader.Go(site.service.address() + u"/dl/whole?offset=#offset#"_s, destination));

    // The file holds 400 bytes and positions count from 1, so the request starts at the last byte
    // already present, and that byte must not end up in the file twice.
    EXPECT_EQ(site.service.requestsTo(u"/dl/whole"_s).first().url.query(), u"offset=400"_s);
    QFile done(destination);
    done.open(QIODevice::ReadOnly);
    EXPECT_EQ(done.readAll(), whole);
}

TEST(Download, AnErrorAnswerOrAShortAnswerIsNoDownload)
{
    ContentSite site;
    site.service.handle(u"/dl/error"_s, [](const Request&) {
        return TestService::Answer{500, "<html>Server error</html>", "text/html", -1};
    });
    site.service.handle(u"/dl/short"_s, [](const Request&) {
        // The headers announce 1000 bytes, but the connection closes after 300.
        return TestService::Answer{200, QByteArray(1000, 'a'), "application/zip", 300};
    });
    const QString destination = site.machine.path("work") + u"/CNT 2.01.zip"_s;
    Download downloader;

    EXPECT_FALSE(downloader.Go(site.service.address() + u"/dl/error"_s, destination));
    EXPECT_EQ(downloader.errorText(), u"HTTP 500"_s);
    // The error page must not be stored as archive content. The size is also 0 when the file does
    // not exist, so either result passes, and the next download to the same destination starts
    // from the beginning.
    EXPECT_EQ(QFileInfo(destination).size(), 0);

    EXPECT_FALSE(downloader.Go(site.service.address() + u"/dl/short"_s, destination));
    EXPECT_TRUE(downloader.ErrorOccurred());
    EXPECT_EQ(QFileInfo(destination).size(), 300) << "the partial file stays for a later resume";
}

TEST(Download, CleaningAProductKeepsOtherProductsWhoseIdBeginsTheSame)
{
    ContentSite site;
    const QString folder = ContentSite::updates();
    for (const char* name : {"CNT 2.00.zip", "CNT 2.01.zip", "CNTX 2.00.zip"}) {
        QFile file(folder + u'/' + QString::fromUtf8(name));
        file.open(QIODevice::WriteOnly);
        // All three entries carry the id CNT, even the one for the CNTX file. That entry can
        // survive only if cleaning goes by the file name, with the id matched as a whole word and
        // not as a prefix.
        WXN8_Update::InstallQueue::append(folder, {QString::fromUtf8(name), u"CNT"_s, u"2.00"_s, sha256("x"), "s"});
    }

    // The last argument names the download to keep; other files of the same product go, together
    // with their queue entries.
    Download::CleanDownloads(folder, u"CNT"_s, folder + u"/CNT 2.01.zip"_s);

    EXPECT_EQ(QDir(folder).entryList({u"*.zip"_s}, QDir::Files), QStringList({u"CNT 2.01.zip"_s, u"CNTX 2.00.zip"_s}));
    QStringList queued;
    for (const auto& update : WXN8_Update::InstallQueue::read(folder))
        queued.append(update.file);
    EXPECT_EQ(queued, QStringList({u"CNT 2.01.zip"_s, u"CNTX 2.00.zip"_s}));
}
