#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>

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

} // namespace platform::script::fast
