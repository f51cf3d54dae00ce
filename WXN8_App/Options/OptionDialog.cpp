/*
 * Builds the program's option dialogs and runs them, either for a user or from a scripted answer.
 * createOptionDialog picks the page from the form name, wraps it in an OptionDialog, then hands
 * the page its resources and its plan store or application before calling Init, so that the
 * controls are loaded from real data. The show functions pass the finished dialog to ShellPrompts,
 * and OK leads to the page's Save. Lookups of resources, workspace and editors yield null when a
 * link is missing, so a dialog can open without them.
 */
#include "WXN8_App/Options/OptionDialog.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Options/OptionPage.h"
#include "WXN8_App/Options/PropsCharts.h"
#include "WXN8_App/Options/PropsDesktop.h"
#include "WXN8_App/Options/PropsPrinting.h"
#include "WXN8_App/Options/PropsTables.h"
#include "WXN8_App/Options/PropsTopics.h"
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_App/PageView/TreeChartWrap.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

// A failed lookup of any kind ends in a null node: no resources, no such group, or an exception.
// OptionPage::DeserializeResources returns at once on a null node, so the page then keeps the
// texts its constructor gave it.
platform::xml::XmlNode resourceElement(const QString& group, const QString& item)
{
    try {
        const auto resources = appResources().GetResources();
        if (!resources)
            return {};
        if (item.isEmpty())
            return resources->item(group);
        const auto collection = resources->resources(group);
        return collection ? collection->item(item) : platform::xml::XmlNode();
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

// Each step checks the one before it, so a null application, one of another type, or one without a
// desktop or page view gives null here instead of a crash.
PageView::Workspace* workspace(QObject* application)
{
    auto* app = qobject_cast<WXN8_App::Application*>(application);
    const auto desktop = app ? app->Desktop() : nullptr;
    PageView::PageView* view = desktop ? desktop->PageView() : nullptr;
    return view ? view->GetWorkspace() : nullptr;
}

// qobject_cast accepts null, so a host that does not exist and one of another type both give null.
PageView::TreeChartWrapper* treeChartBinding(QWidget* host)
{
    auto* wrap = qobject_cast<PageView::TreeChartWrap*>(host);
    return wrap ? wrap->binding() : nullptr;
}

} // namespace

// The dialog takes ownership of the page through setParent, so callers pass a fresh heap widget
// and may keep a raw pointer to it for as long as the dialog lives. The button captions set here
// stand until setButtonTexts replaces them.
OptionDialog::OptionDialog(QWidget* page, QWidget* parent) : QDialog(parent), m_page(page)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto* buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(u"cmdOK"_s);
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(u"cmdCancel"_s);
    auto* layout = new QVBoxLayout(this);
    m_page->setObjectName(u"ctlProps"_s);
    m_page->setParent(this);
    // The stretch factor of 1 gives the page the spare height, and the button row keeps its
    // natural size.
    layout->addWidget(m_page, 1);
    layout->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, &OptionDialog::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 380);
}

void OptionDialog::setButtonTexts()
{
    const QString ok = appText(u"options"_s, u"ok"_s);
    const QString cancel = appText(u"options"_s, u"cancel"_s);
    m_ok->setText(ok);
    m_cancel->setText(cancel);
}

void OptionDialog::ok()
{
    // PropsDesktop derives from QWidget and not from OptionPage, so it needs a cast of its own
    // here and in applyAnswer. A page of neither type is closed without saving.
    if (auto* page = qobject_cast<OptionPage*>(m_page))
        page->Save();
    else if (auto* desktop = qobject_cast<PropsDesktop*>(m_page))
        desktop->Save();
    accept();
}

// Runs the settings in the order given, then takes the last step as the verdict. For
// "txtInterval=5;ok" the steps are "txtInterval=5" and "ok": the first sets the box, the second
// has no "=" and is skipped by the loop, then found again as the last step and accepted. An empty
// answer rejects.
void OptionDialog::applyAnswer(const QString& answer)
{
    const QStringList steps = answer.split(u';', Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        const QString name = step.section(u'=', 0, 0).trimmed();
        // The section runs from the first "=" to the end, so a value may itself contain "=". The
        // value is not trimmed, unlike the name.
        const QString value = step.section(u'=', 1);
        if (!step.contains(u'='))
            continue;
        if (auto* page = qobject_cast<OptionPage*>(m_page))
            page->applySetting(name, value);
        else if (auto* desktop = qobject_cast<PropsDesktop*>(m_page))
            desktop->applySetting(name, value);
    }
    // Taken after the settings and before the dialog closes, so the picture shows the controls as
    // the answer left them. The object name is the form name that createOptionDialog sets.
    saveTestScreenshot(*this, objectName());
    if (!steps.isEmpty() && steps.last().trimmed() == u"ok"_s)
        ok();
    else
        reject();
}

// The window is shown and pending events are processed first, so that layout and painting are done
// when it is grabbed. Without the environment variable the window is not even shown.
void saveTestScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("WXN8_TEST_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    window.show();
    QApplication::processEvents();
    window.grab().save(folder + u'/' + name + u".png"_s);
}

