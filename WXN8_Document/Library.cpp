/*
 * Splits paths at their last "/" as plain text and asks the file system about files, folders and
 * locks. The functions share no state. MakePath builds on two of the others: GetFolderName gives
 * it the parent, and IsFolder ends its climb.
 */
#include "WXN8_Document/Library.h"

#include "platform/com/ComError.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace WXN8_Document::Library {

QString GetFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString GetFolderName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        throw com::ComError(5, u"Library"_s, u"The path \"%1\" names no folder."_s.arg(path));
    // A folder directly under the root, such as "/plans", gives an empty text and not "/";
    // MakePath stops climbing when it gets one.
    return path.left(slash);
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool IsFileLocked(const QString& path)
{
    // Never waits: a pipe in the file's place opens at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return true;
    // A holder's exclusive lock keeps others out; our probe's shared lock goes with the descriptor.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

void MakePath(const QString& path)
{
    if (IsFolder(path))
        return;
    const QString parent = GetFolderName(path);
    if (!parent.isEmpty())
        MakePath(parent);
    // mkdir also fails when another process made the folder after the first test, so an existing
    // folder counts as success.
    if (!QDir().mkdir(path) && !IsFolder(path))
        throw com::ComError(75, u"Library"_s, u"The folder \"%1\" cannot be created."_s.arg(path));
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace WXN8_Document::Library
