/*
 * Reads, writes and styles table blocks and checks single cells afterwards; no test shares a
 * workbook with another. A block is an XML element whose id names a range or a sheet.
 * DeserializeTableBlock first fits the rows of the range to the block by the rule codes in column
 * 20, then writes the cells subject to locks, rule codes and attributes of the block.
 * SerializeTableBlock goes the other way and can also collect styles and column widths. Fitting
 * moves whatever lies below, so expected positions are counted after the move.
 */
#include "MasterTestSupport.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"

using namespace mastertest;
using platform::xml::XmlNode;
using WXN8_Workbook::BookviewMaster;
using WXN8_Workbook::StyleFormats;

namespace {

/**
 * A small model sheet "T": a data range db_x in rows 5-9 (labels in A, numbers in B, a formula in C), rules in
 * column T (2, 3, 3, 3, 4), a total in row 10 and a note in row 12 below the table.
 */
struct ModelFixture
{
    // A null pointer takes the default codes. A code of 0 leaves the cell in column 20 empty
    // instead of writing a zero, so five zeros make a table without rules.
    explicit ModelFixture(const int rules[5] = nullptr)
    {
        static const int kDefault[5] = {2, 3, 3, 3, 4};
        const int* codes = rules ? rules : kDefault;
        auto& b = book();
        b.setSheetName(1, QStringLiteral("T"));
        for (int i = 0; i < 5; ++i) {
            const int row = 5 + i;
            b.setEntry(1, row, 1, QStringLiteral("Line %1").arg(i + 1));
            b.setEntry(1, row, 2, QString::number(10 * (i + 1)));
            b.setEntry(1, row, 3, QStringLiteral("=B%1*2").arg(row));
            if (codes[i])
                b.setEntry(1, row, 20, QString::number(codes[i]));
        }
        // The total and the note lie outside db_x and show how far a fit shifts what is below:
        // three deleted rows bring the total from row 10 to 7 and the note from 12 to 9.
        b.setEntry(1, 10, 1, QStringLiteral("Total"));
        b.setEntry(1, 10, 2, QStringLiteral("=SUM(B5:B9)"));
        b.setEntry(1, 12, 1, QStringLiteral("Below the table"));
        b.defineName(QStringLiteral("db_x"), QStringLiteral("T!$A$5:$C$9"));
        // Values are unlocked, labels and formulas locked.
        platform::sheet::FormatChange unlocked;
        unlocked.setLocked(false);
        b.applyFormat(1, {platform::sheet::Area::range(5, 2, 9, 2)}, unlocked);
        b.recalc();
    }

    platform::sheet::Book& book() { return master.BookView()->book(); }
    // Counts the rows of the first area only. The name must exist, since front() of an empty list
    // is undefined.
    int rows(const QString& name) { return book().nameAreas(name).front().rows(); }
    QString entry(int row, int col) { return book().entry(1, row, col); }

    /** A block for db_x of n rows, each "label i", i, "=B<row>*3". */
    static QString block(int n, const QString& attributes = QString())
    {
        // The attributes go into the opening tag as they stand, so a caller begins them with a
        // space and escapes them itself.
        QString text = u"<block id=\"db_x\"" + attributes + u'>';
        // The factor 3 differs from the 2 in the fixture's own formulas, so column C tells whether
        // a formula was written or kept. The row is 4 + i because the range begins in row 5.
        for (int i = 1; i <= n; ++i)
            text += QStringLiteral("<r><c>New %1</c><c>%2</c><c>=B%3*3</c></r>").arg(i).arg(i).arg(4 + i);
        return text + u"</block>";
    }

