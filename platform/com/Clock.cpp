/*
 * Answers "now" from one atomic pointer: the installed clock if there is one, otherwise the system
 * time. FakeClock installs itself on construction and restores its predecessor on destruction.
 */
#include "platform/com/Clock.h"
#include "platform/com/FakeClock.h"

#include <atomic>

namespace com {

namespace {
std::atomic<Clock*> g_clock{nullptr};
}

QDateTime Clock::now()
{
    if (Clock* clock = g_clock.load(std::memory_order_acquire))
        return clock->current();
    return QDateTime::currentDateTime();
}

double Clock::secondsSinceMidnight()
{
    const QTime time = now().time();
    return time.msecsSinceStartOfDay() / 1000.0;
}

Clock* Clock::install(Clock* clock)
{
    return g_clock.exchange(clock, std::memory_order_acq_rel);
}

FakeClock::FakeClock(int year, int month, int day, int hour, int minute, int second)
    : FakeClock(QDateTime(QDate(year, month, day), QTime(hour, minute, second)))
{
}

FakeClock::FakeClock(const QDateTime& start) : m_time(start)
{
    m_previous = install(this);
}

FakeClock::~FakeClock()
{
    // Nested fakes must be destroyed in reverse order of creation, because each puts back the
    // clock it found.
    install(m_previous);
}

} // namespace com
