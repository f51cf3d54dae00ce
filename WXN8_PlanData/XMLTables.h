#pragma once

#include "WXN8_PlanData/IcolTables.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

/** The tables of table set "1" over the `tables` section. */
class XMLTables : public IcolTables, public XMLSectionCollection
{
public:
    /** Binds to the `tables` section, appending it to the root element when the plan lacks it. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    std::shared_ptr<TableItem>
    Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships) override;
    std::shared_ptr<TableItem> Item(const QVariant& Key) override;
    std::shared_ptr<TableItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<TableItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    QVariant NewEnum() override;
    void Save(std::shared_ptr<TableItem>& Item) override;
    QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID) override;
};

} // namespace WXN8_PlanData
