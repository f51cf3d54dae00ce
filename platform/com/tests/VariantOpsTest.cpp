/*
 * Checks the variant operators against tables of operands and the results VBScript gives for them.
 * The three tables of binary operators share checkAllOps, which catches errors through errorOf and
 * hands values to sameValue, so that a result of the wrong type fails even when its number is
 * right. The unary and ordering tables have loops of their own, and the last tests call the
 * functions directly for Null results, truth values, object identity and error numbers. Rows share
 * no state, so their order doesn't matter.
 */
#include "platform/com/VariantOps.h"
#include "platform/com/tests/VariantTestSupport.h"

#include <gtest/gtest.h>

using namespace com;
using namespace vbtest;

namespace {

using Binary = QVariant (*)(const QVariant&, const QVariant&);

// One operator application and VBScript's result: a value with its type, or an error number.
struct OpCase
{
    const char* name;
    Binary op;
    QVariant a;
    QVariant b;
    // Left as {} in rows that expect an error, because checkAllOps reads it only on success.
    QVariant expected;
    // 0 means that the operator must succeed; rows that expect a value leave this out.
    int error = 0;
};

// Each case in its own trace, so that a failure names it; one test per table keeps the suite quick to run.
void checkAllOps(const std::vector<OpCase>& cases)
{
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVariant actual;
        // The lambda stores the value on the side, as errorOf returns only the error number, with
        // 0 for success. If the operator throws, actual stays Empty.
        const int error = errorOf([&] { actual = c.op(c.a, c.b); });
        // A row that expects an error has no value to compare, so the loop moves on to the next
        // row.
        if (c.error != 0) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        EXPECT_EQ(error, 0);
        // After an unexpected error actual was never assigned, and comparing it would only add a
        // second, misleading failure. EXPECT rather than ASSERT lets the remaining rows run.
        if (error == 0) {
            EXPECT_TRUE(sameValue(actual, c.expected));
        }
    }
}

