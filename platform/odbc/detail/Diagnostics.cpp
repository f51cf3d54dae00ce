/*
 * Turns ODBC diagnostics into a raised com::ComError, and overwrites buffers that held secrets.
 * raiseFromHandle() reads up to eight records from a handle, passes each message through
 * scrubbed(), lets the first record's state pick the error number and joins the messages with line
 * breaks. It has to run right after the failed call, while the handle still exists, as the next
 * ODBC call on that handle replaces the records.
 */
#include "platform/odbc/detail/Diagnostics.h"

#include "platform/com/ComError.h"

#include <QtCore/QRegularExpression>

#include <sqlext.h>

#include <cstring>

namespace platform::odbc::detail {

qint32 numberOfState(const QString& state)
{
    if (state.startsWith(u"28"))
        return LoginRefused;
    // Tested ahead of the "42" class, which would otherwise report a missing table as
    // SyntaxOrAccess.
    if (state == u"42S02")
        return TableNotFound;
    if (state.startsWith(u"42") || state.startsWith(u"37"))
        return SyntaxOrAccess;
    if (state == u"HYT00" || state == u"HYT01" || state == u"S1T00")
        return QueryTimeout;
    return GeneralFailure;
}

namespace {

QString scrubbed(QString message, const QStringList& secrets)
{
    static const QRegularExpression passwordValue(
        QStringLiteral("(PWD|PASSWORD)\\s*=\\s*(\\{([^}]|\\}\\})*\\}|[^;)\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Known secrets go first, as the pattern below would stop at a ";" inside an unbraced one. An
    // empty secret is skipped because it would match at every position.
    for (const QString& secret : secrets) {
        if (!secret.isEmpty())
            message.replace(secret, QStringLiteral("***"));
    }
    // The key stays and the value goes: "PWD=abc;" becomes "PWD=***;".
    message.replace(passwordValue, QStringLiteral("\\1=***"));
    // A driver that repeats the whole connection string: keep none of it.
    static const QRegularExpression connectionString(
        QStringLiteral("\\b(DSN|FILEDSN|DRIVER|UID|PWD)\\s*=[^;)]*(;\\s*\\w+\\s*=[^;)]*)+;?"),
        QRegularExpression::CaseInsensitiveOption);
    message.replace(connectionString, QStringLiteral("***"));
    return message;
}

} // namespace

void raiseFromHandle(SQLSMALLINT handleType, SQLHANDLE handle, const QString& source, const QStringList& secrets)
{
    QString firstState;
    QStringList messages;
    for (SQLSMALLINT record = 1; record <= 8; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT textLength = 0;
        const SQLRETURN status =
            SQLGetDiagRec(handleType, handle, record, state, &nativeError, text, sizeof text, &textLength);
        if (!SQL_SUCCEEDED(status))
            break;
        const QString stateText = QString::fromLatin1(reinterpret_cast<const char*>(state), 5);
        if (firstState.isEmpty())
            firstState = stateText;
        const qsizetype length = qBound(qsizetype(0), qsizetype(textLength), qsizetype(sizeof text) - 1);
        messages.append(u'[' + stateText + u"] " +
                        scrubbed(QString::fromUtf8(reinterpret_cast<const char*>(text), length), secrets));
    }
    const qint32 number = numberOfState(firstState);
    // Without a record the state is empty, the number is GeneralFailure and its standard text is
    // the message.
    if (messages.isEmpty())
        messages.append(com::ComError::standardText(number));
    com::raise(number, source, messages.join(u'\n'));
}

void wipe(QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // Writes through volatile are not optimised away, though the buffer is given up right after.
    // data() detaches a shared array, so the caller must hold the only copy for the original bytes
    // to be overwritten.
    volatile char* data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        data[i] = 0;
    bytes.clear();
}

void wipe(QString& text)
{
    if (text.isEmpty())
        return;
    volatile char16_t* data = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        data[i] = 0;
    text.clear();
}

} // namespace platform::odbc::detail
