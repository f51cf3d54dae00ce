/*
 * Exercises the workbook model through the calls of Book: sheets, entries, formulas, names, sizes,
 * swapping, sorting, copying and inserting or deleting rows and columns. Each test builds its own
 * books, so nothing carries over from one test to the next, and sheets, rows and columns are
 * counted from 1 in the calls. Formula text can be read back as soon as it is set, while the value
 * of a formula cell is read after recalc(). Refusals are expected as a SheetError, and several
 * tests then read the book again to show that the refused call left it as it was.
 */
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform::sheet;

namespace {

// A new book starts with one sheet, so a count of 2 adds exactly one, named by its position. Names
// have to be unique without regard to case, which is why "sheet1" collides with Sheet1, and a
// count of 0 is refused because a book keeps at least one sheet.
TEST(Book, SheetCountPlusOneAppendsAnEmptySheet)
{
    Book book;
    EXPECT_EQ(book.sheetCount(), 1);
    book.setSheetCount(2);
    EXPECT_EQ(book.sheetName(2), "Sheet2");
    EXPECT_EQ(book.lastUsedRow(2), 0);
    EXPECT_THROW(book.setSheetName(2, "sheet1"), SheetError);
    EXPECT_THROW(book.setSheetName(2, "a/b"), SheetError);
    EXPECT_THROW(book.setSheetCount(0), SheetError);
}

TEST(Book, BadFormulaIsRefusedAndLeavesTheCell)
{
    Book book;
    book.setValue(1, 1, 1, Value::fromNumber(5));
    // Each text breaks a different rule: a missing operand, an unclosed call, an unclosed string,
    // an unknown sheet, an unknown error literal and two operands with no operator between them.
    // An unknown function or name is no such error, as the FormulaText cases with foo and rate
    // show.
    for (const char* bad : {"1+", "SUM(1,2", "\"open", "Nowhere!A1", "#BOGUS!", "1 2"})
        EXPECT_THROW(book.setFormula(1, 1, 1, bad), SheetError) << bad;
    // Nesting this deep has to end in a SheetError, since a parser that recurses once per level
    // could otherwise exhaust the stack. The run of minus signs on line two is complete as
    // grammar, so its depth or length is the only ground for refusing it.
    EXPECT_THROW(book.setFormula(1, 1, 1, QString(100000, '(') + "1"), SheetError);
    EXPECT_THROW(book.setFormula(1, 1, 1, QString(100000, '-') + "1"), SheetError);
    // The number set at the start is still there and no formula is attached, so a formula must be
    // accepted in full before it may replace what the cell holds.
    EXPECT_EQ(book.value(1, 1, 1).number(), 5);
    EXPECT_TRUE(book.formula(1, 1, 1).isEmpty());
}

TEST(Book, FormulaTextIsWrittenFromTheCompiledForm)
{
    Book book;
    book.addSheet("My Data");
    // The leading "=" and the spaces are dropped, the sheet name comes back in the case it was
    // created with, and the empty last argument of IF stays because it still counts as an
    // argument.
    book.setFormula(1, 1, 1, "=sum( 'my data'!a1:b2 , 3 )+if(true,1,)");
    EXPECT_EQ(book.formula(1, 1, 1), "SUM('My Data'!A1:B2,3)+IF(TRUE,1,)");
    // The formula isn't set again after the rename. Its text changes because the reference is tied
    // to the sheet and not to the typed name, and the quotes go because "Plan" has no space.
    book.setSheetName(2, "Plan");
    EXPECT_EQ(book.formula(1, 1, 1), "SUM(Plan!A1:B2,3)+IF(TRUE,1,)");
}

struct WrittenFormula
{
    const char* typed;
    const char* written;
};

// Writes only the typed text, which is enough to find the case in the table.
std::ostream& operator<<(std::ostream& out, const WrittenFormula& c)
{
    return out << c.typed;
}

class FormulaText : public testing::TestWithParam<WrittenFormula>
{
};

// Operators, literals, references on other sheets and calls come back in one spelling, whatever was typed.
TEST_P(FormulaText, IsWrittenInItsCanonicalForm)
{
    // The cases refer to both sheets, and a reference to an unknown sheet would be refused. One
    // name needs quotes and the other doesn't, so both spellings get covered.
    Book book;
    book.addSheet("My Data");
    book.addSheet("Plan");
    book.setFormula(1, 1, 1, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(book.formula(1, 1, 1), QString::fromUtf8(GetParam().written));
}

using testsupport::PrintTo;
// Typed parentheses and "$" signs are kept even where they change nothing, as in "+(A1)". Function
// names go to upper case even when unknown, but a bare name such as rate keeps its case. Numbers
// are written from their value and not from their digits: 00012 gives 12, "1." gives 1 and 1e15
// gives 1E+15, while 123456789012345 stays in full.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FormulaText,
    testing::Values(WrittenFormula{"1 + 2 * 3", "1+2*3"},
                    WrittenFormula{"-a1%", "-A1%"},
                    WrittenFormula{"+( a1 )", "+(A1)"},
                    WrittenFormula{"(1+2)*-3^2", "(1+2)*-3^2"},
                    WrittenFormula{"\"say \"\"hi\"\"\" & b2", "\"say \"\"hi\"\"\"&B2"},
                    WrittenFormula{"a1<>b1", "A1<>B1"},
                    WrittenFormula{"a1>=b1*100%", "A1>=B1*100%"},
                    WrittenFormula{"now()", "NOW()"},
                    WrittenFormula{"if(,,)", "IF(,,)"},
                    WrittenFormula{"sum(if(true,1,),max(1,2,3),)", "SUM(IF(TRUE,1,),MAX(1,2,3),)"},
                    WrittenFormula{"foo( 1, 2 )", "FOO(1,2)"},
                    WrittenFormula{"'my data'!a1+plan!$b$2+'My Data'!c3+d4", "'My Data'!A1+Plan!$B$2+'My Data'!C3+D4"},
                    WrittenFormula{"sum(plan!1:3, plan!a:$c, $a$1:b2)", "SUM(Plan!1:3,Plan!A:$C,$A$1:B2)"},
                    WrittenFormula{"iv65536", "IV65536"},
                    WrittenFormula{"#div/0! + true", "#DIV/0!+TRUE"},
                    WrittenFormula{"rate * 2", "rate*2"},
                    WrittenFormula{"1.5e20*0.25+1e15+123456789012345", "1.5E+20*0.25+1E+15+123456789012345"},
                    WrittenFormula{"0.1+00012+1.", "0.1+12+1"}),
    testsupport::NameFrom<&WrittenFormula::typed>{});

// Deleting sheet 2 turns each reference to it into #REF!, and a range collapses into a single
// #REF! rather than one for each end. Kept!B2 survives although its sheet moves from position 3 to
// position 2.
TEST(Book, FormulaTextNamesADeletedSheetsReferencesRef)
{
    Book book;
    book.addSheet("Gone");
    book.addSheet("Kept");
    book.setFormula(1, 1, 1, "Gone!A1+Kept!B2+SUM(Gone!A1:A3)");
    book.deleteSheet(2);
    EXPECT_EQ(book.formula(1, 1, 1), "#REF!+Kept!B2+SUM(#REF!)");
}

// Defining "ZETA" after "Zeta" replaces the first entry: it keeps position 1 but takes the new
// spelling and the new target, so the count stays at 2.
TEST(Book, NamesKeepCreationOrderAndIgnoreCase)
{
    Book book;
    book.defineName("Zeta", "Sheet1!$A$1");
    book.defineName("alpha", "Sheet1!$B$2:$C$3,Sheet1!$D$4");
    book.defineName("ZETA", "Sheet1!$A$2");
    ASSERT_EQ(book.nameCount(), 2);
    EXPECT_EQ(book.nameAt(1), "ZETA");
    EXPECT_EQ(book.nameAt(2), "alpha");
    EXPECT_EQ(book.nameRefersTo("zeta"), "Sheet1!$A$2");
    EXPECT_EQ(book.nameRefersTo("ALPHA"), "Sheet1!$B$2:$C$3,Sheet1!$D$4");
    EXPECT_THROW(book.nameRefersTo("missing"), SheetError);
    // "A1" can't be a name because a formula would read it as a cell, and a target on an unknown
    // sheet is refused too. The count of 1 after the deletion below also shows that neither
    // attempt left a name behind.
    EXPECT_THROW(book.defineName("A1", "Sheet1!$A$1"), SheetError);
    EXPECT_THROW(book.defineName("Fine", "Nowhere!$A$1"), SheetError);
    book.deleteName("zeta");
    EXPECT_EQ(book.nameCount(), 1);
    EXPECT_THROW(book.deleteName("zeta"), SheetError);
}

// setEntry() chooses the kind of value from the text: 12.5 becomes a number, true a boolean, #N/A
// an error value, and a leading "=" makes a formula. What fits none of these stays text.
TEST(Book, EntriesAreStoredAsTyped)
{
    Book book;
    book.setEntry(1, 1, 1, "12.5");
    book.setEntry(1, 2, 1, "true");
    book.setEntry(1, 3, 1, "#N/A");
    book.setEntry(1, 4, 1, "hello");
    book.setEntry(1, 5, 1, "=A1*2");
    EXPECT_TRUE(book.value(1, 1, 1).isNumber());
    EXPECT_TRUE(book.value(1, 2, 1).isBool());
    EXPECT_EQ(book.value(1, 3, 1).error(), ErrorCode::NA);
    EXPECT_EQ(book.value(1, 4, 1).text(), "hello");
    // entry() gives the formula back with its "=", whereas formula() leaves it out.
    EXPECT_EQ(book.entry(1, 5, 1), "=A1*2");
}

// Size and visibility are separate states: a width of 0 doesn't count as hidden, and hiding a
// column leaves its width of 1000 to be used when it is shown again.
TEST(Book, HiddenIsKeptApartFromSize)
{
    Book book;
    book.setColumnWidth(1, 3, 0);
    EXPECT_FALSE(book.isColumnHidden(1, 3));
    book.setColumnWidth(1, 3, 1000);
    book.setColumnHidden(1, 3, true);
    EXPECT_EQ(book.columnWidth(1, 3), 1000);
    book.setRowHidden(1, 4, true);
    // One row goes in at row 2, so the hidden mark has to travel with its row from 4 to 5 and must
    // not stay behind on row 4.
    book.insertRows(1, 2, 1);
    EXPECT_TRUE(book.isRowHidden(1, 5));
    EXPECT_FALSE(book.isRowHidden(1, 4));
}

// A reference that lies within one swapped row follows that row, while a range reaching over more
// rows keeps its bounds and so may read other cells afterwards. Before the swap B1:B3 hold 10, 20
// and 30, C2 is 20*2 = 40 and C3 is 30+40 = 70.
TEST(Book, SwappedRowsTakeTheReferencesToEachRowAlongAndRangesOverBothStay)
{
    Book book;
    book.addSheet("Other");
    for (int row = 1; row <= 3; ++row)
        book.setValue(1, row, 2, Value::fromNumber(row * 10));
    book.setFormula(1, 2, 3, "B2*2");
    book.setFormula(1, 3, 3, "$B$3+C2");
    book.setFormula(1, 4, 2, "SUM(B2:B3)");
    book.setFormula(2, 1, 1, "Sheet1!B2");
    book.setFormula(2, 1, 2, "Sheet1!C3");
    book.setFormula(2, 1, 3, "SUM(Sheet1!B1:B2)");
    // This name covers cells of row 2 alone, so it moves to row 3 with them. SUM(second) then adds
    // B3 and C3, 20 + 40.
    book.defineName("second", "Sheet1!$B$2:$C$2");
    book.setRowHeight(1, 3, 600);
    book.recalc();
    book.swapRows(1, 2, 3);
    book.recalc();
    EXPECT_EQ(book.value(1, 2, 2).number(), 30);
    EXPECT_EQ(book.value(1, 3, 2).number(), 20);
    EXPECT_EQ(book.formula(1, 3, 3), "B3*2");
    EXPECT_EQ(book.formula(1, 2, 3), "$B$2+C3");
    // Row 2 now holds the former row 3: B2 is 30, and C3 is the former C2 with 20*2 = 40.
    EXPECT_EQ(book.value(1, 2, 3).number(), 30 + 40);
    EXPECT_EQ(book.formula(1, 4, 2), "SUM(B2:B3)");
    EXPECT_EQ(book.formula(2, 1, 1), "Sheet1!B3");
    EXPECT_EQ(book.formula(2, 1, 2), "Sheet1!C2");
    EXPECT_EQ(book.formula(2, 1, 3), "SUM(Sheet1!B1:B2)") << "a range holding one of the rows keeps its bounds";
    // B1:B2 still covers rows 1 and 2, but B2 now holds 30, so the sum goes from 10 + 20 to 10 +
    // 30.
    EXPECT_EQ(book.value(2, 1, 3).number(), 10 + 30);
    EXPECT_EQ(book.evaluate("SUM(second)").number(), 20 + 40);
    // The row height belongs to the row and moves with it, from row 3 to row 2.
    EXPECT_EQ(book.rowHeight(1, 2), 600);
    EXPECT_EQ(book.lastUsedRow(1), 4);
    EXPECT_THROW(book.swapRows(1, 0, 2), SheetError);
}

// Hidden and VeryHidden both count as not visible. With sheets 2 and 3 in those states, sheet 1 is
// the last visible one and can be neither hidden nor deleted.
TEST(Book, OneSheetAlwaysStaysVisible)
{
    Book book;
    book.setSheetCount(3);
    book.setSheetVisibility(2, Book::SheetVisibility::Hidden);
    book.setSheetVisibility(3, Book::SheetVisibility::VeryHidden);
    EXPECT_EQ(book.sheetVisibility(3), Book::SheetVisibility::VeryHidden);
    EXPECT_THROW(book.setSheetVisibility(1, Book::SheetVisibility::Hidden), SheetError);
    EXPECT_THROW(book.deleteSheet(1), SheetError);
    // A cast can carry a number that matches no enumerator, so the value itself has to be checked.
    // The next line shows that sheet 1 kept its state through the three refusals.
    EXPECT_THROW(book.setSheetVisibility(1, Book::SheetVisibility(7)), SheetError);
    EXPECT_EQ(book.sheetVisibility(1), Book::SheetVisibility::Visible);

    // Once sheet 2 is visible again, sheet 1 may be hidden and sheet 3 deleted. The order matters,
    // because hiding sheet 1 first would be refused.
    book.setSheetVisibility(2, Book::SheetVisibility::Visible);
    book.setSheetVisibility(1, Book::SheetVisibility::Hidden);
    book.deleteSheet(3);
    EXPECT_EQ(book.sheetVisibility(1), Book::SheetVisibility::Hidden);
    EXPECT_EQ(book.sheetVisibility(book.addSheet()), Book::SheetVisibility::Visible);
}

TEST(Book, SheetProtectionFlagIsPerSheetAndMarksTheBookModified)
{
    Book book;
    book.setSheetCount(2);
    // Clears the flag after the setup, so that a modified book below can only be due to
    // setSheetProtected().
    book.setModified(false);
    book.setSheetProtected(2, true);
    EXPECT_TRUE(book.isModified());
    EXPECT_FALSE(book.isSheetProtected(1));
    EXPECT_TRUE(book.isSheetProtected(2));
    EXPECT_THROW(book.setSheetProtected(3, true), SheetError);
}

// swapContents() exchanges sheets, cells and names, but the handle and the clock stay with the
// object. Code that holds a handle therefore still reaches the same Book after new contents are
// swapped in.
TEST(Book, SwappedContentsKeepEachBooksHandleAndClock)
{
    Book kept;
    kept.setClock([] { return QDateTime(QDate(2031, 5, 6), QTime(12, 0)); });
    kept.setValue(1, 1, 1, Value::fromText("old"));
    Book loaded;
    loaded.setSheetCount(2);
    loaded.setSheetName(2, "Inputs");
    loaded.setValue(2, 1, 1, Value::fromNumber(42));
    loaded.defineName("Answer", "Inputs!$A$1");
    const qint64 keptHandle = kept.handle();

    kept.swapContents(loaded);
    EXPECT_EQ(kept.handle(), keptHandle);
    EXPECT_EQ(Book::fromHandle(keptHandle), &kept);
    ASSERT_EQ(kept.sheetCount(), 2);
    // The name came over together with its sheet, so Answer reads Inputs!A1 and gives 42 + 1. The
    // year in the next check still comes from the clock set on this book, not from the loaded one.
    EXPECT_EQ(kept.evaluate("Answer+1").number(), 43);
    EXPECT_EQ(kept.evaluate("YEAR(NOW())").number(), 2031);
    EXPECT_EQ(loaded.sheetCount(), 1);
    EXPECT_EQ(loaded.value(1, 1, 1).text(), "old");
}

// Sets up A1 = 2 and B1 = A1*10 with a percent format. The recalculation in SetUp() gives B1 its
// 20 before a test copies it, which the values-only paste relies on.
class Paste : public testing::Test
{
protected:
    void SetUp() override
    {
        book.setValue(1, 1, 1, Value::fromNumber(2));
        book.setFormula(1, 1, 2, "A1*10");
        CellFormat percent;
        percent.numberFormat = "0%";
        book.setFormat(1, Area::cell(1, 2), percent);
        book.recalc();
    }
    Book book;
};

// B3 receives the computed 20 without the formula, and its number format stays General although
// the source cell is shown as a percentage.
TEST_F(Paste, ValuesOnlyPastesComputedValues)
{
    book.paste(book.copy(1, Area::cell(1, 2)), 1, 3, 2, Book::PasteKind::Values);
    EXPECT_EQ(book.value(1, 3, 2).number(), 20);
    EXPECT_TRUE(book.formula(1, 3, 2).isEmpty());
    EXPECT_EQ(book.format(1, 3, 2).numberFormat, "General");
}

// The target is three rows below the source, so the relative A1 becomes A4. The format set on the
// target beforehand has to outlast the paste.
TEST_F(Paste, FormulasOnlyKeepsTheTargetFormat)
{
    CellFormat money;
    money.numberFormat = "#,##0";
    book.setFormat(1, Area::cell(4, 2), money);
    book.paste(book.copy(1, Area::cell(1, 2)), 1, 4, 2, Book::PasteKind::Formulas);
    EXPECT_EQ(book.formula(1, 4, 2), "A4*10");
    EXPECT_EQ(book.format(1, 4, 2).numberFormat, "#,##0");
}

TEST_F(Paste, FormatsOnlyKeepsTheTargetContents)
{
    book.setValue(1, 5, 2, Value::fromText("keep"));
    book.paste(book.copy(1, Area::cell(1, 2)), 1, 5, 2, Book::PasteKind::Formats);
    EXPECT_EQ(book.value(1, 5, 2).text(), "keep");
    EXPECT_EQ(book.format(1, 5, 2).numberFormat, "0%");
}

// A pasted formula brings along the names it uses. Rate collides with rate because case is
// ignored, and Rate_2 is taken, so the copy becomes Rate_3 and the pasted formula is rewritten to
// use it. Fresh is free in the target and keeps its name, which makes four names.
TEST(CrossBookPaste, CollidingNamesGetNumberedCopies)
{
    Book source;
    source.setValue(1, 1, 1, Value::fromNumber(7));
    source.defineName("Rate", "Sheet1!$A$1");
    source.defineName("Fresh", "Sheet1!$A$1");
    source.setFormula(1, 2, 1, "Rate+Fresh");

    Book target;
    target.defineName("rate", "Sheet1!$C$1");
    target.defineName("Rate_2", "Sheet1!$C$2");
    target.paste(source.copy(1, Area::cell(2, 1)), 1, 2, 1);

    EXPECT_EQ(target.formula(1, 2, 1), "Rate_3+Fresh");
    EXPECT_EQ(target.nameRefersTo("Rate_3"), "Sheet1!$A$1");
    EXPECT_EQ(target.nameRefersTo("rate"), "Sheet1!$C$1");
    EXPECT_EQ(target.nameRefersTo("Fresh"), "Sheet1!$A$1");
    EXPECT_EQ(target.nameCount(), 4);
}

// Within one book the pasted formula can go on using the same name, so no numbered copy may
// appear.
TEST(CrossBookPaste, SamePastedInsideOneBookAddsNoNames)
{
    Book book;
    book.defineName("Rate", "Sheet1!$A$1");
    book.setFormula(1, 2, 1, "Rate*2");
    book.paste(book.copy(1, Area::cell(2, 1)), 1, 3, 1);
    EXPECT_EQ(book.formula(1, 3, 1), "Rate*2");
    EXPECT_EQ(book.nameCount(), 1);
}

// Key 1 sorts column 1 upwards and key -2 sorts column 2 downwards among equal names, so the apple
// with 2 comes before the apple with 1. The row with no name goes last, whatever its size.
TEST(Sort, RowsMoveByKeysWithEmptiesLast)
{
    Book book;
    const char* names[] = {"pear", "apple", nullptr, "apple", "fig"};
    const double sizes[] = {3, 1, 5, 2, 4};
    for (int i = 0; i < 5; ++i) {
        // The null entry leaves its cell empty, which gives the sort a row without a first key.
        if (names[i])
            book.setValue(1, i + 1, 1, Value::fromText(names[i]));
        book.setValue(1, i + 1, 2, Value::fromNumber(sizes[i]));
        book.setFormula(1, i + 1, 3, "B" + QString::number(i + 1) + "*10");
    }
    book.sortRows(1, Area::range(1, 1, 5, 3), {1, -2});
    book.recalc();
    const QStringList order = {"apple", "apple", "fig", "pear", ""};
    const double sorted[] = {2, 1, 4, 3, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(book.value(1, i + 1, 1).toText(), order[i]);
        EXPECT_EQ(book.value(1, i + 1, 2).number(), sorted[i]);
        // A moved formula still reads its own row.
        EXPECT_EQ(book.formula(1, i + 1, 3), "B" + QString::number(i + 1) + "*10");
        EXPECT_EQ(book.value(1, i + 1, 3).number(), sorted[i] * 10);
    }
    EXPECT_THROW(book.sortRows(1, Area::range(1, 1, 5, 3), {9}), SheetError);
    // The area has three columns, so -4 points outside it and 0 names no column. The smallest int
    // is the hard case: its negation doesn't fit in an int, so the range has to be checked without
    // simply flipping the sign.
    for (int key : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -4, 0})
        EXPECT_THROW(book.sortRows(1, Area::range(1, 1, 5, 3), {key}), SheetError) << key;
}

