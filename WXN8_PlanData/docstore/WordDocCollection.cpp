/*
 * Adds, saves, finds, removes and loads plan items of one node type in a word-processor document,
 * handing the text work to a moving collection picked by the document's storage mode. `init` must
 * run first, since it creates that moving collection. The store is optional: with one, its
 * relationships place and format items and its plan hears of changes; without one, `add` places
 * and styles the item itself. When the store is a `WordDocData`, it also keeps the fields the body
 * does not show and the items the body leaves out.
 */
#include "WXN8_PlanData/docstore/WordDocCollection.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDocBase.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/interfaces/IcolMovingCollection.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QScopeGuard>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

// Titles of items nested deeper than this all share the style "Heading 5".
constexpr int kDeepestHeadingLevel = 5;

} // namespace

WordDocCollection::WordDocCollection() = default;

WordDocCollection::~WordDocCollection() = default;

void WordDocCollection::init(IData* store,
                             const std::shared_ptr<platform::wordproc::WordDocument>& document,
                             const QString& keyPrefix,
                             const QString& initText,
                             NodeTypeEnum nodeType,
                             NewItem newItem)
{
    m_store = store;
    m_document = document;
    m_keyPrefix = keyPrefix;
    m_nodeType = nodeType;
    m_newItem = newItem;
    m_mode = document ? WordDocHelper::GetDocumentStorageMode(*document, WordDocHelper::PlanNamespace()) : QString();
    // The moving collection has to exist before `newItem` is first called: the charts' factory,
    // for one, calls `forwardPlanComponent`, which uses it as the connection's context.
    m_moving = WordDocHelper::CreateMovingCollection(m_mode);
    if (!m_moving)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The new item comes back through the signal's reference argument. Without a receiver object
    // the lambda runs directly within the emit, so the emitter can use the item on its next line.
    // The lambda holds its own copy of `newItem` and goes with the moving collection.
    QObject::connect(m_moving.get(),
                     &IcolMovingCollection::GetNewObject,
                     [newItem](std::shared_ptr<IXMLObjectLoad>& item) { item = newItem(); });
    m_moving->InitCollection(document, keyPrefix, initText, newItem());
    // Items read back take what the store's part keeps of them besides their title and body.
    auto* data = dynamic_cast<WordDocData*>(store);
    // The callback is set only when both casts succeed. It holds the bare store pointer, so the
    // store must live as long as items are read through this collection.
    auto* form = dynamic_cast<MovingCollectionWordDocBase*>(m_moving.get());
    if (data && form)
        form->setKeptFields([data](const QString& key) { return data->itemFieldsXml(key); });
}

void WordDocCollection::markDirty()
{
    m_dirty = true;
    if (m_store)
        m_store->setIsDirty(true);
}

void WordDocCollection::notify(const std::shared_ptr<IXMLObjectLoad>& item, const QString& action) const
{
    // Without a store or plan nobody is told. A null item is still announced, with a null object,
    // as happens when `remove` could not read the item.
    PlanData* plan = m_store ? m_store->Parent() : nullptr;
    if (!plan)
        return;
    std::shared_ptr<QObject> object = item ? item->Myself() : nullptr;
    plan->AfterItemChange(object, action);
}

std::shared_ptr<IXMLObjectLoad> WordDocCollection::add(QVariant Key,
                                                       const QVariant& ParentKey,
                                                       const QVariant& Order,
                                                       const std::function<void(IXMLObjectLoad&)>& prepare)
{
    markDirty();
    // The key is settled before the item is made, so that the item and its place in the outline
    // carry the same one.
    if (Key.toString().isEmpty())
        Key = Helper::NewItemID();
    std::shared_ptr<IXMLObjectLoad> item;
    emit m_moving->GetNewObject(item);
    item->setID(Key.toString());
    if (prepare)
        prepare(*item);
    const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
    // The store's relationships do the placing when there are any; the collection must not call
    // `AddNew` itself then.
    if (relationships) {
        QVariant parent = ParentKey;
        relationships->SetRelationship(m_nodeType, Key, parent, Order, false);
    } else {
        // Used on its own, the collection places the item itself; a title is a heading one level below its
        // parent's.
        QVariant order = Order;
        m_moving->AddNew(Key, m_keyPrefix, ParentKey, &order);
        int level = 1;
        // An outline level of 3 gives "Heading 3", a level of 7 is held to "Heading 5", and an
        // item without a parent gets "Heading 1".
        if (!ParentKey.toString().isEmpty())
            level = qMin(kDeepestHeadingLevel,
                         int(m_moving->GetOutlineLevel(m_keyPrefix, Key.toString(), ParentKey.toString())));
        m_moving->ApplyStyle(Key, u"WxnTitle"_s, u"Heading "_s + QString::number(level));
    }
    notify(item, u"add"_s);
    return item;
}

