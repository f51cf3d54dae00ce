#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/ApplicationHooks.h"
#include "WXN8_App/Shell/CommandLine.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "WXN8_App/Shell/SessionValues.h"
#include "WXN8_App/Shell/ShellLog.h"
#include "WXN8_App/Shell/UpdateManager.h"
#include "WXN8_App/Shell/frmSplash.h"

#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/Prerequisites.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Log/Logger.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateMode.h"
#include "common/ActionFailures.h"
#include "common/AppGlobal.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/print/PaperSize.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtGui/QPixmap>

Q_LOGGING_CATEGORY(lcShell, "wxn8.shell", QtWarningMsg)

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

const QString kSource = u"WXN8_App.Application"_s;

// Read-only files and folders are made writable first, so that the whole tree goes.
void removeTree(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(folder, writable);
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (!entry.isSymLink())
            QFile::setPermissions(entry.filePath(), entry.permissions() | writable);
    }
    QDir(folder).removeRecursively();
}

// The machine's prerequisites, in their order. A missing PDF viewer does not stop the program: it is asked
// for when a PDF is opened. The HTML engine's test runs while the main window is made (Launch).
void checkPrerequisites()
{
    const auto fail = [](const QString& id) { throw com::ComError::object(0, kSource, appText(u"startup"_s, id)); };
    if (Prerequisites::IsBadScriptVersion())
        fail(u"prerequisite_script"_s);
    if (!Prerequisites::HasAccessibility())
        fail(u"prerequisite_accessibility"_s);
}

WXN8_Log::Logger& logger()
{
    return WXN8_Log::Logger::instance();
}

// The paper setting of the open plan, read without storing anything; invalid when the plan names none.
QPageSize planPaper(const WXN8_Document::Document* document)
{
    try {
        const WXN8_PlanData::PlanData* plan = document ? document->Plandata() : nullptr;
        const auto data = plan ? plan->Data() : nullptr;
        const auto settings = data ? data->OtherSettings() : nullptr;
        const auto setting = settings ? settings->Item(WXN8_PlanData::prefPrinting, u"papersize"_s) : nullptr;
        return setting ? platform::print::PaperSize::fromKey(com::CStr(setting->Value())) : QPageSize();
    } catch (const std::exception&) {
        return QPageSize();
    }
}

} // namespace

Application::Application()
{
    m_id = Library::NewGUID(false);
    appResources().setResourceName(u"App"_s);
    try {
        m_tempFolder = Library::NewTempPath();
        Library::MakePath(m_tempFolder);
    } catch (const com::ComError&) {
        // Nothing can be made in the temporary folder: the start ends naming it.
        throw com::ComError::object(
            0, kSource, Prerequisites::tempFolderMessage(QDir::toNativeSeparators(QDir::tempPath())));
    }
    checkPrerequisites();
    m_session = std::make_unique<SessionValues>();
    m_helper = std::make_shared<WXN8_App::Helper>();
    m_helper->setApplication(this);
    WXN8_Template::GlobalTemplates::instance().InitTemplates();
    // Prints made from the program's windows (a help page, a table, the cash pilot) take the open plan's paper.
    platform::print::PaperSize::setDocumentPaper([this] { return planPaper(m_document.get()); });
    // What fails in a wizard, a page's controls or a script of a library is told as the program tells failures.
    m_failureTeller =
        common::ActionFailures::install([this](QWidget*, const QString& routine, const std::exception& error) {
            Dispatcher();
            static_cast<ApplicationHooks&>(*m_hooks).tellFailure(routine, error);
        });
}

Application::~Application()
{
    common::ActionFailures::remove(m_failureTeller);
    platform::print::PaperSize::setDocumentPaper({});
    if (m_helper)
        m_helper->setApplication(nullptr);
    removeTree(m_tempFolder);
}

QObject* Application::helperObject() const
{
    return m_helper.get();
}

QObject* Application::sessionObject() const
{
    return m_session.get();
}

QObject* Application::templateObject() const
{
    return m_template.get();
}

QObject* Application::desktopObject() const
{
    return dynamic_cast<QObject*>(m_desktop.get());
}

QObject* Application::documentObject() const
{
    return m_document.get();
}

Actions::ActionDispatcher& Application::Dispatcher()
{
    if (!m_dispatcher) {
        std::shared_ptr<common::Resources> misc;
        std::shared_ptr<common::Resources> actions;
        try {
            if (const auto resources = appResources().GetResources()) {
                misc = resources->resources(u"misc"_s);
                actions = resources->resources(u"actions"_s);
            }
        } catch (const com::ComError&) {
            // Without the program's texts the English ones stand.
        }
        auto hooks = std::make_unique<ApplicationHooks>();
        ApplicationHooks* scriptUi = hooks.get();
        m_hooks = std::move(hooks);
        m_dispatcher = std::make_unique<Actions::ActionDispatcher>(
            this, m_hooks.get(), Actions::ActionTexts(std::move(misc), std::move(actions)));
        m_dispatcher->setLogWriter([](const QString& line) { logger().LogEntry(line); });
        m_dispatcher->setScriptUi(scriptUi);
    }
    return *m_dispatcher;
}

platform::xml::XmlNode Application::DoAction(const platform::xml::XmlNode& SourceXML, QObject* Request)
{
    return Dispatcher().DoAction(SourceXML, Request);
}

