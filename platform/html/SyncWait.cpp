#include "platform/html/SyncWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

namespace platform::html {

namespace {

int g_waiting = 0;

// Drops what the user does while a wait runs. (The event loop's own filter for user input also holds back
// window-system events that the browser engine needs to answer a hidden page.)
class UserInputBlocker : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return event->spontaneous();
        default:
            return false;
        }
    }
};

} // namespace

bool SyncWait::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    bool ok = done();
    if (ok)
        return true;
    ++g_waiting;
    UserInputBlocker blocker;
    QCoreApplication::instance()->installEventFilter(&blocker);
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the wait every millisecond: the engine hands some answers over on timers that do not wake the loop.
    QTimer wake;
    wake.start(1);
    while (!ok && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ok = done();
    }
    QCoreApplication::instance()->removeEventFilter(&blocker);
    --g_waiting;
    return ok;
}

bool SyncWait::isWaiting()
{
    return g_waiting > 0;
}

} // namespace platform::html