    BookviewMaster master;
};

// One row wanted of five would mean four deletions, but the first row and the last, with codes 2
// and 4, both stay. Only rows 6 to 8 go, so old row 9 becomes row 6.
TEST(RowFitting, AFiveRowRangeGivenOneRowKeepsTwo)
{
    ModelFixture f;
    // The fourth argument is the column of the rule codes; the last one decides whether locked
    // cells are written.
    ASSERT_TRUE(f.master.DeserializeTableBlock(element(ModelFixture::block(1)), nullptr, false, 20, false));
    EXPECT_EQ(f.rows(QStringLiteral("db_x")), 2);
    EXPECT_EQ(f.entry(5, 1), QStringLiteral("Line 1")) << "the label is locked in column 1";
    EXPECT_EQ(f.entry(5, 2), QStringLiteral("1"));
    EXPECT_EQ(f.entry(6, 1), QStringLiteral("Line 5")) << "the last rule row stays";
    EXPECT_EQ(f.entry(7, 2), QStringLiteral("=SUM(B5:B6)")) << "the total covers the fitted range";
    EXPECT_EQ(f.entry(9, 1), QStringLiteral("Below the table"));
}

// Three rows are inserted under the first one, so old rows 6 to 9 move to 9 to 12 and the total
// from 10 to 13. The new rows carry code 3 although row 5 has 2, and that code lets their locked
// labels be written: row 6 takes the block's second label, New 2.
TEST(RowFitting, AFiveRowRangeGivenEightRowsGrowsWithCopiedAnchorRows)
{
    ModelFixture f;
    ASSERT_TRUE(f.master.DeserializeTableBlock(element(ModelFixture::block(8)), nullptr, false, 20, false));
    EXPECT_EQ(f.rows(QStringLiteral("db_x")), 8);
    // Rows 6-8 are new, copied from the anchor row 5 and marked as inserted.
    for (int row = 6; row <= 8; ++row) {
        EXPECT_EQ(f.entry(row, 20), QStringLiteral("3")) << row;
        EXPECT_EQ(f.entry(row, 1), QStringLiteral("New %1").arg(row - 4)) << "rule 3 lets a locked label be written";
    }
    // The last row keeps its own locked label under code 4, although the block offers New 8 for
    // it.
    EXPECT_EQ(f.entry(12, 1), QStringLiteral("Line 5"));
    EXPECT_EQ(f.entry(12, 20), QStringLiteral("4"));
    EXPECT_EQ(f.entry(13, 2), QStringLiteral("=SUM(B5:B12)"));
    // The sum has to be calculated again after the insert: 1 + 2 + ... + 8 = 36, which needs all
    // eight numbers in place.
    f.book().recalc();
    EXPECT_EQ(f.book().value(1, 13, 2).number(), 36.0);
    EXPECT_EQ(f.entry(15, 1), QStringLiteral("Below the table"));
}

TEST(RowFitting, WithoutRulesRowsGoAtTheSecondRowAndRulesColumnZeroChangesNothing)
{
    const int none[5] = {0, 0, 0, 0, 0};
    ModelFixture f(none);
    EXPECT_EQ(f.master.FitTableRows(QStringLiteral("db_x"), 3, false, 20), 2);
    EXPECT_EQ(f.entry(5, 1), QStringLiteral("Line 1"));
    EXPECT_EQ(f.entry(6, 1), QStringLiteral("Line 4"));
    // A rules column of 0 turns fitting off: nine rows are asked for and the range stays at three.
    // An unknown name also gives 0, without an error.
    EXPECT_EQ(f.master.FitTableRows(QStringLiteral("db_x"), 9, false, 0), 0);
    EXPECT_EQ(f.rows(QStringLiteral("db_x")), 3);
    EXPECT_EQ(f.master.FitTableRows(QStringLiteral("nosuchrange"), 9, false, 20), 0);
    // With the third argument true, the number is a row change to apply and not a wanted row
    // count. Its sign matters: negative stands for rows to add.
    EXPECT_EQ(f.master.FitTableRows(QStringLiteral("db_x"), 2, true, 20), 0)
        << "apply does nothing for a positive count";
}

// One row wanted of five would mean four deletions. The code is in row 8 and only row 9 after it
// is still inside the range, so the answer is 1, four rows remain and the total moves from row 10
// to 9.
TEST(RowFitting, DeletionsNeverReachBelowTheRange)
{
    // The only rule sits in the range's fourth row: a one-row block cannot delete three rows after it.
    const int late[5] = {0, 0, 0, 1, 0};
    ModelFixture f(late);
    const qint32 k = f.master.FitTableRows(QStringLiteral("db_x"), 1, false, 20);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(f.rows(QStringLiteral("db_x")), 4);
    EXPECT_EQ(f.entry(9, 1), QStringLiteral("Total"));
    EXPECT_EQ(f.entry(11, 1), QStringLiteral("Below the table"));
}

TEST(BlockReading, FormulaCellsFollowFormulaOverwrite)
{
    ModelFixture f;
    platform::sheet::FormatChange unlocked;
    unlocked.setLocked(false);
    // Column C is unlocked first, so that the attribute alone and not a lock decides what happens
    // to the formulas.
    f.book().applyFormat(1, {platform::sheet::Area::range(5, 3, 9, 3)}, unlocked);
    ASSERT_TRUE(f.master.DeserializeTableBlock(
        element(ModelFixture::block(5, QStringLiteral(" formulaoverwrite=\"FALSE\""))), nullptr, false, 20, false));
    // With formulaoverwrite FALSE the formula stays while the number beside it is written. The
    // same block without the attribute replaces the formula, so overwriting is the default.
    EXPECT_EQ(f.entry(5, 3), QStringLiteral("=B5*2"));
    EXPECT_EQ(f.entry(5, 2), QStringLiteral("1"));
    ASSERT_TRUE(f.master.DeserializeTableBlock(element(ModelFixture::block(5)), nullptr, false, 20, false));
    EXPECT_EQ(f.entry(5, 3), QStringLiteral("=B5*3"));
}

// The block has as many rows as the range, so nothing moves and only locks and codes are at work.
// Row 7 is given code 3 by hand and takes its label like an inserted row, while row 6 with code 1
// keeps its own.
TEST(BlockReading, LockedFormulasStayAndLockedLabelsAreWrittenOnlyInInsertedRows)
{
    const int rules[5] = {2, 1, 1, 1, 4};
    ModelFixture f(rules);
    f.book().setEntry(1, 7, 20, QStringLiteral("3"));
    ASSERT_TRUE(f.master.DeserializeTableBlock(element(ModelFixture::block(5)), nullptr, false, 20, false));
    EXPECT_EQ(f.entry(5, 3), QStringLiteral("=B5*2")) << "a locked formula is kept";
    EXPECT_EQ(f.entry(6, 1), QStringLiteral("Line 2"));
    EXPECT_EQ(f.entry(7, 1), QStringLiteral("New 3")) << "rule 3 lets the label be written";
    // The same block again, now with the last argument true: the locks no longer hold back the
    // formula in C5 or the label in A6.
    ASSERT_TRUE(f.master.DeserializeTableBlock(element(ModelFixture::block(5)), nullptr, false, 20, true));
    EXPECT_EQ(f.entry(5, 3), QStringLiteral("=B5*3")) << "writing locked cells on demand";
    EXPECT_EQ(f.entry(6, 1), QStringLiteral("New 2"));
}

// One stored cell text and the entry expected from it. The stored text is put between the cell
// tags unchanged, so a case has to escape its own markup characters.
struct ValueCase
{
    const char* name;
    const char* stored;
    const char* entry;
};

class BlockValues : public testing::TestWithParam<ValueCase>
{
};

TEST_P(BlockValues, AreWrittenByTheValueRules)
{
    ModelFixture f;
    // Four empty rows fill the block up to the five rows of the range, so no row is moved and B5,
    // which held 10, stays the cell under test.
    const QString block = u"<block id=\"db_x\"><r><c>Line 1</c><c>" + QString::fromUtf8(GetParam().stored) +
                          u"</c></r><r/><r/><r/><r/></block>";
    ASSERT_TRUE(f.master.DeserializeTableBlock(element(block), nullptr, false, 20, false));
    EXPECT_EQ(f.entry(5, 2), QString::fromUtf8(GetParam().entry));
}

// The *null* text and an empty cell are opposites: the first leaves the 10 of the fixture, the
// second clears it. 1.50 comes back as 1.5 because it is taken as a number and not as text.
const ValueCase kValues[] = {
    {"DecimalPointWhateverTheLocale", "1.50", "1.5"},
    {"CurrencySymbolRemoved", "$12", "12"},
    {"TextTrimmed", " abc ", "abc"},
    {"NullKeepsTheCell", "*null*", "10"},
    {"EmptyClears", "", ""},
    {"Formula", "=1+1", "=1+1"},
    {"Escaped", "R&amp;D &lt;1&gt;", "R&D <1>"},
};

using testsupport::PrintTo;
// The using-declaration above puts PrintTo in the namespace of ValueCase, where GoogleTest finds
// it by argument-dependent lookup. That lookup ignores using-directives, so the one for mastertest
// would not be enough for such a function.
INSTANTIATE_TEST_SUITE_P(Cases, BlockValues, testing::ValuesIn(kValues), testsupport::CaseName{});

// An id that fits neither a name nor a sheet gives false and not an exception. Once the sheet
// exists its block is taken, and depreciation finds Depreciation, so letter case does not matter.
TEST(BlockReading, ATargetThatIsNeitherRangeNorSheetIsRefusedWithoutWritingTheFile)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    const QDateTime before = QFileInfo(seed.path).lastModified();
    // Reading inside a lambda closes the QFile again before the master goes on working with the
    // workbook.
    const QByteArray bytes = [&] {
        QFile file(seed.path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    EXPECT_FALSE(seed.master.DeserializeTableBlock(
        element(QStringLiteral("<block id=\"Nowhere\"><r><c>1</c></r></block>")), nullptr, false, 20, false));
    seed.book().addSheet(QStringLiteral("Depreciation"));
    EXPECT_TRUE(seed.master.DeserializeTableBlock(
        element(QStringLiteral("<block id=\"depreciation\"><r><c>Asset</c><c>5</c></r></block>")),
        nullptr,
        false,
        20,
        false));
    const int sheet = seed.book().sheetIndex(QStringLiteral("Depreciation"));
    // On a sheet the block is placed from cell A1, so its second cell lands in row 1, column 2.
    EXPECT_EQ(seed.book().entry(sheet, 1, 2), QStringLiteral("5"));
    QFile file(seed.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes) << "placing a block on a sheet does not save the workbook";
    // The time is compared as well as the bytes, because a save could write the same bytes again.
    EXPECT_EQ(QFileInfo(seed.path).lastModified(), before);
}

// This range does not grow with its block: it has two rows, so the third stored row is dropped and
// E3 below the range stays empty.
TEST(BlockReading, GeneralAssumptionsDropRowsBeyondTheRange)
{
    ModelFixture f;
    f.book().defineName(QStringLiteral("db_GeneralAssumptions"), QStringLiteral("T!$E$1:$E$2"));
    const XmlNode block = element(
        QStringLiteral("<block id=\"db_generalassumptions\"><r><c>1</c></r><r><c>2</c></r><r><c>3</c></r></block>"));
    ASSERT_TRUE(f.master.DeserializeTableBlock(block, nullptr, false, 20, false));
    // The row is removed from the caller's own element. An XmlNode is a handle to a shared node,
    // so const on the handle does not protect the children.
    EXPECT_EQ(block.childCount(), 2);
    EXPECT_EQ(f.entry(2, 5), QStringLiteral("2"));
    EXPECT_EQ(f.entry(3, 5), QString());
}

// The range is 33 columns wide and the stored rows have 19 cells. Cells 1 to 15 keep their
// columns, 14 columns are skipped and cells 16 to 19 land in columns 30 to 33: 15 + 14 + 4 = 33.
// The skipped columns must keep what they hold, which the old entries in row 21 make visible.
TEST(BlockReading, InvestmentRowsOfNineteenCellsAreWidened)
{
    ModelFixture f;
    f.book().defineName(QStringLiteral("db_investmentanalysis_assumptions"), QStringLiteral("T!$A$20:$AG$21"));
    for (int c = 1; c <= 33; ++c)
        f.book().setEntry(1, 21, c, QStringLiteral("old"));
    QString row;
    for (int c = 1; c <= 19; ++c)
        row += QStringLiteral("<c>%1</c>").arg(c);
    const XmlNode block =
        element(u"<block id=\"db_investmentanalysis_assumptions\"><r>" + row + u"</r><r>" + row + u"</r></block>");
    ASSERT_TRUE(f.master.DeserializeTableBlock(block, nullptr, false, 20, false));
    EXPECT_EQ(f.entry(21, 15), QStringLiteral("15"));
    EXPECT_EQ(f.entry(21, 16), QStringLiteral("old"));
    EXPECT_EQ(f.entry(21, 29), QStringLiteral("old"));
    EXPECT_EQ(f.entry(21, 30), QStringLiteral("16"));
    EXPECT_EQ(f.entry(21, 33), QStringLiteral("19"));
    // A row of more than 33 cells is left as it is.
    QString longRow;
    for (int c = 1; c <= 34; ++c)
        longRow += QStringLiteral("<c>x</c>");
    XmlNode wide = element(u"<block><r>" + longRow + u"</r></block>");
    BookviewMaster::WidenInvestmentRows(wide);
    EXPECT_EQ(wide.firstChild().childCount(), 34);
}

TEST(BlockReading, BlocksPastThePositionLimitAreRefusedClearly)
{
    ModelFixture f;
    QString text = QStringLiteral("<block id=\"db_x\">");
    // The loop includes kMaxBlockRows itself, which makes one row more than the limit allows.
    for (int i = 0; i <= BookviewMaster::kMaxBlockRows; ++i)
        text += QStringLiteral("<r/>");
    text += QStringLiteral("</block>");
    try {
        f.master.DeserializeTableBlock(element(text), nullptr, false, 20, false);
        FAIL() << "a block of too many rows is refused";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), com::ComError::Overflow);
        EXPECT_TRUE(error.description().contains(QStringLiteral("32767")));
    }
    // The refusal comes before any fitting, so the range still has its five rows.
    EXPECT_EQ(f.rows(QStringLiteral("db_x")), 5);
}

