// Paste in the table editor: text, the grid's own copy across books, and blocks that LibreOffice and gnumeric
// put on the clipboard (payloads captured from both programs).
#include "EditorTestSupport.h"

#include "platform/sheet/grid/GridClipboard.h"

#include "testsupport/Modal.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Value;

namespace {

// A missing file fails the test with its name but does not stop it; the caller then gets an empty
// array.
QByteArray payload(const QString& name)
{
    QFile file(QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/grid/tests/fixtures/clipboard/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

/** What LibreOffice offers for Orders!A1:E4 of the captured source. */
QMimeData* libreOfficeBlock()
{
    // The clipboard takes ownership of the object handed to setMimeData, so each call builds a new
    // one.
    auto* data = new QMimeData;
    data->setData(u"text/plain;charset=utf-8"_s, payload(u"libreoffice/text.txt"_s));
    data->setHtml(QString::fromUtf8(payload(u"libreoffice/table.html"_s)));
    // QMimeData files the data under the whole string, so the windows_formatname parameter with
    // its quotes is part of the type's name.
    data->setData(u"application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\""_s,
                  payload(u"libreoffice/embed-source.ods"_s));
    data->setData(u"application/x-openoffice-link;windows_formatname=\"Link\""_s, payload(u"libreoffice/link.bin"_s));
    return data;
}

/** What gnumeric offers for the same block. */
QMimeData* gnumericBlock()
{
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(payload(u"gnumeric/text.txt"_s)));
    data->setHtml(QString::fromUtf8(payload(u"gnumeric/table.html"_s)));
    // The program's own format goes beside text and HTML, which carry the same block with less
    // detail, so the paste has to choose among them.
    data->setData(u"application/x-gnumeric"_s, payload(u"gnumeric/clipboard.xml"_s));
    return data;
}

/** A table the user added, its cells A1:J30 open for typing. */
class UserTablePaste : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs on an editor that is not
        // bound.
        ASSERT_TRUE(e.bound);
        auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
        titles->add({kUserTable, u"Bakery orders"_s, true, QString()}, kUserTable);
        e.editor.LoadTitles(titles);
        e.editor.Display(kUserTable);
        // The sheet number is read after Display, when the current sheet is the user's table.
        sheet = e.gridView().CurrentSheet();
        platform::sheet::FormatChange unlocked;
        unlocked.setLocked(false);
        // The range is given as first row, first column, last row, last column: 30 rows by 10
        // columns. Without this a paste would meet locked cells and be refused, as the test on the
        // sales table shows.
        e.book().applyFormat(sheet, {Area::range(1, 1, 30, 10)}, unlocked);
    }
    Value value(int row, int col) { return e.book().value(sheet, row, col); }
    QString formula(int row, int col) { return e.book().formula(sheet, row, col); }
    void select(int row1, int col1, int row2, int col2) { e.gridView().SetSelection(row1, col1, row2, col2); }

    const QString kUserTable = u"20000000000000000000000000009900"_s;
    // A new fixture object is made for each test, so every test starts with its own editor and
    // book.
    SeedEditor e;
    int sheet = 0;
};

struct TextCase
{
    const char* name;
    int row1, col1, row2, col2; // the selection
    const char* text;
    const char* selectionAfter;
    // Row, column and number of the cells to check; these are samples, not the whole block.
    std::vector<std::tuple<int, int, double>> cells;
};

// The parameter comes from WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class PastingText : public UserTablePaste, public testing::WithParamInterface<TextCase>
{
};

TEST_P(PastingText, FitsTheSelectionToTheBlock)
{
    const TextCase& c = GetParam();
    select(c.row1, c.col1, c.row2, c.col2);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
    e.editor.DoAction(u"Edit_Paste"_s);
    EXPECT_EQ(e.gridView().Selection(), QString::fromLatin1(c.selectionAfter));
    for (const auto& [row, col, number] : c.cells)
        EXPECT_EQ(value(row, col), Value::fromNumber(number)) << row << "," << col;
    EXPECT_TRUE(e.editor.ActionEnabled(u"edit_undo"_s)) << "every paste can be undone";
    EXPECT_TRUE(e.editor.IsDirty());
}

// Two lines of two numbers pasted on B4:D8 fill only B4:C5, so C5 gets 8 and the selection stays.
// A single selected cell grows to the block, and whole columns shrink to its rows. A line break at
// the very end adds no row: three lines give three rows with it or without it.
const TextCase kTexts[] = {
    {"WholeColumnsTakeTheBlocksRows",
     1,
     2,
     platform::sheet::kMaxRow,
     2,
     "1\r\n2\r\n3\r\n",
     "$B$1:$B$3",
     {{1, 2, 1}, {3, 2, 3}}},
    {"OneLineIntoOneCell", 4, 2, 4, 2, "5\t6\r\n", "$B$4:$C$4", {{4, 2, 5}, {4, 3, 6}}},
    {"TwoLinesGrowTheSelection", 4, 2, 4, 2, "5\r\n6\r\n", "$B$4:$B$5", {{5, 2, 6}}},
    {"ALargerSelectionKeepsItsSize", 4, 2, 8, 4, "5\t6\r\n7\t8\r\n", "$B$4:$D$8", {{5, 3, 8}}},
    {"LinesEndingInLineFeedsOnly", 4, 2, 4, 2, "5\n6\n7", "$B$4:$B$6", {{6, 2, 7}}},
};

