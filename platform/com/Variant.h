#pragma once

#include "platform/com/Currency.h"
#include "platform/com/Date.h"

#include <QtCore/QLocale>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <type_traits>

// VB value semantics on QVariant.
//
// How each VB type is held:
//   Empty     an invalid QVariant (QVariant())
//   Null      QVariant::fromValue(com::Null{}); a QVariant holding std::nullptr_t is read as Null too
//   Integer   qint16 (short)        Long     qint32 (int)       Byte  quint8 (uchar)
//   Single    float                 Double   double             Boolean bool
//   Currency  com::Currency         Date     com::Date          String QString
//   Error     com::ErrorValue (e.g. a missing optional argument)
//   Object    std::shared_ptr<QObject>; a raw QObject* is read as an object too (borrowed).
//             Nothing is an object variant holding a null pointer.
//   Arrays    com::VariantArray (any bounds and dimensions), QVariantList (Variant array from 0),
//             QByteArray (Byte array from 0), QStringList (String array from 0)
// Other Qt types are read through normalized(): qint64/uint/... as Long or Double, QDateTime/QDate/QTime as Date.
//
// Text: CStr and friends write the en-US form. Text is read in the en-US form first and in the region's form
// second; the region defaults to QLocale() (the user's), and the overloads taking a QLocale name it.

namespace com {

struct Null
{
    friend constexpr bool operator==(Null, Null) { return true; }
};

/** The Error subtype (VarType 10), e.g. the "missing argument" marker. */
struct ErrorValue
{
    qint32 code = 0;
    friend constexpr bool operator==(ErrorValue a, ErrorValue b) { return a.code == b.code; }
};

using ObjectRef = std::shared_ptr<QObject>;

enum VarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbDataObject = 13,
    vbDecimal = 14,
    vbByte = 17,
    vbArray = 8192,
};

/** The code an omitted optional argument carries (as an ErrorValue). */
inline constexpr qint32 ParamNotFound = qint32(0x80020004u);

// --- Making and testing values ---
inline QVariant Empty() { return QVariant(); }
QVariant NullValue();
QVariant Nothing();
QVariant fromObject(ObjectRef object);
/** A missing optional argument (Error subtype with ParamNotFound). */
QVariant Missing();

bool isEmpty(const QVariant& v);
bool isNull(const QVariant& v);
/** True for an object variant that holds no object. */
bool isNothing(const QVariant& v);
bool isObject(const QVariant& v);
bool isMissing(const QVariant& v);
bool isArray(const QVariant& v);
/** The object held (shared or borrowed), or nullptr (Empty, Nothing, not an object). */
QObject* objectOf(const QVariant& v);
/** The shared reference, when the variant holds one. */
ObjectRef objectRefOf(const QVariant& v);

/** VarType code: 0..17, 8192 + element type for arrays. An object gives vbObject. */
int varTypeOf(const QVariant& v);
/** "Integer", "String", "Empty", "Variant()", the class name for objects, "Nothing"... */
QString typeName(const QVariant& v);
/** True for Integer, Long, Single, Double, Currency, Byte, Decimal (and Boolean/Date when `withBoolDate`). */
bool isNumericType(const QVariant& v, bool withBoolDate = true);

/** Maps foreign Qt types onto the VB ones (see above); VB values come back unchanged. */
QVariant normalized(const QVariant& v);

// --- Conversions (raise TypeMismatch 13, Overflow 6, InvalidUseOfNull 94) ---
QString CStr(const QVariant& v);                       // en-US form
QString CStr(const QVariant& v, const QLocale& region); // region's decimal separator and short date
qint16 CInt(const QVariant& v);
qint16 CInt(const QVariant& v, const QLocale& region);
qint32 CLng(const QVariant& v);
qint32 CLng(const QVariant& v, const QLocale& region);
float CSng(const QVariant& v);
float CSng(const QVariant& v, const QLocale& region);
double CDbl(const QVariant& v);
double CDbl(const QVariant& v, const QLocale& region);
Currency CCur(const QVariant& v);
Currency CCur(const QVariant& v, const QLocale& region);
quint8 CByte(const QVariant& v);
quint8 CByte(const QVariant& v, const QLocale& region);
bool CBool(const QVariant& v);
bool CBool(const QVariant& v, const QLocale& region);
Date CDate(const QVariant& v);
Date CDate(const QVariant& v, const QLocale& region);

/** Converts to the VarType given (2..8, 11, 17; 12 returns v), as the C* functions do. */
QVariant convertTo(const QVariant& v, int varType);
QVariant convertTo(const QVariant& v, int varType, const QLocale& region);

bool IsNumeric(const QVariant& v);
bool IsNumeric(const QVariant& v, const QLocale& region);
bool IsDate(const QVariant& v);
bool IsDate(const QVariant& v, const QLocale& region);

/** Rounds half to even at `digits` decimals; keeps the numeric type; Null stays Null. */
QVariant Round(const QVariant& v, int digits = 0);
/** Half-to-even rounding of a double to a whole number. */
double roundHalfEven(double value);

// --- Text of numbers and dates ---
/** Shortest text that reads back as the same double, as VB writes it ("1.5", "1E+20", "1.5E-07"). */
QString doubleText(double value, const QLocale& region);
QString singleText(float value, const QLocale& region);
QString currencyText(Currency value, const QLocale& region);
/** "12/31/2026", "1:02:03 PM", "12/31/2026 1:02:03 PM" in en-US; the region's short date and long time otherwise. */
QString dateText(Date value, const QLocale& region);

/**
 * Reads a number in one region's form: "&H"/"&O" forms, sign, digits, one decimal separator, exponent,
 * surrounding spaces. No digit grouping: "1,5" is never fifteen.
 */
bool parseNumber(const QString& text, const QLocale& region, double* out);
/** Reads a date and/or time in the region's forms (and ISO yyyy-mm-dd); false when it is none. */
bool parseDate(const QString& text, const QLocale& region, Date* out);

/** The en-US locale used for the invariant form. */
const QLocale& invariantLocale();

/** Text to number in the en-US form first, the region's second (what the C* functions read). */
bool readNumber(const QString& text, const QLocale& region, double* out);
/** Text to date in the en-US form first, the region's second. */
bool readDate(const QString& text, const QLocale& region, Date* out);

/**
 * Lets a variant holding std::shared_ptr<T> (T a QObject, e.g. a Q_INVOKABLE's return type) be read as an
 * object. WXN8_REGISTER_CLASS does this for the classes it registers.
 */
template <class T>
void registerObjectPointer()
{
    if constexpr (!std::is_same_v<T, QObject>) {
        if (!QMetaType::hasRegisteredConverterFunction<std::shared_ptr<T>, ObjectRef>())
            QMetaType::registerConverter<std::shared_ptr<T>, ObjectRef>(
                [](const std::shared_ptr<T>& p) { return std::static_pointer_cast<QObject>(p); });
        // And back, so that a call by name can pass an object to a std::shared_ptr<T> parameter.
        if (!QMetaType::hasRegisteredConverterFunction<ObjectRef, std::shared_ptr<T>>())
            QMetaType::registerConverter<ObjectRef, std::shared_ptr<T>>(
                [](const ObjectRef& p) { return std::dynamic_pointer_cast<T>(p); });
    }
}

} // namespace com

Q_DECLARE_METATYPE(com::Null)
Q_DECLARE_METATYPE(com::ErrorValue)
Q_DECLARE_METATYPE(com::ObjectRef)
