/*
 * Carries one conversion's settings between an XML element's attributes and members: Deserialize
 * fills them, and Serialize writes them to a new template element under the same attribute names.
 */
#include "WXN8_Template/Conversion.h"

#include "WXN8_Template/TemplateXml.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Template {

Conversion::Conversion(QObject* parent)
    : QObject(parent)
{
}

bool Conversion::Deserialize(const XmlNode& xmlValue)
{
    // A null element returns false and leaves the earlier values untouched.
    if (xmlValue.isNull())
        return false;
    m_id = TemplateXml::requiredAttribute(xmlValue, u"id"_s);
    m_conversionXsl = xmlValue.attribute(u"convert"_s);
    m_defaultWorkbook = xmlValue.attribute(u"workbook"_s);
    m_defaultDatabase = xmlValue.attribute(u"newdatabase"_s);
    // The text must be exactly "-1" to count as true; a missing attribute, "1" or "true" gives
    // false.
    m_mustBeExtended = xmlValue.attribute(u"extended"_s) == u"-1"_s;
    m_prompt = xmlValue.attribute(u"prompt"_s);
    m_promptExtended = xmlValue.attribute(u"prompt_extended"_s);
    return true;
}

XmlNode Conversion::Serialize() const
{
    XmlNode element = TemplateXml::newRootElement(u"template"_s);
    element.setAttribute(u"id"_s, m_id);
    element.setAttribute(u"convert"_s, m_conversionXsl);
    element.setAttribute(u"workbook"_s, m_defaultWorkbook);
    element.setAttribute(u"newdatabase"_s, m_defaultDatabase);
    element.setAttribute(u"extended"_s, TemplateXml::booleanText(m_mustBeExtended));
    element.setAttribute(u"prompt"_s, m_prompt);
    element.setAttribute(u"prompt_extended"_s, m_promptExtended);
    return element;
}

} // namespace WXN8_Template
