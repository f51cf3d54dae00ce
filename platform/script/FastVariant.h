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

/** Empty, Boolean, Integer, Long or Double: a value stored inline that can be overwritten without release. */
inline bool holdsNoResource(const QVariant& v)
{
    const Iface t = ifaceOf(v);
    return t == nullptr || t == iface<int>() || t == iface<double>() || t == iface<short>() || t == iface<bool>();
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

/** An Integer, Long or Double held outside a variant, for arithmetic on intermediate results. */
struct Num
{
    enum Kind : unsigned char { Short, Long, Double };
    Kind kind = Short;
    qint64 whole = 0; // Short and Long
    double real = 0.0; // Double
};

inline bool readNum(const QVariant& v, Num& out)
{
    const Iface t = ifaceOf(v);
    if (t == iface<int>()) {
        out.kind = Num::Long;
        out.whole = get<int>(v);
    } else if (t == iface<double>()) {
        out.kind = Num::Double;
        out.real = get<double>(v);
    } else if (t == iface<short>()) {
        out.kind = Num::Short;
        out.whole = get<short>(v);
    } else {
        return false;
    }
    return true;
}

/** Stores `n` into `out`, which must be Empty or hold a plain inline value (no resource to release). */
inline void writeNum(const Num& n, QVariant& out)
{
    switch (n.kind) {
    case Num::Short: setPlain<short>(out, short(n.whole)); break;
    case Num::Long: setPlain<int>(out, int(n.whole)); break;
    case Num::Double: setPlain<double>(out, n.real); break;
    }
}

inline void intResult(qint64 r, bool bothShort, Num& out)
{
    if (bothShort && r >= -32768 && r <= 32767) {
        out.kind = Num::Short;
        out.whole = r;
    } else if (r >= INT32_MIN && r <= INT32_MAX) {
        out.kind = Num::Long;
        out.whole = r;
    } else {
        out.kind = Num::Double;
        out.real = double(r);
    }
}

// Arithmetic on Integer/Long/Double without the general path; false when the operands need it.
inline bool numArith(Op op, const Num& a, const Num& b, Num& out)
{
    if (a.kind != Num::Double && b.kind != Num::Double) {
        const qint64 x = a.whole;
        const qint64 y = b.whole;
        const bool bothShort = a.kind == Num::Short && b.kind == Num::Short;
        switch (op) {
        case Op::Add: intResult(x + y, bothShort, out); return true;
        case Op::Sub: intResult(x - y, bothShort, out); return true;
        case Op::Mul: intResult(x * y, bothShort, out); return true;
        case Op::IntDiv:
            if (y == 0)
                return false;
            // Both fit 32 bits; the 32-bit division is the quicker one, and only -2^31 \ -1 leaves that range.
            intResult(y == -1 ? -x : qint64(qint32(x) / qint32(y)), bothShort, out);
            return true;
        case Op::Mod:
            if (y == 0)
                return false;
            intResult(y == -1 ? 0 : qint64(qint32(x) % qint32(y)), bothShort, out);
            return true;
        default: return false;
        }
    }
    const double x = a.kind == Num::Double ? a.real : double(a.whole);
    const double y = b.kind == Num::Double ? b.real : double(b.whole);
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
    out.kind = Num::Double;
    out.real = r;
    return true;
}

/** True for the operators that numArith may compute. */
inline bool isArithmetic(Op op)
{
    return op == Op::Mul || op == Op::Div || op == Op::IntDiv || op == Op::Mod || op == Op::Add || op == Op::Sub;
}

/** Moves a String variant's text out, leaving an empty text behind. */
inline QString takeString(QVariant& v)
{
    static_assert(QVariant::Private::CanUseInternalSpace<QString>);
    return std::move(*reinterpret_cast<QString*>(v.data_ptr().data.data));
}

/** A String variant holding `text`, without copying it. */
inline QVariant makeString(QString&& text)
{
    static_assert(QVariant::Private::CanUseInternalSpace<QString>);
    QVariant r;
    r.data_ptr() = QVariant::Private(QMetaType::fromType<QString>());
    new (r.data_ptr().data.data) QString(std::move(text));
    return r;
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
