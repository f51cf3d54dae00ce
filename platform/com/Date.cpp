/*
 * Converts between Qt dates and a day number counted from 1899-12-30. Below zero the whole part
 * and the time of day need separate care, because the fraction's size still counts forward from
 * midnight. Values are built by the from functions and taken apart again by split().
 */
#include "platform/com/Date.h"
#include "platform/com/ComError.h"

#include <cmath>

namespace com {

namespace {

const QDate& epoch()
{
    static const QDate base(1899, 12, 30);
    return base;
}

constexpr double MsPerDay = 86400000.0;

} // namespace

Date Date::fromDateTime(const QDateTime& dateTime)
{
    const qint64 days = epoch().daysTo(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / MsPerDay;
    // For 1899-12-29 06:00 days is -1 and the fraction 0.25, giving -1.25 rather than -0.75.
    const double value = days < 0 ? double(days) - fraction : double(days) + fraction;
    if (!inRange(value))
        raise(ComError::Overflow);
    return Date(value);
}

Date Date::fromDate(QDate date)
{
    return fromDateTime(QDateTime(date, QTime(0, 0)));
}

Date Date::fromTime(QTime time)
{
    // A time alone lies between 0 and 1, so no range check is needed.
    return Date(time.msecsSinceStartOfDay() / MsPerDay);
}

Date Date::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    // Two-digit years: 29 becomes 2029 and 30 becomes 1930.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // Months and days out of range roll into the neighbours.
    const int monthIndex = month - 1;
    // Division rounds down for negative indexes as well: month 0 has index -1, giving December of
    // the year before.
    year += monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int monthInYear = ((monthIndex % 12) + 12) % 12 + 1;
    const QDate first(year, monthInYear, 1);
    if (!first.isValid())
        raise(ComError::Overflow);
    // Day 0 is the last day of the month before.
    const double days = double(epoch().daysTo(first)) + double(day - 1);
    const double timeFraction = (double(hour) * 3600.0 + double(minute) * 60.0 + double(second)) / 86400.0;
    // The time counts forward from midnight of the date, whatever the sign of the day number.
    const double whole = days + std::floor(timeFraction);
    // An hour of -6 is -0.25 days, which becomes one day less and 0.75, or 18:00.
    const double fraction = timeFraction - std::floor(timeFraction);
    const double value = whole < 0 && fraction != 0 ? whole - fraction : whole + fraction;
    if (!inRange(value))
        raise(ComError::Overflow);
    return Date(value);
}

QDateTime Date::toDateTime() const
{
    return QDateTime(date(), time());
}

namespace {

// Whole days and milliseconds into the day, with the time rounded to the millisecond.
void split(double value, qint64* days, qint64* ms)
{
    // -1.25 splits into day -1 and 21,600,000 ms, which is 06:00.
    double whole = std::trunc(value);
    qint64 msecs = qint64(std::llround(std::fabs(value - whole) * MsPerDay));
    if (msecs >= qint64(MsPerDay)) {
        msecs -= qint64(MsPerDay);
        whole += value < 0 ? -1 : 1;
    }
    *days = qint64(whole);
    *ms = msecs;
}

} // namespace

QDate Date::date() const
{
    qint64 days = 0;
    qint64 ms = 0;
    split(m_days, &days, &ms);
    return epoch().addDays(days);
}

QTime Date::time() const
{
    qint64 days = 0;
    qint64 ms = 0;
    split(m_days, &days, &ms);
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

bool Date::hasTime() const
{
    return time().msecsSinceStartOfDay() != 0;
}

} // namespace com