INSTANTIATE_TEST_SUITE_P(Blocks, PastingText, testing::ValuesIn(kTexts), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(ClipboardPaste, ALockedCellIsRefusedOnceAndKeepsItsValue)
{
    SeedEditor e;
    e.editor.Display(kSales);
    // C7 holds a locked sum. The list of messages must have exactly one entry, and the formula
    // must survive.
    e.select(7, 3);
    QGuiApplication::clipboard()->setText(u"5"_s);
    e.editor.DoAction(u"edit_paste"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"err_protectedcells"_s});
    EXPECT_EQ(e.book().formula(e.seed.sheet(u"Sales Forecast"_s), 7, 3), u"SUM(C5:C6)"_s);
}

TEST_F(UserTablePaste, PlainTextLeavesTheCellsProtectionAndOurOwnCopyClearsIt)
{
    // Hidden is set on A1:E5, which covers both the cells pasted to first and those pasted to
    // later.
    platform::sheet::FormatChange hidden;
    hidden.setHidden(true);
    e.book().applyFormat(sheet, {Area::range(1, 1, 5, 5)}, hidden);
    select(1, 1, 1, 1);
    QGuiApplication::clipboard()->setText(u"1\t2\r\n3\t4\r\n"_s);
    e.editor.DoAction(u"edit_paste"_s);
    // B2 was filled from text, which carries no format, so the flag set above is still there.
    EXPECT_TRUE(e.book().format(sheet, 2, 2).hidden);

    // The copied cells A1:B2 are hidden, and so is the target D4:E5.
    select(1, 1, 2, 2);
    e.editor.DoAction(u"edit_copy"_s);
    select(4, 4, 4, 4);
    e.editor.DoAction(u"edit_paste"_s);
    // B2 holds 4 and lands one row and one column beyond D4, in E5. Its hidden flag is gone
    // although source and target both had it.
    EXPECT_EQ(value(5, 5), Value::fromNumber(4));
    EXPECT_FALSE(e.book().format(sheet, 5, 5).hidden);
}

struct ProgramCase
{
    const char* name;
    // A function instead of a finished object, since each run needs data of its own to give to the
    // clipboard.
    QMimeData* (*block)();
};

class PastingFromPrograms : public UserTablePaste, public testing::WithParamInterface<ProgramCase>
{
};

// The block lands at B2: its row 2 (Bread) in row 3, its column D (sales) in column E.
TEST_P(PastingFromPrograms, KeepsFormulasAndTakesTheProgramsValuesWhereOursFail)
{
    QGuiApplication::clipboard()->setMimeData(GetParam().block());
    select(2, 2, 2, 2);
    e.editor.DoAction(u"Edit_Paste"_s);
    EXPECT_EQ(value(2, 2), Value::fromText(u"Item"_s));
    EXPECT_EQ(value(3, 3), Value::fromNumber(120));
    // Everything moves one row down and one column right, so the product B2*C2 of the source reads
    // C3*D3 here.
    EXPECT_EQ(formula(3, 5), u"C3*D3"_s) << "moved with the block";
    EXPECT_EQ(value(3, 5), Value::fromNumber(300));
    // The formula behind F3 cannot be worked out in this book, so the result the program stored
    // with it is taken.
    EXPECT_EQ(value(3, 6), Value::fromNumber(60)) << "the tax from a sheet this workbook lacks";
    EXPECT_EQ(value(5, 5), Value::fromNumber(660));
    // C4 counts 480 at 40 pieces, so one costs 12. The first total of 660 was 300 plus 360; the
    // new one is 300 plus 480, which only live formulas can give.
    e.book().setValue(sheet, 4, 3, Value::fromNumber(40));
    e.book().recalc();
    EXPECT_EQ(value(5, 5), Value::fromNumber(300 + 480)) << "the pasted formulas work on";
    EXPECT_EQ(e.gridView().Selection(), u"$B$2:$F$5"_s);
    // No message may appear, not even for the formula that was replaced by its value.
    EXPECT_TRUE(e.messages.shown.isEmpty());
}

const ProgramCase kPrograms[] = {{"LibreOffice", &libreOfficeBlock}, {"Gnumeric", &gnumericBlock}};

