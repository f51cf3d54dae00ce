/*
 * Runs tables of conversions through the VB functions and compares each outcome with the value or
 * the error number VBScript gives. A table row holds a function, which checkAll calls so that it
 * can catch the error as well as the result. Conversions of text, numbers and dates take a region;
 * rows that pass none expect US English forms, and german() supplies the contrast. The tests after
 * the tables cover type codes, the difference between Empty, Null and Nothing, dates as day
 * numbers, and Qt types that have no VB counterpart.
 */
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/com/tests/VariantTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>

using namespace com;
using namespace vbtest;

namespace {

// Built at the first call and kept until the program ends, so the reference stays valid for table
// rows that run later.
const QLocale& german()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// One conversion and what VBScript gives for it: a value, or an error number.
struct VariantConversionCase
{
    const char* name;
    // Called by checkAll and not while the table is built, where a conversion that raises would
    // prevent the whole table from being made.
    std::function<QVariant()> run;
    QVariant expected;
    // 0 means that the conversion must succeed and give the expected value. With another number,
    // the expected value is ignored.
    int error = 0;
};

// Each case in its own trace, so that a failure names it; one test per table keeps the suite quick to run.
void checkAll(const std::vector<VariantConversionCase>& cases)
{
    for (const VariantConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVariant actual;
        // errorOf returns 0 when nothing was raised. After an error, actual still holds its
        // initial empty variant.
        const int error = errorOf([&] { actual = c.run(); });
        if (c.error != 0) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        EXPECT_EQ(error, 0);
        // The value is compared after success only, so that an unexpected error is reported once
        // and not a second time as a wrong value.
        if (error == 0) {
            EXPECT_TRUE(sameValue(actual, c.expected));
        }
    }
}

// A Double is written with at most 15 significant digits, so 0.1 + 0.2, which is slightly more
// than 0.3 in binary, reads "0.3". Whole numbers of 15 digits are written out, and from 1E+15 the
// exponent form takes over. Small numbers such as 1.5E-07 use it too, with two exponent digits,
// while 0.0001 stays in plain form.
std::vector<VariantConversionCase> textCases()
{
    // A date at midnight is written without its time, and a time on day zero without its date. Day
    // zero at midnight has neither part to show, so it is written as the time 12:00:00 AM. Null
    // cannot become text and raises 94, while Empty can.
    return {
        {"Double_1_5", [] { return QVariant(CStr(D(1.5))); }, S("1.5")},
        {"True", [] { return QVariant(CStr(B(true))); }, S("True")},
        {"False", [] { return QVariant(CStr(B(false))); }, S("False")},
        {"Integer", [] { return QVariant(CStr(I(-3))); }, S("-3")},
        {"FifteenDigits", [] { return QVariant(CStr(D(1.0 / 3))); }, S("0.333333333333333")},
        {"SumRoundsToFifteenDigits", [] { return QVariant(CStr(D(0.1 + 0.2))); }, S("0.3")},
        {"LargeWhole", [] { return QVariant(CStr(D(123456789012345.0))); }, S("123456789012345")},
        {"ExponentFromE15", [] { return QVariant(CStr(D(1e15))); }, S("1E+15")},
        {"SmallExponent", [] { return QVariant(CStr(D(1.5e-7))); }, S("1.5E-07")},
        {"TenThousandth", [] { return QVariant(CStr(D(0.0001))); }, S("0.0001")},
        {"Single", [] { return QVariant(CStr(F(0.1f))); }, S("0.1")},
        {"Currency", [] { return QVariant(CStr(Cy(1.5))); }, S("1.5")},
        {"CurrencySmallNegative", [] { return QVariant(CStr(Cy(-0.0001))); }, S("-0.0001")},
        {"Date", [] { return QVariant(CStr(Dt(2026, 12, 31))); }, S("12/31/2026")},
        {"DateTime", [] { return QVariant(CStr(Dt(2026, 12, 31, 13, 2, 3))); }, S("12/31/2026 1:02:03 PM")},
        {"TimeAlone", [] { return QVariant(CStr(QVariant::fromValue(Date::fromTime(QTime(13, 2, 3))))); },
         S("1:02:03 PM")},
        {"DayZero", [] { return QVariant(CStr(QVariant::fromValue(Date(0.0)))); }, S("12:00:00 AM")},
        {"Empty", [] { return QVariant(CStr(E())); }, S("")},
        {"NullIsInvalidUse", [] { return QVariant(CStr(N())); }, {}, 94},
        {"GermanDecimal", [] { return QVariant(CStr(D(1.5), german())); }, S("1,5")},
        {"GermanDate", [] { return QVariant(CStr(Dt(2026, 12, 31), german())); }, S("31.12.2026")},
        {"GermanDateTime", [] { return QVariant(CStr(Dt(2026, 12, 31, 13, 2, 3), german())); },
         S("31.12.2026 13:02:03")},
    };
}

std::vector<VariantConversionCase> wholeNumberCases()
{
    // Text may have spaces around the number, a &H prefix or an exponent. Leading zeros do not
    // count towards the size: "0000000007" has ten digits but is 7, so overflow cannot be judged
    // by length. A Boolean true is -1, yet the text "TRUE" is no number and raises 13. For a Byte,
    // true gives 255, the byte pattern of -1, while the text "-1" raises 6. A date converts to its
    // day number, 36526 for 1 January 2000.
    return {
        {"CInt_0_5", [] { return QVariant::fromValue(CInt(D(0.5))); }, I(0)},
        {"CInt_1_5", [] { return QVariant::fromValue(CInt(D(1.5))); }, I(2)},
        {"CInt_2_5", [] { return QVariant::fromValue(CInt(D(2.5))); }, I(2)},
        {"CInt_minus36_5", [] { return QVariant::fromValue(CInt(D(-36.5))); }, I(-36)},
        {"CInt_minus36_75", [] { return QVariant::fromValue(CInt(D(-36.75))); }, I(-37)},
        {"CInt_32767_49", [] { return QVariant::fromValue(CInt(D(32767.49))); }, I(32767)},
        {"CInt_32767_5_Overflows", [] { return QVariant::fromValue(CInt(D(32767.5))); }, {}, 6},
        {"CInt_minus32768_5", [] { return QVariant::fromValue(CInt(D(-32768.5))); }, I(-32768)},
        {"CInt_minus32768_51_Overflows", [] { return QVariant::fromValue(CInt(D(-32768.51))); }, {}, 6},
        {"CInt_Text", [] { return QVariant::fromValue(CInt(S("-1"))); }, I(-1)},
        {"CInt_TextHalf", [] { return QVariant::fromValue(CInt(S("-0.5"))); }, I(0)},
        {"CInt_TextWithSpaces", [] { return QVariant::fromValue(CInt(S(" 12 "))); }, I(12)},
        {"CInt_Hex", [] { return QVariant::fromValue(CInt(S("&HFF"))); }, I(255)},
        {"CInt_Exponent", [] { return QVariant::fromValue(CInt(S("1e3"))); }, I(1000)},
        {"CInt_EmptyText", [] { return QVariant::fromValue(CInt(S(""))); }, {}, 13},
        {"CInt_TrueText", [] { return QVariant::fromValue(CInt(S("TRUE"))); }, {}, 13},
        {"CInt_True", [] { return QVariant::fromValue(CInt(B(true))); }, I(-1)},
        {"CInt_Empty", [] { return QVariant::fromValue(CInt(E())); }, I(0)},
        {"CInt_Null", [] { return QVariant::fromValue(CInt(N())); }, {}, 94},
        {"CInt_Digits", [] { return QVariant::fromValue(CInt(S("0012"))); }, I(12)},
        {"CInt_DigitsAtTheLimit", [] { return QVariant::fromValue(CInt(S("32767"))); }, I(32767)},
        {"CInt_DigitsOverflow", [] { return QVariant::fromValue(CInt(S("32768"))); }, {}, 6},
        {"CInt_DigitsPastNine", [] { return QVariant::fromValue(CInt(S("0000000007"))); }, I(7)},
        {"CInt_Currency2_5", [] { return QVariant::fromValue(CInt(Cy(2.5))); }, I(2)},
        {"CInt_Currency3_5", [] { return QVariant::fromValue(CInt(Cy(3.5))); }, I(4)},
        {"CLng_0_5", [] { return QVariant(CLng(D(0.5))); }, L(0)},
        {"CLng_1_5", [] { return QVariant(CLng(D(1.5))); }, L(2)},
        {"CLng_Overflow", [] { return QVariant(CLng(D(2147483647.5))); }, {}, 6},
        {"CLng_Date", [] { return QVariant(CLng(Dt(2000, 1, 1))); }, L(36526)},
        {"CLng_Digits", [] { return QVariant(CLng(S("999999999"))); }, L(999999999)},
        {"CLng_DigitsOverflow", [] { return QVariant(CLng(S("2147483648"))); }, {}, 6},
        {"CByte_255_49", [] { return QVariant::fromValue(CByte(D(255.49))); }, By(255)},
        {"CByte_Negative", [] { return QVariant::fromValue(CByte(S("-1"))); }, {}, 6},
        {"CByte_TooLarge", [] { return QVariant::fromValue(CByte(S("258"))); }, {}, 6},
        {"CByte_True", [] { return QVariant::fromValue(CByte(B(true))); }, By(255)},
        {"CByte_MinusHalf", [] { return QVariant::fromValue(CByte(S("-0.5"))); }, By(0)},
    };
}

// CBool accepts the words true and false, also between # signs, and otherwise needs a number. The
// number is tested against zero without rounding, so "0.1" is true, where CInt would give 0. A
// word such as "yes" raises 13. CDbl reads "1.5" as 1.5 under the German region too, but "1,5"
// under the German region only.
std::vector<VariantConversionCase> otherCases()
{
    // Currency keeps four decimals: 0.000149 is 1.49 units of 0.0001 and becomes 1 unit, and
    // 0.00005 is half a unit and goes to the even 0. Day numbers count from 30 December 1899, so 1
    // is 31 December and -1 is 29 December. In "31/12/2026" the first number cannot be a month, so
    // it is read as the day. A month name with a year alone means the first of that month.
    return {
        {"CBool_true", [] { return QVariant(CBool(S("true"))); }, B(true)},
        {"CBool_FALSE", [] { return QVariant(CBool(S("FALSE"))); }, B(false)},
        {"CBool_HashTrue", [] { return QVariant(CBool(S("#TRUE#"))); }, B(true)},
        {"CBool_ZeroText", [] { return QVariant(CBool(S("0"))); }, B(false)},
        {"CBool_FractionText", [] { return QVariant(CBool(S("0.1"))); }, B(true)},
        {"CBool_EmptyText", [] { return QVariant(CBool(S(""))); }, {}, 13},
        {"CBool_Word", [] { return QVariant(CBool(S("yes"))); }, {}, 13},
        {"CBool_Number", [] { return QVariant(CBool(D(-0.56))); }, B(true)},
        {"CBool_Empty", [] { return QVariant(CBool(E())); }, B(false)},
        {"CBool_Null", [] { return QVariant(CBool(N())); }, {}, 94},
        {"CDbl_Text", [] { return QVariant(CDbl(S("-0.5"))); }, D(-0.5)},
        {"CDbl_True", [] { return QVariant(CDbl(B(true))); }, D(-1)},
        {"CDbl_GermanCommaInEnUs", [] { return QVariant(CDbl(S("1,5"))); }, {}, 13},
        {"CDbl_GermanComma", [] { return QVariant(CDbl(S("1,5"), german())); }, D(1.5)},
        {"CDbl_EnUsFirstInGerman", [] { return QVariant(CDbl(S("1.5"), german())); }, D(1.5)},
        {"CSng_Overflow", [] { return QVariant(CSng(D(1e39))); }, {}, 6},
        {"CCur_RoundsToFourDecimals", [] { return QVariant::fromValue(CCur(D(0.000149))); }, Cy(0.0001)},
        {"CCur_HalfToEven", [] { return QVariant::fromValue(CCur(D(0.00005))); }, Cy(0)},
        {"CCur_Large", [] { return QVariant::fromValue(CCur(D(2147483647.99))); }, Cy(2147483647.99)},
        {"CCur_Overflow", [] { return QVariant::fromValue(CCur(D(1e15))); }, {}, 6},
        {"CDate_One", [] { return QVariant::fromValue(CDate(D(1))); }, Dt(1899, 12, 31)},
        {"CDate_MinusOne", [] { return QVariant::fromValue(CDate(D(-1))); }, Dt(1899, 12, 29)},
        {"CDate_OneText", [] { return QVariant::fromValue(CDate(S("1"))); }, Dt(1899, 12, 31)},
        {"CDate_100000", [] { return QVariant::fromValue(CDate(D(100000))); }, Dt(2173, 10, 14)},
        {"CDate_EnUs", [] { return QVariant::fromValue(CDate(S("1/1/2000"))); }, Dt(2000, 1, 1)},
        {"CDate_EnUsTime", [] { return QVariant::fromValue(CDate(S("12/31/2026 1:02:03 PM"))); },
         Dt(2026, 12, 31, 13, 2, 3)},
        {"CDate_Iso", [] { return QVariant::fromValue(CDate(S("2026-12-31"))); }, Dt(2026, 12, 31)},
        {"CDate_MonthName", [] { return QVariant::fromValue(CDate(S("December 31, 2026"))); }, Dt(2026, 12, 31)},
        {"CDate_LongDateWithWeekday", [] { return QVariant::fromValue(CDate(S("Thursday, December 31, 2026"))); },
         Dt(2026, 12, 31)},
        {"CDate_MonthNameAndYear", [] { return QVariant::fromValue(CDate(S("January, 2026"))); }, Dt(2026, 1, 1)},
        {"CDate_DayFirstSwapped", [] { return QVariant::fromValue(CDate(S("31/12/2026"))); }, Dt(2026, 12, 31)},
        {"CDate_German", [] { return QVariant::fromValue(CDate(S("01.02.2026"), german())); }, Dt(2026, 2, 1)},
        {"CDate_GermanTime", [] { return QVariant::fromValue(CDate(S("31.12.2026 13:02:03"), german())); },
         Dt(2026, 12, 31, 13, 2, 3)},
        {"CDate_TimeAlone", [] { return QVariant::fromValue(CDate(S("13:30"))); },
         QVariant::fromValue(Date::fromTime(QTime(13, 30)))},
        {"CDate_EmptyText", [] { return QVariant::fromValue(CDate(S(""))); }, {}, 13},
        {"CDate_Null", [] { return QVariant::fromValue(CDate(N())); }, {}, 94},
        {"Round_2_5", [] { return Round(D(2.5)); }, D(2)},
        {"Round_3_5", [] { return Round(D(3.5)); }, D(4)},
        {"Round_minus3_5", [] { return Round(D(-3.5)); }, D(-4)},
        {"Round_TwoDigits", [] { return Round(D(1.2345), 2); }, D(1.23)},
        {"Round_KeepsInteger", [] { return Round(I(3), 1); }, I(3)},
        {"Round_KeepsBoolean", [] { return Round(B(true)); }, B(true)},
        {"Round_TextGivesDouble", [] { return Round(S("2"), 1); }, D(2)},
        {"Round_Null", [] { return Round(N()); }, N()},
        {"Round_Currency", [] { return Round(Cy(2.5)); }, Cy(2)},
        {"Round_NegativeDigits", [] { return Round(D(1.5), -1); }, {}, 5},
    };
}

// Both tests answer false for a value that does not fit instead of raising an error, Null included
// for IsNumeric. A date is not numeric although CLng converts it, and "1,000" is not because of
// its grouping comma. IsDate wants the form of a date or time: "4" fails, even though CDate takes
// the text "1" as a day number. "2/30/2026" fails because no reading of it gives an existing day.
std::vector<VariantConversionCase> testCases()
{
    // Wraps the plain bool as a Boolean variant, so that these rows fit the same table as the
    // conversions.
    auto is = [](bool value) { return B(value); };
    // The rows run after this function has returned, so they copy the helper; a reference to it
    // would then point to a variable that is gone.
    return {
        {"IsNumeric_Empty", [=] { return is(IsNumeric(E())); }, B(true)},
        {"IsNumeric_Null", [=] { return is(IsNumeric(N())); }, B(false)},
        {"IsNumeric_Text", [=] { return is(IsNumeric(S("44"))); }, B(true)},
        {"IsNumeric_Word", [=] { return is(IsNumeric(S("rwrf"))); }, B(false)},
        {"IsNumeric_EmptyText", [=] { return is(IsNumeric(S(""))); }, B(false)},
        {"IsNumeric_Boolean", [=] { return is(IsNumeric(B(true))); }, B(true)},
        {"IsNumeric_Date", [=] { return is(IsNumeric(Dt(2000, 1, 1))); }, B(false)},
        {"IsNumeric_Hex", [=] { return is(IsNumeric(S("&H1F"))); }, B(true)},
        {"IsNumeric_NoGrouping", [=] { return is(IsNumeric(S("1,000"))); }, B(false)},
        {"IsNumeric_GermanComma", [=] { return is(IsNumeric(S("1,5"), german())); }, B(true)},
        {"IsDate_Date", [=] { return is(IsDate(Dt(2000, 1, 1))); }, B(true)},
        {"IsDate_Text", [=] { return is(IsDate(S("1/1/2000"))); }, B(true)},
        {"IsDate_NumberText", [=] { return is(IsDate(S("4"))); }, B(false)},
        {"IsDate_Number", [=] { return is(IsDate(I(4))); }, B(false)},
        {"IsDate_Empty", [=] { return is(IsDate(E())); }, B(false)},
        {"IsDate_Time", [=] { return is(IsDate(S("13:30"))); }, B(true)},
        {"IsDate_NoSuchDay", [=] { return is(IsDate(S("2/30/2026"))); }, B(false)},
        {"IsDate_GermanFormInEnUs", [=] { return is(IsDate(S("01.02.2026"))); }, B(false)},
    };
}

TEST(Conversion, TextOfValuesAsVBScriptWritesIt)
{
    checkAll(textCases());
}

TEST(Conversion, WholeNumbersRoundHalfToEvenAndOverflow)
{
    checkAll(wholeNumberCases());
}

// Round is covered here as well. It sends halves to the even neighbour and keeps the type of an
// Integer, Boolean or Currency, while text gives a Double and Null stays Null. A negative number
// of digits raises 5.
TEST(Conversion, BooleanDoubleCurrencyDateAndRound)
{
    checkAll(otherCases());
}

TEST(Conversion, IsNumericAndIsDate)
{
    checkAll(testCases());
}

// A value with the two ways VB describes it, the type code and the type name, which have to agree.
struct TypeCase
{
    const char* name;
    std::function<QVariant()> make;
    int varType;
    const char* typeName;
};

TEST(VarType, NamesTheVBType)
{
    // Array codes are 8192 plus the code of the element type: 8192 + 12 = 8204 for variants, 8192
    // + 17 = 8209 for bytes and 8192 + 8 = 8200 for strings. A 64-bit integer whose value fits 32
    // bits counts as a Long. A null pointer is Null rather than Nothing, and a left-out argument
    // has the type Error.
    const std::vector<TypeCase> cases{
        {"Empty", [] { return E(); }, 0, "Empty"},
        {"Null", [] { return N(); }, 1, "Null"},
        {"NullPointer", [] { return QVariant::fromValue(nullptr); }, 1, "Null"},
        {"Integer", [] { return I(1); }, 2, "Integer"},
        {"Long", [] { return L(1); }, 3, "Long"},
        {"LongLongFits", [] { return QVariant(qint64(5)); }, 3, "Long"},
        {"Single", [] { return F(1); }, 4, "Single"},
        {"Double", [] { return D(1); }, 5, "Double"},
        {"Currency", [] { return Cy(1); }, 6, "Currency"},
        {"Date", [] { return Dt(2000, 1, 1); }, 7, "Date"},
        {"QDateTime", [] { return QVariant(QDateTime(QDate(2000, 1, 1), QTime(0, 0))); }, 7, "Date"},
        {"String", [] { return S("x"); }, 8, "String"},
        {"Nothing", [] { return Nothing(); }, 9, "Nothing"},
        {"Missing", [] { return Missing(); }, 10, "Error"},
        {"Boolean", [] { return B(true); }, 11, "Boolean"},
        {"Byte", [] { return By(1); }, 17, "Byte"},
        {"VariantList", [] { return QVariant(QVariantList{1, 2}); }, 8204, "Variant()"},
        {"Bytes", [] { return QVariant(QByteArray("ab")); }, 8209, "Byte()"},
        {"StringArray", [] { return QVariant::fromValue(VariantArray({{0, 2}}, vbString)); }, 8200, "String()"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant v = c.make();
        EXPECT_EQ(varTypeOf(v), c.varType);
        EXPECT_EQ(typeName(v), QString::fromLatin1(c.typeName));
    }
}

TEST(Variant, NullEmptyAndNothingAreDistinct)
{
    EXPECT_TRUE(isEmpty(E()));
    EXPECT_FALSE(isNull(E()));
    EXPECT_TRUE(isNull(N()));
    EXPECT_FALSE(isEmpty(N()));
    EXPECT_TRUE(isNothing(Nothing()));
    // Nothing is an object reference without an object, so it passes both object tests, while
    // Empty and Null are no objects at all.
    EXPECT_TRUE(isObject(Nothing()));
    EXPECT_FALSE(isNothing(E()));
    EXPECT_FALSE(isObject(N()));
}

TEST(Date, NegativeValuesCountTheTimeForwardFromMidnight)
{
    const Date early = Date::fromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // 29 December is day -1 and 6:00 is a quarter of a day. The fraction is taken without its
    // sign, so the two combine to -1.25 and not to -0.75.
    EXPECT_DOUBLE_EQ(early.days(), -1.25);
    EXPECT_EQ(early.toDateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // The whole part is 0, so the day stays 30 December, and the half is noon. Plain arithmetic
    // would have given noon on the 29th.
    EXPECT_EQ(Date(-0.5).toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
}

TEST(Date, PartsOutOfRangeRollOver)
{
    // Month 14 is two months past December, hence February of the next year.
    EXPECT_EQ(Date::fromParts(2026, 14, 1).date(), QDate(2027, 2, 1));
    // Day 0 is the day before the first, here the last day of the previous year.
    EXPECT_EQ(Date::fromParts(2026, 1, 0).date(), QDate(2025, 12, 31));
    // Years of two digits are completed: 26 becomes 2026, while 99 becomes 1999.
    EXPECT_EQ(Date::fromParts(26, 3, 1).date(), QDate(2026, 3, 1));
    EXPECT_EQ(Date::fromParts(99, 3, 1).date(), QDate(1999, 3, 1));
    EXPECT_EQ(Date::fromParts(2026, 3, 1, 25, 0, 0).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(1, 0)));
    // Dates end with the year 9999, so this raises 6, overflow, instead of rolling over.
    EXPECT_EQ(errorOf([] { Date::fromParts(10000, 1, 1); }), 6);
}

TEST(Date, TextRoundTripsInBothForms)
{
    // Both 7 and 4 can be a month, so reading the parts in the wrong order would give 7 April
    // without an error, and the comparison would show it.
    const QVariant value = Dt(2026, 7, 4, 9, 5, 0);
    for (const QLocale& region : {invariantLocale(), german()}) {
        // The text has to be read with the region that wrote it, because the order of day and
        // month and the separators differ.
        const QString text = CStr(value, region);
        EXPECT_TRUE(sameValue(QVariant::fromValue(CDate(QVariant(text), region)), value)) << text.toStdString();
    }
}

TEST(Variant, ForeignQtTypesReadAsVBTypes)
{
    // 2 to the power of 40 does not fit a 32-bit Long, so the value becomes a Double, which holds
    // it exactly. The unsigned 7 below fits and becomes a Long.
    EXPECT_TRUE(sameValue(normalized(QVariant(qint64(1) << 40)), D(double(qint64(1) << 40))));
    EXPECT_TRUE(sameValue(normalized(QVariant(uint(7))), L(7)));
    EXPECT_EQ(CLng(QVariant(qint64(42))), 42);
}

} // namespace
