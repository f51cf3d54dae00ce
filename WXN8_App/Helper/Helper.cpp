/*
 * Shows the program's resources, examples, wizard, report and message windows, runs the plan
 * set-up entry points and passes mail to the mail library. Application state is read through
 * m_app, which setApplication binds, so that call comes before the members that need a template, a
 * desktop or a resource. The resources and examples windows are modeless by default, held by
 * guarded pointers and reused between calls; each clears its pointer when it reports itself
 * unloaded. Choosers, wizards and reports are created by class name and driven by member name, in
 * a fixed order that starts with Init.
 */
#include "WXN8_App/Helper/Helper.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/MailLib.h"
#include "WXN8_App/Helper/MessageBox.h"
#include "WXN8_App/Helper/frmExamples.h"
#include "WXN8_App/Helper/frmHTMLView.h"
#include "WXN8_App/Helper/frmMsgBoxEx.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App {

namespace {

constexpr qint32 kNoPromptBit = 1024;
constexpr int kResourcesHelpId = 738;
// Distance in pixels, across and down, from the primary screen's top left corner to a freshly
// placed resources window.
constexpr int kResourcesOffset = 10;
constexpr qint32 kExclamation = 48;

// A resource key built from an item id: the id must not add path steps to it.
bool isPlainId(const QString& id)
{
    // At least one letter, digit, underscore or hyphen: "plan_1-a" passes, while an empty id and
    // "a.b" are refused. The dot matters because the callers join the id to a dotted resource
    // name.
    static const QRegularExpression plain(u"^[A-Za-z0-9_\\-]+$"_s);
    return plain.match(id).hasMatch();
}

/** Shows a window created by name modally: a dialog runs its own loop, anything else is asked to Show modal. */
void showModal(QObject* window, QWidget* owner)
{
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        // A dialog that already has a parent keeps it. The flags are passed along because
        // setParent without them would turn the dialog into an embedded child widget.
        if (owner && !dialog->parentWidget())
            dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
        dialog->exec();
        return;
    }
    QVariantList args{1};
    com::Dispatch::call(window, u"Show"_s, args);
}

} // namespace

Helper::Helper(QObject* parent)
    : QObject(parent)
    , m_app(std::make_unique<AppCalls>())
{
}

// Defined here because the header only forward-declares AppCalls, and unique_ptr needs the
// complete type to delete it.
Helper::~Helper() = default;

QObject* Helper::application() const { return m_application; }

// Rebinding first drops the connection to the previous application, so its AfterClose can no
// longer close windows opened for the new one. Null is allowed and leaves the helper unbound.
void Helper::setApplication(QObject* application)
{
    if (m_afterClose)
        disconnect(m_afterClose);
    m_application = application;
    m_app->setApplication(application);
    if (!application)
        return;
    // The application is known only as a QObject, so the signal is looked up by its signature at
    // run time. An object without it gives -1 and is simply not followed.
    const int signal = application->metaObject()->indexOfSignal("AfterClose()");
    const int slot = metaObject()->indexOfSlot("afterClose()");
    if (signal >= 0)
        m_afterClose = QMetaObject::connect(application, signal, this, slot, Qt::DirectConnection);
}

XmlNode Helper::applicationResource(const QString& item) const
{
    return m_app->resourceItem(u"application"_s, item);
}

// Falls back to the active window when there is no desktop window, and can still be null when
// neither exists, so callers test it before setting a parent.
QWidget* Helper::ownerWindow() const
{
    QWidget* desktop = m_app->desktopWindow();
    return desktop ? desktop : QApplication::activeWindow();
}

QString Helper::title() const
{
    return m_app->templ()->ProductName();
}

