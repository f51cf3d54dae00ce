/*
 * Turns a range name and a row within it into sheet positions, and hands the work to one of two
 * partners. The workbook master reads and writes block XML, while the bound table editor inserts
 * and removes rows, judges whether a row action is allowed and runs the forecaster. A range is
 * looked up by selecting it in the master's book and is not deselected afterwards, so a caller
 * cannot rely on an earlier selection there. GetBlockXML and ShowForecaster let errors out; the
 * saving, row and mask methods turn them into an empty answer or false.
 */
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <limits>

// The table-level services that wizards and hosts use without a view of their own: one block of a table read and
// written as XML, rows inserted and removed through the table editor's own rules, and a cell's format as a mask.
// A block is addressed by the defined name of its rows; its first row is block row 1.
using namespace Qt::StringLiterals;
using platform::sheet::View;
using platform::xml::XmlNode;

namespace WXN8_Document {

namespace {

// The reference belongs to the master and must not be kept beyond the call. Raising here spares
// callers a null check, as their own handlers turn the error into an empty answer.
View& masterBook(WXN8_Workbook::BookviewMaster* master)
{
    if (!master || !master->BookView())
        com::raise(com::ComError::ObjectVariableNotSet, u"WorkbookWrapper"_s, u"No workbook is open."_s);
    return *master->BookView();
}

} // namespace

// Raises without an open workbook, so call it inside a try block unless the error should travel
// on.
int WorkbookWrapper::firstRowOf(const QString& rangeName)
{
    View& book = masterBook(m_master.get());
    book.setSelection(rangeName);
    return book.SelStartRow();
}

// The master must answer with an XML element; an empty or different answer raises instead of
// passing for an empty block. The numbers are written onto the rows of the block that is returned.
XmlNode WorkbookWrapper::GetBlockXML(const QString& rangeName, const QString& tableID)
{
    Q_UNUSED(tableID);
    if (!m_master)
        com::raise(com::ComError::ObjectVariableNotSet, u"WorkbookWrapper"_s, u"No workbook is open."_s);
    const QVariant result = m_master->Execute(u"TableDataSerializeRange"_s, {rangeName});
    if (result.typeId() != qMetaTypeId<XmlNode>() || !result.value<XmlNode>().isElement())
        com::raise(com::ComError::ObjectRequired);
    XmlNode block = result.value<XmlNode>();
    qint16 position = 0;
    for (XmlNode child = block.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            com::raise(com::ComError::TypeMismatch);
        // Checked before the increment, so 32767 children pass and the next one raises instead of
        // wrapping the 16-bit counter.
        if (position == std::numeric_limits<qint16>::max())
            com::raise(com::ComError::Overflow);
        ++position;
        // Each child element advances the position, but just the `r` elements receive it: children
        // r, x, r give the rows ids 1 and 3.
        if (child.baseName() == u"r"_s)
            child.setAttribute(u"id"_s, QString::number(position));
    }
    return block;
}

XmlNode WorkbookWrapper::SaveBlockXML(const QVariant& block, const QString& tableID)
{
    try {
        if (block.typeId() != qMetaTypeId<XmlNode>())
            return {};
        const XmlNode element = block.value<XmlNode>();
        if (!element.isElement())
            return {};
        // On the block element itself `id` is the range name, unlike the `id` of its rows, which
        // is a position.
        const QString rangeName = element.attribute(u"id"_s);
        if (rangeName.isEmpty())
            return {};
        const qsizetype rows = element.selectNodes(u"./r"_s).size();
        View& book = masterBook(m_master.get());
        book.setSelection(rangeName);
        // A range on sheet rows 5 to 9 needs 9 - 5 + 1 = 5 `r` elements. A block read before rows
        // were inserted or removed fails this test and is not written over the wrong rows.
        if (rows != book.SelEndRow() - book.SelStartRow() + 1)
            return {};
        m_master->Execute(u"SaveBlockXML"_s, {tableID, QVariant::fromValue(element)});
        // The editor is told after the write and before the block is read again; without an editor
        // the block is still saved.
        if (m_spreadsheet)
            m_spreadsheet->Execute(u"TableModifiedByWizard"_s, QVariantList{tableID});
        return GetBlockXML(rangeName, tableID);
    } catch (const std::exception&) {
        return {};
    }
}

// Skips the switch when the table is already current. Errors stop here because both callers run
// this before their own try block.
void WorkbookWrapper::ShowBlockTable(const QString& tableID)
{
    try {
        if (!m_currentTable || m_currentTable->ID() != tableID)
            setItemObject(tableItem(tableID));
    } catch (const std::exception&) {
    }
}

// With a range starting on sheet row 12, block row 3 and two rows, first is 12 + 3 - 1 = 14 and
// last is 15, giving $A$14:$A$15.
void WorkbookWrapper::SelectBlockRows(const QString& rangeName, qint16 blockRow, qint16 numberRows)
{
    const int first = firstRowOf(rangeName) + blockRow - 1;
    const int last = first + numberRows - 1;
    if (!m_spreadsheet || !m_spreadsheet->SetSelection(u"$A$%1:$A$%2"_s.arg(first).arg(last)))
        com::raise(com::ComError::InvalidProcedureCall);
}

XmlNode
WorkbookWrapper::BlockInsertRows(const QString& rangeName, const QString& tableID, qint16 blockRow, qint16 numberRows)
{
    ShowBlockTable(tableID);
    try {
        SelectBlockRows(rangeName, blockRow, numberRows);
        // No null check is needed, since SelectBlockRows raises when no editor is bound. The
        // action works on the rows just selected, so nothing may move the selection in between.
        m_spreadsheet->DoAction(u"Insert_RowsWizard"_s);
        return GetBlockXML(rangeName, tableID);
    } catch (const std::exception&) {
        return {};
    }
}

XmlNode WorkbookWrapper::BlockRemoveRows(
    const QString& rangeName, const QString& tableID, qint16 blockRow, qint16 numberRows, bool suppressMessages)
{
    ShowBlockTable(tableID);
    try {
        SelectBlockRows(rangeName, blockRow, numberRows);
        m_spreadsheet->DoAction(u"Delete_RowsWizard"_s, suppressMessages);
        return GetBlockXML(rangeName, tableID);
    } catch (const std::exception&) {
        return {};
    }
}

// The four corners keep the caller's values when the workbook is not open or the range cannot be
// selected, so test the returned text before using them.
QString WorkbookWrapper::GetSelection(
    const QString& rangeName, qint32& startRow, qint32& startCol, qint32& lastRow, qint32& lastCol)
{
    try {
        View& book = masterBook(m_master.get());
        book.setSelection(rangeName);
        int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
        book.GetSelectionBounds(0, row1, col1, row2, col2);
        startRow = row1;
        startCol = col1;
        lastRow = row2;
        lastCol = col2;
        return book.Selection();
    } catch (const std::exception&) {
        return QString();
    }
}

// Asking has a side effect: the editor's selection moves to the row and stays there. Unlike the
// insert and remove methods, this brings up no table first, so the row is selected in whatever the
// editor's grid is showing.
bool WorkbookWrapper::rowActionEnabled(const QString& rangeName, qint32 row, const QString& action)
{
    if (!m_spreadsheet)
        return false;
    try {
        const int sheetRow = firstRowOf(rangeName) + row - 1;
        platform::sheet::grid::GridWidget* grid = m_spreadsheet->Workbook();
        if (!grid)
            return false;
        // The row becomes the editor's active row, in the column it was in.
        View& view = grid->view();
        const int col = view.SelStartCol();
        view.SetSelection(sheetRow, col, sheetRow, col);
        return m_spreadsheet->ActionEnabled(action);
    } catch (const std::exception&) {
        return false;
    }
}

bool WorkbookWrapper::AllowDeleteRow(const QString& rangeName, qint32 row)
{
    return rowActionEnabled(rangeName, row, u"delete_row"_s);
}

bool WorkbookWrapper::AllowInsertRow(const QString& rangeName, qint32 row)
{
    return rowActionEnabled(rangeName, row, u"insert_row"_s);
}

QString WorkbookWrapper::GetFormatMask(const QString& rangeName, qint32 row, qint32 column)
{
    if (!m_spreadsheet)
        return QString();
    try {
        View& book = masterBook(m_master.get());
        book.setSelection(rangeName);
        // Row and column count from 1 inside the range: for a range starting at C5, row 2 and
        // column 3 lead to E6.
        const int r = book.SelStartRow() + row - 1;
        const int c = book.SelStartCol() + column - 1;
        book.SetSelection(r, c, r, c);
        QString mask = book.CellNumberFormat();
        mask.replace(u"[$-809]"_s, QString());
        mask.replace(u"[$$-1009]"_s, u"$"_s);
        // Worked through, [$$-1009]#,##0.00_);(#,##0.00) first becomes $#,##0.00_);(#,##0.00),
        // then $#,##0.00_) at the semicolon and $#,##0.00 at the underscore.
        return mask.section(u';', 0, 0).section(u'_', 0, 0);
    } catch (const std::exception&) {
        return QString();
    }
}

QVariant WorkbookWrapper::ShowForecaster(const QVariant& data, bool showCurrency)
{
    if (!m_spreadsheet)
        com::raise(com::ComError::ObjectVariableNotSet, u"WorkbookWrapper"_s, u"No table view is bound."_s);
    const QVariant answer = m_spreadsheet->Execute(u"ShowForecaster"_s, QVariantList{data, showCurrency});
    if (data.typeId() == qMetaTypeId<XmlNode>())
        return answer;
    // The caller passed something other than a node here, so a node answer is turned into its XML
    // text to match.
    if (answer.typeId() == qMetaTypeId<XmlNode>())
        return answer.value<XmlNode>().xml();
    return com::CStr(answer);
}

} // namespace WXN8_Document
