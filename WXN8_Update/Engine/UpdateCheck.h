#pragma once

#include "WXN8_Update/Engine/Http.h"
#include "WXN8_Update/Engine/TestResult.h"
#include "WXN8_Update/Engine/UpdateTest.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

namespace WXN8_Update {

class Download;

/** One row of the product list as the window shows it. */
struct ProductRow
{
    QString id;
    QString Product;
    QString YourVersion;
    QString LatestVersion;
    QString Size;
    QString Status;
};

/**
 * The installed editions to check, their rows, and the passes over them: the check pass (each edition at most once a
 * day unless forced) and the download loop, which verifies every download before it queues it for installing.
 */
class UpdateCheck : public QObject
{
    Q_OBJECT

public:
    explicit UpdateCheck(QObject* parent = nullptr);

    /** One test per registered edition (a root template) that names an update address, in registry order. */
    static QList<UpdateTest> BuildUpdateTests();
    /** Keeps the products and shows one row each. */
    void Populate(const QList<UpdateTest>& ProductInfo);

    const QList<UpdateTest>& products() const { return m_products; }
    const QList<ProductRow>& rows() const { return m_rows; }
    /** The answers of the latest check pass. */
    const QList<TestResult>& Results() const { return m_results; }
    QString CurrentDownloadID() const { return m_currentDownload; }

    /** The check pass; `autoEnabled` is sent to the service. Stop() ends it at once. */
    void Check(bool ForceTest, bool autoEnabled);
    /** Ends a check pass that is waiting on the service; its rows stay as they were. */
    void Stop() { m_stop.stop(); }
    /**
     * Downloads the offers of the latest pass into the updates folder, verifies each and queues it; `closing` is
     * asked after a failed download whether the user asked to close.
     */
    void DownloadAll(Download& downloader, const std::function<bool()>& closing = {});
    /** True when the install queue holds an update. */
    static bool hasQueuedUpdates();

signals:
    void rowChanged(const QString& id);

private:
    ProductRow* row(const QString& id);
    void setRow(const QString& id, const std::function<void(ProductRow&)>& change);
    /** Verifies a complete download and queues it; the refusal to show otherwise (the file is then deleted). */
    QString queueVerified(const QString& folder, const QString& file, const TestResult& result);

    HttpStop m_stop;
    QList<UpdateTest> m_products;
    QList<ProductRow> m_rows;
    QList<TestResult> m_results;
    QString m_currentDownload;
};

} // namespace WXN8_Update
