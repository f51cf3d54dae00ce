#pragma once

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <functional>

namespace testsupport {

/**
 * Lets an event loop turn once as the program's own does between events: it waits for more, where
 * QTest::qWaitFor and processEvents() only handle what is there. What waits for the event loop itself (a message
 * after the focus change that ended an edit) runs.
 */
inline void turnEventLoop()
{
    QEventLoop loop;
    // Connected last, the quit comes after what was waiting for the loop to be about to wait.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&loop] {
        loop.quit();
    });
    // A loop kept busy never waits: it gives up at a deadline rather than hang.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

/** Turns the event loop until `done` holds or the deadline has passed; says whether it holds. */
inline bool loopUntil(const std::function<bool()>& done, int deadlineMs = 30000)
{
    const QDeadlineTimer deadline(deadlineMs);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace testsupport
