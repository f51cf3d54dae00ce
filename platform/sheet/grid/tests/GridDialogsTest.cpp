/*
 * Drives the sheet dialogs through their named child widgets and checks what they leave in the
 * book or the view. Most tests build a dialog on the fixture's view, set its controls, call its
 * action method directly and read the result back. The last two go through GridWidget's own
 * commands, which run a modal dialog, so a callback that fills in and accepts the dialog is
 * registered first. The child names used here must match the object names the dialogs set.
 */
#include "platform/sheet/grid/DefineNameDialog.h"
#include "platform/sheet/grid/FormatCellsDialog.h"
#include "platform/sheet/grid/GoToDialog.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/sheet/grid/PasteSpecialDialog.h"
#include "platform/sheet/grid/SizeDialog.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::sheet;
using namespace platform::sheet::grid;

namespace {

// Events are processed between show() and grab() so that the layout is settled in the picture. No
// assertion depends on the saved file.
void screenshot(QWidget& widget, const QString& name)
{
    widget.show();
    QApplication::processEvents();
    widget.grab().save(testsupport::built("platform/sheet/grid/" + name + ".png"));
}

// A missing child is recorded as a failure with its name, which tells the reader which control was
// renamed.
template<typename T>
T* child(QWidget& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

// Selects B2:C3 with a number in B2, text in C3 and the other two cells empty, so a test can check
// mixed and empty cells in one selection.
class GridDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        book->setValue(1, 2, 2, Value::fromNumber(0.25));
        book->setValue(1, 3, 3, Value::fromText("label"));
        view.SetSelection(2, 2, 3, 3);
    }

    // Must stay declared before the view: members are built in order of declaration, and the
    // view's initializer uses the book.
    std::shared_ptr<Book> book = std::make_shared<Book>();
    View view{book};
};

// One page of the format dialog: choose sets controls on the open dialog, and check reads the book
// after apply().
struct FormatCase
{
    const char* name;
    int page;
    std::function<void(QWidget&)> choose;
    std::function<void(const Book&)> check;
};

