#include "WXN8_App/Shell/SessionEnd.h"

#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellLog.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Template/Template.h"
#include "platform/com/Interruption.h"

#include <QtCore/QCoreApplication>

#include <csignal>

using namespace Qt::StringLiterals;

namespace WXN8_App {

SessionEnd::SessionEnd() : m_signals({SIGTERM, SIGHUP})
{
    connect(&m_signals, &common::StopSignals::raised, this, &SessionEnd::onSignal);
}

SessionEnd::~SessionEnd() = default;

bool SessionEnd::requested()
{
    return com::Interruption::ending();
}

void SessionEnd::onSignal()
{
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
