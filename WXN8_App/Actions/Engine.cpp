/*
 * Gives action engines their shared helpers for finding child elements, running them through the
 * dispatcher, building result elements and reading option attributes. The text of a child comes
 * from a chain: childText calls dispatchChild, which calls childElement, so a missing child and a
 * child whose action gives nothing both arrive as a null node and raise the same error.
 */
#include "WXN8_App/Actions/Engine.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

namespace WXN8_App::Actions {

using platform::xml::XmlNode;

XmlNode Engine::dispatchChild(const XmlNode& source, const QString& name, QObject* request) const
{
    const XmlNode child = childElement(source, name);
    if (child.isNull())
        return {};
    return m_dispatcher.DoAction(child, request);
}

QString Engine::childText(const XmlNode& source, const QString& name, QObject* request) const
{
    const XmlNode result = dispatchChild(source, name, request);
    if (result.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    return result.text();
}

void Engine::logLine(const QString& name, const QString& argument) const
{
    m_dispatcher.log(name + u'\t' + argument);
}

XmlNode Engine::childElement(const XmlNode& parent, const QString& name)
{
    for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == name)
            return child;
    }
    return {};
}

QList<XmlNode> Engine::childElements(const XmlNode& parent, const QString& name)
{
    QList<XmlNode> elements;
    for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // A null name, the default argument, matches every element. An empty but non-null name is
        // still compared, so pass no name to get all children.
        if (child.isElement() && (name.isNull() || child.nodeName() == name))
            elements.append(child);
    }
    return elements;
}

XmlNode Engine::valueElement(const XmlNode& source, const QString& name, const QString& text)
{
    XmlNode element = source.ownerDocument().createElement(name);
    element.setText(text);
    return element;
}

bool Engine::isOn(const XmlNode& source, const QString& attribute)
{
    // The match is on exact text, so "1" or "true" does not count as on.
    return source.attribute(attribute) == u"-1";
}

bool Engine::isOff(const XmlNode& source, const QString& attribute)
{
    return source.attribute(attribute) == u"0";
}

} // namespace WXN8_App::Actions
