/*
 * Holds the nodes of one outline in list order and by key, and remembers second copies of items
 * met in the plan's XML document. When Add meets a taken key it returns the node already held and
 * has recordDuplicates search the document; the elements found there wait until Execute receives
 * "removeduplicateitems". List and nodes own each other through shared pointers, so "dispose"
 * clears the back references before it drops the list. After that Item and itemByKey give nothing,
 * while Count, Remove, items and ItemByPropertyValue raise.
 */
#include "WXN8_PlanData/outline/OutlineNodes.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanTexts.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.OutlineNodes", OutlineNodes);

namespace {

Q_LOGGING_CATEGORY(lcOutline, "wxn8.plandata.outline")

QString elementNameFor(qint32 nodeType)
{
    switch (nodeType) {
    case nodeChart:
        return u"chartitem"_s;
    case nodeTable:
        return u"tableitem"_s;
    case nodeTopic:
        return u"topicitem"_s;
    default:
        return QString();
    }
}

} // namespace

OutlineNodes::OutlineNodes(QObject* parent) : QObject(parent), m_nodes(std::make_unique<NodeList>()) {}

// Ending without "dispose" leaves the nodes' back references as they are.
OutlineNodes::~OutlineNodes() = default;

void OutlineNodes::Init()
{
    m_nodes = std::make_unique<NodeList>();
}

std::shared_ptr<OutlineNodeItem> OutlineNodes::Add(const QString& ID, const QString& Key)
{
    auto node = std::make_shared<OutlineNodeItem>();
    // lock() gives null instead of throwing when no shared_ptr owns this list; the node then
    // simply has no parent list.
    node->setParentNodes(weak_from_this().lock());
    node->setID(ID);
    // After "dispose" there is no list to append to, so the caller gets a node that no list holds.
    // With a list, a failed append means the key is taken.
    if (!m_nodes || m_nodes->tryAppend(node, Key))
        return node;
    // positionOf counts from 1 and at() from 0, hence the minus one.
    std::shared_ptr<OutlineNodeItem> held = m_nodes->at(m_nodes->positionOf(Key) - 1);
    // The new node is dropped; it must not keep this list alive.
    node->setParentNodes(nullptr);
    recordDuplicates(*held, Key);
    return held;
}

void OutlineNodes::reserve(qsizetype size)
{
    if (m_nodes)
        m_nodes->reserve(size);
}

std::shared_ptr<OutlineNodeItem> OutlineNodes::itemByKey(const QString& key) const
{
    // Misses are common while an outline is built: they are answered without raising.
    const qsizetype position = m_nodes ? m_nodes->positionOf(key) : 0;
    return position > 0 ? m_nodes->at(position - 1) : nullptr;
}

std::shared_ptr<OutlineNodeItem> OutlineNodes::Item(const QVariant& vntIndexKey) const
{
    if (!m_nodes)
        return nullptr;
    // A string is taken as a key, even one like "3", and a miss costs no exception. Other variants
    // go to the collection, whose raise is turned into nothing.
    if (vntIndexKey.metaType() == QMetaType::fromType<QString>())
        return itemByKey(vntIndexKey.toString());
    try {
        return m_nodes->item(vntIndexKey);
    } catch (const com::ComError&) {
        return nullptr;
    }
}

std::shared_ptr<OutlineNodeItem> OutlineNodes::ItemByPropertyValue(const QString& prop, const QString& propvalue) const
{
    if (!m_nodes || m_nodes->isEmpty())
        throw com::ComError(com::ComError::ObjectErrorBase, QString(), QString());
    for (const auto& node : *m_nodes) {
        // The property is looked up by name at run time and compared as text, so a qint32 of 3
        // matches "3". Only the node's side is trimmed; propvalue is compared as given, case
        // included.
        const QString text = Helper::TrimNull(com::CStr(com::Dispatch::get(node.get(), prop)));
        if (text == propvalue)
            return node;
    }
    return nullptr;
}

qint32 OutlineNodes::Count() const
{
    if (!m_nodes)
        com::raise(com::ComError::ObjectVariableNotSet);
    return qint32(m_nodes->count());
}

