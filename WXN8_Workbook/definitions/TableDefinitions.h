#pragma once

#include "WXN8_Workbook/definitions/MovingCollectionWxn6.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;

/**
 * The table definitions of one plan workbook: the rows of "Table Definitions", handed out as new TableDefItem
 * objects. It answers the events by which a definition being read asks for facts of the workbook.
 */
class TableDefinitions : public QObject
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
    int Count() const;
    void Remove(const QString& key);
    void RemoveAllData();
    QString Serialize(int serializeOptions = 0, int level = 1);
    int Deserialize(const QVariant&) { return 0; }
    QObject* NewEnum() const { return nullptr; }
    /** Writes the definition into its row, then has the master refresh titles or that definition. */
    void Save(const ItemPtr& item);
    platform::sheet::View* BookView() const { return m_view.get(); }
    bool UseLoadFormulas() const { return m_useLoadFormulas; }
    void setUseLoadFormulas(bool on);
    void Init(Builder& builder);

    MovingCollectionWxn6& rows() { return m_rows; }

private:
    void supplyItem(MovingCollectionWxn6::ItemPtr& newObject);
    void determineIsPAVobject(const QString& key, bool& pav);
    void getDBARangeInfo(const QString& dbaRange, StringCollectionPtr& ranges, QString& lastSavedID);
    void getInsertRulesObject(const QString& key, StringCollectionPtr& rangeNames, platform::xml::XmlNode& rules);
    void getSelection(const QString& rangeName, qint32& row1, qint32& col1, qint32& row2, qint32& col2, bool& failed);

    QPointer<Builder> m_builder;
    std::unique_ptr<platform::sheet::View> m_view;
    MovingCollectionWxn6 m_rows;
    ItemPtr m_item;
    bool m_useLoadFormulas = true;
};

} // namespace WXN8_Workbook
