#include "platform/commandbar/ItemCollection.h"
#include "platform/commandbar/CaptionText.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include "platform/com/ComError.h"

#include <algorithm>

namespace platform::commandbar {

ItemCollection::ItemCollection(CommandBar* bar, Item* owner) : m_bar(bar), m_owner(owner) {}

ItemCollection::~ItemCollection() = default;

Item* ItemCollection::add(
    const QString& key, const QString& caption, ItemKind kind, const QString& imageKey, qint32 position)
{
    if (position < 0 || position > count() + 1)
        throw com::ComError(com::ComError::SubscriptOutOfRange);
    if (!key.isEmpty() && m_bar->find(key))
        throw com::ComError(com::ComError::KeyAlreadyAssociated);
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
    m_items.removeAt(indexOf(item));
}

void ItemCollection::clear()
{
    while (!m_items.isEmpty())
        remove(m_items.last().get());
}

void ItemCollection::sort()
{
    QList<std::shared_ptr<Item>> sorted = m_items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return captionPlainText(a->caption()).compare(captionPlainText(b->caption()), Qt::CaseInsensitive) < 0;
    });
    if (sorted == m_items)
        return;
    // Views follow a sort as a removal and a re-insertion of every entry.
    QList<std::shared_ptr<Item>> keep = m_items;
    for (const auto& item : keep)
        emit m_bar->itemAboutToBeRemoved(item.get());
    m_items.clear();
    for (const auto& item : sorted) {
        m_items.append(item);
        emit m_bar->itemInserted(item.get());
    }
}

qsizetype ItemCollection::indexOf(const Item* item) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return i;
    }
    return -1;
}

} // namespace platform::commandbar
