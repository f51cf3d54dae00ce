#pragma once

// Whether any process opens a file: a file outside the plan that no page, import or export may read.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

/** Watches one file for being opened or read by any process: the browser engine reads files in its own threads. */
class OpenWatch
{
public:
    explicit OpenWatch(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool isWatching() const { return m_watch >= 0; }
    /** True once the file has been opened or read since the watch began. */
    bool opened()
    {
        alignas(inotify_event) char events[4096];
        while (m_fd >= 0 && ::read(m_fd, events, sizeof events) > 0)
            m_opened = true;
        return m_opened;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
    bool m_opened = false;
};

} // namespace testsupport
