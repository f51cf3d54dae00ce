/*
 * Shows each prompt as a modal box or dialog and turns the button pressed into the bool or Reply
 * the caller waits for. Prompt ids are ignored here, and a box carries the program title unless
 * the caller passes its own. The template library's replace question runs through Question, so it
 * looks and answers like the rest.
 */
#include "WXN8_App/Shell/DialogPrompts.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Shell/frmFMK.h"

#include "common/AppGlobal.h"
#include "common/widgets/PlainMessageBox.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

QMessageBox::Icon boxIcon(ShellPrompts::Icon icon)
{
    switch (icon) {
    case ShellPrompts::Icon::Information:
        return QMessageBox::Information;
    case ShellPrompts::Icon::Question:
        return QMessageBox::Question;
    case ShellPrompts::Icon::Critical:
        return QMessageBox::Critical;
    case ShellPrompts::Icon::None:
        break;
    }
    // None ends up here, as would a value outside the enumeration.
    return QMessageBox::NoIcon;
}

} // namespace

void DialogPrompts::Message(const QString&, const QString& text, Icon icon)
{
    common::PlainMessageBox box(boxIcon(icon), common::AppGlobal::ProgramTitle(), text, QMessageBox::Ok);
    box.exec();
}

bool DialogPrompts::Question(const QString&, const QString& text)
{
    common::PlainMessageBox box(
        QMessageBox::Question, common::AppGlobal::ProgramTitle(), text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Only Yes gives true; every other result of the box counts as no.
    return box.exec() == QMessageBox::Yes;
}

bool DialogPrompts::Confirm(const QString&, const QString& text, Icon icon)
{
    common::PlainMessageBox box(
        boxIcon(icon), common::AppGlobal::ProgramTitle(), text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool DialogPrompts::TitledQuestion(const QString& title, const QString& text, Icon icon)
{
    common::PlainMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void DialogPrompts::TitledMessage(const QString& title, const QString& text, Icon icon)
{
    common::PlainMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok);
    box.exec();
}

ShellPrompts::Reply DialogPrompts::YesNoCancel(const QString&, const QString& text)
{
    common::PlainMessageBox box(QMessageBox::Question,
                                common::AppGlobal::ProgramTitle(),
                                text,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Reply::Yes;
    case QMessageBox::No:
        return Reply::No;
    // Whatever is neither Yes nor No becomes Cancel, so an unexpected result is not mistaken for a
    // No.
    default:
        return Reply::Cancel;
    }
}

void DialogPrompts::ShowDialog(const QString&, QDialog& dialog)
{
    // The dialog's result code is dropped: a caller that needs the outcome reads it from its own
    // dialog object afterwards.
    dialog.exec();
}

FirstRunAnswers DialogPrompts::FirstRun(bool enableAutoUpdate, bool enableFMK)
{
    frmFMK dialog;
    // The presets go in before exec(), because the same boxes are read back as the answers.
    dialog.setEnableAutoUpdate(enableAutoUpdate);
    dialog.setEnableFMK(enableFMK);
    // With the dialog as context the connection ends together with it; help can open while the
    // dialog is still running.
    QObject::connect(&dialog, &frmFMK::learnMoreRequested, &dialog, [] { HelpLib::ShowContext(820, QString()); });
    dialog.exec();
    // The box states are returned even when OK() is false, so the first field decides whether they
    // count.
    return FirstRunAnswers{dialog.OK(), dialog.EnableAutoUpdate(), dialog.EnableFMK()};
}

bool DialogPrompts::confirmReplaceTemplate(const QString&)
{
    // The template id is not used, so the question cannot say which template is meant.
    return Question(u"prompt_overwritetemplate"_s, appText(u"templatemanager"_s, u"prompt_overwritetemplate"_s));
}

} // namespace WXN8_App
