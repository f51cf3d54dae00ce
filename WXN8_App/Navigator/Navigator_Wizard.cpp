/*
 * Keeps the task tree control, the plan's current outline and the page view in step. Init leads to
 * afterOpen once a plan is open, which follows the plan's outline and then builds a fresh tree
 * from the template; the order matters because the tree is chosen by the followed outline's id.
 * Clicks in the control reach the page view through showItem, and the page view's item comes back
 * through SelectItem, with two flags that stop one direction from setting off the other. Finished
 * states are read from and written to the plan on request, so the widget holds no copy of them.
 */
#include "WXN8_App/Navigator/Navigator_Wizard.h"

#include "WXN8_App/Navigator/IWizardOutline.h"
#include "WXN8_App/Navigator/PageAccess.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/items/TaskStatusItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QScopedValueRollback>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App::Navigator {

Navigator_Wizard::Navigator_Wizard(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Navigator_Wizard"_s);
    m_outline = TaskWizardParts::newOutline(this);
    // Without a control nothing is connected and m_outline stays null, so the other methods test
    // it before use.
    if (!m_outline)
        return;
    m_outline->setObjectName(u"WizardOutline"_s);
    connect(m_outline, &IWizardOutline::UpdateStatus, this, &Navigator_Wizard::updateStatus);
    // The answer travels back through the reference, so the slot has to run within the emit; a
    // queued connection could not return it.
    connect(m_outline, &IWizardOutline::GetStatus, this, [this](const QString& StepID, bool& Complete) {
        Complete = GetStatus(StepID);
    });
    connect(m_outline, &IWizardOutline::ShowItem, this, &Navigator_Wizard::showItem);
}

Navigator_Wizard::~Navigator_Wizard()
{
    // The connections go first, so that nothing emitted while the control and the plan objects are
    // released reaches a half-destroyed page.
    disconnect(m_appConnection);
    disconnect(m_planConnection);
    disconnect(m_outlineConnection);
    if (m_outline) {
        try {
            m_outline->Destroy();
        } catch (const std::exception&) {
            // The tree goes with the control anyway.
        }
    }
    m_planOutline.reset();
    m_wizard.reset();
}

bool Navigator_Wizard::AtBeginning() const
{
    // Without a control both ends count as reached, so SelectItem turns Back and Next off
    // together.
    return !m_outline || m_outline->IsFirst();
}

bool Navigator_Wizard::AtEnd() const
{
    return !m_outline || m_outline->IsLast();
}

void Navigator_Wizard::Init(QObject* AppObject)
{
    // Dropping the former connection keeps a second Init from running afterOpen twice for one
    // opening.
    disconnect(m_appConnection);
    m_app.setApplication(AppObject);
    m_appConnection = followAfterOpen(AppObject, this);
    if (planIsOpen(AppObject))
        afterOpen();
}

bool Navigator_Wizard::SelectItem(const QString& ID)
{
    bool answer = false;
    // If the page view reports its item back while showItem is still waiting for it, the control
    // is left alone and the answer is false; the buttons are updated all the same.
    if (!m_showing && m_outline) {
        // The control may emit ShowItem while selecting; showItem ignores it as long as this flag
        // is set, and the rollback resets the flag even after an exception.
        QScopedValueRollback selecting(m_selecting, true);
        answer = m_outline->SelectItem(ID);
    }
    setBackNext(pageView(m_app.application()), !AtBeginning(), !AtEnd());
    return answer;
}

QObject* Navigator_Wizard::Outline() const
{
    return m_outline;
}

bool Navigator_Wizard::GetStatus(const QString& StepID)
{
    // Any link of this chain may be null: with no plan, no status list or no entry for the step,
    // the answer is false.
    const auto plan = planIsOpen(m_app.application()) ? m_app.plan() : nullptr;
    const auto data = plan ? plan->Data() : nullptr;
    const auto statuses = data ? data->TaskStatuses() : nullptr;
    const auto status = statuses ? statuses->Item(StepID) : nullptr;
    return status && status->Status != 0;
}

void Navigator_Wizard::MoveBack()
{
    AppCalls::log(u"Back"_s);
    if (m_outline)
        m_outline->Nav_Back();
}

void Navigator_Wizard::MoveNext()
{
    AppCalls::log(u"Next"_s);
    // Asked before the move, because moving may bring up another page and the change that counts
    // is that of the page being left.
    const bool changed = shownHostChanged(pageView(m_app.application()));
    if (m_outline)
        m_outline->Nav_Next(changed);
}

bool Navigator_Wizard::IsAvailable(const QString& ID)
{
    return m_outline && m_outline->IsAvailable(ID);
}

