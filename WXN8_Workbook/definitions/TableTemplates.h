#pragma once

#include "WXN8_Workbook/definitions/TableTemplateItem.h"

#include "platform/com/KeyedCollection.h"

#include <QtCore/QList>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_Workbook {

/** The table templates of one workbook, in insertion order, keyed by id (letter case ignored). */
class TableTemplates
{
public:
    using ItemPtr = std::shared_ptr<TableTemplateItem>;

    /** The template stored under key, or a new one stored under it. */
    ItemPtr Add(const QString& key);
    ItemPtr Item(const QString& key) const;
    ItemPtr ItemByIndex(int index) const;
    int Count() const { return int(m_items.count()); }
    /** A text removes by key, a number by 1-based position; a missing one is ignored. */
    void Remove(const QVariant& key);
    void RemoveAllData() { m_items.clear(); }
    QString Serialize(int serializeOptions = 0, int level = 1) const;
    /** Reads a tableTemplates element (or one tableTemplateItem); templates already held stay. */
    int Deserialize(const QVariant& serialData);
    QList<ItemPtr> NewEnum() const { return m_items.items(); }
    /** Stores the template under its id at the last position; a template without an id is not stored. */
    void Save(const ItemPtr& item);

private:
    com::KeyedCollection<ItemPtr> m_items;
};

} // namespace WXN8_Workbook
