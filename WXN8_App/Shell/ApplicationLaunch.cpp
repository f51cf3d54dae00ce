/*
 * Takes a start request, a template id and an optional file name, through to a running
 * application. Launch first settles which template applies, from the file if there is one, then
 * runs Init, shows the desktop and asks the first-run questions. Only after that does it choose
 * between handing over to the update manager, opening the file and starting plainly. The steps
 * depend on their order: m_template is used without a check after Init, and the update choice must
 * be settled before the manager is started. Failures that end the start leave as ComError.
 */
#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/Prerequisites.h"
#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/ShellLog.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/UpdateManager.h"

#include "WXN8_App/Library/Library.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Log/Logger.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateMode.h"
#include "common/AppGlobal.h"
#include "common/Permissions.h"
#include "common/RegAPI.h"
#include "platform/com/ComError.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

using common::RegAPI::Hive;

// The source name carried by the errors thrown here.
const QString kApplicationLaunchSource = u"WXN8_App.Application"_s;

QString misc(const QString& id)
{
    return appText(u"misc"_s, id);
}

// Writes the same "-1" and "0" that storedChoice reads back, so a stored answer survives the round
// trip.
QString flag(bool value)
{
    return value ? u"-1"_s : u"0"_s;
}

// A stored choice as a whole number tested for non-zero; "True"/"False" read as -1/0.
bool storedChoice(const QString& name, const QString& defaultValue)
{
    // "-1" gives -1 and counts as set, "0.4" rounds to 0 and does not. "False" and other text that
    // is no number fail the conversion and also count as not set.
    const QString text = common::RegAPI::GetValue(Hive::Machine, common::AppGlobal::ProductKey(), name, defaultValue);
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && qRound64(number) != 0;
}

// Stored as text under the product key, where storedChoice looks for it.
void storeChoice(const QString& name, bool value)
{
    common::RegAPI::SetValue(Hive::Machine, common::AppGlobal::ProductKey(), name, flag(value), common::RegAPI::String);
}

} // namespace

// TemplateID is both input and output: a template package replaces it with the id it installs, and
// a plan file with the id of its own template.
void Application::Launch(QString& TemplateID, const QString& Filename)
{
    // The engine loads its probe page while the edition is read and the main window is made; its answer is
    // awaited once the window shows, and a failure ends the start as before.
    Prerequisites::HtmlEngineCheck htmlEngine;
    auto& global = WXN8_Template::GlobalTemplates::instance();
    if (!Filename.isEmpty()) {
        // Checked before Init and ShowDesktop, so a wrong path ends the start before a window is
        // shown.
        if (!QFileInfo::exists(Filename))
            throw com::ComError::object(
                0, kApplicationLaunchSource, misc(u"prompt_filenotexist"_s).replace(u"#filename#"_s, Filename));
        if (Library::GetExtension(Filename).toLower() == u"pdt"_s) {
            TemplateID = installTemplatePackage(Filename);
            // The template list is dropped and built again so that Init can find the template just
            // registered.
            global.setTemplates(nullptr);
            global.InitTemplates();
        } else if (QFileInfo(Filename).isFile()) {
            // The plan's own template when it can be found; any failure keeps the id given. Only a file is read:
            // a pipe would wait for a writer.
            try {
                std::shared_ptr<WXN8_Template::Template> defaultTemplate;
                const auto templates = global.Templates();
                if (templates && templates->contains(TemplateID))
                    defaultTemplate = templates->item(TemplateID);
                // A separate document serves only to find the template id; the application's own
                // document is not touched, and the plan is opened later by openFileOrStart.
                WXN8_Document::Document probe;
                const QString planTemplate = probe.GetTemplateID(Filename);
                if (const auto found = probe.FindTemplate(planTemplate, defaultTemplate, false))
                    TemplateID = found->ID();
            } catch (const com::ComError&) {
            }
        }
    }

    Init(TemplateID);

    const auto application = m_template->Resources(u"application"_s);
    // Only the exact text "-1" takes part. A missing resource, a null item or a text such as "1"
    // all give false.
    const bool takesPart =
        application && !application->Item(u"fmk"_s).isNull() && application->ItemValue(u"fmk"_s).toString() == u"-1"_s;
    WXN8_Log::Logger::instance().setLoggingEnabled(takesPart);
    WXN8_Log::Logger::instance().LogEntry(m_template->ID());
    // A template without a mode logs an empty entry.
    WXN8_Log::Logger::instance().LogEntry(m_template->Mode() ? m_template->Mode()->ID() : QString());
    WXN8_Log::Logger::instance().LogEntry(u"CoreVersion\t"_s +
                                          common::AppGlobal::GetSetting(false, QString(), u"Version"_s, QString()));
    WXN8_Log::Logger::instance().LogEntry(u"AppdataVersion\t"_s +
                                          m_template->GetSetting(false, u"Version"_s, QString()));

    // The error is built only when it is thrown, so its message is taken from the probe as it
    // stands then.
    const auto engineFailed = [&htmlEngine] {
        return com::ComError::object(0, kApplicationLaunchSource, Prerequisites::htmlEngineMessage(htmlEngine));
    };
    try {
        ShowDesktop();
    } catch (const com::ComError&) {
        // A window that could not show its pages is the engine's fault when the probe failed too.
        if (!htmlEngine.result())
            throw engineFailed();
        throw;
    }
    // Covers the other case: the window came up without an error but the probe still failed.
    if (!htmlEngine.result())
        throw engineFailed();
    PrepareTemplate();

    // Read before the flag is set below; the other way round the update question would never be
    // asked. The flag is saved after the questions, so an error raised while asking leaves them
    // for the next start.
    const bool ranOnce = common::AppGlobal::GetBoolSetting(false, QString(), u"RanOnce"_s, false);
    QString stored;
    // Only the existence of the value counts, not its text. The first-run dialog stores the value
    // whichever way it is answered, which keeps the dialog from coming back.
    const bool fmkStored = common::RegAPI::QueryValue(Hive::Machine, common::AppGlobal::ProductKey(), u"FMK"_s, stored);
    if (!fmkStored)
        WXN8_Log::Logger::instance().KillAllLogs();
    // With nothing stored the default "-1" applies, so automatic update counts as on until it is
    // declined.
    bool updateChoice = storedChoice(u"WebUpdate"_s, u"-1"_s);
    askFirstRunQuestions(takesPart && !fmkStored, ranOnce, updateChoice);
    common::AppGlobal::SaveSetting(false, QString(), u"RanOnce"_s, true);

    // Comes before the ordinary manager start and before any plan is opened, because on true the
    // running applications have already been told to exit.
    if (handOverPendingUpdate())
        return;
    if (updateChoice) {
        qCInfo(lcShell) << "UpdateManager";
        UpdateManager::start(QString());
    }
    openFileOrStart(TemplateID, Filename);
}