void OutlineNodes::Remove(const QVariant& vntIndexKey)
{
    if (!m_nodes)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_nodes->remove(vntIndexKey);
}

QList<std::shared_ptr<OutlineNodeItem>> OutlineNodes::items() const
{
    if (!m_nodes)
        com::raise(com::ComError::ObjectVariableNotSet);
    return m_nodes->items();
}

QVariant OutlineNodes::Execute(const QString& Action, const QVariant& /*Args*/)
{
    const QString action = Action.toLower();
    if (action == u"cancel"_s) {
        // Only sets a flag, which Serialize reads and clears before each node it writes.
        m_cancel = true;
    } else if (action == u"removeduplicateitems"_s) {
        for (platform::xml::XmlNode& element : m_duplicates.value_or(QList<platform::xml::XmlNode>())) {
            platform::xml::XmlNode holder = element.parentNode();
            // An element can be recorded twice when the same key collides again. Its first removal
            // leaves it without a parent, so the second entry is skipped here.
            if (holder.isNull())
                continue;
            const QString id = element.attribute(u"id"_s);
            try {
                holder.removeChild(element);
                qCInfo(lcOutline).noquote() << PlanTexts::text(u"secondcopyremoved"_s, u"Removed a second copy of plan item %1"_s, {id});
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"OutlineNodes::Execute"_s);
            }
        }
        m_duplicates.reset();
    } else if (action == u"dispose"_s) {
        dispose();
    }
    return QVariant();
}

void OutlineNodes::Save(const std::shared_ptr<OutlineNodeItem>& Item, const QString& Key)
{
    if (!m_nodes || !Item)
        return;
    const QString key = Key.isEmpty() ? Item->ID() : Key;
    // The old entry goes first because add refuses a taken key; adding afterwards is also what
    // moves the node to the end. A different node held under this key is dropped from the list.
    if (m_nodes->contains(key))
        m_nodes->remove(key);
    try {
        m_nodes->add(Item, key.isEmpty() ? QVariant() : QVariant(key));
    } catch (const com::ComError&) {
    }
}

bool OutlineNodes::takeCancel()
{
    const bool cancel = m_cancel;
    m_cancel = false;
    return cancel;
}

void OutlineNodes::recordDuplicates(const OutlineNodeItem& held, const QString& key)
{
    try {
        if (!m_parent || !m_parent->Parent()
            || m_parent->Parent()->PlanDataStorage().toUpper() != u"XML"_s)
            return;
        if (!m_duplicates)
            m_duplicates.emplace();
        // The held node's type selects the element name to search for; types other than chart,
        // table and topic have none and end the search.
        const QString name = elementNameFor(held.NodeType());
        if (name.isEmpty())
            return;
        const platform::xml::XmlNode root = planDocumentElement();
        if (root.isNull())
            return;
        // The key is bound as a variable, never pasted into the expression.
        const platform::xml::XmlNodeList found =
            root.selectNodes(u"//"_s + name + u"[@id = $key]"_s, QVariantMap{{u"key"_s, key}});
        // Index 0 is left out, so the first element in the document survives. With three matches
        // the third and then the second are recorded.
        for (qsizetype i = found.size() - 1; i >= 1; --i)
            m_duplicates->append(found.item(i));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"OutlineNodes::recordDuplicates"_s);
    }
}

platform::xml::XmlNode OutlineNodes::planDocumentElement() const
{
    // Uses the outline and its plan unchecked: recordDuplicates has to test both before it calls
    // this.
    const std::shared_ptr<IData> data = m_parent->Parent()->Data();
    if (!data)
        return platform::xml::XmlNode();
    return data->Execute(u"getdocumentelement"_s).value<platform::xml::XmlNode>();
}

void OutlineNodes::dispose()
{
    if (m_nodes) {
        // The caller needs its own shared_ptr to this list, since clearing the last back reference
        // would otherwise destroy the list inside this loop.
        for (const auto& node : *m_nodes)
            node->setParentNodes(nullptr);
    }
    m_nodes.reset();
    m_duplicates.reset();
}

} // namespace WXN8_PlanData
