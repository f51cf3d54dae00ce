/*
 * Declares one object that serves two callers, the shell through ShellPrompts and the template
 * library through TemplateHooks. It adds no data members, so no prompt depends on the one before
 * it.
 */
#pragma once

#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Template/TemplateHooks.h"

namespace WXN8_App {

/** The program's message boxes and first-run dialog; also answers the template library's replace question. */
class DialogPrompts : public ShellPrompts, public WXN8_Template::TemplateHooks
{
public:
    void Message(const QString& id, const QString& text, Icon icon) override;
    bool Question(const QString& id, const QString& text) override;
    bool Confirm(const QString& id, const QString& text, Icon icon) override;
    // The titled variants take the window title where the others take a prompt id.
    bool TitledQuestion(const QString& title, const QString& text, Icon icon) override;
    void TitledMessage(const QString& title, const QString& text, Icon icon) override;
    Reply YesNoCancel(const QString& id, const QString& text) override;
    void ShowDialog(const QString& id, QDialog& dialog) override;
    FirstRunAnswers FirstRun(bool enableAutoUpdate, bool enableFMK) override;
    bool confirmReplaceTemplate(const QString& templateId) override;
};

} // namespace WXN8_App
