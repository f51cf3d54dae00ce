/*
 * Converts a mode between its XML element and memory. Both directions use one layout: an id
 * attribute, the productname and splash children, and a fields element holding the switches.
 * Reading raises through TemplateXml when a required part is absent, while a null node merely
 * gives false.
 */
#include "WXN8_Template/TemplateMode.h"

#include "WXN8_Template/TemplateXml.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Template {

TemplateMode::TemplateMode(QObject* parent)
    : QObject(parent)
{
}

bool TemplateMode::Deserialize(const XmlNode& xmlValue)
{
    if (xmlValue.isNull())
        return false;
    m_id = TemplateXml::requiredAttribute(xmlValue, u"id"_s);
    m_productName = TemplateXml::requiredChildText(xmlValue, u"productname"_s);
    m_splash = TemplateXml::requiredChildText(xmlValue, u"splash"_s);
    // Cleared first, so reading into a used object doesn't clash with its earlier switches.
    m_fields.clear();
    for (const XmlNode& field : xmlValue.selectNodes(u"fields/field"_s)) {
        const QString id = field.attribute(u"id"_s);
        // A repeated id raises; the comparison is exact, so "Plan" and "plan" count as two
        // switches.
        for (const auto& entry : std::as_const(m_fields)) {
            if (entry.first == id)
                com::raise(com::ComError::KeyAlreadyAssociated);
        }
        // A value that is neither true, false nor a number raises in toBoolean.
        m_fields.append({id, TemplateXml::toBoolean(field.attribute(u"value"_s))});
    }
    return true;
}

XmlNode TemplateMode::Serialize() const
{
    XmlNode element = TemplateXml::newRootElement(u"mode"_s);
    element.setAttribute(u"id"_s, m_id);
    TemplateXml::appendTextElement(element, u"productname"_s, m_productName);
    TemplateXml::appendTextElement(element, u"splash"_s, m_splash);
    // Written even when there are no switches; the empty element then reads back as an empty list.
    XmlNode fields = TemplateXml::appendTextElement(element, u"fields"_s, QString());
    for (const auto& entry : m_fields) {
        XmlNode field = element.ownerDocument().createElement(u"field"_s);
        field.setAttribute(u"id"_s, entry.first);
        field.setAttribute(u"value"_s, TemplateXml::booleanText(entry.second));
        fields.appendChild(field);
    }
    return element;
}

bool TemplateMode::Field(const QString& id) const
{
    for (const auto& entry : m_fields) {
        if (entry.first == id)
            return entry.second;
    }
    return false;
}

} // namespace WXN8_Template
