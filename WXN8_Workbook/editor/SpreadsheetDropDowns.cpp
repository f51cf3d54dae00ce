/*
 * Lays one shared combo box, m_embedded, over whichever drop-down cell is in use.
 * InitEmbeddedControlInfo must run first: it fills m_dropDowns, which leads from a cell's address
 * to the name of the range holding its items. ShowDropDownForCell looks the selected cell up
 * there, reads the items through the master view and keeps the cell in m_dropTargetRow and
 * m_dropTargetCol. WriteDropDownValue writes the box's text to that target and hides the box;
 * dropDownEvent calls it on Tab and when the focus leaves the box.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/Variant.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

// Drop-down cells: cells the workbook declares by "_cboembed_" names, offered in a box laid over the cell.
using namespace Qt::StringLiterals;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

template <typename Step> void spreadsheetDropDownsStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

// The rest of the name ties the two together: the cells of "_cboembed_Region" take their items
// from "_cboembeditems_Region". Names are lowered before the comparison, so this prefix has to
// stay in lower case.
const QString kDropDownPrefix = u"_cboembed_"_s;
const QString kItemsPrefix = u"_cboembeditems_"_s;

/** The number a text starts with, blanks skipped and a full stop as the decimal point; 0 when none. */
double spreadsheetDropDownsLeadingNumber(const QString& text)
{
    QString compact = text;
    compact.remove(QRegularExpression(u"[ \\t\\r\\n]"_s));
    static const QRegularExpression number(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"_s);
    const QRegularExpressionMatch match = number.match(compact);
    return match.hasMatch() ? match.captured().toDouble() : 0;
}

} // namespace

// The map is made anew before the switch is tested, so with embedded controls off it is empty and
// ShowDropDownForCell does nothing.
void Spreadsheet::InitEmbeddedControlInfo()
{
    m_dropDowns = std::make_shared<com::KeyedCollection<QString>>();
    if (!com::CBool(m_useEmbeddedControls))
        return;
    int count = 0;
    // If the names cannot be counted, count stays 0 and the loop below does not run.
    spreadsheetDropDownsStep([&] {
        count = m_gridView->DefinedNameCount();
        m_dropDownSheet = m_gridView->SheetName(m_gridView->CurrentSheet());
    });
    const QString sheet = m_dropDownSheet.toLower();
    for (int position = 1; position <= count; ++position) {
        // A "return" in here leaves only this name, as "continue" would, and so does an exception.
        spreadsheetDropDownsStep([&] {
            const QString name = m_gridView->DefinedNameByIndex(position);
            if (name.left(kDropDownPrefix.size()).toLower() != kDropDownPrefix)
                return;
            const QString reference = m_gridView->DefinedName(name);
            const qsizetype bang = reference.indexOf(u'!');
            if (bang < 0)
                return;
            const QString onSheet = reference.left(bang).toLower();
            // A reference may carry the sheet name in single quotes, as in 'My Plan'!$B$4, so both
            // spellings are compared, in lower case.
            if (onSheet != sheet && onSheet != u'\'' + sheet + u'\'')
                return;
            QString items = name;
            items.replace(kDropDownPrefix, kItemsPrefix, Qt::CaseInsensitive);
            for (const QString& cell : ExpandReferenceToCells(reference)) {
                // A cell in two drop-down ranges keeps the first.
                if (!m_dropDowns->contains(cell))
                    m_dropDowns->add(items, cell);
            }
        });
    }
}

// Lists the cells of a reference by address. A part without a colon is taken as written; for a
// range, the master view selects the cells and supplies their addresses, which moves its
// selection.
QStringList Spreadsheet::ExpandReferenceToCells(const QString& reference)
{
    QStringList cells;
    const qsizetype bang = reference.indexOf(u'!');
    // Without a "!" bang is -1, and mid(0) keeps the whole text.
    const QStringList areas = reference.mid(bang + 1).split(u',');
    for (const QString& area : areas) {
        spreadsheetDropDownsStep([&] {
            if (!area.contains(u':')) {
                cells << area;
                return;
            }
            View& master = *m_masterBook;
            master.setSelection(reference);
            for (int index = 0; index < master.SelectionCount(); ++index) {
                int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
                // The bounds are read into locals first, because the loops below move the very
                // selection they come from.
                master.GetSelectionBounds(index, row1, col1, row2, col2);
                for (int row = row1; row <= row2; ++row) {
                    for (int col = col1; col <= col2; ++col) {
                        master.SetSelection(row, col, row, col);
                        cells << master.Selection();
                    }
                }
            }
        });
    }
    return cells;
}

