#include "platform/html/SyncWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

namespace platform::html {

namespace {
int g_waiting = 0;
}

bool SyncWait::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    ++g_waiting;
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the wait now and then, so that the deadline is seen when no other event comes.
    QTimer wake;
    wake.start(20);
    bool ok = done();
    while (!ok && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        ok = done();
    }
    --g_waiting;
    return ok;
}

bool SyncWait::isWaiting()
{
    return g_waiting > 0;
}

} // namespace platform::html
