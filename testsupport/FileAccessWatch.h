#pragma once

// Which files of one folder any process opened, read or wrote since the watch began (the kernel's notifications,
// so a program under test is watched from outside without running it under a tracer):
//
//   testsupport::FileAccessWatch watch(canaries.path());
//   ... run the program ...
//   EXPECT_EQ(watch.touched(), QStringList());

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

class FileAccessWatch
{
public:
    explicit FileAccessWatch(const QString& folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = inotify_add_watch(
                m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS | IN_MODIFY | IN_CREATE | IN_MOVED_TO);
    }
    ~FileAccessWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileAccessWatch(const FileAccessWatch&) = delete;
    FileAccessWatch& operator=(const FileAccessWatch&) = delete;

    /** Whether the folder is watched: false when the kernel refused. */
    bool isWatching() const { return m_fd >= 0 && m_watch >= 0; }

    /** The names of the folder's entries touched so far, each once, in the order first touched. */
    QStringList touched()
    {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = event->len > 0 ? QFile::decodeName(QByteArray(event->name)) : QString();
                if (!name.isEmpty() && !m_touched.contains(name))
                    m_touched << name;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return m_touched;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
    QStringList m_touched;
};

} // namespace testsupport