TEST(BlockWriting, CellsFormulasHiddenRowsAndColumnsRoundTrip)
{
    ModelFixture f;
    auto& book = f.book();
    book.setEntry(1, 6, 2, QStringLiteral("R&D \"<1>\""));
    book.setRowHidden(1, 7, true);
    book.setColumnHidden(1, 3, true);
    // Formulas are stored with their result in val, so the book is calculated before it is
    // written: 10 in B5 gives 20 for =B5*2. A cell without a formula has no val.
    book.recalc();
    XmlNode columns;
    const XmlNode block = f.master.SerializeTableBlock(*f.master.BookView(), QStringLiteral("db_x"), nullptr, &columns);
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(block.attribute(QStringLiteral("id")), QStringLiteral("db_x"));
    EXPECT_EQ(block.attribute(QStringLiteral("startrow")), QStringLiteral("5"));
    const XmlNode first = block.firstChild();
    EXPECT_EQ(first.childAt(2).text(), QStringLiteral("=B5*2"));
    EXPECT_EQ(first.childAt(2).attribute(QStringLiteral("val")), QStringLiteral("20"));
    EXPECT_FALSE(first.childAt(1).hasAttribute(QStringLiteral("val")));
    // Child 2 is sheet row 7, as the block begins in row 5. Hidden rows are stored as height 0 and
    // hidden columns as width 0.
    EXPECT_EQ(block.childAt(2).attribute(QStringLiteral("height")), QStringLiteral("0"));
    EXPECT_EQ(columns.childAt(2).attribute(QStringLiteral("width")), QStringLiteral("0"));
    ModelFixture target;
    platform::sheet::FormatChange unlocked;
    unlocked.setLocked(false);
    // All cells are unlocked, or the reader would pass over the locked labels and formulas and the
    // comparison below would see only the target's own ones.
    target.book().applyFormat(1, {platform::sheet::Area::range(5, 1, 9, 3)}, unlocked);
    ASSERT_TRUE(target.master.DeserializeTableBlock(block, nullptr, false, 20, false));
    for (int row = 5; row <= 9; ++row) {
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(target.entry(row, col), f.entry(row, col)) << row << "," << col;
    }
    EXPECT_TRUE(target.book().isRowHidden(1, 7));
}