// One more row at row 10 would push the cell in the last row off the sheet. The insert is refused
// as a whole instead of dropping that cell.
TEST(StructuralEdits, InsertRefusedWhenCellsWouldLeaveTheSheet)
{
    Book book;
    book.setValue(1, kMaxRow, 1, Value::fromNumber(1));
    EXPECT_THROW(book.insertRows(1, 10, 1), SheetError);
    EXPECT_EQ(book.value(1, kMaxRow, 1).number(), 1);
}

// Spans are checked in 64 bits: an edit past the sheet's limits is refused and changes nothing.
struct SpanCase
{
    const char* name;
    // The four edits share one signature, taking sheet, first row or column, and count, so a
    // single test body can run them through a member pointer.
    void (Book::*edit)(int, int, int);
    int at;
    int count;
};

class RefusedSpans : public testing::TestWithParam<SpanCase>
{
};

TEST_P(RefusedSpans, AreRefusedAndChangeNothing)
{
    Book book;
    book.setValue(1, 2, 2, Value::fromNumber(5));
    book.setFormula(1, 3, 3, "B2*2");
    book.recalc();
    const SpanCase& c = GetParam();
    // The "." in c.edit binds tighter than ".*", so this calls the member that c.edit points to on
    // book.
    EXPECT_THROW((book.*c.edit)(1, c.at, c.count), SheetError);
    book.recalc();
    EXPECT_EQ(book.value(1, 2, 2).number(), 5);
    EXPECT_EQ(book.formula(1, 3, 3), "B2*2");
    EXPECT_EQ(book.value(1, 3, 3).number(), 10);
}