// An empty Filename is resolved from the application resources: the result of the
// "url_resources_new" action if that item exists, else the text of "url_resources". The action
// wins even when it returns nothing, which leaves the name empty.
void Helper::ShowResources(const QString& Filename, double Width, double Height, const QString& ID, bool ShowModal)
{
    QString filename = Filename;
    if (filename.isEmpty()) {
        const XmlNode action = applicationResource(u"url_resources_new"_s);
        if (!action.isNull()) {
            const XmlNode result = m_app->doAction(action);
            filename = result.isNull() ? QString() : result.text();
        } else {
            filename = applicationResource(u"url_resources"_s).text();
        }
    }
    // Any colon sends the name to LaunchURL, so only names without one reach the window below.
    if (filename.contains(u':')) {
        LaunchURL(filename);
        return;
    }

    // A visible window is reused as it stands for a modeless request, keeping the place and size
    // the user gave it. A modal request closes it and starts with a new one; a hidden window is
    // reused but prepared again.
    bool prepare = true;
    if (m_resourcesWindow && m_resourcesWindow->isVisible()) {
        if (ShowModal) {
            m_resourcesWindow->close();
            m_resourcesWindow = nullptr;
        } else {
            prepare = false;
        }
    }
    if (!m_resourcesWindow) {
        m_resourcesWindow = new frmHTMLView;
        // The lambda compares against the window it was made for, so a late signal from a replaced
        // window does not clear the pointer to its successor.
        connect(m_resourcesWindow, &frmHTMLView::unloaded, this, [this, window = m_resourcesWindow.data()] {
            if (m_resourcesWindow == window)
                m_resourcesWindow = nullptr;
        });
    }
    if (prepare)
        prepareResourcesWindow(Width, Height, ID);

    // The page is built node by node: a file name never becomes markup.
    XmlDocument page;
    XmlNode behavior = page.createElement(u"behavior"_s);
    page.appendChild(behavior);
    XmlNode html = page.createElement(u"html"_s);
    html.setAttribute(u"type"_s, u"url"_s);
    html.setAttribute(u"path"_s, u"install"_s);
    html.setText(filename);
    behavior.appendChild(html);
    frmHTMLView* window = m_resourcesWindow;
    window->viewer()->ShowHTML(page.documentElement());

    if (ShowModal) {
        window->exec();
        return;
    }
    // A window closed while its page was loading is gone already.
    if (!m_resourcesWindow)
        return;
    window->show();
    // Calling show leaves a minimized window minimized, so it has to be restored explicitly.
    if (window->isMinimized())
        window->showNormal();
}

// Needs m_resourcesWindow to be set, as it is used unchecked. ShowResources calls this for new and
// hidden windows, before the page is loaded.
void Helper::prepareResourcesWindow(double width, double height, const QString& id)
{
    frmHTMLView* window = m_resourcesWindow;
    window->setContextHelpID(kResourcesHelpId);
    // Without a screen the origin is 0,0. A primary screen starting at 1920,0 puts the window at
    // 1930,10.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    window->move(origin + QPoint(kResourcesOffset, kResourcesOffset));
    window->resize(qRound(width), qRound(height));
    window->RememberLocations(id);
    if (const auto resources = appResources().GetResources()) {
        if (const auto group = resources->resources(u"resources"_s)) {
            // SetIcon takes a file path, so the icon item is first written to a temporary file.
            // Without the "resources" group the window keeps its own icon and caption.
            const QString iconFile = Library::NewTempPath();
            group->ItemFile(u"icon"_s, iconFile);
            window->SetIcon(iconFile);
            window->setWindowTitle(group->ItemValue(u"caption"_s));
        }
    }
    window->setApplication(m_application);
}

void Helper::ShowExample(const QVariant& ExamplesXML)
{
    const XmlNode examples = Library::AsElement(ExamplesXML);
    if (!m_examplesWindow) {
        // Owned by the main window only: a passing dialog must not take the examples down with it.
        m_examplesWindow = new frmExamples(m_app->desktopWindow());
        connect(m_examplesWindow, &frmExamples::unloaded, this, [this, window = m_examplesWindow.data()] {
            if (m_examplesWindow == window)
                m_examplesWindow = nullptr;
        });
    }
    frmExamples* window = m_examplesWindow;
    window->setApplication(m_application);
    window->Init(examples);
    // Each call starts again at example 1, also when UpdateExample refreshes a window that is
    // already open.
    window->ShowExample(1);
    window->show();
    if (window->isMinimized())
        window->showNormal();
}

// Only refreshes a visible examples window and never opens one. Id "cash" looks up
// "examples.cash"; when there is no such item, or the id is not plain, the window closes instead
// of showing examples of another item.
void Helper::UpdateExample(const QString& ID)
{
    if (!m_examplesWindow || !m_examplesWindow->isVisible())
        return;
    const XmlNode examples = isPlainId(ID) ? m_app->resourceItem(u"examples"_s, u"examples."_s + ID) : XmlNode();
    if (examples.isNull()) {
        frmExamples* window = m_examplesWindow;
        // Cleared before close, so the unloaded handler finds nothing to reset and code run during
        // the close sees no examples window.
        m_examplesWindow = nullptr;
        window->close();
        return;
    }
    ShowExample(QVariant::fromValue(examples));
}

// The whole address is encoded and appended to the redirect address, so the shell opens the
// redirect page with the target as part of its URL.
void Helper::LaunchURL(const QString& URL)
{
    Library::ShellOpen(common::AppGlobal::RedirectURL() + URLEncode(URL, false), QString());
}

