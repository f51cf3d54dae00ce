#pragma once

#include <QtCore/QVariant>

// VB operators on variants, with VBScript's result types: Integer + Integer gives Integer and moves to Long on
// overflow, Long to Double, Byte to Integer; Null propagates; Empty counts as 0 or "". Numeric work uses no
// text and allocates nothing unless an operand is a string.
//
// Errors raised: TypeMismatch (13), Overflow (6), DivisionByZero (11).

namespace com {

QVariant add(const QVariant& a, const QVariant& b);      // +  (two strings concatenate)
QVariant subtract(const QVariant& a, const QVariant& b); // -
QVariant multiply(const QVariant& a, const QVariant& b); // *
QVariant divide(const QVariant& a, const QVariant& b);   // /
QVariant intDivide(const QVariant& a, const QVariant& b); // \  operands rounded half to even first
QVariant modulo(const QVariant& a, const QVariant& b);   // Mod, sign follows the dividend
QVariant power(const QVariant& a, const QVariant& b);    // ^
QVariant concat(const QVariant& a, const QVariant& b);   // &  (Null is "" unless both are Null)
QVariant negate(const QVariant& a);                      // unary -

// Logical and bitwise: Boolean with Boolean gives Boolean, otherwise whole numbers bit by bit.
QVariant logicalNot(const QVariant& a);
QVariant logicalAnd(const QVariant& a, const QVariant& b);
QVariant logicalOr(const QVariant& a, const QVariant& b);
QVariant logicalXor(const QVariant& a, const QVariant& b);
QVariant logicalEqv(const QVariant& a, const QVariant& b);
QVariant logicalImp(const QVariant& a, const QVariant& b);

enum class CompareMode { Binary, Text };

/** Result of comparing two variants; Null when either side is Null. */
enum class Ordering { Less = -1, Equal = 0, Greater = 1, Null = 2 };

/**
 * A number against a string: when the number side is a literal, the string is read as a number (TypeMismatch when
 * it is none). Otherwise, when the string side is a literal or the number is a Double, Single, Currency or Byte, the
 * number is written as text and the two compare as strings; an Integer or Long is less than the string (greater
 * than ""). Next to a literal
 * a Boolean compares as its text ("True"). Dates count as numbers; Empty against a string is "".
 */
enum CompareFlag : unsigned { LeftIsLiteral = 1, RightIsLiteral = 2 };

Ordering compare(const QVariant& a, const QVariant& b, CompareMode mode = CompareMode::Binary, unsigned flags = 0);
/** Strings alone, as StrComp: -1, 0, 1. */
int compareText(const QString& a, const QString& b, CompareMode mode);

// Comparison operators: Boolean, or Null when either side is Null.
QVariant equal(const QVariant& a, const QVariant& b, CompareMode mode = CompareMode::Binary, unsigned flags = 0);
QVariant notEqual(const QVariant& a, const QVariant& b, CompareMode mode = CompareMode::Binary, unsigned flags = 0);
QVariant less(const QVariant& a, const QVariant& b, CompareMode mode = CompareMode::Binary, unsigned flags = 0);
QVariant lessEqual(const QVariant& a, const QVariant& b, CompareMode mode = CompareMode::Binary, unsigned flags = 0);
QVariant greater(const QVariant& a, const QVariant& b, CompareMode mode = CompareMode::Binary, unsigned flags = 0);
QVariant greaterEqual(const QVariant& a, const QVariant& b, CompareMode mode = CompareMode::Binary,
                      unsigned flags = 0);

/** The truth of a condition (If, While): Boolean of the value; Null raises InvalidUseOfNull (94). */
bool isTrue(const QVariant& v);

/** `Is`: the same object (or both Nothing). */
bool sameObject(const QVariant& a, const QVariant& b);

} // namespace com
