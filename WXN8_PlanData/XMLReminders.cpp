#include "WXN8_PlanData/XMLReminders.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLReminders::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//reminders"_s, u"reminders"_s, u"reminderitem"_s);
}

std::shared_ptr<ReminderItem> XMLReminders::Add(const QVariant& /*Key*/)
{
    return nullptr;
}

std::shared_ptr<ReminderItem> XMLReminders::Item(const QVariant& /*vntIndexKey*/)
{
    return nullptr;
}

std::shared_ptr<ReminderItem> XMLReminders::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

std::shared_ptr<ReminderItem> XMLReminders::ItemByPropertyValue(const QString& /*prop*/, const QString& /*propvalue*/)
{
    return nullptr;
}

qint32 XMLReminders::Count()
{
    return m_items.Count();
}

void XMLReminders::Save(const std::shared_ptr<ReminderItem>& /*Item*/) {}

void XMLReminders::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLReminders::RemoveAllData()
{
    markDirty();
    removeAllChildren();
}

QVariant XMLReminders::NewEnum()
{
    return QVariant();
}

QString XMLReminders::Serialize(qint32 /*SerializeOptions*/, qint16 Level)
{
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLReminders::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

} // namespace WXN8_PlanData