// Asks at most one thing: the full dialog, or else the single update question on a first run. The
// dialog goes by showDialog alone, so it also appears when ranOnce is true. If neither applies,
// updateChoice stays as the caller read it.
void Application::askFirstRunQuestions(bool showDialog, bool ranOnce, bool& updateChoice)
{
    ShellPrompts& prompts = ShellPrompts::current();
    if (showDialog) {
        WXN8_Log::Logger::instance().LogEntry(u"FMK.Load"_s);
        FirstRunAnswers answers = prompts.FirstRun(updateChoice, true);
        // Closed through its close box, the dialog answers as a fresh one: both boxes cleared.
        if (!answers.OK)
            answers = FirstRunAnswers{};
        WXN8_Log::Logger::instance().LogEntry(u"FMK.UnLoad\t"_s + flag(answers.OK));
        // Handed back as well as stored, so this same launch already follows the new answer.
        updateChoice = answers.EnableAutoUpdate;
        WXN8_Log::Logger::instance().LogEntry(u"FMK.EnableAutoUpdate\t"_s + flag(answers.EnableAutoUpdate));
        WXN8_Log::Logger::instance().LogEntry(u"FMK.EnableFMK\t"_s + flag(answers.EnableFMK));
        storeChoice(u"WebUpdate"_s, answers.EnableAutoUpdate);
        storeChoice(u"FMK"_s, answers.EnableFMK);
    } else if (!ranOnce) {
        WXN8_Log::Logger::instance().LogEntry(u"AutoUpdate.Load"_s);
        updateChoice = prompts.Question(u"prompt_autoupdate"_s, misc(u"prompt_autoupdate"_s));
        WXN8_Log::Logger::instance().LogEntry(u"AutoUpdate.Enabled"_s + (updateChoice ? u"True"_s : u"False"_s));
        if (!updateChoice)
            prompts.Message(u"prompt_noautoupdate"_s, misc(u"prompt_noautoupdate"_s), ShellPrompts::Icon::Information);
        storeChoice(u"WebUpdate"_s, updateChoice);
    }
}

