/*
 * Keeps a local copy of the sample index and fetches sample files, with the shared transport for
 * requests and PathManager for the places on disk. Init comes first, since it sets the address,
 * edition and folder choice that the other steps read. DownloadIndex only stores the index;
 * LoadCachedIndex then reads it back, replaces the samples and takes over the modification id that
 * the next request sends. Failed requests come back as enum values, while a sample file that
 * cannot be written is raised.
 */
#include "WXN8_SamplePlans/SampleCache.h"

#include "WXN8_SamplePlans/SampleLibrary.h"

#include "common/SpecialFolder.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>
#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {

namespace {

Q_LOGGING_CATEGORY(lcCache, "wxn8.samples.cache")

const QString kIndexFile = u"sampleplans.xml"_s;

// QSaveFile writes to a temporary file and renames it over path in commit, so a failed or short
// write leaves the previous file whole.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

SampleCache::SampleCache() : m_samples(std::make_shared<SampleCollection>()) {}

void SampleCache::Init(const QString& LocalSamplesPath,
                       const QString& CommonSamplesPath,
                       const QString& Edition,
                       const QString& SamplesURL)
{
    m_serviceUrl = SamplesURL;
    m_paths.LocalSamplesPath = LocalSamplesPath;
    m_paths.CommonSamplesPath = CommonSamplesPath;
    m_edition = Edition;
    bool common = false;
    // localOnly reads m_serviceUrl, so the address has to be set above. The edition is checked
    // because it becomes a folder name in the probed path.
    if (!localOnly() && isSafeEditionId(Edition)) {
        try {
            const QString shared = common::SpecialFolder::FolderPath(common::SpecialFolder::CommonAppData) +
                                   u"/Quendral Software/8.0/"_s + Edition + u"/Samples/"_s + kIndexFile;
            common = QFileInfo::exists(shared) && PathManager::CanWrite(shared);
        } catch (const com::ComError&) {
            common = false;
        }
    }
    // The all-users folder is chosen only when the shared index already exists and is writable; a
    // missing index, a fault or an empty service address leaves the per-user one.
    m_paths.UseLocalSamples = !common;
}

QString SampleCache::indexRequestUrl() const
{
    const QString separator = m_serviceUrl.contains(u'?') ? u"&"_s : u"?"_s;
    // Encoding keeps a character such as "&" in the id from splitting the query. With id "a&b", an
    // address ending in "?x=1" gains "&ModifiedID=a%26b".
    return m_serviceUrl + separator + u"ModifiedID="_s + QString::fromLatin1(QUrl::toPercentEncoding(m_modifiedId));
}

SampleCache::IndexDownload SampleCache::DownloadIndex()
{
    const std::shared_ptr<SampleTransport> transport = SampleLibrary::transport();
    if (!transport || localOnly())
        return IndexDownload::Failed;
    const SampleAnswer answer = transport->get(indexRequestUrl(), {}, {});
    if (!answer.completed || answer.status != 200) {
        qCInfo(lcCache) << "index request failed, status" << answer.status;
        return IndexDownload::Failed;
    }
    platform::xml::XmlDocument document;
    if (!document.loadBytes(answer.body) || document.documentElement().isNull())
        return IndexDownload::Failed;
    // Tested before the write, because this answer only says that the cached index still holds and
    // would otherwise overwrite it.
    if (document.documentElement().attribute(u"usecache"_s) == u"-1"_s)
        return IndexDownload::Current;
    try {
        if (writeWhole(m_paths.WritePath(m_edition, kIndexFile), document.toBytes()))
            return IndexDownload::Stored;
    } catch (const com::ComError& error) {
        qCInfo(lcCache).noquote() << "index not stored:" << error.description();
    }
    return IndexDownload::NotWritten;
}

bool SampleCache::LoadCachedIndex()
{
    const QString path = m_paths.FindExisting(m_edition, kIndexFile);
    if (path.isEmpty())
        return false;
    platform::xml::XmlDocument document;
    if (!document.load(path) || document.documentElement().isNull())
        return false;
    // LoadIndex may raise, so the members are assigned only after it returns and the earlier
    // samples survive a faulty index.
    SampleIndex index = LoadIndex(document.documentElement());
    m_modifiedId = index.modifiedId;
    m_samples = index.samples;
    EnsureSampleFolders();
    return true;
}

void SampleCache::EnsureSampleFolders()
{
    for (qsizetype i = 1; i <= m_samples->count(); ++i) {
        const auto& sample = m_samples->item(QVariant(qint32(i)));
        // Caught for each sample, so that one folder that cannot be made does not keep the others
        // from being made.
        try {
            PathManager::CreateFolderTree(m_paths.WritePath(sample->EditionID, QString()));
        } catch (const com::ComError& error) {
            qCInfo(lcCache).noquote() << "no folder for" << sample->key << error.description();
        }
    }
}

SampleCache::FileDownload SampleCache::DownloadFile(const QString& url,
                                                     const QString& destination,
                                                     qint64 expectedSize,
                                                     const SampleTransport::Received& received,
                                                     const SampleTransport::Canceled& canceled)
{
    const std::shared_ptr<SampleTransport> transport = SampleLibrary::transport();
    if (!transport)
        return FileDownload::Failed;
    const SampleAnswer answer = transport->get(url, received, canceled);
    if (answer.canceled)
        return FileDownload::Canceled;
    const qint64 size = answer.body.size();
    // A Content-Length of -1 or an expected size of 0 leaves nothing to compare with. With
    // expectedSize 1000, a body of 990 bytes is refused even when Content-Length also says 990.
    if (!answer.completed || answer.status != 200 || (answer.contentLength >= 0 && answer.contentLength != size) ||
        (expectedSize != 0 && expectedSize != size)) {
        qCInfo(lcCache).noquote() << "download of" << url << "refused: status" << answer.status << "bytes" << size
                                  << "expected" << expectedSize;
        return FileDownload::Failed;
    }
    if (!writeWhole(destination, answer.body))
        com::raise(com::ComError::PermissionDenied, u"WXN8_SamplePlans"_s,
                   u"The sample file %1 cannot be written."_s.arg(destination));
    return FileDownload::Done;
}

std::shared_ptr<clsSamplePlan> SampleCache::sample(const QString& key) const
{
    if (!m_samples->contains(key))
        return nullptr;
    return m_samples->item(key);
}

} // namespace WXN8_SamplePlans