// A selection has no name, so its block gets a 32-character id. It leads with one remove row for
// each sheet row above the selection, three for a start in row 4. Reading deletes that many rows,
// so B5 and B6 arrive in rows 2 and 3 of the other sheet.
TEST(BlockWriting, ASelectionBlockCarriesRemoveRowsThatReadingDeletes)
{
    ModelFixture f;
    f.master.BookView()->SetSelection(4, 1, 6, 2);
    const XmlNode block = f.master.SerializeTableBlock(*f.master.BookView(), QString());
    EXPECT_EQ(block.attribute(QStringLiteral("id")).size(), 32);
    int removes = 0;
    for (XmlNode r = block.firstChild(); !r.isNull(); r = r.nextSibling())
        removes += r.attribute(QStringLiteral("action")) == u"remove";
    EXPECT_EQ(removes, 3);
    ModelFixture target;
    target.book().addSheet(QStringLiteral("Copy"));
    XmlNode placed = block;
    placed.setAttribute(QStringLiteral("id"), QStringLiteral("Copy"));
    ASSERT_TRUE(target.master.DeserializeTableBlock(placed, nullptr, false, 20, false));
    EXPECT_EQ(target.book().entry(2, 2, 2), QStringLiteral("10"));
    EXPECT_EQ(target.book().entry(2, 2, 1), QString()) << "a locked first-column cell is not written";
    EXPECT_EQ(target.book().entry(2, 3, 2), QStringLiteral("20"));
    // From row 2 there is one remove row, which stays.
    f.master.BookView()->SetSelection(2, 1, 2, 1);
    const XmlNode one = f.master.SerializeTableBlock(*f.master.BookView(), QString());
    EXPECT_EQ(one.firstChild().attribute(QStringLiteral("action")), QStringLiteral("remove"));
    // With PubTableValuesOnly the block of a one-row selection has a single child, so no remove
    // row stands beside the selected one.
    EXPECT_EQ(f.master
                  .SerializeTableBlock(
                      *f.master.BookView(), QString(), nullptr, nullptr, false, BookviewMaster::PubTableValuesOnly)
                  .childCount(),
              1);
}

