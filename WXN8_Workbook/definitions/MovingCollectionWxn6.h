#pragma once

#include "WXN8_Workbook/definitions/IDefinitionObjectLoad.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

/**
 * The keyed rows of one definition sheet. Keeps no copy of any definition: every read fills a new object that
 * the holder supplies through GetNewObject, and an object reaches the sheet only through AddNew, Save or
 * ChangeKey.
 */
class MovingCollectionWxn6 : public QObject
{
    Q_OBJECT

public:
    using ItemPtr = std::shared_ptr<IDefinitionObjectLoad>;

    explicit MovingCollectionWxn6(QObject* parent = nullptr);
    ~MovingCollectionWxn6() override;

    ItemPtr AddNew(const QString& key, const QString& title, const QString& worksheetName);
    int Count() const;
    QVariant Execute(QString& action, QVariant& args);
    /** Attaches a view of its own to the book of bookView and keeps the sheet current there. */
    void InitCollection(platform::sheet::View& bookView,
                        int keyColumn,
                        int lastColumn,
                        int startRow = 2,
                        const QString& rangeNamePrefix = QString());
    void InitNewItem(const ItemPtr& newObject);
    ItemPtr Item(const QString& key);
    ItemPtr ItemByIndex(int index);
    ItemPtr ItemByPropertyValue(const QString& prop, const QString& propValue);
    void RemoveItem(const QString& key);
    void Save(const QString& key, const ItemPtr& movingObject);
    QObject* XML() const { return nullptr; }
    QString KeyField() const { return QString(); }
    void setKeyField(const QString&) {}
    QString GetUniqueTitle(const QString&, const QString& = QString()) { return QString(); }
    bool ItemExists(const QString& key) const;
    bool IsLogisticsSheet() const { return m_logistics; }
    void setIsLogisticsSheet(bool on) { m_logistics = on; }
    int FindRow(const QString& key) const;
    platform::sheet::View* BookView() const { return m_view.get(); }
    ItemPtr ChangeKey(const QString& oldKey, const QString& newKey);
    bool UseLoadFormulas() const { return m_useLoadFormulas; }
    void setUseLoadFormulas(const QVariant& on);
    /** Names the cell (row of key, column); failures reach the caller. */
    void DefineRange(const QString& key, int column, const QString& rangeName, const QVariant& value = QVariant());
    bool IsTableDefinitions() const { return m_tableDefinitions; }
    void setIsTableDefinitions(bool on) { m_tableDefinitions = on; }

    /** The sheet that the collection's reads and writes address. */
    QString SheetName() const { return m_sheetName; }

signals:
    /** The handler sets newMovingObject to a new, empty item of its kind. */
    void GetNewObject(ItemPtr& newMovingObject);
    void UseAutoLastModified(bool& useAutoLastModified);

private:
    int sheetIndex() const;
    QString cellText(int row, int col) const;
    QString cellFormula(int row, int col) const;
    bool readRow(int row);
    bool writeRow(int row, const ItemPtr& item);
    ItemPtr supplyObject();
    void nameValueCell(const QString& name, int row);

    std::unique_ptr<platform::sheet::View> m_view;
    QString m_sheetName;
    int m_keyColumn = 1;
    int m_lastColumn = 1;
    int m_startRow = 2;
    QString m_prefix;
    ItemPtr m_current;
    bool m_useLoadFormulas = true;
    bool m_logistics = false;
    bool m_tableDefinitions = false;
};

} // namespace WXN8_Workbook
