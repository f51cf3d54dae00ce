/*
 * Classifies QVariant values by kind and converts them to the numeric, text, date and object types
 * callers ask for. A Foreign value goes through normalized first and is then treated as the kind
 * that yields, while a conversion that meets an object reads its default property instead. The
 * one-argument conversions choose a locale and pass on to the overloads taking a region, where the
 * numeric ones share numberFor and wholeFor. Failures leave through raise, which must not return:
 * several switch cases end in it without a break.
 */
#include "platform/com/Variant.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/VariantArray.h"
#include "platform/com/VariantKind.h"

#include <QtCore/QDateTime>

#include <cfloat>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace com {

namespace detail {

// The ids are looked up once, on the first call, and kept in a function-local static, whose
// initialisation C++ makes thread-safe. The values are positional, so their order has to follow
// the fields of TypeIds.
const TypeIds& typeIds()
{
    static const TypeIds ids{qMetaTypeId<Null>(),     qMetaTypeId<ErrorValue>(), qMetaTypeId<Currency>(),
                             qMetaTypeId<Date>(),     qMetaTypeId<ObjectRef>(),  qMetaTypeId<VariantArray>()};
    return ids;
}

// Reads the default member as a property get without arguments. Nothing raises
// ObjectVariableNotSet before any dispatch. The result is normalized, so a property returning a
// qint64, say, reaches callers as a Long or Double; it may be an object again, which callers
// handle by recursing.
QVariant valueOfObject(const QVariant& v)
{
    QObject* object = objectOf(v);
    if (!object)
        raise(ComError::ObjectVariableNotSet);
    QVariantList args;
    return normalized(Dispatch::invokeDefault(object, Dispatch::PropertyGet, args));
}

} // namespace detail

using detail::Kind;
using detail::kindOf;

QVariant NullValue()
{
    return QVariant::fromValue(Null{});
}

// Holds a null ObjectRef rather than no value, so isEmpty is false for it and isNothing is true.
QVariant Nothing()
{
    return QVariant::fromValue(ObjectRef());
}

QVariant fromObject(ObjectRef object)
{
    return QVariant::fromValue(std::move(object));
}

// An omitted argument is a valid QVariant holding an error code. isEmpty therefore does not detect
// it; isMissing does, by comparing that code.
QVariant Missing()
{
    return QVariant::fromValue(ErrorValue{ParamNotFound});
}

bool isEmpty(const QVariant& v)
{
    // Only a QVariant without a type counts as Empty; an empty string or a Null value does not.
    return !v.isValid();
}

bool isNull(const QVariant& v)
{
    return kindOf(v) == Kind::Null;
}

bool isObject(const QVariant& v)
{
    const Kind k = kindOf(v);
    if (k == Kind::Object)
        return true;
    // A pointer to a class derived from QObject arrives as Foreign and shows itself as an object
    // only once normalized.
    return k == Kind::Foreign && kindOf(normalized(v)) == Kind::Object;
}

bool isNothing(const QVariant& v)
{
    // objectOf also returns null for values that are no objects at all, so the isObject test is
    // what keeps Empty or a number from passing as Nothing.
    return isObject(v) && !objectOf(v);
}

bool isMissing(const QVariant& v)
{
    return kindOf(v) == Kind::Error && v.value<ErrorValue>().code == ParamNotFound;
}

bool isArray(const QVariant& v)
{
    return kindOf(v) == Kind::Array;
}

// An object may be stored as a bare QObject pointer or as an ObjectRef, and the two need different
// reads of constData. Null means either Nothing or not an object; callers who must tell them apart
// ask isObject too.
QObject* objectOf(const QVariant& v)
{
    switch (kindOf(v)) {
    case Kind::Object:
        if (v.typeId() == QMetaType::QObjectStar)
            return *static_cast<QObject* const*>(v.constData());
        return static_cast<const ObjectRef*>(v.constData())->get();
    case Kind::Foreign: {
        const QVariant n = normalized(v);
        return kindOf(n) == Kind::Object ? objectOf(n) : nullptr;
    }
    default: return nullptr;
    }
}