void Application::RunActions(const platform::xml::XmlNodeList& Nodes, QObject* Request)
{
    Dispatcher().RunActions(Nodes, Request);
}

QVariant Application::DoAction(const QVariant& SourceXML, const QVariant& Request)
{
    const platform::xml::XmlNode result = DoAction(Actions::LateBound::node(SourceXML), com::objectOf(Request));
    return result.isNull() ? com::Nothing() : QVariant::fromValue(result);
}

void Application::RunActions(const QVariant& Nodes, const QVariant& Request)
{
    if (Nodes.metaType() == QMetaType::fromType<platform::xml::XmlNodeList>()) {
        RunActions(Nodes.value<platform::xml::XmlNodeList>(), com::objectOf(Request));
        return;
    }
    QList<platform::xml::XmlNode> nodes;
    const QVariantList items = Nodes.toList();
    for (const QVariant& item : items)
        nodes.append(Actions::LateBound::node(item));
    RunActions(platform::xml::XmlNodeList(nodes), com::objectOf(Request));
}

bool Application::TemplateAccepted(const WXN8_Template::Template& Template) const
{
    return Template.CompareVersion(u"2.00"_s) == WXN8_Template::VersionOK;
}

bool Application::Init(const QString& EditionID)
{
    auto& global = WXN8_Template::GlobalTemplates::instance();
    QString editionId = EditionID;
    if (editionId.isEmpty()) {
        const auto templates = global.Templates();
        if (!templates || templates->isEmpty())
            com::raise(com::ComError::SubscriptOutOfRange);
        editionId = templates->at(0)->EditionID();
    }
    try {
        const auto templates = global.Templates();
        if (!templates || !templates->contains(editionId))
            com::raise(com::ComError::SubscriptOutOfRange);
        setTemplate(templates->item(editionId));
    } catch (const com::ComError&) {
        throw com::ComError::object(0, kSource, appText(u"misc"_s, u"prompt_filesnotinstalled"_s));
    }
    return true;
}

void Application::setTemplate(const std::shared_ptr<WXN8_Template::Template>& value)
{
    m_template = value;
    if (!value)
        return;
    appResources().setLocaleID(value->Locale());
    HelpLib::setProgramHelpFile(value->Helpfile());
    // The product name titles boxes and dialogs; the main window names it in its own caption.
    common::AppGlobal::SetProgramTitle(value->ProductName());
}

void Application::ShowDesktop()
{
    frmSplash splash;
    if (m_template && m_template->Mode()) {
        const QString picture = m_template->ResourceFile(m_template->Mode()->Splash(), true);
        if (!picture.isEmpty())
            splash.SetPicture(QPixmap(picture));
    }
    splash.show();
    QCoreApplication::processEvents();

    m_desktop = DesktopPanes::newDesktop();
    if (m_desktop) {
        m_desktop->Init(this);
        m_desktop->Show();
        qCInfo(lcShell) << "DesktopShown";
    }

    splash.close();
    QCoreApplication::processEvents();
}

bool Application::PrepareTemplate()
{
    if (m_desktop)
        m_desktop->Init(this);
    Library::MakePath(m_template->GetBackupFolder());
    return true;
}

void Application::WebUpdate(bool Silent)
{
    logger().LogEntry(u"WebUpdate"_s);
    QString arguments = Silent ? QString() : u"/show "_s;
    arguments += u"/id="_s + (m_template ? m_template->EditionID() : QString());
    qCInfo(lcShell).noquote() << "UpdateManager" << arguments;
    UpdateManager::start(arguments);
}

bool Application::ExitApp(const QVariant& Cancel, const QVariant& CloseDesktop, const QVariant& PromptIfDirty)
{
    bool cancel = com::CBool(Cancel);
    ExitApp(cancel, com::CBool(CloseDesktop), com::CBool(PromptIfDirty));
    return cancel;
}

void Application::ExitApp(bool& Cancel, bool CloseDesktop, bool PromptIfDirty)
{
    if (PromptIfDirty && !CanClose()) {
        Cancel = true;
        return;
    }
    // The pool may hold the last reference: keep this object alive to the end of the call.
    std::shared_ptr<Application> self;
    if (AppPool::Items().contains(m_id))
        self = AppPool::Items().item(m_id);

    if (CloseDesktop)
        m_desktop.reset();
    setPrintObject(nullptr);
    m_samplesBrowser.reset();
    m_review.reset();
    if (m_document)
        ClosePlan();
    m_document.reset();
    logger().LogEntry(u"Exit"_s);
    m_desktop.reset();
    m_session->RemoveAll();
    if (m_helper)
        m_helper->setApplication(nullptr);
    m_helper.reset();
    m_template.reset();
    if (AppPool::Items().contains(m_id))
        AppPool::Items().remove(m_id);
    // Help windows have no owner: with the last application gone they would keep the program running.
    if (AppPool::Items().count() == 0)
        HelpLib::CloseAll();
    // A menu command or an action of this application's own engine may be what called: inside the event loop the
    // last reference goes once control is back there, never under the caller's feet.
    if (self && QThread::currentThread()->loopLevel() > 0)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self] {}, Qt::QueuedConnection);
}

void Application::RestartApp()
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    Library::ShellOpen(QCoreApplication::applicationFilePath(), CommandLine::join(arguments));
    bool cancel = false;
    ExitApp(cancel, true, false);
}

} // namespace WXN8_App
