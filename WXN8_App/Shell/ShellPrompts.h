#pragma once

#include <QtCore/QString>

class QDialog;

namespace WXN8_App {

/** The first-run dialog's answers: whether OK was pressed and the two check boxes as the caller reads them. */
struct FirstRunAnswers
{
    bool OK = false;
    bool EnableAutoUpdate = false;
    bool EnableFMK = false;
};

/**
 * The questions and messages of start-up and launch. The program installs its dialogs; a test run installs
 * scripted answers. Without an installed one every question is answered no and messages are dropped.
 */
class ShellPrompts
{
public:
    enum class Icon { None, Information, Question, Critical };
    enum class Reply { Yes, No, Cancel };

    virtual ~ShellPrompts() = default;
    /** A message with an OK button; `id` names the text's resource. */
    virtual void Message(const QString& id, const QString& text, Icon icon) = 0;
    /** A question with Yes and No buttons; true for Yes. */
    virtual bool Question(const QString& id, const QString& text) = 0;
    /** A question with OK and Cancel buttons; true for OK. Without its own box, asked as a Yes/No question. */
    virtual bool Confirm(const QString& id, const QString& text, Icon icon)
    {
        Q_UNUSED(icon);
        return Question(id, text);
    }
    /**
     * A pane's question with Yes and No buttons under a title of its own, Yes the default; true for Yes. Without its
     * own box, asked as a Yes/No question whose id is the title.
     */
    virtual bool TitledQuestion(const QString& title, const QString& text, Icon icon)
    {
        Q_UNUSED(icon);
        return Question(title, text);
    }
    /** A pane's message with an OK button under a title of its own. Without its own box, said with the title as id. */
    virtual void TitledMessage(const QString& title, const QString& text, Icon icon) { Message(title, text, icon); }
    /** A question with Yes, No and Cancel buttons, Yes the default. Without its own box, a Yes/No question. */
    virtual Reply YesNoCancel(const QString& id, const QString& text)
    {
        return Question(id, text) ? Reply::Yes : Reply::No;
    }
    /**
     * Shows one of the program's dialogs modally; it keeps its answer in its own members. Without a way to show
     * it, the dialog is left unanswered (as if cancelled).
     */
    virtual void ShowDialog(const QString& id, QDialog& dialog)
    {
        Q_UNUSED(id);
        Q_UNUSED(dialog);
    }
    /** Shows the first-run dialog with its two boxes preset, modally. */
    virtual FirstRunAnswers FirstRun(bool enableAutoUpdate, bool enableFMK) = 0;

    static ShellPrompts& current();
    /** Installs `prompts` (nullptr: none) and returns the previous one. */
    static ShellPrompts* install(ShellPrompts* prompts);
};

} // namespace WXN8_App
