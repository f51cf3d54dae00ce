#pragma once

#include "WXN8_Workbook/definitions/DefinitionCollection.h"
#include "WXN8_Workbook/definitions/LogisticItem.h"

#include <memory>

namespace WXN8_Workbook {

class Builder;

/** The named values of the sheet "Logistics"; each value cell carries a range name equal to the value's name. */
class Logistics : public DefinitionCollection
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
    QString Serialize(int serializeOptions = 0, int level = 1)
    {
        return serializeRows(QStringLiteral("logistics"), serializeOptions, level);
    }
    void Save(const ItemPtr& item);
    ItemPtr ChangeName(const QString& oldKey, const QString& newKey);
    void Init(Builder& builder);

private:
    ItemPtr m_item;
};

} // namespace WXN8_Workbook
