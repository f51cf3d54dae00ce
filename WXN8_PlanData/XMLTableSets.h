#pragma once

#include "WXN8_PlanData/IcolTableSets.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

class IData;
class XMLCharts;
class XMLTables;

/** The XML store's one table set, id "1", holding the plan's tables and charts. */
class XMLTableSets : public IcolTableSets
{
public:
    XMLTableSets();
    ~XMLTableSets() override;

    /** Creates table set "1" and binds its table and chart collections. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    std::shared_ptr<TableSetItem> Add(const QVariant& Key, const QVariant& Order) override;
    std::shared_ptr<TableSetItem> Item(const QVariant& Key) override;
    std::shared_ptr<TableSetItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<TableSetItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    QVariant NewEnum() override;
    std::shared_ptr<LinkObject> Link() override;
    void setLink(const std::shared_ptr<LinkObject>& value) override;
    void Save(std::shared_ptr<TableSetItem>& Item) override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;

private:
    std::shared_ptr<TableSetItem> m_tableSet;
};

} // namespace WXN8_PlanData
