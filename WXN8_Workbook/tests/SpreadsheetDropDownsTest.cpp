// Drop-down cells of the table editor: declared in the workbook by names, offered in a box over the cell.
#include "EditorTestSupport.h"

#include "platform/sheet/FormatChange.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using namespace WXN8_Workbook;

namespace {

/** The sales table with a growth rate chosen from a list in C5 and unit counts chosen in D5:E6. */
class DropDowns : public testing::Test
{
protected:
    // The whole workbook is built before Init is called. A name starting with "_cboembed_" marks
    // the cells, and the name starting with "_cboembeditems_" with the same ending points to their
    // items.
    void SetUp() override
    {
        platform::sheet::Book& book = e.book();
        const int sheet = e.seed.sheet(u"Sales Forecast"_s);
        const char* const values[] = {"0.1", "0.125", "0.15"};
        for (int i = 0; i < 3; ++i)
            book.setEntry(sheet, 40 + i, 2, QString::fromLatin1(values[i]));
        // The items are shown through this format: 0.125 is offered as "12.5%", while the cell
        // receives the fraction.
        platform::sheet::FormatChange percent;
        percent.setNumberFormat(u"0.0%"_s);
        // Rows 40 to 42 of column 2 are B40:B42, the range that the growth items name refers to.
        platform::sheet::Area rates;
        rates.row1 = 40;
        rates.col1 = rates.col2 = 2;
        rates.row2 = 42;
        book.applyFormat(sheet, {rates}, percent);
        book.setEntry(sheet, 40, 3, u"Bakery"_s);
        book.setEntry(sheet, 41, 3, u"Catering"_s);
        book.defineName(u"_cboembed_growth"_s, u"'Sales Forecast'!$C$5"_s);
        book.defineName(u"_cboembeditems_growth"_s, u"'Sales Forecast'!$B$40:$B$42"_s);
        // The prefix is in capitals here and the cells are still expected to be found, so letter
        // case in the prefix must not matter.
        book.defineName(u"_CBOEMBED_Units"_s, u"'Sales Forecast'!$D$5:$E$6"_s);
        book.defineName(u"_cboembeditems_Units"_s, u"'Sales Forecast'!$C$40:$C$41"_s);
        // This name has no items name to match it. The cell is still expected in the map, with the
        // items name derived from its ending.
        book.defineName(u"_cboembed_elsewhere"_s, u"'Profit and Loss'!$C$9"_s);
        ASSERT_TRUE(e.editor.Init());
    }

    /** Keys and item ranges of the drop-down cells, in order. */
    QStringList cells() const
    {
        // Without a map the list is empty, just as with a map that holds nothing. The map counts
        // from 1.
        QStringList out;
        const auto map = e.editor.dropDownCells();
        if (!map)
            return out;
        for (qint32 i = 1; i <= map->count(); ++i)
            out << map->keyAt(i) + u'=' + map->item(i);
        return out;
    }

    /** Clicks a cell of the shown grid. */
    void click(int row, int col)
    {
        // The rectangle is in the grid's coordinates but the click goes to the viewport, so the
        // viewport's offset is taken off. A failed assertion here leaves only this helper; the
        // calling test runs on.
        const QRect cell = e.grid()->cellRect(row, col);
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(
            e.grid()->viewport(), Qt::LeftButton, {}, cell.center() - e.grid()->viewport()->geometry().topLeft());
        QApplication::processEvents();
    }

    QComboBox& box() const { return *e.editor.dropDownBox(); }
    double number(int row, int col) { return e.number(u"Sales Forecast"_s, row, col); }

