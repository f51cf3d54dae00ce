#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

namespace WXN8_Update {

/**
 * Waits, without blocking the event loop, for another process to end: `finished(true)` once it has ended,
 * `finished(false)` when it still runs at the time limit.
 */
class ProgramEndWait : public QObject
{
    Q_OBJECT

public:
    explicit ProgramEndWait(QObject* parent = nullptr);

    /** Starts waiting for `pid`; a process that does not run finishes the wait at once. */
    void start(qint64 pid, int limitMs);
    /** Ends the wait without `finished`. */
    void stop();
    bool isWaiting() const { return m_poll.isActive(); }

    /** True while the process runs; an ended process that its parent has not yet reaped counts as ended. */
    static bool isRunning(qint64 pid);

signals:
    void finished(bool ended);

private:
    void poll();

    QTimer m_poll;
    QDeadlineTimer m_deadline;
    qint64 m_pid = 0;
};

} // namespace WXN8_Update
