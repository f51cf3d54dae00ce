#pragma once

#include <QtCore/QString>

#include <stdexcept>

namespace platform::sheet {

/** A failed book or view operation: a bad reference, an unknown name or sheet, a formula syntax fault. */
class SheetError : public std::runtime_error
{
public:
    enum class Kind
    {
        BadArgument,
        BadReference,
        UnknownName,
        UnknownSheet,
        BadFormula,
        LockedCell,
        OutOfRange,
    };

    SheetError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
        , m_message(message)
    {
    }

    Kind kind() const { return m_kind; }
    /** The number callers test for: 20016 for a write into a locked cell, else 0. */
    int number() const { return m_kind == Kind::LockedCell ? 20016 : 0; }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace platform::sheet
