// Conversions, wildcards, run-time references, rounding and cycles, with the values LibreOffice Calc and the
// xlsx programs give for the same formulas.
#include "platform/sheet/Book.h"
#include "platform/sheet/NumberFormat.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace platform::sheet;

namespace {

// One formula and the text its result must give, shared by the suites below. Comparing text lets
// numbers, booleans and error values stand in one table.
struct FormulaCase
{
    const char* formula;
    const char* expected; // the value's unformatted text
};

std::ostream& operator<<(std::ostream& out, const FormulaCase& c)
{
    return out << c.formula;
}

// Switches Qt's default locale for the length of a scope. That default is shared by the whole
// process, so it has to be put back even when a test leaves early, or later tests would read dates
// and separators in the wrong order. Copying is ruled out because a second destructor would
// restore it again at another time.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    // A default-constructed QLocale takes the current default, and members are initialised before
    // the constructor body runs. This therefore holds the old locale by the time setDefault()
    // replaces it.
    QLocale m_saved;
};

// Evaluates the formula without storing it in a cell, and returns the result as unformatted text.
QString evaluated(Book& book, const char* formula)
{
    return book.evaluate(QString::fromUtf8(formula)).toText();
}

// Text read as a number: separators, currency, percent, dates and times of the en-US locale the tests run in.
class TextToNumber : public testing::TestWithParam<FormulaCase>
{
};

// A1 and A2 hold text, not numbers, so the cases that refer to them show that cell text is
// converted like a literal: A1*2+A2 is 1000*2 + 5 = 2005.
TEST_P(TextToNumber, ReadsTextAsTheUserTypedIt)
{
    Book book;
    book.setValue(1, 1, 1, Value::fromText("1,000"));
    book.setValue(1, 2, 1, Value::fromText("$5"));
    EXPECT_EQ(evaluated(book, GetParam().formula), QString::fromUtf8(GetParam().expected));
}

using testsupport::PrintTo;
// Dates become day serials, with 45293 for 2 January 2024, and times become fractions of a day, so
// 12:30 is 12.5/24. Parentheses make an amount negative. DATEVALUE drops the time and TIMEVALUE
// drops the date, but a text with no date in it gives DATEVALUE nothing to return. "Mar 2024"
// means the first of that month, a day that doesn't exist such as 2/30 is an error, and TRUE isn't
// taken as 1.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TextToNumber,
                         testing::Values(FormulaCase{"\"1,000\"+0", "1000"},
                                         FormulaCase{"\"$5\"+0", "5"},
                                         FormulaCase{"\"1/2/2024\"+0", "45293"},
                                         FormulaCase{"A1*2+A2", "2005"},
                                         FormulaCase{"-A1", "-1000"},
                                         FormulaCase{"VALUE(\"$1,234.50\")", "1234.5"},
                                         FormulaCase{"VALUE(\"(1,000)\")", "-1000"},
                                         FormulaCase{"VALUE(\"12%\")", "0.12"},
                                         FormulaCase{"\"2-Jan-2024\"+0", "45293"},
                                         FormulaCase{"\"January 2, 2024\"*1", "45293"},
                                         FormulaCase{"\"2024-01-02\"+0", "45293"},
                                         FormulaCase{"\"1/2/24\"+0", "45293"},
                                         FormulaCase{"\"12:30\"+0", "0.520833333333333"},
                                         FormulaCase{"\"1/2/2024 12:00\"+0", "45293.5"},
                                         FormulaCase{"VALUE(\"1:30 PM\")", "0.5625"},
                                         FormulaCase{"SUM(\"1,000\",1)", "1001"},
                                         FormulaCase{"TEXT(\"1/2/2024\",\"yyyy-mm-dd\")", "2024-01-02"},
                                         FormulaCase{"DATEVALUE(\"1/2/2024 10:00\")", "45293"},
                                         FormulaCase{"TIMEVALUE(\"2-Jan-2024 6:00\")", "0.25"},
                                         FormulaCase{"DATEVALUE(\"12:00\")", "#VALUE!"},
                                         FormulaCase{"DATEVALUE(\"Mar 2024\")", "45352"},
                                         FormulaCase{"VALUE(\"Mar 1\")", "#VALUE!"},
                                         FormulaCase{"\"abc\"+0", "#VALUE!"},
                                         FormulaCase{"\"1.2.2024\"+0", "#VALUE!"},
                                         FormulaCase{"\"2/30/2024\"+0", "#VALUE!"},
                                         FormulaCase{"\"TRUE\"+0", "#VALUE!"},
                                         FormulaCase{"VALUE(TRUE)", "#VALUE!"}),
                         testsupport::NameFrom<&FormulaCase::formula>{});

