/*
 * Builds the set of relationship groups from a plan document and keeps the group objects and their
 * XML elements in step. `Init` has to run first: it sets the store, the plan type and the element
 * that holds the groups, which the other methods then share. From there a group is found by id or
 * position, added, removed, written out as text or filled from other XML. XML errors raised as
 * `ComError` are logged in the method that meets them, which then carries on or gives an empty
 * result.
 */
#include "WXN8_PlanData/relationships/XMLParentChildCollection.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanTexts.h"
#include "WXN8_PlanData/plan/UiHooks.h"
#include "WXN8_PlanData/relationships/XMLParentChild.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"


using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLParentChildCollection::XMLParentChildCollection() = default;

XMLParentChildCollection::~XMLParentChildCollection() = default;

// Can be called again, since the old groups are dropped before the document is read. When
// `relationshipGroups` exists its children decide the groups; otherwise one `relationships`
// element becomes the group "main". In that second case `m_groupsElement` stays null, which makes
// `Add` return null and `Remove` leave the document alone.
void XMLParentChildCollection::Init(IData* oData, const XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    m_store = oData;
    m_planType = PlanType;
    m_groups.clear();
    try {
        m_groupsElement = oXMLDocumentElement.selectSingleNode(u"//relationshipGroups"_s);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChildCollection::Init"_s);
        m_groupsElement = XmlNode();
    }
    if (!m_groupsElement.isNull()) {
        for (XmlNode child = m_groupsElement.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement() || child.nodeName() != u"relationships"_s)
                continue;
            // The error is caught per child, so one element that fails does not keep the following
            // ones from becoming groups.
            try {
                // Must give the same id that `InitFromElement` gives, because `addGroup` stores
                // the group under its own `ID()`. With two children lacking an `id`, the first
                // becomes "unknown" and the second is passed over.
                const QString id = child.hasAttribute(u"id"_s) ? child.attribute(u"id"_s) : u"unknown"_s;
                // A later element with an id already used stays in the document, outside the groups.
                if (!m_groups.contains(id))
                    addGroup(child);
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"XMLParentChildCollection::Init"_s);
            }
        }
        // An existing `relationshipGroups` settles the matter even when it yields no group; a lone
        // `relationships` element is then not looked for.
        return;
    }
    try {
        XmlNode lone = oXMLDocumentElement.selectSingleNode(u"//relationships"_s);
        if (lone.isNull()) {
            // Neither element: the section is created empty at the end of the root, as for any missing section.
            XmlNode root = oXMLDocumentElement;
            lone = root.appendChild(root.ownerDocument().createElement(u"relationships"_s));
        }
        // Has to come before `addGroup`, which reads the id from the element; without it the group
        // could be stored as "unknown". An id already on the element is replaced.
        lone.setAttribute(u"id"_s, u"main"_s);
        addGroup(lone);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChildCollection::Init"_s);
    }
}

// The group is bound to its element before it is stored, since its `ID()` is the key. Callers
// check beforehand that the id is not taken.
std::shared_ptr<XMLParentChild> XMLParentChildCollection::addGroup(const XmlNode& element)
{
    auto group = std::make_shared<XMLParentChild>();
    group->InitFromElement(m_store, element, m_planType);
    m_groups.add(group, group->ID());
    return group;
}

// Returns null when the id is already used, so an existing group is not handed back; use `Item`
// for that.
std::shared_ptr<IParentChild> XMLParentChildCollection::Add(const QString& Key)
{
    try {
        if (m_groupsElement.isNull() || m_groups.contains(Key))
            return nullptr;
        // The key is escaped because it becomes part of XML text: a quote in it would otherwise
        // end the attribute early.
        const XmlNode parsed = Helper::GetXMLElement(
            QString(u"<relationships id=\""_s + platform::xml::escapeAttribute(Key) + u"\"/>"_s), u"relationships"_s);
        if (parsed.isNull())
            return nullptr;
        // The group is bound to the node that `appendChild` returns, so its later edits reach the
        // plan document.
        const XmlNode element = m_groupsElement.appendChild(parsed);
        if (m_store)
            m_store->setIsDirty(true);
        return addGroup(element);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChildCollection::Add"_s);
        return nullptr;
    }
}

