#include "platform/files/CheckedSaveFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

namespace platform::files {

namespace {

QString systemText(int cause)
{
    return QString::fromLocal8Bit(std::strerror(cause));
}

/** True when the file system holding `file` has no block left to write. */
bool isFull(const QString& file)
{
    struct statvfs fileSystem = {};
    return ::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &fileSystem) == 0 &&
           fileSystem.f_bavail == 0;
}

} // namespace

qint64 CheckedSaveFile::writeData(const char* data, qint64 length)
{
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, length);
    if (written != length)
        noteFailure(errno);
    return written;
}

bool CheckedSaveFile::isWhole()
{
    errno = 0;
    const bool flushed = flush();
    const int cause = errno;
    if (flushed && m_shortWrite.isEmpty() && error() == QFileDevice::NoError)
        return true;
    noteFailure(flushed ? 0 : cause);
    return false;
}

bool CheckedSaveFile::commitWhole()
{
    if (!isWhole()) {
        cancelWriting();
        return false;
    }
    errno = 0;
    if (commit())
        return true;
    noteFailure(errno);
    return false;
}

QString CheckedSaveFile::failure() const
{
    return m_shortWrite.isEmpty() ? errorString() : m_shortWrite;
}

void CheckedSaveFile::noteFailure(int cause)
{
    if (!m_shortWrite.isEmpty())
        return;
    // A write the file system cut short sets no error of the device, and a flush that wrote part of its buffer gives
    // none that says why: the system's cause first, then a disk that is full, then what the device says.
    if (cause == 0 && isFull(fileName()))
        cause = ENOSPC;
    if (cause != 0)
        m_shortWrite = systemText(cause);
    else if (error() != QFileDevice::NoError)
        m_shortWrite = errorString();
    else
        m_shortWrite = QStringLiteral("Not every byte was written");
}

} // namespace platform::files
