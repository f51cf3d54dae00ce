/*
 * Joins two bases in one class: callers work through the IcolTreeCharts interface, while
 * XMLSectionCollection supplies the binding to the XML section, the item list and the dirty mark.
 * One class serves more than one kind of chart, because the node type, container name and element
 * name all arrive through Init, which has to run before the object stands for a section.
 */
#pragma once

#include "WXN8_PlanData/IcolTreeCharts.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

/** Organisation charts or strategy pyramids over their container section. */
class XMLTreecharts : public IcolTreeCharts, public XMLSectionCollection
{
public:
    /** Binds to the container element (appended to the root when missing) for node type `NodeType`. */
    void Init(IData* oData,
              const platform::xml::XmlNode& oXMLDocumentElement,
              qint32 PlanType,
              NodeTypeEnum NodeType,
              const QString& ContainerName,
              const QString& ItemElementName);
    NodeTypeEnum nodeType() const { return m_nodeType; }

    std::shared_ptr<TreechartItem> Item(const QVariant& Key) override;
    std::shared_ptr<TreechartItem> ItemByIndex(qint32 Index) override;
    qint32 Count() override;
    bool Exists(const QString& Key) override;
    QString Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<TreechartItem>
    Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships) override;
    void Remove(const QVariant& Key) override;
    QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID) override;
    void RemoveAllData() override;
    QVariant NewEnum() override;
    std::shared_ptr<SyncItem> Sync() override;
    void Save(std::shared_ptr<TreechartItem>& Item) override;

private:
    // Holds the organisation chart type until Init replaces it, so nodeType() called earlier does
    // not tell which section is meant.
    NodeTypeEnum m_nodeType = nodeOrgChart;
};

} // namespace WXN8_PlanData