QVariant Helper::GetSelectedItems(const QVariant& SelectedItems, const QString& Caption)
{
    const auto chooser = com::ClassRegistry::create(u"WXN8_App.frmOutlineSelect"_s);
    QVariantList init{QVariant::fromValue(m_application.data())};
    com::Dispatch::call(chooser.get(), u"Init"_s, init);
    if (!Caption.isEmpty())
        com::Dispatch::set(chooser.get(), u"Caption"_s, Caption);
    // Set only when the caller passes an object; otherwise the chooser keeps the selection it
    // starts with.
    if (com::objectOf(SelectedItems))
        com::Dispatch::set(chooser.get(), u"SelectedItems"_s, SelectedItems);
    AppCalls::log(u"GetSelectedItems"_s);
    showModal(chooser.get(), ownerWindow());
    // Stays Nothing unless OK was chosen, which is how callers such as ExportComponent recognise a
    // cancel. The chooser is still held here, so OK and SelectedItems can be read after it closes.
    QVariant result = com::Nothing();
    if (com::Dispatch::get(chooser.get(), u"OK"_s).toBool()) {
        result = com::Dispatch::get(chooser.get(), u"SelectedItems"_s);
        QVariantList none;
        const QVariant count = com::objectOf(result) ? com::Dispatch::get(com::objectOf(result), u"Count"_s, none)
                                                     : QVariant(0);
        AppCalls::log(u"GetSelectedItems.SelectedCount\t"_s + count.toString());
    } else {
        AppCalls::log(u"GetSelectedItems.Cancel"_s);
    }
    return result;
}

// The key is checked before it is joined to the resource name, and an unknown wizard raises an
// error before anything is created.
void Helper::ShowWizard(const QString& key)
{
    if (!isPlainId(key))
        com::raiseError(com::ComError::InvalidProcedureCall);
    const auto resources = m_app->templ()->Resources(u"wizard."_s + key);
    if (!resources)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    const XmlDocument description = resources->DomDocument();
    // Kept in a member because wizardExecute needs the running wizard's viewer while Show is still
    // on the stack.
    m_myWizard = com::ClassRegistry::create(u"WXN8_XMLWizard.Activator"_s);
    QObject* wizard = m_myWizard.get();
    const QMetaObject* meta = wizard->metaObject();
    const int execute = meta->indexOfSignal("Execute(platform::xml::XmlNode,platform::xml::XmlNode&)");
    if (execute >= 0)
        QMetaObject::connect(wizard, execute, this, metaObject()->indexOfSlot(
            "wizardExecute(platform::xml::XmlNode,platform::xml::XmlNode&)"), Qt::DirectConnection);
    const int showHelp = meta->indexOfSignal("ShowHelp(int)");
    if (showHelp >= 0)
        QMetaObject::connect(wizard, showHelp, this, metaObject()->indexOfSlot("wizardShowHelp(int)"),
            Qt::DirectConnection);
    // Init, Deserialize, MoveFirst and Show must run in this order. The wizard is released as soon
    // as Show returns, and an exception releases it too before passing on to the caller.
    try {
        QVariantList init{appLocale(), HelpLib::programHelpFile()};
        com::Dispatch::call(wizard, u"Init"_s, init);
        QVariantList deserialize{QVariant::fromValue(description.documentElement())};
        com::Dispatch::call(wizard, u"Deserialize"_s, deserialize);
        com::Dispatch::call(wizard, u"MoveFirst"_s);
        com::Dispatch::call(wizard, u"Show"_s);
    } catch (...) {
        m_myWizard.reset();
        throw;
    }
    m_myWizard.reset();
}

// ResultXML is filled in place for the emitting wizard, which relies on the direct connection: the
// slot has finished when the emit returns.
void Helper::wizardExecute(const XmlNode& SourceXML, XmlNode& ResultXML)
{
    QObject* viewer = m_myWizard ? AppCalls::objectMember(m_myWizard.get(), u"HTMLViewer"_s) : nullptr;
    ResultXML = m_app->doAction(SourceXML, viewer);
}

void Helper::wizardShowHelp(int HelpID)
{
    HelpLib::ShowContext(HelpID, QString());
}

// The topic's Text goes in as text, not as parsed markup. A value that holds no object raises an
// error.
QVariant Helper::TopicToBehavior(const QVariant& TopicItem)
{
    QObject* topic = com::objectOf(TopicItem);
    if (!topic)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    XmlDocument document;
    XmlNode behavior = document.createElement(u"behavior"_s);
    XmlNode html = document.createElement(u"html"_s);
    html.setText(com::Dispatch::get(topic, u"Text"_s).toString());
    behavior.appendChild(html);
    return QVariant::fromValue(behavior);
}

