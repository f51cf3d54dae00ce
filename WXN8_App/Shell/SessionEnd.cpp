#include "WXN8_App/Shell/SessionEnd.h"

#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellLog.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Template/Template.h"
#include "platform/com/Interruption.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace WXN8_App {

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

SessionEnd::SessionEnd()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::onSignal);
    struct sigaction action = {};
    action.sa_handler = onSignalRaised;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

SessionEnd::~SessionEnd()
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &standard, nullptr);
    ::sigaction(SIGHUP, &standard, nullptr);
    for (int& fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool SessionEnd::requested()
{
    return com::Interruption::ending();
}

void SessionEnd::onSignal()
{
    char bytes[16];
    while (::read(s_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (com::Interruption::ending())
        return;
    qCInfo(lcShell) << "SessionEnd";
    // A long read that lets events run at its progress points stops there, as after a Cancel.
    com::Interruption::requestEnd();
    // Every running event loop ends, modal ones included; the closing runs once the calls on the way have returned.
    QCoreApplication::exit(0);
}

void SessionEnd::closeApplications()
{
    const QList<std::shared_ptr<Application>> running = AppPool::Items().items();
    for (const auto& application : running) {
        const std::shared_ptr<WXN8_Template::Template> edition = application->Template();
        QString recovery;
        try {
            const auto document = application->Document();
            if (document && edition && document->IsDirty() && document->Backup())
                recovery = edition->GetSetting(true, u"AutoRecover"_s, QString());
        } catch (const std::exception&) {
            recovery.clear();
        }
        bool cancel = false;
        try {
            application->ExitApp(cancel, true, false);
        } catch (const std::exception&) {
        }
        // Closing the plan forgets the recovery copy; an ended session keeps it for the next start.
        if (!recovery.isEmpty()) {
            try {
                edition->SetSetting(true, u"AutoRecover"_s, recovery);
            } catch (const std::exception&) {
            }
        }
    }
}

} // namespace WXN8_App