INSTANTIATE_TEST_SUITE_P(Programs, PastingFromPrograms, testing::ValuesIn(kPrograms), [](const auto& info) {
    return std::string(info.param.name);
});

struct SpecialCase
{
    const char* name;
    // The number is appended to Option1 to find the radio button, so 0 looks for Option10 and 3
    // for Option13.
    int option; // -1: Cancel
    bool formulas;
    bool values;
    bool formats;
};

class PastingSpecial : public UserTablePaste, public testing::WithParamInterface<SpecialCase>
{
};

TEST_P(PastingSpecial, PastesWhatTheDialogAsksFor)
{
    const SpecialCase& c = GetParam();
    QGuiApplication::clipboard()->setMimeData(gnumericBlock());
    select(2, 2, 2, 2);
    // The handler is set up before the action, because it has to act while the dialog that the
    // action opens is still up.
    testsupport::whenModal<QDialog>([&c](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), u"Paste Special"_s);
        EXPECT_TRUE(dialog->grab().save(screenshot(u"paste-special.png"_s)));
        if (c.option < 0) {
            dialog->findChild<QPushButton*>(u"cmdButton1"_s)->click();
            // Cancel leaves here, because no radio button belongs to option -1 and the lookup
            // below would give a null pointer.
            return;
        }
        dialog->findChild<QRadioButton*>(u"Option1"_s + QString::number(c.option))->setChecked(true);
        dialog->findChild<QPushButton*>(u"cmdButton0"_s)->click();
    });
    e.editor.DoAction(u"Edit_PasteSpecial"_s);
    // Each check compares two truth values, so it also fails when something arrives that the
    // option should have kept out.
    EXPECT_EQ(formula(3, 5) == u"C3*D3"_s, c.formulas);
    // 120 is a typed number and not a result, and it comes along with Formulas as well as with
    // Values.
    EXPECT_EQ(value(3, 3) == Value::fromNumber(120), c.formulas || c.values);
    EXPECT_EQ(value(3, 6) == Value::fromNumber(60), c.formulas || c.values)
        << "a formula our engine cannot read arrives as the program's value";
    EXPECT_EQ(e.book().format(sheet, 3, 4).numberFormat == u"#,##0.00"_s, c.formats);
}

const SpecialCase kSpecials[] = {
    {"All", 0, true, true, true},
    {"Formulas", 1, true, false, false},
    {"Values", 2, false, true, false},
    {"Formats", 3, false, false, true},
    {"Cancel", -1, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PastingSpecial, testing::ValuesIn(kSpecials), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(UserTablePaste, NamesAPasteFromAnotherBookAddsFoldBackAndGo)
{
    // The workbook has a name and a numbered twin pointing at different cells, so a formula tied
    // to the wrong one can be told apart.
    e.book().defineName(u"PS_AnnualDetail"_s, u"Logistics!$B$12"_s);
    e.book().defineName(u"PS_AnnualDetail_2"_s, u"Logistics!$B$11"_s);
    // Counted after the two names are defined, so an equal count at the end means the paste left
    // no name behind.
    const int namesBefore = e.book().nameCount();
    auto other = std::make_shared<platform::sheet::Book>();
    other->setSheetCount(1);
    other->defineName(u"PS_TaxRate"_s, u"Sheet1!$A$1"_s);
    other->defineName(u"PS_AnnualDetail"_s, u"Sheet1!$A$2"_s);
    other->defineName(u"Growth"_s, u"Sheet1!$A$3"_s);
    // The arguments are sheet, row and column: the three formulas stand in B1:B3, each using one
    // of the names.
    other->setFormula(1, 1, 2, u"PS_TaxRate*100"_s);
    other->setFormula(1, 2, 2, u"PS_AnnualDetail*2"_s);
    other->setFormula(1, 3, 2, u"Growth+1"_s);
    platform::sheet::View source(other);
    source.SetSelection(1, 2, 3, 2);
    source.EditCopy();
    // The text has one line for each of the three copied cells.
    platform::sheet::grid::GridClipboard::putCopy(u"0\r\n0\r\n0\r\n"_s);

    select(1, 1, 3, 1);
    e.editor.DoAction(u"edit_paste"_s);
    EXPECT_EQ(formula(1, 1), u"PS_TaxRate*100"_s);
    // The other book's A1 is empty and would give 0. The result of 25 can only come from this
    // workbook's rate of 0.25.
    EXPECT_EQ(value(1, 1), Value::fromNumber(25)) << "the workbook's own tax rate";
    EXPECT_EQ(formula(2, 1), u"PS_AnnualDetail*2"_s) << "every copy folds into the plan setting";
    EXPECT_EQ(formula(3, 1), u"Growth+1"_s) << "a name without a number is dropped, its text stays";
    EXPECT_EQ(e.book().nameCount(), namesBefore);
    EXPECT_FALSE(e.book().hasName(u"Growth"_s));
}

} // namespace