// Returns a reference only where the value holds an ObjectRef or converts to one. A bare QObject
// pointer gives null even though isObject is true and objectOf finds the object, so null here does
// not prove that there is no object.
ObjectRef objectRefOf(const QVariant& v)
{
    if (v.typeId() == detail::typeIds().objectRef)
        return *static_cast<const ObjectRef*>(v.constData());
    if (kindOf(v) == Kind::Foreign) {
        const QVariant n = normalized(v);
        if (n.typeId() == detail::typeIds().objectRef)
            return *static_cast<const ObjectRef*>(n.constData());
    }
    return nullptr;
}

namespace {

// Call this only for Kind::Array: the default branch casts the data to VariantArray without
// checking the type.
int arrayElementType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray: return vbByte;
    case QMetaType::QStringList: return vbString;
    case QMetaType::QVariantList: return vbVariant;
    default: return static_cast<const VariantArray*>(v.constData())->elementType();
    }
}

} // namespace

int varTypeOf(const QVariant& v)
{
    switch (kindOf(v)) {
    case Kind::Empty: return vbEmpty;
    case Kind::Null: return vbNull;
    case Kind::Integer: return vbInteger;
    case Kind::Long: return vbLong;
    case Kind::Single: return vbSingle;
    case Kind::Double: return vbDouble;
    case Kind::Currency: return vbCurrency;
    case Kind::Date: return vbDate;
    case Kind::String: return vbString;
    case Kind::Object: return vbObject;
    case Kind::Error: return vbError;
    case Kind::Boolean: return vbBoolean;
    case Kind::Byte: return vbByte;
    case Kind::Array: return vbArray + arrayElementType(v);
    case Kind::Foreign: {
        const QVariant n = normalized(v);
        // A value that normalized could not change is reported as vbVariant. Testing for that
        // first also ends the recursion, since varTypeOf is called again only with a kind that is
        // no longer Foreign.
        return kindOf(n) == Kind::Foreign ? vbVariant : varTypeOf(n);
    }
    }
    return vbVariant;
}

QString typeName(const QVariant& v)
{
    switch (kindOf(v)) {
    case Kind::Empty: return u"Empty"_s;
    case Kind::Null: return u"Null"_s;
    case Kind::Integer: return u"Integer"_s;
    case Kind::Long: return u"Long"_s;
    case Kind::Single: return u"Single"_s;
    case Kind::Double: return u"Double"_s;
    case Kind::Currency: return u"Currency"_s;
    case Kind::Date: return u"Date"_s;
    case Kind::String: return u"String"_s;
    case Kind::Error: return u"Error"_s;
    case Kind::Boolean: return u"Boolean"_s;
    case Kind::Byte: return u"Byte"_s;
    case Kind::Object: {
        const QObject* object = objectOf(v);
        if (!object)
            return u"Nothing"_s;
        // The run-time class name is used without its namespace: in "com::Item" the last colon is
        // at index 4, so the text from index 5, "Item", is returned.
        const QString name = QString::fromLatin1(object->metaObject()->className());
        const qsizetype colon = name.lastIndexOf(u':');
        return colon >= 0 ? name.mid(colon + 1) : name;
    }
    case Kind::Array: {
        switch (arrayElementType(v)) {
        case vbByte: return u"Byte()"_s;
        case vbString: return u"String()"_s;
        case vbInteger: return u"Integer()"_s;
        case vbLong: return u"Long()"_s;
        case vbDouble: return u"Double()"_s;
        case vbBoolean: return u"Boolean()"_s;
        case vbObject: return u"Object()"_s;
        // Element types without a case above, vbDate or vbCurrency for instance, are named
        // "Variant()" as well, so varTypeOf is the more exact source for an array's element type.
        default: return u"Variant()"_s;
        }
    }
    case Kind::Foreign: {
        const QVariant n = normalized(v);
        return kindOf(n) == Kind::Foreign ? QString::fromLatin1(v.typeName()) : typeName(n);
    }
    }
    return QString();
}

