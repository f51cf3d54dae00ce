/*
 * Posts waiting run logs to the log service one by one and deletes each after the service confirms
 * it. UploadLogs asks the logger for the next file, wraps its content in a form with the user's
 * and the session's id, and reads the XML answer. The deletion drives the loop: the logger is
 * asked afresh each time, so a file that stays would come up again. The first failed post ends the
 * run and leaves the remaining logs for later.
 */
#include "WXN8_Update/Engine/LogUpload.h"

#include "WXN8_Update/Engine/Http.h"
#include "WXN8_Update/Engine/UpdateSettings.h"
#include "WXN8_Update/Engine/UpdateTexts.h"

#include "WXN8_Log/Logger.h"
#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <memory>

using namespace Qt::StringLiterals;

namespace WXN8_Update::LogUpload {

namespace {

constexpr qint64 kBudget = 20480;

bool accepted(const QByteArray& answer)
{
    platform::xml::XmlDocument document;
    if (!document.loadBytes(answer))
        return false;
    const platform::xml::XmlNode root = document.documentElement();
    // A 2xx status is not enough: the root element must carry success="-1" exactly, and "1" or
    // "true" counts as a refusal.
    return !root.isNull() && root.attribute(u"success"_s) == u"-1"_s;
}

QByteArray field(const char* name, const QString& value)
{
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

QString GetUserID()
{
    using common::RegAPI::Hive;
    QString id;
    // An empty stored value counts as missing and is replaced by a new id.
    if (common::RegAPI::QueryValue(Hive::User, common::AppGlobal::ProductKey(), u"UserID"_s, id) && !id.isEmpty())
        return id;
    id = WXN8_Log::Logger::GetGUID(true);
    common::RegAPI::SetValue(Hive::User, common::AppGlobal::ProductKey(), u"UserID"_s, id, common::RegAPI::String);
    return id;
}

QString FormatSessionID(const QString& name)
{
    // 0123456789abcdef0123456789abcdef becomes {01234567-89ab-cdef-0123-456789abcdef}. The length
    // is not checked; a shorter name gives shorter or empty groups.
    return u'{' + name.mid(0, 8) + u'-' + name.mid(8, 4) + u'-' + name.mid(12, 4) + u'-' + name.mid(16, 4) + u'-' +
           name.mid(20, 12) + u'}';
}

QByteArray formBody(const QString& userId, const QString& sessionId, const QDateTime& created, const QByteArray& log)
{
    // Base64 may hold '+', '/' and '='. Percent-encoding matters here, since a form reader takes a
    // bare '+' for a blank.
    return field("UserID", userId) + '&' + field("SessionID", sessionId) + '&' +
           field("DateCreated", created.toUTC().toString(Qt::ISODate)) + '&' +
           field("Data", QString::fromLatin1(log.toBase64()));
}

int UploadLogs(const QString& logFolder)
{
    if (!UpdateSettings::machineFlag(u"FMK"_s, false))
        return 0;
    const QUrl service(UpdateTexts::text(u"url_logging"_s), QUrl::StrictMode);
    if (!Http::isAllowedAddress(service))
        return 0;
    std::unique_ptr<WXN8_Log::Logger> logs;
    try {
        logs = std::make_unique<WXN8_Log::Logger>(logFolder);
    } catch (const com::ComError&) {
        return 0;
    }
    // This logger only reads the folder: it writes no log of its own.
    logs->setLoggingEnabled(false);
    int sent = 0;
    qint64 read = 0;
    QString previous;
    // Getting the same path twice in a row means the file did not go away, and the loop ends
    // instead of turning forever.
    for (QString path = logs->RetrieveFile(); !path.isEmpty() && path != previous; path = logs->RetrieveFile()) {
        previous = path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (!QFile::remove(path))
                break;
            continue;
        }
        const QByteArray text = file.readAll();
        file.close();
        // Counted in characters after decoding, not in bytes.
        read += QString::fromUtf8(text).size();
        const QString name = WXN8_Log::Logger::StripExtension(QFileInfo(path).fileName());
        const HttpAnswer answer =
            Http::postForm(service, formBody(GetUserID(), FormatSessionID(name), QFileInfo(path).lastModified(), text));
        if (!answer.ok || !accepted(answer.body))
            break;
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        if (!QFile::remove(path))
            break;
        ++sent;
        // Tested after sending, so the log that crosses the budget still goes out: with logs of
        // 15,000 and 10,000 characters both are sent, and the sum of 25,000 ends the run.
        if (read > kBudget)
            break;
    }
    return sent;
}

} // namespace WXN8_Update::LogUpload
