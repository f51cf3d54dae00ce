#include "WXN8_PlanData/XMLTopics.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLTopics::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//topics"_s, u"topics"_s, u"topicitem"_s);
}

std::shared_ptr<TopicItem> XMLTopics::Add(const QVariant& /*Key*/,
                                          const QVariant& /*ParentKey*/,
                                          const QVariant& /*Order*/,
                                          bool /*RemoveRelationships*/)
{
    return nullptr;
}

std::shared_ptr<TopicItem> XMLTopics::Item(const QVariant& /*Key*/)
{
    return nullptr;
}

std::shared_ptr<TopicItem> XMLTopics::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

std::shared_ptr<TopicItem> XMLTopics::ItemByPropertyValue(const QString& /*prop*/, const QString& /*propvalue*/)
{
    return nullptr;
}

qint32 XMLTopics::Count()
{
    return m_items.Count();
}

void XMLTopics::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLTopics::RemoveAllData()
{
    markDirty();
    removeAllChildren();
}

QVariant XMLTopics::NewEnum()
{
    return QVariant();
}

std::shared_ptr<LinkObject> XMLTopics::Link()
{
    return nullptr;
}

void XMLTopics::setLink(const std::shared_ptr<LinkObject>& /*value*/) {}

void XMLTopics::Save(std::shared_ptr<TopicItem>& /*Item*/) {}

QString XMLTopics::Serialize(qint32 /*SerializeOptions*/, qint16 Level)
{
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLTopics::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

void XMLTopics::Requery() {}

QString XMLTopics::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

} // namespace WXN8_PlanData
