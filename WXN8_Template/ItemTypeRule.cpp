/*
 * Converts one item type's permissions to and from a "type" element. ItemTypeRules calls
 * Deserialize on a new object for each such child and files it under the number read, and calls
 * Serialize to write the children back.
 */
#include "WXN8_Template/ItemTypeRule.h"

#include "WXN8_Template/TemplateXml.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Template {

ItemTypeRule::ItemTypeRule(QObject* parent)
    : QObject(parent)
{
}

XmlNode ItemTypeRule::Serialize() const
{
    // Deserialize accepts 32-bit numbers, so the 16-bit range is enforced here: 32767 is written,
    // 32768 raises Overflow.
    if (m_itemType < -32768 || m_itemType > 32767)
        com::raise(com::ComError::Overflow);
    XmlNode element = TemplateXml::newRootElement(u"type"_s);
    element.setAttribute(u"name"_s, m_name);
    element.setAttribute(u"id"_s, QString::number(m_itemType));
    element.setAttribute(u"new"_s, TemplateXml::booleanText(m_allowAddNew));
    element.setAttribute(u"delete"_s, TemplateXml::booleanText(m_allowDelete));
    element.setAttribute(u"move"_s, TemplateXml::booleanText(m_allowMove));
    element.setAttribute(u"parent"_s, TemplateXml::booleanText(m_potentialParent));
    element.setAttribute(u"enabled"_s, TemplateXml::booleanText(m_enabled));
    return element;
}

void ItemTypeRule::Deserialize(const XmlNode& Value)
{
    m_name = TemplateXml::requiredAttribute(Value, u"name"_s);
    const QString id = TemplateXml::requiredAttribute(Value, u"id"_s);
    bool ok = false;
    // Surrounding blanks are allowed and the whole rest must be a decimal integer: " 12 " gives
    // 12, "3.5" raises TypeMismatch. The name has been replaced by then.
    const qint32 type = id.trimmed().toInt(&ok);
    if (!ok)
        com::raise(com::ComError::TypeMismatch);
    m_itemType = type;
    const struct
    {
        const char16_t* name;
        bool* member;
    } flags[] = {{u"new", &m_allowAddNew},
                 {u"delete", &m_allowDelete},
                 {u"move", &m_allowMove},
                 {u"parent", &m_potentialParent},
                 {u"enabled", &m_enabled}};
    // An absent attribute leaves its member alone, so a new rule keeps the defaults from the
    // class: everything allowed except being a parent.
    for (const auto& flag : flags) {
        const QString text = Value.attribute(QString::fromUtf16(flag.name));
        if (!text.isNull())
            *flag.member = TemplateXml::toBoolean(text);
    }
}

} // namespace WXN8_Template