struct LocaleCase
{
    QLocale::Language language;
    QLocale::Country country;
    const char* formula;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const LocaleCase& c)
{
    return out << c.formula;
}

class TextToNumberInLocale : public testing::TestWithParam<LocaleCase>
{
};

// The book reads and writes dates in the locale the process runs in; C/POSIX has none and takes the en-US way.
TEST_P(TextToNumberInLocale, FollowsTheLocaleOrder)
{
    // Comes before the book so that the book is created and used under the case's locale. Locals
    // are destroyed in reverse order, so the old default returns after the book is gone.
    const LocaleScope scope(QLocale(GetParam().language, GetParam().country));
    Book book;
    EXPECT_EQ(evaluated(book, GetParam().formula), QString::fromUtf8(GetParam().expected));
}

// The same text gives different days: "1/2/2024" is 1 February (45323) in the United Kingdom and 2
// January (45293) in the C locale. In German the point groups digits and the comma marks decimals,
// so "1.000,5" is 1000.5.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TextToNumberInLocale,
    testing::Values(LocaleCase{QLocale::German, QLocale::Germany, "\"1.000,5\"+0", "1000.5"},
                    LocaleCase{QLocale::German, QLocale::Germany, "\"2.1.2024\"+0", "45293"},
                    LocaleCase{QLocale::English, QLocale::UnitedKingdom, "\"1/2/2024\"+0", "45323"},
                    LocaleCase{QLocale::English, QLocale::UnitedKingdom, "\"2 January 2024\"+0", "45293"},
                    LocaleCase{QLocale::C, QLocale::AnyCountry, "\"1/2/2024\"+0", "45293"},
                    LocaleCase{QLocale::C, QLocale::AnyCountry, "TEXT(45293,\"m/d/yyyy\")", "1/2/2024"},
                    LocaleCase{QLocale::C, QLocale::AnyCountry, "\"1,000\"+0", "1000"}),
    testsupport::NameFrom<&LocaleCase::formula>{});

TEST(DateText, CLocaleSeparatesWithSlashes)
{
    EXPECT_EQ(NumberFormat::format(45293, "m/d/yyyy", QLocale::c()), "1/2/2024");
    // "mm" has two meanings in this format: the month after the day, and the minutes after "hh".
    // The half day in 45293.5 gives 12:00.
    EXPECT_EQ(NumberFormat::format(45293.5, "dd/mm/yy hh:mm", QLocale::c()), "02/01/24 12:00");
}

// Wildcards: "*" and "?" match, "~" takes the next wildcard or tilde as it is, "[" is plain.
class Wildcards : public testing::TestWithParam<FormulaCase>
{
};

// The second column holds powers of two, so a sum shows which rows matched: 1 stands for the first
// row alone, 8 for the fourth and 32 for the sixth.
TEST_P(Wildcards, MatchCriteriaLookupsAndSearches)
{
    Book book;
    const char* texts[] = {"a*c", "abc", "a[b]c", "a?c", "x~y", "AXC"};
    for (int i = 0; i < 6; ++i) {
        book.setValue(1, i + 1, 1, Value::fromText(QString::fromLatin1(texts[i])));
        book.setValue(1, i + 1, 2, Value::fromNumber(1 << i));
    }
    EXPECT_EQ(evaluated(book, GetParam().formula), QString::fromUtf8(GetParam().expected));
}

