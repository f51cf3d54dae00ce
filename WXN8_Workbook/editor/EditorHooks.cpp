/*
 * Routes the table editor's message boxes, input prompts, printing and modal dialogs through
 * replaceable function objects kept in one process-wide set. The defaults in the unnamed namespace
 * do the real work with Qt widgets. Callers go through show, ask, print or exec, which look up the
 * hook at the moment of the call, so a replacement counts from the next call on. An empty hook
 * falls back to the default, and reset puts all four defaults back.
 */
#include "WXN8_Workbook/editor/EditorHooks.h"

#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "common/widgets/PlainMessageBox.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

namespace WXN8_Workbook {

namespace {

EditorAnswer messageBox(const EditorMessage& message)
{
    common::PlainMessageBox box(message.owner);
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
        // No is preselected, so pressing Enter at once does not confirm the question.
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
        // Any result other than Yes, No or Cancel counts as Ok.
        return EditorAnswer::Ok;
    }
}

std::optional<QString> inputBox(const EditorMessage& message, const QString& defaultAnswer)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(message.owner, message.title, message.prompt, QLineEdit::Normal, defaultAnswer, &ok);
    // The flag, not the text, tells a cancelled box from an accepted empty entry: the first gives
    // no value, the second an empty string.
    if (!ok)
        return std::nullopt;
    return answer;
}

void printGrid(platform::sheet::grid::GridWidget& grid, bool preview)
{
    if (!preview) {
        grid.FilePrint(false);
        return;
    }
    QDialog* dialog = grid.createPrintPreview();
    // The preview covers the table pane it opens from: the table editor the grid sits in.
    const QWidget* pane = &grid;
    // Climbs until it meets the Spreadsheet; for a grid outside one it ends at the topmost
    // ancestor.
    while (pane->parentWidget() && !qobject_cast<const Spreadsheet*>(pane))
        pane = pane->parentWidget();
    // A hidden pane has no useful place on the screen, so the dialog then keeps its own geometry.
    // A shown one is mapped to global coordinates, which a top-level window is placed in.
    if (pane->isVisible())
        dialog->setGeometry(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()));
    dialog->exec();
}

void runDialog(QDialog& dialog)
{
    dialog.exec();
}

} // namespace

EditorHooks& EditorHooks::current()
{
    // Built on first use with the defaults and then shared by all callers, who may assign to its
    // members.
    static EditorHooks hooks{messageBox, inputBox, printGrid, runDialog};
    return hooks;
}

void EditorHooks::reset()
{
    // The members are replaced rather than the object, so a reference taken earlier from current()
    // stays valid.
    current().message = messageBox;
    current().input = inputBox;
    current().printer = printGrid;
    current().dialog = runDialog;
}

EditorAnswer EditorHooks::show(const EditorMessage& message)
{
    const auto& hook = current().message;
    // Calling an empty std::function would throw std::bad_function_call, hence the test here and
    // in the three methods below.
    return hook ? hook(message) : messageBox(message);
}

std::optional<QString> EditorHooks::ask(const EditorMessage& message, const QString& defaultAnswer)
{
    const auto& hook = current().input;
    return hook ? hook(message, defaultAnswer) : inputBox(message, defaultAnswer);
}

void EditorHooks::print(platform::sheet::grid::GridWidget& grid, bool preview)
{
    const auto& hook = current().printer;
    if (hook)
        hook(grid, preview);
    else
        printGrid(grid, preview);
}

void EditorHooks::exec(QDialog& dialog)
{
    const auto& hook = current().dialog;
    if (hook)
        hook(dialog);
    else
        runDialog(dialog);
}

} // namespace WXN8_Workbook
