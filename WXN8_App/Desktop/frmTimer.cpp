/*
 * Turns the ticks of a QTimer into a count of elapsed seconds, which is kept apart from the target
 * so that a new interval leaves it alone.
 */
#include "WXN8_App/Desktop/frmTimer.h"

#include "platform/com/Clock.h"

namespace WXN8_App::Desktop {

namespace {

qint64 clockMs()
{
    return com::Clock::now().toMSecsSinceEpoch();
}

} // namespace

frmTimer::frmTimer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("frmTimer"));
    m_timer.setObjectName(QStringLiteral("Timer"));
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &frmTimer::Timer_Timer);
}

void frmTimer::setInterval(qint16 minutes)
{
    if (minutes <= 0) {
        m_timer.stop();
        m_target = 0;
        return;
    }
    m_target = qint32(qMin(minutes, MaxInterval)) * 60;
    // A timer already running keeps its last tick, so time not yet counted is not lost.
    if (!m_timer.isActive()) {
        m_lastTickMs = clockMs();
        m_timer.start();
    }
}

void frmTimer::Timer_Timer()
{
    if (!m_timer.isActive())
        return;
    const qint64 now = clockMs();
    // A clock set back counts nothing and starts counting again from the new time.
    if (now < m_lastTickMs)
        m_lastTickMs = now;
    const qint64 seconds = (now - m_lastTickMs) / 1000;
    if (seconds <= 0)
        return;
    // Only whole seconds are taken: 2700 ms counts 2 and leaves 700 ms for the next tick.
    m_lastTickMs += seconds * 1000;
    // Capped at the target, so a long delay fires once.
    m_count = qint32(qMin<qint64>(qint64(m_count) + seconds, m_target));
    if (m_count >= m_target) {
        m_count = 0;
        emit TimerFired();
    }
}

} // namespace WXN8_App::Desktop