// Returns true only when the manager has been started and the applications told to exit. Each
// false return lets the launch go on and leaves the queue file where it is, so a later start can
// offer it again.
bool Application::handOverPendingUpdate()
{
    // The update manager owns the queue: it verifies and installs it once this program has ended, then starts the
    // edition again through its launcher with "/afterupdate". Nothing here runs or moves a queued file.
    const QString folder = UpdateManager::updateFolder();
    if (folder.isEmpty() || !QFileInfo::exists(folder + u"/InstallUpdates.queue"_s) || !UpdateManager::isInstalled())
        return false;
    ShellPrompts& prompts = ShellPrompts::current();
    if (!prompts.Question(u"prompt_installupdate"_s, misc(u"prompt_installupdate"_s)))
        return false;
    if (!common::Permissions::IsAdministrator()) {
        prompts.Message(u"prompt_notadmin"_s, misc(u"prompt_notadmin"_s), ShellPrompts::Icon::Information);
        return false;
    }
    // The list holds its own references, so the applications stay alive and the loops stay valid
    // if exiting changes the pool.
    const QList<std::shared_ptr<Application>> running = AppPool::Items().items();
    // All applications are asked before anything is started: one refusal stops the handover while
    // the others are still running.
    for (const auto& application : running) {
        if (!application->CanClose())
            return false;
    }
    // The manager installs once this process, named by "/pid", has ended.
    const QString arguments = u"/installupdates /id="_s + m_template->EditionID() + u" /pid="_s +
                              QString::number(QCoreApplication::applicationPid());
    qCInfo(lcShell).noquote() << "UpdateManager" << arguments;
    UpdateManager::start(arguments);
    for (const auto& application : running) {
        bool cancel = false;
        application->ExitApp(cancel, true, true);
    }
    return true;
}

void Application::openFileOrStart(QString& TemplateID, const QString& Filename)
{
    bool defaultNew = false;
    if (!Filename.isEmpty()) {
        if (Library::FileExtension(Filename).toLower() != u"pdt"_s) {
            // The typed empty pointer selects the shared_ptr overload of OpenPlan rather than the
            // QVariant one.
            OpenPlan(Filename, true, true, std::shared_ptr<WXN8_Template::Template>(), 0);
            return;
        }
        // A template package was already installed by Launch, so there is no plan to open, only
        // its template to start with.
        defaultNew = true;
    } else {
        const QString recovery = m_template->GetSetting(true, u"AutoRecover"_s, QString());
        // Recovery is offered only while the pool holds exactly one application.
        if (!recovery.isEmpty() && AppPool::Items().count() == 1) {
            WXN8_Log::Logger::instance().LogEntry(u"AutoRecover.Prompt"_s);
            if (ShellPrompts::current().Question(u"autorecover"_s, misc(u"autorecover"_s))) {
                WXN8_Log::Logger::instance().LogEntry(u"AutoRecover.Accept"_s);
                // UpdateMaster is false, so the plan does not take the recovery file as its own
                // and the next save asks for a name. If it cannot be opened, the normal start
                // follows.
                if (OpenPlan(recovery, false, true, std::shared_ptr<WXN8_Template::Template>(), 0))
                    return;
            }
        }
    }
    StartApp(TemplateID, defaultNew);
}

// Imports the package, registers the template and returns its id. Three known import errors keep
// their number but get a readable text.
QString Application::installTemplatePackage(const QString& Filename)
{
    WXN8_Template::Template installed;
    try {
        installed.Import(Filename);
    } catch (const com::ComError& error) {
        // The import's own errors name no file; say what is wrong with the package.
        QString id;
        if (error.number() == com::ComError::objectNumber(WXN8_Template::Error_InvalidVersion))
            id = u"prompt_badtemplateversion"_s;
        else if (error.number() == com::ComError::objectNumber(WXN8_Template::Error_UnknownFormat))
            id = u"prompt_badtemplatefile"_s;
        else if (error.number() == com::ComError::objectNumber(WXN8_Template::Error_OlderVersion))
            id = u"prompt_oldtemplateversion"_s;
        // Any other error goes on unchanged.
        if (id.isEmpty())
            throw;
        throw com::ComError(error.number(), kApplicationLaunchSource, appText(u"templatemanager"_s, id));
    }
    // Reached only after a successful import, so a rejected package is never registered.
    installed.Register();
    return installed.ID();
}

} // namespace WXN8_App
