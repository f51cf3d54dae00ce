#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace WXN8_Update {

/**
 * The run-log upload, only for a user who agreed to it (the machine-wide "FMK" on): the finished run logs, oldest
 * first, are posted as forms to the log service ("url_logging" of the update manager's texts) until more than
 * 20,480 characters were read; a log leaves the folder only when the service took it.
 */
namespace LogUpload {

/** The user's id, a braced GUID kept per user ("UserID"), made on first use. */
QString GetUserID();
/** A run log's name (32 hexadecimal digits) in the braced GUID form. */
QString FormatSessionID(const QString& name);
/** The form: UserID, SessionID, DateCreated (ISO 8601, UTC) and Data (Base64), every value percent-encoded. */
QByteArray formBody(const QString& userId, const QString& sessionId, const QDateTime& created, const QByteArray& log);
/**
 * Sends the waiting logs of `logFolder` (empty: the user's log folder); nothing without the user's agreement.
 * Returns how many the service took.
 */
int UploadLogs(const QString& logFolder = QString());

} // namespace LogUpload
} // namespace WXN8_Update