// FitBlockRows changes the XML of the block and not the sheet. Growing from 3 to 5 puts two copies
// of the first row right after it: Label, copy, copy, x, y. A copy keeps its text, but 12 becomes
// 0 and the formula becomes *null*, which on reading leaves the cell alone.
TEST(LinkedBlocks, FittingAddsOrRemovesRowsUntilTheCountMatches)
{
    XmlNode block = element(QStringLiteral("<block id=\"a\"><r><c>Label</c><c>12</c><c>=B1*2</c></r>"
                                           "<r><c>x</c><c>1</c><c>=B2</c></r><r><c>y</c><c>2</c><c>z</c></r></block>"));
    BookviewMaster::FitBlockRows(block, 5);
    ASSERT_EQ(block.childCount(), 5);
    const XmlNode added = block.childAt(1);
    EXPECT_EQ(added.childAt(0).text(), QStringLiteral("Label"));
    EXPECT_EQ(added.childAt(1).text(), QStringLiteral("0"));
    EXPECT_EQ(added.childAt(2).text(), QStringLiteral("*null*"));
    EXPECT_EQ(block.childAt(4).childAt(0).text(), QStringLiteral("y"));
    EXPECT_EQ(block.childAt(3).childAt(2).text(), QStringLiteral("*null*")) << "every formula becomes *null*";
    // Shrinking keeps the last row, so y is now the second of two.
    BookviewMaster::FitBlockRows(block, 2);
    ASSERT_EQ(block.childCount(), 2);
    EXPECT_EQ(block.childAt(1).childAt(0).text(), QStringLiteral("y"));
    XmlNode single = element(QStringLiteral("<block><r><c>1</c></r></block>"));
    BookviewMaster::FitBlockRows(single, 3);
    EXPECT_EQ(single.childCount(), 3);
    // With no first row there is nothing to copy, and the block stays empty.
    XmlNode empty = element(QStringLiteral("<block/>"));
    BookviewMaster::FitBlockRows(empty, 3);
    EXPECT_EQ(empty.childCount(), 0);
}

