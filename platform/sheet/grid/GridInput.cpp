/*
 * Turns mouse and key events into selection moves, row and column sizing and cell entries, and
 * tells the host of them through signals. An entry runs from StartEdit to EndEdit or CancelEdit,
 * and the editor's visibility is the one record that it is under way. While it is, keys pass
 * through eventFilter, which ends the entry before it moves the active cell; otherwise
 * keyPressEvent hands them to handleKey. Changes to cell contents go through userChange, which
 * recalculates and repaints, or reports a SheetError as the Error signal and returns false.
 */
#include "platform/sheet/grid/GridWidget.h"

#include "platform/sheet/grid/GridGeometry.h"
#include "platform/sheet/grid/GridPainter.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

// Mouse, keys, focus and the in-cell editor of the grid.
namespace platform::sheet::grid {

// Letters and digits need no table, as Qt numbers them by their upper-case ASCII codes. A result
// of 0 means the key has no code here, which the key handlers rely on to tell such a key from one
// the host has cancelled.
int virtualKeyCode(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // The function keys are consecutive in Qt and in the result alike: F1 gives 112, F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; both give 9, and the shift state sent along tells
    // them apart.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

// Packs the modifiers into bits, 1 for Shift, 2 for Ctrl and 4 for Alt, so Shift+Alt gives 5.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

static int mouseButtons(Qt::MouseButton button)
{
    return button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 0;
}

// A view that the host changed under the grid (a sheet deleted, say) must not take an exception into Qt.
bool GridWidget::event(QEvent* event)
{
    // Ctrl+C copies from the grid itself, even where the window holds other shortcuts on the same key (which
    // would leave the key to none of them).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary press. The keypad flag is
        // masked out so that it cannot spoil the exact comparison, while Ctrl+Shift+C is not
        // claimed.
        if (key->key() == Qt::Key_C && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            event->accept();
            return true;
        }
    }
    try {
        return QAbstractScrollArea::event(event);
    } catch (const SheetError& error) {
        emit Error(error.number(), error.message());
        return true;
    }
}

bool GridWidget::viewportEvent(QEvent* event)
{
    // Qt passes the viewport's mouse and paint events in here and not through event(), so this
    // path needs a handler of its own.
    try {
        return QAbstractScrollArea::viewportEvent(event);
    } catch (const SheetError& error) {
        emit Error(error.number(), error.message());
        return true;
    }
}

void GridWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseDown(mouseButtons(event->button()), shiftState(event->modifiers()), pos.x(), pos.y());
    // A press first has to finish the entry under way. If EndEdit returns false the press goes no
    // further, so the selection stays on the cell the entry belongs to.
    if (isEditing() && !EndEdit())
        return;
    bool column = false;
    if (const int edge = headingEdgeAt(pos, column); edge > 0 && event->button() == Qt::LeftButton) {
        // Dragging a heading's edge sizes that row or column.
        const GridGeometry g = geometry();
        // Keeps the pointer position and the size at the press. Moves are reckoned from these and
        // not from the last move, so rounding to width units does not add up during a drag.
        m_resize = {edge, column, column ? pos.x() : pos.y(), column ? g.columnPixels(edge) : g.rowPixels(edge)};
        return;
    }
    CellPos cell;
    const Hit hit = hitTest(pos, cell);
    if (hit == Hit::None)
        return;
    if (event->button() == Qt::RightButton) {
        if (hit == Hit::Cell) {
            const std::vector<Area> areas = selectionAreas();
            // A right press inside the selection leaves it as it is, so that a command chosen
            // there can act on all of it; outside, the cell is selected first. On a heading the
            // selection stays unchanged.
            const bool inside = std::any_of(
                areas.begin(), areas.end(), [&](const Area& a) { return a.contains(cell.row, cell.col); });
            if (!inside) {
                selectFromMouse(hit, cell, {}, false);
                emitSelectionChanged();
            }
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    selectFromMouse(hit, cell, event->modifiers(), false);
    m_dragging = true;
    emitSelectionChanged();
    if (hit == Hit::Cell)
        emit Click(cell.row, cell.col);
}

void GridWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resize.index > 0) {
        // Start size plus distance moved: a 61 pixel column gripped at x 200 and dragged to 230
        // becomes 91. Dragging back past the start of the column stops at 0.
        const int size = qMax(0, m_resize.startSize + (m_resize.column ? pos.x() : pos.y()) - m_resize.startPos);
        // The upper limits are 255 digit widths for a column (65280 units) and 409 points for a
        // row (8180 twips).
        if (m_resize.column)
            m_view->setColWidth(m_resize.index, qMin(255 * 256, geometry().widthUnits(size)));
        else
            m_view->setRowHeight(m_resize.index, qMin(409 * 20, GridGeometry::twipsFromPixels(size)));
        Repaint();
        return;
    }
    if (!m_dragging) {
        bool column = false;
        const int edge = headingEdgeAt(pos, column);
        viewport()->setCursor(edge == 0 ? Qt::ArrowCursor : column ? Qt::SplitHCursor : Qt::SplitVCursor);
        return;
    }
    CellPos cell;
    const Hit hit = hitTest(event->position().toPoint(), cell);
    // Over a heading one coordinate is 0. That is let through only when m_dragHit is the matching
    // kind of heading, so a drag across cells is not turned into a selection of whole rows or
    // columns by straying over a heading.
    if (hit == Hit::None || (!cell.row && m_dragHit != Hit::ColumnHeading)
        || (!cell.col && m_dragHit != Hit::RowHeading))
        return;
    // The missing coordinate is filled in from the anchor, so selectFromMouse gets a row and a
    // column in either case.
    if (!cell.row)
        cell.row = m_anchor.row;
    if (!cell.col)
        cell.col = m_anchor.col;
    // Comparing the areas before and after keeps SelectionChanged from being sent for moves that
    // stay within the same cell.
    const std::vector<Area> before = selectionAreas();
    selectFromMouse(hit, cell, event->modifiers(), true);
    if (selectionAreas() != before)
        emitSelectionChanged();
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Both drag states are cleared before MouseUp goes out, so a slot that runs on it finds the
    // drag over.
    m_dragging = false;
    m_resize = {};
    const QPoint pos = event->position().toPoint();
    emit MouseUp(mouseButtons(event->button()), shiftState(event->modifiers()), pos.x(), pos.y());
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    CellPos cell;
    if (hitTest(event->position().toPoint(), cell) != Hit::Cell || event->button() != Qt::LeftButton)
        return;
    emit DblClick(cell.row, cell.col);
    // DblClick goes out first, and its slot may have moved the active cell. Editing starts only if
    // the cell clicked is still the active one.
    if (m_view->ActiveRow() == cell.row && m_view->ActiveCol() == cell.col)
        StartEdit(false, true, true);
}

