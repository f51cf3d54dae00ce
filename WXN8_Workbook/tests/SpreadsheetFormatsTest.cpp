// Formats of the table editor: the selection's format commands, and the table font and data-entry format over
// every table of the plan.
#include "EditorTestSupport.h"

#include "platform/sheet/grid/GridPainter.h"

#include "testsupport/Modal.h"

#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using platform::sheet::BorderStyle;
using WXN8_Workbook::EditorAnswer;
using WXN8_Workbook::Spreadsheet;

namespace {

// Runs the table editor's format commands on a seeded workbook and reads the outcome back from the
// book's cell formats. The fixture displays the sales table first, because selections act on the
// table on screen. Runs over the whole plan are followed through RunLog, which must be connected
// before the command starts or it misses the first signals. Answers to the editor's questions are
// queued in the messages object, and dialogs are closed by callbacks armed beforehand, since a
// modal dialog holds up the command that opened it.
const QString kSpreadsheetFormatsSalesSheet = u"Sales Forecast"_s;

/** What a whole-plan run reported: its progress and its save requests. */
struct RunLog
{
    // The slots write into this object, so keep the log in scope while commands run on the editor.
    explicit RunLog(Spreadsheet& editor)
    {
        QObject::connect(
            &editor, &Spreadsheet::ProgressBarChange, [this, &editor](qint16 percent, const QString& text) {
                progress << percent;
                description = text;
                // Starts true and can only fall: a single progress report from an enabled editor
                // clears it for good. With no report at all it stays true, so it says something
                // only together with a check of the progress list.
                busy = busy && !editor.isEnabled();
            });
        QObject::connect(&editor, &Spreadsheet::ButtonClicked, [this](const QString& tag, bool&) {
            // Other tags arrive through the same signal and are not counted. The bool reference is
            // left as it came.
            if (tag == u"force_workbook_save"_s)
                ++saves;
        });
    }
    /** The progress a run over count items reports. */
    static QList<qint16> expected(int count)
    {
        // Percentages are cut to whole numbers, then -1 closes the run: a count of 3 gives 33, 66,
        // 100, -1.
        QList<qint16> out;
        for (int n = 1; n <= count; ++n)
            out << qint16(n * 100 / count);
        return out << -1;
    }

    QList<qint16> progress;
    QString description;
    int saves = 0;
    bool busy = true;
};

class Formats : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on an editor that is
    // not bound.
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kSales);
    }
    platform::sheet::CellFormat format(int row, int col)
    {
        return e.book().format(e.seed.sheet(kSpreadsheetFormatsSalesSheet), row, col);
    }
    // Writes straight to the book instead of through an editor command, so a test can also prepare
    // locked cells, and no question or undo step of the editor is involved in the call.
    void apply(int row, int col, const platform::sheet::FormatChange& change)
    {
        e.book().applyFormat(
            e.seed.sheet(kSpreadsheetFormatsSalesSheet), {platform::sheet::Area::cell(row, col)}, change);
    }

    SeedEditor e;
};

TEST_F(Formats, TheTableFontGoesOnEverySheetAfterOneConfirmation)
{
    RunLog log(e.editor);
    const int sheets = e.book().sheetCount();
    // The number of saves expected below rests on this count: one after each fifth sheet makes 20
    // / 5 = 4. A seed with more sheets needs both places changed.
    ASSERT_EQ(sheets, 20);
    e.editor.Execute(u"Format_ApplyTableFont"_s, u"Georgia"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"confirm_tablefont"_s});
    EXPECT_EQ(log.progress, RunLog::expected(sheets));
    EXPECT_EQ(log.description, u"applying table font"_s);
    EXPECT_EQ(log.saves, 2 + 4 + 1) << "before and after the question, after sheets 5, 10, 15 and 20, at the end";
    EXPECT_TRUE(log.busy);
    EXPECT_TRUE(e.editor.isEnabled());
    EXPECT_EQ(format(5, 3).fontName, u"Georgia"_s);
    EXPECT_EQ(e.book().format(e.seed.sheet(u"Logistics"_s), 5, 1).fontName, u"Georgia"_s);
    EXPECT_TRUE(format(3, 1).bold) << "only the font name changes";
    EXPECT_EQ(e.editor.CurrentID(), kSales);
}

TEST_F(Formats, CancellingTheTableFontOnlyAskedForOneSave)
{
    RunLog log(e.editor);
    e.messages.answers << EditorAnswer::Cancel;
    e.editor.Execute(u"format_applytablefont"_s, u"Georgia"_s);
    // This is the request sent ahead of the question. In a confirmed run the second one follows
    // the answer, so Cancel leaves just the first.
    EXPECT_EQ(log.saves, 1);
    EXPECT_TRUE(log.progress.isEmpty());
    EXPECT_NE(format(5, 3).fontName, u"Georgia"_s);
}

