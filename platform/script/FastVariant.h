#pragma once

#include "platform/script/Ast.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <climits>
#include <cmath>
#include <cstdint>

// Inline type tests and constructors for the few variant types that hot loops use. QVariant's own typeId() and
// constructors are out of line; these read and write its inline private part.

namespace platform::script::fast {

using Iface = const QtPrivate::QMetaTypeInterface*;

template <class T>
inline Iface iface()
{
    return QMetaType::fromType<T>().iface();
}

inline Iface ifaceOf(const QVariant& v)
{
    return v.data_ptr().typeInterface();
}

template <class T>
inline bool is(const QVariant& v)
{
    return ifaceOf(v) == iface<T>();
}

template <class T>
inline const T& get(const QVariant& v)
{
    return v.data_ptr().get<T>();
}

template <class T>
inline QVariant make(T value)
{
    static_assert(QVariant::Private::CanUseInternalSpace<T>);
    QVariant r;
    r.data_ptr() = QVariant::Private(QMetaType::fromType<T>());
    r.data_ptr().set<T>(value);
    return r;
}

/** Stores `value` into `out`, which must be Empty or hold a plain inline value (no resource to release). */
template <class T>
inline void setPlain(QVariant& out, T value)
{
    static_assert(QVariant::Private::CanUseInternalSpace<T>);
    out.data_ptr() = QVariant::Private(QMetaType::fromType<T>());
    out.data_ptr().set<T>(value);
}

/** Integer (16-bit) or Long (32-bit). */
inline bool isSmallInt(const QVariant& v)
{
    const Iface t = ifaceOf(v);
    return t == iface<int>() || t == iface<short>();
}

inline qint64 smallInt(const QVariant& v)
{
    return ifaceOf(v) == iface<int>() ? get<int>(v) : get<short>(v);
}

/** True for the plain value types that are certainly no object. */
inline bool isPlainValue(const QVariant& v)
{
    const Iface t = ifaceOf(v);
    return t == nullptr || t == iface<int>() || t == iface<short>() || t == iface<double>() || t == iface<QString>()
        || t == iface<bool>();
}

// --- Arithmetic on Integer/Long/Double ---

inline bool isDouble(const QVariant& v)
{
    return fast::is<double>(v);
}

inline double asDouble(const QVariant& v)
{
    return isDouble(v) ? fast::get<double>(v) : double(smallInt(v));
}

// `out` is a fresh Empty variant: results are written into it in place.
inline void intResult(qint64 r, bool bothShort, QVariant& out)
{
    if (bothShort && r >= -32768 && r <= 32767)
        fast::setPlain<short>(out, short(r));
    else if (r >= INT32_MIN && r <= INT32_MAX)
        fast::setPlain<int>(out, int(r));
    else
        fast::setPlain<double>(out, double(r));
}

// Arithmetic on Integer/Long/Double without the general path; false when the operands need it.
inline bool fastArith(Op op, const QVariant& a, const QVariant& b, QVariant& out)
{
    const bool ai = isSmallInt(a);
    const bool bi = isSmallInt(b);
    if (ai && bi) {
        const qint64 x = smallInt(a);
        const qint64 y = smallInt(b);
        const bool bothShort = fast::is<short>(a) && fast::is<short>(b);
        switch (op) {
        case Op::Add: intResult(x + y, bothShort, out); return true;
        case Op::Sub: intResult(x - y, bothShort, out); return true;
        case Op::Mul: intResult(x * y, bothShort, out); return true;
        case Op::IntDiv:
            if (y == 0)
                return false;
            intResult(x / y, bothShort, out);
            return true;
        case Op::Mod:
            if (y == 0)
                return false;
            intResult(x % y, bothShort, out);
            return true;
        default: return false;
        }
    }
    if ((ai || isDouble(a)) && (bi || isDouble(b))) {
        const double x = asDouble(a);
        const double y = asDouble(b);
        double r;
        switch (op) {
        case Op::Add: r = x + y; break;
        case Op::Sub: r = x - y; break;
        case Op::Mul: r = x * y; break;
        case Op::Div:
            if (y == 0.0)
                return false;
            r = x / y;
            break;
        default: return false;
        }
        if (!std::isfinite(r))
            return false; // the general path raises Overflow
        fast::setPlain<double>(out, r);
        return true;
    }
    return false;
}

inline bool fastNumber(const QVariant& v, double& out)
{
    if (isSmallInt(v) || isDouble(v)) {
        out = asDouble(v);
        return true;
    }
    return false;
}

} // namespace platform::script::fast
