#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <utility>
#include <vector>

namespace com {

/** A key in the form keys are compared in: case folded (ASCII keys without the Unicode tables). */
QString foldKey(const QString& key);

/**
 * A key as an index compares it: ASCII letters without regard to case, any other text case folded first. Keys are
 * mostly ASCII ids, which are then held as given, without a folded copy.
 */
struct IndexKey
{
    static IndexKey of(const QString& key);
    bool operator==(const IndexKey& other) const noexcept;
    QString text;
};
size_t qHash(const IndexKey& key, size_t seed = 0) noexcept;

/** The non-template part of KeyedCollection: keys and positions. */
class KeyedCollectionIndex
{
public:
    qsizetype count() const { return m_keys.size(); }
    /** 0-based slot of a key, or -1. Letter case is ignored. */
    qsizetype find(const QString& key) const;
    /** 0-based slot of `indexOrKey` (a number is a 1-based position, anything else a key). Raise 5 / 9. */
    qsizetype resolve(const QVariant& indexOrKey) const;
    /**
     * The slot a new item goes to, after checking key, before and after. Raise 5, 9, 457, 13. An item added last
     * has its key filed already (`indexed`).
     */
    qsizetype prepareInsert(const QVariant& key, const QVariant& before, const QVariant& after, QString* keyText,
                            bool* indexed);
    void insertAt(qsizetype slot, const QString& key, bool indexed);
    /** Files `key` (none when "") for a new last item; false, filing nothing, when it is taken. */
    bool appendKey(const QString& key);
    void removeAt(qsizetype slot);
    void clear();
    void reserve(qsizetype size);
    const QString& keyAt(qsizetype slot) const { return m_keys[slot]; }

private:
    /** A filed key: its hash and 1-based position. Position 0 marks a free entry. */
    struct Entry
    {
        size_t hash;
        qsizetype position;
    };

    void rebuild() const;
    /** Past a few keys, they are filed in the table; true when they are. */
    bool hashFrom(qsizetype count);
    /** Files a key (not "") for the item after the last; false when it is taken. */
    bool fileLast(const QString& key);
    /** The entry filed under a key (held as IndexKey holds it), or the free one where it would go. */
    Entry* entryOf(const QString& held, size_t hash) const;
    /** Files a key that is not filed yet at a 1-based position. */
    void file(const QString& key, qsizetype position) const;
    /** Takes the last key out of the table. */
    void unfile(qsizetype slot);
    /** Makes the table room for `keys` keys, moving the entries by their hashes alone. */
    void makeRoom(qsizetype keys) const;

    // A few keys are found by looking at each; more are filed in m_table.
    static constexpr qsizetype kLinearKeys = 8;

    QList<QString> m_keys; // as given, empty when the item has none
    // While m_hashed and not m_dirty: open addressing, probed one entry on, never more than half full, with the
    // keys filed in the order of their positions. The keys' texts stay in m_keys: one is read only when its hash
    // matches.
    mutable std::vector<Entry> m_table;
    mutable qsizetype m_filed = 0;
    mutable size_t m_seed = 0;
    qsizetype m_reserved = 0;
    mutable bool m_dirty = false;
    bool m_hashed = false;
};

/**
 * An ordered collection with optional case-insensitive keys and 1-based positions.
 * Errors: InvalidProcedureCall (5) for an unknown key or both before and after, SubscriptOutOfRange (9) for a
 * position out of range, KeyAlreadyAssociated (457) for a duplicate key.
 */
template <class T>
class KeyedCollection
{
public:
    /** `key` Empty means none; `before`/`after` are a position or key, Empty when not given. */
    void add(T item, const QVariant& key = {}, const QVariant& before = {}, const QVariant& after = {})
    {
        QString text;
        bool indexed = false;
        const qsizetype slot = m_index.prepareInsert(key, before, after, &text, &indexed);
        m_items.insert(slot, std::move(item));
        m_index.insertAt(slot, text, indexed);
    }
    /** Adds `item` last under `key` (none when ""); false, adding nothing, when the key is taken. */
    bool tryAppend(T item, const QString& key)
    {
        if (!m_index.appendKey(key))
            return false;
        m_items.append(std::move(item));
        return true;
    }
    const T& item(const QVariant& indexOrKey) const { return m_items[m_index.resolve(indexOrKey)]; }
    T& item(const QVariant& indexOrKey) { return m_items[m_index.resolve(indexOrKey)]; }
    void remove(const QVariant& indexOrKey)
    {
        const qsizetype slot = m_index.resolve(indexOrKey);
        m_items.removeAt(slot);
        m_index.removeAt(slot);
    }
    qsizetype count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    bool contains(const QString& key) const { return m_index.find(key) >= 0; }
    /** 1-based position of a key, 0 when absent. */
    qsizetype positionOf(const QString& key) const { return m_index.find(key) + 1; }
    /** The key given at Add for the item at a 1-based position ("" when none). */
    QString keyAt(qsizetype position) const { return m_index.keyAt(m_index.resolve(QVariant(qint32(position)))); }
    void clear()
    {
        m_items.clear();
        m_index.clear();
    }
    /** Room for `size` items, so that adding that many grows nothing. */
    void reserve(qsizetype size)
    {
        m_items.reserve(size);
        m_index.reserve(size);
    }

    // Items in order; the 0-based accessors are for C++ loops.
    const T& at(qsizetype slot) const { return m_items[slot]; }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }
    const QList<T>& items() const { return m_items; }

private:
    QList<T> m_items;
    KeyedCollectionIndex m_index;
};

} // namespace com
