/*
 * Evaluates single script expressions and compares type and text with tables of expected results.
 * Every row goes through the one parameterised test, which hands the expression to the fixture's
 * evalText and compares the "TypeName:text" string it returns. The type counts as much as the
 * value, so a change that turns an Integer into a Long fails here even when the number is right.
 * The tables are grouped by language area, and each becomes its own instantiation of the same
 * suite.
 */
#include "ScriptFixture.h"
#include "testsupport/CaseNames.h"

using namespace scripttest;

namespace {

struct ExprCase
{
    // Script source inside a C++ literal: a script quote is written \" and the integer division
    // operator is written \\.
    const char* expression;
    const char* expected; // "TypeName:text" as the language gives it
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ExprCase;
// otherwise failures would show the struct as raw bytes.
void PrintTo(const ExprCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.expression);
}

// GoogleTest builds a new fixture for each row, so a row gets its own host and cannot depend on
// variables or random state left by another.
class Expressions : public ScriptFixture, public ::testing::WithParamInterface<ExprCase>
{
};

TEST_P(Expressions, EvaluateAsTheLanguageDoes)
{
    // An error raised by the expression is not caught here, so it fails the row as an exception.
    // Rows are therefore for expressions that yield a value; error numbers are tested through
    // failure().
    EXPECT_EQ(evalText(QString::fromUtf8(GetParam().expression)), QString::fromUtf8(GetParam().expected))
        << GetParam().expression;
}

const ExprCase kOperators[] = {
    {"1 + 2 * 3", "Integer:7"},
    {"(1 + 2) * 3", "Integer:9"},
    {"10 / 4", "Double:2.5"},
    {"7 \\ 2", "Integer:3"},
    {"-7 \\ 2", "Integer:-3"},
    {"7.5 \\ 2", "Long:4"},
    {"-7 Mod 3", "Integer:-1"},
    {"7 Mod -3", "Integer:1"},
    {"5.5 Mod 2", "Long:0"},
    {"2 ^ 10", "Double:1024"},
    {"-2 ^ 2", "Double:4"},
    {"-3 ^ 2 * 2", "Double:18"},
    {"2 ^ 3 ^ 2", "Double:64"},
    {"2 ^ -1", "Double:0.5"},
    {"32767 + 1", "Long:32768"},
    {"2147483647 + 1", "Double:2147483648"},
    {"\"3\" + 4", "Double:7"},
    {"\"3\" + \"4\"", "String:34"},
    {"\"3\" & 4", "String:34"},
    {"1 & 2 + 3", "String:15"},
    {"Empty + 1", "Integer:1"},
    {"IsNull(Null + 1)", "Boolean:True"},
    {"Null & \"x\"", "String:x"},
    {"IsNull(Null = Null)", "Boolean:True"},
    {"Not 0", "Integer:-1"},
    {"Not True", "Boolean:False"},
    {"5 And 3", "Integer:1"},
    {"5 Or 3", "Integer:7"},
    {"5 Xor 3", "Integer:6"},
    {"True Eqv False", "Boolean:False"},
    {"False Imp True", "Boolean:True"},
    {"1 = 1 And 2 > 1", "Boolean:True"},
    {"Not 1 = 2", "Boolean:True"},
    {"\"abc\" < \"abd\"", "Boolean:True"},
    {"\"a\" < \"B\"", "Boolean:False"},
    {"\"10\" < \"9\"", "Boolean:True"},
    {"3 <> 3.0", "Boolean:False"},
    {"&HFF", "Integer:255"},
    {"&HFFFF", "Integer:-1"},
    {"&H10000", "Long:65536"},
    {"&h10&", "Integer:16"},
    {"&hFFFF&", "Long:65535"},
    {"&hFFFFFFFF&", "Integer:-1"},
    {"&hFFFFFFFF", "Integer:-1"},
    {"&O17", "Integer:15"},
    {"1.5E3", "Double:1500"},
    {"#1/31/2024# + 1", "Date:2/1/2024"},
    {"#3/1/2024# - #2/1/2024#", "Double:29"},
    {"#12/13/2026 1:05:00 PM#", "Date:12/13/2026 1:05:00 PM"},
    {"\"say \"\"hi\"\"\"", "String:say \"hi\""},
    {"1 + _\n 2", "Integer:3"},
    {"(-2147483647 - 1) \\ -1", "Double:2147483648"},
    {"(-2147483647 - 1) Mod -1", "Long:0"},
    {"-32768 \\ -1", "Long:32768"},
    {"(1 + 2.5) * (7 \\ 2) - 3 Mod 2", "Double:9.5"},
    {"\"a\" & -32768 & \"b\" & (-2147483647 - 1) & 0", "String:a-32768b-21474836480"},
    {"1 & 2 & 3", "String:123"},
    {"1.5 & \"x\" & True", "String:1.5xTrue"},
    {"IsNull(Null & Null)", "Boolean:True"},
    {"Null & Null & \"x\" & Null", "String:x"},
};
using testsupport::PrintTo;
// The test name suffix comes from the expression. GoogleTest rejects duplicate names within one
// instantiation, so keep expressions distinct inside a table; the prefix separates the tables.
INSTANTIATE_TEST_SUITE_P(Operators,
                         Expressions,
                         ::testing::ValuesIn(kOperators),
                         testsupport::NameFrom<&ExprCase::expression>{});

// CInt and Round take halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Int goes down and
// Fix goes towards zero, so -1.5 gives -2 and -1. Hex shows as many bits as the type has: -1 is an
// Integer, FFFF, but -32769 needs a Long, FFFF7FFF.
const ExprCase kConversions[] = {
    {"CInt(2.5)", "Integer:2"},
    {"CInt(3.5)", "Integer:4"},
    {"CInt(-2.5)", "Integer:-2"},
    {"CLng(\"12\")", "Long:12"},
    {"CDbl(\"1.25\")", "Double:1.25"},
    {"CStr(1.5)", "String:1.5"},
    {"CBool(\"true\")", "Boolean:True"},
    {"CBool(0)", "Boolean:False"},
    {"CByte(255)", "Byte:255"},
    {"CCur(1.23456)", "Currency:1.2346"},
    {"CSng(1.5)", "Single:1.5"},
    {"CDate(\"1/2/2024\")", "Date:1/2/2024"},
    {"Round(2.5)", "Double:2"},
    {"Round(3.5)", "Double:4"},
    {"Round(-2.5)", "Double:-2"},
    {"Round(2.567, 2)", "Double:2.57"},
    {"Int(-1.5)", "Double:-2"},
    {"Fix(-1.5)", "Double:-1"},
    {"Abs(-3)", "Integer:3"},
    {"Sgn(-0.5)", "Integer:-1"},
    {"Sqr(16)", "Double:4"},
    {"Hex(255)", "String:FF"},
    {"Hex(-1)", "String:FFFF"},
    {"Hex(-32769)", "String:FFFF7FFF"},
    {"Oct(8)", "String:10"},
};
INSTANTIATE_TEST_SUITE_P(Conversions,
                         Expressions,
                         ::testing::ValuesIn(kConversions),
                         testsupport::NameFrom<&ExprCase::expression>{});

// Positions count from 1, and 0 means not found; InStrRev searches from the end but still reports
// the position from the start. A start position makes Replace drop the text before it: "abcabc"
// from 3 is "cabc", and without b that is "cac". Asc gives the ANSI code, 128 for the euro sign,
// where AscW gives 8364.
const ExprCase kText[] = {
    {"Len(\"abc\")", "Long:3"},
    {"Len(123)", "Long:3"},
    {"IsNull(Len(Null))", "Boolean:True"},
    {"Left(\"hello\", 2)", "String:he"},
    {"Right(\"hello\", 2)", "String:lo"},
    {"Mid(\"hello\", 2, 3)", "String:ell"},
    {"Mid(\"hello\", 3)", "String:llo"},
    {"InStr(\"hello\", \"l\")", "Long:3"},
    {"InStr(4, \"hello\", \"l\")", "Long:4"},
    {"InStr(1, \"HELLO\", \"l\", 1)", "Long:3"},
    {"InStr(\"hello\", \"z\")", "Long:0"},
    {"InStrRev(\"hello\", \"l\")", "Long:4"},
    {"Replace(\"aXbXc\", \"X\", \"-\")", "String:a-b-c"},
    {"Replace(\"aXbXc\", \"x\", \"-\", 1, -1, 1)", "String:a-b-c"},
    {"Replace(\"abcabc\", \"b\", \"\", 3)", "String:cac"},
    {"Replace(\"aaa\", \"a\", \"b\", 1, 2)", "String:bba"},
    {"\"[\" & Trim(\"  x  \") & \"]\"", "String:[x]"},
    {"\"[\" & LTrim(\"  x  \") & \"]\"", "String:[x  ]"},
    {"\"[\" & RTrim(\"  x  \") & \"]\"", "String:[  x]"},
    {"UCase(\"abC\")", "String:ABC"},
    {"LCase(\"AbC\")", "String:abc"},
    {"Len(Space(3))", "Long:3"},
    {"String(3, \"ab\")", "String:aaa"},
    {"String(2, 65)", "String:AA"},
    {"StrComp(\"a\", \"B\")", "Integer:1"},
    {"StrComp(\"a\", \"B\", 1)", "Integer:-1"},
    {"StrComp(\"a\", \"A\", vbTextCompare)", "Integer:0"},
    {"StrReverse(\"abc\")", "String:cba"},
    {"Join(Split(\"a,b,,c\", \",\"), \"|\")", "String:a|b||c"},
    {"Join(Split(\"a,b,c\", \",\", 2), \"|\")", "String:a|b,c"},
    {"UBound(Split(\"a b c\"))", "Long:2"},
    {"UBound(Split(\"\"))", "Long:-1"},
    {"Chr(65)", "String:A"},
    {"Asc(\"A\")", "Integer:65"},
    {"AscW(ChrW(8364))", "Integer:8364"},
    {"Asc(ChrW(8364))", "Integer:128"},
    {"Escape(\"a b&c\")", "String:a%20b%26c"},
    {"Unescape(\"a%20b%26c\")", "String:a b&c"},
    {"Len(vbCrLf)", "Long:2"},
    {"vbTab = Chr(9)", "Boolean:True"},
    {"vbNullString = \"\"", "Boolean:True"},
    {"vbTrue", "Integer:-1"},
    {"vbYesNo + vbQuestion", "Integer:36"},
    {"vbObjectError", "Long:-2147221504"},
};
INSTANTIATE_TEST_SUITE_P(Text, Expressions, ::testing::ValuesIn(kText), testsupport::NameFrom<&ExprCase::expression>{});

// UBound is the last index, not the count, so three elements give 2. VarType of an array adds the
// array flag 8192 to the element type 12, Variant, which makes 8204.
const ExprCase kTestsAndArrays[] = {
    {"IsEmpty(Empty)", "Boolean:True"},
    {"IsEmpty(\"\")", "Boolean:False"},
    {"IsNumeric(\"12.5\")", "Boolean:True"},
    {"IsNumeric(\"abc\")", "Boolean:False"},
    {"IsDate(\"1/2/2024\")", "Boolean:True"},
    {"IsDate(\"nope\")", "Boolean:False"},
    {"IsObject(Nothing)", "Boolean:True"},
    {"IsArray(Array())", "Boolean:True"},
    {"TypeName(Nothing)", "String:Nothing"},
    {"TypeName(Null)", "String:Null"},
    {"TypeName(Empty)", "String:Empty"},
    {"TypeName(1.5)", "String:Double"},
    {"TypeName(Array())", "String:Variant()"},
    {"VarType(\"x\")", "Integer:8"},
    {"VarType(Array(1))", "Integer:8204"},
    {"UBound(Array(1, 2, 3))", "Long:2"},
    {"LBound(Array(1, 2, 3))", "Long:0"},
    {"Array(1, \"two\", 3)(1)", "String:two"},
    {"Join(Filter(Array(\"apple\", \"banana\", \"cherry\"), \"an\"), \",\")", "String:banana"},
    {"Join(Filter(Array(\"apple\", \"banana\"), \"an\", False), \",\")", "String:apple"},
    {"Eval(\"1 + 2\")", "Integer:3"},
};
INSTANTIATE_TEST_SUITE_P(TestsAndArrays,
                         Expressions,
                         ::testing::ValuesIn(kTestsAndArrays),
                         testsupport::NameFrom<&ExprCase::expression>{});

// DateSerial carries surplus days over, so February 30, 2024 becomes March 1, but DateAdd by
// months or years stops at the month's last day: January 31 plus a month is February 29. DateDiff
// counts boundaries crossed, not whole periods: January 31 to February 1 is one month. December
// 13, 2026 is a Sunday, hence weekday 1, or 7 when weeks start on Monday.
const ExprCase kDates[] = {
    {"DateSerial(2024, 2, 30)", "Date:3/1/2024"},
    {"DateSerial(24, 1, 1)", "Date:1/1/2024"},
    {"TimeSerial(13, 5, 0)", "Date:1:05:00 PM"},
    {"DateAdd(\"m\", 1, #1/31/2024#)", "Date:2/29/2024"},
    {"DateAdd(\"yyyy\", -1, #2/29/2024#)", "Date:2/28/2023"},
    {"DateAdd(\"d\", 10, #12/25/2024#)", "Date:1/4/2025"},
    {"DateAdd(\"h\", 25, #1/1/2024#)", "Date:1/2/2024 1:00:00 AM"},
    {"DateDiff(\"d\", #1/1/2024#, #3/1/2024#)", "Long:60"},
    {"DateDiff(\"m\", #1/31/2024#, #2/1/2024#)", "Long:1"},
    {"DateDiff(\"yyyy\", #12/31/2023#, #1/1/2024#)", "Long:1"},
    {"DateDiff(\"ww\", #12/13/2026#, #12/27/2026#)", "Long:2"},
    {"DateDiff(\"n\", #1/1/2024 10:00:00 AM#, #1/1/2024 9:30:00 AM#)", "Long:-30"},
    {"DatePart(\"q\", #8/15/2024#)", "Long:3"},
    {"DatePart(\"y\", #2/1/2024#)", "Long:32"},
    {"Year(#12/13/2026#)", "Integer:2026"},
    {"Month(#12/13/2026#)", "Integer:12"},
    {"Day(#12/13/2026#)", "Integer:13"},
    {"Hour(#1:05:09 PM#)", "Integer:13"},
    {"Minute(#1:05:09 PM#)", "Integer:5"},
    {"Second(#1:05:09 PM#)", "Integer:9"},
    {"Weekday(#12/13/2026#)", "Integer:1"},
    {"Weekday(#12/13/2026#, vbMonday)", "Integer:7"},
    {"MonthName(3)", "String:March"},
    {"MonthName(3, True)", "String:Mar"},
    {"WeekdayName(2)", "String:Monday"},
    {"DateValue(\"3/5/2024 10:00\")", "Date:3/5/2024"},
    {"TimeValue(\"3/5/2024 10:00\")", "Date:10:00:00 AM"},
    {"FormatDateTime(#12/13/2026 1:05:00 PM#, vbShortTime)", "String:13:05"},
    {"FormatDateTime(#12/13/2026 1:05:00 PM#, vbShortDate)", "String:12/13/2026"},
    {"FormatDateTime(#12/13/2026 1:05:00 PM#, vbLongTime)", "String:1:05:00 PM"},
    {"FormatDateTime(#12/13/2026#, vbLongDate)", "String:Sunday, December 13, 2026"},
};
INSTANTIATE_TEST_SUITE_P(Dates,
                         Expressions,
                         ::testing::ValuesIn(kDates),
                         testsupport::NameFrom<&ExprCase::expression>{});

// The arguments after the number are digits, leading zero, parentheses for negatives, and
// grouping; a skipped one keeps its default. Unlike Round, halves go away from zero here: -0.25 to
// one digit is -.3.
const ExprCase kFormats[] = {
    {"FormatNumber(1234.5)", "String:1,234.50"},
    {"FormatNumber(1234567, 0, , , 0)", "String:1234567"},
    {"FormatNumber(-0.25, 1, 0)", "String:-.3"},
    {"FormatNumber(-5, 0, , -1)", "String:(5)"},
    {"FormatCurrency(-3.456)", "String:($3.46)"},
    {"FormatCurrency(1000)", "String:$1,000.00"},
    {"FormatPercent(0.125)", "String:12.50%"},
    {"FormatPercent(0.5, 0)", "String:50%"},
};
INSTANTIATE_TEST_SUITE_P(Formats,
                         Expressions,
                         ::testing::ValuesIn(kFormats),
                         testsupport::NameFrom<&ExprCase::expression>{});

// A string against a number or Boolean: literals and variables follow different rules.
const ExprCase kMixedComparisons[] = {
    {"\"42\" = 42", "Boolean:True"},
    {"\"0\" < 30", "Boolean:True"},
    {"\"10\" > 9", "Boolean:True"},
    {"9 < \"10\"", "Boolean:True"},
    {"\"10\" > \"9\"", "Boolean:False"},
    {"\" 5\" = 5", "Boolean:True"},
    {"\"10\" > CDbl(5)", "Boolean:False"},
    {"\"010\" = CInt(10)", "Boolean:False"},
    {"Len(\"ab\") < Space(3)", "Boolean:True"},
    {"\"True\" = True", "Boolean:True"},
    {"\"true\" = True", "Boolean:False"},
    {"\"abc\" = True", "Boolean:False"},
    {"\"abc\" = -5", "Boolean:False"},
};
// A number literal makes the comparison numeric, so "10" > 9 is True. A string literal against a
// computed number compares as text: "10" > CDbl(5) is False because "1" sorts before "5". With two
// computed sides the number ranks below the string, as in Len("ab") < Space(3). The value -5 is a
// negation, not a literal, so "abc" = -5 is False where "abc" = 5 raises error 13.
INSTANTIATE_TEST_SUITE_P(MixedComparisons,
                         Expressions,
                         ::testing::ValuesIn(kMixedComparisons),
                         testsupport::NameFrom<&ExprCase::expression>{});

// Empty counts as a Long in logical operators but as an Integer in addition. Null gives way when
// the other operand settles the result: False for And, True for Or.
const ExprCase kEmptyAndNull[] = {
    {"Not Empty", "Long:-1"},
    {"Empty And Empty", "Long:0"},
    {"Empty Or CInt(5)", "Long:5"},
    {"Empty Imp Null", "Long:-1"},
    {"Empty + Empty", "Integer:0"},
    {"IsNull(Null And True)", "Boolean:True"},
    {"Null And False", "Boolean:False"},
    {"Null Or True", "Boolean:True"},
};
INSTANTIATE_TEST_SUITE_P(EmptyAndNull,
                         Expressions,
                         ::testing::ValuesIn(kEmptyAndNull),
                         testsupport::NameFrom<&ExprCase::expression>{});

// Operators and the lexer's less common forms.
const ExprCase kLexer[] = {
    {"2 => 1", "Boolean:True"},
    {"1 =< 1", "Boolean:True"},
    {"&h01or&h02", "Integer:3"},
    {"1 > Not 5 > 3", "Boolean:True"},
    {"1 <> Not 0 = 0", "Boolean:True"},
    {"Not 1 > 2", "Boolean:True"},
};
// A hex literal ends at the first character that is no hex digit, so &h01or&h02 is 1 Or 2 = 3. Not
// covers the whole comparison to its right: 1 > Not 5 > 3 reads as 1 > Not (5 > 3), which is 1 >
// False and so True.
INSTANTIATE_TEST_SUITE_P(Lexer,
                         Expressions,
                         ::testing::ValuesIn(kLexer),
                         testsupport::NameFrom<&ExprCase::expression>{});

// Times are rounded to the nearest second before they are split: 2.02083 is 1799.7 seconds past
// midnight, taken as 1800, hence minute 30. CByte(170) Imp Null stays within a byte, and 255 - 170
// = 85. Rnd(-1) seeds from its argument, so its value is fixed, and Rnd(0) repeats the last
// number.
const ExprCase kBuiltinResults[] = {
    {"Round(True)", "Boolean:True"},
    {"Int(True)", "Integer:-1"},
    {"Abs(True)", "Integer:1"},
    {"Int(Empty)", "Integer:0"},
    {"2 >< 1", "Boolean:True"},
    {"Len(\"ab\") > \"\"", "Boolean:True"},
    {"CByte(170) Imp Null", "Byte:85"},
    {"Minute(2.02083)", "Integer:30"},
    {"Hour(0.99999)", "Integer:23"},
    {"Second(#1:05:09 PM#)", "Integer:9"},
    {"GetLocale() > 0", "Boolean:True"},
    {"vbMsgBoxHelpButton", "Long:16384"},
    {"vbMsgBoxSetForeground", "Long:65536"},
    {"vbMsgBoxRight", "Long:524288"},
    {"vbMsgBoxRtlReading", "Long:1048576"},
    {"Rnd(-1)", "Single:0.224007"},
    {"Rnd(0) = Rnd(0)", "Boolean:True"},
};
INSTANTIATE_TEST_SUITE_P(BuiltinResults,
                         Expressions,
                         ::testing::ValuesIn(kBuiltinResults),
                         testsupport::NameFrom<&ExprCase::expression>{});

} // namespace