// Returning false stops Qt from using Tab to move the focus, so Tab and Shift+Tab arrive as key
// presses and can move the active cell.
bool GridWidget::focusNextPrevChild(bool)
{
    return false;
}

void GridWidget::keyPressEvent(QKeyEvent* event)
{
    if (isEditing()) {
        // A key the editor leaves comes back here through its parents: it goes on up, not round again.
        if (m_forwardingKey) {
            event->ignore();
            return;
        }
        // sendEvent returns only when the key has been dealt with, so the flag is up for just this
        // one delivery. KeyDown is not sent here because eventFilter sends it for keys that go to
        // the editor.
        m_forwardingKey = true;
        QCoreApplication::sendEvent(m_editor, event);
        m_forwardingKey = false;
        return;
    }
    int code = virtualKeyCode(event->key());
    emit KeyDown(code, shiftState(event->modifiers()));
    // A KeyDown slot swallows a key by setting code to 0. Asking for the code again tells that
    // apart from a key that had none to begin with, which still goes on to handleKey.
    if (code == 0 && virtualKeyCode(event->key()) != 0) {
        event->accept();
        return;
    }
    if (!handleKey(event))
        QAbstractScrollArea::keyPressEvent(event);
}

void GridWidget::keyReleaseEvent(QKeyEvent* event)
{
    // Repeats are dropped here, so a held key gives many KeyDown signals but one KeyUp.
    if (event->isAutoRepeat())
        return;
    int code = virtualKeyCode(event->key());
    emit KeyUp(code, shiftState(event->modifiers()));
}