    SeedEditor e;
};

// The table is displayed once with the switch off and again after it is turned on, so the same
// names give first nothing and then five cells.
TEST_F(DropDowns, AreReadForTheSheetShownOnlyWhenSwitchedOn)
{
    e.editor.Display(kSales);
    EXPECT_TRUE(cells().isEmpty());
    e.editor.setUseEmbeddedControls(true);
    e.editor.Display(kSales);
    // In the order of the book's names; the rectangle's cells row by row.
    EXPECT_EQ(cells(),
              (QStringList{u"$C$5=_cboembeditems_growth"_s,
                           u"$D$5=_cboembeditems_Units"_s,
                           u"$E$5=_cboembeditems_Units"_s,
                           u"$D$6=_cboembeditems_Units"_s,
                           u"$E$6=_cboembeditems_Units"_s}));
    e.editor.Display(kProfit);
    EXPECT_EQ(cells(), QStringList{u"$C$9=_cboembeditems_elsewhere"_s}) << "the sales sheet's cells are not read";
}

// C5 lies in both the growth range and the new C5:C6, while C6 lies in the new one alone. A
// reference without a sheet name belongs to no table, so G5 must not appear.
TEST_F(DropDowns, ACellInTwoRangesKeepsTheFirstAndRangesWithoutASheetAreSkipped)
{
    e.book().defineName(u"_cboembed_again"_s, u"'Sales Forecast'!$C$5:$C$6"_s);
    e.book().defineName(u"_cboembed_nosheet"_s, u"$G$5"_s);
    e.editor.setUseEmbeddedControls(true);
    e.editor.Display(kSales);
    const QStringList found = cells();
    // "_cboembed_growth" was defined first: its items win for C5.
    EXPECT_EQ(found.filter(u"$C$5="_s), QStringList{u"$C$5=_cboembeditems_growth"_s});
    EXPECT_TRUE(found.contains(u"$C$6=_cboembeditems_again"_s));
    EXPECT_TRUE(found.filter(u"$G$5"_s).isEmpty());
}

// Goes the whole way round: a click opens the box over the cell, the choice is made in the box,
// and handing the focus back to the grid writes it and hides the box.
TEST_F(DropDowns, AClickedDropDownCellOffersItsItemsAndWritesTheChoiceBack)
{
    e.editor.setUseEmbeddedControls(true);
    e.show();
    e.editor.activateWindow();
    // The box follows focus changes, which Qt delivers reliably only to an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.editor));
    e.editor.Display(kSales);
    click(5, 3);
    ASSERT_TRUE(box().isVisible());
    QStringList items;
    for (int i = 0; i < box().count(); ++i)
        items << box().itemText(i);
    EXPECT_EQ(items, (QStringList{u"10.0%"_s, u"12.5%"_s, u"15.0%"_s}));
    EXPECT_EQ(box().currentText(), e.shown(u"Sales Forecast"_s, 5, 3));
    // The cell's corner is mapped into the editor's coordinates so that it can be compared with
    // the box's own position.
    EXPECT_EQ(box().geometry().left(), e.grid()->mapTo(&e.editor, e.grid()->cellRect(5, 3).topLeft()).x());
    EXPECT_TRUE(e.editor.grab().save(screenshot(u"table-editor-drop-down.png"_s)));

    // Index 1 is the second item, "12.5%", which must reach the cell as 0.125.
    box().setCurrentIndex(1);
    e.grid()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(box().isVisible());
    EXPECT_DOUBLE_EQ(number(5, 3), 0.125);
    EXPECT_TRUE(e.editor.IsDirty());
}

// Tab in the box does three things: it commits 1250 to D5, moves the selection to E5 and shows the
// box again over that cell.
TEST_F(DropDowns, TabMovesTheBoxToTheNextCell)
{
    e.editor.setUseEmbeddedControls(true);
    e.show();
    e.editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.editor));
    e.editor.Display(kSales);
    click(5, 4);
    ASSERT_TRUE(box().isVisible());
    box().setEditText(u"1250"_s);
    QTest::keyClick(box().lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(e.shown(u"Sales Forecast"_s, 5, 4), u"1,250"_s);
    EXPECT_EQ(e.gridView().Selection(), u"$E$5"_s);
    EXPECT_TRUE(box().isVisible()) << "the next cell is a drop-down cell too";
    EXPECT_EQ(box().geometry().left(), e.grid()->mapTo(&e.editor, e.grid()->cellRect(5, 5).topLeft()).x());
}

TEST_F(DropDowns, NoBoxInTheBuildersWholeWorksheetView)
{
    e.editor.setUseEmbeddedControls(true);
    e.editor.setUseBuilder(true);
    e.show();
    e.editor.Display(kSales);
    e.editor.tabStrip()->setCurrentIndex(tcDesign);
    e.editor.Display(kSales);
    // The cells must be known in this view as well; otherwise the hidden box below would prove
    // nothing.
    ASSERT_FALSE(cells().isEmpty());
    click(5, 3);
    EXPECT_FALSE(box().isVisible());
}

// The type held in the value decides the check: a double is compared as a number, anything else as
// the cell's text.
struct SpreadsheetDropDownsWriteCase
{
    const char* name;
    QString text;
    QVariant value; // a number, or the text the cell holds
    int row = 5;    // the drop-down cell: units (C5), or the label of "Other sales" (A26)
    int col = 3;
};

class DropDownValue : public testing::TestWithParam<SpreadsheetDropDownsWriteCase>
{
};

TEST_P(DropDownValue, IsWrittenAsANumberOrAsText)
{
    const SpreadsheetDropDownsWriteCase& c = GetParam();
    SeedEditor e;
    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    // The only item is "x", so each text tried below is one the list does not offer.
    e.book().setEntry(sheet, 40, 2, u"x"_s);
    // Builds an absolute reference from the case, for example column 3 and row 5 give $C$5.
    e.book().defineName(u"_cboembed_cell"_s,
                        u"'Sales Forecast'!$"_s + platform::sheet::columnName(c.col) + u'$' + QString::number(c.row));
    e.book().defineName(u"_cboembeditems_cell"_s, u"'Sales Forecast'!$B$40"_s);
    ASSERT_TRUE(e.editor.Init());
    e.editor.setUseEmbeddedControls(true);
    e.show();
    e.editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.editor));
    e.editor.Display(kSales);
    e.select(c.row, c.col);
    // The grid drops the focus and takes it again with the cell already selected; the box is
    // expected after that, without a click.
    e.grid()->clearFocus();
    e.grid()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(e.editor.dropDownBox()->isVisible());
    e.editor.dropDownBox()->setEditText(c.text);
    e.grid()->setFocus();
    QApplication::processEvents();
    if (c.value.typeId() == QMetaType::Double)
        EXPECT_DOUBLE_EQ(e.number(u"Sales Forecast"_s, c.row, c.col), c.value.toDouble());
    else
        EXPECT_EQ(e.book().value(sheet, c.row, c.col).text(), c.value.toString());
}

// A per cent sign after a number divides it by a hundred, with blanks allowed around the number: "
// 7 %" gives 0.07. Where no number stands before the sign, the text is kept as typed.
const SpreadsheetDropDownsWriteCase kSpreadsheetDropDownsWrites[] = {
    {"PercentIsAFraction", u"12.5%"_s, 0.125},
    {"BlanksBeforeThePercentSign", u" 7 %"_s, 0.07},
    {"PlainNumber", u"1250"_s, 1250.0},
    {"Letters", u"Weekly"_s, u"Weekly"_s, 26, 1},
    {"LettersWithAPercentSignStayText", u"half%"_s, u"half%"_s, 26, 1},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, DropDownValue, testing::ValuesIn(kSpreadsheetDropDownsWrites), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