void Navigator_Wizard::afterOpen()
{
    disconnect(m_planConnection);
    m_plan = m_app.plan();
    if (!m_plan)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_planConnection = connect(m_plan.get(),
                               &WXN8_PlanData::PlanData::forceEvent,
                               this,
                               [this](const QString& ActionID, std::shared_ptr<QObject>& EventArgs) {
                                   if (ActionID != u"CurrOutlineChange"_s)
                                       return;
                                   // An argument of another type casts to null, which
                                   // followOutline accepts: no outline is followed then, and its
                                   // id counts as empty.
                                   followOutline(std::dynamic_pointer_cast<WXN8_PlanData::PlanOutline>(EventArgs));
                                   LoadTaskWizard();
                                   selectShownItem();
                               });
    followOutline(m_plan->Outline());
    LoadTaskWizard();
}

void Navigator_Wizard::selectShownItem()
{
    // The new tree starts without a current task: the item the page view still shows becomes it.
    QObject* page = nullptr;
    // pageView raises an error when the application has no page view; there is simply nothing to
    // select then.
    try {
        page = pageView(m_app.application());
    } catch (const com::ComError&) {
        return;
    }
    const QString shown = shownItem(page);
    if (!shown.isEmpty())
        SelectItem(shown);
}

void Navigator_Wizard::followOutline(const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline)
{
    disconnect(m_outlineConnection);
    m_planOutline = outline;
    if (m_planOutline) {
        // A refresh updates the items of the tree already loaded; only LoadTaskWizard reads the
        // tree from the template again.
        m_outlineConnection = connect(m_planOutline.get(), &WXN8_PlanData::PlanOutline::afterRefresh, this, [this] {
            if (m_outline)
                m_outline->RefreshItems();
        });
    }
}

XmlNode Navigator_Wizard::taskTreeElement() const
{
    const auto resource = m_app.templ()->Resources(u"taskwizard"_s);
    const XmlNode root = resource ? resource->DomDocument().documentElement() : XmlNode();
    // A root with any other name is itself the one tree, used whatever the outline; below a
    // "wizards" root the first "wizard" child with the outline's id is taken.
    if (!root.isNull() && root.nodeName() != u"wizards"_s)
        return root;
    // The tree of the current outline, compared as text rather than put into a query.
    const QString outlineId = m_planOutline ? m_planOutline->ID() : QString();
    for (XmlNode child = root.isNull() ? XmlNode() : root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() == u"wizard"_s && child.attribute(u"id"_s) == outlineId)
            return child;
    }
    return {};
}

void Navigator_Wizard::LoadTaskWizard()
{
    if (!m_outline)
        return;
    const auto tree = TaskWizardParts::newTree();
    if (!tree)
        return;
    m_wizard = tree;
    connect(tree.get(), &ITaskTree::Execute, this, &Navigator_Wizard::execute);
    // The control gets the tree while it is still unfilled, so statuses and items are refreshed
    // only after Deserialize.
    m_outline->setWizard(tree);
    XmlNode element = taskTreeElement();
    // Declared outside the branch so that the document is still there when Deserialize reads its
    // element.
    XmlDocument empty;
    if (element.isNull()) {
        // A template without tasks for this outline gets an empty tree.
        element = empty.appendChild(empty.createElement(u"wizard"_s));
    }
    tree->Deserialize(element);
    m_outline->InitStatus();
    m_outline->RefreshItems();
}

void Navigator_Wizard::updateStatus(const QString& StepID, bool Complete)
{
    // Finished is stored as -1 and unfinished as 0; GetStatus reads any value but 0 as finished.
    const qint32 state = Complete ? -1 : 0;
    AppCalls::log(u"Wizard.UpdateStatus\t"_s + StepID + u'\t' + QString::number(state));
    const auto statuses = m_app.planStore()->TaskStatuses();
    if (!statuses)
        com::raise(com::ComError::ObjectVariableNotSet);
    statuses->Add(StepID, WXN8_PlanData::TaskStatusEnum(state));
}

void Navigator_Wizard::showItem(const QString& ID, bool& Cancel)
{
    // A selection made by SelectItem comes from the page view, so showing it there again would
    // send the request round in a circle.
    if (m_selecting)
        return;
    AppCalls::log(u"WizardClick\t"_s + ID);
    QScopedValueRollback showing(m_showing, true);
    // The answer is reversed: ShowItem returning false sets Cancel.
    Cancel = !com::CBool(callHelper(m_app.application(), u"ShowItem"_s, {ID, false}));
}

void Navigator_Wizard::execute(const XmlNode& SourceXML, XmlNode& ResultXML)
{
    ResultXML = m_app.doAction(SourceXML);
}

void Navigator_Wizard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_outline)
        m_outline->setGeometry(0, 0, width(), height());
}

} // namespace WXN8_App::Navigator
