#pragma once

#include "WXN8_Workbook/definitions/LogisticItem.h"
#include "WXN8_Workbook/definitions/MovingCollectionWxn6.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;

/** The named values of the sheet "Logistics"; each value cell carries a range name equal to the value's name. */
class Logistics : public QObject
{
    Q_OBJECT

public:
    using ItemPtr = std::shared_ptr<LogisticItem>;

    Logistics();
    ~Logistics() override;

    /** Changes the value of that name, or inserts its row under the list and names its value cell. */
    ItemPtr Add(const QString& name, const QVariant& value);
    ItemPtr Item(const QString& key);
    ItemPtr ItemByIndex(int index);
    ItemPtr ItemByPropertyValue(const QString& prop, const QString& propValue);
    int Count() const;
    void Remove(const QString& key);
    void RemoveAllData();
    QString Serialize(int serializeOptions = 0, int level = 1);
    int Deserialize(const QVariant&) { return 0; }
    QObject* NewEnum() const { return nullptr; }
    void Save(const ItemPtr& item);
    platform::sheet::View* BookView() const { return m_view.get(); }
    ItemPtr ChangeName(const QString& oldKey, const QString& newKey);
    bool UseLoadFormulas() const { return m_useLoadFormulas; }
    void setUseLoadFormulas(bool on);
    void Init(Builder& builder);

private:
    QPointer<Builder> m_builder;
    std::unique_ptr<platform::sheet::View> m_view;
    MovingCollectionWxn6 m_rows;
    ItemPtr m_item;
    bool m_useLoadFormulas = true;
};

} // namespace WXN8_Workbook