void WordDocCollection::save(const std::shared_ptr<IXMLObjectLoad>& item, const QString& parentKey, bool notifyPlan)
{
    markDirty();
    if (!item)
        return;
    // The layout is fetched anew for each save and set before the write, so one set by
    // `writePublished` holds only for the saves made within it.
    if (auto* form = dynamic_cast<MovingCollectionWordDocBase*>(m_moving.get()))
        form->setPublishedLayout(WordDocData::publishedLayoutOf(m_store));
    m_moving->Save(item->ID(), item);
    // Text first, then the kept fields, then the formatting, which works on the text just written;
    // the plan is told last, when all of it is in place.
    keepFields(*item);
    if (const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr) {
        QVariant parent = parentKey;
        relationships->SetFormatting(m_nodeType, item->ID(), parent);
    }
    if (notifyPlan)
        notify(item, u"save"_s);
}

void WordDocCollection::keepFields(IXMLObjectLoad& item) const
{
    if (auto* data = dynamic_cast<WordDocData*>(m_store))
        data->keepItemFields(item);
}

namespace {

template <class Item> void forwardComponent(Item& item, QObject* context, IData* store)
{
    // The moving collection is the context object, so the connection ends with it, and an item
    // that outlives the collection no longer calls through the borrowed store pointer.
    QObject::connect(&item, &Item::SerializePlanComponent, context, [store](XmlNode& element, qint32& options) {
        try {
            if (PlanData* plan = store ? store->Parent() : nullptr)
                plan->RaiseSerializePlanComponent(element, options);
        } catch (const com::ComError& error) {
            // A holder's failure leaves the element as the item wrote it.
            logIgnoredError(error, u"WordDocCollection::forwardPlanComponent"_s);
        }
    });
}

} // namespace

void WordDocCollection::forwardPlanComponent(TableItem& item) const
{
    forwardComponent(item, m_moving.get(), m_store);
}

void WordDocCollection::forwardPlanComponent(ChartItem& item) const
{
    forwardComponent(item, m_moving.get(), m_store);
}

void WordDocCollection::remove(const QVariant& Key)
{
    // The item is read before its text goes, so that the plan can still be handed it afterwards. A
    // failure here or in the removal is logged and the rest goes on: the store forgets the item
    // and the plan is told all the same.
    std::shared_ptr<IXMLObjectLoad> item;
    try {
        item = m_moving->Item(Key, QString());
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocCollection::remove"_s);
    }
    markDirty();
    try {
        m_moving->RemoveItem(Key);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocCollection::remove"_s);
    }
    if (auto* data = dynamic_cast<WordDocData*>(m_store))
        data->forgetItem(Key.toString());
    notify(item, u"remove"_s);
}

namespace {

/** Whether an element the part keeps of a left-out item is of the collection's kind. */
bool ofKind(const XmlNode& element, NodeTypeEnum type)
{
    const QString name = element.nodeName();
    // Tree charts and plan strings each stand for two node types under one element name, so only
    // the `type` child tells them apart: an org chart collection refuses a `treechartitem` whose
    // type is the pyramid's. A missing or unreadable type counts as 0.
    const qint32 typeID = element.selectSingleNode(u"./type"_s).text().toInt();
    switch (type) {
    case nodeTopic:
        return name == u"topicitem"_s;
    case nodeTable:
        return name == u"tableitem"_s;
    case nodeChart:
        return name == u"chartitem"_s;
    case nodeOrgChart:
    case nodeStrategyPyramid:
        return name == u"treechartitem"_s && typeID == type;
    case nodeCoverPage:
    case nodeLegalPage:
        return name == u"planstringitem"_s && typeID == type;
    default:
        return false;
    }
}

} // namespace

