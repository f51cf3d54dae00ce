#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class QNetworkReply;

namespace WXN8_Update {

/**
 * One download at a time, continued where an earlier one stopped: every "#offset#" of the address becomes the
 * 1-based byte to start from (the last byte on disk, which is received again), and the answer is written over it.
 * Only a 200 or 206 answer is written. The window stays responsive while it runs.
 */
class Download : public QObject
{
    Q_OBJECT

public:
    explicit Download(QObject* parent = nullptr);

    bool StopASAP() const { return m_stop; }
    bool ErrorOccurred() const { return m_error; }
    /** What went wrong in the last Go ("HTTP 404", a network error...). */
    QString errorText() const { return m_errorText; }

    /**
     * Runs one download to its end; true when the whole answer was written. With `DeclaredSize` not negative, the
     * file never grows past it: an answer that announces or sends more is stopped there and fails.
     */
    bool Go(const QString& SourceURL, const QString& DestFile, qint64 DeclaredSize = -1);
    /** Stops the running download before its next chunk; the partial file stays for a later resume. */
    void Cancel();
    /**
     * Deletes the product's files ("<EditionID> " and anything) in `Folder` but `ExcludeFile`, with their lines
     * in the install queue.
     */
    static void CleanDownloads(const QString& Folder, const QString& EditionID, const QString& ExcludeFile);

signals:
    void UpdateProgress(int PercentFinished);

private:
    void fail(const QString& text);

    QNetworkReply* m_reply = nullptr;
    bool m_stop = false;
    bool m_error = false;
    QString m_errorText;
};

} // namespace WXN8_Update
