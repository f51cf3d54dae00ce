#include "platform/commandbar/widgets/TabStripView.h"
#include "platform/commandbar/CaptionText.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/BarBinder.h"
#include "platform/commandbar/widgets/ImageList.h"

#include "platform/com/KeyedCollection.h"

namespace platform::commandbar {

TabStripView::TabStripView(CommandBar* bar, const ImageList* images, QWidget* parent)
    : QTabBar(parent), m_bar(bar), m_images(images)
{
    setObjectName(bar->name());
    rebuild();
    connect(bar, &CommandBar::itemInserted, this, [this](Item* item) {
        if (!item->parentItem())
            rebuild();
    });
    connect(bar, &CommandBar::itemAboutToBeRemoved, this, [this](Item* item) {
        if (!item->parentItem())
            rebuild(item);
    });
    connect(bar, &CommandBar::itemChanged, this, [this](Item* item) {
        for (int i = 0; i < int(m_tabs.size()); ++i) {
            if (m_tabs[size_t(i)].get() == item)
                syncTab(i);
        }
    });
    connect(bar, &CommandBar::currentItemChanged, this, &TabStripView::showCurrent);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (m_syncing || index < 0 || index >= int(m_tabs.size()))
            return;
        Item* item = m_tabs[size_t(index)].get();
        BarBinder::guarded([&] { m_bar->select(item); });
        showCurrent();
    });
    if (!bar->isVisible())
        hide();
    connect(bar, &CommandBar::visibilityChanged, this, &QWidget::setVisible);
}

TabStripView::~TabStripView() = default;

int TabStripView::tabOf(const QString& key) const
{
    const QString folded = com::foldKey(key);
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        if (!m_tabs[size_t(i)]->isDetached() && com::foldKey(m_tabs[size_t(i)]->key()) == folded)
            return i;
    }
    return -1;
}

void TabStripView::rebuild(const Item* leaving)
{
    ++m_syncing;
    while (count() > 0)
        removeTab(count() - 1);
    m_tabs.clear();
    for (const auto& item : m_bar->items().items()) {
        if (item.get() == leaving)
            continue;
        m_tabs.push_back(item);
        addTab(QString());
        syncTab(count() - 1);
    }
    --m_syncing;
    showCurrent();
}

void TabStripView::syncTab(int index)
{
    const Item* item = m_tabs[size_t(index)].get();
    setTabText(index, item->caption());
    setTabIcon(index, m_images ? m_images->icon(item->imageKey()) : QIcon());
    setTabToolTip(index, item->toolTip());
    setTabEnabled(index, item->isEnabled());
    setTabVisible(index, item->isShown());
}

void TabStripView::showCurrent()
{
    ++m_syncing;
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        if (m_tabs[size_t(i)].get() == m_bar->currentItem())
            setCurrentIndex(i);
    }
    --m_syncing;
}

} // namespace platform::commandbar
