#pragma once

#include "platform/commandbar/ItemKind.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace platform::commandbar {

class CommandBar;
class Item;

/**
 * The items standing on a bar, or the sub-items of one item, in order. Positions count from 1. Looking a key up
 * ignores letter case and finds the item at any depth below the collection.
 * Errors: InvalidProcedureCall (5) for an unknown key, SubscriptOutOfRange (9) for a position out of range,
 * KeyAlreadyAssociated (457) for a key already used in the bar.
 */
class ItemCollection
{
public:
    ItemCollection(CommandBar* bar, Item* owner);
    ItemCollection(const ItemCollection&) = delete;
    ItemCollection& operator=(const ItemCollection&) = delete;
    ~ItemCollection();

    qint32 count() const { return qint32(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    /**
     * Adds an item before the 1-based `position`, or at the end when `position` is 0. An empty key gives an item
     * that is found only by position.
     */
    Item*
    add(const QString& key, const QString& caption, ItemKind kind, const QString& imageKey = {}, qint32 position = 0);
    Item* item(qint32 position) const;
    Item* item(const QString& key) const;
    /** The item of that key at any depth below, or nullptr. */
    Item* find(const QString& key) const;
    void remove(qint32 position);
    void remove(const QString& key);
    void remove(Item* item);
    void clear();
    /** Orders the entries by their shown caption, letter case ignored; equal captions keep their order. */
    void sort();

    /** 0-based slot of an item of this collection, -1 when it is not here. */
    qsizetype indexOf(const Item* item) const;
    const QList<std::shared_ptr<Item>>& items() const { return m_items; }
    Item* at(qsizetype slot) const { return m_items[slot].get(); }
    /** The item whose sub-items these are, nullptr for the bar's own items. */
    Item* owner() const { return m_owner; }
    CommandBar* bar() const { return m_bar; }

private:
    CommandBar* m_bar;
    Item* m_owner;
    QList<std::shared_ptr<Item>> m_items;
};

} // namespace platform::commandbar
