/*
 * Wraps the embedded text editor for one chart node, passing text, dirty flag, actions and locale
 * straight to it. Its own part is to keep that editor filling the widget and to reach the name
 * caption on the editor's first tool bar.
 */
#include "WXN8_Treechart/control/NodeTextEditor.h"

#include "WXN8_EditText/EditText.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

namespace WXN8_Treechart {

NodeTextEditor::NodeTextEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditText1"));
    m_edit = new WXN8_EditText::EditText(this);
    m_edit->setObjectName(QStringLiteral("NodeText"));
}

QString NodeTextEditor::TextEmbedded() const
{
    return m_edit->TextEmbedded();
}

void NodeTextEditor::setTextEmbedded(const QString& element)
{
    m_edit->setTextEmbedded(element);
}

bool NodeTextEditor::IsDirty() const
{
    return m_edit->IsDirty();
}

void NodeTextEditor::setIsDirty(const QVariant& dirty)
{
    m_edit->setIsDirty(dirty.toBool());
}

bool NodeTextEditor::ActionEnabled(const QString& Key) const
{
    return m_edit->ActionEnabled(Key);
}

QVariant NodeTextEditor::DoAction(const QString& Key, const QVariant& Value)
{
    m_edit->DoAction(Key, Value);
    // The result is empty whatever the action did.
    return QVariant();
}

void NodeTextEditor::setLocaleID(const QString& locale)
{
    m_edit->setLocaleID(locale);
}

QString NodeTextEditor::TitleCaption() const
{
    const auto bars = m_edit->Toolbars();
    // Looks up the label that TreeChart::SetupTextToolbar adds; without a tool bar the caption
    // reads as empty.
    return bars.isEmpty() ? QString() : bars.first()->item(kNameItem).caption();
}

void NodeTextEditor::setTitleCaption(const QString& caption)
{
    const auto bars = m_edit->Toolbars();
    if (!bars.isEmpty())
        bars.first()->item(kNameItem).setCaption(caption);
}

void NodeTextEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the child, so its size has to follow here.
    m_edit->setGeometry(rect());
}

} // namespace WXN8_Treechart
