#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

namespace WXN8_SamplePlans {

/** What a GET brought back. */
struct SampleAnswer
{
    /** The server answered (with any status). */
    bool completed = false;
    bool canceled = false;
    int status = 0;
    /** The Content-Length header; -1 without one. */
    qint64 contentLength = -1;
    QByteArray body;
};

/**
 * The HTTP client of the library, given by the host. A request waits with the user interface running, reports
 * the bytes received and stops as soon as `canceled` answers true. It never raises.
 */
class SampleTransport
{
public:
    using Received = std::function<void(qint64 received, qint64 total)>;
    using Canceled = std::function<bool()>;

    virtual ~SampleTransport() = default;
    virtual SampleAnswer get(const QString& url, const Received& received, const Canceled& canceled) = 0;
};

} // namespace WXN8_SamplePlans
