#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <exception>

namespace com {

/** A raised error: number, source and description, as a late-bound caller sees them. */
class ComError : public std::exception
{
public:
    // Common numbers of the runtime.
    enum : qint32 {
        InvalidProcedureCall = 5,
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        ArrayFixedOrLocked = 10,
        DivisionByZero = 11,
        TypeMismatch = 13,
        OutOfStringSpace = 14,
        BadFileNameOrNumber = 52,
        FileNotFound = 53,
        PermissionDenied = 70,
        PathNotFound = 76,
        ObjectVariableNotSet = 91,
        InvalidUseOfNull = 94,
        CannotCreateObject = 429,
        ObjectRequired = 424,
        MemberNotFound = 438,
        WrongArgumentCount = 450,
        KeyAlreadyAssociated = 457,
        ObjectErrorBase = qint32(0x80040000u),
    };

    /** Number with the standard text for it and an empty source. */
    explicit ComError(qint32 number);
    ComError(qint32 number, QString source, QString description);

    /** An object-defined error: 0x80040000 + offset. */
    static ComError object(qint32 offset, QString source, QString description);
    static constexpr qint32 objectNumber(qint32 offset) { return qint32(0x80040000u + quint32(offset)); }

    /** The standard text of a runtime error number, or "Application-defined or object-defined error". */
    static QString standardText(qint32 number);

    qint32 number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    void setSource(const QString& source) { m_source = source; }

    const char* what() const noexcept override;

private:
    qint32 m_number = 0;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

/**
 * Raises the standard error `number` (the common path of every helper here). Call it qualified, com::raise():
 * with `using namespace com` a bare raise() also finds the C library's raise(int). raiseError() is the same
 * without that clash.
 */
[[noreturn]] void raise(qint32 number);
[[noreturn]] void raise(qint32 number, const QString& source, const QString& description);
[[noreturn]] inline void raiseError(qint32 number)
{
    raise(number);
}
[[noreturn]] inline void raiseError(qint32 number, const QString& source, const QString& description)
{
    raise(number, source, description);
}

} // namespace com
