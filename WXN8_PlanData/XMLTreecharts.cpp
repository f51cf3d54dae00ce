/*
 * Keeps the tree charts that belong to one container section of a plan's XML. Init records the
 * node type and binds the section, and the count, removal and title checks are then answered by
 * the inherited item collection m_items. Both removing calls mark the section dirty before they
 * touch its contents.
 */
#include "WXN8_PlanData/XMLTreecharts.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLTreecharts::Init(IData* oData,
                         const platform::xml::XmlNode& oXMLDocumentElement,
                         qint32 PlanType,
                         NodeTypeEnum NodeType,
                         const QString& ContainerName,
                         const QString& ItemElementName)
{
    m_nodeType = NodeType;
    // The container is passed twice, as a path and as a bare name: "charts" gives "//charts",
    // which in XPath finds the element at any depth.
    bindSection(oData, oXMLDocumentElement, PlanType, u"//"_s + ContainerName, ContainerName, ItemElementName);
}

std::shared_ptr<TreechartItem> XMLTreecharts::Item(const QVariant& /*Key*/)
{
    return nullptr;
}

std::shared_ptr<TreechartItem> XMLTreecharts::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

qint32 XMLTreecharts::Count()
{
    return m_items.Count();
}

bool XMLTreecharts::Exists(const QString& /*Key*/)
{
    return false;
}

QString XMLTreecharts::Serialize(qint32 /*SerializeOptions*/, qint16 Level, const QString& /*RootTagName*/)
{
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLTreecharts::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

std::shared_ptr<TreechartItem> XMLTreecharts::Add(const QVariant& /*Key*/,
                                                  const QVariant& /*ParentKey*/,
                                                  const QVariant& /*Order*/,
                                                  bool /*RemoveRelationships*/)
{
    return nullptr;
}

void XMLTreecharts::Remove(const QVariant& Key)
{
    // Marked before the removal, so the section counts as changed even when Key matches no item.
    markDirty();
    m_items.RemoveItem(Key);
}

QString XMLTreecharts::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

void XMLTreecharts::RemoveAllData()
{
    // As in Remove, the mark comes first and does not depend on there being children to remove.
    markDirty();
    removeAllChildren();
}

QVariant XMLTreecharts::NewEnum()
{
    return QVariant();
}

std::shared_ptr<SyncItem> XMLTreecharts::Sync()
{
    return nullptr;
}

void XMLTreecharts::Save(std::shared_ptr<TreechartItem>& /*Item*/) {}

} // namespace WXN8_PlanData
