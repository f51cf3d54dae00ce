/*
 * Carries out the menu's contact with the user: message boxes, help pages, forms and log lines.
 * Callers reach it through MenuHooks::current(), which returns the shared instance and creates a
 * default one when none is installed. Because the methods are virtual, an installed subclass can
 * replace any of these effects without a change to the commands.
 */
#include "WXN8_App/MenuBar/MenuHooks.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/frmAbout.h"
#include "WXN8_App/Shell/frmTemplates.h"
#include "common/AppGlobal.h"
#include "common/widgets/PlainMessageBox.h"
#include "platform/com/ComError.h"

#include <QtCore/QObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::MenuBar {

namespace {

// The single slot shared by current() and install(). As a static inside a function it is created
// on first use, so it does not depend on the order in which other globals are set up.
std::shared_ptr<MenuHooks>& installed()
{
    static std::shared_ptr<MenuHooks> hooks;
    return hooks;
}

QString boxTitle()
{
    return common::AppGlobal::ProgramTitle();
}

} // namespace

MenuHooks::~MenuHooks() = default;

void MenuHooks::log(const QString& line)
{
    AppCalls::log(line);
}

// Only the Context kind uses contextId; the other three open a view of the file and ignore it.
void MenuHooks::showHelp(Help kind, const QString& helpFile, qint32 contextId)
{
    switch (kind) {
    case Help::Contents:
        HelpLib::ShowContents(helpFile);
        break;
    case Help::Index:
        HelpLib::ShowIndex(helpFile);
        break;
    case Help::Search:
        HelpLib::ShowSearch(helpFile);
        break;
    case Help::Context:
        HelpLib::ShowContext(contextId, helpFile);
        break;
    }
}

void MenuHooks::inform(const QString& text)
{
    common::PlainMessageBox::information(QApplication::activeWindow(), boxTitle(), text);
}

void MenuHooks::showError(const QString& text)
{
    common::PlainMessageBox::critical(QApplication::activeWindow(), boxTitle(), text);
}

// No is the default button, so pressing Enter at once does not agree. Only an explicit Yes gives
// true.
bool MenuHooks::confirm(const QString& text)
{
    return common::PlainMessageBox::question(
               QApplication::activeWindow(), boxTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

// Tries the option dialogs first and then the two forms handled here. An unknown form raises.
void MenuHooks::showForm(const QString& form, QObject* application, qint32 itemType)
{
    // Null when the object is not an Application. The two forms below need one, so they are then
    // treated as missing.
    auto* app = qobject_cast<Application*>(application);
    if (Options::showOptionDialog(form, application, itemType))
        return;
    if (form == u"frmTemplates"_s && app) {
        // Lives on the stack, so the form is destroyed as soon as its dialog has closed.
        frmTemplates manager(AppCalls(application).dialogOwner());
        manager.Init(app);
        ShellPrompts::current().ShowDialog(form, manager);
        return;
    }
    if (form == u"frmAbout"_s && app) {
        frmAbout about(AppCalls(application).dialogOwner());
        about.Init(app);
        about.exec();
        return;
    }
    // Falls back to the form's name, so the error still says something when the resource text is
    // empty.
    QString text = appText(u"misc"_s, u"prompt_formmissing"_s);
    com::raise(com::ComError::InvalidProcedureCall, u"MenuBar"_s, text.isEmpty() ? form : text);
}

// The default is created on demand, so after install(nullptr) the next call makes a fresh one. Do
// not keep the reference across an install, which may destroy the object behind it.
MenuHooks& MenuHooks::current()
{
    if (!installed())
        installed() = std::make_shared<MenuHooks>();
    return *installed();
}

void MenuHooks::install(std::shared_ptr<MenuHooks> hooks)
{
    installed() = std::move(hooks);
}

} // namespace WXN8_App::MenuBar
