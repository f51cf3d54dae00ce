/*
 * Carries the work that item collections share over one XML section: making item objects, settling
 * titles, recording parents, sending change notices, removing items, and turning the section into
 * text and back. A derived class calls `answerNewObjects`, then `bindItems`, then `startItems`,
 * because the first item object is made from what the two earlier calls set up. From then on the
 * helpers reach the entries through `m_items`, the plan-wide choices through `m_store` and the
 * host's events through `ownerPlan`. The loops take callbacks, so the derived class decides how
 * one item is read or written while order, error handling and progress stay here.
 */
#include "WXN8_PlanData/store/XMLItemCollection.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IPlanProgressBar.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

QVariant XMLItemCollection::Execute(const QString& Action, const QVariant& Args)
{
    if (Action == u"UseInitNewItem"_s)
        m_useNewItem = com::CBool(Args);
    return QVariant();
}

void XMLItemCollection::bindItems(IData* store,
                                  const XmlNode& root,
                                  qint32 planType,
                                  const QString& query,
                                  const QString& sectionName,
                                  const QString& keyField)
{
    // A store of another kind leaves `m_pictureFolder` as it was. The folder has to be in place
    // before `startItems`, since an item factory may hand it to the very first object.
    if (auto* plan = dynamic_cast<XMLData*>(store))
        m_pictureFolder = plan->pictureFolder();
    bindSection(store, root, planType, query, sectionName, keyField);
}

// Meant to be called once per collection: a second call would add a second connection, and both
// handlers would then make an object for one request. The handler answers through its reference
// parameter, which is how the new object gets back to the collection that emitted the signal.
void XMLItemCollection::answerNewObjects(std::function<std::shared_ptr<IXMLObjectLoad>()> newItem)
{
    m_newItem = std::move(newItem);
    QObject::connect(&m_items,
                     &MovingCollectionXML::GetNewObject,
                     &m_items,
                     [this](std::shared_ptr<IXMLObjectLoad>& object) { object = m_newItem(); });
}

void XMLItemCollection::startItems()
{
    m_items.InitNewItem(m_newItem ? m_newItem() : nullptr);
}

void XMLItemCollection::stampSavesAsStoreSays()
{
    // The store is looked up when the signal arrives, not when the connection is made, because a
    // constructor may call this before a store is bound. Without a store the answer is false.
    QObject::connect(&m_items, &MovingCollectionXML::UseAutoLastModified, &m_items, [this](bool& use) {
        use = m_store ? m_store->UseAutoLastModified() : false;
    });
}

void XMLItemCollection::forwardPlanComponent(platform::xml::XmlNode& eleItem, qint32& SerializeOptions)
{
    try {
        if (PlanData* plan = ownerPlan())
            plan->RaiseSerializePlanComponent(eleItem, SerializeOptions);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLItemCollection::forwardPlanComponent"_s);
        // A holder's failure leaves the element as the item wrote it.
    }
}

bool XMLItemCollection::acceptTitle(IXMLObjectLoad& item)
{
    if (!m_store || !m_store->UsePreventDuplicateTitles())
        return true;
    // The item's own id goes along with its title. An answer equal to the title means that nothing
    // has to change and the host is not asked.
    QString proposed = m_items.GetUniqueTitle(item.Title(), item.ID());
    if (proposed == item.Title())
        return true;
    bool cancel = false;
    // Without a plan to ask, `cancel` stays false and the unique title is taken as it is. The
    // title changes on the object alone; saving it is left to the caller.
    if (PlanData* plan = m_store->Parent())
        plan->RaiseItemSaveDuplicateTitle(item.ID(), item.Title(), proposed, cancel);
    if (cancel)
        return false;
    item.setTitle(proposed);
    return true;
}

void XMLItemCollection::afterItemChange(const std::shared_ptr<QObject>& item, const QString& action)
{
    PlanData* plan = ownerPlan();
    if (!plan)
        return;
    // A local copy is passed on, so that the caller's pointer stays what it was whatever is done
    // to the argument.
    std::shared_ptr<QObject> object = item;
    plan->AfterItemChange(object, action);
}

void XMLItemCollection::setRelationship(NodeTypeEnum NodeType,
                                        const QString& ID,
                                        const QVariant& ParentKey,
                                        const QVariant& Order,
                                        bool RemoveRelationships)
{
    // An invalid variant and an empty string both mean "no parent" and end here, even without a
    // store. A numeric key of 0 reads as "0" and counts as a parent. Once a key is given, a
    // missing relationship table is an error.
    if (!ParentKey.isValid() || ParentKey.toString().isEmpty())
        return;
    const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
    if (!relationships)
        com::raise(com::ComError::ObjectVariableNotSet);
    QVariant parent = ParentKey;
    relationships->SetRelationship(NodeType, ID, parent, Order, RemoveRelationships);
}

