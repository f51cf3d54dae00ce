#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sql.h>

namespace platform::odbc::detail {

/** Error numbers a data-source failure is reported under, by the class of its state code. */
enum : qint32 {
    LoginRefused = qint32(0x80040E4Du),
    GeneralFailure = qint32(0x80004005u),
    SyntaxOrAccess = qint32(0x80040E14u),
    TableNotFound = qint32(0x80040E37u),
    QueryTimeout = qint32(0x80040E31u),
};

/** The source that data-source errors are raised under. */
inline const QString kSource = QStringLiteral("ODBC");

/** The number a five-character state code maps to. */
qint32 numberOfState(const QString& state);

/**
 * Raises the failure a handle reports, as "[state] message" under the number of its first state. Each text of
 * `secrets` that the driver's message repeats is blanked out, as is any "PWD=" value.
 */
[[noreturn]] void
raiseFromHandle(SQLSMALLINT handleType, SQLHANDLE handle, const QString& source, const QStringList& secrets = {});

/** Overwrites the bytes of a secret before its memory is released. */
void wipe(QByteArray& bytes);
void wipe(QString& text);

} // namespace platform::odbc::detail
