#include "common/StopSignals.h"

#include <QtCore/QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace common {

namespace {

int s_pipe[2] = {-1, -1};
volatile std::sig_atomic_t s_raised = 0;

// Only what is safe inside a signal handler: one byte into the pipe that the event loop watches. A second signal,
// while the first still waits for the event loop (a long step that lets no events run), ends the program at once.
void onSignalRaised(int signal)
{
    if (s_raised) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    s_raised = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
}

} // namespace

StopSignals::StopSignals(std::initializer_list<int> numbers, QObject* parent) : QObject(parent), m_signals(numbers)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::onReadable);
    struct sigaction action = {};
    action.sa_handler = onSignalRaised;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : m_signals)
        ::sigaction(signal, &action, nullptr);
}

StopSignals::~StopSignals()
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (const int signal : m_signals)
        ::sigaction(signal, &standard, nullptr);
    delete m_notifier;
    for (int& fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void StopSignals::onReadable()
{
    char bytes[16];
    while (::read(s_pipe[0], bytes, sizeof bytes) > 0) {
    }
    emit raised();
}

} // namespace common
