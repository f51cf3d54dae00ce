/*
 * Appends time-stamped error lines to a text file and keeps it bounded by moving a full file
 * aside. Each append makes the folder, swaps the files if needed, then opens, writes and closes,
 * so no handle stays open between errors. Failures are not reported to the caller.
 */
#include "WXN8_App/Helper/ErrorLog.h"

#include "common/SpecialFolder.h"
#include "platform/com/Clock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace WXN8_App {

ErrorLog::ErrorLog(QString path, qint64 maxBytes) : m_path(std::move(path)), m_maxBytes(maxBytes) {}

ErrorLog ErrorLog::program()
{
    return ErrorLog(programPath());
}

QString ErrorLog::programPath()
{
    return common::SpecialFolder::FolderPath(common::SpecialFolder::AppData) + u"/Quendral Software/8.0/Errors.txt"_s;
}

// Errors.txt becomes Errors.old.txt in the same folder.
QString ErrorLog::olderPath() const
{
    const QFileInfo file(m_path);
    return file.path() + u'/' + file.completeBaseName() + u".old."_s + file.suffix();
}

void ErrorLog::append(const QString& routine, const QString& details)
{
    // One line each: breaks in the details would start lines of their own.
    const QByteArray line =
        (com::Clock::now().toString(Qt::ISODate) + u'\t' + routine + u'\t' +
         QString(details).replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ') + u'\n')
            .toUtf8();
    if (!QDir().mkpath(QFileInfo(m_path).path()))
        return;
    // A missing file has size 0, so the exists test matters when one line alone exceeds the limit:
    // the older half is then not removed for nothing.
    if (QFileInfo(m_path).size() + line.size() > m_maxBytes && QFile::exists(m_path)) {
        // QFile::rename does not overwrite, so the previous older half has to go first.
        QFile::remove(olderPath());
        QFile::rename(m_path, olderPath());
    }
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
}

} // namespace WXN8_App