// Matching ignores case, so "a*c" counts five texts, AXC included, and leaves out only x~y. A
// tilde with no wildcard or tilde after it stands for itself, which is why both "x~y" and "~" find
// one. SEARCH counts positions from the start of the text even when it begins later: "c*" from
// position 4 of "abcabc" gives 6.
INSTANTIATE_TEST_SUITE_P(Cases,
                         Wildcards,
                         testing::Values(FormulaCase{"COUNTIF(A1:A6,\"a*c\")", "5"},
                                         FormulaCase{"COUNTIF(A1:A6,\"a~*c\")", "1"},
                                         FormulaCase{"COUNTIF(A1:A6,\"a?c\")", "4"},
                                         FormulaCase{"COUNTIF(A1:A6,\"a~?c\")", "1"},
                                         FormulaCase{"COUNTIF(A1:A6,\"x~y\")", "1"},
                                         FormulaCase{"COUNTIF(A1:A6,\"<>a*\")", "1"},
                                         FormulaCase{"SUMIF(A1:A6,\"a~*c\",B1:B6)", "1"},
                                         FormulaCase{"SUMIF(A1:A6,\"?x?\",B1:B6)", "32"},
                                         FormulaCase{"MATCH(\"a[b]*\",A1:A6,0)", "3"},
                                         FormulaCase{"MATCH(\"x~~y\",A1:A6,0)", "5"},
                                         FormulaCase{"MATCH(\"*~?*\",A1:A6,0)", "4"},
                                         FormulaCase{"VLOOKUP(\"a~?c\",A1:B6,2,FALSE)", "8"},
                                         FormulaCase{"HLOOKUP(\"?b*\",A2:B3,2,FALSE)", "a[b]c"},
                                         FormulaCase{"SEARCH(\"~*\",\"a*c\")", "2"},
                                         FormulaCase{"SEARCH(\"b?\",\"ABC\")", "2"},
                                         FormulaCase{"SEARCH(\"[\",\"a[b]c\")", "2"},
                                         FormulaCase{"SEARCH(\"c*\",\"abcabc\",4)", "6"},
                                         FormulaCase{"SEARCH(\"~\",\"x~y\")", "2"},
                                         FormulaCase{"SEARCH(\"z?\",\"abc\")", "#VALUE!"}),
                         testsupport::NameFrom<&FormulaCase::formula>{});

// INDIRECT with FALSE reads R1C1 references, relative ones from the cell that holds the formula (D4).
class IndirectR1C1 : public testing::TestWithParam<FormulaCase>
{
};

// The numbers in A1:C3 spell out their place, with 23 for row 2, column 3. The formula is stored
// in D4 instead of being evaluated on its own, because relative references need a cell to count
// from.
TEST_P(IndirectR1C1, ReadsAbsoluteAndRelativeReferences)
{
    Book book;
    book.addSheet("Two Words");
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c)
            book.setValue(1, r, c, Value::fromNumber(r * 10 + c));
    }
    book.setValue(2, 1, 2, Value::fromText("other"));
    book.setFormula(1, 4, 4, QString::fromUtf8(GetParam().formula));
    book.recalc();
    EXPECT_EQ(book.value(1, 4, 4).toText(), QString::fromUtf8(GetParam().expected));
}

