#include "platform/commandbar/widgets/CheckListView.h"
#include "platform/commandbar/CaptionText.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/BarBinder.h"
#include "platform/commandbar/widgets/ImageList.h"

#include "platform/com/KeyedCollection.h"

namespace platform::commandbar {

CheckListView::CheckListView(CommandBar* bar, const ImageList* images, QWidget* parent)
    : QListWidget(parent), m_bar(bar), m_images(images)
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
        for (int row = 0; row < int(m_rows.size()); ++row) {
            if (m_rows[size_t(row)].get() == item)
                syncRow(row);
        }
    });
    connect(bar, &CommandBar::currentItemChanged, this, &CheckListView::showCurrent);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* rowItem) {
        const int row = this->row(rowItem);
        if (m_syncing || row < 0 || row >= int(m_rows.size()))
            return;
        const std::shared_ptr<Item> item = m_rows[size_t(row)];
        if ((rowItem->checkState() == Qt::Checked) != item->isChecked())
            BarBinder::guarded([&] { m_bar->click(item.get()); });
        syncRow(row);
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_syncing || row < 0 || row >= int(m_rows.size()))
            return;
        BarBinder::guarded([&] { m_bar->select(m_rows[size_t(row)].get()); });
    });
    if (!bar->isVisible())
        hide();
    connect(bar, &CommandBar::visibilityChanged, this, &QWidget::setVisible);
}

CheckListView::~CheckListView() = default;

int CheckListView::rowOf(const QString& key) const
{
    const QString folded = com::foldKey(key);
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (!m_rows[size_t(row)]->isDetached() && com::foldKey(m_rows[size_t(row)]->key()) == folded)
            return row;
    }
    return -1;
}

void CheckListView::rebuild(const Item* leaving)
{
    ++m_syncing;
    clear();
    m_rows.clear();
    for (const auto& item : m_bar->items().items()) {
        if (item.get() == leaving)
            continue;
        m_rows.push_back(item);
        auto* rowItem = new QListWidgetItem(this);
        rowItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        syncRow(count() - 1);
    }
    --m_syncing;
    showCurrent();
}

void CheckListView::syncRow(int row)
{
    ++m_syncing;
    const Item* item = m_rows[size_t(row)].get();
    QListWidgetItem* rowItem = this->item(row);
    rowItem->setText(captionPlainText(item->caption()));
    rowItem->setIcon(m_images ? m_images->icon(item->imageKey()) : QIcon());
    rowItem->setToolTip(item->toolTip());
    rowItem->setCheckState(item->isChecked() ? Qt::Checked : Qt::Unchecked);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    if (item->isEnabled())
        flags |= Qt::ItemIsEnabled;
    rowItem->setFlags(flags);
    setRowHidden(row, !item->isShown());
    --m_syncing;
}

void CheckListView::showCurrent()
{
    ++m_syncing;
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (m_rows[size_t(row)].get() == m_bar->currentItem())
            setCurrentRow(row);
    }
    --m_syncing;
}

} // namespace platform::commandbar
