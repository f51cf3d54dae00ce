/*
 * Shows the chart's nodes as a tree that is both source and target of a drag, and reports presses
 * and drops through callbacks without moving an item itself. A drag starts in startDrag, travels
 * as the text mimeData builds, is tested by acceptsDrop on each move and again on the drop, and
 * ends with onDrop followed by onDragEnd. The node marked under the pointer is remembered by id,
 * which stays usable when the tree is rebuilt.
 */
#include "WXN8_Treechart/control/ChartTreeView.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>

namespace WXN8_Treechart {

namespace {
const QString NodeMime = QStringLiteral("text/plain");
}

ChartTreeView::ChartTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QString ChartTreeView::nodeId(const QTreeWidgetItem* item)
{
    return item ? item->data(0, IdRole).toString() : QString();
}

QTreeWidgetItem* ChartTreeView::nodeById(const QString& id) const
{
    // The iterator takes a non-const tree although nothing is changed here. With duplicate ids the
    // first in tree order wins.
    for (QTreeWidgetItemIterator it(const_cast<ChartTreeView*>(this)); *it; ++it)
        if (nodeId(*it) == id)
            return *it;
    return nullptr;
}

bool ChartTreeView::IsDescendantOf(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor)
{
    // Starts at the parent, so a node does not count as its own descendant; acceptsDrop tests that
    // case separately.
    for (const QTreeWidgetItem* parent = node ? node->parent() : nullptr; parent; parent = parent->parent())
        if (parent == ancestor)
            return true;
    return false;
}

QString ChartTreeView::draggedId(const QMimeData* data)
{
    if (!data || !data->hasText())
        return QString();
    const QString text = data->text();
    // The closing NUL tells a node's drag from ordinary text: AB plus NUL gives AB, plain AB gives
    // nothing.
    return text.endsWith(QChar(0)) ? text.chopped(1) : QString();
}

void ChartTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    if (node && onPress)
        onPress(node);
    QTreeWidget::mousePressEvent(event);
    if (node && event->button() == Qt::RightButton && onContextMenu)
        onContextMenu(node, event->globalPosition().toPoint());
}

QStringList ChartTreeView::mimeTypes() const
{
    return {NodeMime};
}

QMimeData* ChartTreeView::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setText(nodeId(items.first()) + QChar(0));
    return data;
}

void ChartTreeView::startDrag(Qt::DropActions)
{
    // Returns once the drag is over, so the clean-up below also runs after a cancelled drag.
    QTreeWidget::startDrag(Qt::MoveAction);
    highlightDropTarget(nullptr);
    if (onDragEnd)
        onDragEnd();
}

bool ChartTreeView::acceptsDrop(QDropEvent* event) const
{
    const QString id = draggedId(event->mimeData());
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    QTreeWidgetItem* dragged = id.isEmpty() ? nullptr : nodeById(id);
    // With A above B above C, dropping A on C is refused, since A would end up below itself;
    // dropping C on A passes.
    return target && dragged && target != dragged && !IsDescendantOf(target, dragged);
}

void ChartTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (draggedId(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ChartTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    highlightDropTarget(itemAt(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ChartTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    highlightDropTarget(nullptr);
    event->accept();
}

void ChartTreeView::highlightDropTarget(QTreeWidgetItem* target)
{
    // The target is marked by colour only: the selected node stays the one being edited.
    if (QTreeWidgetItem* previous = nodeById(m_dropTarget)) {
        // An empty variant removes the colour, so the item falls back to the view's palette.
        previous->setData(0, Qt::BackgroundRole, QVariant());
        previous->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_dropTarget = nodeId(target);
    if (target) {
        target->setBackground(0, palette().brush(QPalette::Highlight));
        target->setForeground(0, palette().brush(QPalette::HighlightedText));
    }
}

void ChartTreeView::dropEvent(QDropEvent* event)
{
    highlightDropTarget(nullptr);
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    // Ids are taken before onDrop runs, because rebuilding the tree deletes the items they came
    // from.
    const QString dragged = draggedId(event->mimeData());
    const QString target = nodeId(itemAt(event->position().toPoint()));
    // The view's own move is not wanted: the chart rebuilds the tree from its document.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (onDrop)
        onDrop(dragged, target);
}

} // namespace WXN8_Treechart