// From D4, "r[-1]c[-1]" is C3 and gives 33, and "C[-2]" is the whole of column B, 12 + 22 + 32 =
// 66. "R[-4]C" would land on row 0, which like "R0C1" is #REF!. The notations don't mix: "B1"
// fails with FALSE, and "R1C1" fails when the second argument is left out.
INSTANTIATE_TEST_SUITE_P(Cases,
                         IndirectR1C1,
                         testing::Values(FormulaCase{"INDIRECT(\"R2C3\",FALSE)", "23"},
                                         FormulaCase{"INDIRECT(\"r[-1]c[-1]\",FALSE)", "33"},
                                         FormulaCase{"INDIRECT(\"R1C[-3]\",FALSE)", "11"},
                                         FormulaCase{"SUM(INDIRECT(\"R1C1:R3C1\",FALSE))", "63"},
                                         FormulaCase{"SUM(INDIRECT(\"R2\",FALSE))", "66"},
                                         FormulaCase{"SUM(INDIRECT(\"C[-2]\",FALSE))", "66"},
                                         FormulaCase{"INDIRECT(\"'Two Words'!R1C2\",FALSE)", "other"},
                                         FormulaCase{"INDIRECT(\"R[-3]C[-3]\",0)", "11"},
                                         FormulaCase{"INDIRECT(\"B1\",TRUE)", "12"},
                                         FormulaCase{"INDIRECT(\"B1\",FALSE)", "#REF!"},
                                         FormulaCase{"INDIRECT(\"R0C1\",FALSE)", "#REF!"},
                                         FormulaCase{"INDIRECT(\"R1C1x\",FALSE)", "#REF!"},
                                         FormulaCase{"INDIRECT(\"R[-4]C\",FALSE)", "#REF!"},
                                         FormulaCase{"INDIRECT(\"R1C1\")", "#REF!"}),
                         testsupport::NameFrom<&FormulaCase::formula>{});

// Halves round away from zero, whole numbers beyond 15 digits keep every digit, up to 2^53.
class Rounding : public testing::TestWithParam<FormulaCase>
{
};

