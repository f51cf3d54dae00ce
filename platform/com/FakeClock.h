/*
 * Holds a time that stands still until set() or an advance call replaces it; current() hands that
 * stored value to the base.
 */
#pragma once

#include "platform/com/Clock.h"

namespace com {

/** A settable clock for tests: FakeClock clock{2024, 1, 31, 23, 59}; clock.advance(60); */
class FakeClock : public Clock
{
public:
    FakeClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    explicit FakeClock(const QDateTime& start);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void set(const QDateTime& time) { m_time = time; }
    // A negative count moves the time back; 60 seconds after 23:59:00 is midnight of the next day.
    void advance(qint64 seconds) { m_time = m_time.addSecs(seconds); }
    void advanceMs(qint64 ms) { m_time = m_time.addMSecs(ms); }

protected:
    QDateTime current() const override { return m_time; }

private:
    QDateTime m_time;
    Clock* m_previous = nullptr;
};

} // namespace com
