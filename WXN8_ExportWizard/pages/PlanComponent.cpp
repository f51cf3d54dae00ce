/*
 * Holds a single check box for keeping formulas and exposes it as the property IncludeFormulas.
 * The box itself stores the value, so there is no separate field to keep in step.
 */
#include "WXN8_ExportWizard/pages/PlanComponent.h"

#include "WXN8_ExportWizard/ExportTexts.h"

#include "platform/com/ClassRegistry.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QCheckBox>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

// The registered name is written with a small c, unlike the C++ class; code that asks for the page
// by name depends on this string, not on the class name.
WXN8_REGISTER_CLASS("WXN8_ExportWizard.Plancomponent", PlanComponent);

PlanComponent::PlanComponent(QWidget* parent)
    : QWidget(parent), m_formulas(new QCheckBox(ExportTexts::text(u"plancomponent"_s, u"formulas"_s), this))
{
    m_formulas->setObjectName(u"chkIncludeFormulas"_s);
    resize(320, 240);
}

bool PlanComponent::IncludeFormulas() const
{
    return m_formulas->isChecked();
}

void PlanComponent::setIncludeFormulas(bool include)
{
    m_formulas->setChecked(include);
}

void PlanComponent::resizeEvent(QResizeEvent* event)
{
    m_formulas->setGeometry(0, 0, event->size().width(), 20);
}

} // namespace WXN8_ExportWizard
