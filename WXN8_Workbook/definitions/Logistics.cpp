/*
 * Offers the named values of one sheet as typed items on top of the generic row collection.
 * Lookups go to the rows and cast the result, so a missing key comes back as null. Each read
 * yields a separate object, and a changed item reaches the sheet only when it is saved.
 */
#include "WXN8_Workbook/definitions/Logistics.h"

namespace WXN8_Workbook {

Logistics::Logistics()
{
    rows().setIsLogisticsSheet(true);
    // A new object per request is needed: the rows fill it in place, so reusing one would
    // overwrite an item handed out earlier.
    connect(&rows(), &MovingCollectionWxn6::GetNewObject, this, [this](MovingCollectionWxn6::ItemPtr& object) {
        m_item = std::make_shared<LogisticItem>();
        object = m_item;
    });
}

Logistics::~Logistics() = default;

void Logistics::Init(Builder& builder)
{
    bind(builder, QStringLiteral("Logistics"), 1, 3, 5);
}

Logistics::ItemPtr Logistics::Add(const QString& name, const QVariant& value)
{
    try {
        ItemPtr item = Item(name);
        if (!item)
            item = std::dynamic_pointer_cast<LogisticItem>(rows().AddNew(name, name, QStringLiteral("Logistics")));
        if (!item)
            return nullptr;
        item->Value = value;
        // Has to precede Save, which writes the type word from DataType.
        item->DataType = item->GetVarType();
        Save(item);
        return item;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void Logistics::Save(const ItemPtr& item)
{
    // The row is found by the item's present Name, so renaming goes through ChangeName.
    rows().Save(item->Name, item);
}

Logistics::ItemPtr Logistics::ChangeName(const QString& oldKey, const QString& newKey)
{
    return std::dynamic_pointer_cast<LogisticItem>(rows().ChangeKey(oldKey, newKey));
}

Logistics::ItemPtr Logistics::Item(const QString& key)
{
    return std::dynamic_pointer_cast<LogisticItem>(rows().Item(key));
}

Logistics::ItemPtr Logistics::ItemByIndex(int index)
{
    return std::dynamic_pointer_cast<LogisticItem>(rows().ItemByIndex(index));
}

Logistics::ItemPtr Logistics::ItemByPropertyValue(const QString& prop, const QString& propValue)
{
    return std::dynamic_pointer_cast<LogisticItem>(rows().ItemByPropertyValue(prop, propValue));
}

} // namespace WXN8_Workbook
