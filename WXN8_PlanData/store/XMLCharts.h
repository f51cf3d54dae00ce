#pragma once

#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/store/XMLChartCollection.h"

#include "platform/xml/XmlNode.h"

#include <memory>

namespace WXN8_PlanData {

class IXMLObjectLoad;

/** The charts of table set "1" over the `charts` section; each lookup loads a fresh `ChartItem`. */
class XMLCharts : public IcolCharts, public XMLChartCollection
{
public:
    XMLCharts();
    ~XMLCharts() override;

    /** Binds to the `charts` section, appending it to the root element when the plan lacks it. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    std::shared_ptr<ChartItem>
    Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships) override;
    std::shared_ptr<ChartItem> Item(const QVariant& Key) override;
    std::shared_ptr<ChartItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<ChartItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    /** Removes every chart element without marking the plan changed and without events. */
    void RemoveAllData() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    QVariant NewEnum() override;
    void Save(std::shared_ptr<ChartItem>& Item) override;
    QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID) override;

    IcolCharts* Myself() { return this; }
    /** The item that last was handed out, added or saved; its events reach the collection. */
    std::shared_ptr<ChartItem> currentItem() const { return m_currItem; }

private:
    std::shared_ptr<IXMLObjectLoad> newItem();
    std::shared_ptr<ChartItem> setCurrent(const std::shared_ptr<IXMLObjectLoad>& item);
    void answerGetPublishXML(const QVariant& ChartID, QString& sPublishXML, qint32 SerializeOptions);

    std::shared_ptr<ChartItem> m_currItem;
};

} // namespace WXN8_PlanData
