#include "WXN8_PlanData/XMLOtherPlanElements.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLOtherPlanElements::Init(IData* oData,
                                const platform::xml::XmlNode& oXMLDocumentElement,
                                qint32 PlanType,
                                NodeTypeEnum NodeType,
                                const QString& ContainerName,
                                const QString& ItemElementName)
{
    m_nodeType = NodeType;
    bindSection(oData, oXMLDocumentElement, PlanType, u"//"_s + ContainerName, ContainerName, ItemElementName);
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::Item(const QVariant& /*Key*/)
{
    return nullptr;
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

qint32 XMLOtherPlanElements::Count()
{
    return m_items.Count();
}

bool XMLOtherPlanElements::Exists(const QString& /*Key*/)
{
    return false;
}

QString XMLOtherPlanElements::Serialize(qint32 /*SerializeOptions*/, qint16 Level, const QString& /*RootTagName*/)
{
    // The whole-plan text names the miscellaneous elements `miscplanelements`, not after their section.
    return emptySectionText(m_nodeType == nodeOther ? u"miscplanelements"_s : m_sectionName, Level);
}

DeserXMLStatus XMLOtherPlanElements::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

std::shared_ptr<PlanStringItem> XMLOtherPlanElements::Add(const QVariant& /*Key*/,
                                                          const QVariant& /*ParentKey*/,
                                                          const QVariant& /*Order*/,
                                                          bool /*RemoveRelationships*/)
{
    return nullptr;
}

void XMLOtherPlanElements::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLOtherPlanElements::RemoveAllData()
{
    markDirty();
    removeAllChildren();
}

QVariant XMLOtherPlanElements::NewEnum()
{
    return QVariant();
}

std::shared_ptr<SyncItem> XMLOtherPlanElements::Sync()
{
    return nullptr;
}

void XMLOtherPlanElements::Save(std::shared_ptr<PlanStringItem>& /*Item*/) {}

QString XMLOtherPlanElements::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

} // namespace WXN8_PlanData
