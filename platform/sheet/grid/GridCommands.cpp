/*
 * Carries out the grid's editing commands, mostly by passing them to the view and then refreshing
 * the display through afterChange or Repaint. While the cell editor is open, copy, cut, paste and
 * clear act on its text instead of the cells. Copying fills both the engine's clipboard and the
 * system one; pasting uses the engine's only while the system clipboard still carries this
 * process's token, and otherwise reads plain text. The width functions measure the text as the
 * painter would show it.
 */
#include "platform/sheet/grid/GridWidget.h"

#include "platform/sheet/grid/GridClipboard.h"
#include "platform/sheet/grid/GridFormat.h"
#include "platform/sheet/grid/GridGeometry.h"
#include "platform/sheet/grid/GridPainter.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QLineEdit>

namespace platform::sheet::grid {

namespace {

/** The used part of an area, so whole rows or columns copy as text only as far as cells go. */
Area usedPart(const Book& book, int sheet, Area area)
{
    // The inner minimum stops at the last used row, the outer maximum keeps at least the first row
    // of the area. With 20 used rows, rows 1 to 1000 become 1 to 20, while an area starting at row
    // 50 shrinks to row 50 alone instead of turning upside down.
    area.row2 = qMax(area.row1, qMin(area.row2, book.lastUsedRow(sheet)));
    area.col2 = qMax(area.col1, qMin(area.col2, book.lastUsedColumn(sheet)));
    return area;
}

} // namespace

// True when at least one row and at least one column of the area are visible. Rows and columns can
// be tested apart because a cell shows exactly when both of its own do; each loop stops at its
// first hit.
bool GridWidget::isRangeShown(const Area& area) const
{
    if (area.row1 > m_view->MaxRow() || area.col1 > m_view->MaxCol())
        return false;
    bool row = false;
    for (int r = area.row1; r <= qMin(area.row2, m_view->MaxRow()) && !row; ++r)
        row = !m_view->RowHidden(r) && m_view->RowHeight(r) > 0;
    bool column = false;
    for (int c = area.col1; c <= qMin(area.col2, m_view->MaxCol()) && !column; ++c)
        column = !m_view->ColHidden(c) && m_view->ColWidth(c) > 0;
    return row && column;
}

void GridWidget::InsertRows()
{
    // The view takes 2 for whole rows and 1 for whole columns, for inserting and deleting alike.
    m_view->InsertCells(2);
    afterChange();
}

void GridWidget::DeleteRows()
{
    m_view->DeleteCells(2);
    afterChange();
}

void GridWidget::InsertColumns()
{
    m_view->InsertCells(1);
    afterChange();
}

void GridWidget::DeleteColumns()
{
    m_view->DeleteCells(1);
    afterChange();
}

void GridWidget::EditCopy()
{
    if (isEditing()) {
        m_editor->copy();
        return;
    }
    m_view->EditCopy();
    const Book& book = m_view->book();
    const int sheet = m_view->CurrentSheet();
    // The text holds the first selected area only.
    const Area area = usedPart(book, sheet, m_view->selectionArea(0));
    const GridPainter painter(book, sheet);
    QString text;
    for (int row = area.row1; row <= area.row2; ++row) {
        for (int col = area.col1; col <= area.col2; ++col) {
            if (col > area.col1)
                text += u'\t';
            text += painter.shownText(row, col);
        }
        // The last row gets a line end too; parseText drops it again, so a round trip adds no
        // empty row.
        text += QStringLiteral("\r\n");
    }
    GridClipboard::putCopy(text);
}

void GridWidget::EditCut()
{
    if (isEditing()) {
        m_editor->cut();
        return;
    }
    // The copy has to come before the clearing, which would leave nothing to copy.
    EditCopy();
    m_view->EditClear(ClearAll);
    afterChange();
}

void GridWidget::EditPaste()
{
    EditPasteSpecial(0);
}

void GridWidget::EditPasteSpecial(int what)
{
    if (isEditing()) {
        m_editor->paste();
        return;
    }
    // Text from elsewhere has no formulas or formats, so it goes in as values; for a what of 3
    // nothing is pasted from it.
    if (GridClipboard::holdsOwnCopy())
        m_view->EditPasteSpecial(what, 0);
    else if (what != 3)
        PasteValues();
    afterChange();
}

bool GridWidget::isClipboardPlainText()
{
    return GridClipboard::isPlainText();
}

void GridWidget::PasteValues()
{
    const std::vector<QStringList> rows = GridClipboard::parseText(GridClipboard::text());
    if (rows.empty())
        return;
    // Rows may differ in length, so the longest one sets the width of the target.
    qsizetype width = 0;
    for (const QStringList& cells : rows)
        width = qMax(width, cells.size());
    const int row1 = m_view->ActiveRow();
    const int col1 = m_view->ActiveCol();
    // Clips the target at the sheet's limits; what would lie beyond is dropped. Three rows of at
    // most two cells pasted at row 5, column 2 cover rows 5 to 7 and columns 2 to 3.
    const int row2 = qMin(kMaxRow, row1 + int(rows.size()) - 1);
    const int col2 = qMin(kMaxColumn, col1 + int(width) - 1);
    // Checks the whole rectangle before the first write, so a refusal leaves no half-done paste.
    checkUnlocked(*m_view, {Area::range(row1, col1, row2, col2)});
    Book& book = m_view->book();
    const int sheet = m_view->CurrentSheet();
    for (int r = row1; r <= row2; ++r) {
        const QStringList& cells = rows[size_t(r - row1)];
        // A row shorter than the widest ends the loop early, leaving its remaining target cells as
        // they were.
        for (int c = col1; c <= col2 && c - col1 < cells.size(); ++c) {
            const QString& text = cells[c - col1];
            double number = 0;
            // An empty or blank piece clears its cell. Surrounding spaces are ignored when looking
            // for a number but kept when the piece is stored as text.
            if (text.trimmed().isEmpty())
                book.setValue(sheet, r, c, Value());
            else if (parseNumericText(text.trimmed(), number))
                book.setValue(sheet, r, c, Value::fromNumber(number));
            else
                book.setValue(sheet, r, c, Value::fromText(text));
        }
    }
    m_view->SetSelection(row1, col1, row2, col2);
    afterChange();
}

void GridWidget::EditClear(int kind)
{
    if (isEditing()) {
        m_editor->del();
        return;
    }
    m_view->EditClear(kind);
    afterChange();
}

void GridWidget::FillDown()
{
    m_view->FillDown();
    afterChange();
}

void GridWidget::FillRight()
{
    m_view->FillRight();
    afterChange();
}

void GridWidget::Sort(int key1, int key2, int key3)
{
    // Only the first selected area is sorted.
    const Area area = m_view->selectionArea(0);
    m_view->Sort3(area.row1, area.col1, area.row2, area.col2, true, key1, key2, key3);
    afterChange();
}

void GridWidget::AutofitColumns(int col1, int col2, int row1, int row2)
{
    const Book& book = m_view->book();
    const int sheet = m_view->CurrentSheet();
    const int lastRow = qMin(book.lastUsedRow(sheet), m_view->MaxRow());
    // A row bound of zero or less asks for all rows down to the last used one.
    if (row1 <= 0 || row2 <= 0) {
        row1 = 1;
        row2 = lastRow;
    }
    const GridGeometry g = geometry();
    const GridPainter painter(book, sheet);
    const auto widthOf = [&](int row, int col) {
        const QString text = painter.shownText(row, col);
        if (text.isEmpty())
            return 0;
        const QFontMetrics metrics(painter.fontOf(book.format(sheet, row, col)));
        return metrics.horizontalAdvance(text) + 8;
    };
    for (int col = qMin(col1, col2); col <= qMax(col1, col2); ++col) {
        int widest = 0;
        for (int row = qMin(row1, row2); row <= qMax(row1, row2); ++row)
            widest = qMax(widest, widthOf(row, col));
        // A column with nothing to show keeps its width instead of collapsing to zero.
        if (widest == 0)
            continue;
        // Text may run on into the next cell, but a number too wide for its column shows as "#": fitting a few
        // rows never narrows the column below any number it shows.
        for (int row = 1; row <= lastRow; ++row) {
            // Hidden rows and rows of zero height show no number, so they don't count. If the
            // fitted row needs 40 pixels and a number further down needs 70, the column gets 70.
            if (!book.isRowHidden(sheet, row) && book.rowHeight(sheet, row) != 0 &&
                book.value(sheet, row, col).isNumber())
                widest = qMax(widest, widthOf(row, col));
        }
        m_view->setColWidth(col, qMin(255 * 256, g.widthUnits(widest)));
    }
    Repaint();
}

// Widens columns whose unwrapped numbers don't fit and never narrows one. Returns whether any
// width changed.
bool widenColumnsForNumbers(View& view, const Area& area)
{
    const Book& book = view.book();
    const int sheet = view.CurrentSheet();
    const GridGeometry g(view, cellFont(book.defaultFontName(), book.defaultFontSize(), false, false, false));
    const GridPainter painter(book, sheet);
    const int lastRow = qMin(area.row2, book.lastUsedRow(sheet));
    const int lastCol = qMin(area.col2, book.lastUsedColumn(sheet));
    bool widened = false;
    for (int col = area.col1; col <= lastCol; ++col) {
        const int width = book.columnWidth(sheet, col);
        // A column without width stays hidden instead of being opened by its numbers.
        if (width <= 0)
            continue;
        int widest = 0;
        for (int row = area.row1; row <= lastRow; ++row) {
            if (book.value(sheet, row, col).isNumber() && !book.format(sheet, row, col).wrapText)
                widest = qMax(widest, painter.neededWidth(row, col));
        }
        // A few pixels to spare: printed type is measured a little differently from the screen's.
        const int units = widest > 0 ? g.fittingUnits(widest + 3) : 0;
        // Without numbers units is 0, which can't exceed the positive width, so such a column is
        // left alone.
        if (units > width) {
            view.setColWidth(col, qMin(255 * 256, units));
            widened = true;
        }
    }
    return widened;
}

void GridWidget::setSelectionBold(bool on)
{
    // The change carries only the property set here, so the cells keep their other formatting.
    FormatChange change;
    change.setBold(on);
    m_view->SetCellFormat(change);
    Repaint();
}

void GridWidget::setSelectionItalic(bool on)
{
    FormatChange change;
    change.setItalic(on);
    m_view->SetCellFormat(change);
    Repaint();
}

void GridWidget::toggleSelectionBold()
{
    const FormatChange now = m_view->GetCellFormat();
    // An unset property counts as off: if the cells give no common bold value, the first toggle
    // makes them all bold and the next makes them all plain.
    setSelectionBold(!(now.isSet(FormatChange::Bold) && now.values().bold));
}

void GridWidget::toggleSelectionItalic()
{
    const FormatChange now = m_view->GetCellFormat();
    setSelectionItalic(!(now.isSet(FormatChange::Italic) && now.values().italic));
}

void GridWidget::setSelectionFontName(const QString& name)
{
    FormatChange change;
    change.setFontName(name);
    m_view->SetCellFormat(change);
    Repaint();
}

void GridWidget::setSelectionNumberFormat(const QString& code)
{
    m_view->setCellNumberFormat(code);
    Repaint();
}

void GridWidget::setSelectionBorder(int side, BorderStyle style, quint32 color)
{
    // A refused border raises here, before the repaint.
    applyBorder(*m_view, side, style, color);
    Repaint();
}

} // namespace platform::sheet::grid
