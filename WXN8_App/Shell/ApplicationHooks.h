#pragma once

#include "WXN8_App/Actions/ActionHooks.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "platform/script/ScriptUi.h"

#include <QtCore/QObject>
#include <QtCore/QSet>

#include <exception>
#include <memory>

namespace WXN8_App {

/**
 * What the application's action engines and scripts ask of the user and the desktop: boxes and questions go
 * through the installed prompts (titled with the program's title), targets open with the desktop's programs, PDF
 * files in the PDF viewer and help topics in the help window. A box that only tells something comes once the event
 * that ran the action or script is over, and a text already waiting to be told is told once.
 */
class ApplicationHooks : public Actions::ActionHooks, public platform::script::ScriptUi
{
public:
    Answer messageBox(const QString& text, Buttons buttons, Icon icon) override;
    bool askStopScript(const QString& question) override;
    void shellOpen(const QString& target, const QString& program) override;
    void openPdf(const QString& file, const QString& namedDestination) override;
    void showHelp(qint32 contextId, const QString& helpFile) override;
    /** The reports window is not part of the program yet: raises an error that says so. */
    void showReports(QObject* application, const QString& report) override;
    /** Logs the failure and tells the user in plain words, once the event under way is over. */
    void reportError(const QString& routine, const QString& details) override;
    /**
     * A user's action that failed in `routine` with `error`: an error inside the program is logged and told in plain
     * words, another in its own words; either once the event under way is over.
     */
    void tellFailure(const QString& routine, const std::exception& error);

    /** A script's MsgBox as one of the prompts' boxes, by its buttons and icon; answers the button's code. */
    int messageBox(const QString& prompt, int buttons, const QString& title) override;
    /** A script's InputBox as a dialog of the prompts: the text entered, or Empty when cancelled. */
    QVariant inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    void tellAfterEvent(const QString& id, const QString& text, ShellPrompts::Icon icon);

    // What waits to be told goes with the hooks: a program that has ended tells nothing more.
    QObject m_tellings;
    std::shared_ptr<QSet<QString>> m_waitingTexts = std::make_shared<QSet<QString>>();
};

} // namespace WXN8_App
