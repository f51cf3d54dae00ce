/*
 * Polls the system at a short interval to learn when another process has ended, and reports it by
 * signal. start and poll share the timer, the process id and the deadline.
 */
#include "WXN8_Update/Engine/ProgramEndWait.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <csignal>

using namespace Qt::StringLiterals;

namespace WXN8_Update {

namespace {

constexpr int kProgramEndPollMs = 100;

} // namespace

ProgramEndWait::ProgramEndWait(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(kProgramEndPollMs);
    connect(&m_poll, &QTimer::timeout, this, &ProgramEndWait::poll);
}

void ProgramEndWait::start(qint64 pid, int limitMs)
{
    m_pid = pid;
    m_deadline.setRemainingTime(limitMs);
    // Here the signal is sent before start returns, so its receiver must be connected first.
    // Stopping the timer also ends an earlier wait.
    if (!isRunning(pid)) {
        m_poll.stop();
        emit finished(true);
        return;
    }
    m_poll.start();
}

void ProgramEndWait::stop()
{
    m_poll.stop();
}

bool ProgramEndWait::isRunning(qint64 pid)
{
    // For kill, zero and negative numbers mean process groups, not one process.
    if (pid <= 0)
        return false;
    if (QFileInfo::exists(u"/proc/self/stat"_s)) {
        QFile stat(u"/proc/"_s + QString::number(pid) + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) S ...": the state follows the name, which may itself hold ") ".
        const QByteArray line = stat.readAll();
        // In "42 (a) b) S 1" the last ')' is the end of the name, and the state stands two
        // characters after it.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size())
            return true;
        const char state = line.at(close + 2);
        return state != 'Z' && state != 'X';
    }
    // Signal 0 sends nothing and just tests whether the process exists; EPERM means that it does
    // but belongs to someone else.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void ProgramEndWait::poll()
{
    // The end is tested before the deadline, so a process that ended just in time still counts as
    // ended. The timer stops before the signal, which lets a slot call start again.
    if (!isRunning(m_pid)) {
        m_poll.stop();
        emit finished(true);
    } else if (m_deadline.hasExpired()) {
        m_poll.stop();
        emit finished(false);
    }
}

} // namespace WXN8_Update
