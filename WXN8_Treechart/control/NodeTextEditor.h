#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

namespace WXN8_EditText {
class EditText;
}

namespace WXN8_Treechart {

/**
 * The description page's editor of one node's formatted text and pictures: the topic editor, embedded, with the
 * node's name as its title. The chart loads a node's text, clears IsDirty, and reads TextEmbedded back while
 * IsDirty is set.
 */
class NodeTextEditor : public QWidget
{
    Q_OBJECT

public:
    /** The key of the caption item that shows the node's name on the editor's main tool bar. */
    static inline const QString kNameItem = QStringLiteral("NodeTitle");

    explicit NodeTextEditor(QWidget* parent = nullptr);

    /** One textEmbedded element: the HTML in a text child's CDATA, then the node's pictures as blobs. */
    QString TextEmbedded() const;
    /** Loads a textEmbedded element; a missing text or blobs child gives an empty part. */
    void setTextEmbedded(const QString& element);
    bool IsDirty() const;
    void setIsDirty(const QVariant& dirty);
    bool ActionEnabled(const QString& Key) const;
    QVariant DoAction(const QString& Key, const QVariant& Value = QVariant());
    void setLocaleID(const QString& locale);

    /** The caption beside the node's name (the title item of the editor's tool bar, not edited here). */
    QString TitleCaption() const;
    void setTitleCaption(const QString& caption);
    WXN8_EditText::EditText* editor() const { return m_edit; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WXN8_EditText::EditText* m_edit = nullptr;
};

} // namespace WXN8_Treechart
