/*
 * Finds the installed editions that name an update address, asks the service about each, then
 * downloads, verifies and queues what it offers. Populate turns the tests into rows, and Check
 * must run before DownloadAll, because the offers it leaves in m_results are all that the download
 * loop works on. The edition's id ties test, row and answer together. Both passes hand a
 * full-sized archive to queueVerified, the one place here that adds to the install queue.
 */
#include "WXN8_Update/Engine/UpdateCheck.h"

#include "WXN8_Update/Engine/Download.h"
#include "WXN8_Update/Engine/InstallQueue.h"
#include "WXN8_Update/Engine/UpdatePackage.h"
#include "WXN8_Update/Engine/UpdateSettings.h"
#include "WXN8_Update/Engine/UpdateTexts.h"
#include "WXN8_Update/Engine/Versions.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "platform/com/Clock.h"
#include "platform/com/ComError.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace WXN8_Update {

namespace {

// An edition without application resources or an address, or whose resources raise on reading,
// gives an empty string; BuildUpdateTests then leaves it out and goes on with the others.
QString updateAddress(const WXN8_Template::Template& edition)
{
    try {
        const auto application = edition.Resources(u"application"_s);
        if (!application || application->Item(u"url_update"_s).isNull())
            return QString();
        return application->ItemValue(u"url_update"_s).toString().trimmed();
    } catch (const com::ComError&) {
        return QString();
    }
}

// Keeps a value from breaking the address it is put into: "8 b&2" becomes "8%20b%262". The result
// is pure ASCII, so fromLatin1 loses nothing.
QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

UpdateCheck::UpdateCheck(QObject* parent) : QObject(parent) {}

QList<UpdateTest> UpdateCheck::BuildUpdateTests()
{
    QList<UpdateTest> tests;
    auto& global = WXN8_Template::GlobalTemplates::instance();
    global.InitTemplates();
    const auto templates = global.Templates();
    if (!templates)
        return tests;
    for (const auto& edition : templates->items()) {
        if (!edition || edition->ID() != edition->EditionID())
            continue;
        UpdateTest test;
        test.id = edition->ID();
        test.EditionID = edition->EditionID();
        test.Version = edition->GetSetting(false, u"Version"_s, QString());
        test.ProductName = edition->ProductName();
        test.URL = updateAddress(*edition);
        if (test.URL.isEmpty())
            continue;
        test.URL.replace(u"#version#"_s, encoded(test.Version)).replace(u"#editionid#"_s, encoded(test.EditionID));
        tests.append(test);
    }
    return tests;
}

// Old answers are dropped with the old rows, so DownloadAll cannot fetch an offer for a product no
// longer listed. No rowChanged is emitted here.
void UpdateCheck::Populate(const QList<UpdateTest>& ProductInfo)
{
    m_products = ProductInfo;
    m_rows.clear();
    for (const UpdateTest& test : m_products)
        m_rows.append({test.id, test.ProductName, test.Version, QString(), QString(), QString()});
    m_results.clear();
}

ProductRow* UpdateCheck::row(const QString& id)
{
    for (ProductRow& candidate : m_rows) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

// Runs `change` before the signal, so listeners see the finished row. For an unknown id neither
// happens, which matters in Check: its change also verifies and queues the archive.
void UpdateCheck::setRow(const QString& id, const std::function<void(ProductRow&)>& change)
{
    if (ProductRow* found = row(id)) {
        change(*found);
        emit rowChanged(id);
    }
}

void UpdateCheck::Check(bool ForceTest, bool autoEnabled)
{
    m_results.clear();
    // Clears an earlier Stop(), which would otherwise end this pass at its first edition.
    m_stop.reset();
    const QString folder = UpdateSettings::updatesFolder();
    const QDateTime now = com::Clock::now();
    for (UpdateTest& test : m_products) {
        // LastTest is set only by a successful check, so a failed one is retried in the next pass.
        // Checked on Monday at 10:00, an edition is skipped on Tuesday at 9:00 and asked again at
        // 11:00. A skipped edition adds no result, so DownloadAll has nothing for it.
        if (!ForceTest && test.LastTest.isValid() && test.LastTest.addDays(1) >= now)
            continue;
        TestResult result;
        QString failure;
        try {
            result = test.DoTest({{u"AutoEnabled"_s, autoEnabled ? u"-1"_s : u"0"_s}}, &m_stop);
        } catch (const com::ComError& error) {
            failure = error.description();
        }
        // Must come before the failure is shown: a stopped request also raises, and its text would
        // overwrite the row.
        if (m_stop.isStopped())
            break;
        if (!failure.isEmpty()) {
            // An offer that cannot be trusted says why, and so does a service that gave no answer; an answer that
            // cannot be read says only that the check failed.
            const bool told = UpdateTexts::isRefusal(failure) || UpdateTexts::isCheckFailure(failure);
            setRow(test.id, [&](ProductRow& r) {
                r.Size = UpdateTexts::text(u"na"_s);
                r.Status = told ? failure : UpdateTexts::text(u"unknown"_s);
            });
            continue;
        }
        // An offer that is not newer than the installed version is swapped for a fresh result,
        // whose Available is false, so it is shown as up to date and not downloaded.
        if (result.Available && !Versions::isNewer(result.Version, test.Version)) {
            result = TestResult();
            result.id = test.id;
            result.Message = UpdateTexts::text(u"uptodate"_s);
        }
        m_results.append(result);
        TestResult& kept = m_results.last();
        setRow(test.id, [&](ProductRow& r) {
            r.LatestVersion = kept.Version;
            if (!kept.Available) {
                r.LatestVersion = r.YourVersion;
                r.Size = UpdateTexts::text(u"na"_s);
                r.Status = kept.Message;
                return;
            }
            r.Size = kept.SizeInMB();
            const QString file = InstallQueue::archiveName(kept.id, kept.Version);
            const qint64 length = folder.isEmpty() ? 0 : QFileInfo(folder + u'/' + file).size();
            // A full-sized archive from an earlier run is verified again and queued without a new
            // download; clearing Available makes DownloadAll pass it by. If it is refused,
            // queueVerified has deleted it, and since its length is not below Size the row falls
            // through to "preparing".
            if (length == kept.Size && queueVerified(folder, file, kept).isEmpty()) {
                r.Status = UpdateTexts::text(u"done"_s);
                kept.Available = false;
            } else if (length > 0 && length < kept.Size) {
                // A partial file shows how far it got: 300 of 1200 bytes gives 25. A length above
                // 0 and below Size also rules out dividing by zero.
                r.Status = UpdateTexts::text(u"downloading"_s)
                               .replace(u"[percent]"_s, QString::number(qRound64(double(length) * 100.0 / kept.Size)));
            } else {
                r.Status = UpdateTexts::text(u"preparing"_s);
            }
        });
    }
}

QString UpdateCheck::queueVerified(const QString& folder, const QString& file, const TestResult& result)
{
    const QString path = folder + u'/' + file;
    const QString refused =
        UpdatePackage::verify(path, result.id, result.Version, result.Sha256, result.Signature, result.Size);
    if (!refused.isEmpty()) {
        // The file and its queue lines go together, so the queue keeps no line for a deleted
        // archive and a later pass does not take the bad file for a finished one.
        QFile::remove(path);
        InstallQueue::removeLines(folder, file);
        return refused;
    }
    InstallQueue::append(folder, {file, result.id, result.Version, result.Sha256, result.Signature});
    return QString();
}

void UpdateCheck::DownloadAll(Download& downloader, const std::function<bool()>& closing)
{
    const QString folder = UpdateSettings::updatesFolder();
    if (folder.isEmpty())
        return;
    // The signal carries only a percentage, so the row is found through m_currentDownload. The
    // connection is cut at the end of the loop; otherwise each further call would add another
    // handler.
    const auto progress = connect(&downloader, &Download::UpdateProgress, this, [this](int percent) {
        setRow(m_currentDownload, [&](ProductRow& r) {
            r.Status = UpdateTexts::text(u"downloading"_s).replace(u"[percent]"_s, QString::number(percent));
        });
    });
    // Copies: a row's change may run the event loop, and with it another pass.
    const QList<TestResult> results = m_results;
    for (const TestResult& result : results) {
        if (!result.Available)
            continue;
        setRow(result.id, [](ProductRow& r) { r.Status = UpdateTexts::text(u"starting"_s); });
        m_currentDownload = result.id;
        const QString file = InstallQueue::archiveName(result.id, result.Version);
        const QString destination = folder + u'/' + file;
        Download::CleanDownloads(folder, result.id, result.AutoResume ? destination : QString());
        if (downloader.Go(result.URL, destination, result.Size)) {
            const QString refused = queueVerified(folder, file, result);
            setRow(result.id,
                   [&](ProductRow& r) { r.Status = refused.isEmpty() ? UpdateTexts::text(u"done"_s) : refused; });
            continue;
        }
        // Cancelling ends the whole loop, so later offers keep the status they had, while any
        // other failure marks its own row and moves on to the next offer.
        if (downloader.StopASAP() || (closing && closing())) {
            setRow(result.id, [](ProductRow& r) { r.Status = UpdateTexts::text(u"canceled"_s); });
            break;
        }
        // A download the service got wrong says so; a failed connection says only that.
        const QString failure = downloader.errorText();
        setRow(result.id, [&](ProductRow& r) {
            r.Status = UpdateTexts::isRefusal(failure) ? failure : UpdateTexts::text(u"unknown"_s);
        });
    }
    m_currentDownload.clear();
    disconnect(progress);
}

bool UpdateCheck::hasQueuedUpdates()
{
    const QString folder = UpdateSettings::updatesFolder();
    return !folder.isEmpty() && !InstallQueue::read(folder).isEmpty();
}

} // namespace WXN8_Update
