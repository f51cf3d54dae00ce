#pragma once

#include <QtCore/QString>

#include <memory>

class QObject;

namespace WXN8_App::MenuBar {

/**
 * What the menu bar asks of the user, the help viewer, the option dialogs and the run log. The program uses the
 * defaults; a test installs its own to record the calls and script the answers.
 */
class MenuHooks
{
public:
    enum class Help { Contents, Index, Search, Context };

    virtual ~MenuHooks();
    /** One line of the run log. */
    virtual void log(const QString& line);
    /** Opens the help file; an empty file stands for the program's help file. */
    virtual void showHelp(Help kind, const QString& helpFile, qint32 contextId);
    /** An information box titled with the program's title. */
    virtual void inform(const QString& text);
    /** An error box for a command the user started that failed. */
    virtual void showError(const QString& text);
    /** A Yes/No question; true for Yes. */
    virtual bool confirm(const QString& text);
    /** Loads the form, initialises it for the application (and the item type when not 0), shows it modally and
     *  drops it. Raises when the program has no such form. */
    virtual void showForm(const QString& form, QObject* application, qint32 itemType);

    /** The hooks in use; the defaults until a test installs others. */
    static MenuHooks& current();
    /** Installs hooks; nullptr restores the defaults. */
    static void install(std::shared_ptr<MenuHooks> hooks);
};

} // namespace WXN8_App::MenuBar