void Spreadsheet::ShowDropDownForCell(int row, int col)
{
    if (!com::CBool(m_useEmbeddedControls) || (m_useBuilder && !m_builderView) || !m_dropDowns ||
        m_dropDowns->isEmpty())
        return;
    // The box shown for another cell writes its value there first.
    if (m_embedded->isVisible())
        WriteDropDownValue();
    // Set only after the open box has written its value, since WriteDropDownValue goes by these
    // two fields.
    m_dropTargetRow = row;
    m_dropTargetCol = col;
    try {
        // The key is the address of the grid's selection, not row and col. When the lookup throws,
        // the cell gets no box.
        const QString items = m_dropDowns->item(m_gridView->Selection());
        // Selects the items' range by its name; the loops below read the list from that selection.
        m_masterBook->setSelection(items);
    } catch (const std::exception&) {
        return;
    }
    spreadsheetDropDownsStep([&] {
        m_embedded->clear();
        View& master = *m_masterBook;
        for (int r = master.SelStartRow(); r <= master.SelEndRow(); ++r) {
            for (int c = master.SelStartCol(); c <= master.SelEndCol(); ++c)
                spreadsheetDropDownsStep([&] { m_embedded->addItem(master.FormattedTextRC(r, c)); });
        }
    });
    // Has to follow the filling: the first item added to an empty combo box becomes current and
    // would replace the text.
    spreadsheetDropDownsStep([&] { m_embedded->setEditText(m_gridView->FormattedTextRC(row, col)); });
    spreadsheetDropDownsStep([&] {
        const QRect cell = m_grid->cellRect(row, col);
        if (cell.isEmpty())
            return;
        // The cell's rectangle is in the grid's coordinates, but the box is placed in this
        // widget's. It takes the cell's width and keeps its own height.
        const QPoint topLeft = m_grid->mapTo(this, cell.topLeft());
        m_embedded->setGeometry(topLeft.x(), topLeft.y(), cell.width(), m_embedded->height());
    });
    spreadsheetDropDownsStep([&] {
        m_embedded->show();
        m_embedded->raise();
        m_embedded->setFocus(Qt::OtherFocusReason);
    });
}

// Gets the events of the box and of its line edit from eventFilter; true stops the event there.
// Tab is always stopped, so Qt does not move the focus itself, and in the last column the box just
// stays open.
bool Spreadsheet::dropDownEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // The next cell to the right, offered in the box when it is a drop-down cell too.
        spreadsheetDropDownsStep([&] {
            const int row = m_gridView->ActiveRow();
            const int col = m_gridView->ActiveCol();
            if (col >= m_gridView->MaxCol())
                return;
            // Written before the selection moves. This also hides the box, so ShowDropDownForCell
            // finds nothing left to write.
            WriteDropDownValue();
            m_gridView->SetSelection(row, col + 1, row, col + 1);
            m_grid->Repaint();
            m_grid->setFocus(Qt::TabFocusReason);
            ShowDropDownForCell(row, col + 1);
        });
        return true;
    }
    if (event->type() == QEvent::FocusOut && m_embedded->isVisible()) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        QWidget* next = QApplication::focusWidget();
        // The box's own list and its line edit keep the value open.
        if (focus->reason() == Qt::PopupFocusReason || (next && (next == m_embedded || m_embedded->isAncestorOf(next))))
            return false;
        // The focus the grid gets back from the box does not show the box again over the same cell.
        m_focusFromDropDown = next == m_grid;
        WriteDropDownValue();
    }
    return false;
}

void Spreadsheet::WriteDropDownValue()
{
    if (!m_embedded->isVisible())
        return;
    const QString text = m_embedded->currentText();
    writeCells([&] {
        spreadsheetDropDownsStep([&] {
            QString rest = text;
            const bool percent = rest.contains(u'%');
            // "25%" becomes "25", which is numeric, and is stored as 0.25. Where the rest is no
            // number, the text is written as typed, with its percent sign.
            rest.remove(u'%');
            if (com::IsNumeric(rest)) {
                const double number = percent ? spreadsheetDropDownsLeadingNumber(rest) / 100 : com::CDbl(rest);
                m_gridView->book().setModified(true);
                m_gridView->setNumberRC(m_dropTargetRow, m_dropTargetCol, number);
            } else {
                m_gridView->book().setModified(true);
                m_gridView->setTextRC(m_dropTargetRow, m_dropTargetCol, text);
            }
            m_grid->Repaint();
        });
    });
    // Read before the box is hidden, since hiding takes the focus from it. The grid gets the focus
    // only if the box had it, so a click into another control keeps its effect.
    const bool focused =
        m_embedded->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == m_embedded;
    m_embedded->hide();
    if (focused)
        m_grid->setFocus(Qt::OtherFocusReason);
}

} // namespace WXN8_Workbook