// Rows for add, subtract, multiply and divide. The result takes the wider operand type and moves
// on to a larger one when the value doesn't fit: 32767 + 1 gives Long 32768, and 2147483647 + 1
// gives a Double. Bytes go only as far as needed, so 255 + 255 = 510 is an Integer, but 255 * 255
// = 65025 is past 32767 and becomes a Long.
std::vector<OpCase> arithmetic()
{
    // True counts as -1, hence True + True = -2 and 8 - True = 9. Two strings are joined by add
    // but read as numbers by subtract. A date is a count of days in which 1 January 1900 is day 2,
    // so doubling it gives 4. Single with Integer stays Single, while Single with Long gives
    // Double, since a Single can't hold every Long exactly.
    return {
        {"Add_IntegerStaysInteger", add, I(1), I(2), I(3)},
        {"Add_IntegerOverflowsToLong", add, I(32767), I(1), L(32768)},
        {"Add_NegativeIntegerOverflow", add, I(-32768), I(-32768), L(-65536)},
        {"Add_LongOverflowsToDouble", add, L(2147483647), L(1), D(2147483648.0)},
        {"Add_ByteStaysByte", add, By(1), By(2), By(3)},
        {"Add_ByteOverflowsToInteger", add, By(255), By(255), I(510)},
        {"Add_BooleansGiveInteger", add, B(true), B(true), I(-2)},
        {"Add_BooleanAndInteger", add, I(6), B(true), I(5)},
        {"Add_EmptyAndEmpty", add, E(), E(), I(0)},
        {"Add_EmptyKeepsOtherType", add, I(2), E(), I(2)},
        {"Add_EmptyAndByte", add, E(), By(1), By(1)},
        {"Add_EmptyAndBoolean", add, E(), B(true), I(-1)},
        {"Add_StringsConcatenate", add, S("ab"), S("cd"), S("abcd")},
        {"Add_StringAndEmpty", add, S("ab"), E(), S("ab")},
        {"Add_NumericStringAndNumber", add, S("12"), I(4), D(16)},
        {"Add_WordAndNumber", add, S("abc"), I(1), {}, 13},
        {"Add_NullPropagates", add, N(), I(2), N()},
        {"Add_DoubleAndInteger", add, D(1.5), I(1), D(2.5)},
        {"Add_SingleAndInteger", add, F(0.5f), I(7), F(7.5f)},
        {"Add_SingleAndLongGivesDouble", add, F(0.5f), L(5), D(5.5)},
        {"Add_CurrencyWins", add, Cy(1.5), D(0.25), Cy(1.75)},
        {"Add_DateAndDay", add, Dt(2026, 12, 31), I(1), Dt(2027, 1, 1)},
        {"Add_DateAndHalfDay", add, Dt(2026, 12, 31), D(0.5), Dt(2026, 12, 31, 12, 0, 0)},
        {"Add_DoubleOverflow", add, D(1.7e308), D(1.7e308), {}, 6},
        {"Sub_Integer", subtract, I(5), I(1), I(4)},
        {"Sub_IntegerOverflowsToLong", subtract, I(-32768), I(1), L(-32769)},
        {"Sub_ByteBelowZeroGivesInteger", subtract, By(0), By(1), I(-1)},
        {"Sub_DatesGiveDays", subtract, Dt(2026, 12, 31), Dt(2026, 12, 1), D(30)},
        {"Sub_DateMinusDays", subtract, Dt(2026, 1, 1), I(1), Dt(2025, 12, 31)},
        {"Sub_StringsAreNumbers", subtract, S("12"), S("2"), D(10)},
        {"Sub_EmptyMinusString", subtract, E(), S("3"), D(-3)},
        {"Sub_Boolean", subtract, I(8), B(true), I(9)},
        {"Sub_NullPropagates", subtract, I(2), N(), N()},
        {"Mul_Integer", multiply, I(2), I(3), I(6)},
        {"Mul_IntegerOverflowsToLong", multiply, I(32767), I(2), L(65534)},
        {"Mul_LongOverflowsToDouble", multiply, L(65536), L(65536), D(4294967296.0)},
        {"Mul_BytesOverflowToLong", multiply, By(255), By(255), L(65025)},
        {"Mul_DateGivesDouble", multiply, Dt(1900, 1, 1), I(2), D(4)},
        {"Mul_StringGivesDouble", multiply, S("12"), I(4), D(48)},
        {"Mul_CurrencyAndLong", multiply, Cy(1.5), L(2), Cy(3)},
        {"Mul_CurrencyAndDouble", multiply, Cy(1.5), D(2), D(3)},
        {"Mul_SingleAndLongGivesDouble", multiply, F(0.5f), L(5), D(2.5)},
        {"Mul_SingleAndInteger", multiply, I(7), F(0.5f), F(3.5f)},
        {"Div_GivesDouble", divide, I(3), I(2), D(1.5)},
        {"Div_ByZero", divide, I(1), I(0), {}, 11},
        {"Div_ZeroByZeroOverflows", divide, I(0), I(0), {}, 6},
        {"Div_SingleAndInteger", divide, F(1), I(2), F(0.5f)},
        {"Div_SingleAndLongGivesDouble", divide, F(1), L(2), D(0.5)},
        {"Div_CurrenciesGiveDouble", divide, Cy(3), Cy(2), D(1.5)},
        {"Div_EmptyDividend", divide, E(), I(2), D(0)},
        {"Div_Null", divide, N(), I(2), N()},
        {"Div_SmallResult", divide, I(5), L(1000000), D(0.000005)},
    };
}

std::vector<OpCase> wholeDivision()
{
    return {
        {"IntDiv_Integer", intDivide, I(5), I(2), I(2)},
        {"IntDiv_RoundsOperandsFirst", intDivide, D(4.6), D(1.5), L(2)},
        {"IntDiv_RoundsDivisorDown", intDivide, D(4.6), D(1.49), L(5)},
        {"IntDiv_TruncatesTowardZero", intDivide, I(-7), I(2), I(-3)},
        {"IntDiv_LongOperand", intDivide, L(7), I(2), L(3)},
        {"IntDiv_Bytes", intDivide, By(7), By(2), By(3)},
        {"IntDiv_BankersRoundingDown", intDivide, D(2.5), I(1), L(2)},
        {"IntDiv_BankersRoundingUp", intDivide, D(3.5), I(1), L(4)},
        {"IntDiv_String", intDivide, S("9"), I(2), L(4)},
        {"IntDiv_ByZero", intDivide, I(1), I(0), {}, 11},
        {"IntDiv_ByEmpty", intDivide, I(1), E(), {}, 11},
        {"IntDiv_Null", intDivide, N(), I(1), N()},
        {"IntDiv_OperandOverflow", intDivide, D(3e9), I(1), {}, 6},
        {"Mod_Integer", modulo, I(9), I(6), I(3)},
        {"Mod_NegativeDividend", modulo, I(-7), I(3), I(-1)},
        {"Mod_NegativeDivisor", modulo, I(7), I(-3), I(1)},
        {"Mod_BothNegative", modulo, I(-7), I(-3), I(-1)},
        {"Mod_DoublesRoundFirst", modulo, D(11.6), D(5.5), L(0)},
        {"Mod_HalfRoundsToEven", modulo, D(5.5), I(4), L(2)},
        {"Mod_ByZero", modulo, I(5), I(0), {}, 11},
        {"Mod_NullDividend", modulo, N(), I(2), N()},
        {"Mod_NullDivisor", modulo, I(2), N(), N()},
        {"Mod_EmptyDividend", modulo, E(), I(2), I(0)},
        {"Pow_GivesDouble", power, I(2), I(3), D(8)},
        {"Pow_NegativeBase", power, I(-3), I(2), D(9)},
        {"Pow_Root", power, I(16), D(0.5), D(4)},
        {"Pow_RootOfNegative", power, I(-8), D(0.5), {}, 5},
        {"Pow_EmptyAndEmpty", power, E(), E(), D(1)},
        {"Pow_True", power, B(true), I(3), D(-1)},
        {"Pow_Null", power, N(), I(2), N()},
        {"Cat_Null", concat, S("ab "), N(), S("ab ")},
        {"Cat_BothNull", concat, N(), N(), N()},
        {"Cat_Numbers", concat, I(1), L(100000), S("1100000")},
        {"Cat_Booleans", concat, B(true), B(false), S("TrueFalse")},
        {"Cat_Double", concat, D(1.5), S(""), S("1.5")},
        {"Cat_Empty", concat, E(), S("x"), S("x")},
        {"Cat_Date", concat, Dt(2026, 12, 31), S(""), S("12/31/2026")},
    };
}

