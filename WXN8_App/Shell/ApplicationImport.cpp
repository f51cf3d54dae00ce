/*
 * Runs imports into the open plan and connects the import engine to the document, template,
 * workbook and progress bar. PortEngine makes one engine on demand and wires its events; DoImport,
 * ImportWizard and Collaborate share it through m_portEngine and drop it on leaving, so the next
 * job starts with a new one. During a job the engine calls back into the handlers: typed table
 * data is saved to the plan first, source plans and items may be converted, and the tables are
 * loaded again afterwards. The wizard adds handlers that hand out the workbook's exchange objects
 * and take them back.
 */
#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/ShellLog.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Log/Logger.h"
#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_QB2004/QBDataExchange.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/help/HelpLib.h"
#include "Wxn8_Port/SafeNames.h"
#include "Wxn8_Port/document/PlanItems.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Interruption.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XsltTransform.h"
#include <QtCore/QScopeGuard>

// The hosting of the import engine: its jobs' engine, the handlers of its events, and applying a received plan
// component.

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using Wxn8_Port::PlanRef;

namespace WXN8_App {

namespace {

Application::CollaborateDialog& collaborateDialog()
{
    // Created at the first call and empty until installCollaborate fills it; the reference
    // returned lets that method replace the stored function.
    static Application::CollaborateDialog installed;
    return installed;
}

/** A member of an editor's binding called by name; an editor that lacks it is passed over. */
void callBinding(QWidget* host, const char* binding, const QString& member, const QVariantList& args = {})
{
    if (!host)
        return;
    QVariant value;
    // The binding is found by name on the host and must be invokable and return a QVariant. Where
    // it is absent, invokeMethod answers false and the editor is left as it is.
    if (!QMetaObject::invokeMethod(host, binding, Qt::DirectConnection, Q_RETURN_ARG(QVariant, value)))
        return;
    QObject* object = com::objectOf(value);
    if (!object)
        return;
    try {
        QVariantList arguments = args;
        com::Dispatch::call(object, member, arguments);
    } catch (const com::ComError&) {
        // An editor without the member has nothing to re-read.
    }
}

/** The template's document of that name for the engine and the wizard; a document without a root when none. */
void templateDocument(const std::shared_ptr<WXN8_Template::Template>& source,
                      const QString& name,
                      XmlDocument& document)
{
    // Emptied before anything else, so that each early way out leaves a document without a root,
    // not whatever the caller passed in.
    document = XmlDocument();
    if (!source)
        return;
    try {
        // Resources are named with backslashes; the template's folders use slashes.
        if (auto found = source->ResourceDom(QString(name).replace(u'\\', u'/')))
            document = *found;
    } catch (const com::ComError&) {
        // A name that would leave the template's folder names nothing.
    }
}

/** The wizard's help goes to the program's help viewer. */
void showWizardHelp(const Wxn8_ImportWizard::HelpLib::Request& request)
{
    using Command = Wxn8_ImportWizard::HelpLib::Command;
    switch (request.command) {
    case Command::Contents:
        HelpLib::ShowContents(request.helpFile);
        break;
    case Command::Index:
        HelpLib::ShowIndex(request.helpFile);
        break;
    case Command::Search:
        HelpLib::ShowSearch(request.helpFile);
        break;
    case Command::Context:
        HelpLib::ShowContext(request.contextId, request.helpFile);
        break;
    case Command::Topic:
        HelpLib::ShowTopic(request.topic, request.helpFile);
        break;
    case Command::Popup:
        HelpLib::ShowPopup(request.contextId, request.helpFile);
        break;
    case Command::CloseAll:
        HelpLib::CloseAll();
        break;
    }
}

} // namespace

std::shared_ptr<Wxn8_Port::Import> Application::PortEngine()
{
    // Locale, help file and handlers are set once, when the engine is made; later calls within the
    // job return the same object with the plans and items already given to it.
    if (!m_portEngine) {
        m_portEngine = std::make_shared<Wxn8_Port::Import>();
        m_portEngine->setLocaleID(appLocale());
        m_portEngine->setHelpfile(HelpLib::programHelpFile());
        connectPortEngine(*m_portEngine);
    }
    return m_portEngine;
}

QVariant Application::portEngineValue()
{
    return com::fromObject(std::static_pointer_cast<QObject>(PortEngine()));
}

void Application::setPortEngineValue(const QVariant& value)
{
    // A value that holds no import engine leaves the member null, and the next PortEngine() makes
    // a new one. An engine given here is stored as it is: the setup in PortEngine() applies to
    // engines it makes itself.
    m_portEngine = std::dynamic_pointer_cast<Wxn8_Port::Import>(com::objectRefOf(value));
}

void Application::connectPortEngine(Wxn8_Port::Import& engine)
{
    using Wxn8_Port::Import;
    // The handlers capture a plain pointer: a shared one stored in the engine's own connection
    // would keep the engine alive for good. Several of them answer through reference parameters,
    // so they have to run directly, before the emitting call goes on.
    Import* source = &engine;

    // What was typed into the tables goes into the plan before the import, which reads the tables back after it.
    connect(source, &Import::beforeImport, this, [this] {
        if (auto* workbook = m_document ? m_document->Workbook() : nullptr)
            workbook->SaveTableData();
    });

    connect(source, &Import::afterImport, this, [this] {
        if (!m_document)
            return;
        if (auto* workbook = m_document->Workbook())
            workbook->LoadTableData();
        // Comes after the tables are loaded, and also runs for a document that has no workbook.
        m_document->ReassertTitles();
    });

    connect(source, &Import::afterOtherItems, this, [this](qint32& group) {
        if (!m_document)
            return;
        PageView::PageView* pageView = m_desktop ? m_desktop->PageView() : nullptr;
        PageView::Workspace* workspace = pageView ? pageView->GetWorkspace() : nullptr;
        WXN8_Document::WorkbookWrapper* workbook = m_document->Workbook();
        // The group names the settings just applied to the plan. Each case makes the matching
        // editor or the workbook take up its fonts or formats again; a group without a case needs
        // nothing.
        switch (group) {
        case Wxn8_Port::EnumTopicSettings:
            if (workspace) {
                callBinding(workspace->GetTopicEditor(), "EditTextWrap", u"InitParagraphFormat"_s);
                callBinding(workspace->GetTopicEditor(), "EditTextWrap", u"InitDefaultFont"_s);
            }
            break;
        case Wxn8_Port::EnumChartSettings:
            if (workbook)
                workbook->InitChartFonts();
            break;
        case Wxn8_Port::EnumTableSettings: {
            if (!workbook)
                break;
            workbook->InitCurrencySymbol();
            const auto settings = m_document->Plandata()->Data()->OtherSettings();
            // Pairs a table setting's key with the spreadsheet command that applies its value. A
            // setting the plan lacks is passed over, so the format in place stays.
            const std::pair<const char16_t*, const char16_t*> formats[] = {
                {u"tablefont", u"Format_ApplyTableFont"},
                {u"entrycellformat2", u"Format_ApplyDataEntryFormat2"},
            };
            for (const auto& [key, action] : formats) {
                const auto setting = settings->Item(WXN8_PlanData::prefTables, QString::fromUtf16(key));
                if (setting && workbook->Spreadsheet())
                    workbook->Spreadsheet()->Execute(QString::fromUtf16(action), setting->Value());
            }
            break;
        }
        case Wxn8_Port::EnumOrganizationalChartSettings:
            if (workspace)
                callBinding(workspace->GetOrgchartEditor(), "TreeChartWrapper", u"InitFont"_s);
            break;
        case Wxn8_Port::EnumPyramidChartSettings:
            if (workspace)
                callBinding(workspace->GetPyramidEditor(), "TreeChartWrapper", u"InitFont"_s);
            break;
        default:
            break;
        }
    });

    connect(source, &Import::attemptConversion, this, [this](PlanRef& plan) {
        // The engine's plan is replaced only at the very end; each return before that leaves the
        // reference as it came.
        if (!plan || !m_template)
            return;
        auto document = std::make_shared<WXN8_Document::Document>();
        document->setTemplate(m_template);
        const QString edition = document->GetEditionIDFromPlandata(*plan);
        WXN8_Log::Logger::instance().LogEntry(u"Import.AttemptConversion\t"_s + edition);
        // A source of the template's own edition with an 8 appended needs no conversion. For a
        // template "Abc", the edition "abc8" matches, as case is ignored, and the plan is kept.
        if (edition.compare(m_template->EditionID() + u'8', Qt::CaseInsensitive) == 0)
            return;
        if (!m_template->TemplateSupported(edition, true))
            return;
        if (!document->OpenPlan(plan->PlanFile(), false, true) || !document->Plandata())
            return;
        // The converted plan lives as long as its document.
        plan = PlanRef(document, document->Plandata());
        // From here the reference means the converted plan, so it is the new outline that is
        // refreshed and not that of the source.
        plan->Outline()->RefreshOptimized();
    });

    connect(source, &Import::beforeSerialize, this, [this] {
        const auto data = m_document && m_document->Plandata() ? m_document->Plandata()->Data() : nullptr;
        if (!data)
            return;
        // The tables' own changes go into the plan as a change; writing all of them afterwards is none.
        WXN8_Document::WorkbookWrapper* workbook = m_document->Workbook();
        if (workbook)
            workbook->SaveTableData();
        // Read after the first save, so that newly typed values count as a change, and before the
        // second, which touches all tables. For a plan without changes the flag is false here and
        // is set back to false below, whatever the second save did to it.
        const bool dirty = data->IsDirty();
        // Recorded before the workbook is checked, so that afterSerialize can restore the flag for
        // a document without one too.
        m_dirtyBeforeSerialize = dirty;
        if (!workbook)
            return;
        // Every table, changed or not, goes into the plan.
        workbook->setUseLoadSaveOptimization(false);
        // The optimization is off for this one save; leaving it off would make later saves write
        // unchanged tables as well.
        workbook->SaveTableData();
        workbook->setUseLoadSaveOptimization(true);
        data->setIsDirty(dirty);
    });

    // Writing the items reads them through the store, which may count as a change: the flag is put back again.
    connect(source, &Import::afterSerialize, this, [this] {
        const auto data = m_document && m_document->Plandata() ? m_document->Plandata()->Data() : nullptr;
        // The optional tells "nothing recorded" from a recorded false. It is emptied below so that
        // an old state is not put back by a later event that had no matching beforeSerialize.
        if (data && m_dirtyBeforeSerialize)
            data->setIsDirty(*m_dirtyBeforeSerialize);
        m_dirtyBeforeSerialize.reset();
    });

    connect(source, &Import::getAppDataXML, this, [this](QString& name, XmlDocument& document) {
        templateDocument(m_template, name, document);
    });

    connect(source, &Import::validateEditionID, this, [this](QStringList& editions, bool& allow) {
        // Refusal is the starting point: an empty list or a missing template allows nothing, while
        // a single supported edition is enough to allow the import.
        allow = false;
        for (const QString& edition : editions) {
            if (m_template && m_template->TemplateSupported(edition, false)) {
                allow = true;
                return;
            }
        }
    });

    // Gives the template a chance to adapt a source item before it overwrites the plan's own. The
    // item is serialized, run through a stylesheet chosen by edition, version and id, and read
    // back into the same data object. Each early return lets the import go on with the item
    // unchanged.
    connect(source, &Import::beforeOverwrite, this, [this, source](Import::Entry& item) {
        const QString edition = source->SourceEditionID();
        if (edition.isEmpty() || !m_template || !item || !item->SourceItem())
            return;
        const QString itemId = item->SourceItem()->ID();
        // Only plain ids name a template file.
        if (!Wxn8_Port::SafeNames::isEditionId(edition) || !Wxn8_Port::SafeNames::isItemId(itemId))
            return;
        PlanRef origin = source->SourcePlandata();
        // For edition "abc", major version 7 and item "sales" the name is "Import/abc7_sales.xsl".
        const QString key =
            u"Import/"_s + edition + QString::number(origin->MajorVersion()) + u'_' + itemId + u".xsl"_s;
        std::optional<XmlDocument> sheet;
        try {
            sheet = m_template->ResourceDom(key);
        } catch (const com::ComError&) {
            return;
        }
        if (!sheet)
            return;
        platform::xml::XsltTransform transform;
        const auto data = item->SourceItem()->GetDataItem();
        if (!data || !transform.loadDocument(*sheet))
            return;
        XmlDocument input;
        if (!input.loadXML(Wxn8_Port::PlanItems::serialize(data.get())))
            return;
        const XmlDocument output = transform.transformToDocument(input);
        // A transform that yields no root element must not reach deserialize, or the item would be
        // overwritten with nothing.
        if (output.documentElement().isNull())
            return;
        Wxn8_Port::PlanItems::deserialize(data.get(), output.documentElement().xml());
        // The changed item is saved where the source's data lives: in the source plan if that has
        // data, otherwise in the engine's stage.
        PlanRef store = Wxn8_Port::hasData(origin) ? origin : source->Items()->Stage();
        std::shared_ptr<QObject> saved = data;
        store->Data()->Save(saved);
    });

    connect(source, &Import::progressBar, this, [this](qint32& first, qint32& second, QString&) {
        Actions::IProgress* bar = m_desktop ? m_desktop->ProgressBar() : nullptr;
        if (!bar)
            return;
        if (!bar->InProgress())
            bar->Start();
        // Two numbers other than -1 report progress, and the first is the percentage shown. A -1
        // in either place means the end: within a subtask it closes just that subtask, otherwise
        // the whole bar. A job with a subtask therefore needs two end signals, the first for the
        // subtask and the second for the bar.
        if (first != -1 && second != -1)
            bar->setPercentFinished(qint16(first));
        else if (bar->InSubTask())
            bar->EndSubTask();
        else
            bar->Finish();
    });
}

void Application::showCompanyProgress(WXN8_QB2004::QBDataExchange& exchange)
{
    using WXN8_QB2004::QBDataExchange;
    // The run reads the company file for seconds: it shows in the progress area, whose Cancel stops it.
    connect(&exchange, &QBDataExchange::ProgressBarChange, this, &Application::showProgress, Qt::UniqueConnection);
    // An exchange may be requested more than once in a wizard run. Qt::UniqueConnection keeps it
    // from being connected twice, which works with member functions but not with lambdas.
    connect(&exchange, &QBDataExchange::AfterImport, this, &Application::endProgress, Qt::UniqueConnection);
}

void Application::showProgress(qint16 percent)
{
    if (Actions::IProgress* bar = m_desktop ? m_desktop->ProgressBar() : nullptr)
        bar->setPercentFinished(percent);
}

void Application::endProgress()
{
    Actions::IProgress* bar = m_desktop ? m_desktop->ProgressBar() : nullptr;
    // This runs both after the import and when the wizard gives the exchange back, so the second
    // call may find the bar already finished and must leave it alone.
    if (bar && bar->InProgress())
        bar->Finish();
}

// Applies a received plan component to the open document in a fixed order: read the data, let the
// user map it, apply the items, then apply the other items. An error found after reading or after
// applying ends the run there.
void Application::DoImport(const XmlNode& Data)
{
    WXN8_Log::Logger::instance().LogEntry(u"DoImport"_s);
    qCInfo(lcShell) << "DoImport";
    setProperty("JobRunning", true);
    // The guard clears the running flag and drops the engine on every way out, exceptions
    // included; a flag left set would show a job that is no longer there.
    const auto done = qScopeGuard([this] {
        setProperty("JobRunning", false);
        m_portEngine.reset();
    });
    const auto engine = PortEngine();
    engine->setTargetPlandata(Wxn8_Port::borrowed(m_document ? m_document->Plandata() : nullptr));
    engine->Init();
    QString text = Data.xml();
    engine->Deserialize(text);
    // Answers whether the engine holds an error, and if so logs the reason and shows it. It is
    // asked twice because both reading and applying can set the error.
    const auto refused = [&engine] {
        if (!engine->Error())
            return false;
        WXN8_Log::Logger::instance().LogEntry(u"Import.Error"_s + engine->ErrorReason());
        qCInfo(lcShell).noquote() << "Import.Error" << engine->ErrorReason();
        // A program that ends asks nothing more.
        if (!com::Interruption::ending())
            ShellPrompts::current().Message(u"Import.Error"_s, engine->ErrorReason(), ShellPrompts::Icon::Critical);
        return true;
    };
    if (refused())
        return;
    engine->MapPrompt();
    engine->ApplyItems();
    if (refused())
        return;
    // Reached only when the items went in without an error, so a refused component does not change
    // these settings.
    engine->Items()->otherItems().ApplyOtherItems();
}

void Application::DoImport(const QVariant& Data)
{
    // Accepts a node or a whole document, whose root element is then used. A value that is
    // neither, or a document without a root, raises an error before any engine is made.
    XmlNode element = Data.value<XmlNode>();
    if (element.isNull() && Data.canConvert<XmlDocument>())
        element = Data.value<XmlDocument>().documentElement();
    if (element.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    DoImport(element);
}

void Application::ImportWizard()
{
    WXN8_Log::Logger::instance().LogEntry(u"ImportWizard"_s);
    // An engine still held from elsewhere is dropped first, so the wizard starts without its plans
    // or items.
    m_portEngine.reset();
    // Declared before the wizard and therefore run after the wizard's destruction: the member lets
    // go of the engine only when the wizard is gone.
    const auto done = qScopeGuard([this] { m_portEngine.reset(); });
    if (!m_document || !m_document->Plandata() || !m_template)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The edition's own list of what it imports.
    QString options;
    try {
        if (const auto found = m_template->ResourceDom(u"ImportWizard.xml"_s))
            options = found->xml();
    } catch (const com::ComError&) {
        // No list: the wizard says there is nothing to import.
    }
    Wxn8_ImportWizard::ImportWizard wizard;
    WXN8_Document::WorkbookWrapper* workbook = m_document->Workbook();
    wizard.setBookview(workbook ? static_cast<QObject*>(workbook->BookViewMaster()) : nullptr);
    wizard.setImport(PortEngine());
    connect(&wizard, &Wxn8_ImportWizard::ImportWizard::LogEvent, this, [](const QString& data) {
        WXN8_Log::Logger::instance().LogEntry(data);
    });
    connect(&wizard,
            &Wxn8_ImportWizard::ImportWizard::GetAppDataXML,
            this,
            [this](QString& name, XmlDocument& document) { templateDocument(m_template, name, document); });
    Wxn8_ImportWizard::HelpLib::setViewer(showWizardHelp);
    // The accounting import works with the exchange object the workbook keeps for the plan.
    auto companyExchange = std::make_shared<std::weak_ptr<WXN8_QB2004::QBDataExchange>>();
    // This handler and the one for DestroyQB share a weak pointer to the exchange handed out.
    // Being weak, it does not keep the exchange alive once the workbook lets go of it.
    connect(&wizard,
            &Wxn8_ImportWizard::ImportWizard::RequestQBDAtaExchange,
            this,
            [this, workbook, companyExchange](std::shared_ptr<WXN8_QB2004::QBDataExchange>& exchange) {
                if (workbook)
                    exchange = workbook->QBDataExchangeObject();
                *companyExchange = exchange;
                if (exchange)
                    showCompanyProgress(*exchange);
            });
    connect(&wizard, &Wxn8_ImportWizard::ImportWizard::DestroyQB, this, [this, workbook, companyExchange] {
        endProgress();
        if (!workbook)
            return;
        // Locking holds the exchange until the handler ends, and its error number is read before
        // the workbook's reference is cleared, which could otherwise destroy it first.
        const auto exchange = companyExchange->lock();
        const bool failed = exchange && exchange->ErrorNumber() != 0;
        companyExchange->reset();
        workbook->setQBDataExchangeObject(nullptr);
        // After a run that failed, the workbook shows the plan's tables as the run left them: unchanged.
        if (failed)
            workbook->LoadTableData();
    });
    // The import from a data source gets a fresh exchange, set up for the plan, on every press of Next.
    auto handedOut = std::make_shared<std::weak_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange>>();
    connect(&wizard,
            &Wxn8_ImportWizard::ImportWizard::RequestODBCDAtaExchange,
            this,
            [workbook, handedOut](std::shared_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange>& exchange) {
                if (workbook)
                    exchange = workbook->GetODBCAcctgDataExchangeObject();
                *handedOut = exchange;
            });
    // Follows the same order as DestroyQB: take hold of the exchange, note whether it failed,
    // clear the workbook's reference, and reload the tables only after a failure. An exchange that
    // is already gone counts as not failed.
    connect(&wizard, &Wxn8_ImportWizard::ImportWizard::DestroyODBC, this, [workbook, handedOut] {
        if (!workbook)
            return;
        const auto exchange = handedOut->lock();
        const bool failed = exchange && exchange->ErrorNumber() != 0;
        handedOut->reset();
        workbook->setODBCAcctgDataExchangeObject(nullptr);
        // After a run that failed, the workbook shows the plan's tables as the run left them: unchanged.
        if (failed)
            workbook->LoadTableData();
    });
    // All handlers have to be connected by now, since the wizard asks for resources and exchanges
    // while it runs.
    wizard.Go(m_document->Plandata(), m_template->ItemTypeRules(), options, appLocale(), HelpLib::programHelpFile());
    wizard.Dispose();
}

void Application::installCollaborate(CollaborateDialog dialog)
{
    // One function serves all Application objects and a later call replaces it. Installing an
    // empty one makes Collaborate raise its error again.
    collaborateDialog() = std::move(dialog);
}

void Application::Collaborate()
{
    // Set up before the check, so an engine the dialog obtained through this object is dropped
    // whether the dialog returns or throws.
    const auto done = qScopeGuard([this] { m_portEngine.reset(); });
    if (!collaborateDialog())
        com::raise(com::ComError::CannotCreateObject);
    collaborateDialog()(this);
}

} // namespace WXN8_App
