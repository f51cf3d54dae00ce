/*
 * Shows a bar as a fixed tool bar. BarBinder walks the items and calls back: place() creates the
 * widget for boxes, labels, progress items and gaps, and decorate() adjusts the tool buttons that
 * QToolBar makes for plain actions. Both callbacks are set before build() so that the first items
 * pass through them too.
 */
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/BarBinder.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace platform::commandbar {

ToolBarView::ToolBarView(CommandBar* bar, const ImageList* images, QWidget* parent)
    : QToolBar(parent), m_bar(bar), m_binder(new BarBinder(bar, &bar->items(), images, this))
{
    setObjectName(bar->name());
    setMovable(false);
    setFloatable(false);
    m_binder->setPlacer([this](Item* item, QAction* before, QAction** placed) { return place(item, before, placed); });
    m_binder->setDecorator([this](Item* item, QAction* action) { decorate(item, action); });
    m_binder->build();
    if (!bar->isVisible())
        hide();
    connect(bar, &CommandBar::visibilityChanged, this, &QWidget::setVisible);
}

ToolBarView::~ToolBarView() = default;

QAction* ToolBarView::actionOf(const QString& key) const
{
    return m_binder->action(m_bar->find(key));
}

QWidget* ToolBarView::widgetOf(const QString& key) const
{
    const Item* item = m_bar->find(key);
    // Items made by place() have a widget of their own; for the others the answer is the button
    // the tool bar made for their action.
    if (QWidget* widget = m_binder->widget(item))
        return widget;
    QAction* action = m_binder->action(item);
    return action ? widgetForAction(action) : nullptr;
}

// Returns false for kinds that need no special widget, which leaves them to the binder as ordinary
// actions.
bool ToolBarView::place(Item* item, QAction* before, QAction** placed)
{
    QWidget* widget = nullptr;
    switch (item->kind()) {
    case ItemKind::EditBox:
        widget = new QLineEdit(this);
        break;
    case ItemKind::DropDownList:
    case ItemKind::FixedList: {
        auto* box = new QComboBox(this);
        // The two list kinds differ only here: a DropDownList accepts typed text, a FixedList does
        // not.
        box->setEditable(item->kind() == ItemKind::DropDownList);
        // Text typed and confirmed with Enter must not become a new entry of the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        widget = box;
        break;
    }
    case ItemKind::Label:
        widget = new QLabel(this);
        break;
    case ItemKind::Progress: {
        auto* progress = new QProgressBar(this);
        progress->setRange(0, 100);
        widget = progress;
        break;
    }
    case ItemKind::Gap:
        widget = new QWidget(this);
        break;
    default:
        return false;
    }
    widget->setObjectName(item->key());
    *placed = insertWidget(before, widget);
    m_binder->attachWidget(item, widget);
    return true;
}

void ToolBarView::decorate(Item* item, QAction* action)
{
    if (!action)
        return;
    // The cast gives nullptr when the action is shown by something other than a tool button, and
    // nothing is adjusted then.
    auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
    if (!button)
        return;
    if (!item->key().isEmpty())
        button->setObjectName(item->key());
    if (m_binder->menu(item))
        button->setPopupMode(QToolButton::InstantPopup);
    // A size of 0 leaves the button its natural width; 23.6 becomes a minimum of 24 pixels.
    if (item->size() > 0)
        button->setMinimumWidth(int(std::lround(item->size())));
}

} // namespace platform::commandbar