// Cell styles

TEST(CellStyles, EachDistinctFormatIsStoredOncePerWriterCall)
{
    ModelFixture f;
    platform::sheet::FormatChange bold;
    bold.setBold(true);
    bold.setNumberFormat(QStringLiteral("0.0 \"kg\""));
    f.book().applyFormat(1, {platform::sheet::Area::range(5, 2, 9, 2)}, bold);
    f.master.BookView()->SetSelection(5, 1, 6, 2);
    XmlNode styles;
    XmlNode block = f.master.SerializeTableBlock(*f.master.BookView(), QStringLiteral("db_x"), &styles);
    // Columns A (locked label), B (bold kg), C (locked formula): two formats.
    ASSERT_EQ(styles.childCount(), 2);
    // Ids count up in the order in which formats are first met: column A gives s1, B gives s2, and
    // C finds its format already stored as s1. The tempkey attribute is gone when the writer
    // returns.
    EXPECT_EQ(styles.childAt(0).attribute(QStringLiteral("styleid")), QStringLiteral("s1"));
    EXPECT_FALSE(styles.childAt(0).hasAttribute(QStringLiteral("tempkey")));
    EXPECT_EQ(block.firstChild().childAt(1).attribute(QStringLiteral("style")), QStringLiteral("s2"));
    EXPECT_EQ(block.firstChild().childAt(2).attribute(QStringLiteral("style")), QStringLiteral("s1"));
    // Double quotes in a number format are stored as apostrophes; ReadStyleXML turns them back
    // below.
    const XmlNode number = styles.childAt(1).selectSingleNode(QStringLiteral("number"));
    EXPECT_EQ(number.attribute(QStringLiteral("format")), QStringLiteral("0.0 'kg'"));
    // A second call does not reuse the formats of the first. It appends two more and goes on
    // counting at s3, so ids stay unique within the styles element.
    f.master.SerializeTableBlock(*f.master.BookView(), QStringLiteral("db_x"), &styles);
    EXPECT_EQ(styles.childCount(), 4);
    EXPECT_EQ(styles.childAt(3).attribute(QStringLiteral("styleid")), QStringLiteral("s4"));
    const auto format = BookviewMaster::ReadStyleXML(styles.childAt(1));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->values().numberFormat, QStringLiteral("0.0 \"kg\""));
    EXPECT_TRUE(format->values().bold);
}

