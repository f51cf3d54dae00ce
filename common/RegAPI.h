#pragma once

#include "platform/settings/Registry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace common {

/**
 * Registry keys and values as text. Reads never fail loudly: a missing key or value reads as missing.
 * Every write reports whether it reached the settings store.
 */
namespace RegAPI {

using Hive = platform::settings::Scope;

enum ValueType : int { String = 1, Number = 4 };

/** How a 32-bit number value reads: signed decimal ("260"), or "&h" and hexadecimal ("&h104"). */
enum class NumberText { Decimal, Hex };

/** The largest value data that reads back: the text's code-page bytes plus the closing zero. */
inline constexpr int kMaxValueBytes = 1024;

/** Creates the key and its missing parents; true when it exists afterwards. */
bool CreateKey(Hive hive, const QString& path);
bool KeyExists(Hive hive, const QString& path);
/**
 * Reads a string or number value into `text`. False (and `text` empty) when the key or value is missing or the
 * value's data exceeds kMaxValueBytes. A value of another type reads as found and leaves `text` as given.
 */
bool QueryValue(
    Hive hive, const QString& path, const QString& name, QString& text, NumberText numbers = NumberText::Decimal);
QString GetValue(Hive hive, const QString& path, const QString& name, const QString& defaultValue);
/** Writes the value as a string (type 1) or a 32-bit number (type 4), creating the key. False for another type,
 *  a value that is no 32-bit number, or a failed write. */
bool SetValue(Hive hive, const QString& path, const QString& name, const QVariant& value, int type);
/** Deletes the value; the key exists afterwards. False when the key cannot be created or the write fails. */
bool DeleteValue(Hive hive, const QString& path, const QString& name);
/** Deletes the key with its sub-keys; false when it could not be deleted. */
bool RemoveKey(Hive hive, const QString& path);
/** Write probe: creates the key and deletes it again; true only when both succeed. */
bool DeleteKey(Hive hive, const QString& path);
/** Names of the direct sub-keys in enumeration order; nothing when the key is missing. */
std::optional<QStringList> EnumKeys(Hive hive, const QString& path);

} // namespace RegAPI

} // namespace common
