#pragma once

#include <QtCore/QString>

namespace platform::settings {

/** One value of a registry key: a type code and its data. */
struct RegistryValue
{
    enum Type : quint32 { String = 1, Number = 4 };

    static RegistryValue fromString(const QString& text) { return {String, text, 0}; }
    static RegistryValue fromNumber(qint32 number) { return {Number, {}, number}; }

    /** The value as text: a string as stored, a number in decimal, any other type empty. */
    QString toText() const;

    bool operator==(const RegistryValue&) const = default;

    quint32 type = String;
    // String data, or the stored data of a type other than String and Number.
    QString text;
    qint32 number = 0;
};

} // namespace platform::settings
