#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QtGlobal>

#include <compare>

namespace com {

/** Fixed-point money: a 64-bit integer scaled by 10,000 (four decimal places). */
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromScaled(qint64 scaled) { return Currency(scaled); }
    /** Rounds half to even at the fourth decimal; raises Overflow (6) when out of range. */
    static Currency fromDouble(double value);

    constexpr qint64 scaled() const { return m_scaled; }
    double toDouble() const { return double(m_scaled) / double(Scale); }

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_scaled == b.m_scaled; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.m_scaled <=> b.m_scaled; }

private:
    constexpr explicit Currency(qint64 scaled) : m_scaled(scaled) {}
    qint64 m_scaled = 0;
};

} // namespace com

Q_DECLARE_METATYPE(com::Currency)