// Judges the type, not the content: text is never numeric here, even "12", and neither is Empty,
// whereas IsNumeric accepts both. Boolean and Date count only when withBoolDate is set.
bool isNumericType(const QVariant& v, bool withBoolDate)
{
    switch (kindOf(v)) {
    case Kind::Integer:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
    case Kind::Byte: return true;
    case Kind::Boolean:
    case Kind::Date: return withBoolDate;
    case Kind::Foreign: {
        const QVariant n = normalized(v);
        return kindOf(n) != Kind::Foreign && isNumericType(n, withBoolDate);
    }
    default: return false;
    }
}

namespace {

// Picks the narrower type that holds the value: 2147483647 stays a qint32, 2147483648 becomes a
// double. Beyond 2^53 the double may no longer hold every digit.
QVariant wholeNumber(qint64 value)
{
    if (value >= INT32_MIN && value <= INT32_MAX)
        return QVariant(qint32(value));
    return QVariant(double(value));
}

} // namespace

// Maps Qt types outside the known kinds to the nearest known one. A value with no counterpart is
// returned unchanged and is still Foreign, so a caller that recurses on the result must test for
// Foreign first or it would never end.
QVariant normalized(const QVariant& v)
{
    if (kindOf(v) != Kind::Foreign)
        return v;
    switch (v.typeId()) {
    case QMetaType::LongLong: return wholeNumber(v.toLongLong());
    case QMetaType::ULongLong: {
        const quint64 value = v.toULongLong();
        // The comparison is made unsigned, so a value above the qint64 range cannot turn negative
        // and slip into the qint32 branch.
        return value <= quint64(INT32_MAX) ? QVariant(qint32(value)) : QVariant(double(value));
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::Long:
    case QMetaType::UShort: return wholeNumber(v.toLongLong());
    case QMetaType::Char:
    case QMetaType::SChar: return QVariant::fromValue(qint16(v.toInt()));
    case QMetaType::QDateTime: return QVariant::fromValue(Date::fromDateTime(v.toDateTime()));
    case QMetaType::QDate: return QVariant::fromValue(Date::fromDate(v.toDate()));
    case QMetaType::QTime: return QVariant::fromValue(Date::fromTime(v.toTime()));
    default: break;
    }
    const QMetaType type = v.metaType();
    // The stored pointer has a derived type but is read as a QObject pointer. This relies on
    // QObject being the first base class, which moc requires.
    if (type.flags() & QMetaType::PointerToQObject)
        return QVariant::fromValue(*static_cast<QObject* const*>(v.constData()));
    if (QMetaType::canConvert(type, QMetaType::fromType<ObjectRef>())) {
        ObjectRef object;
        // A registered converter may still fail for a particular value; then the value falls
        // through and stays Foreign.
        if (QMetaType::convert(type, v.constData(), QMetaType::fromType<ObjectRef>(), &object))
            return QVariant::fromValue(object);
    }
    return v;
}

double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// --- Conversions ---

const QLocale& invariantLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}