TEST_P(Rounding, RoundsAsTheDecimalShows)
{
    Book book;
    EXPECT_EQ(evaluated(book, GetParam().formula), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         Rounding,
                         testing::Values(FormulaCase{"ROUND(2^52+0.5,0)-2^52", "0"},
                                         FormulaCase{"ROUND(1E15+0.5,0)-1E15", "1"},
                                         FormulaCase{"ROUND(2^53+2,0)-2^53", "2"},
                                         FormulaCase{"ROUND(2^53+2,2)-2^53", "2"},
                                         FormulaCase{"ROUNDUP(1E15+0.25,0)-1E15", "1"},
                                         FormulaCase{"ROUNDDOWN(1E15+0.75,0)-1E15", "0"},
                                         FormulaCase{"TRUNC(2^53+2)-2^53", "2"},
                                         FormulaCase{"CEILING(2^53+2,1)-2^53", "2"},
                                         FormulaCase{"FLOOR(2^53+2,1)-2^53", "2"},
                                         FormulaCase{"ROUND(2.675,2)", "2.68"},
                                         FormulaCase{"ROUND(-2.5,0)", "-3"},
                                         FormulaCase{"ROUND(1.005,2)", "1.01"},
                                         FormulaCase{"ROUNDUP(0.1*3,1)", "0.3"},
                                         FormulaCase{"ROUNDDOWN(-1.99,1)", "-1.9"},
                                         FormulaCase{"ROUND(1234.5678,-2)", "1200"},
                                         FormulaCase{"ROUND(-1250,-2)", "-1300"},
                                         FormulaCase{"ROUND(1.5,400)", "1.5"},
                                         FormulaCase{"ROUND(1.5,-400)", "0"},
                                         FormulaCase{"FIXED(1E15+0.5,0,TRUE)", "1000000000000001"},
                                         FormulaCase{"TEXT(2^52,\"0\")", "4503599627370496"},
                                         FormulaCase{"TEXT(2^52,\"#,##0.00\")", "4,503,599,627,370,496.00"},
                                         FormulaCase{"DOLLAR(2.675)", "$2.68"}),
                         testsupport::NameFrom<&FormulaCase::formula>{});

// Ranges inside the arguments of functions that take arrays combine element by element; elsewhere a range
// still meets the formula's row.
class ArrayArguments : public testing::TestWithParam<FormulaCase>
{
};

TEST_P(ArrayArguments, CombineRangesElementByElement)
{
    Book book;
    // One letter for each row: x in rows 1, 3, 5 and 8, y in rows 2, 6 and 7, and z in row 4.
    const char* kinds = "xyxzxyyx";
    for (int r = 1; r <= 8; ++r) {
        book.setValue(1, r, 1, Value::fromNumber(r));
        book.setValue(1, r, 2, Value::fromNumber(r * 10));
        book.setValue(1, r, 3, Value::fromText(QString(QChar::fromLatin1(kinds[r - 1]))));
    }
    // Row 10 lies outside the data, so a plain A1:A8*2 meets no cell of its range there and gives
    // #VALUE!. The same formula in row 3 meets A3 and gives 6, which is checked along with every
    // case.
    book.setFormula(1, 10, 5, QString::fromUtf8(GetParam().formula));
    book.setFormula(1, 3, 5, QStringLiteral("A1:A8*2"));
    book.recalc();
    EXPECT_EQ(book.value(1, 10, 5).toText(), QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(book.value(1, 3, 5).toText(), "6");
}

// A comparison counts once arithmetic has made it a number: (A1:A8>4)*B1:B8 adds 50 + 60 + 70 + 80
// = 260, but as a separate argument the booleans count as 0. Ranges of unequal length give #N/A
// inside an expression and #VALUE! as separate arguments. In LOOKUP(2,1/(C1:C8="y"),B1:B8) the
// rows without y are division errors and get skipped, and 2 is larger than the remaining ones, so
// the last y in row 7 wins with 70.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ArrayArguments,
                         testing::Values(FormulaCase{"SUMPRODUCT((A1:A8>4)*B1:B8)", "260"},
                                         FormulaCase{"SUMPRODUCT(A1:A8*2)", "72"},
                                         FormulaCase{"SUMPRODUCT(A1:A8,B1:B8)", "2040"},
                                         FormulaCase{"SUMPRODUCT(--(A1:A8>4),B1:B8)", "260"},
                                         FormulaCase{"SUMPRODUCT((A1:A8>4),B1:B8)", "0"},
                                         FormulaCase{"SUMPRODUCT((C1:C8=\"x\")*B1:B8)", "170"},
                                         FormulaCase{"SUMPRODUCT((C1:C8=\"y\")*(A1:A8>2),B1:B8)", "130"},
                                         FormulaCase{"SUMPRODUCT(ROUND(A1:A8/3,0))", "12"},
                                         FormulaCase{"SUMPRODUCT(IF(A1:A8>6,1,0))", "2"},
                                         FormulaCase{"SUMPRODUCT(LEN(C1:C8&\"ab\"))", "24"},
                                         FormulaCase{"SUMPRODUCT(A1:A8*B1:B4)", "#N/A"},
                                         FormulaCase{"SUMPRODUCT(A1:A8,B1:B4)", "#VALUE!"},
                                         FormulaCase{"SUMPRODUCT(A1:A8/(A1:A8-3))", "#DIV/0!"},
                                         FormulaCase{"SUM(A1:A8*B1:B8)", "2040"},
                                         FormulaCase{"SUM((A1:A8>4)*1)", "4"},
                                         FormulaCase{"SUM(IFERROR(1/(A1:A8-4),0))", "0.25"},
                                         FormulaCase{"MAX(A1:A8*(B1:B8<50))", "4"},
                                         FormulaCase{"AND(A1:A8>0)", "TRUE"},
                                         FormulaCase{"MATCH(1,(C1:C8=\"y\")*(A1:A8>2),0)", "6"},
                                         FormulaCase{"INDEX(B1:B8,MATCH(1,(C1:C8=\"y\")*(A1:A8>2),0))", "60"},
                                         FormulaCase{"INDEX(A1:A8*10,3)", "30"},
                                         FormulaCase{"SUM(INDEX(A1:B8*1,0,2))", "360"},
                                         FormulaCase{"INDEX(A1:A8*10,9)", "#REF!"},
                                         FormulaCase{"LOOKUP(2,1/(C1:C8=\"y\"),B1:B8)", "70"},
                                         FormulaCase{"LOOKUP(25,A1:A8*10)", "20"},
                                         FormulaCase{"LOOKUP(2,1/(C1:C8=\"q\"),B1:B8)", "#N/A"},
                                         FormulaCase{"A1:A8*2", "#VALUE!"},
                                         FormulaCase{"SUM(A1:A8)", "36"}),
                         testsupport::NameFrom<&FormulaCase::formula>{});

} // namespace
