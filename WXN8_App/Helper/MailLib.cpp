/*
 * Opens a new message in the user's mail program by running xdg-email as a child process. SendMail
 * and SendDocuments build an argument list and pass it to start, which first asks the desktop for
 * a mailto handler and then launches without waiting for the end. Failures arrive through the
 * failed signal: directly during the call when no handler is found, or later from the process's
 * own signals.
 */
#include "WXN8_App/Helper/MailLib.h"

#include "WXN8_App/Helper/AppTexts.h"

#include <QtCore/QProcess>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

// xdg-email's exit code when a tool it needs (a mail program among them) is missing.
constexpr int kToolMissing = 3;
constexpr int kQueryTimeoutMs = 5000;

// Empty pieces are dropped: "x;;y;" gives x and y, and an empty list adds no argument at all.
QStringList items(const QString& list)
{
    QStringList result;
    for (const QString& item : list.split(u';')) {
        if (!item.isEmpty())
            result.append(item);
    }
    return result;
}

void appendAttachments(QStringList& arguments, const QString& FileAttachments)
{
    for (const QString& file : items(FileAttachments))
        arguments << u"--attach"_s << file;
}

} // namespace

MailLib::MailLib(QObject* parent)
    : QObject(parent)
{
}

QStringList MailLib::mailArguments(const QString& SendTo,
    const QString& Subject,
    const QString& Body,
    const QString& FileAttachments)
{
    QStringList arguments{u"--utf8"_s, u"--subject"_s, Subject, u"--body"_s, Body.isEmpty() ? u" "_s : Body};
    appendAttachments(arguments, FileAttachments);
    // Recipients follow the options because xdg-email takes them as plain arguments.
    arguments << items(SendTo);
    return arguments;
}

QStringList MailLib::documentArguments(const QString& FileAttachments)
{
    QStringList arguments{u"--utf8"_s};
    appendAttachments(arguments, FileAttachments);
    return arguments;
}

bool MailLib::hasMailProgram()
{
    QProcess query;
    query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"x-scheme-handler/mailto"_s});
    // This blocks the caller for up to five seconds. A missing xdg-mime also ends here, since
    // waitForFinished returns false for a process that did not start, and counts as having no mail
    // program.
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0)
        return false;
    return !QString::fromUtf8(query.readAllStandardOutput()).trimmed().isEmpty();
}

void MailLib::SendMail(const QString& SendTo, const QString& Subject, const QString& Body, const QString& FileAttachments)
{
    start(mailArguments(SendTo, Subject, Body, FileAttachments));
}

void MailLib::SendDocuments(const QString& FileAttachments)
{
    start(documentArguments(FileAttachments));
}

void MailLib::start(const QStringList& arguments)
{
    const QString noMailProgram = appText(u"misc"_s, u"prompt_nomailclient"_s);
    if (!hasMailProgram()) {
        emit failed(noMailProgram);
        return;
    }
    // The mail program may stay in the foreground; the process reports back when it ends.
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::errorOccurred, this, [this, process, noMailProgram](QProcess::ProcessError error) {
        // Qt emits no finished signal for a process that failed to start, so this case must report
        // and clean up itself. A crash raises both signals and is left to the finished handler,
        // which keeps it to one report and one deletion.
        if (error == QProcess::FailedToStart) {
            emit failed(noMailProgram);
            process->deleteLater();
        }
    });
    connect(process, &QProcess::finished, this, [this, process, noMailProgram](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode == kToolMissing)
            emit failed(noMailProgram);
        else if (exitCode != 0)
            emit failed(appText(u"misc"_s, u"prompt_mailfailed"_s));
        // Deletion is deferred because this code runs inside a signal of the process itself.
        process->deleteLater();
    });
    process->start(u"xdg-email"_s, arguments);
}

} // namespace WXN8_App
