/*
 * Reads and changes keys through the one store of their scope; a key object holds only its scope
 * and path, so it stays usable while the file changes. Reads look the split path up in the store's
 * current tree and hand out copies. Writes pass a small change to modify(), which runs it on the
 * latest content under the lock and saves only when it returns Ok.
 */
#include "platform/settings/RegistryKey.h"

#include "platform/settings/RegistryStore.h"
#include "platform/settings/RegistryTree.h"

namespace platform::settings {

using namespace Qt::StringLiterals;

namespace {

QStringList namesOf(const RegistryTree::Node& node)
{
    QStringList names;
    names.reserve(qsizetype(node.children.size()));
    // The map key is case-folded, so the spelling comes from the node: "MyEdition", not
    // "myedition".
    for (const auto& entry : node.children)
        names.append(entry.second->name);
    return names;
}

} // namespace

RegistryKey::RegistryKey(Scope scope, const QString& path)
    : m_scope(scope), m_path(path), m_parts(RegistryTree::splitPath(path))
{
}

RegistryKey RegistryKey::subkey(const QString& relativePath) const
{
    return RegistryKey(m_scope, m_path + u'\\' + relativePath);
}

bool RegistryKey::exists() const
{
    return RegistryStore::of(m_scope).tree().find(m_parts) != nullptr;
}

Status RegistryKey::create() const
{
    return RegistryStore::of(m_scope).modify([this](RegistryTree& tree) {
        tree.create(m_parts);
        return Status::Ok;
    });
}

Status RegistryKey::remove() const
{
    // Checked before the store is asked, so the root is refused even when the file cannot be
    // written.
    if (m_parts.isEmpty())
        return Status::InvalidKey;
    return RegistryStore::of(m_scope).modify(
        [this](RegistryTree& tree) { return tree.remove(m_parts) ? Status::Ok : Status::NotFound; });
}

std::optional<QStringList> RegistryKey::subkeyNames() const
{
    const RegistryTree::Node* node = RegistryStore::of(m_scope).tree().find(m_parts);
    if (!node)
        return std::nullopt;
    return namesOf(*node);
}

std::optional<QStringList> RegistryKey::valueNames() const
{
    const RegistryTree::Node* node = RegistryStore::of(m_scope).tree().find(m_parts);
    if (!node)
        return std::nullopt;
    QStringList names;
    names.reserve(qsizetype(node->values.size()));
    for (const auto& entry : node->values)
        names.append(entry.first);
    return names;
}

std::optional<RegistryValue> RegistryKey::value(const QString& name) const
{
    const RegistryTree::Node* node = RegistryStore::of(m_scope).tree().find(m_parts);
    const RegistryValue* found = node ? node->value(name) : nullptr;
    if (!found)
        return std::nullopt;
    // Copied, because found points into a tree that the next call on the store may replace.
    return *found;
}

Status RegistryKey::setValue(const QString& name, const RegistryValue& value) const
{
    return RegistryStore::of(m_scope).modify([&](RegistryTree& tree) {
        // Key and value go into one change, so a new key is not saved without its value.
        tree.create(m_parts)->setValue(name, value);
        return Status::Ok;
    });
}

Status RegistryKey::setString(const QString& name, const QString& text) const
{
    return setValue(name, RegistryValue::fromString(text));
}

Status RegistryKey::setNumber(const QString& name, qint32 number) const
{
    return setValue(name, RegistryValue::fromNumber(number));
}

Status RegistryKey::deleteValue(const QString& name) const
{
    return RegistryStore::of(m_scope).modify([&](RegistryTree& tree) {
        RegistryTree::Node* node = tree.find(m_parts);
        // A missing key ends here with NotFound; create() in place of find() would add the key.
        return node && node->removeValue(name) ? Status::Ok : Status::NotFound;
    });
}

} // namespace platform::settings
