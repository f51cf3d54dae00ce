/*
 * Turns the tree's Qt events into calls and signals on the owning Outline, which decides what a
 * click, rename or drag does. A press records the row shown so far; the release then either
 * reports a node click or puts that highlight back, and a drag started in between takes over the
 * press. Label edits run in two steps: commitData only stores key and text, and closeEditor hands
 * them to the owner once the editor is closed. Rows are remembered by key rather than by item
 * pointer, because a refresh rebuilds the items.
 */
#include "WXN8_Outline/OutlineTreeView.h"

#include "WXN8_Outline/Outline.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <utility>

namespace WXN8_Outline {

// NoEditTriggers means that no click or key opens a label editor by itself; keyPressEvent sends F2
// through the owner's Rename instead. Qt's drop indicator is off, as the drop target is kept in
// the owner's m_dropHighlight.
OutlineTreeView::OutlineTreeView(Outline* owner) : QTreeWidget(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("TreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
}

namespace {

// Packs the buttons into bits: left 1, right 2, middle 4, so left and right together give 3.
qint16 buttonsOf(Qt::MouseButtons buttons)
{
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                  (buttons & Qt::MiddleButton ? 4 : 0));
}

// Same scheme for modifiers: Shift 1, Ctrl 2, Alt 4, so Shift with Alt gives 5.
qint16 shiftOf(Qt::KeyboardModifiers modifiers)
{
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

// From here on commitData leaves the edit to the base class and closeEditor returns early, so
// afterLabelEdit is no longer reached. Clearing m_committed also drops an edit that was stored but
// not yet handed over.
void OutlineTreeView::prepareToClose()
{
    m_closing = true;
    m_committed = false;
}

void OutlineTreeView::mousePressEvent(QMouseEvent* event)
{
    qint16 button = buttonsOf(event->button());
    qint16 shift = shiftOf(event->modifiers());
    float x = float(event->position().x());
    float y = float(event->position().y());
    emit m_owner->mouseDown(button, shift, x, y);
    m_owner->m_rightButton = event->button() == Qt::RightButton;
    m_owner->m_mouseDown = event->position();
    // The press highlights the row under it at once; the page follows only a click that ends on that row.
    m_pressed = true;
    // Must be read before the base handler runs, since that moves the current row to the one
    // pressed.
    m_shownBeforePress = m_owner->keyOf(m_owner->nodeOf(QVariant()));
    QTreeWidget::mousePressEvent(event);
}

void OutlineTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidgetItem* under = itemAt(event->position().toPoint());
    // Taken before the base handler, which toggles a check box on release; the comparison below
    // needs the earlier state.
    const Qt::CheckState checkBefore = under ? under->checkState(0) : Qt::Unchecked;
    QTreeWidget::mouseReleaseEvent(event);
    qint16 button = buttonsOf(event->button());
    qint16 shift = shiftOf(event->modifiers());
    float x = float(event->position().x());
    float y = float(event->position().y());
    emit m_owner->mouseUp(button, shift, x, y);
    m_owner->undoPendingCheck();
    const bool pressed = std::exchange(m_pressed, false);
    // A click that only toggled a check box is no node click.
    if (under && under == currentItem() && m_owner->m_nodes.key(under).size() > 0) {
        if (under->checkState(0) == checkBefore)
            m_owner->nodeClick(under);
    } else if (pressed) {
        // Let go off the row pressed: no click, and the highlight goes back to the row shown.
        m_owner->highlightNode(m_shownBeforePress);
    }
}

void OutlineTreeView::keyPressEvent(QKeyEvent* event)
{
    // While the owner is still handling a click, keys are swallowed so that they cannot move the
    // row and start a second nodeClick inside the first.
    if (m_owner->m_inClick) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F2 && state() != QAbstractItemView::EditingState) {
        if (m_owner->IsItemSelected() && m_owner->CanRename())
            m_owner->Rename();
        event->accept();
        return;
    }
    // Only a key that really moves the current row counts as a click; Up on the first row leaves
    // it unchanged and reports nothing.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() && currentItem() != before)
        m_owner->nodeClick(currentItem());
}

void OutlineTreeView::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    m_owner->undoPendingCheck();
}

void OutlineTreeView::startDrag(Qt::DropActions)
{
    // Uses the position of the press, because the pointer has already travelled the drag distance
    // and may be over another row.
    QTreeWidgetItem* node = itemAt(m_owner->m_mouseDown.toPoint());
    if (!node)
        return;
    const QString key = m_owner->keyOf(node);
    if (!m_owner->CanStartDrag(key))
        return;
    // A drag is no click: the row shown keeps the highlight, through a drop's refresh too. The drag takes the release.
    m_pressed = false;
    m_owner->highlightNode(m_shownBeforePress);
    auto* drag = new QDrag(this);
    drag->setMimeData(m_owner->dragData(key));
    drag->setPixmap(node->icon(0).pixmap(16, 16));
    // Blocks until the drop or cancel, so the highlight has to be restored before it and the drop
    // mark cleared after it.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    m_owner->m_dropHighlight.clear();
    viewport()->update();
}

void OutlineTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(m_owner->dragFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OutlineTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    bool accept = false;
    if (event->mimeData()->hasFormat(m_owner->dragFormat())) {
        // Runs before CanDragOver, which reads m_dropHighlight and alone settles the final answer.
        // An empty highlight is passed as an invalid QVariant.
        m_owner->dragMoved(event->position().toPoint(), accept);
        const QString source = m_owner->draggedKey(event->mimeData());
        accept = m_owner->CanDragOver(
            source, m_owner->m_dropHighlight.isEmpty() ? QVariant() : QVariant(m_owner->m_dropHighlight));
    }
    if (accept) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void OutlineTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_owner->m_dropHighlight.clear();
    viewport()->update();
    event->accept();
}

void OutlineTreeView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(m_owner->dragFormat())) {
        event->ignore();
        return;
    }
    m_owner->m_dropHighlight.clear();
    // The target is worked out afresh from the drop point; over blank space the highlight stays
    // empty.
    if (QTreeWidgetItem* under = itemAt(event->position().toPoint()))
        m_owner->m_dropHighlight = m_owner->keyOf(under);
    m_owner->dropped(event->mimeData());
    m_owner->m_dropHighlight.clear();
    // The source never removes anything by itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// Holds the new text back instead of writing it to the item. Escape closes the editor without a
// commit, so m_committed stays false and closeEditor stores nothing.
void OutlineTreeView::commitData(QWidget* editor)
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* node = currentItem();
    if (!line || !node || m_closing) {
        QTreeWidget::commitData(editor);
        return;
    }
    m_editedKey = m_owner->keyOf(node);
    m_editedText = line->text();
    m_committed = true;
}

void OutlineTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    if (QTreeWidgetItem* node = currentItem())
        node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    if (!m_committed || m_closing)
        return;
    // The plan is changed once the editor is gone: the refresh rebuilds the tree.
    m_committed = false;
    QString text = m_editedText;
    if (QTreeWidgetItem* node = m_owner->nodeItem(m_editedKey))
        m_owner->afterLabelEdit(node, text);
    // Looked up again by key, since afterLabelEdit may have led to a rebuild that destroyed the
    // earlier item.
    if (QTreeWidgetItem* node = m_owner->nodeItem(m_editedKey))
        node->setText(0, text);
}

} // namespace WXN8_Outline
