/*
 * Manages the PlanStringItem objects of one plan section, whose node type, container name and
 * element name are chosen in Init. m_items works on the XML and asks this class, through a signal,
 * for each new object. One item at a time is current, and only that one has its child signals
 * connected here, which lets its children be written and read through the store. Fetching, adding
 * or saving an item makes it current, so Serialize and Deserialize finish one item before they go
 * on to the next.
 */
#include "WXN8_PlanData/XMLOtherPlanElements.h"

#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/IData.h"
#include "WXN8_PlanData/IPlanProgressBar.h"
#include "WXN8_PlanData/IParentChild.h"
#include "WXN8_PlanData/ItemChildrenText.h"
#include "WXN8_PlanData/PlanPictureFolder.h"
#include "WXN8_PlanData/PlanStringItem.h"
#include "WXN8_PlanData/XMLData.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLOtherPlanElements::XMLOtherPlanElements()
{
    // Answers a request from m_items by filling the object reference. The new item gets the
    // picture folder and becomes current before it is handed over, so its child signals are
    // already connected. The folder is read when the signal fires, so the value set in Init is
    // used.
    QObject::connect(&m_items, &MovingCollectionXML::GetNewObject, &m_items, [this](auto& object) {
        auto item = std::make_shared<PlanStringItem>();
        item->setPictureFolder(m_pictureFolder);
        setCurrent(item);
        object = item;
    });
    QObject::connect(&m_items, &MovingCollectionXML::UseAutoLastModified, &m_items, [this](bool& use) {
        // Without a store the answer is false.
        use = m_store ? m_store->UseAutoLastModified() : false;
    });
}

XMLOtherPlanElements::~XMLOtherPlanElements()
{
    // Callers may still share the current item after this object is gone. Its handlers capture
    // this, so they are disconnected here.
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
    // Taken before any item is made below, because each new item is given the folder at creation.
    if (auto* store = dynamic_cast<XMLData*>(oData))
        m_pictureFolder = store->pictureFolder();
    auto first = std::make_shared<PlanStringItem>();
    first->setPictureFolder(m_pictureFolder);
    setCurrent(first);
    bindSection(oData, oXMLDocumentElement, PlanType, u"//"_s + ContainerName, ContainerName, ItemElementName);
    m_items.InitNewItem(m_currItem);
}

void XMLOtherPlanElements::setCurrent(const std::shared_ptr<IXMLObjectLoad>& item)
{
    auto page = std::dynamic_pointer_cast<PlanStringItem>(item);
    // Setting the same item again must stop here. A second round of connects would make every
    // child signal run its handler twice.
    if (page == m_currItem)
        return;
    // Drops all connections from the old item to m_items, whichever signal they belong to. The old
    // item may live on with its other holders but no longer reaches the store from here.
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    m_currItem = page;
    if (!m_currItem)
        return;
    // The handler looks up m_currItem when it runs and does not capture the shared pointer, which
    // would make the item's own connection keep it alive.
    QObject::connect(m_currItem.get(),
                     &PlanStringItem::SerializeChildren,
                     &m_items,
                     [this](const QString& id, QString& sXML, qint16 Level) {
                         try {
                             // Only the current item's ID is looked up in the store. Another ID
                             // gets an empty children element, and a failure gives empty text.
                             sXML = (m_currItem && id == m_currItem->ID())
                                        ? ItemChildrenText::serialize(m_store, id, Level)
                                        : u"<children/>"_s;
                         } catch (...) {
                             sXML.clear();
                         }
                     });
    QObject::connect(
        m_currItem.get(), &PlanStringItem::DerializeChildren, &m_items, [this](const QString& id, const QString& sXML) {
            try {
                // Child data for another ID is ignored, and a failure is swallowed so that loading
                // the item itself can go on.
                if (m_currItem && id == m_currItem->ID())
                    ItemChildrenText::deserialize(m_store, id, sXML);
            } catch (...) {
            }
        });
}

