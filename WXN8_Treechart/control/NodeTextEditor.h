#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QLabel;
class QTextEdit;

namespace WXN8_Treechart {

/**
 * The description page's editor of one node's formatted text and pictures.
 *
 * PLACEHOLDER: the topic editor takes this place once it is on main. Until then this plain rich text box keeps the
 * same members the chart uses of it (TextEmbedded, IsDirty, ActionEnabled, DoAction) and passes the node's
 * pictures through unchanged.
 */
class NodeTextEditor : public QWidget
{
    Q_OBJECT

public:
    explicit NodeTextEditor(QWidget* parent = nullptr);

    /** One textEmbedded element: the HTML in a text child's CDATA, then the blobs element as loaded. */
    QString TextEmbedded() const;
    /** Loads a textEmbedded element; a missing text or blobs child gives an empty part. */
    void setTextEmbedded(const QString& element);
    bool IsDirty() const { return m_dirty; }
    void setIsDirty(const QVariant& dirty) { m_dirty = dirty.toBool(); }
    bool ActionEnabled(const QString& Key) const;
    QVariant DoAction(const QString& Key, const QVariant& Value = QVariant());

    /** The caption beside the node's name (the title item of the editor's tool bar). */
    QString TitleCaption() const;
    void setTitleCaption(const QString& caption);
    QTextEdit* textBox() const { return m_text; }

private:
    QLabel* m_caption = nullptr;
    QTextEdit* m_text = nullptr;
    QString m_html;
    QString m_blobs;
    bool m_dirty = false;
    bool m_loading = false;
};

} // namespace WXN8_Treechart