// Rows for the logical operators, which work bit by bit on numbers: 12 And 10 is 8, and 6 Eqv 7
// flips the bits of 6 Xor 7 = 1 to give -2. Two Booleans give a Boolean, while a Double is rounded
// to a Long first, so 12.4 And 10 is a Long 8.
std::vector<OpCase> logic()
{
    // Null stands for an unknown value, so the result is Null only when the other operand can't
    // settle it. Null And False is False and Null Or True is True, whereas Null And True stays
    // Null. Imp works as (Not a) Or b, so a False on the left or a True on the right decides it.
    // Empty And Null gives a Long 0.
    return {
        {"And_Booleans", logicalAnd, B(true), B(false), B(false)},
        {"And_Integers", logicalAnd, I(12), I(10), I(8)},
        {"And_Bytes", logicalAnd, By(255), By(15), By(15)},
        {"And_ByteAndInteger", logicalAnd, By(255), I(-1), I(255)},
        {"And_LongAndInteger", logicalAnd, L(12), I(10), L(8)},
        {"And_DoubleRoundsToLong", logicalAnd, D(12.4), I(10), L(8)},
        {"And_BooleanAndInteger", logicalAnd, B(true), I(6), I(6)},
        {"And_NullAndTrue", logicalAnd, N(), B(true), N()},
        {"And_NullAndFalse", logicalAnd, N(), B(false), B(false)},
        {"And_NullAndZero", logicalAnd, N(), I(0), I(0)},
        {"And_EmptyAndNull", logicalAnd, E(), N(), L(0)},
        {"And_TextTrue", logicalAnd, S("True"), B(true), B(true)},
        {"And_Word", logicalAnd, S("abc"), B(true), {}, 13},
        {"Or_NullAndTrue", logicalOr, N(), B(true), B(true)},
        {"Or_NullAndFalse", logicalOr, N(), B(false), N()},
        {"Or_Integers", logicalOr, I(1), I(2), I(3)},
        {"Xor_Booleans", logicalXor, B(true), B(false), B(true)},
        {"Xor_Null", logicalXor, N(), B(true), N()},
        {"Eqv_Falses", logicalEqv, B(false), B(false), B(true)},
        {"Eqv_Null", logicalEqv, B(false), N(), N()},
        {"Eqv_Integers", logicalEqv, I(6), I(7), I(-2)},
        {"Imp_TrueFalse", logicalImp, B(true), B(false), B(false)},
        {"Imp_FalseNull", logicalImp, B(false), N(), B(true)},
        {"Imp_NullTrue", logicalImp, N(), B(true), B(true)},
        {"Imp_NullFalse", logicalImp, N(), B(false), N()},
        {"Imp_TrueNull", logicalImp, B(true), N(), N()},
    };
}

// Types matter as much as numbers here: a Long 3 where the table has an Integer 3 is a failure.
TEST(Operator, ArithmeticPromotesAsVBScript)
{
    checkAllOps(arithmetic());
}

TEST(Operator, WholeDivisionModPowerAndConcatenation)
{
    checkAllOps(wholeDivision());
}

