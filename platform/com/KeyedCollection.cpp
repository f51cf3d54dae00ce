/*
 * Keeps the keys of an ordered collection in item order and finds an item's slot by position or by
 * key, ignoring letter case. A short key list is walked; from a threshold on, or after a large
 * enough reserve(), an open-addressing table maps non-empty keys to their positions. A look-up
 * hashes the key, probes the table and compares with the text in the key list. A change in the
 * middle marks the table dirty, and the next look-up or filing that needs it rebuilds it.
 * prepareInsert() checks the arguments and picks the slot that insertAt() then fills.
 */
#include "platform/com/KeyedCollection.h"
#include "platform/com/KeyHash.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <algorithm>
#include <cstring>

namespace com {

namespace {

// A number (not a string) selects by position.
bool isPosition(const QVariant& v)
{
    return isNumericType(v);
}

} // namespace

// Keys are mostly ASCII ids, whose case folding is plain lowering: done here without the Unicode tables.
QString foldKey(const QString& key)
{
    bool upper = false;
    for (const QChar c : key) {
        // One non-ASCII unit is enough to send the whole key through Unicode folding, whatever
        // came before it.
        if (c.unicode() >= 0x80)
            return key.toCaseFolded();
        upper = upper || (c >= u'A' && c <= u'Z');
    }
    // Without capitals the key itself goes back, sharing its data instead of allocating a copy.
    if (!upper)
        return key;
    QString folded = key;
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

namespace {

constexpr char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

namespace {

bool isAscii(const QString& key)
{
    // Every unit is looked at, without a branch on each, so that the loop goes several units at a time.
    const char16_t* data = reinterpret_cast<const char16_t*>(key.constData());
    // OR keeps every bit seen, so the result stays below 0x80 only when each unit does: 0x41 |
    // 0xE9 gives 0xE9, not ASCII.
    char16_t bits = 0;
    for (qsizetype i = 0, size = key.size(); i < size; ++i)
        bits |= data[i];
    return bits < 0x80;
}

// A key in the form IndexKey holds it.
QString heldText(const QString& key)
{
    // ASCII text keeps its capitals here. sameKey() and hashHeld() lower them while reading, and
    // must go on doing so alike, or equal keys would hash apart.
    return isAscii(key) ? key : key.toCaseFolded();
}

size_t hashHeld(const QString& text, size_t seed) noexcept;

} // namespace

IndexKey IndexKey::of(const QString& key)
{
    return {heldText(key)};
}

namespace {

// Two keys as IndexKey holds them: the same but for the case of ASCII letters.
bool sameKey(const QString& one, const QString& other)
{
    const qsizetype size = one.size();
    if (size != other.size())
        return false;
    const char16_t* a = reinterpret_cast<const char16_t*>(one.constData());
    const char16_t* b = reinterpret_cast<const char16_t*>(other.constData());
    if (a == b || std::memcmp(a, b, size_t(size) * sizeof(char16_t)) == 0) // the usual hit: the same spelling
        return true;
    for (qsizetype i = 0; i < size; ++i) {
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace

namespace {

// A key as given against one as IndexKey holds it.
bool matches(const QString& key, const QString& held)
{
    return isAscii(key) ? sameKey(key, held) : sameKey(key.toCaseFolded(), held);
}

} // namespace

bool IndexKey::operator==(const IndexKey& other) const noexcept
{
    return sameKey(text, other.text);
}

size_t qHash(const IndexKey& key, size_t seed) noexcept
{
    return hashHeld(key.text, seed);
}

namespace {

size_t hashHeld(const QString& text, size_t seed) noexcept
{
    // The lowered text is hashed four units at a time, seeded, without a copy: keys are hashed on every look-up.
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype left = text.size();
    quint64 hash = keyhash::start(quint64(seed), quint64(left));
    while (left > 0) {
        quint64 block = 0;
        const qsizetype size = std::min<qsizetype>(left, 4);
        // Both "Ab" and "aB" give 0x61 | (0x62 << 16) = 0x00620061, so spelling does not change
        // the hash.
        for (qsizetype i = 0; i < size; ++i)
            block |= quint64(asciiLower(data[i])) << (16 * i);
        hash = keyhash::step(hash, block);
        data += size;
        left -= size;
    }
    return size_t(keyhash::mix(hash ^ keyhash::kOdd1, quint64(text.size()) ^ keyhash::kOdd2));
}

} // namespace

qsizetype KeyedCollectionIndex::find(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    if (!m_hashed) {
        const QString wanted = heldText(key);
        for (qsizetype slot = 0; slot < m_keys.size(); ++slot) {
            // An empty text stands for an item without a key and never matches.
            if (!m_keys[slot].isEmpty() && matches(m_keys[slot], wanted))
                return slot;
        }
        return -1;
    }
    // Even a const look-up may rewrite the table here, so look-ups on one index from several
    // threads need a lock outside.
    if (m_dirty)
        rebuild();
    const QString held = heldText(key);
    // Entries hold positions from 1, and 0 when free, so a key that is not filed yields 0 - 1 =
    // -1.
    return entryOf(held, hashHeld(held, m_seed))->position - 1;
}

qsizetype KeyedCollectionIndex::resolve(const QVariant& indexOrKey) const
{
    if (isNull(indexOrKey) || isEmpty(indexOrKey) || isObject(indexOrKey) || isArray(indexOrKey))
        raise(ComError::TypeMismatch);
    if (isPosition(indexOrKey)) {
        const qint32 position = CLng(indexOrKey);
        if (position < 1 || position > count())
            raise(ComError::SubscriptOutOfRange);
        return position - 1;
    }
    const qsizetype slot = find(CStr(indexOrKey));
    if (slot < 0)
        raise(ComError::InvalidProcedureCall);
    return slot;
}

qsizetype KeyedCollectionIndex::prepareInsert(const QVariant& key, const QVariant& before, const QVariant& after,
                                              QString* keyText, bool* indexed)
{
    *indexed = false;
    const bool hasBefore = before.isValid() && !isMissing(before);
    const bool hasAfter = after.isValid() && !isMissing(after);
    if (hasBefore && hasAfter)
        raise(ComError::InvalidProcedureCall);
    keyText->clear();
    if (key.isValid() && !isMissing(key)) {
        if (isNull(key) || isObject(key) || isArray(key))
            raise(ComError::TypeMismatch);
        const QString text = CStr(key);
        // For an append to a hashed index, one probe both checks for a duplicate and files the
        // key. The table then names position count() + 1 before the key list has it, so insertAt()
        // must follow with this slot, key and flag before any other call on the index.
        if (hashFrom(count()) && !hasBefore && !hasAfter && !text.isEmpty()) {
            if (!fileLast(text))
                raise(ComError::KeyAlreadyAssociated);
            *indexed = true;
            *keyText = text;
            return count();
        }
        if (find(text) >= 0)
            raise(ComError::KeyAlreadyAssociated);
        *keyText = text;
    }
    // With three items, before = 2 gives slot 1 and after = 2 gives slot 2; after = 3 gives slot
    // 3, the end.
    if (hasBefore)
        return resolve(before);
    if (hasAfter)
        return resolve(after) + 1;
    return count();
}

bool KeyedCollectionIndex::hashFrom(qsizetype count)
{
    // Hashing stays on until clear(), even if removals bring the count below the threshold. The
    // table has no keys yet, hence dirty.
    if (!m_hashed && count >= kLinearKeys) {
        m_hashed = true;
        m_dirty = true;
    }
    return m_hashed;
}

bool KeyedCollectionIndex::fileLast(const QString& key)
{
    if (m_dirty)
        rebuild();
    // Growing replaces the table's storage, so it has to come before entryOf() hands out a pointer
    // into it.
    makeRoom(m_filed + 1);
    const QString held = heldText(key);
    const size_t hash = hashHeld(held, m_seed);
    Entry* entry = entryOf(held, hash);
    if (entry->position != 0)
        return false;
    *entry = {hash, count() + 1};
    ++m_filed;
    return true;
}

// Returns the entry of the key, or the free one where it belongs. The table must not be empty, its
// size must be a power of two for the mask, and the endless loop relies on makeRoom() leaving free
// entries. Comparing hashes first spares most text comparisons.
KeyedCollectionIndex::Entry* KeyedCollectionIndex::entryOf(const QString& held, size_t hash) const
{
    const size_t mask = m_table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Entry& entry = m_table[i];
        if (entry.position == 0 || (entry.hash == hash && matches(m_keys[entry.position - 1], held)))
            return &entry;
    }
}

void KeyedCollectionIndex::file(const QString& key, qsizetype position) const
{
    makeRoom(m_filed + 1);
    const QString held = heldText(key);
    const size_t hash = hashHeld(held, m_seed);
    *entryOf(held, hash) = {hash, position};
    ++m_filed;
}

void KeyedCollectionIndex::unfile(qsizetype slot)
{
    // The last key was filed after every other, when its entry was free: no other key's probe passes that entry.
    const size_t mask = m_table.size() - 1;
    size_t i = hashHeld(heldText(m_keys[slot]), m_seed) & mask;
    // Searching by position needs no text comparison, but ends only if this key was really filed.
    while (m_table[i].position != slot + 1)
        i = (i + 1) & mask;
    m_table[i] = {0, 0};
    --m_filed;
}

void KeyedCollectionIndex::makeRoom(qsizetype keys) const
{
    // Doubling from 16 keeps the size a power of two and at least twice the number of keys: 8 keys
    // fit in 16 entries, 9 need 32.
    size_t capacity = std::max<size_t>(m_table.size(), 16);
    while (capacity < size_t(keys) * 2)
        capacity *= 2;
    if (capacity == m_table.size())
        return;
    // Entries go back in the order of their positions, as if filed anew: the last key then stays the last filed.
    std::vector<Entry> byPosition(size_t(m_keys.size()) + 1, Entry{0, 0});
    for (const Entry& entry : m_table) {
        if (entry.position != 0)
            byPosition[size_t(entry.position)] = entry;
    }
    m_table.assign(capacity, Entry{0, 0});
    const size_t mask = capacity - 1;
    for (const Entry& entry : byPosition) {
        if (entry.position == 0)
            continue;
        size_t i = entry.hash & mask;
        while (m_table[i].position != 0)
            i = (i + 1) & mask;
        m_table[i] = entry;
    }
}

bool KeyedCollectionIndex::appendKey(const QString& key)
{
    // When hashed, fileLast() already files the key for the slot the append below fills; otherwise
    // find() just looks for a duplicate. Empty keys skip both and may repeat.
    if (!key.isEmpty() && (hashFrom(count()) ? !fileLast(key) : find(key) >= 0))
        return false;
    m_keys.append(key);
    return true;
}

void KeyedCollectionIndex::insertAt(qsizetype slot, const QString& key, bool indexed)
{
    // Taken before the insertion, which changes count().
    const bool atEnd = slot == count();
    m_keys.insert(slot, key);
    if (indexed || !m_hashed)
        return;
    if (atEnd && !m_dirty) {
        if (!key.isEmpty())
            file(key, slot + 1);
    } else {
        // Keys behind the new one have moved up a position, so their entries are out of date; a
        // table already dirty picks up the new key in its rebuild.
        m_dirty = true;
    }
}

void KeyedCollectionIndex::removeAt(qsizetype slot)
{
    const bool atEnd = slot == count() - 1;
    if (m_hashed) {
        // Runs while the key is still in the list, because unfile() hashes its text. Removing the
        // last item shifts no other position, so a current table stays usable.
        if (atEnd && !m_dirty && !m_keys[slot].isEmpty())
            unfile(slot);
        else if (!atEnd)
            m_dirty = true;
    }
    m_keys.removeAt(slot);
}

void KeyedCollectionIndex::clear()
{
    m_keys.clear();
    m_table = {};
    m_filed = 0;
    m_reserved = 0;
    m_dirty = false;
    m_hashed = false;
}

void KeyedCollectionIndex::reserve(qsizetype size)
{
    m_keys.reserve(size);
    // Hashing starts at once, so that the table is sized a single time: room for 100 keys means
    // 256 entries. A dirty table gets its size from m_reserved in rebuild().
    if (size > kLinearKeys) {
        m_reserved = size;
        if (!m_hashed) {
            m_hashed = true;
            m_dirty = true;
        } else if (!m_dirty) {
            makeRoom(size);
        }
    }
}

void KeyedCollectionIndex::rebuild() const
{
    // Old entries must go before makeRoom(), which would otherwise carry them over with outdated
    // positions and hashes of an earlier seed.
    m_table.clear();
    m_filed = 0;
    m_seed = QHashSeed::globalSeed();
    makeRoom(std::max(m_reserved, m_keys.size()));
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (!m_keys[i].isEmpty())
            file(m_keys[i], i + 1);
    }
    m_dirty = false;
}

} // namespace com
