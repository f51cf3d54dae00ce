#include "platform/files/SaveTemporary.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform::files {

namespace {

Q_LOGGING_CATEGORY(lcSave, "wxn8.files")

// Room in a file name of at most 255 bytes for the tail ".wxn8-hhhh-<pid>-XXXXXX" and for the ".XXXXXX" that a
// writer replacing the temporary whole may add to it.
constexpr qsizetype kNameLimit = 255;
constexpr qsizetype kTailRoom = 40;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

/** The hidden start of every temporary name of `target`: "." and its name, cut to leave room for the tail. */
QString stemOf(const QString& target)
{
    QString stem = u'.' + QFileInfo(target).fileName();
    while (QFile::encodeName(stem).size() > kNameLimit - kTailRoom) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem;
}

QString hostTag()
{
    static const QString tag =
        QString::number(qChecksum(QSysInfo::machineHostName().toUtf8()), 16).rightJustified(4, u'0');
    return tag;
}

QString prefixOf(const QString& target)
{
    return stemOf(target) + u".wxn8-"_s + hostTag() + u'-';
}

QString randomTail()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tail;
    for (int i = 0; i < 6; ++i)
        tail += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return tail;
}

mode_t creationMask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QString SaveTemporary::finalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : QDir::cleanPath(info.absoluteFilePath());
}

QString SaveTemporary::create(const QString& target, QString* error)
{
    const QString folder = QFileInfo(target).absolutePath();
    const QString prefix = folder + u'/' + prefixOf(target) + QString::number(::getpid()) + u'-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = prefix + randomTail();
        const int fd = ::open(
            QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) {
            setError(error, u"%1: %2"_s.arg(candidate, systemError()));
            return QString();
        }
    }
    setError(error, u"%1: %2"_s.arg(prefix, systemError()));
    return QString();
}

bool SaveTemporary::replace(const QString& temporary,
                            const QString& target,
                            std::optional<uint> newFileMode,
                            QString* error)
{
    const QByteArray from = QFile::encodeName(temporary);
    struct stat existing = {};
    mode_t mode = 0666 & ~creationMask();
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        // The group first: a change of owner or group may clear the set-id bits that the mode then restores.
        if (existing.st_gid != ::getegid() && ::chown(from.constData(), uid_t(-1), existing.st_gid) != 0)
            qCInfo(lcSave).noquote() << "The group of" << target << "could not be kept:" << systemError();
        mode = existing.st_mode & 07777;
    } else if (newFileMode) {
        mode = mode_t(*newFileMode & 07777);
    }
    if (::chmod(from.constData(), mode) != 0) {
        setError(error, u"%1: %2"_s.arg(temporary, systemError()));
        return false;
    }
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
        setError(error, u"%1: %2"_s.arg(target, systemError()));
        return false;
    }
    return true;
}

bool SaveTemporary::isTemporaryOf(const QString& fileName, const QString& target)
{
    // With the ".XXXXXX" of the second name a writer replacing the temporary whole links its file under first.
    static const QRegularExpression tail(u"^[0-9]{1,10}-[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"_s);
    const QString prefix = prefixOf(target);
    return fileName.startsWith(prefix) && tail.match(QStringView(fileName).mid(prefix.size())).hasMatch();
}

bool SaveTemporary::isLeftOver(const QString& fileName, const QString& target)
{
    if (!isTemporaryOf(fileName, target))
        return false;
    const qint64 pid = QStringView(fileName).mid(prefixOf(target).size()).split(u'-').first().toLongLong();
    // Only a process that no longer exists leaves a temporary behind for good.
    if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        return false;
    const QString path = QFileInfo(target).absolutePath() + u'/' + fileName;
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

int SaveTemporary::removeStale(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    int removed = 0;
    // Hidden names only; the name itself may hold characters that a name filter would read as wildcards.
    const QStringList entries = QDir(folder).entryList({u".*"_s}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (!isLeftOver(entry, target))
            continue;
        const QString path = folder + u'/' + entry;
        if (::unlink(QFile::encodeName(path).constData()) == 0) {
            ++removed;
            qCInfo(lcSave).noquote() << "Removed the temporary of an ended save:" << path;
        }
    }
    return removed;
}

QString SaveTemporary::namingTarget(const QString& text, const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath() + u'/';
    const QRegularExpression temporary(QRegularExpression::escape(folder + prefixOf(target)) +
                                       u"[0-9]{1,10}-(?:[A-Za-z0-9]{6}(?:\\.[A-Za-z0-9]{6})?)?"_s);
    // Built piece by piece: the target's path is put in as it is, never read as a pattern's replacement.
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : temporary.globalMatch(text)) {
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += QFileInfo(target).absoluteFilePath();
        from = match.capturedEnd();
    }
    return out + QStringView(text).mid(from);
}

std::optional<uint> SaveTemporary::modeOf(const QString& path)
{
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return uint(info.st_mode & 07777);
}

} // namespace platform::files
