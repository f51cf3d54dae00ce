/*
 * Turns what action engines and scripts ask for into prompts, help topics, desktop launches and
 * the PDF viewer. A box whose answer matters runs at once through the installed prompts, and its
 * reply is mapped back to the caller's own answer type or number. A box that merely tells
 * something goes through tellAfterEvent, which queues it and returns, so the caller goes on before
 * the user has seen the text. The set of waiting texts is shared between the hooks and the queued
 * calls and keeps one text from being queued twice.
 */
#include "WXN8_App/Shell/ApplicationHooks.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/InternalError.h"
#include "WXN8_App/Helper/PdfViewer.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "common/ActionFailures.h"
#include "common/AppGlobal.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/html/SyncWait.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QInputDialog>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

const QString kApplicationHooksSource = u"WXN8_App.Application"_s;
// The prompt id of every box an action shows, and of every box or dialog a script shows.
const QString kActionPrompt = u"action"_s;
const QString kScriptPrompt = u"script"_s;

ShellPrompts::Icon promptIcon(Actions::ActionHooks::Icon icon)
{
    // None and a value outside the enumeration both fall out of the switch and give a box without
    // an icon.
    switch (icon) {
    case Actions::ActionHooks::Icon::Information:
        return ShellPrompts::Icon::Information;
    case Actions::ActionHooks::Icon::Question:
        return ShellPrompts::Icon::Question;
    case Actions::ActionHooks::Icon::Error:
        return ShellPrompts::Icon::Critical;
    case Actions::ActionHooks::Icon::None:
        break;
    }
    return ShellPrompts::Icon::None;
}

} // namespace

Actions::ActionHooks::Answer ApplicationHooks::messageBox(const QString& text, Buttons buttons, Icon icon)
{
    ShellPrompts& prompts = ShellPrompts::current();
    switch (buttons) {
    case Buttons::YesNo:
        return prompts.Question(kActionPrompt, text) ? Answer::Yes : Answer::No;
    case Buttons::OkCancel:
        return prompts.Confirm(kActionPrompt, text, promptIcon(icon)) ? Answer::Ok : Answer::Cancel;
    case Buttons::Ok:
        break;
    }
    // Ok is answered while the box is still queued, so the action must not take it as a sign that
    // the user has read the text.
    tellAfterEvent(kActionPrompt, text, promptIcon(icon));
    return Answer::Ok;
}

bool ApplicationHooks::askStopScript(const QString& question)
{
    return ShellPrompts::current().Question(u"stop_script"_s, question);
}

void ApplicationHooks::shellOpen(const QString& target, const QString& program)
{
    // With a program given, the program is what gets opened and the target becomes its argument.
    if (program.isEmpty())
        Library::ShellOpen(target, QString());
    else
        Library::ShellOpen(program, target);
}

void ApplicationHooks::openPdf(const QString& file, const QString& namedDestination)
{
    if (!PdfViewer::OpenPDF(file, namedDestination))
        throw com::ComError::object(0, kApplicationHooksSource, appText(u"startup"_s, u"prerequisite_pdfviewer"_s));
}

void ApplicationHooks::showHelp(qint32 contextId, const QString& helpFile)
{
    HelpLib::ShowContext(contextId, helpFile);
}

