/*
 * Builds the publisher that prints the plan and keeps the application listening to it. A factory
 * installed through IPublisher::install makes the object; PrintObject stores it with
 * setPrintObject, which wires its signals, and only then hands it the workbook, the chart and text
 * bindings of the workspace, the help file, the locale and the numbering choice. From then on its
 * signals come back here for item selection, the progress bar, help and the log. Without a factory
 * PrintObject throws, and the publisher stored before stays in place.
 */
#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/IPublisher.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

// A function-local static is built on first use, so install() also works when called while other
// static objects are still being initialised.
IPublisher::Factory& factory()
{
    static IPublisher::Factory installed;
    return installed;
}

// The object a workspace host offers as its chart or text binding, read by name as a property or a method; null
// when it has none.
QObject* binding(QWidget* host, const char* member)
{
    if (!host)
        return nullptr;
    // The property is tried first; the call by name is the fallback and finds only a member known
    // to the meta-object system that returns a QVariant.
    if (host->metaObject()->indexOfProperty(member) >= 0)
        return com::objectOf(host->property(member));
    QVariant value;
    if (!QMetaObject::invokeMethod(host, member, Qt::DirectConnection, Q_RETURN_ARG(QVariant, value)))
        return nullptr;
    return com::objectOf(value);
}

} // namespace

void IPublisher::install(Factory made)
{
    // Replaces the factory installed before; an empty one makes create() return null again.
    factory() = std::move(made);
}

std::shared_ptr<IPublisher> IPublisher::create()
{
    // The first pair of brackets fetches the stored factory, the second calls it.
    return factory() ? factory()() : nullptr;
}

// Reading this is not a plain lookup: a call builds a new publisher, and it takes the place of the
// stored one.
std::shared_ptr<IPublisher> Application::PrintObject()
{
    std::shared_ptr<IPublisher> publisher = IPublisher::create();
    if (!publisher)
        throw com::ComError::object(0, u"WXN8_App.Application"_s, appText(u"misc"_s, u"prompt_nopublishing"_s));
    // Stored and connected before it is set up, so signals raised during Init already reach the
    // handlers.
    setPrintObject(publisher);
    publisher->setApplication(this);

    WXN8_Document::WorkbookWrapper* workbook = m_document ? m_document->Workbook() : nullptr;
    if (workbook) {
        workbook->Refresh();
    }
    if (const auto resources = appResources().GetResources())
        publisher->DeserializeResources(resources->item(u"publish"_s));

    PageView::PageView* pageView = m_desktop ? m_desktop->PageView() : nullptr;
    PageView::Workspace* workspace = pageView ? pageView->GetWorkspace() : nullptr;
    bool pyramids = false;
    WXN8_PlanData::PlanData* plan = m_document ? m_document->Plandata() : nullptr;
    // With one or more strategy pyramids the chart comes from the pyramid editor; with a count of
    // 0, or no plan data, from the organisation chart editor.
    if (plan && plan->Data())
        pyramids = plan->Data()->StrategyPyramids()->Count() > 0;
    QObject* treeChart = nullptr;
    if (workspace)
        treeChart =
            binding(pyramids ? workspace->GetPyramidEditor() : workspace->GetOrgchartEditor(), "TreeChartWrapper");
    // Its windows (the preview, the wait window) open over the program's window, active or not.
    publisher->Init(workbook, treeChart, plan, qobject_cast<QWidget*>(desktopObject()));
    publisher->LoadPrintSettings();
    publisher->setEditTextWrapperObject(workspace ? binding(workspace->GetTopicEditor(), "EditTextWrap") : nullptr);
    publisher->setHelpfile(HelpLib::programHelpFile());
    publisher->setLocaleID(appLocale());
    bool numbering = false;
    if (m_template) {
        try {
            if (const auto rules = m_template->ItemTypeRules())
                numbering = rules->UseNumbering();
        } catch (const com::ComError&) {
            // A template without outline rules numbers nothing.
        }
    }
    publisher->setUseOutlineNumbers(numbering);
    return publisher;
}

void Application::setPrintObject(const std::shared_ptr<IPublisher>& value)
{
    // Cuts the old publisher's connections to this object. Setting the same publisher twice
    // therefore does not make its handlers run twice.
    if (m_printObj)
        m_printObj->disconnect(this);
    m_printObj = value;
    if (!value)
        return;
    // The argument is both question and answer: the selection passed in is overwritten with the
    // user's choice, or with an empty value when there is no helper.
    connect(value.get(), &IPublisher::ShowSelectItems, this, [this](QVariant& SelectedItems) {
        AppCalls::log(u"Print.SelectItems"_s);
        SelectedItems = m_helper ? m_helper->GetSelectedItems(SelectedItems, QString()) : QVariant();
    });
    connect(value.get(), &IPublisher::ProgressBarChange, this, [this](qint16 PercentValue, const QString& Description) {
        Actions::IProgress* bar = m_desktop ? m_desktop->ProgressBar() : nullptr;
        if (!bar)
            return;
        // A report of 40 on an idle bar starts it and then shows 40. A report of -1 is the end
        // mark: it still sets the percentage and the text, then finishes the bar.
        if (!bar->InProgress())
            bar->Start();
        bar->setPercentFinished(PercentValue);
        bar->setStatus(Description);
        if (PercentValue == -1)
            bar->Finish();
    });
    connect(value.get(), &IPublisher::ButtonClick, this, [](const QString& ID, bool&) {
        AppCalls::log(u"Print.Click\t"_s + ID);
        if (ID == u"help_preview"_s) {
            HelpLib::ShowContext(117, QString());
            AppCalls::log(u"Print.Preview"_s);
        }
    });
    connect(value.get(), &IPublisher::Done, this, [] { AppCalls::log(u"Print.Complete"_s); });
}

QVariant Application::printObjectValue()
{
    return com::fromObject(PrintObject());
}

void Application::setPrintObjectValue(const QVariant& value)
{
    // A value that holds no publisher casts to null, which disconnects and clears the stored one.
    setPrintObject(std::dynamic_pointer_cast<IPublisher>(com::objectRefOf(value)));
}

} // namespace WXN8_App
