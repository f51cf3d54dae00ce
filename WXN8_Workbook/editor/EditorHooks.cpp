#include "WXN8_Workbook/editor/EditorHooks.h"

#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

namespace WXN8_Workbook {

namespace {

EditorAnswer messageBox(const EditorMessage& message)
{
    QMessageBox box(message.owner);
    box.setWindowTitle(message.title);
    box.setText(message.prompt);
    switch (message.icon) {
    case EditorMessage::Icon::None:
        break;
    case EditorMessage::Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case EditorMessage::Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case EditorMessage::Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case EditorMessage::Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (message.buttons) {
    case EditorMessage::Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case EditorMessage::Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case EditorMessage::Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return EditorAnswer::Yes;
    case QMessageBox::No:
        return EditorAnswer::No;
    case QMessageBox::Cancel:
        return EditorAnswer::Cancel;
    default:
        return EditorAnswer::Ok;
    }
}

std::optional<QString> inputBox(const EditorMessage& message, const QString& defaultAnswer)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(message.owner, message.title, message.prompt, QLineEdit::Normal, defaultAnswer, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

} // namespace

EditorHooks& EditorHooks::current()
{
    static EditorHooks hooks{messageBox, inputBox};
    return hooks;
}

void EditorHooks::reset()
{
    current().message = messageBox;
    current().input = inputBox;
}

EditorAnswer EditorHooks::show(const EditorMessage& message)
{
    const auto& hook = current().message;
    return hook ? hook(message) : messageBox(message);
}

std::optional<QString> EditorHooks::ask(const EditorMessage& message, const QString& defaultAnswer)
{
    const auto& hook = current().input;
    return hook ? hook(message, defaultAnswer) : inputBox(message, defaultAnswer);
}

} // namespace WXN8_Workbook
