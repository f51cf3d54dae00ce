/*
 * Keeps script entries in two parallel lists, keys and values, with a hash from each key to its
 * position in both. Single lookups go through the hash, while Keys and Items read the lists and so
 * keep the order of adding. Every change must leave the three in step.
 */
#include "WXN8_App/Helper/Dictionary.h"

#include "platform/com/ComError.h"
#include "platform/com/VariantArray.h"

namespace WXN8_App {

void Dictionary::Add(const QString& Key, const QVariant& Item)
{
    if (m_slots.contains(Key)) {
        throw com::ComError(com::ComError::KeyAlreadyAssociated, QStringLiteral("Dictionary"),
            com::ComError::standardText(com::ComError::KeyAlreadyAssociated));
    }
    // The size before the append is the position the new entry will take.
    m_slots.insert(Key, m_keys.size());
    m_keys.append(Key);
    m_values.append(Item);
}

QVariant Dictionary::Item(const QString& Key) const
{
    const auto slot = m_slots.constFind(Key);
    return slot == m_slots.constEnd() ? QVariant() : m_values.at(*slot);
}

bool Dictionary::Exists(const QString& Key) const
{
    return m_slots.contains(Key);
}

void Dictionary::Remove(const QString& Key)
{
    const auto slot = m_slots.constFind(Key);
    if (slot == m_slots.constEnd())
        throw com::ComError(32811, QStringLiteral("Dictionary"), QStringLiteral("Element not found"));
    m_keys.removeAt(*slot);
    m_values.removeAt(*slot);
    // Later entries have moved up: with a, b and c, removing b takes c from 2 to 1. Clearing must
    // wait for both removals, since slot points into the hash.
    m_slots.clear();
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        m_slots.insert(m_keys.at(i), i);
}

void Dictionary::RemoveAll()
{
    m_keys.clear();
    m_values.clear();
    m_slots.clear();
}

QVariant Dictionary::Keys() const
{
    QVariantList keys;
    for (const QString& key : m_keys)
        keys.append(key);
    return QVariant::fromValue(com::VariantArray::fromList(keys));
}

QVariant Dictionary::Items() const
{
    return QVariant::fromValue(com::VariantArray::fromList(m_values));
}

} // namespace WXN8_App
