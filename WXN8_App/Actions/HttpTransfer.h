#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace WXN8_App::Actions {

/** One HTTP request, answered while the user interface keeps running. */
struct HttpTransfer
{
    /** The answer: `ok` only for a completed request with a 2xx status. */
    struct Answer
    {
        bool ok = false;
        bool canceled = false;
        int status = 0;
        /** The Content-Type header in lower case, parameters kept ("text/xml; charset=utf-8"). */
        QString contentType;
        /** The Content-Length header; -1 without one. */
        qint64 contentLength = -1;
        QByteArray body;
        /** The content type without its parameters ("text/xml"). */
        QString mediaType() const;
    };

    QString url;
    /** Nothing makes a GET; a body (even empty) makes a POST. */
    std::optional<QByteArray> postData;
    /** The longest pause without data before the request fails. */
    int timeoutMs = 30000;
    /** Asked every 10 ms while the request runs; true aborts it. */
    std::function<bool()> canceled;
    /** Called every 10 ms while the request runs. */
    std::function<void()> tick;
    /** Called as the answer comes in: the bytes received and the total (-1 while unknown). */
    std::function<void(qint64 received, qint64 total)> received;

    /** True for http and https addresses, the only ones a transfer makes. */
    static bool isWebUrl(const QString& url);
    /** Runs the request; redirects are not followed. Never raises. */
    Answer run() const;
};

} // namespace WXN8_App::Actions
