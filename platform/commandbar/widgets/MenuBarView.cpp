/*
 * Shows a bar as a menu bar, with progress bars and drop-down buttons in a corner widget at the
 * right. BarBinder builds the entries and offers them to place(), which either puts a widget in
 * the corner or leaves the item to the binder. Lookups by key go from the bar's item to whatever
 * the binder holds for it, and changes to corner items lead to relayoutCorner().
 */
#include "platform/commandbar/widgets/MenuBarView.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/BarBinder.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>

namespace platform::commandbar {

MenuBarView::MenuBarView(CommandBar* bar, const ImageList* images, QWidget* parent)
    : QMenuBar(parent), m_bar(bar), m_binder(new BarBinder(bar, &bar->items(), images, this)),
      m_corner(new QWidget(this)), m_cornerLayout(new QHBoxLayout(m_corner))
{
    setObjectName(bar->name());
    m_cornerLayout->setContentsMargins(2, 0, 2, 0);
    m_cornerLayout->setSpacing(4);
    setCornerWidget(m_corner, Qt::TopRightCorner);
    m_binder->setPlacer([this](Item* item, QAction*, QAction** placed) { return place(item, placed); });
    m_binder->build();
    // The bar lays its corner out only when resized: do it when what sits there changes.
    const auto onCorner = [this](Item* item) {
        // Sub-items and plain menu entries do not affect the corner, so only top-level items with
        // a widget count.
        if (!item->parentItem() && m_binder->widget(item))
            relayoutCorner();
    };
    connect(bar, &CommandBar::itemChanged, this, onCorner);
    connect(bar, &CommandBar::itemInserted, this, onCorner);
    connect(bar, &CommandBar::itemAboutToBeRemoved, this, [this](Item* item) {
        // The signal comes while the item is still there, so the layout is queued until control is
        // back in the event loop and the removal is done.
        if (!item->parentItem())
            QMetaObject::invokeMethod(this, &MenuBarView::relayoutCorner, Qt::QueuedConnection);
    });
    if (!bar->isVisible())
        hide();
    connect(bar, &CommandBar::visibilityChanged, this, &QWidget::setVisible);
}

MenuBarView::~MenuBarView() = default;

QAction* MenuBarView::actionOf(const QString& key) const
{
    return m_binder->action(m_bar->find(key));
}

QMenu* MenuBarView::menuOf(const QString& key) const
{
    return m_binder->menu(m_bar->find(key));
}

QProgressBar* MenuBarView::progressOf(const QString& key) const
{
    return qobject_cast<QProgressBar*>(m_binder->widget(m_bar->find(key)));
}

bool MenuBarView::place(Item* item, QAction** placed)
{
    *placed = nullptr;
    QWidget* widget = nullptr;
    switch (item->kind()) {
    case ItemKind::Gap:
        // Handled with nothing placed: `placed` stays nullptr and the binder makes no entry of its
        // own.
        return true;
    case ItemKind::Progress: {
        auto* progress = new QProgressBar(m_corner);
        progress->setRange(0, 100);
        widget = progress;
        break;
    }
    case ItemKind::DropDownButton: {
        auto* button = new QToolButton(m_corner);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        // The menu belongs to the bar, not to its button: the button follows the menu's action, so a menu inside
        // the button would stay disabled with it once the window had been disabled for a while.
        QMenu* menu = m_binder->createMenu(item, this);
        // The button takes its text, icon and menu from this action, so it needs no updates of its
        // own.
        button->setDefaultAction(menu->menuAction());
        *placed = menu->menuAction();
        widget = button;
        break;
    }
    default:
        return false;
    }
    widget->setObjectName(item->key());
    // Corner items keep their order among themselves.
    int slot = 0;
    // The slot is the number of items before this one that already have a widget. With a menu, a
    // progress item, a gap and then a button, the button gets slot 1.
    for (const auto& other : m_bar->items().items()) {
        if (other.get() == item)
            break;
        if (m_binder->widget(other.get()))
            ++slot;
    }
    m_cornerLayout->insertWidget(slot, widget);
    m_binder->attachWidget(item, widget, true);
    return true;
}

void MenuBarView::relayoutCorner()
{
    // The corner must have its new size first, because the menu bar places it by that size.
    m_corner->adjustSize();
    // Old and new size are equal: the event only makes QMenuBar run its corner layout again.
    QResizeEvent event(size(), size());
    QMenuBar::resizeEvent(&event);
}

} // namespace platform::commandbar
