/*
 * Each method that takes a key case-folds it first, so "User" and "USER" reach the same map entry;
 * reading an absent key gives an invalid QVariant, and removing one changes nothing.
 */
#include "WXN8_App/Shell/SessionValues.h"

namespace WXN8_App {

SessionValues::SessionValues(QObject* parent) : QObject(parent) {}

QVariant SessionValues::Item(const QString& Key) const
{
    return m_values.value(Key.toCaseFolded());
}

void SessionValues::Item(const QString& Key, const QVariant& Value)
{
    m_values.insert(Key.toCaseFolded(), Value);
}

bool SessionValues::Exists(const QString& Key) const
{
    return m_values.contains(Key.toCaseFolded());
}

void SessionValues::Remove(const QString& Key)
{
    m_values.remove(Key.toCaseFolded());
}

void SessionValues::RemoveAll()
{
    m_values.clear();
}

qint32 SessionValues::Count() const
{
    return qint32(m_values.size());
}

} // namespace WXN8_App
