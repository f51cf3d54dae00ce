/*
 * Sends the wizard's questions and its modal run through two replaceable functions held for the
 * whole process. While one is set it takes over the call completely; while it is empty, ask falls
 * back to message boxes and runModal to the dialog's own loop.
 */
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "common/widgets/PlainMessageBox.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

namespace Wxn8_SettingRZK {

namespace {

// A function-local static is built on first use, so a hook can be set even during another file's
// static initialization.
SetupHooks::Question& question()
{
    static SetupHooks::Question value;
    return value;
}

SetupHooks::ModalRunner& runner()
{
    static SetupHooks::ModalRunner value;
    return value;
}

} // namespace

void SetupHooks::setModalRunner(ModalRunner value)
{
    runner() = std::move(value);
}

void SetupHooks::runModal(QDialog& dialog)
{
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
}

void SetupHooks::setQuestion(Question value)
{
    question() = std::move(value);
}

SetupHooks::Answer SetupHooks::ask(QWidget* parent, const QString& title, const QString& text, Buttons buttons)
{
    if (question())
        return question()(parent, title, text, buttons);
    if (buttons == Buttons::YesNoCancel) {
        switch (common::PlainMessageBox::question(
            parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Whatever is neither Yes nor No counts as Cancel.
        default:
            return Answer::Cancel;
        }
    }
    // There is nothing to choose here, so the box's result is dropped and Ok is returned.
    if (buttons == Buttons::Ok) {
        common::PlainMessageBox::information(parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
        return Answer::Ok;
    }
    return common::PlainMessageBox::question(
               parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok
               ? Answer::Ok
               : Answer::Cancel;
}

} // namespace Wxn8_SettingRZK
