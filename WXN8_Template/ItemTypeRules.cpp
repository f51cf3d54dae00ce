/*
 * Reads and writes the outline rules of a template: one ItemTypeRule per "type" child, plus
 * switches held as attributes. Template::ItemTypeRules makes the object and calls Deserialize with
 * the root of the "outline" resource. Until that has happened m_rules is unset, which Item,
 * IsAvailable and rules treat as having no rules, while Serialize raises.
 */
#include "WXN8_Template/ItemTypeRules.h"

#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/TemplateXml.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Template {


ItemTypeRules::ItemTypeRules(QObject* parent)
    : QObject(parent)
{
}

ItemTypeRules::~ItemTypeRules() = default;

std::shared_ptr<ItemTypeRule> ItemTypeRules::Item(qint32 ItemType) const
{
    // Rules are keyed by the decimal text of their type, as Deserialize adds them, so both places
    // must form the key alike.
    const QString key = QString::number(ItemType);
    if (!m_rules || !m_rules->contains(key))
        return nullptr;
    return m_rules->item(key);
}

void ItemTypeRules::Deserialize(const XmlNode& Value)
{
    // Drops the rules of an earlier read and marks the object as read: Serialize then works even
    // if no "type" child follows.
    m_rules.emplace();
    for (XmlNode child = Value.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"type"_s)
            continue;
        auto rule = std::make_shared<ItemTypeRule>();
        rule->Deserialize(child);
        m_rules->add(rule, QString::number(rule->ItemType()));
    }
    // The flag is the answer for a missing attribute or unexpected text; "0" gives false and "-1"
    // gives true either way. So without attributes ShowOutline becomes true and AllowYear2 false.
    const auto readSwitch = [&](const char16_t* attribute, bool trueUnlessZero) {
        const QString text = Value.attribute(QString::fromUtf16(attribute));
        return trueUnlessZero ? text != u"0"_s : text == u"-1"_s;
    };
    m_showOutline = readSwitch(u"showoutline", true);
    m_allowActualVariance = readSwitch(u"allowactualvariance", false);
    m_allowYear2 = readSwitch(u"allowyear2", false);
    m_useNumbering = readSwitch(u"usenumbering", true);
    m_allowOthers = readSwitch(u"allowothers", false);
    m_allowOtherTables = readSwitch(u"allowothertables", true);
    m_allowOtherTopics = readSwitch(u"allowothertopics", false);
    m_allowOtherCharts = readSwitch(u"allowothercharts", true);
}

XmlNode ItemTypeRules::Serialize() const
{
    if (!m_rules)
        com::raise(com::ComError::ObjectVariableNotSet);
    XmlNode element = TemplateXml::newRootElement(u"rules"_s);
    // A rule whose type does not fit in 16 bits raises from here, and no element is returned.
    for (const auto& rule : *m_rules)
        element.appendChild(rule->Serialize());
    const std::pair<const char16_t*, bool> switches[] = {
        {u"showoutline", m_showOutline},
        {u"allowactualvariance", m_allowActualVariance},
        {u"allowyear2", m_allowYear2},
        {u"usenumbering", m_useNumbering},
        {u"allowothers", m_allowOthers},
        {u"allowothertables", m_allowOtherTables},
        {u"allowothertopics", m_allowOtherTopics},
        {u"allowothercharts", m_allowOtherCharts},
    };
    for (const auto& [attribute, value] : switches)
        element.setAttribute(QString::fromUtf16(attribute), TemplateXml::booleanText(value));
    return element;
}

// Rules restrict, they do not grant: a type nobody listed is available.
bool ItemTypeRules::IsAvailable(qint32 ItemType) const
{
    const auto rule = Item(ItemType);
    return rule ? rule->Enabled() : true;
}

QList<std::shared_ptr<ItemTypeRule>> ItemTypeRules::rules() const
{
    return m_rules ? m_rules->items() : QList<std::shared_ptr<ItemTypeRule>>();
}

} // namespace WXN8_Template
