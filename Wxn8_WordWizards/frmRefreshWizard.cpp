/*
 * Drives the refresh wizard by answering the framework's signals, while the pages know nothing of
 * each other. Init adds the pages, enables those that apply and starts the framework;
 * setParentClass has to come first, because Init asks the parent for its pool and treats a missing
 * parent like an empty pool. beforeChange fills a page from the RefreshContent, validateStep
 * carries the page's choice back, and onNext enables the selection steps that suit the mode.
 * onFinish then starts the refresh, whose progress signals come back to progressBarChange. The
 * picked ids are kept in m_savedSelection until the plan step is validated again.
 */
#include "Wxn8_WordWizards/frmRefreshWizard.h"

#include "Wxn8_WordWizards/ApplicationPool.h"
#include "Wxn8_WordWizards/RefreshContent.h"
#include "Wxn8_WordWizards/RefreshContentEnums.h"
#include "Wxn8_WordWizards/WordWizardsLibrary.h"
#include "Wxn8_WordWizards/stepFinish.h"
#include "Wxn8_WordWizards/stepPlanNotOpen.h"
#include "Wxn8_WordWizards/stepRefreshMode.h"
#include "Wxn8_WordWizards/stepSelectByType.h"
#include "Wxn8_WordWizards/stepSelectItems.h"
#include "Wxn8_WordWizards/stepSelectPlan.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>

using namespace Qt::StringLiterals;

