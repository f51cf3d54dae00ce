#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMetaType>

#include <compare>

namespace com {

/**
 * A date as days since 1899-12-30 (the automation date): the integer part counts days, the fraction is the
 * time of day. For negative values the fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00).
 * Dates are wall-clock (local) times without a zone.
 */
class Date
{
public:
    // 100-01-01 and 9999-12-31 23:59:59, the range that conversions accept.
    static constexpr double MinValue = -657434.0;
    static constexpr double MaxValue = 2958465.999988426;

    constexpr Date() = default;
    constexpr explicit Date(double days) : m_days(days) {}

    /** Raise Overflow (6) when the value is outside 100..9999. */
    static Date fromDateTime(const QDateTime& dateTime);
    static Date fromDate(QDate date);
    static Date fromTime(QTime time);
    /** As DateSerial/TimeSerial: months and days out of range roll over. Raises Overflow (6) past the range. */
    static Date fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    constexpr double days() const { return m_days; }
    QDateTime toDateTime() const;
    QDate date() const;
    QTime time() const;
    /** True when the value has a time of day / is not day zero. */
    bool hasTime() const;
    bool hasDate() const { return qint64(m_days) != 0; }
    static bool inRange(double days) { return days >= MinValue && days < MaxValue + 0.5 / 86400.0; }

    friend constexpr bool operator==(Date a, Date b) { return a.m_days == b.m_days; }
    friend constexpr auto operator<=>(Date a, Date b) { return a.m_days <=> b.m_days; }

private:
    double m_days = 0.0;
};

} // namespace com

Q_DECLARE_METATYPE(com::Date)
