#pragma once

#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/definitions/MovingCollectionWxn6.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;

/** The chart definitions of one plan workbook: the rows of "Chart Definitions". */
class ChartDefinitions : public QObject
{
    Q_OBJECT

public:
    using ItemPtr = std::shared_ptr<ChartDefItem>;

    ChartDefinitions();
    ~ChartDefinitions() override;

    ItemPtr Add(const QString& key, const QString& title, const QString& rangeName);
    ItemPtr Item(const QString& key);
    ItemPtr ItemByIndex(int index);
    ItemPtr ItemByPropertyValue(const QString& prop, const QString& propValue);
    int Count() const;
    void Remove(const QString& key);
    void RemoveAllData();
    QString Serialize(int serializeOptions = 0, int level = 1);
    int Deserialize(const QVariant&) { return 0; }
    QObject* NewEnum() const { return nullptr; }
    /** Writes the definition into its row and always has the master refresh that chart. */
    void Save(const ItemPtr& item);
    platform::sheet::View* BookView() const { return m_view.get(); }
    bool UseLoadFormulas() const { return m_useLoadFormulas; }
    void setUseLoadFormulas(bool on);
    void Init(Builder& builder);

private:
    void supplyItem(MovingCollectionWxn6::ItemPtr& newObject);
    void determineIsPAVobject(const QString& key, bool& pav);

    QPointer<Builder> m_builder;
    std::unique_ptr<platform::sheet::View> m_view;
    MovingCollectionWxn6 m_rows;
    ItemPtr m_item;
    bool m_useLoadFormulas = true;
};

} // namespace WXN8_Workbook