// Returns true when the key is used up; on false keyPressEvent passes it to the base class. Moves
// are given as offsets from the active cell.
bool GridWidget::handleKey(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int page = qMax(1, verticalScrollBar()->pageStep());
    switch (event->key()) {
    case Qt::Key_Up:
        moveActive(-1, 0, shift);
        return true;
    case Qt::Key_Down:
        moveActive(1, 0, shift);
        return true;
    case Qt::Key_Left:
        moveActive(0, -1, shift);
        return true;
    case Qt::Key_Right:
        moveActive(0, 1, shift);
        return true;
    case Qt::Key_PageUp:
        moveActive(-page, 0, shift);
        return true;
    case Qt::Key_PageDown:
        moveActive(page, 0, shift);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveActive(shift ? -1 : 1, 0, false);
        return true;
    case Qt::Key_Tab:
        moveByTab(true);
        return true;
    case Qt::Key_Backtab:
        moveByTab(false);
        return true;
    case Qt::Key_Home:
        // The offset 1 - ActiveRow() leads to row 1 from anywhere: from row 7 and column 4,
        // Ctrl+Home moves by -6 and -3.
        if (ctrl)
            moveActive(1 - m_view->ActiveRow(), 1 - m_view->ActiveCol(), false);
        else
            moveActive(0, 1 - m_view->ActiveCol(), shift);
        return true;
    case Qt::Key_F2:
        StartEdit(false, true, true);
        return true;
    case Qt::Key_Delete:
        // Delete, cut and paste change the book and so run inside userChange; copying does not and
        // is called directly.
        userChange([this] { EditClear(ClearContents); });
        return true;
    default:
        break;
    }
    if (ctrl && !(event->modifiers() & Qt::AltModifier)) {
        switch (event->key()) {
        case Qt::Key_C:
            EditCopy();
            return true;
        case Qt::Key_X:
            userChange([this] { EditCut(); });
            return true;
        case Qt::Key_V:
            userChange([this] { EditPaste(); });
            return true;
        default:
            return false;
        }
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::AltModifier)) {
        // The editor opens empty and the typed text is inserted afterwards, so it follows whatever
        // a StartEditing slot has put there. The key counts as used even when StartEdit refuses.
        if (StartEdit(true, true, true))
            m_editor->insert(text);
        return true;
    }
    return false;
}

void GridWidget::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // An entry under way keeps the keys, and what the window's shortcuts would take of them (Delete): focus coming
    // back to the grid, when a message about the entry closes, goes on to the cell's editor.
    if (isEditing() && !m_editor->hasFocus())
        m_editor->setFocus(Qt::OtherFocusReason);
    // Focus coming back from the grid's own editor, or from a menu that popped up over the grid, is no new focus.
    if (!m_focusFromEditor && event->reason() != Qt::PopupFocusReason)
        emit GotFocus();
    // The mark covers one return of the focus; left standing, it would suppress the next genuine
    // GotFocus.
    m_focusFromEditor = false;
}

void GridWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A menu popping up over the grid leaves the grid the focus it gets back when the menu closes.
    if (QApplication::focusWidget() != m_editor && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor)
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = virtualKeyCode(key->key());
        emit KeyDown(code, shiftState(key->modifiers()));
        // Returning true from the filter keeps a key the host has cancelled from reaching the
        // editor.
        if (code == 0 && virtualKeyCode(key->key()) != 0)
            return true;
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // Enter, Tab, Up and Down move on only once EndEdit has succeeded, and are swallowed
        // either way. Left, Right, Home and End fall to the default and move the caret inside the
        // entry.
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (EndEdit())
                moveActive(shift ? -1 : 1, 0, false);
            return true;
        case Qt::Key_Tab:
            if (EndEdit())
                moveByTab(true);
            return true;
        case Qt::Key_Backtab:
            if (EndEdit())
                moveByTab(false);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (EndEdit())
                moveActive(key->key() == Qt::Key_Up ? -1 : 1, 0, false);
            return true;
        case Qt::Key_Escape:
            CancelEdit();
            return true;
        default:
            return false;
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            int code = virtualKeyCode(key->key());
            emit KeyUp(code, shiftState(key->modifiers()));
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut && m_editor->isVisible()) {
        QWidget* next = QApplication::focusWidget();
        // next is null when no widget of this application has the focus, and the entry then simply
        // stays open. Focus going to the grid or to one of its children does not end it either.
        if (next && next != this && !isAncestorOf(next)) {
            // An entry the host refuses stays open while another window has the focus (a message about it, say);
            // focus taken elsewhere in this window puts the cell's value back, so no editor is left behind.
            if (!EndEdit() && next->window() == window())
                CancelEdit();
            emit LostFocus();
        }
    }
    return false;
}

bool GridWidget::isEditing() const
{
    return m_editor->isVisible();
}

QString GridWidget::editorText() const
{
    return m_editor->text();
}

void GridWidget::pasteIntoEditor(const QString& text, int caretBack)
{
    if (!isEditing())
        return;
    m_editor->insert(text);
    // caretBack counts from the end of the inserted text: after "SUM()" a value of 1 leaves the
    // caret between the brackets. The bound keeps it within the inserted text.
    m_editor->setCursorPosition(m_editor->cursorPosition() - qBound(0, caretBack, int(text.size())));
}

