#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

/**
 * Records what any process does to a folder and the files in it from the watch's start: each open, read, write,
 * change of attributes, creation, removal and rename, whatever path (a link, another process) led there. Looking
 * at a file's metadata (stat) is not recorded.
 */
class FolderWatch
{
public:
    explicit FolderWatch(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_ALL_EVENTS);
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool isValid() const { return m_fd >= 0 && m_watch >= 0; }

    /** What happened so far, one "event name" line each ("open notes.txt", "open ." for the folder itself). */
    QStringList events()
    {
        alignas(inotify_event) char buffer[16384];
        for (ssize_t length; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                const QString name = event->len ? QFile::decodeName(event->name) : QStringLiteral(".");
                m_events << kindOf(event->mask) + u' ' + name;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_events;
    }

    /** The folder's entries opened, read, written, created or moved in so far, each once, in the order first seen. */
    QStringList touched()
    {
        static const QStringList kTouching = {QStringLiteral("open"), QStringLiteral("read"), QStringLiteral("write"),
                                              QStringLiteral("create"), QStringLiteral("moved-in")};
        QStringList names;
        for (const QString& event : events()) {
            const qsizetype space = event.indexOf(u' ');
            const QString name = event.mid(space + 1);
            if (name != u"." && kTouching.contains(event.left(space)) && !names.contains(name))
                names << name;
        }
        return names;
    }

private:
    static QString kindOf(uint32_t mask)
    {
        const struct
        {
            uint32_t bit;
            const char* kind;
        } kinds[] = {{IN_OPEN, "open"},
                     {IN_ACCESS, "read"},
                     {IN_MODIFY, "write"},
                     {IN_ATTRIB, "attributes"},
                     {IN_CLOSE_WRITE, "close-written"},
                     {IN_CLOSE_NOWRITE, "close"},
                     {IN_CREATE, "create"},
                     {IN_DELETE, "delete"},
                     {IN_MOVED_FROM, "moved-away"},
                     {IN_MOVED_TO, "moved-in"},
                     {IN_DELETE_SELF, "folder-deleted"},
                     {IN_MOVE_SELF, "folder-moved"}};
        for (const auto& kind : kinds) {
            if (mask & kind.bit)
                return QString::fromLatin1(kind.kind);
        }
        return QStringLiteral("event");
    }

    int m_fd = -1;
    int m_watch = -1;
    QStringList m_events;
};

} // namespace testsupport
