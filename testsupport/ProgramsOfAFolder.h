#pragma once

#include "testsupport/Fixtures.h"

#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QThread>

#include <signal.h>
#include <unistd.h>

namespace testsupport {

/** The parent of a process, 0 once it is gone. */
inline qint64 parentProcess(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and brackets of its own.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

/**
 * The processes, this one's own children and theirs left out, whose environment holds `entry` ("NAME=VALUE"): what
 * the programs a test started on a machine of its own started in turn and left running on their own (a program
 * started again after an update, an edition started from the application manager).
 */
inline QList<qint64> detachedProcessesWithEnvironment(const QByteArray& entry)
{
    QList<qint64> found;
    const qint64 self = ::getpid();
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid == self)
            continue;
        QFile environ(QStringLiteral("/proc/") + name + QStringLiteral("/environ"));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(entry))
            continue;
        bool descendant = false;
        for (qint64 up = parentProcess(pid); up > 1 && !descendant; up = parentProcess(up))
            descendant = up == self;
        if (!descendant)
            found << pid;
    }
    return found;
}

/**
 * Lets the detached programs of the build that hold `entry` in their environment end, for at most `timeoutMs`, then
 * kills what is left of those processes. A test's folder goes only once nothing writes into it: a program that
 * ends later would make the folder again in the system's temporary folder.
 */
inline void endDetachedProgramsWithEnvironment(const QByteArray& entry, int timeoutMs = 60000)
{
    const QString build = QFileInfo(built(QString())).canonicalFilePath() + u'/';
    const auto programsOfTheBuild = [&] {
        for (const qint64 pid : detachedProcessesWithEnvironment(entry)) {
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().startsWith(build))
                return true;
        }
        return false;
    };
    const QDeadlineTimer deadline(timeoutMs);
    while (programsOfTheBuild() && !deadline.hasExpired())
        QThread::msleep(20);
    for (const qint64 pid : detachedProcessesWithEnvironment(entry))
        ::kill(pid_t(pid), SIGKILL);
    const QDeadlineTimer gone(5000);
    while (!detachedProcessesWithEnvironment(entry).isEmpty() && !gone.hasExpired())
        QThread::msleep(20);
}

} // namespace testsupport
