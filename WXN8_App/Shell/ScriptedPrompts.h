#pragma once

#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Template/TemplateHooks.h"

#include <QtCore/QStringList>

namespace WXN8_App {

/**
 * Answers for an unattended run, taken in order from a comma-separated list: "yes", "no", "ok", "close", or
 * "ok:UF" for the first-run dialog (U and F the two boxes, 0 or 1), or what a dialog's applyAnswer takes
 * ("new", "open:PATH", "restore"...). Each prompt is written to standard error as
 * "prompt <id>", and a message's text as "message <text>". When the list is used up, questions are answered no and
 * dialogs closed.
 */
class ScriptedPrompts : public ShellPrompts, public WXN8_Template::TemplateHooks
{
public:
    explicit ScriptedPrompts(const QString& answers);

    void Message(const QString& id, const QString& text, Icon icon) override;
    bool Question(const QString& id, const QString& text) override;
    /** True for "ok" or "yes". */
    bool Confirm(const QString& id, const QString& text, Icon icon) override;
    /** "yes", "cancel", anything else No. */
    Reply YesNoCancel(const QString& id, const QString& text) override;
    /** Hands the answer, as written, to the dialog's applyAnswer slot; without one the dialog stays unanswered. */
    void ShowDialog(const QString& id, QDialog& dialog) override;
    FirstRunAnswers FirstRun(bool enableAutoUpdate, bool enableFMK) override;
    bool confirmReplaceTemplate(const QString& templateId) override;
    /** A file dialog's answer: "file:PATH" gives PATH, anything else a cancel (empty). */
    QString FileName(const QString& kind);

private:
    QString next(const QString& id);
    QString nextAsWritten(const QString& id);

    QStringList m_answers;
};

} // namespace WXN8_App
