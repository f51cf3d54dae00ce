/*
 * Keeps task statuses as `taskitem` elements under the `tasks` section. m_items asks for blank
 * items through its GetNewObject signal, which the constructor answers with a TaskStatusItem, and
 * current() narrows what comes back and remembers it in m_current. Add stores the new status at
 * once, so a caller needs Save just for later changes. Serialize and GetAllTaskStatuses walk the
 * items by 1-based position, which moves m_current along with them.
 */
#include "WXN8_PlanData/XMLStatuses.h"

#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/IData.h"
#include "WXN8_PlanData/IPlanProgressBar.h"
#include "WXN8_PlanData/TaskStatusItem.h"

#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"

#include <QtCore/QList>

#include <limits>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLStatuses::XMLStatuses()
{
    // The handler fills the reference that the signal carries, so the emitter finds the new object
    // there when the emit returns. With m_items as context, the connection ends when m_items does.
    QObject::connect(&m_items, &MovingCollectionXML::GetNewObject, &m_items,
                     [](std::shared_ptr<IXMLObjectLoad>& object) { object = std::make_shared<TaskStatusItem>(); });
}

XMLStatuses::~XMLStatuses()
{
    m_current.reset();
}

void XMLStatuses::Init(IData* oData, const XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//tasks"_s, u"tasks"_s, u"taskitem"_s);
    m_current = std::make_shared<TaskStatusItem>();
    m_items.InitNewItem(m_current);
}

std::shared_ptr<TaskStatusItem> XMLStatuses::current(const std::shared_ptr<IXMLObjectLoad>& answer)
{
    // The cast turns a null answer or a foreign type into null; m_current then stays on the last
    // valid item.
    auto item = std::dynamic_pointer_cast<TaskStatusItem>(answer);
    if (item)
        m_current = item;
    return item;
}

std::shared_ptr<TaskStatusItem> XMLStatuses::Add(const QVariant& ID, TaskStatusEnum Status)
{
    markDirty();
    auto item = current(m_items.AddNew(ID, 0));
    // Without a TaskStatusItem there is nothing to put the status on, so Add raises and never
    // returns null.
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    item->Status = Status;
    Save(item);
    return item;
}

std::shared_ptr<TaskStatusItem> XMLStatuses::Item(const QVariant& vntIndexKey)
{
    return current(m_items.Item(vntIndexKey));
}

std::shared_ptr<TaskStatusItem> XMLStatuses::ItemByIndex(qint32 Index)
{
    return current(m_items.ItemByIndex(Index));
}

std::shared_ptr<TaskStatusItem> XMLStatuses::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    return current(m_items.ItemByPropertyValue(prop, propvalue));
}

qint32 XMLStatuses::Count()
{
    return m_items.Count();
}

void XMLStatuses::Save(const std::shared_ptr<TaskStatusItem>& Item)
{
    markDirty();
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_current = Item;
    // Filed under the item's own id, so an id changed before the call decides where it is stored.
    m_items.Save(Item->ID(), Item);
}

void XMLStatuses::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLStatuses::RemoveAllData()
{
    markDirty();
    // Counting down keeps the lower positions valid after each removal.
    for (qint32 n = Count(); n >= 1; --n) {
        const auto item = ItemByIndex(n);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        m_items.RemoveItem(item->ID());
    }
}

QVariant XMLStatuses::NewEnum()
{
    return QVariant();
}

QString XMLStatuses::Serialize(qint32 SerializeOptions, qint16 Level)
{
    auto* progress = dynamic_cast<IPlanProgressBar*>(m_store);
    QString text = Helper::Indent(Level) + u"<tasks>"_s;
    const qint32 count = Count();
    for (qint32 i = 1; i <= count; ++i) {
        const auto item = ItemByIndex(i);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        text += u"\r\n"_s + item->Serialize(SerializeOptions, qint16(Level + 1), u"taskitem"_s);
        // The division drops the fraction: of eight items the first reports 12 and the last 100.
        if (progress)
            progress->ProgressBarChange(qint16(qint64(i) * 100 / count), 1, u"serialize"_s);
    }
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</tasks>"_s;
}

DeserXMLStatus XMLStatuses::Deserialize(const QVariant& SerialData)
{
    m_useInitNewItem = false;
    try {
        const XmlNode element = Helper::GetXMLElement(SerialData, QString());
        QList<XmlNode> entries;
        // A null element starts the loop with a null node, so input without a usable element gives
        // an empty list.
        for (XmlNode child = element.isNull() ? XmlNode() : element.firstChild(); !child.isNull();
             child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == u"taskitem"_s)
                entries.append(child);
        }
        for (const XmlNode& entry : entries) {
            // An entry without id has no key to be stored under.
            if (!entry.hasAttribute(u"id"_s))
                continue;
            try {
                // Add already saves the item as incomplete. Deserialize then fills it from the
                // entry, so a second Save is needed to store what was read. If Add raises, the
                // handler below skips this entry alone.
                const auto item = Add(entry.attribute(u"id"_s), TaskStatus_Incomplete);
                item->Deserialize(QVariant::fromValue(entry));
                Save(item);
            } catch (const com::ComError&) {
            }
        }
    } catch (const com::ComError&) {
    }
    // Set to true whatever Execute chose earlier, so a caller that wants it off must ask again
    // after loading.
    m_useInitNewItem = true;
    return dxmlFailed;
}

std::shared_ptr<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>
XMLStatuses::GetAllTaskStatuses(const QString& /*SelectionCriteria*/)
{
    auto statuses = std::make_shared<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>();
    const qint32 count = Count();
    // The limit is 32767 statuses; one more raises Overflow before the first item is read.
    if (count > std::numeric_limits<qint16>::max())
        com::raise(com::ComError::Overflow);
    for (qint32 i = 1; i <= count; ++i) {
        const auto item = ItemByIndex(i);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        // The result shares the items instead of copying them, so changing a status taken from it
        // changes the same object that ItemByIndex returned.
        statuses->add(item, item->ID());
    }
    return statuses;
}

QVariant XMLStatuses::SaveTaskStatuses(QVariant& /*RHS*/)
{
    return QVariant();
}

QVariant XMLStatuses::Execute(const QString& Action, const QVariant& Args)
{
    // The name matches in any case, and other actions leave the flag alone.
    if (Action.compare(u"UseInitNewItem"_s, Qt::CaseInsensitive) == 0)
        m_useInitNewItem = Args.toBool();
    return QVariant();
}

std::shared_ptr<IcolTaskStatuses> XMLStatuses::Myself()
{
    return weak_from_this().lock();
}

} // namespace WXN8_PlanData
