/*
 * Keeps the relationship groups of a plan as XMLParentChild objects, each bound to its own
 * `relationships` element and filed under its id. Init must run first, since it records the store,
 * the plan type and the parent element the other methods rely on. Reading and adding both end in
 * addGroup, which wraps one element and files it. Add and Remove change the document and the
 * collection together and mark the store dirty.
 */
#include "WXN8_PlanData/XMLParentChildCollection.h"

#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/IData.h"
#include "WXN8_PlanData/UiHooks.h"
#include "WXN8_PlanData/XMLParentChild.h"

#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLParentChildCollection::XMLParentChildCollection() = default;

XMLParentChildCollection::~XMLParentChildCollection() = default;

void XMLParentChildCollection::Init(IData* oData, const XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    m_store = oData;
    m_planType = PlanType;
    m_groupsElement = oXMLDocumentElement.selectSingleNode(u"//relationshipGroups"_s);
    // When the plan has a relationshipGroups element, groups come from its direct children alone,
    // even if there are none.
    if (!m_groupsElement.isNull()) {
        for (XmlNode child = m_groupsElement.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == u"relationships"_s) {
                try {
                    addGroup(child);
                } catch (...) {
                    // A second group of the same id is ignored.
                }
            }
        }
        return;
    }
    XmlNode lone = oXMLDocumentElement.selectSingleNode(u"//relationships"_s);
    if (!lone.isNull()) {
        // The id is written before addGroup because the group takes its key from that attribute.
        // m_groupsElement stays null on this path, so Add answers null for such a plan.
        lone.setAttribute(u"id"_s, u"main"_s);
        addGroup(lone);
    }
}

std::shared_ptr<XMLParentChild> XMLParentChildCollection::addGroup(const XmlNode& element)
{
    auto group = std::make_shared<XMLParentChild>();
    // InitGroup comes first because ID() reads the bound element. An element without an id is
    // filed as "unknown", so a second one like it clashes with the first.
    group->InitGroup(m_store, element, m_planType);
    m_groups.add(group, group->ID());
    return group;
}

std::shared_ptr<IParentChild> XMLParentChildCollection::Add(const QString& Key)
{
    try {
        // Checked before an element is created, so a duplicate key leaves the document unchanged.
        if (m_groupsElement.isNull() || m_groups.contains(Key))
            return nullptr;
        XmlNode element = m_groupsElement.ownerDocument().createElement(u"relationships"_s);
        element.setAttribute(u"id"_s, Key);
        m_groupsElement.appendChild(element);
        if (m_store)
            m_store->setIsDirty(true);
        return addGroup(element);
    } catch (...) {
        return nullptr;
    }
}

std::shared_ptr<IParentChild> XMLParentChildCollection::Item(const QVariant& Key)
{
    const QString key = Key.toString();
    return m_groups.contains(key) ? m_groups.item(key) : nullptr;
}

std::shared_ptr<IParentChild> XMLParentChildCollection::ItemByIndex(qint32 Index)
{
    // Positions count from 1: with three groups, 1 to 3 map to 0 to 2, while 0 and 4 give null.
    if (Index < 1 || Index > m_groups.count())
        return nullptr;
    return m_groups.at(Index - 1);
}

qint32 XMLParentChildCollection::Count()
{
    return qint32(m_groups.count());
}

void XMLParentChildCollection::Remove(const QVariant& Key)
{
    try {
        const QString key = Key.toString();
        if (!m_groups.contains(key))
            return;
        XmlNode element = m_groups.item(key)->container();
        // removeChild applies just to a direct child of relationshipGroups. The lone "main" group
        // has no such parent, so its entry leaves the collection while its element stays in the
        // document.
        if (!element.isNull() && !m_groupsElement.isNull() && element.parentNode() == m_groupsElement)
            m_groupsElement.removeChild(element);
        m_groups.remove(key);
        if (m_store)
            m_store->setIsDirty(true);
    } catch (...) {
    }
}

void XMLParentChildCollection::RemoveAllData()
{
    UiHooks::showMessage(u"IParentChildCollection_RemoveAllData not implemented"_s);
}

QVariant XMLParentChildCollection::NewEnum()
{
    return QVariant();
}

QString XMLParentChildCollection::Serialize(qint32 SerializeOptions, qint16 Level)
{
    try {
        QString text = u"\r\n"_s + Helper::Indent(Level) + u"<relationshipGroups>"_s;
        for (const auto& group : m_groups)
            text += u"\r\n"_s + Helper::Indent(Level + 1) + group->Serialize(SerializeOptions, Level + 1);
        return text + u"\r\n"_s + Helper::Indent(Level) + u"</relationshipGroups>"_s;
    } catch (...) {
        // A failure in one group discards the whole text, so callers get either the complete
        // section or an empty string.
        return QString();
    }
}

DeserXMLStatus XMLParentChildCollection::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

} // namespace WXN8_PlanData
