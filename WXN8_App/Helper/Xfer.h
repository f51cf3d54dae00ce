#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace WXN8_App {

/**
 * The program's small HTTP client: one GET or POST per call, the answer as an XML element (Go) or typed by its
 * content type (Go2). The call waits with the user interface running, reports a creeping figure to `Progress`
 * (reached by member name: Start, Finish, Canceled, PercentFinished) and stops when it reports Canceled. Only
 * http and https addresses are requested; a status outside 2xx, a refused address, a time-out or a cancel give
 * no answer. Nothing is raised.
 */
class Xfer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Progress READ Progress WRITE setProgress)
public:
    explicit Xfer(QObject* parent = nullptr);

    /** The answer's document element; Nothing when there is none or it is not XML. Shows the wait cursor. */
    Q_INVOKABLE QVariant Go(const QString& URL, const QVariant& PostData = QVariant());
    /** XML content: the document element; "text/html": the text; anything else: the bytes; Empty on failure. */
    Q_INVOKABLE QVariant Go2(const QString& URL, const QVariant& PostData = QVariant());

    QObject* Progress() const { return m_progress; }
    void setProgress(QObject* progress) { m_progress = progress; }
    /** The longest wait without data before a request fails (30 s unless set). */
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

    /** The creeping figure after `passes` polls, in percent: 1 before the first, towards 100. */
    static qint16 percentAfter(int passes);

private:
    struct Result;
    Result request(const QString& url, const QVariant& postData);
    void progressCall(const QString& member);

    QPointer<QObject> m_progress;
    int m_timeoutMs = 30000;
};

} // namespace WXN8_App
