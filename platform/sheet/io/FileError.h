#pragma once

#include <QtCore/QString>

#include <stdexcept>

namespace platform::sheet::io {

/** A workbook file that cannot be read or written; the message names the file and the cause. */
class FileError : public std::runtime_error
{
public:
    enum class Kind
    {
        Missing,
        Damaged,
        /** Larger than the readers take; the file itself may be sound. */
        TooLarge,
        /** Encrypted with a password, which this program cannot take off; the file itself may be sound. */
        Protected,
        UnknownFormat,
        WriteFailed,
    };

    FileError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
        , m_message(message)
    {
    }

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace platform::sheet::io
