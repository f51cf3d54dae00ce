#pragma once

#include "platform/settings/Registry.h"
#include "platform/settings/RegistryValue.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace platform::settings {

/**
 * A key path in one scope, such as "Software\Quendral Software\8.0".
 *
 * Path parts are separated by backslashes; empty parts are skipped, so leading, trailing and doubled backslashes
 * do not matter. Key and value names ignore letter case and keep the spelling they were first written with.
 * The empty value name is the key's default value. Every call sees what other processes have written; every
 * write reaches the file before it returns, or reports WriteFailed and changes nothing.
 */
class RegistryKey
{
public:
    RegistryKey(Scope scope, const QString& path);

    Scope scope() const { return m_scope; }
    const QString& path() const { return m_path; }
    RegistryKey subkey(const QString& relativePath) const;

    bool exists() const;
    /** Creates the key and any missing parents; Ok when it already exists. */
    Status create() const;
    /** Removes the key with all its subkeys and values. */
    Status remove() const;

    /** Names of the direct subkeys, sorted ignoring letter case; nothing when the key is missing. */
    std::optional<QStringList> subkeyNames() const;
    /** Names of the values in the order they were first set; nothing when the key is missing. */
    std::optional<QStringList> valueNames() const;

    std::optional<RegistryValue> value(const QString& name) const;
    /** Sets a value, creating the key when it is missing. */
    Status setValue(const QString& name, const RegistryValue& value) const;
    Status setString(const QString& name, const QString& text) const;
    Status setNumber(const QString& name, qint32 number) const;
    Status deleteValue(const QString& name) const;

private:
    Scope m_scope;
    QString m_path;
    QStringList m_parts;
};

} // namespace platform::settings