namespace Wxn8_WordWizards {

namespace {

// The client area at design: 6660 x 4428 twips.
constexpr int kWidth = 444;
// At 15 twips to the pixel, 6660 / 15 = 444 and 4428 / 15 = 295.2, cut to 295.
constexpr int kHeight = 295;

// Work done before the throw stays done, and the rest of the body is skipped. Only exceptions
// derived from std::exception stop here.
template <class Body> void frmRefreshWizardIgnoringErrors(Body body)
{
    try {
        body();
    } catch (const std::exception&) {
    }
}

/** The kind of a plan item by its class name. */
int itemTypeOf(const QObject& item)
{
    // className() includes the namespace, so the part after the last colon is taken:
    // "WXN8_PlanData::TableItem" becomes "tableitem".
    const QString type = QString::fromLatin1(item.metaObject()->className()).section(u':', -1).toLower();
    if (type == u"tableitem")
        return RefreshContentEnums::itemTable;
    // Both chart classes give itemChart; the mode page has the same picture for itemTreeChart.
    if (type == u"chartitem" || type == u"treechartitem")
        return RefreshContentEnums::itemChart;
    return RefreshContentEnums::itemTopic;
}

} // namespace

// The pages are built with m_framework as parent, so that member has to stay declared before them
// in the class.
frmRefreshWizard::frmRefreshWizard(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_framework(new WXN8_WizardFramework::Wizard(this)), m_planNotOpen(new stepPlanNotOpen(m_framework)),
      m_selectPlan(new stepSelectPlan(m_framework)), m_refreshMode(new stepRefreshMode(m_framework)),
      m_selectByType(new stepSelectByType(m_framework)), m_selectItems(new stepSelectItems(m_framework)),
      m_finish(new stepFinish(m_framework))
{
    setObjectName(u"frmRefreshWizard"_s);
    setWindowTitle(resourceText(u"caption"_s));
    setModal(true);
    m_framework->setObjectName(u"Wizard1"_s);
    m_framework->setShowNavBar(false);
    m_framework->setAutoPilot(true);
    m_framework->setAllowHelp(false);
    m_framework->setBackcolor(palette().color(QPalette::Button));
    m_framework->setForecolor(palette().color(QPalette::ButtonText));
    m_framework->setAppearance(1);
    m_framework->setCloseCaption(WXN8_WizardFramework::Wizard::CloseCaption_Cancel);
    m_framework->setResizeInTwips(true);
    setFixedSize(kWidth, kHeight);

    using Framework = WXN8_WizardFramework::Wizard;
    // The handlers leave the bool they receive unchanged, so none of them holds the wizard on a
    // step.
    connect(m_framework, &Framework::BeforeChange, this, &frmRefreshWizard::beforeChange);
    connect(m_framework, &Framework::ValidateStep, this, &frmRefreshWizard::validateStep);
    connect(m_framework, &Framework::OnNext, this, &frmRefreshWizard::onNext);
    connect(m_framework, &Framework::OnFinish, this, &frmRefreshWizard::onFinish);
    connect(m_framework, &Framework::OnClose, this, &QDialog::reject);
}

frmRefreshWizard::~frmRefreshWizard()
{
    m_savedSelection.reset();
    // Runs while the pages still exist: QWidget deletes its children only after this body has
    // ended.
    m_framework->Dispose();
}

void frmRefreshWizard::setParentClass(RefreshContent* parentClass)
{
    // Drops the former parent's connection, so that its progress can no longer move this wizard's
    // bar.
    if (m_parentClass)
        disconnect(m_parentClass, nullptr, this, nullptr);
    m_parentClass = parentClass;
    if (m_parentClass)
        connect(m_parentClass, &RefreshContent::ProgressBarChange, this, &frmRefreshWizard::progressBarChange);
}

void frmRefreshWizard::Init()
{
    // Each stage is guarded separately, so a failure in one still lets the next run. Within this
    // stage, a throw leaves out the remaining steps.
    frmRefreshWizardIgnoringErrors([&] {
        const struct
        {
            QWidget* control;
            const char16_t* id;
        } steps[] = {{m_planNotOpen, u"PlanNotOpen"},
                     {m_selectPlan, u"SelectPlan"},
                     {m_refreshMode, u"RefreshMode"},
                     {m_selectByType, u"SelectByType"},
                     {m_selectItems, u"SelectItems"},
                     {m_finish, u"Finish"}};
        for (const auto& step : steps) {
            // The spelling used here is what beforeChange compares exactly; validateStep and the
            // loop below lower the case first.
            const QString id = QString::fromUtf16(step.id);
            m_framework->AddStep(step.control, resourceText(u"steps"_s, id), id);
        }
    });
    frmRefreshWizardIgnoringErrors([&] { m_framework->Init(u"en-us"_s); });
    frmRefreshWizardIgnoringErrors([&] {
        const auto pool = m_parentClass ? m_parentClass->Pool() : nullptr;
        // One open plan is enough to drop the PlanNotOpen step. With no parent, no pool or a count
        // of 0, that step is the only one left enabled.
        if (pool && pool->Count() >= 1) {
            enableStep(u"PlanNotOpen"_s, false);
        } else {
            for (const auto& step : *m_framework->Steps()) {
                if (step->ID().toLower() != u"plannotopen")
                    step->setEnabled(false);
            }
        }
    });
    frmRefreshWizardIgnoringErrors([&] { m_framework->Start(); });
}

void frmRefreshWizard::enableStep(const QString& id, bool enabled)
{
    // An id that was never added, perhaps because AddStep threw, is passed over.
    if (m_framework->Steps()->contains(id))
        m_framework->Steps()->item(id)->setEnabled(enabled);
}

void frmRefreshWizard::beforeChange(const std::shared_ptr<WXN8_WizardFramework::Step>& NewStep)
{
    if (!NewStep || !m_parentClass)
        return;
    const QString id = NewStep->ID();
    if (id == u"SelectPlan") {
        QListWidget* list = m_selectPlan->List();
        list->clear();
        const auto pool = m_parentClass->Pool();
        const qint32 count = pool ? pool->Count() : 0;
        // The pool counts from 1 and the list from 0. A plan that is null, throws or has no title
        // still gets a row, so that row + 1 remains its pool index in validateStep.
        for (qint32 i = 1; i <= count; ++i) {
            QString title;
            frmRefreshWizardIgnoringErrors([&] {
                if (const auto plan = pool->PlanData(i))
                    title = com::CStr(plan->Execute(u"plantitle"_s));
            });
            list->addItem(title.isEmpty() ? resourceText(u"unknownplan"_s) : title);
        }
        if (list->count() > 0)
            list->setCurrentRow(0);
    } else if (id == u"RefreshMode") {
        QObject* current = m_parentClass->CurrentItem();
        if (!current) {
            // Returns before a title is read, since setItemType puts its own text in the title for
            // this case.
            m_refreshMode->setItemType(RefreshContentEnums::itemNothing);
            return;
        }
        m_refreshMode->setItemTitle(com::CStr(current->property("Title")));
        m_refreshMode->setItemType(itemTypeOf(*current));
    } else if (id == u"SelectItems") {
        const auto source = m_parentClass->SourcePlanData();
        // The saved ids are checked only after Init has loaded the source plan's outline, as they
        // refer to its items. A null source is passed on as null.
        m_selectItems->Init(source.get());
        if (m_savedSelection)
            m_selectItems->setSelectedItems(*m_savedSelection);
    }
}

void frmRefreshWizard::validateStep(bool&)
{
    const auto current = m_framework->CurrentStep();
    if (!current || !m_parentClass)
        return;
    const QString id = current->ID().toLower();
    if (id == u"selectplan") {
        const auto pool = m_parentClass->Pool();
        const int row = m_selectPlan->List()->currentRow();
        std::shared_ptr<WXN8_PlanData::PlanData> plan;
        // A row of -1, a missing pool or an exception leaves the plan null, and that null replaces
        // the former source.
        if (pool && row >= 0)
            frmRefreshWizardIgnoringErrors([&] { plan = pool->PlanData(row + 1); });
        m_parentClass->setSourcePlanData(plan);
        // The saved ids belong to the plan chosen before, so they are dropped even when the same
        // row is confirmed again.
        m_savedSelection.reset();
    } else if (id == u"selectitems") {
        m_savedSelection = m_selectItems->SelectedItems();
    }
}

void frmRefreshWizard::onNext(bool&)
{
    // The page left is not checked, so each OnNext sets both selection steps anew from the mode.
    // Going back and changing the mode therefore also closes the step opened earlier.
    switch (m_refreshMode->RefreshMode()) {
    case RefreshContentEnums::RefreshCurrentItem:
        enableStep(u"SelectByType"_s, false);
        enableStep(u"SelectItems"_s, false);
        break;
    case RefreshContentEnums::refreshByType:
        enableStep(u"SelectByType"_s, true);
        enableStep(u"SelectItems"_s, false);
        break;
    case RefreshContentEnums::RefreshSelectedItems:
        enableStep(u"SelectByType"_s, false);
        enableStep(u"SelectItems"_s, true);
        break;
    default:
        break;
    }
}

void frmRefreshWizard::onFinish(bool&)
{
    if (!m_parentClass)
        return;
    switch (m_refreshMode->RefreshMode()) {
    case RefreshContentEnums::RefreshCurrentItem:
        m_parentClass->RefreshCurrentItem();
        break;
    case RefreshContentEnums::refreshByType:
        m_parentClass->RefreshAll(m_selectByType->TypesSelected());
        break;
    case RefreshContentEnums::RefreshSelectedItems:
        // Reads the page directly, not m_savedSelection, so the check marks as they stand now
        // decide.
        m_parentClass->RefreshSelectedItems(m_selectItems->SelectedItems());
        break;
    default:
        break;
    }
}

void frmRefreshWizard::progressBarChange(qint16 PercentComplete, const QString&)
{
    QProgressBar* bar = m_finish->ProgressBar();
    // -1 hides and empties the bar. Every other value shows it, including 0, which leaves an empty
    // bar in view.
    if (PercentComplete == -1) {
        bar->setVisible(false);
        bar->setValue(0);
        return;
    }
    bar->setVisible(true);
    bar->setValue(PercentComplete);
}

void frmRefreshWizard::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The framework is in no layout, so it has to be stretched over the dialog by hand.
    m_framework->setGeometry(0, 0, width(), height());
}

} // namespace Wxn8_WordWizards
