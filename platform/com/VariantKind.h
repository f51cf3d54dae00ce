/*
 * Turns the type id of a QVariant into a small Kind that operators can switch on, and reads the
 * stored value without conversion. kindOf() settles the types built into Qt first and then
 * compares with the ids registered at run time, which typeIds() supplies. The readers numberOf(),
 * intOf() and stringOf() cast the raw storage, so the caller must pass the Kind that kindOf() gave
 * for that same variant.
 */
#pragma once

#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"

#include <QtCore/QVariant>

// Internal to platform/com: a fast classification of a QVariant into the VB types.

namespace com::detail {

// Several storage types can share a Kind: a QObject* and an ObjectRef are both Object, and four
// containers are Array. For those, the Kind alone does not say which cast is right.
enum class Kind : unsigned char {
    Empty,
    Null,
    Integer,
    Long,
    Single,
    Double,
    Currency,
    Date,
    String,
    Object,
    Error,
    Boolean,
    Byte,
    Array,
    Foreign, // another Qt type; normalized() maps it
};

// Ids known only at run time, which therefore cannot be case labels in kindOf().
struct TypeIds
{
    int null;
    int error;
    int currency;
    int date;
    int objectRef;
    int array;
};

const TypeIds& typeIds();

inline Kind kindOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType: return Kind::Empty;
    case QMetaType::Short: return Kind::Integer;
    case QMetaType::Int: return Kind::Long;
    case QMetaType::Double: return Kind::Double;
    case QMetaType::QString: return Kind::String;
    case QMetaType::Bool: return Kind::Boolean;
    case QMetaType::Float: return Kind::Single;
    case QMetaType::UChar: return Kind::Byte;
    case QMetaType::Nullptr: return Kind::Null;
    case QMetaType::QObjectStar: return Kind::Object;
    case QMetaType::QVariantList:
    case QMetaType::QByteArray:
    case QMetaType::QStringList: return Kind::Array;
    default: break;
    }
    const TypeIds& ids = typeIds();
    const int id = v.typeId();
    if (id == ids.currency)
        return Kind::Currency;
    if (id == ids.date)
        return Kind::Date;
    if (id == ids.null)
        return Kind::Null;
    if (id == ids.objectRef)
        return Kind::Object;
    if (id == ids.error)
        return Kind::Error;
    if (id == ids.array)
        return Kind::Array;
    return Kind::Foreign;
}

/** Numeric value of a numeric kind (Integer..Currency, Date, Boolean, Byte, Empty as 0). */
inline double numberOf(const QVariant& v, Kind k)
{
    // Each cast must match the stored type exactly. True counts as -1. Null, String and other
    // kinds without a number also give 0, so callers must rule them out first.
    switch (k) {
    case Kind::Integer: return *static_cast<const qint16*>(v.constData());
    case Kind::Long: return *static_cast<const qint32*>(v.constData());
    case Kind::Single: return *static_cast<const float*>(v.constData());
    case Kind::Double: return *static_cast<const double*>(v.constData());
    case Kind::Currency: return static_cast<const Currency*>(v.constData())->toDouble();
    case Kind::Date: return static_cast<const Date*>(v.constData())->days();
    case Kind::Boolean: return *static_cast<const bool*>(v.constData()) ? -1.0 : 0.0;
    case Kind::Byte: return *static_cast<const quint8*>(v.constData());
    default: return 0.0;
    }
}

/** Whole-number value of Integer, Long, Boolean, Byte (others 0). */
inline qint32 intOf(const QVariant& v, Kind k)
{
    // Single, Double, Currency and Date give 0 here and are not truncated; wholeOperand() rounds
    // those.
    switch (k) {
    case Kind::Integer: return *static_cast<const qint16*>(v.constData());
    case Kind::Long: return *static_cast<const qint32*>(v.constData());
    case Kind::Boolean: return *static_cast<const bool*>(v.constData()) ? -1 : 0;
    case Kind::Byte: return *static_cast<const quint8*>(v.constData());
    default: return 0;
    }
}

// Valid only for Kind::String. The reference points into the variant, so it lasts only while v
// lives unchanged.
inline const QString& stringOf(const QVariant& v)
{
    return *static_cast<const QString*>(v.constData());
}

/** Resolves an object operand to its default value; raises 91 for Nothing, 438 without default member. */
QVariant valueOfObject(const QVariant& v);

} // namespace com::detail
