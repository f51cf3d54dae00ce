/*
 * Runs one request through HttpTransfer, passing on the caller's progress and cancel callbacks,
 * and copies the outcome into the sample browser's answer type.
 */
#include "WXN8_App/Helper/SampleTransfer.h"

#include "WXN8_App/Actions/HttpTransfer.h"

namespace WXN8_App {

WXN8_SamplePlans::SampleAnswer
SampleTransfer::get(const QString& url, const Received& received, const Canceled& canceled)
{
    Actions::HttpTransfer transfer;
    transfer.url = url;
    transfer.timeoutMs = m_timeoutMs;
    transfer.canceled = canceled;
    transfer.received = received;
    const Actions::HttpTransfer::Answer answer = transfer.run();
    WXN8_SamplePlans::SampleAnswer result;
    result.canceled = answer.canceled;
    // Completed means that a status came back, not that it was a good one: 404 completes, status 0
    // does not.
    result.completed = !answer.canceled && answer.status != 0;
    result.status = answer.status;
    result.contentLength = answer.contentLength;
    result.body = answer.body;
    return result;
}

} // namespace WXN8_App
