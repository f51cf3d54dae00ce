#include "WXN8_PlanData/XMLStatuses.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLStatuses::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//tasks"_s, u"tasks"_s, u"taskitem"_s);
}

std::shared_ptr<TaskStatusItem> XMLStatuses::Add(const QVariant& /*ID*/, TaskStatusEnum /*Status*/)
{
    return nullptr;
}

std::shared_ptr<TaskStatusItem> XMLStatuses::Item(const QVariant& /*vntIndexKey*/)
{
    return nullptr;
}

std::shared_ptr<TaskStatusItem> XMLStatuses::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

std::shared_ptr<TaskStatusItem> XMLStatuses::ItemByPropertyValue(const QString& /*prop*/, const QString& /*propvalue*/)
{
    return nullptr;
}

qint32 XMLStatuses::Count()
{
    return m_items.Count();
}

void XMLStatuses::Save(const std::shared_ptr<TaskStatusItem>& /*Item*/) {}

void XMLStatuses::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLStatuses::RemoveAllData()
{
    markDirty();
    removeAllChildren();
}

QVariant XMLStatuses::NewEnum()
{
    return QVariant();
}

QString XMLStatuses::Serialize(qint32 /*SerializeOptions*/, qint16 Level)
{
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLStatuses::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

std::shared_ptr<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>
XMLStatuses::GetAllTaskStatuses(const QString& /*SelectionCriteria*/)
{
    return nullptr;
}

QVariant XMLStatuses::SaveTaskStatuses(QVariant& /*RHS*/)
{
    return QVariant();
}

} // namespace WXN8_PlanData
