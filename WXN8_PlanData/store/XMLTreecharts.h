#pragma once

#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/store/XMLChartCollection.h"

#include "platform/xml/XmlNode.h"

#include <memory>

namespace WXN8_PlanData {

class IXMLObjectLoad;

/**
 * Organisation charts or strategy pyramids over their container section: one class for both, told apart by the
 * node type and container that `Init` gives. Each lookup loads a fresh `TreechartItem`.
 */
class XMLTreecharts : public IcolTreeCharts, public XMLChartCollection
{
public:
    XMLTreecharts();
    ~XMLTreecharts() override;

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
    /** Always false. */
    bool Exists(const QString& Key) override;
    /** The container keeps its own name whatever `RootTagName` says. */
    QString Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    /** The new item carries the collection's type and is saved at once (duplicate titles offered to the host). */
    std::shared_ptr<TreechartItem>
    Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships) override;
    void Remove(const QVariant& Key) override;
    QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID) override;
    /** Removes every element without marking the plan changed and without events. */
    void RemoveAllData() override;
    QVariant NewEnum() override;
    std::shared_ptr<SyncItem> Sync() override;
    /** A duplicate title is offered to the host, which may cancel the save or propose another title. */
    void Save(std::shared_ptr<TreechartItem>& Item) override;

    IcolTreeCharts* Myself() { return this; }
    std::shared_ptr<TreechartItem> currentItem() const { return m_currItem; }
    /** "orgchart", "pyramid" or "treechart", after the node type. */
    QString publishType() const;

private:
    std::shared_ptr<IXMLObjectLoad> newItem();
    std::shared_ptr<TreechartItem> setCurrent(const std::shared_ptr<IXMLObjectLoad>& item);
    void answerGetPublishXML(const QVariant& TreeChartID, QString& sPublishXML, qint32 SerializeOptions);

    NodeTypeEnum m_nodeType = nodeOrgChart;
    std::shared_ptr<TreechartItem> m_currItem;
};

} // namespace WXN8_PlanData