namespace {

// Calls f with the default locale (the user's, or what a test sets) when the value may be text; numbers need no
// locale, and building one would cost more than the conversion.
template <class F>
auto withRegion(const QVariant& v, F f)
{
    // Objects and Foreign values count as possible text because a default property may return a
    // string. The region passed to f is a local of this call, so f must not keep a reference to
    // it.
    const Kind k = kindOf(v);
    if (k == Kind::String || k == Kind::Object || k == Kind::Foreign) {
        const QLocale region;
        return f(region);
    }
    return f(invariantLocale());
}

// The number a value stands for, as the numeric C* functions read it.
double numberFor(const QVariant& v, const QLocale& region)
{
    const Kind k = kindOf(v);
    switch (k) {
    case Kind::Empty: return 0.0;
    case Kind::Null: raise(ComError::InvalidUseOfNull);
    case Kind::String: {
        double value = 0;
        if (!readNumber(detail::stringOf(v), region, &value))
            raise(ComError::TypeMismatch);
        return value;
    }
    // The default property's value is read by the same rules, so it may be text, a number or
    // another object.
    case Kind::Object: return numberFor(detail::valueOfObject(v), region);
    case Kind::Error:
    case Kind::Array: raise(ComError::TypeMismatch);
    case Kind::Foreign: {
        const QVariant n = normalized(v);
        // Without this test a type that normalized leaves alone would recurse forever.
        if (kindOf(n) == Kind::Foreign)
            raise(ComError::TypeMismatch);
        return numberFor(n, region);
    }
    default: return detail::numberOf(v, k);
    }
}

// Rounds half to even into [min, max]; Currency values round exactly from their scaled integer.
qint64 wholeFor(const QVariant& v, const QLocale& region, qint64 min, qint64 max)
{
    // Working on the scaled integer avoids a detour through double. With four decimals, 2.5 is
    // 25000: whole 2, rest 5000, exactly half, and 2 is even, so it stays 2. For -3.5, division
    // truncates to -3 with rest -5000; -3 is odd, so the result is -4.
    if (kindOf(v) == Kind::Currency) {
        const qint64 scaled = v.value<Currency>().scaled();
        qint64 whole = scaled / Currency::Scale;
        const qint64 rest = scaled % Currency::Scale;
        const qint64 half = Currency::Scale / 2;
        if (rest > half || (rest == half && (whole & 1)))
            ++whole;
        else if (rest < -half || (rest == -half && (whole & 1)))
            --whole;
        if (whole < min || whole > max)
            raise(ComError::Overflow);
        return whole;
    }
    const double rounded = roundHalfEven(numberFor(v, region));
    // The range is tested after rounding: for a qint16, 32767.4 fits but 32767.5 rounds to 32768
    // and overflows. Writing the test as a negation makes NaN raise too, before the cast to
    // qint64, which would be undefined for it.
    if (!(rounded >= double(min) && rounded <= double(max)))
        raise(ComError::Overflow);
    return qint64(rounded);
}

} // namespace

QString CStr(const QVariant& v)
{
    // Unlike the other one-argument conversions, this one ignores the default locale, so the same
    // number gives the same text for every user. Pass a region to get localised text.
    return CStr(v, invariantLocale());
}

QString CStr(const QVariant& v, const QLocale& region)
{
    const Kind k = kindOf(v);
    switch (k) {
    case Kind::Empty: return QString();
    case Kind::Null: raise(ComError::InvalidUseOfNull);
    case Kind::String: return detail::stringOf(v);
    case Kind::Boolean: return *static_cast<const bool*>(v.constData()) ? u"True"_s : u"False"_s;
    case Kind::Integer:
    case Kind::Long:
    case Kind::Byte: return QString::number(detail::intOf(v, k));
    case Kind::Single: return singleText(*static_cast<const float*>(v.constData()), region);
    case Kind::Double: return doubleText(*static_cast<const double*>(v.constData()), region);
    case Kind::Currency: return currencyText(v.value<Currency>(), region);
    case Kind::Date: return dateText(v.value<Date>(), region);
    case Kind::Error: return u"Error "_s + QString::number(v.value<ErrorValue>().code);
    case Kind::Object: return CStr(detail::valueOfObject(v), region);
    case Kind::Array: raise(ComError::TypeMismatch);
    case Kind::Foreign: {
        const QVariant n = normalized(v);
        if (kindOf(n) == Kind::Foreign) {
            // A type that stays Foreign may still have a Qt conversion to text, which is used as a
            // last resort; numberFor raises TypeMismatch for the same value.
            if (n.canConvert<QString>())
                return n.toString();
            raise(ComError::TypeMismatch);
        }
        return CStr(n, region);
    }
    }
    return QString();
}