// Starting at 2, a count of 2147483646 makes the sum 2147483648, one more than an int can hold, so
// 32-bit arithmetic could turn it into a small or negative end. The case at kMaxRow with a count
// of 2 runs over the end by a single row, and the last one tries a negative count.
const SpanCase kRefusedSpans[] = {
    {"InsertRowsNearTwoToThe31", &Book::insertRows, 2, std::numeric_limits<int>::max() - 1},
    {"InsertColumnsNearTwoToThe31", &Book::insertColumns, 2, std::numeric_limits<int>::max() - 1},
    {"DeleteRowsPastTheEnd", &Book::deleteRows, 2, std::numeric_limits<int>::max()},
    {"DeleteColumnsPastTheEnd", &Book::deleteColumns, 2, std::numeric_limits<int>::max()},
    {"DeleteRowsOneTooMany", &Book::deleteRows, kMaxRow, 2},
    {"InsertNegativeCount", &Book::insertRows, 2, std::numeric_limits<int>::min()},
};
INSTANTIATE_TEST_SUITE_P(StructuralEdits, RefusedSpans, testing::ValuesIn(kRefusedSpans), testsupport::CaseName{});

// A clip records its full extent in rows and columns but has entries just for the three used
// cells, so its size follows the contents and not the area.
TEST(Copy, FullSheetRangeOfANearlyEmptySheetKeepsTheUsedCells)
{
    Book book;
    book.setValue(1, 3, 2, Value::fromNumber(7));
    book.setFormula(1, 5, 4, "B3+1");
    book.setValue(1, 1, 1, Value::fromText("head"));
    book.recalc();
    const Clip clip = book.copy(1, Area::range(1, 1, kMaxRow - 1, kMaxColumn - 1));
    EXPECT_EQ(clip.rows, kMaxRow - 1);
    EXPECT_EQ(clip.columns, kMaxColumn - 1);
    EXPECT_EQ(clip.entries.size(), 3u);
    // Places in a clip are offsets from 0, so (2, 1) is row 3, column 2 of the sheet. A place
    // without an entry can still be asked for and answers with hasCell false.
    EXPECT_EQ(clip.at(2, 1).value.number(), 7);
    EXPECT_FALSE(clip.at(2, 2).hasCell);

    Book other;
    other.setValue(1, 60000, 200, Value::fromNumber(1)); // an empty place of the clip clears it
    // The clip covers row 60000, column 200, so pasting must also clear target cells for which it
    // has no entry. Going through the entries alone would leave the old 1 standing.
    other.paste(clip, 1, 1, 1);
    other.recalc();
    EXPECT_EQ(other.value(1, 1, 1).toText(), "head");
    EXPECT_EQ(other.formula(1, 5, 4), "B3+1");
    EXPECT_EQ(other.value(1, 5, 4).number(), 8);
    EXPECT_TRUE(other.value(1, 60000, 200).isEmpty());
}

} // namespace
