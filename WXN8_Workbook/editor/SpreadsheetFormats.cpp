/*
 * Changes cell formats for the selection, through the grid's dialogs and view, or over many sheets
 * in one run. The two runs, ApplyTableFontToAll and ApplyDataEntryFormatToAll, ask for workbook
 * saves as they go, hold a BusyState that disables the control, and report progress that ends with
 * -1. A sheet that fails is passed over and the run goes on. FormatDataEntryCells does the cell
 * work of the second run, and FontFormat builds a FormatChange from a font that may come in
 * several shapes.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>
#include <QtGui/QFont>

// Formats: the selection's format commands, and the table font and data-entry format over every table of the plan.
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::BorderStyle;
using platform::sheet::CellFormat;
using platform::sheet::FormatChange;

namespace WXN8_Workbook {

namespace {

/** The border styles that a data-entry cell carries over from its column's first row. */
bool isColumnBorder(BorderStyle style)
{
    // With another style, None among them, the cell's side stays as the data-entry format left it.
    return style == BorderStyle::Thin || style == BorderStyle::Medium || style == BorderStyle::Thick ||
           style == BorderStyle::Double;
}

} // namespace

// Disabled, the control loses the keys, and the main window its input while a progress it shows lets events run:
// both wait for the control to take them again.
Spreadsheet::BusyState::BusyState(Spreadsheet& control) : m_control(control), m_input(&control), m_keys(&control)
{
    m_control.setCursor(Qt::WaitCursor);
    m_control.m_grid->setCursor(Qt::WaitCursor);
    m_control.setEnabled(false);
}

Spreadsheet::BusyState::~BusyState()
{
    m_control.unsetCursor();
    m_control.m_grid->unsetCursor();
    m_control.setEnabled(true);
    // The control is enabled before this call because Qt gives no keyboard focus to a disabled
    // widget.
    m_keys.giveBack(m_control.m_grid);
}

void Spreadsheet::RequestWorkbookSave()
{
    // The flag is not read after the signal, so a receiver that sets it does not stop the run that
    // asked for the save.
    bool cancel = false;
    emit ButtonClicked(u"force_workbook_save"_s, cancel);
}

void Spreadsheet::ReportProgress(qint32 item, qint32 total, const QString& description)
{
    // Whole percent, rounded down: item 1 of 3 gives 33. A negative item or an empty total gives
    // -1, which the runs send when they are over.
    emit ProgressBarChange(qint16(item < 0 || total <= 0 ? -1 : item * 100 / total), description);
}