TEST(Operator, LogicOnBooleansNumbersAndNull)
{
    checkAllOps(logic());
}

// There is no error column, so these rows must succeed. The operator is called outside errorOf,
// and an exception would end the whole test instead of failing one row.
struct UnaryCase
{
    const char* name;
    QVariant (*op)(const QVariant&);
    QVariant a;
    QVariant expected;
};

TEST(Operator, NegationAndNot)
{
    // Negation widens where the positive value doesn't fit: -(-32768) needs a Long, and the
    // smallest Long needs a Double. A Byte has no sign, so its negation is an Integer. Not flips
    // the bits: Not 5 is -6, Not of Byte 0 is 255, and 2.5 first rounds to the even 2, which gives
    // -3.
    const std::vector<UnaryCase> cases{
        {"Neg_Empty", negate, E(), I(0)},
        {"Neg_Null", negate, N(), N()},
        {"Neg_IntegerMinimumGivesLong", negate, I(-32768), L(32768)},
        {"Neg_LongMinimumGivesDouble", negate, L(INT32_MIN), D(2147483648.0)},
        {"Neg_True", negate, B(true), I(1)},
        {"Neg_Byte", negate, By(5), I(-5)},
        {"Neg_String", negate, S("2"), D(-2)},
        {"Neg_Currency", negate, Cy(1.5), Cy(-1.5)},
        {"Not_True", logicalNot, B(true), B(false)},
        {"Not_Zero", logicalNot, I(0), I(-1)},
        {"Not_Byte", logicalNot, By(0), By(255)},
        {"Not_Long", logicalNot, L(5), L(-6)},
        {"Not_DoubleRoundsHalfToEven", logicalNot, D(2.5), L(-3)},
        {"Not_Empty", logicalNot, E(), L(-1)},
        {"Not_Null", logicalNot, N(), N()},
        {"Not_FalseText", logicalNot, S("#FALSE#"), B(true)},
    };
    for (const UnaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameValue(c.op(c.a), c.expected));
    }
}

struct CompareCase
{
    const char* name;
    QVariant a;
    QVariant b;
    // Ordering::Null is the result when either side is Null, distinct from Less, Equal and
    // Greater.
    Ordering expected;
    CompareMode mode = CompareMode::Binary;
    // Bit set of LeftIsLiteral and RightIsLiteral. It changes how text and numbers meet, so the
    // same two values can order differently; 0 marks neither side as a literal.
    unsigned flags = 0;
};

TEST(Comparison, OrdersAsVBScript)
{
    // With no flags a number sorts below text whatever the two contain, so 10 is Less than "10". A
    // numeric literal makes the text read as a number, so "9" against literal 10 is Less. A text
    // literal makes the number be written as text instead, so literal "9" against 10 is Greater,
    // because the character 9 comes after 1. A Boolean is written as "True", and in Binary mode
    // "true" is Greater, as lower case sorts after upper.
    const std::vector<CompareCase> cases{
        {"IntegerAndDouble", I(1), D(1.0), Ordering::Equal},
        {"EmptyAndEmptyText", E(), S(""), Ordering::Equal},
        {"EmptyAndEmpty", E(), E(), Ordering::Equal},
        {"EmptyAndZero", E(), I(0), Ordering::Equal},
        {"EmptyBelowText", E(), S("a"), Ordering::Less},
        {"TrueIsMinusOne", B(true), I(-1), Ordering::Equal},
        {"FalseAboveTrue", B(false), B(true), Ordering::Greater},
        {"BinaryLowerCaseAfterUpper", S("a"), S("B"), Ordering::Greater},
        {"TextIgnoresCase", S("a"), S("B"), Ordering::Less, CompareMode::Text},
        {"TextEqualInOtherCase", S("abc"), S("ABC"), Ordering::Equal, CompareMode::Text},
        {"BinaryDiffersInCase", S("abc"), S("ABC"), Ordering::Greater},
        {"TextAboveNumber", S("10"), I(10), Ordering::Greater},
        {"NumberBelowText", I(10), S("10"), Ordering::Less},
        {"NumberLiteralReadsText", S("10"), I(10), Ordering::Equal, CompareMode::Binary, RightIsLiteral},
        {"NumberLiteralNumericOrder", S("9"), I(10), Ordering::Less, CompareMode::Binary, RightIsLiteral},
        {"TextLiteralWritesNumber", S("9"), I(10), Ordering::Greater, CompareMode::Binary, LeftIsLiteral},
        {"TextLiteralOnRight", I(10), S("10"), Ordering::Equal, CompareMode::Binary, RightIsLiteral},
        {"BothLiterals", S("10"), I(10), Ordering::Equal, CompareMode::Binary, LeftIsLiteral | RightIsLiteral},
        {"DoubleVariableWritesText", S("10"), D(5), Ordering::Less},
        {"BooleanAsItsText", S("True"), B(true), Ordering::Equal, CompareMode::Binary, LeftIsLiteral | RightIsLiteral},
        {"BooleanTextKeepsCase", S("true"), B(true), Ordering::Greater, CompareMode::Binary, RightIsLiteral},
        {"BooleanVariableBelowText", S("True"), B(true), Ordering::Greater},
        {"NullLeft", N(), I(1), Ordering::Null},
        {"NullBoth", N(), N(), Ordering::Null},
        {"DateAndNumber", Dt(1900, 1, 1), I(2), Ordering::Equal},
        {"SingleAgainstDoubleAtSinglePrecision", F(1), D(1 + 1e-8), Ordering::Equal},
        {"DoublesExact", D(1 + 1e-8), D(1), Ordering::Greater},
        {"CurrencyAndDouble", Cy(1.5), D(1.5), Ordering::Equal},
        {"CurrencyExact", Cy(0.0001), L(0), Ordering::Greater},
        {"LongAndLong", L(-5), L(3), Ordering::Less},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The casts make a failed check print plain numbers for the enum values.
        EXPECT_EQ(int(compare(c.a, c.b, c.mode, c.flags)), int(c.expected));
    }
}

