/*
 * Keeps the plan strings of one container element and lends the current one the help it needs to
 * write and read its children. Lookups, additions and saves pass through `setCurrent`, which moves
 * the signal connections from the previous item to the new one. Serializing and loading run on the
 * loops of the base class and call back into `ItemByIndex`, `Add` and `Save`. `Init` has to come
 * before any access to items, since it binds the container and sets the node type used for
 * relationships.
 */
#include "WXN8_PlanData/store/XMLOtherPlanElements.h"

#include "WXN8_PlanData/items/ItemChildrenText.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/plan/Helper.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLOtherPlanElements::XMLOtherPlanElements()
{
    answerNewObjects([this] { return newItem(); });
    stampSavesAsStoreSays();
}

XMLOtherPlanElements::~XMLOtherPlanElements()
{
    // A caller may hold the current item longer than this collection lives. Its handlers capture
    // `this`, so they are cut off before the members go.
    setCurrent(nullptr);
}

void XMLOtherPlanElements::Init(IData* oData,
                                const platform::xml::XmlNode& oXMLDocumentElement,
                                qint32 PlanType,
                                NodeTypeEnum NodeType,
                                const QString& ContainerName,
                                const QString& ItemElementName)
{
    m_nodeType = NodeType;
    // A container `coverpage` is searched for as `//coverpage`, which matches at any depth.
    // Binding comes before `startItems` because `newItem` passes on the picture folder that
    // `bindItems` takes from the store.
    bindItems(oData, oXMLDocumentElement, PlanType, u"//"_s + ContainerName, ContainerName, ItemElementName);
    startItems();
}

std::shared_ptr<IXMLObjectLoad> XMLOtherPlanElements::newItem()
{
    auto page = std::make_shared<PlanStringItem>();
    page->setPictureFolder(m_pictureFolder);
    // Making an object also makes it current, so its child signals are answered from the start.
    return setCurrent(page);
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::setCurrent(const std::shared_ptr<IXMLObjectLoad>& item)
{
    auto page = std::dynamic_pointer_cast<PlanStringItem>(item);
    // Stops a repeated lookup of the same object from connecting the handlers twice, which would
    // run them twice for one signal.
    if (page == m_currItem)
        return page;
    // The handlers work on `m_currItem`, not on the item that emitted. A former item left
    // connected would therefore have its children answered in the name of the current one.
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    // An object that is not a `PlanStringItem`, or null, clears the current item.
    m_currItem = page;
    if (!m_currItem)
        return page;
    QObject::connect(m_currItem.get(),
                     &PlanStringItem::SerializeChildren,
                     &m_items,
                     [this](const QString& id, QString& sXML, qint16 Level) {
                         // The text goes back to the item through the reference parameter `sXML`.
                         sXML = ItemChildrenText::answerSerialize(m_store, m_currItem.get(), id, Level);
                     });
    QObject::connect(
        m_currItem.get(), &PlanStringItem::DerializeChildren, &m_items, [this](const QString& id, const QString& sXML) {
            ItemChildrenText::answerDeserialize(m_store, m_currItem.get(), id, sXML, false);
        });
    return page;
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::typed(const std::shared_ptr<IXMLObjectLoad>& item)
{
    const std::shared_ptr<PlanStringItem> page = setCurrent(item);
    // Set after the item is read, so the type derived from the section name replaces whatever the
    // element gave.
    if (page)
        page->setTypeID(qint16(Helper::NodeTypeFromName(m_sectionName)));
    return page;
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::Item(const QVariant& Key)
{
    return typed(m_items.Item(Key));
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::ItemByIndex(qint32 Index)
{
    return typed(m_items.ItemByIndex(Index));
}

qint32 XMLOtherPlanElements::Count()
{
    return m_items.Count();
}

bool XMLOtherPlanElements::Exists(const QString& /*Key*/)
{
    return false;
}

QString XMLOtherPlanElements::Serialize(qint32 SerializeOptions, qint16 Level, const QString& /*RootTagName*/)
{
    // The whole-plan text names the miscellaneous elements `miscplanelements`, not after their section.
    const QString name = m_nodeType == nodeOther ? u"miscplanelements"_s : m_sectionName;
    return sectionText(name, Level, OnItemError::Skip, true, [&](qint32 index) {
        // Reading through `ItemByIndex` makes the item current first, so `SerializeChildren`
        // emitted while it writes is answered for the right item. The error raised for a null item
        // is caught by `sectionText`, which leaves that item out.
        const std::shared_ptr<PlanStringItem> item = ItemByIndex(index);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        return item->Serialize(SerializeOptions, qint16(Level + 1), u"planstringitem"_s);
    });
}

DeserXMLStatus XMLOtherPlanElements::Deserialize(const QVariant& SerialData)
{
    loadItems(SerialData, false, [this](const XmlNode& page) {
        // The empty parent key makes `setRelationship` return at once, so loading records no
        // parent here. `Add` also connects the item before `Deserialize` runs, which lets the item
        // pass on its children's text; `Save` then stores the filled item.
        std::shared_ptr<PlanStringItem> item = Add(page.attribute(u"id"_s), QString(), QString(), false);
        item->Deserialize(QVariant::fromValue(page));
        Save(item);
    });
    return dxmlFailed;
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::Add(const QVariant& Key,
                                                          const QVariant& ParentKey,
                                                          const QVariant& Order,
                                                          bool RemoveRelationships)
{
    markDirty();
    const std::shared_ptr<PlanStringItem> item = setCurrent(m_items.AddNew(Key, 0));
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The id is taken from the new item and not from `Key`, so the relationship names the item as
    // the collection made it.
    setRelationship(m_nodeType, item->ID(), ParentKey, Order, RemoveRelationships);
    return item;
}

void XMLOtherPlanElements::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLOtherPlanElements::RemoveAllData()
{
    removeItemsFromLast([this](qint32 n) { return ItemByIndex(n); });
}

QVariant XMLOtherPlanElements::NewEnum()
{
    return QVariant();
}

std::shared_ptr<SyncItem> XMLOtherPlanElements::Sync()
{
    return nullptr;
}

void XMLOtherPlanElements::Save(std::shared_ptr<PlanStringItem>& Item)
{
    markDirty();
    // Made current before the write, so that child signals emitted during the save find their
    // handlers connected.
    setCurrent(Item);
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_items.Save(Item->ID(), Item);
}

QString XMLOtherPlanElements::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

} // namespace WXN8_PlanData
