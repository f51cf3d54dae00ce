/*
 * Keeps a plan's reminders as `reminderitem` elements and passes nearly all its work to the shared
 * entry collection it derives from. Init has to run before any lookup, because it binds the
 * section and registers the single item that lookups fill. As that object is shared, a caller that
 * keeps one reminder while fetching another sees the first one change under it.
 */
#include "WXN8_PlanData/store/XMLReminders.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLReminders::XMLReminders() = default;

XMLReminders::~XMLReminders()
{
    m_current.reset();
}

void XMLReminders::Init(IData* oData, const XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//reminders"_s, u"reminders"_s, u"reminderitem"_s);
    // No new object per lookup: the moving collection fills this one item each time.
    m_current = std::make_shared<ReminderItem>();
    m_items.InitNewItem(m_current);
}

std::shared_ptr<ReminderItem> XMLReminders::Add(const QVariant& Key)
{
    return addEntry(Key);
}

std::shared_ptr<ReminderItem> XMLReminders::Item(const QVariant& vntIndexKey)
{
    return entryByKey(vntIndexKey);
}

std::shared_ptr<ReminderItem> XMLReminders::ItemByIndex(qint32 Index)
{
    return entryAt(Index);
}

std::shared_ptr<ReminderItem> XMLReminders::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    return entryWith(prop, propvalue);
}

qint32 XMLReminders::Count()
{
    return m_items.Count();
}

void XMLReminders::Save(const std::shared_ptr<ReminderItem>& Item)
{
    saveEntry(Item);
}

void XMLReminders::Remove(const QVariant& Key)
{
    removeEntry(Key);
}

void XMLReminders::RemoveAllData()
{
    removeAllEntries();
}

QVariant XMLReminders::NewEnum()
{
    return QVariant();
}

QString XMLReminders::Serialize(qint32 SerializeOptions, qint16 Level)
{
    return entriesText(SerializeOptions, Level);
}

DeserXMLStatus XMLReminders::Deserialize(const QVariant& SerialData)
{
    // Add hands back the shared item, so each element must be read into it and saved before the
    // next round fills it again.
    loadEntries(SerialData, [this](const QString& id, const XmlNode& element) {
        const auto item = Add(id);
        if (!item)
            return;
        item->Deserialize(QVariant::fromValue(element));
        Save(item);
    });
    return dxmlFailed;
}

std::shared_ptr<IcolReminders> XMLReminders::Myself()
{
    // Gives null unless a shared_ptr owns this object, since weak_from_this then has nothing to
    // lock.
    return weak_from_this().lock();
}

} // namespace WXN8_PlanData