std::shared_ptr<IXMLObjectLoad> WordDocCollection::item(const QVariant& Key, const QString& keyPrefix) const
{
    // The body comes first; the store's left-out copy is used only when the body gives nothing.
    if (auto found = m_moving->Item(Key, keyPrefix))
        return found;
    auto* data = dynamic_cast<WordDocData*>(m_store);
    const XmlNode element = data ? data->leftOutItem(Key.toString()) : XmlNode();
    if (element.isNull() || !ofKind(element, m_nodeType) || !m_newItem)
        return nullptr;
    // The collection's own factory makes the item, so it has the same connections as one read from
    // the body. Nothing is cached: each call builds the item again from the stored element.
    std::shared_ptr<IXMLObjectLoad> left = m_newItem();
    if (left)
        left->Deserialize(element.xml());
    return left;
}

bool WordDocCollection::keptLeftOut(const std::shared_ptr<IXMLObjectLoad>& item)
{
    auto* data = dynamic_cast<WordDocData*>(m_store);
    // Only the part after the last dot counts: "appendix.X1" is looked up as "X1", and an id
    // without a dot stays whole.
    const QString id = item ? item->ID().section(u'.', -1) : QString();
    // False tells the caller to save in the usual way. That holds while the store is arranging,
    // when the body has the item, and when the store keeps no left-out copy of it.
    if (!data || id.isEmpty() || data->isArranging() || data->bodyHolds(id) || data->leftOutItem(id).isNull())
        return false;
    // These steps stand in for `save`, without touching the body; on true the caller must not save
    // the item again.
    markDirty();
    data->keepLeftOut(*item);
    notify(item, u"save"_s);
    return true;
}

std::shared_ptr<IXMLObjectLoad> WordDocCollection::itemByIndex(qint32 Index) const
{
    return m_moving->ItemByIndex(Index);
}

qint32 WordDocCollection::count() const
{
    return m_moving->Count();
}

void WordDocCollection::writePublished(const QString& tableStyle, const std::function<void()>& write) const
{
    auto* data = dynamic_cast<WordDocData*>(m_store);
    // With a layout already set, the outer call's stays in force, `tableStyle` is not used, and
    // clearing is left to the outer call.
    if (!data || data->publishedLayout()) {
        write();
        return;
    }
    data->setPublishedLayout(PublishedLayout{tableStyle});
    // The guard clears the layout even when `write` throws. Clearing is the same as restoring, as
    // this point is reached only when none was set.
    const auto asBefore = qScopeGuard([data] { data->setPublishedLayout(std::nullopt); });
    write();
}

void WordDocCollection::setPlacingDisabled(bool disabled) const
{
    if (!m_store)
        return;
    // A failure is only logged, so that loading goes on even if placing could not be switched.
    try {
        if (const std::shared_ptr<IParentChild> relationships = m_store->ParentChild())
            relationships->setDisableSetRelationship(disabled);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocCollection::setPlacingDisabled"_s);
    }
}

void WordDocCollection::deserialize(const QVariant& SerialData,
                                    const QString& itemName,
                                    const QString& wrapperName,
                                    const std::function<void(const QString& id, const QVariant& element)>& load)
{
    // `SetRelationship` is disabled while the items load and is enabled again at the end.
    setPlacingDisabled(true);
    XmlNode element;
    try {
        // If the data cannot be read, the element stays null, no item is loaded, and placing is
        // still enabled again below.
        element = Helper::GetXMLElement(SerialData, QString());
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocCollection::deserialize"_s);
    }
    if (!element.isNull()) {
        // The search below looks only at children, so a lone item needs a parent: `chartitem` with
        // wrapper `charts` becomes a `charts` element holding that one item. With an empty wrapper
        // name a lone item is not wrapped.
        if (!wrapperName.isEmpty() && element.baseName() == itemName) {
            element = Helper::GetXMLElement(
                QString(u'<' + wrapperName + u'>' + element.xml() + u"</"_s + wrapperName + u'>'), QString());
        }
        for (const XmlNode& child : element.selectNodes(u"./"_s + itemName)) {
            // Each item has its own catch, so one that fails is logged and those after it still
            // load.
            try {
                load(child.attribute(u"id"_s), QVariant::fromValue(child));
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"WordDocCollection::deserialize"_s);
            }
        }
    }
    setPlacingDisabled(false);
}

} // namespace WXN8_PlanData
