#pragma once

#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/definitions/DefinitionCollection.h"

#include <memory>

namespace WXN8_Workbook {

class Builder;

/** The chart definitions of one plan workbook: the rows of "Chart Definitions". */
class ChartDefinitions : public DefinitionCollection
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
    QString Serialize(int serializeOptions = 0, int level = 1)
    {
        return serializeRows(QStringLiteral("chartDefinitions"), serializeOptions, level);
    }
    /** Writes the definition into its row and always has the master refresh that chart. */
    void Save(const ItemPtr& item);
    void Init(Builder& builder);

private:
    void supplyItem(MovingCollectionWxn6::ItemPtr& newObject);

    ItemPtr m_item;
};

} // namespace WXN8_Workbook
