// Tables in the text: the table dialog, and rows and columns inserted or deleted at the selected cell.

#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/InsertTableDialog.h"
#include "common/IgnoringErrors.h"

#include "platform/com/KeyedCollection.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"
#include "platform/xml/XmlNode.h"

#include <exception>

namespace WXN8_EditText {

using common::ignoringErrors;

// Climbs from the selection's parent element to the root, so a caret deep inside a cell's
// formatting still counts. An error while reading the page counts as not being in a table.
bool EditText::IsSelectionInTable()
{
    try {
        if (!m_document)
            return false;
        for (auto element = m_document->selectionRange()->parentElement(); element; element = element->parentElement())
            if (element->tagName().compare(u"TABLE", Qt::CaseInsensitive) == 0)
                return true;
    } catch (const std::exception&) {
    }
    return false;
}

// The result tells whether the caret was in a table cell, not whether it moved: false means no
// cell was found, while true is also returned at the table's edges.
bool EditText::MoveToNeighbourCell(bool backwards)
{
    if (!m_document)
        return false;
    std::shared_ptr<platform::htmledit::EditElement> cell;
    std::shared_ptr<platform::htmledit::EditElement> table;
    for (auto element = m_document->selectionRange()->parentElement(); element; element = element->parentElement()) {
        const QString tag = element->tagName().toUpper();
        // The first cell met on the way up is kept, and the climb ends at the first table. In
        // nested tables both therefore belong to the innermost one.
        if (!cell && (tag == u"TD" || tag == u"TH"))
            cell = element;
        if (tag == u"TABLE") {
            table = element;
            break;
        }
    }
    if (!cell || !table)
        return false;
    // The table's cells row by row; the first and the last cell keep the caret where it is.
    QList<std::shared_ptr<platform::htmledit::EditElement>> cells;
    // One flat list lets the move run across row ends. In a table of two rows with two cells,
    // going forward from index 1 gives 2, the first cell of the second row; from index 3 it gives
    // 4, which is past the end, so nothing moves.
    for (const auto& row : table->rows())
        cells.append(row->cells());
    qsizetype at = -1;
    for (qsizetype i = 0; i < cells.size() && at < 0; ++i)
        if (cells.at(i)->isSameElement(*cell))
            at = i;
    const qsizetype next = at + (backwards ? -1 : 1);
    // The test of at is needed besides that of next: a cell that was not found leaves -1, and a
    // forward move would then give 0 and jump to the first cell.
    if (at < 0 || next < 0 || next >= cells.size())
        return true;
    auto range = m_document->bodyRange();
    range->moveToElementText(*cells.at(next));
    // The neighbour's whole content is selected, so typing there replaces it.
    range->select();
    return true;
}

namespace {

// Shared by the insert and the edit command, which differ in the caption and in the Init call. The
// message and run functions are passed in because this free function works outside the class, and
// dirty is a reference to the editor's own flag.
void showTableDialog(EditText& editor,
                     const std::shared_ptr<platform::htmledit::EditDocument>& document,
                     const std::shared_ptr<com::KeyedCollection<platform::xml::XmlNode>>& resources,
                     bool edit,
                     const std::function<void(const QString&, const QString&)>& message,
                     const std::function<int(QDialog*)>& run,
                     bool& dirty)
{
    InsertTableDialog dialog(editor.window());
    dialog.setMessageHandler(message);
    // The caption from the editor's "InsertTableDlg" resources, when they have one.
    ignoringErrors([&] {
        if (!resources || !resources->contains(QStringLiteral("InsertTableDlg")))
            return;
        const platform::xml::XmlNode block = resources->item(QStringLiteral("InsertTableDlg"));
        const platform::xml::XmlNode item = block.selectSingleNode(
            QStringLiteral("//item[@id=$id]"),
            QVariantMap{
                {QStringLiteral("id"), edit ? QStringLiteral("caption_edit") : QStringLiteral("caption_insert")}});
        // A missing item is passed on as a null node instead of being queried, so one null test
        // below covers both a missing item and a missing caption. The dialog then keeps its own
        // title.
        const platform::xml::XmlNode caption =
            item.isNull() ? item : item.selectSingleNode(QStringLiteral("./caption"));
        if (!caption.isNull())
            dialog.setWindowTitle(caption.text());
    });
    dirty = true;
    // The document is handed over before Init(true), so that it is already set when the dialog
    // prepares for editing.
    dialog.setTargetDocument(document);
    if (edit)
        dialog.Init(true);
    run(&dialog);
}

} // namespace

void EditText::ShowInsertTableDialog()
{
    showTableDialog(
        *this,
        m_document,
        m_typeResources,
        false,
        [this](const QString& title, const QString& text) { showMessage(title, text); },
        [this](QDialog* dialog) { return runDialog(dialog); },
        m_dirty);
}

void EditText::ShowEditTableDialog()
{
    showTableDialog(
        *this,
        m_document,
        m_typeResources,
        true,
        [this](const QString& title, const QString& text) { showMessage(title, text); },
        [this](QDialog* dialog) { return runDialog(dialog); },
        m_dirty);
}

// Works in three steps: find the table and the cell, work out the row and column indexes, then
// change the table. Singular and plural keys do the same, one row or one column per call, and
// upper or lower case makes no difference. Any other key leaves the table's structure alone.
void EditText::InsertDeleteRowColumn(const QString& key)
{
    using platform::htmledit::EditElement;
    std::shared_ptr<EditElement> table;
    ignoringErrors([&] { table = InsertTableDialog::selectedTable(*m_document); });
    if (!table)
        return;
    // The cell where the selection starts: the innermost element there, whose content becomes the selection.
    std::shared_ptr<EditElement> cell;
    ignoringErrors([&] {
        auto range = m_document->selectionRange();
        range->collapse(true);
        const auto element = range->parentElement();
        range->moveToElementText(*element);
        range->select();
        const QString tag = element->tagName();
        if (tag == u"TD" || tag == u"TH")
            cell = element;
    });
    if (!cell)
        return;
    std::shared_ptr<platform::htmledit::TextRange> selection;
    std::shared_ptr<platform::htmledit::TextRange> work;
    ignoringErrors([&] {
        selection = m_document->selectionRange();
        // The copy is moved from row to row in the search below, while selection stays on the cell
        // as the fixed thing to compare with.
        work = selection->duplicate();
    });
    int column = -1;
    int cellWidth = 0;
    ignoringErrors([&] { column = cell->cellIndex(); });
    ignoringErrors([&] {
        bool ok = false;
        // Just a plain number is taken over: "120" gives 120, but "50%" does not convert and
        // leaves 0. Inserted column cells receive this value as their width.
        const int width = cell->attribute(QStringLiteral("width")).trimmed().toInt(&ok);
        if (ok)
            cellWidth = width;
    });
    int row = -1;
    QList<std::shared_ptr<EditElement>> rows;
    ignoringErrors([&] { rows = table->rows(); });
    ignoringErrors([&] {
        for (qsizetype at = 0; at < rows.size(); ++at) {
            work->moveToElementText(*rows[at]);
            // The row sought is the first whose content encloses the selection. If none does, row
            // stays -1.
            if (work->inRange(*selection)) {
                row = int(at);
                break;
            }
        }
    });
    const bool insert = key.contains(u"insert", Qt::CaseInsensitive);
    const QString lower = key.toLower();
    if (lower == u"insert_row" || lower == u"insert_rows" || lower == u"delete_row" || lower == u"delete_rows") {
        if (insert) {
            ignoringErrors([&] {
                if (row < 0)
                    return;
                const qsizetype cells = rows.at(row)->cells().size();
                // The new row goes in before the current one and gets as many cells. With row 1
                // holding three cells, the fresh row becomes row 1 with three empty cells and the
                // old one moves to 2. The count is read first, because afterwards that index
                // belongs to the new row.
                const auto fresh = table->insertRow(row);
                // An index of -1 appends the cell at the end of the row.
                for (qsizetype c = 0; c < cells; ++c)
                    fresh->insertCell(-1);
            });
        } else {
            ignoringErrors([&] { table->deleteRow(row); });
        }
    } else if (lower == u"insert_column" || lower == u"insert_columns" || lower == u"delete_column" ||
               lower == u"delete_columns") {
        // Every row is changed at the same cell index, and a new cell goes in before the selected
        // one. The guard sits inside the loop, so a row too short for that index does not keep the
        // remaining rows from being changed.
        for (const auto& each : std::as_const(rows))
            ignoringErrors([&] {
                if (insert)
                    each->insertCell(column)->setAttribute(QStringLiteral("width"), QString::number(cellWidth));
                else
                    each->deleteCell(column);
            });
    }
}

} // namespace WXN8_EditText
