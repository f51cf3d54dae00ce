/*
 * Shows a bar's items as tabs and passes the user's choice of tab to the bar. BarRows calls
 * rebuild(), syncTab() and showCurrent() when the bar changes; currentChanged goes the other way,
 * to select(). While m_syncing is above zero, a change of the current tab is our own doing and is
 * not passed on.
 */
#include "platform/commandbar/widgets/TabStripView.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/BarBinder.h"
#include "platform/commandbar/widgets/BarRows.h"
#include "platform/commandbar/widgets/ImageList.h"

namespace platform::commandbar {

TabStripView::TabStripView(CommandBar* bar, const ImageList* images, QWidget* parent)
    : QTabBar(parent), m_bar(bar), m_images(images)
{
    setObjectName(bar->name());
    m_rows =
        new BarRows(bar, {[this] { rebuild(); }, [this](int row) { syncTab(row); }, [this] { showCurrent(); }}, this);
    m_rows->reload();
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        Item* item = m_rows->at(index);
        if (m_syncing || !item)
            return;
        BarBinder::guarded([&] { m_bar->select(item); });
        // Goes back to the bar's current item, in case the selection ended on another one than the
        // tab picked.
        showCurrent();
    });
    if (!bar->isVisible())
        hide();
    connect(bar, &CommandBar::visibilityChanged, this, &QWidget::setVisible);
}

TabStripView::~TabStripView() = default;

int TabStripView::tabOf(const QString& key) const
{
    return m_rows->rowOf(key);
}

void TabStripView::rebuild()
{
    ++m_syncing;
    // Removing and adding tabs moves the current index, which would select items on the bar if
    // m_syncing were not raised.
    while (count() > 0)
        removeTab(count() - 1);
    for (size_t i = 0; i < m_rows->rows().size(); ++i) {
        addTab(QString());
        syncTab(count() - 1);
    }
    --m_syncing;
}

void TabStripView::syncTab(int index)
{
    const Item* item = m_rows->at(index);
    setTabText(index, item->caption());
    setTabIcon(index, m_images ? m_images->icon(item->imageKey()) : QIcon());
    setTabToolTip(index, item->toolTip());
    setTabEnabled(index, item->isEnabled());
    setTabVisible(index, item->isShown());
}

void TabStripView::showCurrent()
{
    const int index = m_rows->rowOf(m_bar->currentItem());
    ++m_syncing;
    // With no current item among the rows the strip keeps the tab it has.
    if (index >= 0)
        setCurrentIndex(index);
    --m_syncing;
}

} // namespace platform::commandbar
