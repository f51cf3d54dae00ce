#pragma once

#include <QtWidgets/QTreeWidget>

#include <functional>

namespace WXN8_Treechart {

/**
 * The tree of chart nodes. A node dragged onto another node that is not inside its own subtree is handed to
 * onDrop (dragged id, target id); the drag carries the node's id followed by one NUL. A press with any button
 * selects the node under the pointer first, so the pop-up menu of a right click acts on that node.
 */
class ChartTreeView : public QTreeWidget
{
public:
    explicit ChartTreeView(QWidget* parent = nullptr);

    static constexpr int IdRole = Qt::UserRole;
    static QString nodeId(const QTreeWidgetItem* item);
    QTreeWidgetItem* nodeById(const QString& id) const;
    /** True when node lies below ancestor. */
    static bool IsDescendantOf(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor);
    /** The id a drag carries, or empty when the data is none of ours. */
    static QString draggedId(const QMimeData* data);

    std::function<void(QTreeWidgetItem*)> onPress;
    std::function<void(QTreeWidgetItem*, const QPoint&)> onContextMenu;
    std::function<void(const QString&, const QString&)> onDrop;
    std::function<void()> onDragEnd;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    bool acceptsDrop(QDropEvent* event) const;
    /** Marks the node under a drag (none: unmarks). */
    void highlightDropTarget(QTreeWidgetItem* target);

    QString m_dropTarget;
};

} // namespace WXN8_Treechart
