#include "WXN8_Treechart/control/NodeTextEditor.h"

#include "common/XmlElementOf.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace WXN8_Treechart {

using platform::xml::XmlNode;

namespace {

XmlNode child(const XmlNode& parent, const QString& name)
{
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.isElement() && node.nodeName() == name)
            return node;
    return XmlNode();
}

// What lies inside the body of the text box's HTML document.
QString bodyOf(const QString& html)
{
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto match = body.match(html);
    return match.hasMatch() ? match.captured(1).trimmed() : html;
}

} // namespace

NodeTextEditor::NodeTextEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditText1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Title"));
    m_caption->setContentsMargins(4, 2, 4, 2);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_text = new QTextEdit(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_text, 1);
    connect(m_text, &QTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_dirty = true;
    });
}

QString NodeTextEditor::TextEmbedded() const
{
    QString html = m_dirty ? bodyOf(m_text->toHtml()) : m_html;
    if (m_dirty && m_text->document()->isEmpty())
        html.clear();
    html.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    QString element = QStringLiteral("<textEmbedded><text><![CDATA[") + html + QStringLiteral("]]></text>");
    return element + m_blobs + QStringLiteral("</textEmbedded>");
}

void NodeTextEditor::setTextEmbedded(const QString& element)
{
    const XmlNode root = common::GetXMLElement(element);
    const XmlNode text = root.isNull() ? XmlNode() : child(root, QStringLiteral("text"));
    const XmlNode blobs = root.isNull() ? XmlNode() : child(root, QStringLiteral("blobs"));
    m_html = text.isNull() ? QString() : text.text();
    m_blobs = blobs.isNull() ? QString() : blobs.xml();
    m_loading = true;
    m_text->setHtml(m_html);
    m_loading = false;
}

bool NodeTextEditor::ActionEnabled(const QString& Key) const
{
    const QString key = Key.toLower();
    if (key == u"cut" || key == u"copy")
        return m_text->textCursor().hasSelection();
    if (key == u"undo")
        return m_text->document()->isUndoAvailable();
    if (key == u"redo")
        return m_text->document()->isRedoAvailable();
    return key == u"paste" || key == u"selectall";
}

QVariant NodeTextEditor::DoAction(const QString& Key, const QVariant&)
{
    const QString key = Key.toLower();
    if (key == u"cut")
        m_text->cut();
    else if (key == u"copy")
        m_text->copy();
    else if (key == u"paste")
        m_text->paste();
    else if (key == u"undo")
        m_text->undo();
    else if (key == u"redo")
        m_text->redo();
    else if (key == u"selectall")
        m_text->selectAll();
    return QVariant();
}

QString NodeTextEditor::TitleCaption() const
{
    return m_caption->text();
}

void NodeTextEditor::setTitleCaption(const QString& caption)
{
    m_caption->setText(caption);
}

} // namespace WXN8_Treechart
