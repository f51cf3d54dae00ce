#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>

class QDialog;
class QPrinter;
class QWidget;

namespace WXN8_Workbook {

/** A message box of the forecaster or the cash pilot. */
struct ToolMessage
{
    enum class Icon { None, Information, Warning };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    QString title;
    QString prompt;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    /** The window the box belongs to; may be null. */
    QPointer<QWidget> owner;
};

enum class ToolAnswer { Ok, Yes, No, Cancel };

/**
 * The user-facing calls of the forecaster and the cash pilot: message boxes, the modal showing of their dialogs
 * and the printer a print job goes to. Tests and unattended runs put their own in.
 */
struct ToolHooks
{
    std::function<ToolAnswer(const ToolMessage&)> message;
    /** Shows a dialog modally and returns when it is closed. */
    std::function<void(QDialog&)> showModal;
    /** The printer of a print job, or null when the system has none. */
    std::function<std::unique_ptr<QPrinter>(const QString& jobName)> printer;

    static ToolHooks& current();
    /** Puts the message box, the modal showing and the system's default printer back. */
    static void reset();
    static ToolAnswer ask(const ToolMessage& message);
    static void show(QDialog& dialog);
    static std::unique_ptr<QPrinter> printerFor(const QString& jobName);
};

} // namespace WXN8_Workbook
