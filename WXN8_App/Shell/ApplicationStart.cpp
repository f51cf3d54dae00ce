/*
 * Lets the user choose what to work on, a new plan, a sample, an existing plan or a file to
 * restore, and passes the choice to the member that opens it. StartApp repeats its dialog until a
 * choice succeeds or the user cancels; Restore asks once.
 */
#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/ShellLog.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/frmNew.h"
#include "WXN8_App/Shell/frmRestore.h"

#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"

#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

// Null when there is no desktop or it is not a widget; the dialog then has no parent window.
QWidget* owner(const std::shared_ptr<IDesktop>& desktop)
{
    return desktop ? dynamic_cast<QWidget*>(desktop.get()) : nullptr;
}

} // namespace

// Returns true once a choice was carried out, false when the current plan may not be closed or the
// dialog is cancelled.
bool Application::StartApp(const QString& TemplateID, bool DefaultNew)
{
    qCInfo(lcShell).noquote() << "StartApp" << TemplateID << (DefaultNew ? "new" : "choice");
    // Asked before the dialog is built, so a refusal leaves the current plan as it is.
    if (!CanClose())
        return false;
    frmNew dialog(owner(m_desktop));
    dialog.setApplication(this);
    // The running template is the default; TemplateID replaces it only if the global collection
    // holds that id. An unknown id is therefore no error.
    std::shared_ptr<WXN8_Template::Template> defaultTemplate = m_template;
    if (!TemplateID.isEmpty()) {
        const auto templates = WXN8_Template::GlobalTemplates::instance().Templates();
        if (templates && templates->contains(TemplateID))
            defaultTemplate = templates->item(TemplateID);
    }
    dialog.setDefaultTemplate(defaultTemplate);
    dialog.Init(DefaultNew);
    AppCalls::log(u"NewExisting.Load"_s);

    // The same dialog object is shown again after a failed attempt. For example, if OpenPlan
    // returns false, the user is back at the choice instead of leaving StartApp.
    for (;;) {
        ShellPrompts::current().ShowDialog(u"frmNew"_s, dialog);
        if (!dialog.OK()) {
            AppCalls::log(u"NewExisting.Cancel"_s);
            return false;
        }
        bool done = false;
        if (dialog.IsNew()) {
            AppCalls::log(u"NewExisting.NewPlan\t"_s + dialog.ItemToOpen());
            done = NewPlan(dialog.ItemToOpen(), false);
        } else if (dialog.IsSample()) {
            AppCalls::log(u"NewExisting.OpenSample"_s);
            // The sample browser's part of the program adds this member; until then the dialog comes back.
            done = QMetaObject::invokeMethod(this, "OpenSamplesBrowser", Q_ARG(QString, QString()));
        } else {
            AppCalls::log(u"NewExisting.OpenPlan"_s);
            done = OpenPlan(dialog.ItemToOpen(), true, false, std::shared_ptr<WXN8_Template::Template>(), Open_Normal);
        }
        if (done)
            return true;
    }
}

void Application::Restore()
{
    frmRestore dialog(owner(m_desktop));
    dialog.Init(this);
    ShellPrompts::current().ShowDialog(u"frmRestore"_s, dialog);
    // An empty file name means that nothing was chosen, and the current plan is left alone.
    if (!dialog.FileToRestore().isEmpty())
        OpenPlan(dialog.FileToRestore(), false, true, std::shared_ptr<WXN8_Template::Template>(), Open_Normal);
}

} // namespace WXN8_App
