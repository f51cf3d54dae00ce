#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QWidget;

namespace WXN8_Workbook {

/** A message box of the table editor. */
struct EditorMessage
{
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo };
    /** The message id the texts were looked up by (empty for fixed texts). */
    QString id;
    QString title;
    QString prompt;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    /** The window the box belongs to; may be null. */
    QPointer<QWidget> owner;
};

enum class EditorAnswer { Ok, Cancel, Yes, No };

/** The user-facing calls of the table editor: a message box by default; tests and unattended runs put their own in. */
struct EditorHooks
{
    std::function<EditorAnswer(const EditorMessage&)> message;
    /** An input box with the message's prompt and title; no answer when cancelled. */
    std::function<std::optional<QString>(const EditorMessage&, const QString& defaultAnswer)> input;

    static EditorHooks& current();
    /** Puts the default message box back. */
    static void reset();
    /** Shows the message through the current hook. */
    static EditorAnswer show(const EditorMessage& message);
    /** Asks through the current input hook. */
    static std::optional<QString> ask(const EditorMessage& message, const QString& defaultAnswer);
};

} // namespace WXN8_Workbook
