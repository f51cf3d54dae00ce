/*
 * Runs the sample plan browser and the plan review for the application. OpenSamplesBrowser
 * prepares the sample library, works out from the running template where samples are found, and
 * starts the browser; the browser's signals then lead to OpenSample, which opens a file as the
 * plan, or ImportSample, which brings items of it into the open plan. Both report through Cancel
 * whether the browser should stay, and let go of it when they succeed. The review wizard is
 * created once, kept, and initialised again with the current document on each opening.
 */
#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/InternalError.h"
#include "WXN8_App/Helper/SampleTransfer.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Review/Wizard.h"
#include "WXN8_SamplePlans/Browser.h"
#include "WXN8_SamplePlans/SampleLibrary.h"
#include "WXN8_Template/Template.h"
#include "Wxn8_Port/PlanRef.h"
#include "Wxn8_Port/engine/Import.h"
#include "common/SpecialFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QScopeGuard>

#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

const QString kSamplesFolder = u"/Quendral Software/8.0/#EditionID#/Samples"_s;

// The browser's messages and questions go through the program's prompts, as every other window's do.
class ShellSamplePrompts : public WXN8_SamplePlans::SamplePrompts
{
public:
    // Only Critical keeps its rank; the other icons are shown as Information.
    void message(QWidget*, const QString& text, Icon icon, const QString&) override
    {
        ShellPrompts::current().Message(u"SamplePlans"_s,
                                        text,
                                        icon == Icon::Critical ? ShellPrompts::Icon::Critical
                                                               : ShellPrompts::Icon::Information);
    }
    bool question(QWidget*, const QString& text, const QString&) override
    {
        return ShellPrompts::current().Question(u"SamplePlans"_s, text);
    }
};

// The transport is looked at on every call and set only when there is none, so one installed
// earlier is kept. The prompts and the help opener are installed once per process.
void prepareSampleLibrary()
{
    if (!WXN8_SamplePlans::SampleLibrary::transport())
        WXN8_SamplePlans::SampleLibrary::setTransport(std::make_shared<SampleTransfer>());
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Static because the library is given a bare pointer to it, which has to stay valid after this
    // function returns.
    static ShellSamplePrompts prompts;
    WXN8_SamplePlans::SampleLibrary::installPrompts(&prompts);
    WXN8_SamplePlans::SampleLibrary::setHelpOpener(
        [](int topic, const QString& helpFile) { HelpLib::ShowContext(topic, helpFile); });
}

// Where samples come from. Fields left empty mean that the template names no such place.
struct SampleSource
{
    QString localPath;
    QString commonPath;
    QString url;
};

// A template of type "local" fills only localPath, one of type "remote" fills all three fields.
// With no template, no Sampleplans resource or another type, all three stay empty.
SampleSource sampleSource(const WXN8_Template::Template* running)
{
    SampleSource source;
    if (!running)
        return source;
    const auto resource = running->Resources(u"Sampleplans"_s);
    if (!resource)
        return source;
    const platform::xml::XmlNode root = resource->DomDocument().documentElement();
    const QString type = root.attribute(u"type"_s);
    if (type == u"local"_s) {
        // A template of the user's own holds no samples: they are found in the edition it was made from.
        const QString held = running->ResourceFile(u"Samples"_s, true);
        // When no Samples folder is found, the path the running template would use for one is
        // passed on instead.
        source.localPath = held.isEmpty() ? running->Path() + u"/Samples"_s : held;
    } else if (type == u"remote"_s) {
        // Remote samples get the same subfolder under two roots, the user's application data and
        // the data shared by all users.
        source.localPath = common::SpecialFolder::FolderPath(common::SpecialFolder::AppData) + kSamplesFolder;
        source.commonPath = common::SpecialFolder::FolderPath(common::SpecialFolder::CommonAppData) + kSamplesFolder;
        source.url = root.attribute(u"url"_s);
    }
    return source;
}

} // namespace

void Application::OpenSamplesBrowser(const QString& ViewSample)
{
    prepareSampleLibrary();
    // The browser is created and connected together, so a browser that is reused does not get its
    // handlers a second time. After a sample was opened or imported the member is empty and a new
    // one is made here.
    if (!m_samplesBrowser) {
        m_samplesBrowser = com::ClassRegistry::createAs<WXN8_SamplePlans::Browser>(u"WXN8_SamplePlans.Browser"_s);
        connectSamplesBrowser(*m_samplesBrowser);
    }
    const SampleSource source = sampleSource(m_template.get());
    // Every sample is listed, not only the academic ones.
    m_samplesBrowser->setAcademic(false);
    // Set on every opening, since a kept browser may have been created when no plan was open.
    // ImportSample needs a document to import into.
    m_samplesBrowser->setAllowImport(m_document != nullptr);
    // The desktop is held by its interface, which need not be a widget; the browser then gets a
    // null owner.
    QWidget* owner = m_desktop ? dynamic_cast<QWidget*>(m_desktop.get()) : nullptr;
    m_samplesBrowser->Go(source.localPath,
                         source.commonPath,
                         source.url,
                         appLocale(),
                         HelpLib::programHelpFile(),
                         m_template ? m_template->EditionID() : QString(),
                         owner);
    // Comes after Go, which has told the browser where to look for samples.
    if (!ViewSample.isEmpty())
        m_samplesBrowser->ViewSample(ViewSample);
}

