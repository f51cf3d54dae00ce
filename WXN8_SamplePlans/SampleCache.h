#pragma once

#include "WXN8_SamplePlans/PathManager.h"
#include "WXN8_SamplePlans/SampleTransport.h"
#include "WXN8_SamplePlans/clsSamplePlan.h"

#include <QtCore/QString>

#include <memory>

namespace WXN8_SamplePlans {

/**
 * The browser's samples and their cache: the folders of an edition, the service address, the loaded index and its
 * modification id; fetching the index and the samples' files. It asks nothing of the user.
 */
class SampleCache
{
public:
    enum class IndexDownload { Stored, Current, Failed, NotWritten };
    enum class FileDownload { Done, Failed, Canceled };

    SampleCache();

    /** Keeps the folders, edition and address and chooses the folder written (the all-users one when it may be). */
    void Init(const QString& LocalSamplesPath,
              const QString& CommonSamplesPath,
              const QString& Edition,
              const QString& SamplesURL);

    /** The service address with "ModifiedID" and the current modification id added to its query. */
    QString indexRequestUrl() const;
    /** Fetches the index; a new one is stored in the written folder, one that says "use the cache" is not. */
    IndexDownload DownloadIndex();
    /**
     * Loads the cached index of the edition in place of the loaded samples and makes every sample's folder; false
     * (and nothing changed) when there is no cached index or it is not well-formed. Index faults are raised.
     */
    bool LoadCachedIndex();
    void EnsureSampleFolders();
    /**
     * Fetches `url` into `destination`. Only a complete answer counts: status 200, as long as its Content-Length
     * and, when `expectedSize` is not 0, as long as that. The file at `destination` is replaced only then.
     * Raises 70 when the destination cannot be written.
     */
    FileDownload DownloadFile(const QString& url,
                              const QString& destination,
                              qint64 expectedSize,
                              const SampleTransport::Received& received = {},
                              const SampleTransport::Canceled& canceled = {});

    bool localOnly() const { return m_serviceUrl.isEmpty(); }
    QString edition() const { return m_edition; }
    QString serviceUrl() const { return m_serviceUrl; }
    QString modifiedId() const { return m_modifiedId; }
    const PathManager& paths() const { return m_paths; }
    /** The loaded samples, never null. */
    std::shared_ptr<SampleCollection> samples() const { return m_samples; }
    std::shared_ptr<clsSamplePlan> sample(const QString& key) const;

private:
    PathManager m_paths;
    QString m_edition;
    QString m_serviceUrl;
    QString m_modifiedId;
    std::shared_ptr<SampleCollection> m_samples;
};

} // namespace WXN8_SamplePlans