void XMLItemCollection::removeWithNotice(const QVariant& Key)
{
    // Holding the object here keeps it alive for the notice at the end, when its entry can no
    // longer be looked up by key.
    std::shared_ptr<IXMLObjectLoad> removed;
    try {
        removed = m_items.Item(Key);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLItemCollection::removeWithNotice"_s);
    }
    try {
        markDirty();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLItemCollection::removeWithNotice"_s);
    }
    try {
        m_items.RemoveItem(Key);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLItemCollection::removeWithNotice"_s);
    }
    if (removed) {
        try {
            afterItemChange(removed->Myself(), u"remove"_s);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"XMLItemCollection::removeWithNotice"_s);
        }
    }
}

void XMLItemCollection::removeItemsFromLast(const std::function<std::shared_ptr<IXMLObjectLoad>(qint32)>& itemAt)
{
    // Going downwards keeps the indexes still to come valid: with three items the calls are 3, 2,
    // 1, while an upward walk would skip the item that slides into a freed place.
    for (qint32 n = m_items.Count(); n >= 1; --n) {
        const std::shared_ptr<IXMLObjectLoad> item = itemAt(n);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        m_items.RemoveItem(item->ID());
    }
}

QString XMLItemCollection::sectionText(const QString& name,
                                       qint16 Level,
                                       OnItemError onError,
                                       bool reportProgress,
                                       const std::function<QString(qint32)>& itemText)
{
    const bool skip = onError == OnItemError::Skip;
    QString text = Helper::Indent(Level) + u'<' + name + u'>';
    // The count is read once, so `itemText` must not add or remove items while the text is built.
    const qint32 count = m_items.Count();
    const XmlNode section = m_items.XML();
    auto* progress = reportProgress ? dynamic_cast<IPlanProgressBar*>(m_store) : nullptr;
    // Items count from 1 and child nodes from 0, so item 1 is matched with child 0. The line break
    // and the item's text are joined before they are appended, so an item that fails under `Skip`
    // leaves no empty line behind.
    for (qint32 i = 1; i <= count; ++i) {
        try {
            // A comment or other non-element child is no item and writes nothing.
            if (section.isNull() || section.childAt(i - 1).isElement())
                text += u"\r\n"_s + itemText(i);
        } catch (const com::ComError& error) {
            if (!skip)
                throw;
            logIgnoredError(error, u"XMLItemCollection::sectionText"_s);
        }
        try {
            // Percentages are rounded down: of three items the first reports 33, the second 66 and
            // the last 100. With no items the loop does not run, so there is no division by zero.
            if (progress)
                progress->ProgressBarChange(qint16(std::floor(double(i) / count * 100.0)), 1, u"serialize"_s);
        } catch (const com::ComError& error) {
            if (!skip)
                throw;
            logIgnoredError(error, u"XMLItemCollection::sectionText"_s);
        }
    }
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</"_s + name + u'>';
}

void XMLItemCollection::loadItems(const QVariant& SerialData,
                                  bool wrapLoneItem,
                                  const std::function<void(const XmlNode&)>& load)
{
    // Both switches stay set for the whole load and are put back at the end. The catch blocks in
    // between matter for that: a `com::ComError` that escaped would leave new-item use and
    // relationship setting turned off.
    m_useNewItem = false;
    const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
    try {
        if (relationships)
            relationships->setDisableSetRelationship(true);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLItemCollection::loadItems"_s);
    }
    try {
        const QString itemName = m_items.KeyField();
        XmlNode element = Helper::GetXMLElement(SerialData, QString());
        // The walk below looks at children, so a lone item would yield nothing. With section
        // `topics` and item `topic`, `<topic/>` becomes `<topics><topic/></topics>` and is found
        // as a child.
        if (wrapLoneItem && !element.isNull() && element.baseName() == itemName) {
            element = Helper::GetXMLElement(
                QVariant(u'<' + m_sectionName + u'>' + element.xml() + u"</"_s + m_sectionName + u'>'), QString());
        }
        // The elements are gathered before the first `load`, so the walk along siblings cannot be
        // disturbed by items being stored meanwhile.
        QList<XmlNode> elements;
        for (XmlNode child = element.isNull() ? XmlNode() : element.firstChild(); !child.isNull();
             child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == itemName)
                elements.append(child);
        }
        for (const XmlNode& child : elements) {
            try {
                load(child);
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"XMLItemCollection::loadItems"_s);
            }
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLItemCollection::loadItems"_s);
    }
    m_useNewItem = true;
    try {
        if (relationships)
            relationships->setDisableSetRelationship(false);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLItemCollection::loadItems"_s);
    }
}

} // namespace WXN8_PlanData
