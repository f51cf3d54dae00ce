/*
 * Makes GET and POST requests that look synchronous to the caller while a nested event loop keeps
 * handling events. Both public calls go through run, which checks the address, collects the body
 * as it arrives and turns the outcome into one HttpAnswer. Three things can abort a request early:
 * the size limit, the time limit and an HttpStop. Each leaves its own flag, and the final error
 * text is chosen from those flags before the reply is asked.
 */
#include "WXN8_Update/Engine/Http.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

using namespace Qt::StringLiterals;

namespace WXN8_Update::Http {

namespace {

// What the network layer holds for a reader that has not caught up.
constexpr qint64 kReadBuffer = 256 * 1024;

bool isLoopback(const QString& host)
{
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

HttpAnswer run(const QUrl& url, const QByteArray* form, int timeoutMs, qint64 maxBytes, const HttpStop* stop)
{
    HttpAnswer answer;
    if (!isAllowedAddress(url)) {
        answer.error = u"address not allowed"_s;
        return answer;
    }
    // A stop made earlier has already sent its signal, so the connection below would miss it; the
    // flag catches that case.
    if (stop && stop->isStopped()) {
        answer.stopped = true;
        answer.error = u"stopped"_s;
        return answer;
    }
    static QNetworkAccessManager* network = new QNetworkAccessManager();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply;
    if (form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
        reply.reset(network->post(request, *form));
    } else {
        reply.reset(network->get(request));
    }
    // Read as it arrives, so that an answer past the limit is dropped before it fills the memory.
    const auto receive = [&] {
        if (answer.tooLarge)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // An announced length is refused before its body is read. Without one the running sum
        // decides: with a limit of 1,048,576, a body of 1,000,000 and 100,000 bytes waiting, the
        // answer is dropped.
        if ((length.isValid() && length.toLongLong() > maxBytes) ||
            answer.body.size() + reply->bytesAvailable() > maxBytes) {
            answer.tooLarge = true;
            answer.body.clear();
            reply->abort();
            return;
        }
        answer.body += reply->readAll();
    };
    reply->setReadBufferSize(kReadBuffer);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, receive);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout waits only on silence: a service that sends a byte now and then is ended here.
    QTimer limit;
    limit.setSingleShot(true);
    // The flag is set before the abort, because the abort finishes the reply and the code after
    // the loop must already know why.
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        answer.timedOut = true;
        reply->abort();
    });
    if (stop) {
        // Tied to the loop, so the connection ends with this request: the HttpStop may live longer
        // than the locals captured here.
        QObject::connect(stop, &HttpStop::stopped, &loop, [&] {
            answer.stopped = true;
            reply->abort();
        });
    }
    if (!reply->isFinished()) {
        limit.start(timeoutMs);
        loop.exec();
    }
    // An ended request has nothing more to read.
    if (!answer.stopped && !answer.timedOut)
        receive();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Our own flags are asked first, since an abort also leaves an error in the reply. Qt reports
    // a 404 as an error too; the test for status 0 leaves it to the later branch, which gives
    // "HTTP 404".
    if (answer.stopped)
        answer.error = u"stopped"_s;
    else if (answer.timedOut)
        answer.error = u"no answer within "_s + QString::number(timeoutMs) + u" ms"_s;
    else if (answer.tooLarge)
        answer.error = u"the answer is longer than "_s + QString::number(maxBytes) + u" bytes"_s;
    else if (reply->error() != QNetworkReply::NoError && answer.status == 0)
        answer.error = reply->errorString();
    else if (answer.status < 200 || answer.status > 299)
        answer.error = u"HTTP "_s + QString::number(answer.status);
    else
        answer.ok = true;
    return answer;
}

} // namespace

bool isAllowedAddress(const QUrl& url)
{
    // An address that carries a user name or password is refused whatever its scheme.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == u"https"_s)
        return true;
    return url.scheme() == u"http"_s && isLoopback(url.host());
}

bool isSameService(const QUrl& url, const QUrl& service)
{
    // The port is -1 when the address names none, so an https address with an explicit 443 does
    // not match one without a port.
    return isAllowedAddress(url) && isAllowedAddress(service) && url.scheme() == service.scheme() &&
           url.host().compare(service.host(), Qt::CaseInsensitive) == 0 && url.port() == service.port();
}

HttpAnswer get(const QUrl& url, int timeoutMs, qint64 maxBytes, const HttpStop* stop)
{
    return run(url, nullptr, timeoutMs, maxBytes, stop);
}

HttpAnswer postForm(const QUrl& url, const QByteArray& form, int timeoutMs, qint64 maxBytes, const HttpStop* stop)
{
    // The pointer selects POST, so even an empty form is posted. It stays valid because run
    // returns only after the request has ended.
    return run(url, &form, timeoutMs, maxBytes, stop);
}

} // namespace WXN8_Update::Http

namespace WXN8_Update {

void HttpStop::stop()
{
    // The signal ends requests already waiting; the flag, set first, refuses those that start
    // before reset.
    m_stopped = true;
    emit stopped();
}

} // namespace WXN8_Update