const FormatCase kFormatCases[] = {
    {"Number", FormatCellsDialog::NumberPage,
        [](QWidget& d) {
            child<QComboBox>(d, "cboNumberFormat")->setCurrentText("0.00%");
            // The sample shows the active cell's 0.25 in the chosen format, before anything is
            // applied.
            EXPECT_EQ(child<QLabel>(d, "lblSample")->text(), "25.00%");
        },
        [](const Book& b) { EXPECT_EQ(b.format(1, 3, 3).numberFormat, "0.00%"); }},
    {"Alignment", FormatCellsDialog::AlignmentPage,
        [](QWidget& d) {
            child<QComboBox>(d, "cboHorizontal")->setCurrentIndex(2);
            child<QCheckBox>(d, "chkWrapText")->setChecked(true);
        },
        [](const Book& b) {
            EXPECT_EQ(b.format(1, 2, 2).horizontal, HorizontalAlign::Center);
            EXPECT_TRUE(b.format(1, 3, 3).wrapText);
            // The vertical alignment was not touched on the page, so it has to keep its default.
            EXPECT_EQ(b.format(1, 3, 3).vertical, VerticalAlign::Bottom);
        }},
    {"Font", FormatCellsDialog::FontPage,
        [](QWidget& d) {
            child<QComboBox>(d, "cboFontName")->setCurrentText("Liberation Mono");
            child<QDoubleSpinBox>(d, "spnFontSize")->setValue(12);
            child<QCheckBox>(d, "chkBold")->setChecked(true);
            child<QCheckBox>(d, "chkStrikeout")->setChecked(true);
            auto* color = child<QComboBox>(d, "cboFontColor");
            // findData() gives -1 for a colour that is not in the list. That would clear the
            // choice, and the colour check below would fail.
            color->setCurrentIndex(color->findData(0x0000FFu));
        },
        [](const Book& b) {
            // C2 holds no value, which shows that the format reaches empty cells of the selection
            // too.
            const CellFormat f = b.format(1, 2, 3);
            EXPECT_EQ(f.fontName, "Liberation Mono");
            EXPECT_EQ(f.fontSize, 12);
            EXPECT_TRUE(f.bold);
            EXPECT_FALSE(f.italic);
            EXPECT_TRUE(f.strikeout);
            EXPECT_FALSE(f.underline);
            EXPECT_EQ(f.fontColor, 0x0000FFu);
        }},
    {"Border", FormatCellsDialog::BorderPage,
        [](QWidget& d) {
            // Uses the style's number as the list index, so the list's entries must stand in the
            // order of BorderStyle.
            child<QComboBox>(d, "cboBorderBottom")->setCurrentIndex(int(BorderStyle::Thick));
            auto* color = child<QComboBox>(d, "cboBorderColor");
            color->setCurrentIndex(color->findData(0xFF0000u));
        },
        [](const Book& b) {
            // A bottom border goes on the lower edge of the whole selection: row 3 gets it, row 2
            // does not.
            EXPECT_EQ(b.format(1, 3, 2).borders[BorderBottom].style, BorderStyle::Thick);
            EXPECT_EQ(b.format(1, 3, 2).borders[BorderBottom].color, 0xFF0000u);
            EXPECT_EQ(b.format(1, 2, 2).borders[BorderBottom].style, BorderStyle::None);
            EXPECT_EQ(b.format(1, 3, 2).borders[BorderTop].style, BorderStyle::None);
        }},
    {"Pattern", FormatCellsDialog::PatternPage,
        [](QWidget& d) {
            child<QComboBox>(d, "cboPattern")->setCurrentIndex(1);
            auto* color = child<QComboBox>(d, "cboPatternColor");
            color->setCurrentIndex(color->findData(0x00FFFFu));
        },
        [](const Book& b) {
            EXPECT_EQ(b.format(1, 2, 2).pattern, 1);
            EXPECT_EQ(b.format(1, 2, 2).patternForeground, 0x00FFFFu);
        }},
    {"Protection", FormatCellsDialog::AllPages,
        [](QWidget& d) { child<QCheckBox>(d, "chkLocked")->setChecked(false); },
        [](const Book& b) {
            EXPECT_FALSE(b.format(1, 2, 2).locked);
            EXPECT_EQ(b.format(1, 2, 2).numberFormat, "General") << "untouched pages change nothing";
        }},
};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class FormatDialogCases : public GridDialogsTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(FormatDialogCases, ChangesTheSelectionAsChosen)
{
    const FormatCase& c = GetParam();
    FormatCellsDialog dialog(view, c.page);
    c.choose(dialog);
    screenshot(dialog, QString("dialog-format-") + c.name);
    dialog.apply();
    c.check(*book);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Pages, FormatDialogCases, ::testing::ValuesIn(kFormatCases), testsupport::CaseName{});

// With bold set in B2 only, the box starts half checked. Left that way it must write nothing, so
// B2 stays bold and C3 does not become so, while italic is set on both.
TEST_F(GridDialogsTest, MixedPropertiesStayAsTheyWere)
{
    FormatChange bold;
    bold.setBold(true);
    book->applyFormat(1, {Area::cell(2, 2)}, bold);
    FormatCellsDialog dialog(view, FormatCellsDialog::FontPage);
    EXPECT_EQ(child<QCheckBox>(dialog, "chkBold")->checkState(), Qt::PartiallyChecked);
    child<QCheckBox>(dialog, "chkItalic")->setChecked(true);
    dialog.apply();
    EXPECT_TRUE(book->format(1, 2, 2).bold);
    EXPECT_FALSE(book->format(1, 3, 3).bold);
    EXPECT_TRUE(book->format(1, 3, 3).italic);
}

TEST_F(GridDialogsTest, ProtectedCellsRefuseTheFormat)
{
    view.setEnableProtection(true);
    FormatCellsDialog dialog(view, FormatCellsDialog::FontPage);
    child<QCheckBox>(dialog, "chkBold")->setChecked(true);
    try {
        dialog.apply();
        // Reached only if apply() did not throw. Without it, a dialog that ignored the protection
        // would pass the error check unnoticed.
        FAIL();
    } catch (const SheetError& error) {
        EXPECT_EQ(error.number(), 20016);
    }
    EXPECT_FALSE(book->format(1, 2, 2).bold);
}

