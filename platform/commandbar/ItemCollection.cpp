/*
 * Keeps an ordered list of shared items in step with the bar's key hash and signals. Adding stores
 * the item and registers its key before itemInserted, so handlers can already find it. Removing
 * raises itemAboutToBeRemoved while the item is still in place, then forgets its keys and drops
 * it. Lookups return raw pointers, which do not keep an item alive.
 */
#include "platform/commandbar/ItemCollection.h"
#include "platform/commandbar/CaptionText.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include "platform/com/ComError.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <numeric>

namespace platform::commandbar {

ItemCollection::ItemCollection(CommandBar* bar, Item* owner) : m_bar(bar), m_owner(owner) {}

ItemCollection::~ItemCollection() = default;

Item* ItemCollection::add(
    const QString& key, const QString& caption, ItemKind kind, const QString& imageKey, qint32 position)
{
    // With three items, 0 and 4 both append and 5 throws. Both checks precede any change, so a
    // refused add leaves the bar as it was.
    if (position < 0 || position > count() + 1)
        throw com::ComError(com::ComError::SubscriptOutOfRange);
    if (!key.isEmpty() && m_bar->find(key))
        throw com::ComError(com::ComError::KeyAlreadyAssociated);
    // Item's constructor is private and open to this class as a friend; std::make_shared could not
    // call it.
    std::shared_ptr<Item> item(new Item(m_bar, m_owner, key, caption, kind, imageKey));
    const qsizetype slot = position == 0 ? m_items.size() : position - 1;
    m_items.insert(slot, item);
    m_bar->registerKey(item.get());
    emit m_bar->itemInserted(item.get());
    return item.get();
}

Item* ItemCollection::item(qint32 position) const
{
    if (position < 1 || position > count())
        throw com::ComError(com::ComError::SubscriptOutOfRange);
    return m_items[position - 1].get();
}

Item* ItemCollection::item(const QString& key) const
{
    Item* found = find(key);
    if (!found)
        throw com::ComError(com::ComError::InvalidProcedureCall);
    return found;
}

Item* ItemCollection::find(const QString& key) const
{
    Item* found = m_bar->find(key);
    if (!found || !m_owner)
        return found;
    // The hash spans the whole bar, so a hit counts only if this collection's owner is among its
    // ancestors.
    for (Item* up = found->parentItem(); up; up = up->parentItem()) {
        if (up == m_owner)
            return found;
    }
    return nullptr;
}

void ItemCollection::remove(qint32 position)
{
    remove(item(position));
}

void ItemCollection::remove(const QString& key)
{
    remove(item(key));
}

void ItemCollection::remove(Item* item)
{
    const qsizetype slot = indexOf(item);
    if (slot < 0)
        throw com::ComError(com::ComError::InvalidProcedureCall);
    // Held until the views have let go of it.
    const std::shared_ptr<Item> keep = m_items[slot];
    emit m_bar->itemAboutToBeRemoved(item);
    m_bar->forgetKeys(item);
    // Searched again, because handlers of the signals above may have shifted the slots.
    m_items.removeAt(indexOf(item));
}

void ItemCollection::clear()
{
    // Taking the last entry first means no other entry changes position.
    while (!m_items.isEmpty())
        remove(m_items.last().get());
}

void ItemCollection::sort()
{
    // Each caption's shown text once, rather than twice per comparison.
    QStringList captions;
    captions.reserve(m_items.size());
    for (const auto& item : m_items)
        captions << captionPlainText(item->caption());
    // Sorts slots, not items: captions zeta, Alpha, beta, alpha give the order 1, 3, 2, 0.
    QList<qsizetype> order(m_items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&captions](qsizetype a, qsizetype b) {
        return captions[a].compare(captions[b], Qt::CaseInsensitive) < 0;
    });
    // Slots still ascending mean nothing moved, and the views are spared a rebuild.
    if (std::is_sorted(order.cbegin(), order.cend()))
        return;
    // These second references keep the items alive while m_items is emptied. forgetKeys() is not
    // called, so keys, current item and attachment survive the sort.
    QList<std::shared_ptr<Item>> sorted;
    sorted.reserve(order.size());
    for (const qsizetype slot : order)
        sorted.append(m_items[slot]);
    // Views follow a sort as a removal of every entry, the last first, and a re-insertion of each in the new order.
    while (!m_items.isEmpty()) {
        emit m_bar->itemAboutToBeRemoved(m_items.last().get());
        m_items.removeLast();
    }
    for (const auto& item : sorted) {
        m_items.append(item);
        emit m_bar->itemInserted(item.get());
    }
}

qsizetype ItemCollection::indexOf(const Item* item) const
{
    // From the end, where lists grow and shrink.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (m_items[i].get() == item)
            return i;
    }
    return -1;
}

} // namespace platform::commandbar
