#include "platform/files/RegularFile.h"

#include <QtCore/QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

RegularFile::Open RegularFile::openForReading(QFile& file)
{
    const QByteArray path = QFile::encodeName(file.fileName());
    if (path.isEmpty())
        return Open::Missing;
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Open::Missing : Open::Unreadable;
    // A device is not even opened: opening one may act on it.
    if (!S_ISREG(info.st_mode))
        return Open::NotRegular;
    // Without waiting: the name may have become a pipe since it was looked at.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? Open::Missing : Open::Unreadable;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Open::NotRegular;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Open::Unreadable;
    }
    return Open::Opened;
}

bool RegularFile::isRegular(const QString& path)
{
    struct stat info = {};
    const QByteArray name = QFile::encodeName(path);
    return !name.isEmpty() && ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace platform::files