void Application::connectSamplesBrowser(WXN8_SamplePlans::Browser& browser)
{
    using WXN8_SamplePlans::Browser;
    connect(&browser, &Browser::OpenSample, this, &Application::OpenSample);
    connect(&browser, &Browser::ImportSample, this, &Application::ImportSample);
    connect(&browser, &Browser::SampleViewed, this, [](const QString& Filename) {
        // Only the file name is logged, not the folder it lies in.
        AppCalls::log(u"SPB.ViewSample\t"_s + Library::GetFileName(Filename));
    });
    connect(&browser, &Browser::ChooseCategory, this, [](const QString& Category) {
        AppCalls::log(u"SPB.ChooseCategory\t"_s + Category);
    });
    // The words searched for stay out of the log.
    connect(&browser, &Browser::SearchText, this, [] { AppCalls::log(u"SPB.SearchText"_s); });
    connect(&browser, &Browser::RefreshList, this, [] { AppCalls::log(u"SPB.RefreshList"_s); });
}

// Cancel is the answer to the browser: true when the plan was not opened, whether OpenPlan
// returned false or threw.
void Application::OpenSample(const QString& Filename, bool& Cancel)
{
    AppCalls::log(u"SPB.OpenSample\t"_s + Library::GetFileName(Filename));
    bool opened = false;
    try {
        opened = OpenPlan(Filename, false, true, std::shared_ptr<WXN8_Template::Template>(), Open_Sample);
    } catch (const com::ComError& error) {
        ShellPrompts::current().Message(
            u"OpenSample"_s, failureText(u"Opening a sample plan"_s, error), ShellPrompts::Icon::Critical);
    }
    Cancel = !opened;
    // The browser closes itself; the handler may run inside it, so the last reference goes later.
    if (opened && m_samplesBrowser)
        QMetaObject::invokeMethod(
            this, [held = std::move(m_samplesBrowser)] {}, Qt::QueuedConnection);
}

void Application::ImportSample(const QString& Filename, bool& Cancel)
{
    AppCalls::log(u"SPB.ImportSample\t"_s + Library::GetFileName(Filename));
    if (!m_document)
        return;
    // Drops the engine on every way out: import done, mapping declined or error. As it is declared
    // before the try block, it runs after the local references to the sample and the engine have
    // gone.
    const auto done = qScopeGuard([this] { m_portEngine.reset(); });
    try {
        auto sample = std::make_shared<WXN8_PlanData::PlanData>();
        if (!sample->OpenPlan(Filename))
            com::raise(com::ComError::FileNotFound, u"WXN8_App.Application"_s, Filename);
        // The outline of the freshly opened sample is refreshed before the engine gets the plan as
        // its source.
        sample->Outline()->RefreshOptimized();
        const auto engine = PortEngine();
        // Source and target are both set before Init, and the items are gathered before the user
        // is asked to map them. Nothing is applied until PromptUserMap returns true; a refusal
        // sets Cancel, which keeps the browser open.
        engine->setSourcePlandata(sample);
        engine->setTargetPlandata(Wxn8_Port::borrowed(m_document->Plandata()));
        engine->Init();
        engine->PopulateItems(Wxn8_Port::AddCommonTypes);
        if (engine->PromptUserMap())
            engine->ApplyItems();
        else
            Cancel = true;
    } catch (const com::ComError& error) {
        ShellPrompts::current().Message(
            u"ImportSample"_s, failureText(u"Importing a sample plan"_s, error), ShellPrompts::Icon::Critical);
        Cancel = true;
    }
    // Same delayed release as in OpenSample, for the same reason.
    if (!Cancel && m_samplesBrowser)
        QMetaObject::invokeMethod(
            this, [held = std::move(m_samplesBrowser)] {}, Qt::QueuedConnection);
}

void Application::OpenPlanReview(const QString& Filter)
{
    Q_UNUSED(Filter);
    if (!m_document)
        return;
    // Connected only on creation, so that later openings do not make ShowItem navigate several
    // times.
    if (!m_review) {
        m_review = com::ClassRegistry::createAs<WXN8_Review::Wizard>(u"WXN8_Review.Wizard"_s);
        connect(m_review.get(), &WXN8_Review::Wizard::ShowItem, this, &Application::ShowReviewedItem);
    }
    QWidget* owner = m_desktop ? dynamic_cast<QWidget*>(m_desktop.get()) : nullptr;
    try {
        m_review->Init(m_document, owner);
    } catch (const com::ComError& error) {
        ShellPrompts::current().Message(
            u"OpenPlanReview"_s, failureText(u"Plan Review"_s, error), ShellPrompts::Icon::Critical);
    }
}

void Application::ShowReviewedItem(const QString& ID)
{
    // Logged before the attempt, so the log also holds items that could not be shown.
    AppCalls::log(u"Review.Navigate\t"_s + ID);
    try {
        if (m_helper)
            m_helper->ShowItem(ID, true);
    } catch (const std::exception&) {
        // An item the plan no longer shows stays where the workspace is.
    }
}

} // namespace WXN8_App
