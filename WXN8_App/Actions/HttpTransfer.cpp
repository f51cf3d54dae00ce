/*
 * Makes one web request and waits for it in a nested event loop, so the caller gets a finished
 * answer while other events, user input included, are still handled. A repeating timer polls for
 * cancellation and calls tick, and the reply's finished signal ends the loop. Only then are
 * status, headers and body read; a canceled run leaves them at their defaults.
 */
#include "WXN8_App/Actions/HttpTransfer.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace WXN8_App::Actions {

namespace {

constexpr int kPollMs = 10;

} // namespace

QString HttpTransfer::Answer::mediaType() const
{
    return contentType.section(QLatin1Char(';'), 0, 0).trimmed();
}

bool HttpTransfer::isWebUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty()
        && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

HttpTransfer::Answer HttpTransfer::run() const
{
    Answer answer;
    if (!isWebUrl(url))
        return answer;
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // A redirect is a failure: it could lead to a host or scheme that is not allowed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = postData ? manager.post(request, *postData) : manager.get(request);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (canceled && canceled()) {
            answer.canceled = true;
            // abort() makes the reply emit finished, which quits the loop, so no separate quit is
            // needed.
            reply->abort();
            return;
        }
        if (tick)
            tick();
    });
    if (received)
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, received);
    poll.start();
    // A reply that has already finished sends no further signal, and entering the loop would then
    // wait without end.
    if (!reply->isFinished())
        loop.exec();
    poll.stop();
    if (!answer.canceled) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        answer.contentLength = length.isValid() ? length.toLongLong() : -1;
        answer.body = reply->readAll();
        // Both tests are needed: an unfollowed redirect can end without a network error, yet its
        // status 302 lies outside 200 to 299.
        answer.ok = reply->error() == QNetworkReply::NoError && answer.status >= 200 && answer.status < 300;
    }
    delete reply;
    return answer;
}

} // namespace WXN8_App::Actions
