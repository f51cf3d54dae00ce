#pragma once

#include <QtCore/QByteArray>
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
    /** What went wrong, for the log and the status line ("HTTP 404", "Connection refused"...). */
    QString error;
};

/**
 * Requests to the update service, answered while the user interface keeps running. Redirects are not followed, and an
 * answer longer than its limit is cut off as soon as it shows.
 */
namespace Http {

/** The longest answer read unless the caller says otherwise: the service answers in a few short lines. */
constexpr qint64 kLargestAnswer = 1 << 20;

/** https to any host, or http to this machine's own loopback address (test services). */
bool isAllowedAddress(const QUrl& url);
/** True when `url` is allowed and on the same host and port as `service`. */
bool isSameService(const QUrl& url, const QUrl& service);
HttpAnswer get(const QUrl& url, int timeoutMs = 60000, qint64 maxBytes = kLargestAnswer);
/** Posts a form (application/x-www-form-urlencoded) whose values the caller has percent-encoded. */
HttpAnswer postForm(const QUrl& url, const QByteArray& form, int timeoutMs = 60000, qint64 maxBytes = kLargestAnswer);

} // namespace Http
} // namespace WXN8_Update