namespace {

// Text of plain ASCII digits reads as the same whole number in every region: read it without the region's rules.
std::optional<qint64> plainDigits(const QVariant& v)
{
    if (kindOf(v) != Kind::String)
        return std::nullopt;
    const QString& text = *static_cast<const QString*>(v.constData());
    // Nine digits reach at most 999999999, which fits a qint32, so CLng can cast the result
    // unchecked. Signs, spaces, separators and longer text give nullopt and take the route through
    // the locale.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    qint64 number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

} // namespace

qint16 CInt(const QVariant& v)
{
    if (const std::optional<qint64> number = plainDigits(v)) {
        // Only the upper bound needs a test, as plainDigits never yields a negative number:
        // "40000" raises Overflow here, "-5" never gets this far.
        if (*number > INT16_MAX)
            raise(ComError::Overflow);
        return qint16(*number);
    }
    return withRegion(v, [&](const QLocale& region) { return CInt(v, region); });
}

qint16 CInt(const QVariant& v, const QLocale& region)
{
    if (kindOf(v) == Kind::Integer)
        return *static_cast<const qint16*>(v.constData());
    return qint16(wholeFor(v, region, INT16_MIN, INT16_MAX));
}

qint32 CLng(const QVariant& v)
{
    if (const std::optional<qint64> number = plainDigits(v))
        return qint32(*number);
    return withRegion(v, [&](const QLocale& region) { return CLng(v, region); });
}

qint32 CLng(const QVariant& v, const QLocale& region)
{
    const Kind k = kindOf(v);
    // These kinds fit 32 bits, so they need neither rounding nor a range check. CInt takes no such
    // shortcut for Long, which may exceed its range.
    if (k == Kind::Long || k == Kind::Integer || k == Kind::Byte || k == Kind::Boolean)
        return detail::intOf(v, k);
    return qint32(wholeFor(v, region, INT32_MIN, INT32_MAX));
}

quint8 CByte(const QVariant& v)
{
    return withRegion(v, [&](const QLocale& region) { return CByte(v, region); });
}

quint8 CByte(const QVariant& v, const QLocale& region)
{
    // True is all bits set: 255.
    if (kindOf(v) == Kind::Boolean)
        return *static_cast<const bool*>(v.constData()) ? 255 : 0;
    // Rounding comes before the range test, so 254.5 gives 254 while 255.5 becomes 256 and raises
    // Overflow.
    return quint8(wholeFor(v, region, 0, 255));
}

float CSng(const QVariant& v)
{
    return withRegion(v, [&](const QLocale& region) { return CSng(v, region); });
}

float CSng(const QVariant& v, const QLocale& region)
{
    if (kindOf(v) == Kind::Single)
        return *static_cast<const float*>(v.constData());
    const double value = numberFor(v, region);
    // The limit is tested while the value is still a double, because casting one beyond the float
    // range is undefined. An infinite Double raises Overflow; a value that is already Single
    // returned above without this test.
    if (std::fabs(value) > double(FLT_MAX))
        raise(ComError::Overflow);
    return float(value);
}

double CDbl(const QVariant& v)
{
    return withRegion(v, [&](const QLocale& region) { return CDbl(v, region); });
}

double CDbl(const QVariant& v, const QLocale& region)
{
    return numberFor(v, region);
}

Currency CCur(const QVariant& v)
{
    return withRegion(v, [&](const QLocale& region) { return CCur(v, region); });
}

Currency CCur(const QVariant& v, const QLocale& region)
{
    const Kind k = kindOf(v);
    if (k == Kind::Currency)
        return v.value<Currency>();
    // Whole kinds are scaled in 64-bit integers, widened before the multiplication so that a large
    // Long cannot overflow. Everything else, text included, passes through a double and has no
    // more than its precision.
    if (k == Kind::Integer || k == Kind::Long || k == Kind::Byte || k == Kind::Boolean)
        return Currency::fromScaled(qint64(detail::intOf(v, k)) * Currency::Scale);
    return Currency::fromDouble(numberFor(v, region));
}

bool CBool(const QVariant& v)
{
    return withRegion(v, [&](const QLocale& region) { return CBool(v, region); });
}

bool CBool(const QVariant& v, const QLocale& region)
{
    const Kind k = kindOf(v);
    switch (k) {
    case Kind::Boolean: return *static_cast<const bool*>(v.constData());
    case Kind::Empty: return false;
    case Kind::Null: raise(ComError::InvalidUseOfNull);
    case Kind::String: {
        // The words are tried before the number and are English in every region. Other text must
        // read as a number: "0" is false, "2" is true, and text that is neither raises
        // TypeMismatch.
        const QString text = detail::stringOf(v).trimmed();
        if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0 || text.compare(u"#TRUE#"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0 ||
            text.compare(u"#FALSE#"_s, Qt::CaseInsensitive) == 0)
            return false;
        double value = 0;
        if (!readNumber(text, region, &value))
            raise(ComError::TypeMismatch);
        return value != 0.0;
    }
    // Tests the scaled integer, so the smallest non-zero amount is true without any conversion to
    // double.
    case Kind::Currency: return v.value<Currency>().scaled() != 0;
    case Kind::Object: return CBool(detail::valueOfObject(v), region);
    default: return numberFor(v, region) != 0.0;
    }
}

Date CDate(const QVariant& v)
{
    return withRegion(v, [&](const QLocale& region) { return CDate(v, region); });
}

Date CDate(const QVariant& v, const QLocale& region)
{
    const Kind k = kindOf(v);
    if (k == Kind::Date)
        return v.value<Date>();
    if (k == Kind::String) {
        // Text that readDate refuses is not an error yet: it falls through to numberFor, which
        // takes it as a count of days or raises TypeMismatch.
        Date date;
        if (readDate(detail::stringOf(v), region, &date))
            return date;
    }
    // This has to come before numberFor, which would read a default property's text only as a
    // number and so refuse date text.
    if (k == Kind::Object)
        return CDate(detail::valueOfObject(v), region);
    const double days = numberFor(v, region);
    if (!Date::inRange(days))
        raise(ComError::Overflow);
    return Date(days);
}

QVariant convertTo(const QVariant& v, int varType)
{
    return withRegion(v, [&](const QLocale& region) { return convertTo(v, varType, region); });
}

// The target type decides everything: vbEmpty and vbNull discard the value, vbVariant returns it
// untouched, even when Foreign, and vbObject checks without converting, so Nothing passes. Codes
// without a case, such as vbError or an array type, raise TypeMismatch.
QVariant convertTo(const QVariant& v, int varType, const QLocale& region)
{
    switch (varType) {
    case vbEmpty: return QVariant();
    case vbNull: return NullValue();
    case vbInteger: return QVariant::fromValue(CInt(v, region));
    case vbLong: return QVariant(CLng(v, region));
    case vbSingle: return QVariant(CSng(v, region));
    case vbDouble: return QVariant(CDbl(v, region));
    case vbCurrency: return QVariant::fromValue(CCur(v, region));
    case vbDate: return QVariant::fromValue(CDate(v, region));
    case vbString: return QVariant(CStr(v, region));
    case vbBoolean: return QVariant(CBool(v, region));
    case vbByte: return QVariant::fromValue(CByte(v, region));
    case vbVariant: return v;
    case vbObject:
        if (isObject(v))
            return v;
        raise(ComError::TypeMismatch);
    default: raise(ComError::TypeMismatch);
    }
}

bool IsNumeric(const QVariant& v)
{
    return withRegion(v, [&](const QLocale& region) { return IsNumeric(v, region); });
}

bool IsNumeric(const QVariant& v, const QLocale& region)
{
    switch (kindOf(v)) {
    case Kind::Empty:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
    case Kind::Boolean:
    case Kind::Byte: return true;
    case Kind::String: {
        double value = 0;
        return readNumber(detail::stringOf(v), region, &value);
    }
    case Kind::Object:
        // Nothing, or an object without a default member, answers false here instead of raising
        // inside valueOfObject. For other objects the property is really read, so its getter runs
        // and may raise.
        if (!objectOf(v) || Dispatch::defaultMember(objectOf(v)).isEmpty())
            return false;
        return IsNumeric(detail::valueOfObject(v), region);
    case Kind::Foreign: {
        const QVariant n = normalized(v);
        return kindOf(n) != Kind::Foreign && IsNumeric(n, region);
    }
    // A Date ends up here and is not numeric, although CDbl converts it; Null, errors and arrays
    // are refused as well.
    default: return false;
    }
}

bool IsDate(const QVariant& v)
{
    return withRegion(v, [&](const QLocale& region) { return IsDate(v, region); });
}

bool IsDate(const QVariant& v, const QLocale& region)
{
    switch (kindOf(v)) {
    case Kind::Date: return true;
    case Kind::String: {
        Date date;
        return readDate(detail::stringOf(v), region, &date);
    }
    case Kind::Foreign: {
        const QVariant n = normalized(v);
        return kindOf(n) != Kind::Foreign && IsDate(n, region);
    }
    // Narrower than what CDate accepts: numbers and objects answer false, although CDate takes a
    // number as days and reads an object's default property.
    default: return false;
    }
}

QVariant Round(const QVariant& v, int digits)
{
    if (digits < 0)
        raise(ComError::InvalidProcedureCall);
    const Kind k = kindOf(v);
    switch (k) {
    // Null is handed back rather than raising as it would in numberFor. Whole kinds have no
    // decimals to round and keep their type.
    case Kind::Null:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Byte:
    case Kind::Boolean: return v;
    case Kind::Empty: return QVariant::fromValue(qint16(0));
    case Kind::Currency: {
        if (digits >= 4)
            return v;
        // The unit is the scaled size of the last digit kept. For 1.2350 and two digits it is 100:
        // 12350 gives whole 123 and rest 50, a tie with an odd whole, so 124 and then 1.24; 1.2250
        // stays at 1.22. As digits is below 4, the unit is at least 10 and its half is exact.
        qint64 unit = 1;
        for (int i = digits; i < 4; ++i)
            unit *= 10;
        const qint64 scaled = v.value<Currency>().scaled();
        qint64 whole = scaled / unit;
        const qint64 rest = scaled % unit;
        const qint64 half = unit / 2;
        if (rest > half || (rest == half && (whole & 1)))
            ++whole;
        else if (rest < -half || (rest == -half && (whole & 1)))
            --whole;
        return QVariant::fromValue(Currency::fromScaled(whole * unit));
    }
    case Kind::Object: return Round(detail::valueOfObject(v), digits);
    default: break;
    }
    const double value = withRegion(v, [&](const QLocale& region) { return numberFor(v, region); });
    double result = value;
    // With two digits, 0.125 scales to 12.5 and rounds to 0.12, while 0.375 scales to 37.5 and
    // rounds to 0.38. From 16 digits on, or when scaling overflows to infinity, the value is left
    // as it is.
    if (digits == 0) {
        result = roundHalfEven(value);
    } else if (digits < 16) {
        const double scale = std::pow(10.0, digits);
        const double scaled = value * scale;
        if (std::isfinite(scaled))
            result = roundHalfEven(scaled) / scale;
    }
    // Only a Single keeps its type at this point; text and dates come back as Double.
    if (k == Kind::Single)
        return QVariant(float(result));
    return QVariant(result);
}

} // namespace com