TEST_F(Formats, TheDataEntryFormatChangesOnlyTheCellsTheUserTypesInto)
{
    platform::sheet::FormatChange bold;
    bold.setBold(true);
    apply(4, 3, bold); // above the first units: a locked bold cell
    apply(7, 1, bold); // the total's label below the last units
    platform::sheet::FormatChange rightLine;
    rightLine.setBorder(platform::sheet::BorderRight, BorderStyle::Thin, 0x808080);
    // The line is set on C1 alone, yet it is expected later on the right of C5 and the left of D5:
    // the run carries it along the column into the data entry cells.
    apply(1, 3, rightLine);
    platform::sheet::FormatChange percent;
    percent.setNumberFormat(u"0.00%"_s);
    apply(6, 3, percent);
    // Taken before the run, so that comparing the whole format afterwards shows a change in any of
    // its properties.
    const auto totalBefore = format(14, 4);

    RunLog log(e.editor);
    e.editor.Execute(u"Format_ApplyDataEntryFormat2"_s,
                     u"<format><font name=\"Tahoma\" bold=\"true\" color=\"255\"/></format>"_s);
    const int tables = int(e.seed.master.tableRegistry().count());
    EXPECT_EQ(log.progress, RunLog::expected(tables)) << "every table counts";
    EXPECT_EQ(log.description, u"applying data entry format"_s);
    // Integer division counts the full groups of five: 12 tables would give 1 + 2 + 1 = 4. There
    // is one save at the start instead of two, because this command asks nothing.
    EXPECT_EQ(log.saves, 1 + tables / 5 + 1);
    EXPECT_TRUE(e.messages.shown.isEmpty());

    EXPECT_EQ(format(5, 3).fontName, u"Tahoma"_s);
    EXPECT_TRUE(format(5, 3).bold);
    EXPECT_EQ(format(5, 3).fontColor, 255u);
    EXPECT_EQ(format(6, 3).numberFormat, u"0.00%"_s) << "the number format stays";
    EXPECT_NE(format(5, 1).fontName, u"Tahoma"_s) << "a locked label";
    EXPECT_EQ(format(14, 4), totalBefore) << "a locked total away from the data entry";
    EXPECT_EQ(format(5, 3).borders[platform::sheet::BorderRight].style, BorderStyle::Thin) << "its column's line";
    EXPECT_EQ(format(5, 4).borders[platform::sheet::BorderLeft].style, BorderStyle::Thin);
    // Medium lines are expected where the data entry cells meet the rows made bold above: under C4
    // and over C7.
    EXPECT_EQ(format(4, 3).borders[platform::sheet::BorderBottom].style, BorderStyle::Medium);
    EXPECT_EQ(format(7, 3).borders[platform::sheet::BorderTop].style, BorderStyle::Medium);
    EXPECT_EQ(e.book().format(e.seed.sheet(u"Personnel"_s), 5, 3).fontName, u"Tahoma"_s);
}

TEST_F(Formats, TheDataEntryFontFormTakesAFontAndAColour)
{
    QFont font(u"Courier New"_s, 12);
    font.setItalic(true);
    e.editor.Execute(u"format_applydataentryformat"_s, QVariantList{font, 0xFF0000});
    EXPECT_EQ(format(5, 3).fontName, u"Courier New"_s);
    EXPECT_EQ(format(5, 3).fontSize, 12);
    EXPECT_TRUE(format(5, 3).italic);
    EXPECT_FALSE(format(5, 3).bold);
    EXPECT_EQ(format(5, 3).fontColor, 0xFF0000u);
    EXPECT_EQ(format(5, 3).pattern, 1) << "the shade stays";

    platform::sheet::FormatChange cellFormat;
    cellFormat.setItalic(false);
    // The same command also takes one FormatChange in place of a font and a colour; the type of
    // the argument decides which form is meant.
    e.editor.Execute(u"format_applydataentryformat"_s, QVariantList{QVariant::fromValue(cellFormat)});
    EXPECT_FALSE(format(5, 3).italic) << "the format form with a cell-format object";
}

TEST_F(Formats, PercentAndTheAlignmentDialogOnTheSelection)
{
    e.gridView().SetSelection(5, 3, 5, 4);
    e.editor.DoAction(u"Format_Percent"_s);
    EXPECT_EQ(format(5, 4).numberFormat, u"0%"_s);

    // The -1 columns select row 5 as a whole. No callback is armed for a dialog, so the refusal
    // has to come before one opens.
    e.gridView().SetSelection(5, -1, 5, -1);
    e.editor.DoAction(u"format_alignment"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"err_alignmentrowselect"_s});
}

