#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform::script {

/**
 * What a script asks the user (MsgBox, InputBox). The program installs dialogs; a test installs scripted answers.
 * Without a hook, MsgBox answers OK (1) and InputBox answers its default text.
 */
class ScriptUi
{
public:
    virtual ~ScriptUi() = default;
    /** Returns the button pressed as MsgBox codes it (vbOK 1, vbCancel 2, ..., vbNo 7). */
    virtual int messageBox(const QString& prompt, int buttons, const QString& title) = 0;
    /** Returns the text entered, or an Empty variant when the user cancels. */
    virtual QVariant inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

} // namespace platform::script
