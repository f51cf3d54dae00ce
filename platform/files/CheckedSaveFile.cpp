#include "platform/files/CheckedSaveFile.h"

#include <cerrno>
#include <cstring>

namespace platform::files {

qint64 CheckedSaveFile::writeData(const char* data, qint64 length)
{
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, length);
    if (written != length && m_shortWrite.isEmpty()) {
        // The file system's reason outlives the device's error, which a cut-short write may not even set.
        const int cause = errno;
        m_shortWrite = cause != 0 ? QString::fromLocal8Bit(std::strerror(cause)) : errorString();
        if (m_shortWrite.isEmpty())
            m_shortWrite = QStringLiteral("Not every byte was written");
    }
    return written;
}

bool CheckedSaveFile::isWhole()
{
    if (flush() && m_shortWrite.isEmpty() && error() == QFileDevice::NoError)
        return true;
    if (m_shortWrite.isEmpty())
        m_shortWrite = errorString();
    return false;
}

bool CheckedSaveFile::commitWhole()
{
    if (!isWhole()) {
        cancelWriting();
        return false;
    }
    if (commit())
        return true;
    if (m_shortWrite.isEmpty())
        m_shortWrite = errorString();
    return false;
}

QString CheckedSaveFile::failure() const
{
    return m_shortWrite.isEmpty() ? errorString() : m_shortWrite;
}

} // namespace platform::files
