#pragma once

#include <QtCore/QString>

class QObject;

namespace WXN8_App::Actions {

/**
 * What the engines ask of the user and of the desktop. The program installs dialogs and the shell; a test installs
 * scripted answers and records the calls. Message boxes carry the program's title.
 */
class ActionHooks
{
public:
    enum class Buttons { Ok, OkCancel, YesNo };
    enum class Icon { None, Information, Question, Error };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~ActionHooks() = default;
    virtual Answer messageBox(const QString& text, Buttons buttons, Icon icon) = 0;
    /** A script ran past its budget: True stops it, False grants it another budget. */
    virtual bool askStopScript(const QString& question) = 0;
    /** Opens a target with its associated program, or starts `program` with the target as its parameters. */
    virtual void shellOpen(const QString& target, const QString& program) = 0;
    /** Opens a PDF file, at a named destination when one is given. */
    virtual void openPdf(const QString& file, const QString& namedDestination) = 0;
    /** Opens a help topic; an empty file stands for the program's own help file. */
    virtual void showHelp(qint32 contextId, const QString& helpFile) = 0;
    /** Shows the reports window modally over the main window, with `report` preselected when not empty. */
    virtual void showReports(QObject* application, const QString& report) = 0;
    /**
     * An action or a script failed in `routine` (the action's kind, and the script's Sub or Function): `details`
     * names the error, the script's line and the element.
     */
    virtual void reportError(const QString& routine, const QString& details) = 0;
};

} // namespace WXN8_App::Actions
