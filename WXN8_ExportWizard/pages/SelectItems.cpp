/*
 * Lets the user export everything or just the nodes ticked in an outline. The outline takes its
 * locale and help file from ExportTexts in the constructor, so those must be in place before the
 * page is created; Init then gives it the plan and the filters. Touching the tree switches the
 * choice to the selected items, and SelectedItems combines that choice with the ticks.
 */
#include "WXN8_ExportWizard/pages/SelectItems.h"

#include "WXN8_ExportWizard/ExportTexts.h"

#include "WXN8_Outline/Outline.h"
#include "platform/com/ClassRegistry.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

WXN8_REGISTER_CLASS("WXN8_ExportWizard.SelectItems", SelectItems);

SelectItems::SelectItems(QWidget* parent)
    : QWidget(parent), m_all(new QRadioButton(ExportTexts::text(u"selectitems"_s, u"optall"_s), this)),
      m_selected(new QRadioButton(ExportTexts::text(u"selectitems"_s, u"optselected"_s), this)),
      m_outline(new WXN8_Outline::Outline(this))
{
    m_all->setObjectName(u"optAll"_s);
    m_selected->setObjectName(u"optSelected"_s);
    m_outline->setObjectName(u"Outline"_s);
    m_all->setChecked(true);
    m_outline->Init(ExportTexts::locale(), ExportTexts::helpFile());
    m_outline->setCheckboxes(true);
    m_outline->setAutoCheck(true);
    // Any press in the tree means the user picks items.
    connect(m_outline, &WXN8_Outline::Outline::mouseDown, this, [this](qint16&, qint16&, float&, float&) {
        m_selected->setChecked(true);
    });
    // Also catches ticks made without the mouse, such as from the keyboard. Checking this button
    // clears m_all, since the two exclude each other.
    connect(m_outline, &WXN8_Outline::Outline::itemCheck, this, [this](const QString&, bool&) {
        m_selected->setChecked(true);
    });
    resize(320, 240);
}

void SelectItems::Init(WXN8_PlanData::PlanData* Plandata,
                       const std::shared_ptr<WXN8_Template::ItemTypeRules>& Rules,
                       const QSet<qint32>& ExcludedTypes,
                       bool AllowOtherTables,
                       bool AllowOtherCharts)
{
    m_outline->setPlandata(Plandata);
    m_outline->setRules(Rules);
    m_outline->AllowOtherTables = AllowOtherTables;
    m_outline->AllowOtherCharts = AllowOtherCharts;
    m_outline->ExcludedTypes() = ExcludedTypes;
    // Comes after the plan, rules and filters, so that the tree is built with them; the nodes must
    // exist before ExpandAll can open them.
    m_outline->Update();
    m_outline->ExpandAll();
}

std::optional<QStringList> SelectItems::SelectedItems() const
{
    // No value means the whole plan, even if ticks remain in the tree. An empty list is a
    // different answer: selected items were chosen but none is ticked. Callers must keep the two
    // apart.
    if (!m_selected->isChecked())
        return std::nullopt;
    return m_outline->CheckedItems();
}

void SelectItems::setSelectedItems(const QStringList& keys)
{
    // Sets the ticks without touching the radio buttons itself; m_selected changes here only if
    // the outline reports the ticks through itemCheck.
    m_outline->setCheckedItems(keys);
}

void SelectItems::setAllCaption(const QString& caption)
{
    m_all->setText(caption);
}

void SelectItems::resizeEvent(QResizeEvent* event)
{
    const int width = event->size().width();
    m_all->setGeometry(0, 0, width, 20);
    m_selected->setGeometry(0, 24, width, 20);
    // The tree gets what is left below the two buttons, 192 pixels on a page 240 high, and never a
    // negative height.
    m_outline->setGeometry(0, 48, width, qMax(0, event->size().height() - 48));
}

} // namespace WXN8_ExportWizard