// Returns null for an unknown form, and also when no plan store was given and fetching one throws.
// In each branch the dialog is made right after the page, which gives the raw page pointer its
// owner before the rest of the setup.
std::unique_ptr<OptionDialog> createOptionDialog(const QString& form,
                                                 QObject* application,
                                                 qint32 itemType,
                                                 const std::shared_ptr<WXN8_PlanData::IData>& given)
{
    AppCalls calls(application);
    QWidget* owner = calls.dialogOwner();
    std::shared_ptr<WXN8_PlanData::IData> store = given;
    // The desktop options live in the program's settings and not in the plan, so that form opens
    // without a store.
    if (!store && form != u"frmPropsDesktop"_s) {
        try {
            store = calls.planStore();
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    std::unique_ptr<OptionDialog> dialog;
    QString captionGroup;
    if (form == u"frmPropsDesktop"_s) {
        auto* page = new PropsDesktop;
        dialog = std::make_unique<OptionDialog>(page, owner);
        dialog->setWindowTitle(appText(u"options_desktop"_s, u"caption"_s));
        dialog->setButtonTexts();
        page->Init(application);
    } else if (form == u"frmPropsTopics"_s) {
        auto* page = new PropsTopics;
        dialog = std::make_unique<OptionDialog>(page, owner);
        dialog->setButtonTexts();
        dialog->setWindowTitle(appText(u"options_topics"_s, u"caption"_s));
        page->DeserializeResources(resourceElement(u"options_topics"_s, u"resources"_s));
        // Without a workspace the page still opens, and its lists of editors to update stay as
        // they were constructed.
        if (PageView::Workspace* space = workspace(application)) {
            page->TreechartWrappers = {treeChartBinding(space->GetPyramidEditor()),
                                       treeChartBinding(space->GetOrgchartEditor())};
            if (auto* topics = qobject_cast<PageView::TopicWrap*>(space->GetTopicEditor()))
                page->EditTextWrappers = {topics->EditTextWrap()};
        }
        page->setData(store);
        page->Init();
    } else if (form == u"frmPropsTreeCharts"_s) {
        auto* page = new PropsTreechart;
        dialog = std::make_unique<OptionDialog>(page, owner);
        dialog->setButtonTexts();
        // Item type 15 selects the organisation charts; any other value is treated as pyramids,
        // here, in the choice of editor and in the mode passed to Init.
        dialog->setWindowTitle(appText(itemType == 15 ? u"options_orgcharts"_s : u"options_pyramids"_s, u"caption"_s));
        if (PageView::Workspace* space = workspace(application)) {
            if (auto* binding =
                    treeChartBinding(itemType == 15 ? space->GetOrgchartEditor() : space->GetPyramidEditor()))
                page->TreechartWrappers = {static_cast<QObject*>(binding)};
        }
        // The empty item makes resourceElement return the group's own element instead of a child
        // of it.
        page->DeserializeResources(resourceElement(u"options_treechart"_s, QString()));
        page->setData(store);
        page->Init(itemType == 15 ? 15 : 16);
    } else if (form == u"frmPropsTables"_s || form == u"frmPropsCharts"_s) {
        const bool tables = form == u"frmPropsTables"_s;
        OptionPage* page = tables ? static_cast<OptionPage*>(new PropsTables) : new PropsCharts;
        dialog = std::make_unique<OptionDialog>(page, owner);
        dialog->setButtonTexts();
        const QString group = tables ? u"options_tables"_s : u"options_charts"_s;
        dialog->setWindowTitle(appText(group, u"caption"_s));
        page->DeserializeResources(resourceElement(group, u"resources"_s));
        // These pages are given the application rather than the store. PropsCharts fetches the
        // plan store inside setApplication, so this call has to come before Init, which reads the
        // options.
        page->setApplication(application);
        page->Init();
    } else if (form == u"frmPropsPrinting"_s) {
        auto* page = new PropsPrinting;
        dialog = std::make_unique<OptionDialog>(page, owner);
        dialog->setButtonTexts();
        dialog->setWindowTitle(appText(u"options_printing"_s, u"caption"_s));
        page->DeserializeResources(resourceElement(u"options_printing"_s, u"resources"_s));
        page->setItemSwitches(application);
        page->setData(store);
        page->Init();
    } else {
        return nullptr;
    }
    dialog->setObjectName(form);
    return dialog;
}

void showPrintOptions(QObject* application, const QString& view, const std::shared_ptr<WXN8_PlanData::IData>& store)
{
    std::unique_ptr<OptionDialog> dialog = createOptionDialog(u"frmPropsPrinting"_s, application, 0, store);
    if (!dialog)
        return;
    // The cast is sound because the form name above is fixed, and that branch of
    // createOptionDialog creates a PropsPrinting page.
    static_cast<PropsPrinting*>(dialog->page())->SetView(view);
    ShellPrompts::current().ShowDialog(u"frmPropsPrinting"_s, *dialog);
}

bool showOptionDialog(const QString& form, QObject* application, qint32 itemType)
{
    std::unique_ptr<OptionDialog> dialog = createOptionDialog(form, application, itemType);
    if (!dialog)
        return false;
    ShellPrompts::current().ShowDialog(form, *dialog);
    return true;
}

} // namespace WXN8_App::Options