TEST(Comparison, OperatorsGiveBooleanOrNull)
{
    EXPECT_TRUE(sameValue(equal(I(2), I(2)), B(true)));
    EXPECT_TRUE(sameValue(notEqual(S("true"), B(true), CompareMode::Binary, LeftIsLiteral | RightIsLiteral), B(true)));
    EXPECT_TRUE(sameValue(less(I(1), I(2)), B(true)));
    EXPECT_TRUE(sameValue(lessEqual(I(2), I(2)), B(true)));
    // False is 0 and True is -1, so False is the greater one.
    EXPECT_TRUE(sameValue(greater(B(false), B(true)), B(true)));
    EXPECT_TRUE(sameValue(greaterEqual(I(1), I(2)), B(false)));
    // A Null operand makes the result Null and not False, so the check uses isNull.
    EXPECT_TRUE(isNull(equal(I(0), N())));
    EXPECT_TRUE(isNull(less(N(), I(1))));
}

TEST(Comparison, ErrorsAndArraysDoNotCompare)
{
    EXPECT_EQ(errorOf([] { compare(QVariant(QVariantList{1}), I(1)); }), 13);
    // The literal 10 forces the text to be read as a number, and "abc" isn't one, hence error 13.
    // Without the flag this pair would simply order as text above number.
    EXPECT_EQ(errorOf([] { compare(S("abc"), I(10), CompareMode::Binary, RightIsLiteral); }), 13);
    EXPECT_EQ(errorOf([] { compare(Missing(), I(1)); }), 13);
}

TEST(Condition, TruthFollowsCBool)
{
    EXPECT_TRUE(isTrue(B(true)));
    EXPECT_FALSE(isTrue(E()));
    EXPECT_FALSE(isTrue(S("0")));
    EXPECT_TRUE(isTrue(S("-1")));
    // Any value other than zero counts as true. Rounding to a whole number first would turn 0.1
    // into 0 and make it false.
    EXPECT_TRUE(isTrue(D(0.1)));
    EXPECT_TRUE(isTrue(S("TRUE")));
    // Null has an error number of its own, 94; text that can't be read as a truth value gives 13.
    EXPECT_EQ(errorOf([] { isTrue(N()); }), 94);
    EXPECT_EQ(errorOf([] { isTrue(S("abc")); }), 13);
}

TEST(Objects, IsComparesIdentity)
{
    // Both pointers stay in scope for the whole test, so the two objects exist at once and can't
    // share an address.
    auto first = std::make_shared<QObject>();
    auto second = std::make_shared<QObject>();
    // Two separately made variants around one object must match, so identity depends on the object
    // and not on the variant.
    EXPECT_TRUE(sameObject(fromObject(first), fromObject(first)));
    EXPECT_FALSE(sameObject(fromObject(first), fromObject(second)));
    EXPECT_TRUE(sameObject(Nothing(), Nothing()));
    // Is accepts objects only: a number gives error 424, while Nothing is allowed and equals
    // itself.
    EXPECT_EQ(errorOf([] { sameObject(I(1), Nothing()); }), 424);
}

} // namespace