/** The rows of the shown table whose cell in `col` holds a number too wide for the column: it shows as "#". */
QList<int> hashedRows(SeedEditor& e, int col)
{
    const platform::sheet::Book& book = e.book();
    const int sheet = e.gridView().CurrentSheet();
    const platform::sheet::grid::GridPainter painter(book, sheet);
    // One cell gives the width for the whole column, less 6 pixels: a cell 70 pixels wide has room
    // for 64, and a text of 65 is reported. The grid must have been shown first for this to be its
    // real layout.
    const int room = e.grid()->cellRect(e.gridView().ActiveRow(), col).width() - 6;
    QList<int> rows;
    for (int row = 1; row <= e.gridView().MaxRow(); ++row) {
        // Texts are passed over, because only a number that does not fit turns into "#". Hidden
        // rows show nothing to read.
        if (!book.value(sheet, row, col).isNumber() || book.isRowHidden(sheet, row))
            continue;
        // Measured anew for each row, since the cell's own format sets the font and a bold total
        // needs more room than a plain figure.
        const QFontMetrics metrics(painter.fontOf(book.format(sheet, row, col)));
        if (metrics.horizontalAdvance(painter.shownText(row, col)) > room)
            rows << row;
    }
    return rows;
}

TEST_F(Formats, AutoFitOnOneCellKeepsEveryAmountOfTheColumnReadableAndIsUndone)
{
    e.show();
    const int sheet = e.seed.sheet(kSpreadsheetFormatsSalesSheet);
    const int before = e.gridView().ColWidth(3);
    // The column has to be readable beforehand and the selected figure short. Fitting to "900"
    // alone would then hash the wider amounts, which is what the check after the command would
    // catch.
    ASSERT_TRUE(hashedRows(e, 3).isEmpty());
    ASSERT_EQ(e.shown(kSpreadsheetFormatsSalesSheet, 5, 3), u"900"_s) << "a short figure among wide amounts";
    e.select(5, 3);
    e.editor.DoAction(u"Format_ColumnAutoFit"_s);
    EXPECT_TRUE(hashedRows(e, 3).isEmpty()) << "rows showing #: " << testing::PrintToString(hashedRows(e, 3));
    EXPECT_TRUE(e.book().value(sheet, 3, 3).isNumber()) << "the month heading is a date, counted as a number";
    const int fitted = e.gridView().ColWidth(3);
    e.grid()->grab().save(screenshot(u"autofit-one-cell.png"_s));

    ASSERT_TRUE(e.editor.ActionEnabled(u"Edit_Undo"_s));
    e.editor.DoAction(u"Edit_Undo"_s);
    EXPECT_EQ(e.gridView().ColWidth(3), before);
    EXPECT_EQ(e.gridView().Selection(), u"$C$5"_s);
    ASSERT_TRUE(e.editor.ActionEnabled(u"Edit_Redo"_s));
    e.editor.DoAction(u"Edit_Redo"_s);
    EXPECT_EQ(e.gridView().ColWidth(3), fitted);
}

TEST_F(Formats, TheFormatDialogStaysClosedWhenALargeSelectionIsNotToBeUndoable)
{
    e.gridView().SetSelection(5, 3, 30, 14);
    e.messages.answers << EditorAnswer::No;
    bool opened = false;
    // Runs inside the dialog's event loop if one opens, and otherwise in processEvents below. That
    // call must stay inside this test, because the callback holds a reference to the local flag.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    e.editor.DoAction(u"format_cells"_s);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

// One cell in Arial 10, bold or not, in a user's table or a plan table, with the size and weight
// expected once the format dialog has been accepted without an edit.
struct UserFontCase
{
    const char* name;
    bool userTable;
    bool bold;
    double sizeAfter;
    bool boldAfter;
};

class UserTableFont : public testing::TestWithParam<UserFontCase>
{
};

TEST_P(UserTableFont, ArialTenBoldBecomesElevenPlainInAUsersTable)
{
    const UserFontCase& c = GetParam();
    SeedEditor e;
    const QString userTable = u"20000000000000000000000000009900"_s;
    if (c.userTable) {
        auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
        // The title has to be loaded before Display, which is given nothing but the table's id.
        titles->add({userTable, u"Loan schedule"_s, true, QString()}, userTable);
        e.editor.LoadTitles(titles);
        e.editor.Display(userTable);
    } else {
        e.editor.Display(kSales);
    }
    e.gridView().SetSelection(5, 3, 5, 3);
    platform::sheet::FormatChange arial;
    arial.setFontName(u"Arial"_s);
    arial.setFontSize(10);
    arial.setBold(c.bold);
    e.gridView().SetCellFormat(arial);
    // Armed before the command, because DoAction does not return until the dialog is closed.
    testsupport::whenModal<QDialog>([](QDialog* dialog) { dialog->accept(); });
    e.editor.DoAction(u"Format_Cells"_s);
    const auto after = e.book().format(e.gridView().CurrentSheet(), 5, 3);
    EXPECT_EQ(after.fontSize, c.sizeAfter);
    EXPECT_EQ(after.bold, c.boldAfter);
}

// Only a user's table and bold together lead to 11 plain. Each of the other two cases drops one of
// these conditions and keeps size and weight as they were.
const UserFontCase kUserFonts[] = {
    {"UserTableBold", true, true, 11, false},
    {"UserTablePlain", true, false, 10, false},
    {"PlanTableBold", false, true, 10, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, UserTableFont, testing::ValuesIn(kUserFonts), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
