/*
 * Sends message boxes, modal dialogs and the choice of printer through one replaceable set of
 * functions. The set is a single static object that starts out with the Qt implementations from
 * the unnamed namespace. The static calls ask, show and printerFor look it up each time, so a
 * replacement takes effect from the next call on, and reset brings the Qt implementations back.
 */
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "common/widgets/PlainMessageBox.h"

#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

namespace WXN8_Workbook {

namespace {

ToolAnswer toolHooksMessageBox(const ToolMessage& message)
{
    common::PlainMessageBox box(message.owner);
    box.setWindowTitle(message.title);
    box.setText(message.prompt);
    if (message.icon == ToolMessage::Icon::Information)
        box.setIcon(QMessageBox::Information);
    else if (message.icon == ToolMessage::Icon::Warning)
        box.setIcon(QMessageBox::Warning);
    switch (message.buttons) {
    case ToolMessage::Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case ToolMessage::Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case ToolMessage::Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ToolAnswer::Yes;
    case QMessageBox::No:
        return ToolAnswer::No;
    case QMessageBox::Cancel:
        return ToolAnswer::Cancel;
    // Ok and any result not listed above come out as Ok.
    default:
        return ToolAnswer::Ok;
    }
}

void execDialog(QDialog& dialog)
{
    dialog.exec();
}

std::unique_ptr<QPrinter> defaultPrinter(const QString& jobName)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer the result is null, which callers must test before they print.
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(jobName);
    return printer;
}

} // namespace

ToolHooks& ToolHooks::current()
{
    static ToolHooks hooks{toolHooksMessageBox, execDialog, defaultPrinter};
    return hooks;
}

void ToolHooks::reset()
{
    // Assigns into the static object, so references obtained from current() stay valid.
    current() = ToolHooks{toolHooksMessageBox, execDialog, defaultPrinter};
}

ToolAnswer ToolHooks::ask(const ToolMessage& message)
{
    // Calling an empty std::function throws, so an empty slot falls back to the built-in box.
    const auto& hook = current().message;
    return hook ? hook(message) : toolHooksMessageBox(message);
}

void ToolHooks::show(QDialog& dialog)
{
    const auto& hook = current().showModal;
    if (hook)
        hook(dialog);
    else
        execDialog(dialog);
}

std::unique_ptr<QPrinter> ToolHooks::printerFor(const QString& jobName)
{
    const auto& hook = current().printer;
    return hook ? hook(jobName) : defaultPrinter(jobName);
}

} // namespace WXN8_Workbook
