#include "platform/commandbar/widgets/MenuBarView.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/BarBinder.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>

namespace platform::commandbar {

MenuBarView::MenuBarView(CommandBar* bar, const ImageList* images, QWidget* parent)
    : QMenuBar(parent), m_bar(bar), m_binder(new BarBinder(bar, &bar->items(), images, this)),
      m_corner(new QWidget(this)), m_cornerLayout(new QHBoxLayout(m_corner))
{
    setObjectName(bar->name());
    m_cornerLayout->setContentsMargins(2, 1, 2, 1);
    setCornerWidget(m_corner, Qt::TopRightCorner);
    m_binder->setPlacer([this](Item* item, QAction*, QAction** placed) {
        if (item->kind() == ItemKind::Gap) {
            *placed = nullptr;
            return true;
        }
        if (item->kind() != ItemKind::Progress)
            return false;
        auto* progress = new QProgressBar(m_corner);
        progress->setRange(0, 100);
        progress->setTextVisible(true);
        // Progress items keep their order among themselves.
        int slot = 0;
        for (const auto& other : m_bar->items().items()) {
            if (other.get() == item)
                break;
            if (m_binder->widget(other.get()))
                ++slot;
        }
        m_cornerLayout->insertWidget(slot, progress);
        m_binder->attachWidget(item, progress);
        *placed = nullptr;
        return true;
    });
    m_binder->build();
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

} // namespace platform::commandbar