// Checks both unit conversions: 30 points are stored as 600, and the untouched column reads back
// as 9 characters. The selection ends at row 3 and column 3, so those are the ones read.
TEST_F(GridDialogsTest, RowHeightAndColumnWidth)
{
    SizeDialog rows(view, SizeDialog::Kind::RowHeight);
    child<QDoubleSpinBox>(rows, "spnSize")->setValue(30);
    screenshot(rows, "dialog-rowheight");
    rows.apply();
    EXPECT_EQ(book->rowHeight(1, 3), 600);
    SizeDialog cols(view, SizeDialog::Kind::ColumnWidth);
    EXPECT_EQ(child<QDoubleSpinBox>(cols, "spnSize")->value(), 9);
    child<QDoubleSpinBox>(cols, "spnSize")->setValue(0);
    screenshot(cols, "dialog-columnwidth");
    cols.apply();
    EXPECT_EQ(book->columnWidth(1, 3), 0);
    EXPECT_FALSE(book->isColumnHidden(1, 3)) << "width 0 is not the hidden flag";
}

TEST_F(GridDialogsTest, GoToSelectsAReferenceOrNameAndRefusesOthers)
{
    book->defineName("Totals", "Sheet1!$D$9:$E$10");
    GoToDialog dialog(view);
    screenshot(dialog, "dialog-goto");
    // Typed in lower case although the name was defined as "Totals", so the lookup must ignore
    // case.
    child<QLineEdit>(dialog, "txtReference")->setText("totals");
    EXPECT_TRUE(dialog.apply());
    EXPECT_EQ(view.Selection(), "$D$9:$E$10");
    child<QLineEdit>(dialog, "txtReference")->setText("no such place");
    EXPECT_FALSE(dialog.apply());
    EXPECT_FALSE(child<QLabel>(dialog, "lblMessage")->text().isEmpty());
    // A refused reference leaves the earlier selection in place.
    EXPECT_EQ(view.Selection(), "$D$9:$E$10");
}

TEST_F(GridDialogsTest, DefineNameTakesTheSelectionAndChecksTheName)
{
    DefineNameDialog dialog(view);
    EXPECT_EQ(child<QLineEdit>(dialog, "txtRefersTo")->text(), "Sheet1!$B$2:$C$3");
    // Refused because a name cannot begin with a digit.
    child<QComboBox>(dialog, "cboName")->setCurrentText("1st");
    EXPECT_FALSE(dialog.defineName());
    child<QComboBox>(dialog, "cboName")->setCurrentText("B2");
    EXPECT_FALSE(dialog.defineName()) << "a cell reference is no name";
    child<QComboBox>(dialog, "cboName")->setCurrentText("Sales_2");
    screenshot(dialog, "dialog-definename");
    EXPECT_TRUE(dialog.defineName());
    EXPECT_EQ(book->nameRefersTo("Sales_2"), "Sheet1!$B$2:$C$3");
    // Deletes the name still standing in the combo box, which is the one just defined.
    EXPECT_TRUE(dialog.deleteName());
    EXPECT_FALSE(book->hasName("Sales_2"));
}

TEST_F(GridDialogsTest, PasteSpecialThroughTheGrid)
{
    GridWidget grid(&view);
    view.SetSelection(2, 2, 2, 2);
    grid.EditCopy();
    view.SetSelection(6, 1, 6, 1);
    // Has to be registered before PasteSpecialDlg(), which does not return until the dialog is
    // closed.
    testsupport::whenModal<QDialog>([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Paste Values");
        dialog->findChild<QRadioButton*>("optValues")->setChecked(true);
        screenshot(*dialog, "dialog-pastespecial");
        dialog->accept();
    });
    EXPECT_TRUE(grid.PasteSpecialDlg("Paste Values"));
    EXPECT_EQ(book->value(1, 6, 1), Value::fromNumber(0.25));
}

TEST_F(GridDialogsTest, TheGridRunsTheNumberDialogAndRefusesAlignmentOnWholeRows)
{
    GridWidget grid(&view);
    testsupport::whenModal<QDialog>([](QDialog* dialog) {
        dialog->findChild<QComboBox*>("cboNumberFormat")->setCurrentText("#,##0.00");
        dialog->accept();
    });
    EXPECT_TRUE(grid.FormatNumberDlg());
    EXPECT_EQ(book->format(1, 2, 2).numberFormat, "#,##0.00");
    // Columns of -1 select rows 2 and 3 as a whole. No modal callback is waiting here, so the
    // command must throw before it opens a dialog.
    view.SetSelection(2, -1, 3, -1);
    EXPECT_THROW(grid.FormatAlignmentDlg(), SheetError);
}

} // namespace
