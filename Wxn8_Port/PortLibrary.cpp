/*
 * Shows the library's message boxes, yes/no questions and modal windows, unless an installed hook
 * takes the call instead. The shorter ShowMessage forms lead to the one with a help callback,
 * which settles title and style before it tests the hook, so a hook gets what the box would have
 * shown. Boxes are owned by the window active when they open.
 */
#include "Wxn8_Port/PortLibrary.h"

#include "Wxn8_Port/PortTexts.h"
#include "common/widgets/PlainMessageBox.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

namespace Wxn8_Port::PortLibrary {

namespace {

MessageHook& messageHook()
{
    // Built on first use and empty, so the real box is shown; setting an empty function brings
    // that back.
    static MessageHook hook;
    return hook;
}

YesNoHook& yesNoHook()
{
    static YesNoHook hook;
    return hook;
}

ModalRunner& modalRunner()
{
    static ModalRunner runner;
    return runner;
}

QMessageBox::Icon iconOf(qint32 style)
{
    // The icon is one value within these bits, not separate flags: 64 + 16384 gives 64,
    // Information, while 16 + 32 gives 48, the warning icon.
    switch (style & 0x70) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

void setYesNoHook(YesNoHook hook)
{
    yesNoHook() = std::move(hook);
}

void setModalRunner(ModalRunner runner)
{
    modalRunner() = std::move(runner);
}

void ShowMessage(const QString& prompt, qint32 style, QString& title)
{
    ShowMessage(prompt, style & ~HelpButton, title, {});
}

void ShowMessage(const QString& prompt, qint32 style, QString& title, const std::function<void()>& help)
{
    if (title.isEmpty())
        title = PortTexts::title();
    // Without a callback no Help button may appear, since help() is called below without a test.
    if (!help)
        style &= ~HelpButton;
    if (messageHook()) {
        messageHook()(prompt, style, title);
        return;
    }
    const QMessageBox::StandardButtons buttons =
        (style & HelpButton) ? QMessageBox::Ok | QMessageBox::Help : QMessageBox::Ok;
    common::PlainMessageBox box(iconOf(style), title, prompt, buttons, ownerWindow());
    if (box.exec() == QMessageBox::Help)
        help();
}

void ShowMessage(const QString& prompt, qint32 style)
{
    QString title;
    ShowMessage(prompt, style, title);
}

bool AskYesNo(const QString& prompt)
{
    const QString title = PortTexts::title();
    if (yesNoHook())
        return yesNoHook()(prompt, title);
    common::PlainMessageBox box(
        QMessageBox::Question, title, prompt, QMessageBox::Yes | QMessageBox::No, ownerWindow());
    return box.exec() == QMessageBox::Yes;
}

void runModal(QDialog& dialog)
{
    if (modalRunner()) {
        modalRunner()(dialog);
        return;
    }
    dialog.exec();
}

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace Wxn8_Port::PortLibrary