int GridWidget::editorCursor() const
{
    return m_editor->cursorPosition();
}

void GridWidget::setEditorText(const QString& text, int cursor)
{
    if (!isEditing())
        return;
    m_editor->setText(text);
    if (cursor >= 0)
        m_editor->setCursorPosition(cursor);
}

void GridWidget::placeEditor()
{
    const QRect rect = cellRect(m_view->ActiveRow(), m_view->ActiveCol());
    // An empty rectangle means the cell is not on screen. The editor is moved out of sight and not
    // hidden, because hiding it would make isEditing false and lose the entry.
    if (rect.isEmpty()) {
        m_editor->move(-1000, -1000);
        return;
    }
    const QRect inViewport = rect.translated(-viewport()->geometry().topLeft());
    // The editor gets at least 120 pixels less a 1 pixel inset on each side: over a cell 61 wide
    // it is 118 wide, over a wider one it follows the cell.
    m_editor->setGeometry(inViewport.adjusted(1, 1, -1, -1).united(
        QRect(inViewport.topLeft(), QSize(qMax(inViewport.width(), 120), inViewport.height())).adjusted(1, 1, -1, -1)));
}

// Returns true if an editor is open afterwards, including one that was open already, whose text is
// then left alone. The second argument has no effect.
bool GridWidget::StartEdit(bool clear, bool, bool caretAtEnd)
{
    if (isEditing())
        return true;
    if (m_interaction != Interaction::Edit)
        return false;
    const int row = m_view->ActiveRow();
    const int col = m_view->ActiveCol();
    if (m_view->EnableProtection() && m_view->book().format(m_view->CurrentSheet(), row, col).locked) {
        emit Error(SheetError(SheetError::Kind::LockedCell, QString()).number(), gridText(QStringLiteral("locked")));
        return false;
    }
    QString entry = clear ? QString() : m_view->ActiveCellEntry();
    bool cancel = false;
    // The slot may replace the entry or cancel. It is asked before anything on screen changes, so
    // a refusal leaves nothing to undo.
    emit StartEditing(entry, cancel);
    if (cancel)
        return false;
    ShowActiveCell();
    const CellFormat format = m_view->book().format(m_view->CurrentSheet(), row, col);
    m_editor->setFont(GridPainter(m_view->book(), m_view->CurrentSheet()).fontOf(format));
    m_editor->setText(entry);
    placeEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    // With the caret at the end typing adds to the entry; with all of it selected the first key
    // replaces it.
    if (caretAtEnd)
        m_editor->end(false);
    else
        m_editor->selectAll();
    return true;
}

// The order matters. The mark is set before setFocus so that focusInEvent sends no GotFocus, and
// the editor is hidden before it so that focusInEvent finds no entry under way and does not hand
// the focus straight back.
void GridWidget::closeEditor()
{
    const bool hadFocus = m_editor->hasFocus();
    m_focusFromEditor = hadFocus;
    m_editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (hasFocus() || !hadFocus)
        m_focusFromEditor = false;
}

// Returns true when no entry is left to deal with, also if there was none. A cancelling slot keeps
// the editor open with its text; a book that refuses the entry also gives false, but by then the
// editor is closed and Error has been sent.
bool GridWidget::EndEdit()
{
    if (!isEditing())
        return true;
    QString entry = m_editor->text();
    bool cancel = false;
    emit EndEditing(entry, cancel);
    if (cancel)
        return false;
    closeEditor();
    // An entry left as the cell holds it is no change: the book stays as it was, unmodified included.
    if (entry == m_view->ActiveCellEntry()) {
        viewport()->update();
        return true;
    }
    return userChange([&] { m_view->setActiveCellEntry(entry); });
}

void GridWidget::CancelEdit()
{
    if (!isEditing())
        return;
    // The editor is closed first, so a slot on CancelEditing already sees isEditing() as false.
    closeEditor();
    viewport()->update();
    emit CancelEditing();
}

// Recalculation runs inside the try as well, so a SheetError from it is reported in the same way
// as one from the change itself.
template<typename F>
bool GridWidget::userChange(F&& change)
{
    try {
        change();
        afterChange();
        return true;
    } catch (const SheetError& error) {
        viewport()->update();
        emit Error(error.number(), error.message());
        return false;
    }
}

void GridWidget::afterChange()
{
    // Formulas are worked out before the repaint, which would otherwise show their old results.
    m_view->book().recalc();
    Repaint();
}

} // namespace platform::sheet::grid
