#pragma once

#include "WXN8_PlanData/interfaces/IcolTableSets.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

class IData;

/** The XML store's one table set, id "1", holding the plan's tables and charts. */
class XMLTableSets : public IcolTableSets
{
public:
    /** Creates the one table set, without collections until `Init`. */
    XMLTableSets();
    ~XMLTableSets() override;

    /** Gives the set the id "1" and binds a table and a chart collection to it, each only when it has none. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    std::shared_ptr<TableSetItem> Add(const QVariant& Key, const QVariant& Order) override;
    /** The one table set, whatever the key. */
    std::shared_ptr<TableSetItem> Item(const QVariant& Key) override;
    /** The one table set, whatever the index. */
    std::shared_ptr<TableSetItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<TableSetItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    /** Always 1. */
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    QVariant NewEnum() override;
    std::shared_ptr<LinkObject> Link() override;
    void setLink(const std::shared_ptr<LinkObject>& value) override;
    void Save(std::shared_ptr<TableSetItem>& Item) override;
    /** "<tablesets>", the set at level 1 and "</tablesets>", unindented whatever `Level` is. */
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;

    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    IcolTableSets* Myself() { return this; }

private:
    IData* m_store = nullptr;
    bool m_useNewItem = true;
    std::shared_ptr<TableSetItem> m_tableSet;
};

} // namespace WXN8_PlanData
