/*
 * Implements the script operators on variants: arithmetic, joining, logic and comparison. Operands
 * are wrapped in Operand, which resolves objects and foreign types, then Null is dealt with,
 * strings are read as numbers where the operator needs them, and the operand kinds select the
 * result type. Results pass through helpers that widen the type or raise Overflow. Several
 * operators first try shortcuts for common type pairs, which must give the same answers as the
 * general path. The comparison operators share compare() and differ only in the test they apply to
 * its Ordering.
 */
#include "platform/com/VariantOps.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantKind.h"

#include <cfloat>
#include <cmath>

using namespace Qt::StringLiterals;

namespace com {

using detail::Kind;
using detail::kindOf;

namespace {

// An operand with objects replaced by their default value and foreign Qt types mapped to VB ones.
class Operand
{
public:
    // For an ordinary value m_value points at the caller's variant and nothing is copied, so that
    // variant must outlive the Operand. Only a resolved or mapped value is stored in m_holder.
    explicit Operand(const QVariant& v) : m_value(&v), m_kind(kindOf(v))
    {
        if (m_kind == Kind::Object) {
            m_holder = detail::valueOfObject(v);
            settle();
        } else if (m_kind == Kind::Foreign) {
            m_holder = normalized(v);
            settle();
            // A type that normalized() could not map is still Foreign and has no meaning to any
            // operator.
            if (m_kind == Kind::Foreign)
                raise(ComError::TypeMismatch);
        }
    }
    const QVariant& value() const { return *m_value; }
    Kind kind() const { return m_kind; }
    bool isNumeric() const
    {
        switch (m_kind) {
        case Kind::Empty:
        case Kind::Integer:
        case Kind::Long:
        case Kind::Single:
        case Kind::Double:
        case Kind::Currency:
        case Kind::Date:
        case Kind::Boolean:
        case Kind::Byte: return true;
        default: return false;
        }
    }
    double number() const { return detail::numberOf(*m_value, m_kind); }
    qint32 whole() const { return detail::intOf(*m_value, m_kind); }
    const QString& text() const { return detail::stringOf(*m_value); }
    Currency currency() const
    {
        // Whole kinds are scaled in 64-bit integers, which is exact and cannot overflow for a
        // 32-bit value. Single, Double and Date go through double.
        switch (m_kind) {
        case Kind::Currency: return m_value->value<Currency>();
        case Kind::Integer:
        case Kind::Long:
        case Kind::Boolean:
        case Kind::Byte: return Currency::fromScaled(qint64(whole()) * Currency::Scale);
        case Kind::Empty: return Currency();
        default: return Currency::fromDouble(number());
        }
    }
    // Reading a string operand as a number, as arithmetic does.
    void makeNumeric()
    {
        // Afterwards isNumeric() holds, or TypeMismatch has been raised. A string becomes a Double
        // even when it reads as a whole number, so "5" + 1 is the Double 6. Null also raises here,
        // so operators test for it beforehand.
        if (m_kind == Kind::String) {
            double value = 0;
            if (!readNumber(text(), QLocale(), &value))
                raise(ComError::TypeMismatch);
            m_holder = QVariant(value);
            settle();
        } else if (!isNumeric()) {
            raise(ComError::TypeMismatch);
        }
    }

private:
    // Switches the operand over to m_holder and classifies it again; call it after each change of
    // m_holder. A default value that is itself an object is not resolved a second time but raises
    // TypeMismatch.
    void settle()
    {
        m_value = &m_holder;
        m_kind = kindOf(m_holder);
        if (m_kind == Kind::Object)
            raise(ComError::TypeMismatch);
    }