bool Helper::ShowItem(const QString& ID, bool IgnorePrompts)
{
    QVariantList args{ID, IgnorePrompts};
    return com::Dispatch::call(m_app->desktopPane(u"PageView"_s), u"ShowItem"_s, args).toBool();
}

// A "plansetup" action in the application resources replaces the built-in steps entirely.
// Otherwise the "myplan" page is opened, the current task, if any, is expanded and the navigator
// is made visible.
void Helper::PlanSetup()
{
    const XmlNode action = applicationResource(u"plansetup"_s);
    if (!action.isNull()) {
        m_app->doAction(action);
        return;
    }
    ShowItem(u"myplan"_s, false);
    QObject* navigator = m_app->desktopPane(u"Navigator"_s);
    QObject* tasks = AppCalls::objectMember(navigator, u"GetPlanWizard"_s);
    QObject* outline = AppCalls::objectMember(tasks, u"Outline"_s);
    if (QObject* task = AppCalls::objectMember(outline, u"CurrentTask"_s))
        com::Dispatch::set(task, u"Expanded"_s, true);
    com::Dispatch::set(navigator, u"NavigationMode"_s, 0);
    com::Dispatch::set(navigator, u"IsVisible"_s, true);
}

// Has no built-in steps: without a "sample" item it does nothing.
void Helper::PlanSetup_Samples()
{
    const XmlNode action = applicationResource(u"sample"_s);
    if (!action.isNull())
        m_app->doAction(action);
}

void Helper::ReportWriter()
{
    const auto reports = com::ClassRegistry::create(u"WXN8_App.frmReports"_s);
    QVariantList init{QVariant::fromValue(m_application.data()), QString()};
    com::Dispatch::call(reports.get(), u"Init"_s, init);
    // The window shows itself as the program's dialogs are shown, over its owner.
    auto* dialog = qobject_cast<QDialog*>(reports.get());
    QWidget* owner = ownerWindow();
    // Takes an owner the way showModal does, but the window is then started through its own Show
    // member instead of exec.
    if (dialog && owner && !dialog->parentWidget())
        dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
    QVariantList modal{1};
    com::Dispatch::call(reports.get(), u"Show"_s, modal);
}

qint32 Helper::MsgBoxEx(const QString& prompt, qint32 Buttons)
{
    const QString caption = title();
    // Buttons 48 has the bit clear and gives the plain box; 48 + 1024 = 1072 has it set and goes
    // to frmMsgBoxEx, which receives the full value.
    if (!(Buttons & kNoPromptBit))
        return showMessageBox(ownerWindow(), prompt, Buttons, caption);
    frmMsgBoxEx box(ownerWindow());
    box.setArgs(Buttons);
    box.setPrompt(prompt);
    box.setWindowTitle(caption);
    box.exec();
    return box.result();
}

void Helper::LaunchEmail(const QString& SendTo, const QString& Subject, const QString& Body, const QString& FileAttachments)
{
    // Created on first use and owned by the helper. Connecting only here keeps a failure from
    // being reported once per earlier message.
    if (!m_mail) {
        m_mail = new MailLib(this);
        connect(m_mail, &MailLib::failed, this, &Helper::showMailFailure);
    }
    // SendDocuments is used only when there are attachments but neither recipient nor body; a
    // subject does not count. With all arguments empty SendMail still runs.
    if (!SendTo.isEmpty() || !Body.isEmpty() || FileAttachments.isEmpty())
        m_mail->SendMail(SendTo, Subject, Body, FileAttachments);
    else
        m_mail->SendDocuments(FileAttachments);
}

void Helper::showMailFailure(const QString& message)
{
    QString caption;
    // Reading the title goes through the template and may throw; the failure must still be shown,
    // so the global program title stands in.
    try {
        caption = title();
    } catch (const std::exception&) {
        caption = common::AppGlobal::ProgramTitle();
    }
    showMessageBox(ownerWindow(), message, kExclamation, caption);
}

QString Helper::URLEncode(const QString& StringToEncode, bool UsePlusRatherThanHexForSpace)
{
    return Library::EncodeURL(StringToEncode, UsePlusRatherThanHexForSpace);
}

frmHTMLView* Helper::resourcesWindow() const { return m_resourcesWindow; }
frmExamples* Helper::examplesWindow() const { return m_examplesWindow; }

void Helper::afterClose()
{
    // The member is cleared before the close, so the unloaded handler has nothing left to do. The
    // examples window is not handled here.
    if (frmHTMLView* window = m_resourcesWindow) {
        m_resourcesWindow = nullptr;
        window->close();
    }
}

} // namespace WXN8_App
