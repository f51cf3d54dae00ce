/*
 * Writes dated entries to a text file named by a new GUID, and lets callers collect or delete the
 * logs in the same folder. The file is made at the first entry, not at construction, and stays
 * under an exclusive lock until the logger closes it. Retrieval and clean-up test that lock and
 * pass over logs still in use, including this logger's own. Switching logging on measures the
 * folder and is refused when it has reached the size limit.
 */
#include "WXN8_Log/Logger.h"

#include "common/SpecialFolder.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/Clock.h"
#include "platform/com/ComError.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>
#include <QtCore/QUuid>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace WXN8_Log {

// The global object: creation by name reaches the program's one logger.
WXN8_REGISTER_FACTORY("WXN8_Log.Logger", [] { return std::shared_ptr<QObject>(&Logger::instance(), [](QObject*) {}); });

namespace {

const QString kSource = u"WXN8_Log.Logger"_s;

// Pads with zeros to at least the given width, so 10 with two digits gives "0A".
QString hex(quint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString readText(const QByteArray& bytes)
{
    // UTF-8 first; older logs written in the 8-bit code page fall back to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    // Qt may come without this codec; Latin-1 then still gives a character for each byte.
    if (cp1252.isValid())
        return cp1252(bytes);
    return QString::fromLatin1(bytes);
}

QFileInfoList listFolder(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// The folder must exist before logging is switched on, because that step adds up the sizes of its
// files. A folder that cannot be made raises an error from the constructor.
Logger::Logger(const QString& logFolder, QObject* parent)
    : QObject(parent)
    , m_folder(logFolder.isEmpty() ? defaultLogFolder() : QDir::cleanPath(logFolder))
{
    m_logFile = m_folder + u'/' + GetGUID(false) + u".txt"_s;
    if (!QDir().mkpath(m_folder))
        com::raise(com::ComError::PathNotFound, kSource, m_folder);
    setLoggingEnabled(true);
}

Logger::~Logger()
{
    // Gives up the lock, after which the log can be retrieved or deleted.
    closeLogFile();
}

Logger& Logger::instance()
{
    static Logger logger;
    return logger;
}

void Logger::LogEntry(const QString& Message)
{
    if (!m_loggingEnabled)
        return;
    // Logging never disturbs the caller: a log that cannot be opened or written is given up quietly.
    if (!m_openMark)
        openLogFile();
    // A failed opening leaves its mark set, so later entries end here without trying again.
    if (m_fd < 0)
        return;
    const QByteArray line = (oleDateText(toOleDate(com::Clock::now())) + u'\t' + Message + u"\r\n"_s).toUtf8();
    qint64 written = 0;
    // One write may take only part of the line, so the rest is sent until nothing is left; an
    // error drops the remainder.
    while (written < line.size()) {
        const ssize_t n = ::write(m_fd, line.constData() + written, size_t(line.size() - written));
        if (n <= 0)
            return;
        written += n;
    }
}

QString Logger::LogFile() const
{
    return m_logFile;
}

bool Logger::LoggingEnabled() const
{
    return m_loggingEnabled;
}

// Asking for true can still leave logging off. The size is checked here and not at each entry, so
// a log may grow past the limit while logging is on.
void Logger::setLoggingEnabled(bool NewValue)
{
    m_loggingEnabled = NewValue && logsBelowMaxSize();
}

// Hands out the oldest free log and deletes it, so repeated calls work through the folder; an
// empty text can also mean that no log was left.
QString Logger::RetreiveData()
{
    const QString path = RetrieveFile();
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        com::raise(com::ComError::PermissionDenied, kSource, path);
    const QString text = readText(file.readAll());
    file.close();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    // If the log cannot be deleted the caller gets an error instead of the text, and the file
    // stays for a later call.
    if (!QFile::remove(path))
        com::raise(com::ComError::PermissionDenied, kSource, path);
    return text;
}

// The plain form is 32 hex digits, as used for log names; the formatted one adds braces and
// hyphens, 38 characters in all.
QString Logger::GetGUID(bool ApplyFormatting)
{
    const QUuid id = QUuid::createUuid();
    QString text;
    if (!id.isNull()) {
        text = hex(id.data1, 8) + hex(id.data2, 4) + hex(id.data3, 4);
        for (uchar byte : id.data4)
            text += hex(byte, 2);
    }
    if (!ApplyFormatting)
        return text;
    QString pattern = u"{@@@@@@@@-@@@@-@@@@-@@@@-@@@@@@@@@@@@}"_s;
    qsizetype next = 0;
    for (QChar& c : pattern) {
        if (c == u'@')
            c = next < text.size() ? text.at(next++) : u' ';
    }
    return pattern;
}

qint32 Logger::MaxSize() const
{
    return m_maxSize;
}

void Logger::setMaxSize(qint32 value)
{
    // Takes effect the next time logging is switched on.
    m_maxSize = value;
}

// Deletes every free log and ignores those it fails to remove. This logger's own open log is
// skipped too, since the lock also refuses a second opening in the same process.
void Logger::KillAllLogs()
{
    for (const QFileInfo& info : listFolder(m_folder)) {
        if (!IsLogFileName(info.fileName()) || IsLockedForRead(info.filePath()))
            continue;
        QFile::setPermissions(info.filePath(), info.permissions() | QFileDevice::WriteOwner);
        QFile::remove(info.filePath());
    }
}

// Cuts at the last dot, so "a.b.txt" gives "a.b"; a name without a dot raises an error.
QString Logger::StripExtension(const QString& Filename)
{
    const qsizetype dot = Filename.lastIndexOf(u'.');
    if (dot < 0)
        com::raise(com::ComError::InvalidProcedureCall);
    return Filename.left(dot);
}

QString Logger::GetExtension(const QString& Filename)
{
    const qsizetype dot = Filename.lastIndexOf(u'.');
    // Without a dot the whole name is returned, not an empty text.
    return dot < 0 ? Filename : Filename.mid(dot + 1);
}

QString Logger::RetrieveFile()
{
    QFileInfo oldest;
    for (const QFileInfo& info : listFolder(m_folder)) {
        if (!IsLogFileName(info.fileName()) || IsLockedForRead(info.filePath()))
            continue;
        // The empty starting value does not exist, so the first free log is always taken; on equal
        // times the earlier name stays.
        if (!oldest.exists() || info.lastModified() < oldest.lastModified())
            oldest = info;
    }
    return oldest.exists() ? oldest.filePath() : QString();
}

bool Logger::IsLockedForRead(const QString& Path)
{
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as locked, so callers leave it alone.
    if (fd < 0)
        return true;
    // A running logger holds an exclusive lock; a shared one is then refused.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    // Closing has dropped the shared lock, so the answer holds only for the moment of the test.
    return locked;
}

QString Logger::defaultLogFolder()
{
    return common::SpecialFolder::FolderPath(common::SpecialFolder::AppData) + u"/Quendral Software/8.0/Logs"_s;
}

bool Logger::IsLogFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    // The staging name ends in ".txt.new", so its extension is "new" and it is not taken for a
    // log.
    return name.mid(dot + 1).toLower() == u"txt"_s && IsGuidText(name.left(dot));
}

// Accepts both forms of GetGUID, since hyphens and braces are removed before the digits are
// counted.
bool Logger::IsGuidText(const QString& text)
{
    QString digits = text;
    digits.remove(u'-').remove(u'{').remove(u'}');
    if (digits.size() != 32)
        return false;
    for (QChar c : digits) {
        const char16_t u = c.toUpper().unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

// Whole days since 30 December 1899 plus the fraction of the day: 1 January 1900 at 06:00 gives
// 2.25.
double Logger::toOleDate(const QDateTime& local)
{
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(local.date());
    return double(days) + double(local.time().msecsSinceStartOfDay()) / 86400000.0;
}

QString Logger::oleDateText(double oleDate)
{
    // Present-day dates use five digits before the point, which leaves ten for the time, finer
    // than a millisecond.
    return QString::number(oleDate, 'g', 15);
}

// Counts every listed file, not only logs; a total equal to the limit is already too much.
bool Logger::logsBelowMaxSize() const
{
    qint64 total = 0;
    for (const QFileInfo& info : listFolder(m_folder))
        total += info.size();
    return total < qint64(m_maxSize);
}

namespace {

/** Gives the file `from` the name `to` unless a file of that name exists. */
bool moveWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean the rename flag is not supported; others, such as an existing target,
    // are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a second link, then the staging name goes.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

void Logger::openLogFile()
{
    // Set before any attempt, so a failure is not repeated at each entry.
    m_openMark = true;
    const QByteArray target = QFile::encodeName(m_logFile);
    // A new log is made under a name that is no log's, locked, and only then given its own name: another
    // program's clean-up never finds it unlocked.
    const QByteArray staging = QFile::encodeName(m_logFile + u".new"_s);
    ::unlink(staging.constData());
    int fd = ::open(staging.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The lock belongs to the open file, not its name, and so survives the rename.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && moveWithoutReplacing(staging, target)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
        ::unlink(staging.constData());
    }
    // This run's log exists already (logging was switched off and on again): it is opened as it is.
    fd = ::open(target.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

void Logger::closeLogFile()
{
    if (!m_openMark)
        return;
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    m_fd = -1;
    // Clearing the mark lets a later entry open the log again.
    m_openMark = false;
}

} // namespace WXN8_Log
