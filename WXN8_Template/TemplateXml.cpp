#include "WXN8_Template/TemplateXml.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_Template::TemplateXml {

QString requiredChildText(const XmlNode& parent, const QString& name)
{
    for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == name)
            return child.text();
    }
    com::raise(com::ComError::ObjectVariableNotSet);
}

QString requiredAttribute(const XmlNode& element, const QString& name)
{
    const QString value = element.attribute(name);
    if (value.isNull())
        com::raise(com::ComError::InvalidUseOfNull);
    return value;
}

bool toBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        com::raise(com::ComError::TypeMismatch);
    return number != 0.0;
}

QString booleanText(bool value)
{
    return value ? u"-1"_s : u"0"_s;
}

XmlNode appendTextElement(XmlNode parent, const QString& name, const QString& text)
{
    XmlNode element = parent.ownerDocument().createElement(name);
    element.setText(text);
    return parent.appendChild(element);
}

XmlNode newRootElement(const QString& name)
{
    XmlDocument document;
    return document.appendChild(document.createElement(name));
}

} // namespace WXN8_Template::TemplateXml
