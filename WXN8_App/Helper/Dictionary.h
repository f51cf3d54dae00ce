#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace WXN8_App {

/** A dictionary for scripts: text keys compared exactly, entries kept in the order added. */
class Dictionary : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 Count READ Count)
public:
    /** Adds an entry; raises 457 when the key is already present. */
    Q_INVOKABLE void Add(const QString& Key, const QVariant& Item);
    /** The entry's value; Empty when the key is missing. */
    Q_INVOKABLE QVariant Item(const QString& Key) const;
    Q_INVOKABLE bool Exists(const QString& Key) const;
    /** Removes the entry; raises 32811 when the key is missing. */
    Q_INVOKABLE void Remove(const QString& Key);
    Q_INVOKABLE void RemoveAll();
    /** The keys and the values as arrays, in the order added. */
    Q_INVOKABLE QVariant Keys() const;
    Q_INVOKABLE QVariant Items() const;
    qint32 Count() const { return qint32(m_keys.size()); }

    const QStringList& keys() const { return m_keys; }

private:
    QStringList m_keys;
    QVariantList m_values;
    QHash<QString, qsizetype> m_slots;
};

} // namespace WXN8_App
