#pragma once

#include "WXN8_Workbook/definitions/DefinitionCollection.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"

#include <memory>

namespace WXN8_Workbook {

class Builder;

/**
 * The table definitions of one plan workbook: the rows of "Table Definitions", handed out as new TableDefItem
 * objects. It answers the events by which a definition being read asks for facts of the workbook.
 */
class TableDefinitions : public DefinitionCollection
{
    Q_OBJECT

public:
    using ItemPtr = std::shared_ptr<TableDefItem>;

    TableDefinitions();
    ~TableDefinitions() override;

    /** A new table: its worksheet, definition row, "table_" and "dba_" names; null when no worksheet is chosen. */
    ItemPtr Add(const QString& key, const QString& title, const QString& worksheetName);
    ItemPtr Item(const QString& key);
    ItemPtr ItemByIndex(int index);
    ItemPtr ItemByPropertyValue(const QString& prop, const QString& propValue);
    QString Serialize(int serializeOptions = 0, int level = 1)
    {
        return serializeRows(QStringLiteral("tableDefinitions"), serializeOptions, level);
    }
    /** Writes the definition into its row, then has the master refresh titles or that definition. */
    void Save(const ItemPtr& item);
    void Init(Builder& builder);

private:
    void supplyItem(MovingCollectionWxn6::ItemPtr& newObject);
    void determineIsPAVobject(const QString& key, bool& pav);
    void getDBARangeInfo(const QString& dbaRange, StringCollectionPtr& ranges, QString& lastSavedID);
    void getInsertRulesObject(const QString& key, StringCollectionPtr& rangeNames, platform::xml::XmlNode& rules);
    void getSelection(const QString& rangeName, qint32& row1, qint32& col1, qint32& row2, qint32& col2, bool& failed);

    ItemPtr m_item;
};

} // namespace WXN8_Workbook
