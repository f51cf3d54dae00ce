/*
 * Opens, saves and closes the application's plan, held in m_document. OpenPlan loads into a new
 * document while the previous one is kept aside, so a failed open can put it back, and closes the
 * old plan only after success. SavePlan and SavePlanAs call each other until a usable name is
 * found or the user gives up, and CanClose uses SavePlan when changes are to be kept. The lock on
 * the master file belongs to the document and is released around a write. connectDocument passes
 * each document's progress, log and action events on to the application.
 */
#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/Xfer.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/ShellLog.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Log/Logger.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

QString applicationPlanMisc(const QString& id)
{
    return appText(u"misc"_s, id);
}

// The hourglass for the length of a scope.
struct WaitCursor
{
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore; the
    // destructor gives it on early returns and exceptions too.
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Returns true when the wanted plan is open at the end, false when the user declines or the file
// cannot be opened; the previous plan then stays current. UpdateMaster decides whether the file
// becomes the plan's own, to be locked and saved to, or only supplies the content.
bool Application::OpenPlan(const QString& Filename,
                           bool UpdateMaster,
                           bool PromptForClose,
                           const std::shared_ptr<WXN8_Template::Template>& DefaultTemplate,
                           int OpenSource)
{
    qCInfo(lcShell).noquote() << "OpenPlan" << Filename;
    // The plan that is open already is only brought to the front.
    if (isOpenPlan(Filename)) {
        if (m_desktop)
            m_desktop->Show();
        // Returns before CanClose, so unsaved changes in the open plan are neither asked about nor
        // lost.
        return true;
    }
    if (PromptForClose && !CanClose())
        return false;
    std::shared_ptr<WXN8_Template::Template> defaultTemplate = DefaultTemplate ? DefaultTemplate : m_template;
    if (Filename.isEmpty()) {
        const QString chosen = m_helper->OpenFile(defaultTemplate ? defaultTemplate->GetFileFilter(true) : QString());
        if (chosen.isEmpty())
            return false;
        // The question about closing has been settled above, so it is not asked again. The chosen
        // name is not empty, so this goes only one level deep.
        return OpenPlan(chosen, UpdateMaster, false, defaultTemplate, OpenSource);
    }

    // Set only now, after the dialogs that can be cancelled. The guard below clears it on each way
    // out, including an exception.
    m_opening = true;
    struct Done
    {
        bool& opening;
        ~Done() { opening = false; }
    } done{m_opening};

    // Holds the old plan for the whole attempt, either to be put back or to be closed.
    std::shared_ptr<WXN8_Document::Document> previous = m_document;
    bool opened = false;
    {
        WaitCursor wait;
        m_document = std::make_shared<WXN8_Document::Document>();
        // Connected before Init and the load, so their events already reach the application.
        // Handlers that look at m_document during the load see the new document.
        connectDocument(*m_document);
        m_document->Init(appLocale(), HelpLib::programHelpFile());

        // Only a plan file can be locked by another holder; the document explains anything else. A file that
        // cannot be written at all (its mode, a read-only disk) is told as read-only, not as held by someone.
        if (UpdateMaster && QFileInfo(Filename).isFile() && Library::IsFileLocked(Filename)) {
            const QString id =
                Library::IsFileReadOnly(Filename) ? u"prompt_filereadonly_write"_s : u"prompt_filelocked_write"_s;
            ShellPrompts::current().Message(
                id,
                applicationPlanMisc(id).replace(u"#filename#"_s, Library::GetFileName(Filename)),
                ShellPrompts::Icon::Information);
            // The plan still opens, but its master name is cleared further down, so a later save
            // asks for a name instead of writing to this file.
            UpdateMaster = false;
        }
        // Given before the load as the default; the document may end up with another template,
        // which is checked afterwards.
        m_document->setTemplate(defaultTemplate);
        try {
            opened = m_document->OpenPlan(Filename, OpenSource == Open_Sample, false);
        } catch (const com::ComError& error) {
            // A failure the document raises leaves the plan that was open as it was.
            ShellPrompts::current().Message(
                u"prompt_openfailed"_s,
                applicationPlanMisc(u"prompt_openfailed"_s).replace(u"#filename#"_s, Filename) + u"\r\n\r\n"_s +
                    error.description(),
                ShellPrompts::Icon::Critical);
            opened = false;
        }
        if (opened && m_document->Template() != m_template) {
            // The plan belongs to another registered edition: the application becomes that edition.
            setTemplate(m_document->Template());
            PrepareTemplate();
        }
    }
    if (!opened) {
        // Cuts the failed document's signals to this application, so it cannot report into it
        // should anything still hold it.
        m_document->disconnect(this);
        m_document = previous;
        return false;
    }

    {
        WaitCursor wait;
        // With a plan already open, listeners get BeforeOpen, BeforeClose, AfterClose and
        // AfterOpen in this order.
        emit BeforeOpen();
        // The test is needed: ClosePlan takes an empty pointer to mean the current document, which
        // by now is the newly opened one.
        if (previous)
            ClosePlan(previous);
        if (UpdateMaster && !m_document->MasterDatabase().isEmpty()) {
            insertRecentFile(m_document->MasterDatabase());
            m_document->LockMaster();
        } else {
            // Without a master the plan has no file of its own: it is not locked or listed as
            // recent, and SavePlan sends it to the file dialog.
            m_document->setMasterDatabase(QString());
            m_document->setMasterSpreadsheet(QString());
        }
        // A new plan takes the currency of the user's locale, as it takes the locale's paper.
        if (OpenSource == Open_New)
            m_document->takeUserCurrency();
        if (const auto outline = m_document->Plandata()->Outline())
            outline->Refresh();
        // Comes after the currency and the outline refresh, so that their changes do not make
        // CanClose ask about a plan the user has not touched. The setup steps below run later and
        // are not covered.
        m_document->setIsDirty(false);
        emit AfterOpen();
        if (OpenSource == Open_New)
            m_helper->PlanSetup();
        else if (OpenSource == Open_Sample)
            m_helper->PlanSetup_Samples();
        if (m_desktop)
            m_desktop->ShowPlan();
    }
    // Runs after the wait cursor has been restored, but m_opening is still true until the function
    // returns.
    m_helper->CheckPlanActivities();
    return true;
}

// For callers that hold the template as an object in a variant. Anything that is not a template,
// or whose id is not registered, becomes an empty pointer, and the other overload then uses the
// application's own template.
bool Application::OpenPlan(
    const QString& Filename, bool UpdateMaster, bool PromptForClose, const QVariant& DefaultTemplate, int OpenSource)
{
    std::shared_ptr<WXN8_Template::Template> defaultTemplate;
    if (auto* templ = qobject_cast<WXN8_Template::Template*>(com::objectOf(DefaultTemplate))) {
        // The registered template of that id: the application keeps templates by shared reference.
        const auto templates = WXN8_Template::GlobalTemplates::instance().Templates();
        if (templates && templates->contains(templ->ID()))
            defaultTemplate = templates->item(templ->ID());
    }
    return OpenPlan(Filename, UpdateMaster, PromptForClose, defaultTemplate, OpenSource);
}

void Application::ClosePlan()
{
    ClosePlan(m_document);
}

// An empty argument means the current plan. m_document is not reset here: it goes on pointing to
// the closed document until another one replaces it.
void Application::ClosePlan(const std::shared_ptr<WXN8_Document::Document>& mydocument)
{
    // Kept as a copy because the argument may be a reference to m_document itself, which a
    // listener could replace while the signals run.
    const std::shared_ptr<WXN8_Document::Document> document = mydocument ? mydocument : m_document;
    if (!document)
        return;
    // The review judges the plan that closes: it goes with it, before it could test a closed plan.
    m_review.reset();
    emit BeforeClose();
    document->ClosePlan();
    emit AfterClose();
    // The lock goes last, after the listeners of AfterClose have run.
    document->UnlockMaster();
}

// Only finds a name and leaves the writing to SavePlan, which comes back here if that file cannot
// be written. The exchange ends with a usable name or a cancelled dialog, which returns false.
bool Application::SavePlanAs(bool UpdateMaster)
{
    if (!m_document)
        return false;
    // The dialog starts beside the plan, under its name; a plan not saved yet is named after its title.
    const QString proposed =
        m_document->MasterDatabase().isEmpty() ? m_document->DefaultFilename() : m_document->MasterDatabase();
    const WXN8_PlanData::PlanData* plan = m_document->Plandata();
    if (!plan || plan->PlanDataStorage() != u"WXNWordDoc"_s) {
        const QString answer =
            m_helper->SaveAs(m_template->GetFileFilter(false), QString(), proposed, m_template->Extension(), true);
        // An empty answer is a cancelled dialog. It must not reach SavePlan, where an empty name
        // means the plan's own file.
        return !answer.isEmpty() && SavePlan(answer, UpdateMaster);
    }
    // A plan kept in a word-processor document stays one under a name of that form; the edition's plan form
    // converts it.
    QString answer =
        m_helper->SaveAs(applicationPlanMisc(u"filter_wordprocessorplan"_s) + u'|' + m_template->GetFileFilter(false),
                         QString(),
                         proposed,
                         QString(),
                         true);
    if (answer.isEmpty())
        return false;
    // The suffix comes without its dot and in lower case. "plan" becomes "plan.docx", "plan.old"
    // becomes "plan.old.docx" unless "old" is the edition's extension, and "plan.DOC" stays as
    // typed.
    const QString extension = QFileInfo(answer).suffix().toLower();
    if (extension != u"docx"_s && extension != u"doc"_s && extension != m_template->Extension().toLower())
        answer += u".docx"_s;
    return SavePlan(answer, UpdateMaster);
}

// An empty Filename means the plan's own file. With UpdateMaster the file written becomes or stays
// the master; without it a copy is written and the recent list is left alone.
bool Application::SavePlan(const QString& Filename, bool UpdateMaster)
{
    if (!m_document)
        return false;
    // Table data and the text in the topic editor are written back into the plan first; otherwise
    // the file would lack the latest edits.
    if (auto* workbook = m_document->Workbook())
        workbook->SaveTableData();
    saveEditedTopic();

    const QString filename = Filename.isEmpty() ? m_document->MasterDatabase() : Filename;
    // A plan without a master and without a given name has nowhere to go, so the dialog is needed.
    bool ask = filename.isEmpty();
    if (!ask && QFileInfo::exists(filename)) {
        if (!QFileInfo(filename).isWritable()) {
            ask = true;
        } else {
            // The document's own lock is lifted for the test, as it could otherwise pass for
            // another holder's. It is taken again at once, so the file is not left open to others
            // while a message or dialog waits.
            m_document->UnlockMaster();
            ask = Library::IsFileLocked(filename);
            m_document->LockMaster();
        }
        // The file dialog comes back with the reason it does.
        if (ask)
            ShellPrompts::current().Message(
                u"prompt_filelocked_save"_s,
                applicationPlanMisc(u"prompt_filelocked_save"_s).replace(u"#filename#"_s, filename),
                ShellPrompts::Icon::Information);
    }
    if (ask)
        return SavePlanAs(UpdateMaster);

    // The master must be free while it is written; the guard below takes the lock again.
    m_document->UnlockMaster();
    emit BeforeSave();
    // A write that raises still ends the save for listeners and takes the lock again before the error goes on.
    struct Finish
    {
        // On leaving, AfterSave is sent first, for a master save only, and then the lock is taken
        // on whatever master the document has at that moment, which may be the new name.
        Application& app;
        bool master;
        ~Finish()
        {
            if (master)
                emit app.AfterSave();
            app.m_document->LockMaster();
        }
    } finish{*this, UpdateMaster};
    if (!UpdateMaster)
        return m_document->SaveTo(filename, QString(), true, false);
    // Noted before the write, because saving under another name can change it.
    const QString oldMaster = m_document->MasterDatabase();
    if (!m_document->Save(filename))
        return false;
    // After a plan is saved from a to b, a leaves the recent list and b enters it. A save under
    // the same name removes nothing.
    if (!oldMaster.isEmpty() && oldMaster != m_document->MasterDatabase()) {
        try {
            m_template->RemoveMRU(oldMaster);
        } catch (const com::ComError& error) {
            qCWarning(lcShell).noquote() << "Recent files" << error.description();
        }
    }
    insertRecentFile(m_document->MasterDatabase());
    return true;
}

void Application::insertRecentFile(const QString& path)
{
    // The list is a convenience: a settings file that cannot take it never stops an open or a save.
    try {
        m_template->InsertMRU(path);
    } catch (const com::ComError& error) {
        qCWarning(lcShell).noquote() << "Recent files" << error.description();
    }
}

// Compares canonical paths, so a relative path or a link to the open file counts as the same plan.
bool Application::isOpenPlan(const QString& path) const
{
    if (!m_document || m_document->MasterDatabase().isEmpty() || path.isEmpty())
        return false;
    const QString open = QFileInfo(m_document->MasterDatabase()).canonicalFilePath();
    // The canonical path of a file that does not exist is empty. Without the first test, two
    // missing files would count as equal.
    return !open.isEmpty() && QFileInfo(path).canonicalFilePath() == open;
}

// Does nothing unless a desktop, a page view, a workspace and a topic editor are all present.
void Application::saveEditedTopic()
{
    PageView::PageView* pageView = m_desktop ? m_desktop->PageView() : nullptr;
    PageView::Workspace* workspace = pageView ? pageView->GetWorkspace() : nullptr;
    QWidget* host = workspace ? workspace->GetTopicEditor() : nullptr;
    if (!host)
        return;
    // The topic editor is reached by name: its text wrapper writes the edited text back into the plan.
    const QVariant wrapper = Actions::LateBound::call(host, u"EditTextWrap"_s);
    Actions::LateBound::call(wrapper, u"Save"_s);
}

// Returns true when the plan may be closed: there is none, it has no changes, they were saved, or
// the user gives them up. It closes nothing itself.
bool Application::CanClose()
{
    if (!m_document)
        return true;
    // Sent before the dirty test, so a change a listener still writes into the plan is counted.
    // The user may cancel afterwards, so this signal does not prove that the plan closes;
    // ClosePlan sends it again.
    emit BeforeClose();
    if (!m_document->IsDirty()) {
        WXN8_Log::Logger::instance().LogEntry(u"Close.NotDirty"_s);
        return true;
    }
    switch (
        ShellPrompts::current().YesNoCancel(u"prompt_savechanges"_s, applicationPlanMisc(u"prompt_savechanges"_s))) {
    // A save that fails or is cancelled returns false, which keeps the plan open with its changes.
    case ShellPrompts::Reply::Yes: {
        const bool saved = SavePlan(QString(), true);
        WXN8_Log::Logger::instance().LogEntry(u"Close.Save"_s);
        return saved;
    }
    case ShellPrompts::Reply::No:
        WXN8_Log::Logger::instance().LogEntry(u"Close.No"_s);
        return true;
    case ShellPrompts::Reply::Cancel:
        break;
    }
    WXN8_Log::Logger::instance().LogEntry(u"Close.Cancel"_s);
    return false;
}

// Opens the template's default.xml as a new plan. UpdateMaster is false, so that file is not taken
// as the master and saving the new plan asks for a name. An id that is not registered raises an
// error.
bool Application::NewPlan(const QString& TemplateID, bool PromptForClose)
{
    if (PromptForClose && !CanClose())
        return false;
    const auto templates = WXN8_Template::GlobalTemplates::instance().Templates();
    if (!templates || !templates->contains(TemplateID))
        com::raise(com::ComError::SubscriptOutOfRange);
    const auto templ = templates->item(TemplateID);
    // The question about closing was already put above, hence the second false.
    return OpenPlan(templ->ResourceFile(u"default.xml"_s, true), false, false, templ, Open_New);
}

// Gives the recent files without the plan that is open. The open path is looked up in lower case,
// so the entries must be found under that spelling.
QStringList Application::GetMRUList() const
{
    if (!m_template)
        return {};
    WXN8_Template::StringCollection list = m_template->GetMRUList();
    if (m_document) {
        const QString open = m_document->MasterDatabase().toLower();
        if (!open.isEmpty() && list.contains(open))
            list.remove(open);
    }
    return list.items();
}

QString Application::Helpfile() const
{
    return HelpLib::programHelpFile();
}

// The object is created without a parent and no pointer to it is kept here, so its lifetime is up
// to the caller.
QObject* Application::Xfer()
{
    auto* transfer = new WXN8_App::Xfer();
    // The progress bar comes as an interface pointer; the cast gives null if the object behind it
    // is not a QObject.
    if (m_desktop)
        transfer->setProgress(dynamic_cast<QObject*>(m_desktop->ProgressBar()));
    return transfer;
}

// Must be called for each new document before it is used. The application is the receiver in each
// connection, which lets OpenPlan remove them all with one disconnect.
void Application::connectDocument(WXN8_Document::Document& document)
{
    using WXN8_Document::Document;
    // Wraps a call on the progress bar in a handler. The pause flag, the desktop and the bar are
    // looked up when the signal arrives, so a desktop made after the connection still works.
    const auto progress = [this](auto call) {
        return [this, call](auto... args) {
            if (m_progressPaused || !m_desktop)
                return;
            if (Actions::IProgress* bar = m_desktop->ProgressBar())
                call(*bar, args...);
        };
    };
    connect(&document, &Document::StartProgress, this, progress([](Actions::IProgress& bar) { bar.Start(); }));
    connect(&document, &Document::StartProgressSubtask, this, progress([](Actions::IProgress& bar, qint16 percent) {
        bar.StartSubTask(percent);
    }));
    connect(&document, &Document::ProgressUpdated, this, progress([](Actions::IProgress& bar, qint16 percent) {
        bar.setPercentFinished(percent);
    }));
    connect(
        &document, &Document::EndProgressSubtask, this, progress([](Actions::IProgress& bar) { bar.EndSubTask(); }));
    connect(&document, &Document::EndProgress, this, progress([](Actions::IProgress& bar) { bar.Finish(); }));
    // Progress signals that arrive during a pause are dropped, not kept for later.
    connect(&document, &Document::PauseProgress, this, [this] { m_progressPaused = true; });
    connect(&document, &Document::ResumeProgress, this, [this] { m_progressPaused = false; });
    connect(&document, &Document::LogEntry, this, [](const QString& entry) {
        WXN8_Log::Logger::instance().LogEntry(entry);
    });
    connect(&document, &Document::DoActionEvent, this, &Application::onDocumentAction);
}

// Action ids are matched without regard to case. An unknown id does nothing and leaves
// actionResponse as it was.
void Application::onDocumentAction(const QString& actionID, const QVariant& actionRequest, QVariant& actionResponse)
{
    const QString id = actionID.toLower();
    if (id == u"doaction"_s) {
        platform::xml::XmlNode source = Actions::LateBound::node(actionRequest);
        platform::xml::XmlDocument parsed;
        // The request may be a node or XML text. Text that does not parse leaves the source null,
        // and DoAction is called with that.
        if (source.isNull() && actionRequest.canConvert<QString>() && parsed.loadXML(actionRequest.toString()))
            source = parsed.documentElement();
        const platform::xml::XmlNode result = DoAction(source, nullptr);
        // A null result becomes an invalid variant, so the document can tell that there was no
        // answer.
        actionResponse = result.isNull() ? QVariant() : QVariant::fromValue(result);
    } else if (id == u"showhelp"_s) {
        // A request that is not a number converts to context 0.
        HelpLib::ShowContext(actionRequest.toInt(), QString());
    }
}

} // namespace WXN8_App
