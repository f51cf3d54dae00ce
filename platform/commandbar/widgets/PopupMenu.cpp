#include "platform/commandbar/widgets/PopupMenu.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/BarBinder.h"

namespace platform::commandbar {

PopupMenu::PopupMenu(CommandBar* bar, Item* owner, const ImageList* images, QWidget* parent)
    : QMenu(parent), m_bar(bar), m_owner(owner ? owner->shared_from_this() : nullptr),
      m_binder(new BarBinder(bar, owner ? &owner->subItems() : &bar->items(), images, this))
{
    setObjectName(owner ? owner->key() : bar->name());
    // A band's entries keep their shortcuts while the menu is closed, in the window it pops up over. An item's
    // entries have theirs from the view of their bar already.
    m_binder->setShortcutHost(owner ? nullptr : parent);
    m_binder->build();
    connect(m_binder, &BarBinder::itemTriggered, this, [this](Item* item) { m_chosen = item->shared_from_this(); });
    if (owner) {
        connect(this, &QMenu::aboutToShow, this, [this] { BarBinder::guarded([&] { m_bar->open(m_owner.get()); }); });
        connect(this, &QMenu::aboutToHide, this, [this] { BarBinder::guarded([&] { m_bar->close(m_owner.get()); }); });
    }
}

PopupMenu::~PopupMenu() = default;

QString PopupMenu::popupAt(const QPoint& globalPos)
{
    m_chosen.reset();
    exec(globalPos);
    return m_chosen ? m_chosen->key() : QString();
}

QAction* PopupMenu::actionOf(const QString& key) const
{
    return m_binder->action(m_bar->find(key));
}

} // namespace platform::commandbar