void Spreadsheet::ShowFormatCellsDialog()
{
    // The undo snapshot has to come before the dialog, which changes cells directly; without it
    // the command does not start.
    if (!m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
        return;
    m_gridView->book().setModified(true);
    const bool protection =
        m_allowFormatCellsProtection || m_useBuilder || (m_currentTable && m_currentTable->IsUserDefined);
    if (m_grid->FormatCellsDlg(protection))
        AdjustUserTableFont();
}

void Spreadsheet::AdjustUserTableFont()
{
    if (!m_currentTable || !m_currentTable->IsUserDefined)
        return;
    const FormatChange now = m_gridView->GetCellFormat();
    const CellFormat& values = now.values();
    // Only the exact combination of Arial, 10 points and bold is changed, to 11 points and not
    // bold. A selection that differs in one of the three, or has one of them unset, keeps its
    // font.
    if (now.isSet(FormatChange::FontName) && values.fontName == u"Arial"_s && now.isSet(FormatChange::FontSize) &&
        values.fontSize == 10 && now.isSet(FormatChange::Bold) && values.bold) {
        FormatChange change;
        change.setFontSize(11);
        change.setBold(false);
        m_gridView->SetCellFormat(change);
        m_grid->Repaint();
    }
}

void Spreadsheet::ShowAlignmentDialog()
{
    m_gridView->book().setModified(true);
    // Whatever std::exception the dialog throws is answered with the message about selecting an
    // entire row.
    try {
        m_grid->FormatAlignmentDlg();
    } catch (const std::exception&) {
        showMessage(u"err_alignmentrowselect"_s,
                    QString(),
                    u"Sorry, you can't select an entire row for this task.  Please select a cell or range of cells."_s,
                    EditorMessage::Icon::None);
    }
}

void Spreadsheet::FormatSelectionAsPercent()
{
    m_gridView->book().setModified(true);
    // Only the display changes: a stored 0.256 shows as 26%.
    m_grid->setSelectionNumberFormat(u"0%"_s);
}

void Spreadsheet::ApplyTableFontToAll(const QString& fontName)
{
    const QString description = u"applying table font"_s;
    RequestWorkbookSave();
    const EditorAnswer answer = showMessage(u"confirm_tablefont"_s,
                                            u"Set table font"_s,
                                            u"Apply font to all tables?"_s,
                                            EditorMessage::Icon::Question,
                                            EditorMessage::Buttons::OkCancel);
    // Ok and Yes both count as consent; with another answer no font changes, though the first save
    // request has already gone out.
    if (answer != EditorAnswer::Ok && answer != EditorAnswer::Yes)
        return;
    RequestWorkbookSave();
    // The busy state lasts until the run ends, even when a step fails.
    BusyState busy(*this);
    Book& book = m_masterBook->book();
    const int total = book.sheetCount();
    for (int sheet = 1; sheet <= total; ++sheet) {
        ReportProgress(sheet, total, description);
        // Each sheet has its own try, so one that cannot be formatted does not keep the later ones
        // from getting the font.
        try {
            m_masterBook->setCurrentSheet(sheet);
            // Long runs ask for a save at every fifth sheet: with 12 sheets, at 5 and 10.
            if (sheet % 5 == 0)
                RequestWorkbookSave();
            const int rows = book.lastUsedRow(sheet);
            const int columns = book.lastUsedColumn(sheet);
            // An unused sheet is skipped, as there would be no valid range from row 1 to row 0.
            if (rows > 0 && columns > 0) {
                FormatChange change;
                change.setFontName(fontName);
                book.applyFormat(sheet, {Area::range(1, 1, rows, columns)}, change);
            }
            m_masterBook->SetSelection(1, 1, 1, 1);
        } catch (const std::exception&) {
        }
    }
    ReportProgress(-1, total, description);
    if (m_currentTable) {
        // The ID is held in a local, so it stays valid if Display changes m_currentTable. The busy
        // state still holds here and through the last save request.
        const QString id = m_currentTable->ID();
        Display(id);
    }
    RequestWorkbookSave();
}

// With a font given, only the font is applied and cellFormat is not used; without one, cellFormat
// and the border rules apply.
void Spreadsheet::ApplyDataEntryFormatToAll(const std::optional<FormatChange>& font, const FormatChange& cellFormat)
{
    const QString description = u"applying data entry format"_s;
    RequestWorkbookSave();
    // Several definitions can lie on one sheet. The sheet number is the key, so each sheet is
    // formatted once, for the first definition that leads to it.
    QSet<QString> handled;
    BusyState busy(*this);
    const qint32 total = qint32(m_definitions.count());
    qint32 n = 0;
    for (const TableDefPtr& definition : m_definitions) {
        // Counted before the skips below, so progress moves on for passed-over definitions too and
        // reaches 100 at the last one.
        ++n;
        ReportProgress(n, total, description);
        if (n % 5 == 0)
            RequestWorkbookSave();
        if (definition->IsUserDefined)
            continue;
        platform::sheet::View* view = tableView(definition->ID());
        if (!view)
            continue;
        const int sheet = view->CurrentSheet();
        const QString key = u"S"_s + QString::number(sheet);
        if (handled.contains(key))
            continue;
        handled.insert(key);
        // Lets the progress display repaint during the run, while Qt keeps clicks and keys queued.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Protection is lifted for the formatting and then set back to what it was, not simply
        // switched on. The catch in between makes sure this happens after a failed sheet as well.
        const bool protection = view->EnableProtection();
        view->setEnableProtection(false);
        try {
            FormatDataEntryCells(view->book(), sheet, font, cellFormat);
        } catch (const std::exception&) {
        }
        view->setEnableProtection(protection);
    }
    ReportProgress(-1, total, description);
    RequestWorkbookSave();
}

void Spreadsheet::FormatDataEntryCells(Book& book,
                                       int sheet,
                                       const std::optional<FormatChange>& font,
                                       const FormatChange& cellFormat)
{
    const int lastRow = book.lastUsedRow(sheet);
    const int lastCol = book.lastUsedColumn(sheet);
    // The None in front makes the index equal the column number. The borders are read from row 1
    // before the loop below changes any cell.
    QList<BorderStyle> columnBorders{BorderStyle::None};
    for (int col = 1; col <= lastCol; ++col)
        columnBorders << book.format(sheet, 1, col).borders[platform::sheet::BorderRight].style;
    auto isDataEntry = [&](int row, int col) {
        const CellFormat format = book.format(sheet, row, col);
        return !format.locked && !format.hidden;
    };
    auto isMarked = [](const CellFormat& format) { return format.bold || format.pattern != 0; };
    for (int row = 1; row <= lastRow; ++row) {
        for (int col = 1; col <= lastCol; ++col) {
            if (!isDataEntry(row, col))
                continue;
            const Area cell = Area::cell(row, col);
            if (font) {
                book.applyFormat(sheet, {cell}, *font);
                continue;
            }
            // The data-entry format never changes how a cell's number is written.
            const QString numberFormat = book.format(sheet, row, col).numberFormat;
            FormatChange change = cellFormat;
            change.setNumberFormat(numberFormat);
            book.applyFormat(sheet, {cell}, change);
            // Read again after the change, so the carried borders take the colours that the new
            // format has just given the cell.
            const CellFormat applied = book.format(sheet, row, col);
            FormatChange sides;
            // A cell's left side repeats the right border of the column before it: with a thin
            // right border on column 2, cells in column 3 get a thin left one. Column 1 has no
            // such neighbour.
            if (col > 1 && isColumnBorder(columnBorders.at(col - 1)))
                sides.setBorder(platform::sheet::BorderLeft,
                                columnBorders.at(col - 1),
                                applied.borders[platform::sheet::BorderLeft].color);
            if (isColumnBorder(columnBorders.at(col)))
                sides.setBorder(platform::sheet::BorderRight,
                                columnBorders.at(col),
                                applied.borders[platform::sheet::BorderRight].color);
            book.applyFormat(sheet, {cell}, sides);
            // A locked heading or total next to the data-entry cells is set off by a medium line.
            if (row > 1) {
                const CellFormat above = book.format(sheet, row - 1, col);
                // The line goes on the heading's own bottom edge, not on the data-entry cell, and
                // only if that heading cell is itself bold or patterned.
                if (above.locked && isMarked(above)) {
                    FormatChange line;
                    line.setBorder(platform::sheet::BorderBottom, BorderStyle::Medium, 0);
                    book.applyFormat(sheet, {Area::cell(row - 1, col)}, line);
                }
            }
            // Below, the mark is looked for in the row's first column instead, so a bold label in
            // column A is enough for a total row whose figures are plain. The cell under the entry
            // must still be locked.
            if (row < lastRow && book.format(sheet, row + 1, col).locked && isMarked(book.format(sheet, row + 1, 1))) {
                FormatChange line;
                line.setBorder(platform::sheet::BorderTop, BorderStyle::Medium, 0);
                book.applyFormat(sheet, {Area::cell(row + 1, col)}, line);
            }
        }
    }
}

FormatChange Spreadsheet::FontFormat(const QVariant& font, const QVariant& colour)
{
    FormatChange change;
    QString name;
    double size = 0;
    bool italic = false;
    bool bold = false;
    // QVariant can also convert a string to a QFont, so the exact type is asked for as well; a
    // string falls through to the branches below.
    if (font.canConvert<QFont>() && font.typeId() == QMetaType::QFont) {
        const QFont f = font.value<QFont>();
        name = f.family();
        size = f.pointSizeF();
        italic = f.italic();
        bold = f.bold();
    } else if (auto* object = font.value<QObject*>()) {
        name = object->property("Name").toString();
        size = object->property("Size").toDouble();
        italic = object->property("Italic").toBool();
        bold = object->property("Bold").toBool();
    } else {
        // The last resort: a value that is no map gives an empty one, and missing keys leave an
        // empty name, size 0 and false.
        const QVariantMap map = font.toMap();
        name = map.value(u"Name"_s).toString();
        size = map.value(u"Size"_s).toDouble();
        italic = map.value(u"Italic"_s).toBool();
        bold = map.value(u"Bold"_s).toBool();
    }
    // All five attributes are set even when false, so applying the change also takes bold or
    // italic off cells that had it.
    change.setFontName(name);
    change.setFontSize(size);
    change.setItalic(italic);
    change.setBold(bold);
    // Reading 64 bits first keeps colours above the signed 32-bit range: 4294967295 arrives as
    // 0xFFFFFFFF.
    change.setFontColor(quint32(colour.toLongLong()));
    return change;
}

} // namespace WXN8_Workbook
