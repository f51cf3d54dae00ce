#pragma once

#include <QtCore/QDateTime>

namespace com {

/**
 * The one source of "now". Code asks Clock::now(); a test installs a FakeClock, which stays in force until it
 * is destroyed.
 */
class Clock
{
public:
    virtual ~Clock() = default;

    /** Local wall-clock time of the installed clock (the system clock by default). */
    static QDateTime now();
    static QDate today() { return now().date(); }
    /** Seconds since midnight, with fractions (as Timer). */
    static double secondsSinceMidnight();

protected:
    Clock() = default;
    virtual QDateTime current() const = 0;
    /** Installs `clock` (nullptr: the system clock) and returns the previous one. */
    static Clock* install(Clock* clock);
};

} // namespace com
