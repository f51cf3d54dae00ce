#pragma once

#include <QtCore/QString>

#include <functional>

class QDialog;
class QWidget;

namespace Wxn8_Port {

/**
 * How the library talks to the user: message boxes, yes/no questions and its modal windows. The program leaves
 * the defaults (Qt message boxes, QDialog::exec); tests install hooks that answer or drive the real windows.
 */
namespace PortLibrary {

/** Message box styles the library uses. */
enum MessageStyle : qint32 {
    Critical = 16,
    Question = 32,
    Information = 64,
    HelpButton = 16384, // a Help button beside OK
};

using MessageHook = std::function<void(const QString& prompt, qint32 style, const QString& title)>;
using YesNoHook = std::function<bool(const QString& prompt, const QString& title)>;
/** Runs a modal window to its end; the default calls exec(). */
using ModalRunner = std::function<void(QDialog& dialog)>;

void setMessageHook(MessageHook hook);
void setYesNoHook(YesNoHook hook);
void setModalRunner(ModalRunner runner);

/** A modal message box; an empty title becomes the library's "title" text (and is handed back). */
void ShowMessage(const QString& prompt, qint32 style, QString& title);
void ShowMessage(const QString& prompt, qint32 style);
/** As above with OK and Help: Help (style HelpButton) calls `help`, after which the box closes. */
void ShowMessage(const QString& prompt, qint32 style, QString& title, const std::function<void()>& help);
/** A Yes/No question under the library's title; true for Yes. */
bool AskYesNo(const QString& prompt);
void runModal(QDialog& dialog);

/** The window the library's windows are owned by: the active modal window, else the active window. */
QWidget* ownerWindow();

} // namespace PortLibrary

} // namespace Wxn8_Port