    // May point at this object's own m_holder, so a copied Operand would still refer to the
    // original's storage. The helpers take operands by reference.
    const QVariant* m_value;
    Kind m_kind;
    QVariant m_holder;
};

// Result types of arithmetic, lowest first.
enum class Rank { Byte, Integer, Long, Single, Double, Currency, Date };

// The result rank is the higher of the two, so the order in which Rank is declared matters. Empty
// ranks lowest and lets the other operand decide: Empty + Byte 5 is the Byte 5. A Boolean counts
// as an Integer.
Rank rankOf(Kind k)
{
    switch (k) {
    case Kind::Byte:
    case Kind::Empty: return Rank::Byte;
    case Kind::Integer:
    case Kind::Boolean: return Rank::Integer;
    case Kind::Long: return Rank::Long;
    case Kind::Single: return Rank::Single;
    case Kind::Currency: return Rank::Currency;
    case Kind::Date: return Rank::Date;
    default: return Rank::Double;
    }
}

// Returns the narrowest type that holds the value but is not below `from`. Byte 200 + 100 becomes
// the Integer 300, Byte 3 - 5 the Integer -2, Integer 32767 + 1 the Long 32768, and a sum beyond
// Long a Double.
QVariant integerResult(qint64 value, Rank from)
{
    if (from == Rank::Byte && value >= 0 && value <= 255)
        return QVariant::fromValue(quint8(value));
    if (from <= Rank::Integer && value >= INT16_MIN && value <= INT16_MAX)
        return QVariant::fromValue(qint16(value));
    if (value >= INT32_MIN && value <= INT32_MAX)
        return QVariant(qint32(value));
    return QVariant(double(value));
}

// An infinite or undefined result is raised as Overflow and does not reach the script as a value.
QVariant doubleResult(double value)
{
    if (std::isinf(value) || std::isnan(value))
        raise(ComError::Overflow);
    return QVariant(value);
}

QVariant singleResult(double value)
{
    // A result too large for a Single is kept as a Double; only one too large for that as well
    // raises.
    if (std::fabs(value) > double(FLT_MAX))
        return doubleResult(value);
    return QVariant(float(value));
}

QVariant dateResult(double value)
{
    if (!Date::inRange(value))
        raise(ComError::Overflow);
    return QVariant::fromValue(Date(value));
}

// Takes 128 bits so that callers can compute first and test the range afterwards without the sum
// or product wrapping.
qint64 checkedCurrency(__int128 scaled)
{
    if (scaled > INT64_MAX || scaled < INT64_MIN)
        raise(ComError::Overflow);
    return qint64(scaled);
}

bool isNullKind(Kind k)
{
    return k == Kind::Null;
}

// Integer and Long operands, the counters of script loops: their value and whether the pair is one.
inline bool wholePair(const QVariant& a, const QVariant& b, qint64* x, qint64* y, Rank* rank)
{
    // Looks only at type ids, so no Operand is built for other types. The outputs are written only
    // when the answer is true. The rank is Integer only when both are Integer; one Long makes it
    // Long.
    const int ta = a.typeId();
    const int tb = b.typeId();
    const bool shortA = ta == QMetaType::Short;
    const bool shortB = tb == QMetaType::Short;
    if (!(shortA || ta == QMetaType::Int) || !(shortB || tb == QMetaType::Int))
        return false;
    *x = shortA ? *static_cast<const qint16*>(a.constData()) : *static_cast<const qint32*>(a.constData());
    *y = shortB ? *static_cast<const qint16*>(b.constData()) : *static_cast<const qint32*>(b.constData());
    *rank = shortA && shortB ? Rank::Integer : Rank::Long;
    return true;
}

enum class AddOp { Add, Subtract };

QVariant addOrSubtract(const QVariant& a, const QVariant& b, AddOp op)
{
    Operand x(a);
    Operand y(b);
    // Null is tested before any string is read, so Null + "abc" is Null and not a TypeMismatch.
    if (isNullKind(x.kind()) || isNullKind(y.kind()))
        return NullValue();
    const bool subtract = op == AddOp::Subtract;
    // Without this case two Empty operands would rank as Byte and give a Byte 0.
    if (x.kind() == Kind::Empty && y.kind() == Kind::Empty)
        return QVariant::fromValue(qint16(0));
    // Only + joins strings; "7" - "2" goes on to the numeric path and gives the Double 5.
    if (!subtract) {
        // Two strings (or a string and Empty) join.
        if (x.kind() == Kind::String && (y.kind() == Kind::String || y.kind() == Kind::Empty))
            return y.kind() == Kind::String ? QVariant(x.text() + y.text()) : x.value();
        if (y.kind() == Kind::String && x.kind() == Kind::Empty)
            return y.value();
    }
    x.makeNumeric();
    y.makeNumeric();
    Rank rank = std::max(rankOf(x.kind()), rankOf(y.kind()));
    // A Single has 24 bits of precision and cannot hold every Long, for example 16777217, so the
    // pair is computed as Double.
    if (rank == Rank::Single && (x.kind() == Kind::Long || y.kind() == Kind::Long))
        rank = Rank::Double;
    // The difference of two dates is a number of days, not a date. A Date plus or minus another
    // number stays a Date.
    if (subtract && x.kind() == Kind::Date && y.kind() == Kind::Date)
        rank = Rank::Double;
    switch (rank) {
    case Rank::Byte:
    case Rank::Integer:
    case Rank::Long: {
        // 64-bit operands keep the sum of two Longs exact until integerResult() picks the type:
        // 2147483647 + 1 gives the Double 2147483648.
        const qint64 l = x.whole();
        const qint64 r = y.whole();
        return integerResult(subtract ? l - r : l + r, rank);
    }
    // Operands are taken at Single precision but added as doubles, so a sum above FLT_MAX is still
    // finite when singleResult() tests it.
    case Rank::Single: return singleResult(subtract ? double(float(x.number())) - double(float(y.number()))
                                                    : double(float(x.number())) + double(float(y.number())));
    case Rank::Double: return doubleResult(subtract ? x.number() - y.number() : x.number() + y.number());
    // Currency outranks Double here, so a Double operand is converted to Currency. multiply() does
    // the opposite and gives a Double.
    case Rank::Currency: {
        const __int128 l = x.currency().scaled();
        const __int128 r = y.currency().scaled();
        return QVariant::fromValue(Currency::fromScaled(checkedCurrency(subtract ? l - r : l + r)));
    }
    case Rank::Date: return dateResult(subtract ? x.number() - y.number() : x.number() + y.number());
    }
    return QVariant();
}

// Currency product rounded half to even at the fourth decimal.
qint64 currencyProduct(qint64 a, qint64 b)
{
    // Both factors carry Scale, so the product carries it twice and one is divided out. With a
    // Scale of 10000, 0.0003 * 0.5 is 3 * 5000 = 15000: quotient 1, rest 5000, exactly half, and
    // the odd quotient goes up to 2 (0.0002). For 0.0001 * 0.5 the quotient 0 is even and stays.
    // Division truncates toward zero, so a negative product has a negative rest and needs the
    // mirrored branch.
    const __int128 product = __int128(a) * __int128(b);
    __int128 quotient = product / Currency::Scale;
    const __int128 rest = product % Currency::Scale;
    const __int128 half = Currency::Scale / 2;
    if (rest > half || (rest == half && (quotient & 1)))
        ++quotient;
    else if (rest < -half || (rest == -half && (quotient & 1)))
        --quotient;
    return checkedCurrency(quotient);
}

// A whole number for \, Mod and the bitwise operators: rounded half to even, within Long.
qint32 wholeOperand(const Operand& o)
{
    // Expects an operand that has passed makeNumeric(), or one of the numeric kinds picked by
    // logicOperand().
    switch (o.kind()) {
    case Kind::Integer:
    case Kind::Long:
    case Kind::Boolean:
    case Kind::Byte: return o.whole();
    case Kind::Empty: return 0;
    case Kind::Currency: return CLng(o.value());
    default: {
        // Rounds before testing the range: 2.5 gives 2, 3.5 gives 4, and 2147483647.4 still fits.
        // The negated condition also refuses a NaN, for which both comparisons are false.
        const double rounded = roundHalfEven(o.number());
        if (!(rounded >= double(INT32_MIN) && rounded <= double(INT32_MAX)))
            raise(ComError::Overflow);
        return qint32(rounded);
    }
    }
}

// Result type of \ and Mod: Byte for two Bytes, Integer among Byte/Integer/Boolean/Empty, Long otherwise.
Rank integerDivisionRank(Kind a, Kind b)
{
    auto small = [](Kind k) {
        return k == Kind::Byte || k == Kind::Integer || k == Kind::Boolean || k == Kind::Empty;
    };
    if (a == Kind::Byte && b == Kind::Byte)
        return Rank::Byte;
    if (small(a) && small(b))
        return Rank::Integer;
    return Rank::Long;
}

enum class DivOp { IntDivide, Modulo };

QVariant integerDivision(const QVariant& a, const QVariant& b, DivOp op)
{
    Operand x(a);
    Operand y(b);
    if (isNullKind(x.kind()) || isNullKind(y.kind()))
        return NullValue();
    x.makeNumeric();
    y.makeNumeric();
    const qint64 l = wholeOperand(x);
    const qint64 r = wholeOperand(y);
    if (r == 0)
        raise(ComError::DivisionByZero);
    const Rank rank = integerDivisionRank(x.kind(), y.kind());
    const qint64 result = op == DivOp::IntDivide ? l / r : l % r;
    if (rank == Rank::Long && (result < INT32_MIN || result > INT32_MAX))
        raise(ComError::Overflow);
    return integerResult(result, rank);
}

// --- Logical operators ---

enum class LogicType { Boolean, Byte, Integer, Long };

// An operand as a 32-bit pattern plus the type that sets the result width. Signed types are
// sign-extended, so True is all ones, while a Byte fills only the low 8 bits. When null is set,
// bits and type keep their defaults and mean nothing.
struct LogicOperand
{
    bool null = false;
    bool empty = false;
    qint32 bits = 0;
    LogicType type = LogicType::Boolean;
};

LogicOperand logicOperand(const QVariant& v)
{
    Operand o(v);
    LogicOperand result;
    switch (o.kind()) {
    case Kind::Null: result.null = true; break;
    case Kind::Empty: // a Long 0 to the logical operators (an Integer 0 to arithmetic)
        result.empty = true;
        result.type = LogicType::Long;
        break;
    case Kind::Boolean: result.bits = o.whole(); break;
    // The type stays Boolean, so a string takes part as True or False and not as a number.
    case Kind::String: result.bits = CBool(o.value()) ? -1 : 0; break;
    case Kind::Byte:
        result.bits = o.whole();
        result.type = LogicType::Byte;
        break;
    case Kind::Integer:
        result.bits = o.whole();
        result.type = LogicType::Integer;
        break;
    case Kind::Long:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
    case Kind::Date:
        // Fractions are rounded half to even and values outside Long raise Overflow.
        result.bits = wholeOperand(o);
        result.type = LogicType::Long;
        break;
    default: raise(ComError::TypeMismatch);
    }
    return result;
}

LogicType combined(const LogicOperand& a, const LogicOperand& b)
{
    if (a.null)
        return b.type;
    if (b.null)
        return a.type;
    // Long wins over everything. Byte and Boolean survive only when both sides have them; a mixed
    // pair becomes Integer, so Byte 5 And True is the Integer 5.
    if (a.type == LogicType::Long || b.type == LogicType::Long)
        return LogicType::Long;
    if (a.type == LogicType::Byte && b.type == LogicType::Byte)
        return LogicType::Byte;
    if (a.type == LogicType::Boolean && b.type == LogicType::Boolean)
        return LogicType::Boolean;
    return LogicType::Integer;
}

QVariant logicResult(qint32 bits, LogicType type)
{
    // Cuts the 32-bit pattern to the type's width. Not on a Byte 5 gives -6, whose low 8 bits are
    // 250. A Boolean is True for any bit set.
    switch (type) {
    case LogicType::Boolean: return QVariant(bits != 0);
    case LogicType::Byte: return QVariant::fromValue(quint8(bits & 0xFF));
    case LogicType::Integer: return QVariant::fromValue(qint16(bits));
    case LogicType::Long: return QVariant(bits);
    }
    return QVariant();
}

// A Byte 255 is stored as 0xFF and not as -1, so it needs its own test.
bool allBits(const LogicOperand& o)
{
    return o.type == LogicType::Byte ? (o.bits & 0xFF) == 0xFF : o.bits == -1;
}

enum class LogicOp { And, Or, Xor, Eqv, Imp };

QVariant logical(const QVariant& a, const QVariant& b, LogicOp op)
{
    LogicOperand x = logicOperand(a);
    LogicOperand y = logicOperand(b);
    // Null stands for an unknown value. The result is known only where the other operand settles
    // it, and it then takes that operand's type.
    if (x.null || y.null) {
        if (x.null && y.null)
            return NullValue();
        const LogicOperand& known = x.null ? y : x;
        const LogicType type = known.type;
        switch (op) {
        case LogicOp::And:
            // Zero And anything is zero, so False And Null is False, while True And Null stays
            // Null.
            return known.bits == 0 ? logicResult(0, type) : NullValue();
        case LogicOp::Or:
            // Any nonzero operand is returned as it is, not only one with all bits set: 5 Or Null
            // is 5.
            return known.bits != 0 ? logicResult(known.bits, type) : NullValue();
        case LogicOp::Imp:
            // The left side is the known one here, since both being Null has been handled. Byte 5
            // Imp Null gives 250.
            if (y.null && type == LogicType::Byte) // a Byte keeps its width: the complement of its bits
                return logicResult(~x.bits, type);
            // With the left side unknown, only a right side of all ones fixes every bit of the
            // result.
            if (x.null)
                return allBits(y) ? logicResult(y.bits, type) : NullValue();
            // A zero left side implies anything, so False Imp Null is True and an Integer 0 gives
            // -1.
            return x.bits == 0 ? logicResult(-1, type) : NullValue();
        // Xor and Eqv depend on every bit of both operands, so one Null leaves nothing known.
        default: return NullValue();
        }
    }
    const LogicType type = combined(x, y);
    qint32 bits = 0;
    // Worked on 32 bits and narrowed afterwards. Integers 12 and 10 give, in case order, 8, 14, 6,
    // -7 and -5.
    switch (op) {
    case LogicOp::And: bits = x.bits & y.bits; break;
    case LogicOp::Or: bits = x.bits | y.bits; break;
    case LogicOp::Xor: bits = x.bits ^ y.bits; break;
    case LogicOp::Eqv: bits = ~(x.bits ^ y.bits); break;
    case LogicOp::Imp: bits = ~x.bits | y.bits; break;
    }
    return logicResult(bits, type);
}

// --- Comparison ---

Ordering orderOf(double a, double b)
{
    return a < b ? Ordering::Less : a > b ? Ordering::Greater : Ordering::Equal;
}

template <class T>
Ordering orderOfValues(T a, T b)
{
    return a < b ? Ordering::Less : a > b ? Ordering::Greater : Ordering::Equal;
}

Ordering orderOfText(int c)
{
    return c < 0 ? Ordering::Less : c > 0 ? Ordering::Greater : Ordering::Equal;
}

Ordering compareNumbers(const Operand& x, const Operand& y)
{
    // Uses the most exact form both kinds share: integers, then scaled Currency, then floating
    // point. The Single case is needed because 0.1 as a Single widens to a slightly different
    // double than 0.1 itself; narrowing both makes them equal.
    const Kind a = x.kind();
    const Kind b = y.kind();
    auto whole = [](Kind k) {
        return k == Kind::Integer || k == Kind::Long || k == Kind::Byte || k == Kind::Boolean || k == Kind::Empty;
    };
    if (whole(a) && whole(b))
        return orderOfValues(x.whole(), y.whole());
    // Scaled integers keep Currency against a whole number exact. Currency against a Double falls
    // through to the double comparison.
    if ((a == Kind::Currency || whole(a)) && (b == Kind::Currency || whole(b)))
        return orderOfValues(x.currency().scaled(), y.currency().scaled());
    // A Single against a Double compares at Single precision.
    if ((a == Kind::Single && (b == Kind::Double || b == Kind::Date)) ||
        (b == Kind::Single && (a == Kind::Double || a == Kind::Date)))
        return orderOfValues(float(x.number()), float(y.number()));
    return orderOf(x.number(), y.number());
}

// Restores the order after a comparison made with its operands swapped. Equal and Null read the
// same from both sides.
Ordering flip(Ordering o)
{
    switch (o) {
    case Ordering::Less: return Ordering::Greater;
    case Ordering::Greater: return Ordering::Less;
    default: return o;
    }
}

// `text` against the number `number`, with the string on the left.
Ordering compareTextWithNumber(const Operand& text, bool textLiteral, const Operand& number, bool numberLiteral,
                               CompareMode mode)
{
    // "True" = True: next to a literal a Boolean compares as its text, letter case and all.
    if (number.kind() == Kind::Boolean && (textLiteral || numberLiteral))
        return orderOfText(compareText(text.text(), CStr(number.value()), CompareMode::Binary));
    // Beside a numeric literal the string is read as a number: "10" against a literal 9 is
    // Greater, where text order would say Less. Text that is not a number raises TypeMismatch.
    if (numberLiteral) {
        double value = 0;
        if (!readNumber(text.text(), QLocale(), &value))
            raise(ComError::TypeMismatch);
        const QVariant asNumber(value);
        return compareNumbers(Operand(asNumber), number);
    }
    const Kind k = number.kind();
    // Here the number becomes text instead, so "10" against a Double variable holding 9 is Less,
    // because "1" sorts before "9".
    if (textLiteral || k == Kind::Double || k == Kind::Single || k == Kind::Currency || k == Kind::Byte)
        return orderOfText(compareText(text.text(), CStr(number.value()), mode));
    // Integer, Long, Date and Boolean variables are not converted: any nonempty string is greater
    // than them, so "5" does not equal an Integer 5.
    return text.text().isEmpty() ? Ordering::Less : Ordering::Greater;
}

QVariant comparisonResult(Ordering o, bool (*test)(Ordering))
{
    // Must come before the test, because notEqual(), lessEqual() and greaterEqual() check for "not
    // this ordering" and would turn Null into True.
    if (o == Ordering::Null)
        return NullValue();
    return QVariant(test(o));
}

} // namespace

// Whole pairs and pairs of Doubles are answered without building operands; everything else,
// joining of strings included, goes to addOrSubtract().
QVariant add(const QVariant& a, const QVariant& b)
{
    qint64 x = 0, y = 0;
    Rank rank = Rank::Long;
    if (wholePair(a, b, &x, &y, &rank))
        return integerResult(x + y, rank);
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return doubleResult(*static_cast<const double*>(a.constData()) + *static_cast<const double*>(b.constData()));
    return addOrSubtract(a, b, AddOp::Add);
}

// Takes the same shortcuts as add(), and like it relies on 64-bit operands so that the difference
// of two Longs cannot overflow.
QVariant subtract(const QVariant& a, const QVariant& b)
{
    qint64 x = 0, y = 0;
    Rank rank = Rank::Long;
    if (wholePair(a, b, &x, &y, &rank))
        return integerResult(x - y, rank);
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return doubleResult(*static_cast<const double*>(a.constData()) - *static_cast<const double*>(b.constData()));
    return addOrSubtract(a, b, AddOp::Subtract);
}

QVariant multiply(const QVariant& a, const QVariant& b)
{
    qint64 x0 = 0, y0 = 0;
    Rank rank0 = Rank::Long;
    // The product of two 32-bit values always fits in 64 bits. Integers 300 * 200 exceed 32767 and
    // give the Long 60000.
    if (wholePair(a, b, &x0, &y0, &rank0))
        return integerResult(x0 * y0, rank0);
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return doubleResult(*static_cast<const double*>(a.constData()) * *static_cast<const double*>(b.constData()));
    Operand x(a);
    Operand y(b);
    if (isNullKind(x.kind()) || isNullKind(y.kind()))
        return NullValue();
    if (x.kind() == Kind::Empty && y.kind() == Kind::Empty)
        return QVariant::fromValue(qint16(0));
    x.makeNumeric();
    y.makeNumeric();
    const Kind ka = x.kind();
    const Kind kb = y.kind();
    auto either = [&](Kind k) { return ka == k || kb == k; };
    // The order of these tests sets the result type. Double comes first, so Currency times Double
    // is a Double, and a Date is multiplied as its plain day number.
    if (either(Kind::Double) || either(Kind::Date))
        return doubleResult(x.number() * y.number());
    if (either(Kind::Single)) {
        // A Single cannot hold every Long or Currency value exactly, so these pairs give a Double.
        if (either(Kind::Long) || either(Kind::Currency))
            return doubleResult(x.number() * y.number());
        return singleResult(double(float(x.number())) * double(float(y.number())));
    }
    if (either(Kind::Currency))
        return QVariant::fromValue(
            Currency::fromScaled(currencyProduct(x.currency().scaled(), y.currency().scaled())));
    // Only whole kinds are left. Byte 20 * 20 starts at rank Byte and widens to the Integer 400.
    const Rank rank = std::max(rankOf(ka), rankOf(kb));
    return integerResult(qint64(x.whole()) * qint64(y.whole()), rank);
}

// The quotient is a Single or a Double, never a whole type: 6 / 2 is the Double 3.
QVariant divide(const QVariant& a, const QVariant& b)
{
    Operand x(a);
    Operand y(b);
    if (isNullKind(x.kind()) || isNullKind(y.kind()))
        return NullValue();
    x.makeNumeric();
    y.makeNumeric();
    const double divisor = y.number();
    const double dividend = x.number();
    // Tested before dividing, since floating-point division would give infinity or NaN without an
    // error. 0 / 0 raises Overflow, and any other dividend DivisionByZero.
    if (divisor == 0.0)
        raise(dividend == 0.0 ? ComError::Overflow : ComError::DivisionByZero);
    auto singleFriendly = [](Kind k) {
        return k == Kind::Single || k == Kind::Byte || k == Kind::Integer || k == Kind::Boolean || k == Kind::Empty;
    };
    // The result is a Single only if one side is a Single and the other needs no more precision. A
    // Long, Currency, Date, Double or numeric string makes it a Double.
    if ((x.kind() == Kind::Single || y.kind() == Kind::Single) && singleFriendly(x.kind()) &&
        singleFriendly(y.kind()))
        return singleResult(double(float(dividend)) / double(float(divisor)));
    return doubleResult(dividend / divisor);
}

QVariant intDivide(const QVariant& a, const QVariant& b)
{
    return integerDivision(a, b, DivOp::IntDivide);
}

QVariant modulo(const QVariant& a, const QVariant& b)
{
    return integerDivision(a, b, DivOp::Modulo);
}

QVariant power(const QVariant& a, const QVariant& b)
{
    Operand x(a);
    Operand y(b);
    if (isNullKind(x.kind()) || isNullKind(y.kind()))
        return NullValue();
    x.makeNumeric();
    y.makeNumeric();
    const double base = x.number();
    const double exponent = y.number();
    const double result = std::pow(base, exponent);
    // std::pow() gives NaN for a negative base with a fractional exponent, such as (-8) ^ 0.5.
    if (std::isnan(result))
        raise(ComError::InvalidProcedureCall);
    // Infinity has two causes: 0 ^ -1 is a division by zero, while 10 ^ 400 is simply too large.
    if (std::isinf(result))
        raise(base == 0.0 ? ComError::DivisionByZero : ComError::Overflow);
    return QVariant(result);
}

QVariant concat(const QVariant& a, const QVariant& b)
{
    Operand x(a);
    Operand y(b);
    const bool nullX = isNullKind(x.kind());
    const bool nullY = isNullKind(y.kind());
    // Only two Nulls give Null; a single one joins as an empty string, so Null & "a" is "a".
    if (nullX && nullY)
        return NullValue();
    // Comes after the Null test, so Null & an array still raises TypeMismatch.
    if (x.kind() == Kind::Array || y.kind() == Kind::Array)
        raise(ComError::TypeMismatch);
    // The CStr() without a region writes numbers and dates in the en-US form, so joined text does
    // not depend on the user's locale.
    const QString left = nullX ? QString() : CStr(x.value());
    const QString right = nullY ? QString() : CStr(y.value());
    return QVariant(left + right);
}

QVariant negate(const QVariant& a)
{
    Operand x(a);
    switch (x.kind()) {
    case Kind::Null: return x.value();
    case Kind::Empty: return QVariant::fromValue(qint16(0));
    case Kind::Boolean:
    case Kind::Byte:
    // Starting at rank Integer gives a Byte room for the sign: Byte 5 becomes the Integer -5 and
    // True becomes 1. The 64-bit negation lets -32768 widen to the Long 32768.
    case Kind::Integer: return integerResult(-qint64(x.whole()), Rank::Integer);
    // The lowest Long has no positive counterpart in 32 bits and comes back as the Double
    // 2147483648.
    case Kind::Long: return integerResult(-qint64(x.whole()), Rank::Long);
    case Kind::Single: return QVariant(-*static_cast<const float*>(x.value().constData()));
    case Kind::Double: return QVariant(-x.number());
    case Kind::Currency: {
        const qint64 scaled = x.currency().scaled();
        // The one scaled value whose negation does not fit in 64 bits.
        if (scaled == INT64_MIN)
            raise(ComError::Overflow);
        return QVariant::fromValue(Currency::fromScaled(-scaled));
    }
    // The range is tested again because the mirrored day number may lie outside it.
    case Kind::Date: return dateResult(-x.number());
    case Kind::String: {
        x.makeNumeric();
        return QVariant(-x.number());
    }
    default: raise(ComError::TypeMismatch);
    }
}

QVariant logicalNot(const QVariant& a)
{
    const LogicOperand x = logicOperand(a);
    if (x.null)
        return NullValue();
    // Flips every bit in the operand's own width: True gives False, Integer 5 gives -6, and Empty,
    // being a Long 0 here, gives -1. Not on a Boolean works only because True is held as -1; a 1
    // would flip to -2 and still be True.
    return logicResult(~x.bits, x.type);
}

QVariant logicalAnd(const QVariant& a, const QVariant& b)
{
    // Shortcut for two Booleans. Both operands are already evaluated values, so && skips no script
    // code.
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return QVariant(*static_cast<const bool*>(a.constData()) && *static_cast<const bool*>(b.constData()));
    return logical(a, b, LogicOp::And);
}

QVariant logicalOr(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return QVariant(*static_cast<const bool*>(a.constData()) || *static_cast<const bool*>(b.constData()));
    return logical(a, b, LogicOp::Or);
}

QVariant logicalXor(const QVariant& a, const QVariant& b)
{
    // No Boolean shortcut here, nor in Eqv and Imp; these always take the general path.
    return logical(a, b, LogicOp::Xor);
}

QVariant logicalEqv(const QVariant& a, const QVariant& b)
{
    return logical(a, b, LogicOp::Eqv);
}

QVariant logicalImp(const QVariant& a, const QVariant& b)
{
    return logical(a, b, LogicOp::Imp);
}

int compareText(const QString& a, const QString& b, CompareMode mode)
{
    // Compares code units and not the language's sorting order, so in Binary mode "Z" comes before
    // "a". QString::compare() promises only a sign, which is folded to -1, 0 or 1.
    const int c = mode == CompareMode::Text ? QString::compare(a, b, Qt::CaseInsensitive)
                                            : QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

Ordering compare(const QVariant& a, const QVariant& b, CompareMode mode, unsigned flags)
{
    // The common case first: two whole numbers.
    qint64 x0 = 0, y0 = 0;
    Rank rank0 = Rank::Long;
    if (wholePair(a, b, &x0, &y0, &rank0))
        return orderOfValues(x0, y0);
    // Objects are replaced by their default value here, so = compares contents; identity is the
    // job of sameObject().
    const Operand x(a);
    const Operand y(b);
    const Kind ka = x.kind();
    const Kind kb = y.kind();
    // Null comes before the type checks, so Null against an array or an error is Null and raises
    // nothing.
    if (ka == Kind::Null || kb == Kind::Null)
        return Ordering::Null;
    // Two error values compare by code, so two missing arguments are equal. An error against any
    // other kind but Null raises.
    if (ka == Kind::Error && kb == Kind::Error)
        return orderOfValues(x.value().value<ErrorValue>().code, y.value().value<ErrorValue>().code);
    if (ka == Kind::Error || kb == Kind::Error || ka == Kind::Array || kb == Kind::Array)
        raise(ComError::TypeMismatch);
    if (ka == Kind::String || kb == Kind::String) {
        if (ka == Kind::String && kb == Kind::String)
            return orderOfText(compareText(x.text(), y.text(), mode));
        // Against a string, Empty acts as "", so it equals an empty string. Against a number it
        // acts as 0, which compareNumbers() handles.
        if (ka == Kind::Empty)
            return orderOfText(compareText(QString(), y.text(), mode));
        if (kb == Kind::Empty)
            return orderOfText(compareText(x.text(), QString(), mode));
        const bool leftLiteral = flags & LeftIsLiteral;
        const bool rightLiteral = flags & RightIsLiteral;
        if (ka == Kind::String)
            return compareTextWithNumber(x, leftLiteral, y, rightLiteral, mode);
        // The helper wants the string on the left, so operands and literal flags are swapped
        // together and the answer is turned back.
        return flip(compareTextWithNumber(y, rightLiteral, x, leftLiteral, mode));
    }
    // Both kinds are numeric or Empty by now.
    return compareNumbers(x, y);
}

QVariant equal(const QVariant& a, const QVariant& b, CompareMode mode, unsigned flags)
{
    // The result is a Boolean, or Null when either side is Null; the other five comparisons follow
    // the same pattern.
    return comparisonResult(compare(a, b, mode, flags), [](Ordering o) { return o == Ordering::Equal; });
}

QVariant notEqual(const QVariant& a, const QVariant& b, CompareMode mode, unsigned flags)
{
    return comparisonResult(compare(a, b, mode, flags), [](Ordering o) { return o != Ordering::Equal; });
}

QVariant less(const QVariant& a, const QVariant& b, CompareMode mode, unsigned flags)
{
    return comparisonResult(compare(a, b, mode, flags), [](Ordering o) { return o == Ordering::Less; });
}

QVariant lessEqual(const QVariant& a, const QVariant& b, CompareMode mode, unsigned flags)
{
    // "Not greater" covers Less and Equal; Null was filtered out before the test runs.
    return comparisonResult(compare(a, b, mode, flags), [](Ordering o) { return o != Ordering::Greater; });
}

QVariant greater(const QVariant& a, const QVariant& b, CompareMode mode, unsigned flags)
{
    return comparisonResult(compare(a, b, mode, flags), [](Ordering o) { return o == Ordering::Greater; });
}

QVariant greaterEqual(const QVariant& a, const QVariant& b, CompareMode mode, unsigned flags)
{
    return comparisonResult(compare(a, b, mode, flags), [](Ordering o) { return o != Ordering::Less; });
}

bool isTrue(const QVariant& v)
{
    // A Boolean is read directly; any other type goes through CBool() and may raise from there, as
    // Null does.
    if (v.typeId() == QMetaType::Bool)
        return *static_cast<const bool*>(v.constData());
    return CBool(v);
}

bool sameObject(const QVariant& a, const QVariant& b)
{
    // Both sides must be object variants; any other value raises ObjectRequired and does not count
    // as different.
    if (!isObject(a) || !isObject(b))
        raise(ComError::ObjectRequired);
    // Compares addresses, so a shared and a borrowed reference to one object match. Nothing yields
    // nullptr, so two Nothings match too.
    return objectOf(a) == objectOf(b);
}

} // namespace com
