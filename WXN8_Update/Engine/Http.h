#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace WXN8_Update {

/** One answer of a synchronous request: `ok` only for a completed request with a 2xx status. */
struct HttpAnswer
{
    bool ok = false;
    int status = 0;
    QByteArray body;
    /** True when the answer was longer than the caller's limit; it was not read to its end. */
    bool tooLarge = false;
    /** True when the whole answer had not come by the time limit; the request was ended there. */
    bool timedOut = false;
    /** True when the request was stopped from outside (HttpStop) before its answer came. */
    bool stopped = false;
    /** What went wrong, for the log and the status line ("HTTP 404", "Connection refused"...). */
    QString error;
};

/** Ends the requests that wait on it at once, and any that start before reset(): they fail as stopped. */
class HttpStop : public QObject
{
    Q_OBJECT

public:
    void stop();
    void reset() { m_stopped = false; }
    bool isStopped() const { return m_stopped; }

signals:
    void stopped();

private:
    bool m_stopped = false;
};

/**
 * Requests to the update service, answered while the user interface keeps running. Redirects are not followed, an
 * answer longer than its limit is cut off as soon as it shows, and a request ends at its time limit however slowly
 * its answer keeps coming.
 */
namespace Http {

/** The longest answer read unless the caller says otherwise: the service answers in a few short lines. */
constexpr qint64 kLargestAnswer = 1 << 20;

/** https to any host, or http to this machine's own loopback address (test services). */
bool isAllowedAddress(const QUrl& url);
/** True when `url` is allowed and on the same host and port as `service`. */
bool isSameService(const QUrl& url, const QUrl& service);
/** A request's whole time limit unless the caller says otherwise. */
constexpr int kTimeLimitMs = 60000;

HttpAnswer
get(const QUrl& url, int timeoutMs = kTimeLimitMs, qint64 maxBytes = kLargestAnswer, const HttpStop* stop = nullptr);
/** Posts a form (application/x-www-form-urlencoded) whose values the caller has percent-encoded. */
HttpAnswer postForm(const QUrl& url,
                    const QByteArray& form,
                    int timeoutMs = kTimeLimitMs,
                    qint64 maxBytes = kLargestAnswer,
                    const HttpStop* stop = nullptr);

} // namespace Http
} // namespace WXN8_Update