// Only the word true, with or without a capital, switches a boolean on; the -1 given for italic
// reads as false. Alignments, borders and patterns come as numbers, such as 3 for centred and 6
// for a double line.
TEST(CellStyles, ReadingTakesBooleansByTheirTextAndBlackensBorders)
{
    const auto format = BookviewMaster::ReadStyleXML(element(QStringLiteral(
        "<style styleid=\"s1\"><font name=\"R&amp;D Sans\" size=\"12\" color=\"255\" bold=\"true\" italic=\"-1\"/>"
        "<alignment horizontal=\"3\" vertical=\"1\" wordwrap=\"True\"/><protection locked=\"False\" hidden=\"x\"/>"
        "<number format=\"it's\"/><border left=\"1\" right=\"2\" top=\"0\" bottom=\"6\"/>"
        "<pattern fill=\"1\" crforeground=\"65280\" crbackground=\"16711680\"/></style>")));
    ASSERT_TRUE(format);
    const auto& v = format->values();
    EXPECT_EQ(v.fontName, QStringLiteral("R&D Sans"));
    EXPECT_EQ(v.fontSize, 12.0);
    EXPECT_TRUE(v.bold);
    EXPECT_FALSE(v.italic);
    EXPECT_EQ(v.horizontal, platform::sheet::HorizontalAlign::Center);
    EXPECT_EQ(v.vertical, platform::sheet::VerticalAlign::Top);
    EXPECT_TRUE(v.wrapText);
    EXPECT_FALSE(v.locked);
    EXPECT_EQ(v.numberFormat, QStringLiteral("it\"s"));
    EXPECT_EQ(v.borders[platform::sheet::BorderBottom].style, platform::sheet::BorderStyle::Double);
    EXPECT_EQ(v.borders[platform::sheet::BorderLeft].color, 0u);
    EXPECT_EQ(v.pattern, 1);
    EXPECT_EQ(v.patternForeground, 65280u);
    const auto plain = BookviewMaster::ReadStyleXML(element(QStringLiteral("<style><font bold=\"-1\"/></style>")));
    EXPECT_FALSE(plain->isSet(platform::sheet::FormatChange::BorderLeft)) << "no border element, no border change";
}

