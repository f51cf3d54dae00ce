#pragma once

#include <QtWidgets/QTreeWidget>

namespace WXN8_Outline {

class Outline;

/** The tree inside an Outline: hands mouse, key, label-edit and drag events to its control. */
class OutlineTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit OutlineTreeView(Outline* owner);
    /** An edit still open when the control goes is dropped, not stored. */
    void prepareToClose();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;

private:
    Outline* m_owner;
    QString m_editedKey;
    QString m_editedText;
    bool m_committed = false;
    bool m_closing = false;
    /** A press of this tree whose release has not come yet, and the row highlighted before it. */
    bool m_pressed = false;
    QString m_shownBeforePress;
};

} // namespace WXN8_Outline
