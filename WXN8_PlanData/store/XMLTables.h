#pragma once

#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/store/XMLItemCollection.h"

#include "platform/xml/XmlNode.h"

#include <memory>

namespace WXN8_PlanData {

class TableBlocks;

/** The tables of table set "1" over the `tables` section. */
class XMLTables : public IcolTables, public XMLItemCollection
{
public:
    XMLTables();
    ~XMLTables() override;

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

    IcolTables* Myself() { return this; }

    /** The item that last was handed out, added or saved; its events reach the collection. */
    std::shared_ptr<TableItem> currentItem() const { return m_currItem; }

private:
    void setCurrent(const std::shared_ptr<TableItem>& item);
    std::shared_ptr<TableItem> current(const std::shared_ptr<IXMLObjectLoad>& item);
    platform::xml::XmlNode tableElement(const QVariant& TableID) const;
    void answerGetTableBlocks(const QVariant& TableID, std::shared_ptr<TableBlocks>& oTableBlocks);
    void answerSaveTableBlocks(const QVariant& TableID, std::shared_ptr<TableBlocks>& oTableBlocks);
    void answerGetSerializedTableBlocks(const QVariant& TableID, QString& sSerializedBlocks, qint16 Level);
    void answerGetPublishXML(const QVariant& TableID, QString& sPublishXML, qint32& SerializeOptions);

    std::shared_ptr<TableItem> m_currItem;
};

} // namespace WXN8_PlanData
