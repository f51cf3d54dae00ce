#pragma once

#include "WXN8_SamplePlans/SampleTransport.h"

namespace WXN8_App {

/** The sample browser's HTTP client: the program's transfer, with the bytes received reported as they come. */
class SampleTransfer : public WXN8_SamplePlans::SampleTransport
{
public:
    WXN8_SamplePlans::SampleAnswer get(const QString& url, const Received& received, const Canceled& canceled) override;

    /** The longest wait without data before a request fails (30 s unless set). */
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

private:
    int m_timeoutMs = 30000;
};

} // namespace WXN8_App
