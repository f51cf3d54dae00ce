/*
 * Shows a plan in a bare outline tree that follows the plan's outline. Init demands a registered
 * template, passes its locale, help file and rules to the tree and then the plan, and links the
 * tree to the plan outline's refresh signal. That link is replaced at each Init and cut on
 * destruction.
 */
#include "WXN8_WordApp/SimpleOutline.h"

#include "WXN8_WordApp/Outline.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"

#include "platform/com/ComError.h"

#include <QtCore/QEvent>

namespace WXN8_WordApp {

SimpleOutline::SimpleOutline(QWidget* parent) : QWidget(parent), m_tree(new WXN8_Outline::Outline(this))
{
    setObjectName(QStringLiteral("SimpleOutline"));
    m_tree->setObjectName(QStringLiteral("SimpleOutline"));
    m_tree->setCheckboxes(false);
    try {
        WXN8_Template::GlobalTemplates::instance().InitTemplates();
    } catch (const com::ComError&) {
        // An empty registry: Init then fails for every edition.
    }
    m_tree->AllowOtherTables = false;
    m_tree->AllowOtherCharts = false;
    m_tree->treeView()->installEventFilter(this);
}

SimpleOutline::~SimpleOutline()
{
    // The plan outline is shared and may outlive this widget, so the link is cut before the tree
    // is torn down.
    disconnect(m_refreshConnection);
}

void SimpleOutline::SelectItem(const QString& ID, const QString& ParentID)
{
    // Uses the same key form as the larger picker, including the compound key under the appendix.
    m_tree->setSelectedItem(Outline::itemKey(ID, ParentID));
}

void SimpleOutline::Init(const QString& EditionID, WXN8_PlanData::PlanData* Plandata)
{
    const auto templates = WXN8_Template::GlobalTemplates::instance().Templates();
    // There are no built-in rules to fall back on here. The check stands before the first change
    // to the tree, so a failed Init leaves the previous plan on show.
    if (!templates || !templates->contains(EditionID))
        com::raise(com::ComError::InvalidProcedureCall);
    const auto edition = templates->item(EditionID);
    m_tree->Init(edition->Locale(), edition->Helpfile());
    m_tree->setRules(edition->ItemTypeRules());
    m_tree->setPlandata(Plandata);
    // Without this a second Init would leave the old plan's refreshes updating the tree, or update
    // it twice for the same plan.
    disconnect(m_refreshConnection);
    // Holding a share keeps the outline alive as long as the link is in use. A null plan leaves
    // neither outline nor link.
    m_planOutline = Plandata ? Plandata->Outline() : nullptr;
    if (m_planOutline)
        m_refreshConnection =
            connect(m_planOutline.get(), &WXN8_PlanData::PlanOutline::afterRefresh, this, [this] { m_tree->Update(); });
}

bool SimpleOutline::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit myGotFocus();
    else if (event->type() == QEvent::FocusOut)
        emit myLostFocus();
    // The event is only observed; the base class returns false and the tree view goes on to handle
    // it.
    return QWidget::eventFilter(watched, event);
}

void SimpleOutline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(rect());
}

} // namespace WXN8_WordApp
