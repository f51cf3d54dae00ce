/*
 * Keeps one process-wide set of callbacks through which the plan document reaches the user, filled
 * at first use with real dialogs. Callers fetch it with current() and invoke a member, and
 * assigning to that member changes the behaviour for everyone. Such replacements last until
 * reset() overwrites the set.
 */
#include "WXN8_Document/DocumentHooks.h"

#include "WXN8_Document/frmAskSeries.h"

#include "WXN8_Workbook/dialogs/frmPropsItem.h"

#include "common/AppGlobal.h"
#include "common/widgets/PlainMessageBox.h"

#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace WXN8_Document {

namespace {

MessageAnswer showBox(const MessageRequest& request)
{
    // Widgets need a QApplication. Without one no box is built and the answer is fixed: No for
    // YesNo, Ok otherwise, so an OkCancel request counts as confirmed.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return request.buttons == MessageRequest::Buttons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    common::PlainMessageBox box(request.icon == MessageRequest::Icon::Critical      ? QMessageBox::Critical
                                : request.icon == MessageRequest::Icon::Information ? QMessageBox::Information
                                                                                    : QMessageBox::Question,
                                request.title.isEmpty() ? common::AppGlobal::ProgramTitle() : request.title,
                                request.text);
    switch (request.buttons) {
    case MessageRequest::Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageRequest::Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageRequest::Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
    }
}

DocumentHooks defaults()
{
    // notesSurface stays an empty std::function, which throws std::bad_function_call if called
    // untested.
    DocumentHooks hooks;
    hooks.message = showBox;
    hooks.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    hooks.askSeries = [](const QString& question, const QString& title) {
        frmAskSeries form;
        return form.ask(question, title);
    };
    hooks.showProperties = [](WXN8_Workbook::frmPropsItem& dialog) { dialog.exec(); };
    return hooks;
}

} // namespace

DocumentHooks& DocumentHooks::current()
{
    static DocumentHooks hooks = defaults();
    return hooks;
}

void DocumentHooks::reset()
{
    // Assigns into the existing object, so references obtained from current() stay valid and see
    // the defaults.
    current() = defaults();
}

} // namespace WXN8_Document
