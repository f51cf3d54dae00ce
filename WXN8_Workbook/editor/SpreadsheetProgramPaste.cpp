/*
 * Takes a block from the system clipboard, pastes it through the engine's clipboard at the
 * target's selection and then repairs cells that show an error. Both public methods run the same
 * routine and differ only in whether a dialog chooses the kind of paste. The kind is kept in
 * m_kind, where the caller can read it afterwards.
 */
#include "WXN8_Workbook/editor/SpreadsheetProgramPaste.h"

#include "WXN8_Workbook/editor/frmPasteSpecial.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/ProgramClipboard.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

using namespace Qt::StringLiterals;
using platform::sheet::grid::ProgramClipboard;

namespace WXN8_Workbook {

bool SpreadsheetProgramPaste::ProcessPaste(platform::sheet::View& pasteToMe)
{
    return RunPaste(pasteToMe, false, nullptr);
}

bool SpreadsheetProgramPaste::ProcessPasteSpecial(platform::sheet::View& pasteToMe, QWidget* owner)
{
    return RunPaste(pasteToMe, true, owner);
}

bool SpreadsheetProgramPaste::RunPaste(platform::sheet::View& pasteToMe, bool special, QWidget* owner)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // False leaves the paste to the caller, and m_kind then still holds its earlier value.
    if (!ProgramClipboard::holdsProgramBlock(data))
        return false;
    const ProgramClipboard::Block block = ProgramClipboard::read(*data);
    if (block.isEmpty())
        return false;
    // If the dialog closes without a button signal, the kind stays "cancel" and nothing is pasted.
    m_kind = u"cancel"_s;
    if (special) {
        frmPasteSpecial dialog(owner);
        QObject::connect(&dialog, &frmPasteSpecial::ButtonClick, [&](const QString& id) {
            m_kind = id == u"ok"_s ? dialog.kind() : id;
        });
        dialog.exec();
    } else {
        m_kind = u"all"_s;
    }
    int what = 0;
    bool values = false;
    // Only "all" and "values" go on to the repair below; formulas and formats are finished once
    // pasted.
    if (m_kind == u"all"_s) {
        values = true;
    } else if (m_kind == u"formulas"_s) {
        what = 1;
    } else if (m_kind == u"values"_s) {
        what = 2;
        values = true;
    } else if (m_kind == u"formats"_s) {
        what = 3;
    } else {
        return true;
    }
    // The block goes through the engine's own clipboard; what the program put on the system clipboard stays.
    platform::sheet::View source(block.book);
    source.SetSelection(1, 1, block.rows, block.columns);
    source.EditCopy();
    pasteToMe.EditPasteSpecial(what, 0);
    if (!values)
        return true;
    platform::sheet::Book& book = pasteToMe.book();
    // The error texts tested below must come from calculated cells.
    book.recalc();
    const int sheet = pasteToMe.CurrentSheet();
    // With the target's selection starting at row 5, column 2, the offsets are 4 and 1, so block
    // cell (1, 1) is checked at (5, 2).
    const int dRow = pasteToMe.SelStartRow() - 1;
    const int dCol = pasteToMe.SelStartCol() - 1;
    for (int row = 1; row <= block.rows; ++row) {
        for (int col = 1; col <= block.columns; ++col) {
            try {
                const QString shown = pasteToMe.TextRC(row + dRow, col + dCol);
                // The computed value overwrites the failing formula. Other errors, such as a
                // division by zero, stay as they are.
                if (shown.contains(u"#REF"_s, Qt::CaseInsensitive) || shown.contains(u"#VALUE"_s, Qt::CaseInsensitive))
                    book.setValue(sheet, row + dRow, col + dCol, block.book->value(2, row, col));
            } catch (const std::exception&) {
            }
        }
    }
    // Formulas that depend on the replaced cells need a second calculation.
    book.recalc();
    return true;
}

} // namespace WXN8_Workbook