// The font name and the number format hold characters that would end or break an attribute if
// written raw. The font name gets its double quotes back on parsing, while those in the number
// format come back as apostrophes.
TEST(CellStyles, StyleTextEscapesEveryAttribute)
{
    platform::sheet::View view;
    platform::sheet::FormatChange change;
    change.setFontName(QStringLiteral("A&B <\"Font\">"));
    change.setNumberFormat(QStringLiteral("[<1000]0;\"big\""));
    view.SetCellFormat(change);
    const QString text = BookviewMaster::WriteStyleXML(view, QStringLiteral("s1"), BookviewMaster::CellFormatKey(view));
    const XmlNode style = element(text);
    ASSERT_FALSE(style.isNull());
    EXPECT_EQ(style.firstChild().attribute(QStringLiteral("name")), QStringLiteral("A&B <\"Font\">"));
    EXPECT_EQ(style.selectSingleNode(QStringLiteral("number")).attribute(QStringLiteral("format")),
              QStringLiteral("[<1000]0;'big'"));
    // The key is looked at after parsing, so even an escaped double quote in it would be found.
    EXPECT_FALSE(style.attribute(QStringLiteral("tempkey")).contains(u'"'));
}

// Two neighbouring cells share an edge, and their styles may disagree about it. The cell to the
// left and the cell above win: B1 asks for left 1 but gets the 5 from the right side of A1, and A2
// asks for top 7 but gets the 2 from its bottom. A1 has no such neighbour and keeps its own 1.
TEST(CellStyles, ACellTakesItsNeighboursRightAndBottomBorders)
{
    ModelFixture f;
    f.book().addSheet(QStringLiteral("User"));
    const XmlNode tableBlocks =
        element(QStringLiteral("<tableblocks><styles>"
                               "<style styleid=\"s1\"><border left=\"1\" right=\"5\" top=\"1\" "
                               "bottom=\"2\"/><alignment vertical=\"1\"/></style>"
                               "<style styleid=\"s2\"><border left=\"1\" right=\"0\" top=\"1\" bottom=\"0\"/></style>"
                               "<style styleid=\"s3\"><border left=\"7\" right=\"0\" top=\"7\" bottom=\"0\"/></style>"
                               "</styles><block id=\"User\"><r><c style=\"s1\">a</c><c style=\"s2\">b</c></r>"
                               "<r><c style=\"s3\">c</c><c style=\"s9\">d</c></r></block></tableblocks>"));
    StyleFormats formats;
    // Cells name their style only by id, so the styles are read into a map before the block.
    // Nothing is stored there for s9, yet the text of its cell is still written.
    for (XmlNode style = tableBlocks.firstChild().firstChild(); !style.isNull(); style = style.nextSibling())
        formats.insert(style.attribute(QStringLiteral("styleid")), *BookviewMaster::ReadStyleXML(style));
    ASSERT_TRUE(f.master.DeserializeTableBlock(tableBlocks.childAt(1), &formats, false, 20, false));
    const int sheet = f.book().sheetIndex(QStringLiteral("User"));
    auto border = [&](int row, int col, int side) {
        return int(f.book().format(sheet, row, col).borders[size_t(side)].style);
    };
    EXPECT_EQ(border(1, 2, platform::sheet::BorderLeft), 5) << "from the right border of the cell to its left";
    EXPECT_EQ(border(2, 1, platform::sheet::BorderTop), 2) << "from the bottom border of the cell above";
    EXPECT_EQ(border(1, 1, platform::sheet::BorderLeft), 1);
    EXPECT_EQ(f.book().format(sheet, 1, 1).vertical, platform::sheet::VerticalAlign::Top);
    EXPECT_EQ(f.book().format(sheet, 1, 1).horizontal, platform::sheet::HorizontalAlign::General);
    EXPECT_EQ(f.book().entry(sheet, 2, 2), QStringLiteral("d")) << "an unknown style leaves only the format";
}

} // namespace