std::shared_ptr<IParentChild> XMLParentChildCollection::Item(const QVariant& Key)
{
    // The variant's type chooses the lookup: the number 2 means the second group, while the string
    // "2" means the group whose id is "2".
    const QMetaType type = Key.metaType();
    if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<qint16>() ||
        type == QMetaType::fromType<qint64>() || type == QMetaType::fromType<double>())
        return ItemByIndex(Key.toInt());
    const QString key = Key.toString();
    return m_groups.contains(key) ? m_groups.item(key) : nullptr;
}

std::shared_ptr<IParentChild> XMLParentChildCollection::ItemByIndex(qint32 Index)
{
    // Positions start at 1 and the collection's at 0: with three groups, 1 to 3 map to 0 to 2, and
    // 0 or 4 gives null.
    if (Index < 1 || Index > m_groups.count())
        return nullptr;
    return m_groups.at(Index - 1);
}

qint32 XMLParentChildCollection::Count()
{
    return qint32(m_groups.count());
}

// The key is taken as an id even when it is a number, unlike in `Item`. An unknown id changes
// nothing.
void XMLParentChildCollection::Remove(const QVariant& Key)
{
    const QString key = Key.toString();
    try {
        if (!m_groupsElement.isNull()) {
            const XmlNode element = m_groupsElement.findChildById(key, u"relationships"_s);
            if (!element.isNull()) {
                m_groupsElement.removeChild(element);
                if (m_store)
                    m_store->setIsDirty(true);
            }
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChildCollection::Remove"_s);
    }
    // Kept apart from the document step, so the group object is dropped even if removing its
    // element failed.
    try {
        if (m_groups.contains(key))
            m_groups.remove(key);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChildCollection::Remove"_s);
    }
}

void XMLParentChildCollection::RemoveAllData()
{
    // Not implemented by any store: the user is told, nothing is removed.
    UiHooks::showMessage(PlanTexts::text(u"removeallgroups"_s, u"IParentChildCollection_RemoveAllData not implemented"_s));
}

QVariant XMLParentChildCollection::NewEnum()
{
    QVariantList groups;
    // Each entry is cast to the interface pointer first, as a `QVariant` keeps the exact type:
    // readers must ask for `std::shared_ptr<IParentChild>`.
    for (const auto& group : m_groups)
        groups.append(QVariant::fromValue(std::static_pointer_cast<IParentChild>(group)));
    return groups;
}

// The text starts with a line break, and groups sit one level deeper than the wrapper: at level 1
// they are written at level 2. With no groups the opening and closing tags remain; on an error the
// result is empty, not partial.
QString XMLParentChildCollection::Serialize(qint32 SerializeOptions, qint16 Level)
{
    try {
        QString text = u"\r\n"_s + Helper::Indent(Level) + u"<relationshipGroups>"_s;
        for (const auto& group : m_groups)
            text += u"\r\n"_s + Helper::Indent(Level + 1) + group->Serialize(SerializeOptions, Level + 1);
        return text + u"\r\n"_s + Helper::Indent(Level) + u"</relationshipGroups>"_s;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChildCollection::Serialize"_s);
        return QString();
    }
}

// Merges by id: a group already present is given the matching element, a new id is added first,
// and groups the data does not name are left as they are.
DeserXMLStatus XMLParentChildCollection::Deserialize(const QVariant& SerialData)
{
    try {
        const XmlNode element = Helper::GetXMLElement(SerialData, QString());
        if (element.isNull())
            return dxmlFailed;
        // The elements are gathered before any group changes, so edits made while loading cannot
        // disturb the walk over siblings.
        QList<XmlNode> groups;
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == u"relationships"_s)
                groups.append(child);
        }
        for (const XmlNode& child : std::as_const(groups)) {
            try {
                if (!child.hasAttribute(u"id"_s))
                    continue;
                const QString id = child.attribute(u"id"_s);
                // The id is passed as a string, so "2" is matched as an id and not as a position.
                std::shared_ptr<IParentChild> group = Item(id);
                if (!group)
                    group = Add(id);
                // Still null when `Add` could not create the group, for instance when there is no
                // `relationshipGroups` element; that element is then skipped.
                if (group)
                    group->Deserialize(QVariant::fromValue(child));
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"XMLParentChildCollection::Deserialize"_s);
            }
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLParentChildCollection::Deserialize"_s);
    }
    return dxmlFailed;
}

} // namespace WXN8_PlanData