// Common exit for the lookups. It moves the child handlers to the found item and sets its type
// from the section name, not from m_nodeType. A lookup that finds nothing clears the current item.
// After ItemByIndex(1) and then ItemByIndex(2), the first item, if it is a different object, has
// no child handlers left, so finish with one item before fetching another.
std::shared_ptr<PlanStringItem> XMLOtherPlanElements::typed(const std::shared_ptr<IXMLObjectLoad>& item)
{
    auto page = std::dynamic_pointer_cast<PlanStringItem>(item);
    setCurrent(page);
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
    QString text = Helper::Indent(Level) + u'<' + name + u'>';
    // Stays 0 if counting throws, which yields a section without items and skips the division in
    // the loop.
    qint32 count = 0;
    try {
        count = Count();
    } catch (...) {
    }
    auto* progress = dynamic_cast<IPlanProgressBar*>(m_store);
    for (qint32 i = 1; i <= count; ++i) {
        try {
            const auto item = ItemByIndex(i);
            if (item) {
                // Must follow the fetch directly, while this item is current and its child handler
                // is connected. Items sit one level deeper than the section tag.
                const QString itemText = item->Serialize(SerializeOptions, qint16(Level + 1), u"planstringitem"_s);
                text += u"\r\n"_s + itemText;
            }
        } catch (...) {
        }
        try {
            if (progress)
                progress->ProgressBarChange(qint16(std::floor(double(i) / count * 100.0)), 1, u"serialize"_s);
        } catch (...) {
        }
    }
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</"_s + name + u'>';
}

DeserXMLStatus XMLOtherPlanElements::Deserialize(const QVariant& SerialData)
{
    // Both switches are held for the whole load and reset at the end. Each stage has its own
    // catch, so a failure in one does not leave them set.
    m_useNewItem = false;
    const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
    try {
        if (relationships)
            relationships->setDisableSetRelationship(true);
    } catch (...) {
    }
    try {
        const XmlNode element = Helper::GetXMLElement(SerialData, QString());
        // The pages are listed first because Add and Save work on the collection while the loop
        // below runs.
        QList<XmlNode> pages;
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == m_items.KeyField())
                pages.append(child);
        }
        for (const XmlNode& page : pages) {
            try {
                // The parent is an empty string, so Add records no relationship. Add also makes
                // the item current, which the next call needs for its children to be read.
                std::shared_ptr<PlanStringItem> item = Add(page.attribute(u"id"_s), QString(), QString(), false);
                item->Deserialize(QVariant::fromValue(page));
                Save(item);
            } catch (...) {
            }
        }
    } catch (...) {
    }
    m_useNewItem = true;
    try {
        if (relationships)
            relationships->setDisableSetRelationship(false);
    } catch (...) {
    }
    return dxmlFailed;
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::Add(const QVariant& Key,
                                                          const QVariant& ParentKey,
                                                          const QVariant& Order,
                                                          bool RemoveRelationships)
{
    markDirty();
    setCurrent(m_items.AddNew(Key, 0));
    // A local pointer is kept so that the same item is returned even if the relationship call
    // makes another one current.
    const std::shared_ptr<PlanStringItem> item = m_currItem;
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    // Both tests are needed, since a QVariant holding an empty QString is valid and still means no
    // parent.
    if (ParentKey.isValid() && !ParentKey.toString().isEmpty()) {
        const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
        if (!relationships)
            com::raise(com::ComError::ObjectVariableNotSet);
        QVariant parent = ParentKey;
        relationships->SetRelationship(m_nodeType, item->ID(), parent, Order, RemoveRelationships);
    }
    return item;
}

void XMLOtherPlanElements::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLOtherPlanElements::RemoveAllData()
{
    // Counts down so that removals do not shift items still to be visited. Going up through three
    // items, removing the first would turn the second into number 1, and index 2 would skip it.
    for (qint32 n = Count(); n >= 1; --n) {
        const auto item = ItemByIndex(n);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        m_items.RemoveItem(item->ID());
    }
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
    // Runs before the null check, so saving null clears the current item and then raises.
    setCurrent(Item);
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_items.Save(Item->ID(), Item);
}

QString XMLOtherPlanElements::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

QVariant XMLOtherPlanElements::Execute(const QString& Action, const QVariant& Args)
{
    // This comparison is case-sensitive, unlike the one in XMLChartCollection.
    if (Action == u"UseInitNewItem"_s)
        m_useNewItem = com::CBool(Args);
    return QVariant();
}

} // namespace WXN8_PlanData
