/*
 * Keeps task statuses as `taskitem` elements and passes lookups, saves and removals to the shared
 * entry collection it derives from. The constructor supplies the factory for new items, and Init
 * must bind the section before entries are used. Add sets a status and saves it in one step, and
 * both Deserialize and the bulk read build on the single-entry calls.
 */
#include "WXN8_PlanData/store/XMLStatuses.h"

#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"

#include <limits>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLStatuses::XMLStatuses()
{
    // The handler answers through its reference argument, so it has to run during the emit, as a
    // direct connection does. With `m_items` as context the connection ends together with the
    // collection.
    QObject::connect(&m_items,
                     &MovingCollectionXML::GetNewObject,
                     &m_items,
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

std::shared_ptr<TaskStatusItem> XMLStatuses::Add(const QVariant& ID, TaskStatusEnum Status)
{
    auto item = addEntry(ID);
    // Raising here means Add never returns null, and Deserialize relies on that when it uses the
    // item unchecked.
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The status is set before Save so that the saved element carries it.
    item->Status = Status;
    Save(item);
    return item;
}

std::shared_ptr<TaskStatusItem> XMLStatuses::Item(const QVariant& vntIndexKey)
{
    return entryByKey(vntIndexKey);
}

std::shared_ptr<TaskStatusItem> XMLStatuses::ItemByIndex(qint32 Index)
{
    return entryAt(Index);
}

std::shared_ptr<TaskStatusItem> XMLStatuses::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    return entryWith(prop, propvalue);
}

qint32 XMLStatuses::Count()
{
    return m_items.Count();
}

void XMLStatuses::Save(const std::shared_ptr<TaskStatusItem>& Item)
{
    saveEntry(Item);
}

void XMLStatuses::Remove(const QVariant& Key)
{
    removeEntry(Key);
}

void XMLStatuses::RemoveAllData()
{
    removeAllEntries();
}

QVariant XMLStatuses::NewEnum()
{
    return QVariant();
}

QString XMLStatuses::Serialize(qint32 SerializeOptions, qint16 Level)
{
    return entriesText(SerializeOptions, Level);
}

DeserXMLStatus XMLStatuses::Deserialize(const QVariant& SerialData)
{
    // Each status is written twice: by Add as incomplete, then as read.
    loadEntries(SerialData, [this](const QString& id, const XmlNode& element) {
        const auto item = Add(id, TaskStatus_Incomplete);
        item->Deserialize(QVariant::fromValue(element));
        Save(item);
    });
    return dxmlFailed;
}

std::shared_ptr<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>
XMLStatuses::GetAllTaskStatuses(const QString& /*SelectionCriteria*/)
{
    auto statuses = std::make_shared<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>();
    const qint32 count = Count();
    // Checked before the first item is loaded: a count of 32767 passes, while 32768 raises without
    // any lookup.
    if (count > std::numeric_limits<qint16>::max())
        com::raise(com::ComError::Overflow);
    // Indexes run from 1 to Count(). Each lookup must yield its own object, because the result
    // keeps them all; one shared item would make every entry show the last status read.
    for (qint32 i = 1; i <= count; ++i) {
        const auto item = ItemByIndex(i);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        statuses->add(item, item->ID());
    }
    return statuses;
}

QVariant XMLStatuses::SaveTaskStatuses(QVariant& /*RHS*/)
{
    return QVariant();
}

std::shared_ptr<IcolTaskStatuses> XMLStatuses::Myself()
{
    // Gives null when no shared_ptr owns this object.
    return weak_from_this().lock();
}

} // namespace WXN8_PlanData
