/*
 * Reads and writes registry values as text or 32-bit numbers through RegistryKey, which each call
 * builds anew from hive and path, so no state is kept here. Writes first convert the value with
 * variantText or variantNumber, then reduce the store's status to true or false. Reads go through
 * QueryValue, whose false result GetValue turns into the default.
 */
#include "common/RegAPI.h"

#include "platform/files/AnsiCodePage.h"

#include "platform/settings/RegistryKey.h"

#include <QtCore/QLocale>

#include <limits>

using namespace Qt::StringLiterals;
using platform::settings::RegistryKey;
using platform::settings::RegistryValue;
using platform::settings::Status;

namespace common::RegAPI {

namespace {

// Booleans are spelled "True" and "False", where QVariant itself would give lower case. A double
// gets the fewest digits that read back as the same number, so 0.1 stays "0.1".
QString variantText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"True"_s : u"False"_s;
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float:
        return QString::number(value.toFloat(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

std::optional<qint32> variantNumber(const QVariant& value)
{
    // True becomes -1, all bits set, and so reads back as "-1" or "&hFFFFFFFF".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    bool ok = false;
    const qint64 number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
    // Converting through 64 bits lets this check refuse 4294967295 instead of wrapping it to -1.
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(number);
}

} // namespace

bool CreateKey(Hive hive, const QString& path)
{
    return RegistryKey(hive, path).create() == Status::Ok;
}

bool KeyExists(Hive hive, const QString& path)
{
    return RegistryKey(hive, path).exists();
}

bool QueryValue(Hive hive, const QString& path, const QString& name, QString& text, NumberText numbers)
{
    const std::optional<RegistryValue> value = RegistryKey(hive, path).value(name);
    if (!value) {
        text.clear();
        return false;
    }
    switch (value->type) {
    case RegistryValue::String:
        // The data is the text in the code page plus its closing zero.
        if (platform::files::AnsiCodePage::encode(value->text).size() + 1 > kMaxValueBytes) {
            // Reached from 1024 encoded bytes on, because the closing zero makes 1025; 1023 bytes
            // still fit.
            text.clear();
            return false;
        }
        text = value->text;
        break;
    case RegistryValue::Number:
        text = numbers == NumberText::Hex ? u"&h"_s + QString::number(quint32(value->number), 16).toUpper()
                                          : QString::number(value->number);
        break;
    default:
        break;
    }
    return true;
}

QString GetValue(Hive hive, const QString& path, const QString& name, const QString& defaultValue)
{
    QString text;
    // An empty string or a value of another type counts as found, so it gives empty text, not the
    // default.
    return QueryValue(hive, path, name, text) ? text : defaultValue;
}

bool SetValue(Hive hive, const QString& path, const QString& name, const QVariant& value, int type)
{
    const RegistryKey key(hive, path);
    if (type == String)
        return key.setString(name, variantText(value)) == Status::Ok;
    if (type == Number) {
        const std::optional<qint32> number = variantNumber(value);
        return number && key.setNumber(name, *number) == Status::Ok;
    }
    return false;
}

bool DeleteValue(Hive hive, const QString& path, const QString& name)
{
    const RegistryKey key(hive, path);
    if (key.create() != Status::Ok)
        return false;
    const Status status = key.deleteValue(name);
    // A value that was not there counts as deleted, so repeating the call also succeeds.
    return status == Status::Ok || status == Status::NotFound;
}

bool RemoveKey(Hive hive, const QString& path)
{
    return RegistryKey(hive, path).remove() == Status::Ok;
}

bool DeleteKey(Hive hive, const QString& path)
{
    // Use a path that holds nothing yet: remove() also takes a key that was there before.
    const RegistryKey key(hive, path);
    return key.create() == Status::Ok && key.remove() == Status::Ok;
}

std::optional<QStringList> EnumKeys(Hive hive, const QString& path)
{
    return RegistryKey(hive, path).subkeyNames();
}

} // namespace common::RegAPI