// The number packs the button set in its low three bits and the icon in bits 4 to 6. For 36, which
// is 32 + 4, the icon part is 32 and the button part 4: a yes/no question that answers 6 or 7. The
// title passed by the script is not used.
int ApplicationHooks::messageBox(const QString& prompt, int buttons, const QString&)
{
    enum Code { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };
    ShellPrompts::Icon icon = ShellPrompts::Icon::None;
    switch (buttons & 0x70) {
    case 16:
    case 48:
        icon = ShellPrompts::Icon::Critical;
        break;
    case 32:
        icon = ShellPrompts::Icon::Question;
        break;
    case 64:
        icon = ShellPrompts::Icon::Information;
        break;
    default:
        break;
    }
    ShellPrompts& prompts = ShellPrompts::current();
    switch (buttons & 0x7) {
    case 1:
        return prompts.Confirm(kScriptPrompt, prompt, icon) ? Ok : Cancel;
    case 2:
    // Sets 2 and 5 share a two-way box: confirming answers Retry (4), declining answers Cancel
    // (2).
    case 5:
        return prompts.Confirm(kScriptPrompt, prompt, icon) ? Retry : Cancel;
    case 3:
        switch (prompts.YesNoCancel(kScriptPrompt, prompt)) {
        case ShellPrompts::Reply::Yes:
            return Yes;
        case ShellPrompts::Reply::No:
            return No;
        case ShellPrompts::Reply::Cancel:
            break;
        }
        return Cancel;
    case 4:
        return prompts.Question(kScriptPrompt, prompt) ? Yes : No;
    default:
        // Set 0 and the unlisted values 6 and 7 end here: the script receives 1 straight away and
        // runs on before the box appears.
        tellAfterEvent(kScriptPrompt, prompt, icon);
        return Ok;
    }
}

QVariant ApplicationHooks::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title.isEmpty() ? common::AppGlobal::ProgramTitle() : title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    ShellPrompts::current().ShowDialog(kScriptPrompt, dialog);
    // An accepted but empty field gives a string of length zero, a cancelled dialog an invalid
    // QVariant, so a script can tell the two apart.
    return dialog.result() == QDialog::Accepted ? QVariant(dialog.textValue()) : QVariant();
}

void ApplicationHooks::reportError(const QString& routine, const QString& details)
{
    // The details go to the log alone; the user sees the general text. A routine "Run" is logged
    // as "Action.Run", whereas tellFailure logs its routine without a prefix.
    logInternalError(u"Action."_s + routine, details);
    tellAfterEvent(kActionPrompt, internalErrorText(), ShellPrompts::Icon::Critical);
}

void ApplicationHooks::tellFailure(const QString& routine, const std::exception& error)
{
    if (!common::ActionFailures::isInternal(error)) {
        tellAfterEvent(kActionPrompt, common::ActionFailures::textOf(error), ShellPrompts::Icon::Critical);
        return;
    }
    logInternalError(routine, common::ActionFailures::detailsOf(error));
    tellAfterEvent(kActionPrompt, internalErrorText(), ShellPrompts::Icon::Critical);
}

void ApplicationHooks::tellAfterEvent(const QString& id, const QString& text, ShellPrompts::Icon icon)
{
    // Scripts run from a page's links, a focus change or a shortcut: a box opened inside that event would run its own
    // loop under the widget still handling it.
    if (m_waitingTexts->contains(text))
        return;
    // The text alone is the key: the same words with another icon or prompt id are dropped while
    // the first box waits.
    m_waitingTexts->insert(text);
    // The call holds its own reference to the set, not a pointer to the hooks. The text leaves the
    // set after Message returns, so a repeat raised while the box is open is dropped as well.
    platform::html::SyncWait::afterEvent(&m_tellings, [waiting = m_waitingTexts, id, text, icon] {
        ShellPrompts::current().Message(id, text, icon);
        waiting->remove(text);
    });
}

void ApplicationHooks::showReports(QObject* application, const QString& report)
{
    if (!com::ClassRegistry::isRegistered(u"WXN8_App.frmReports"_s))
        throw com::ComError::object(0, kApplicationHooksSource, appText(u"misc"_s, u"prompt_noreports"_s));
    const auto window = com::ClassRegistry::create(u"WXN8_App.frmReports"_s);
    QVariantList args{QVariant::fromValue(application), report};
    com::Dispatch::call(window.get(), u"Init"_s, args);
    if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
        // A dialog that already has a parent keeps it. Passing the flags along with Qt::Dialog
        // keeps the window a dialog of its own, since a new parent would otherwise embed it as a
        // child widget.
        if (QWidget* owner = QApplication::activeWindow(); owner && !dialog->parentWidget())
            dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
        dialog->exec();
    }
}

} // namespace WXN8_App
