/*
 * Shows a plan's outline with check boxes beside a column of buttons that check, uncheck, expand
 * or collapse everything. Init has to load a plan before setSelectedItems restores a choice, which
 * is the order the wizard follows. The outline control holds the check marks, and SelectedItems
 * reads them from there.
 */
#include "Wxn8_WordWizards/stepSelectItems.h"

#include "Wxn8_WordWizards/WordWizardsLibrary.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_WordApp/SimpleOutline.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Wxn8_WordWizards {

namespace {

constexpr int kButtonWidth = 96;

/** The edition the plan was made with, as the plan records it; empty when it does not. */
QString editionOf(WXN8_PlanData::PlanData* plan)
{
    QString id;
    try {
        // The plan must not be null here, which Init makes sure of. A missing setting and a failed
        // lookup both leave the id empty.
        if (const auto setting = plan->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan, u"TemplateID"_s))
            id = setting->Value().toString();
    } catch (const std::exception&) {
    }
    return id;
}

} // namespace

stepSelectItems::stepSelectItems(QWidget* parent)
    : QWidget(parent), m_outline(new WXN8_WordApp::SimpleOutline(this)), m_buttons(new QWidget(this))
{
    setObjectName(u"stepSelectItems"_s);
    m_outline->setObjectName(u"Outline1"_s);
    m_outline->outline()->setCheckboxes(true);
    auto* column = new QVBoxLayout(m_buttons);
    column->setContentsMargins(0, 0, 0, 0);
    // Pairs each caption id with the outline method its button runs, so another command needs only
    // another row.
    const struct
    {
        const char16_t* text;
        void (WXN8_Outline::Outline::*action)();
    } buttons[] = {{u"selectall", &WXN8_Outline::Outline::CheckAll},
                   {u"unselectall", &WXN8_Outline::Outline::UncheckAll},
                   {u"expandall", &WXN8_Outline::Outline::ExpandAll},
                   {u"collapseall", &WXN8_Outline::Outline::CollapseAll}};
    int index = 0;
    for (const auto& entry : buttons) {
        auto* button = new QPushButton(resourceText(QString::fromUtf16(entry.text)), m_buttons);
        button->setObjectName(u"Command1(%1)"_s.arg(index++));
        // Keeps Enter in the dialog from pressing one of these buttons, which QDialog would
        // otherwise make its default.
        button->setAutoDefault(false);
        // The action is copied into the lambda because the table is gone once the constructor
        // returns.
        connect(
            button, &QPushButton::clicked, this, [this, action = entry.action] { (m_outline->outline()->*action)(); });
        column->addWidget(button);
    }
    column->addStretch();
}

void stepSelectItems::Init(WXN8_PlanData::PlanData* oPlandata, const QString& sEditionID)
{
    try {
        // Without an edition named, the plan's own edition is shown; "vztenu" is the last resort.
        QString edition = sEditionID;
        if (edition.isEmpty() && oPlandata)
            edition = editionOf(oPlandata);
        m_outline->Init(edition.isEmpty() ? u"vztenu"_s : edition, oPlandata);
        // Reached only if the outline's Init did not throw, since both calls share one try block.
        if (oPlandata)
            oPlandata->Outline()->Refresh();
    } catch (const std::exception&) {
    }
}

QStringList stepSelectItems::SelectedItems() const
{
    return m_outline->outline()->CheckedItems();
}

void stepSelectItems::setSelectedItems(const QStringList& ids)
{
    m_outline->outline()->setCheckedItems(ids);
}

void stepSelectItems::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The buttons keep a fixed width at the right edge and the outline gets the rest, less a gap
    // of 8. At a width of 400, the outline ends at 296 and the buttons begin at 304.
    m_buttons->setGeometry(width() - kButtonWidth, 0, kButtonWidth, height());
    m_outline->setGeometry(0, 0, width() - kButtonWidth - 8, height());
}

} // namespace Wxn8_WordWizards
