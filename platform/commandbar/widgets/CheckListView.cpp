/*
 * Shows a bar's items as checkable list rows and turns the user's ticks and moves into calls on
 * the bar. BarRows drives the view through rebuild(), syncRow() and showCurrent(), while the
 * list's own signals lead to click() and select(). Both directions share m_syncing: while it is
 * above zero, signals raised by our own updates are not taken for user input.
 */
#include "platform/commandbar/widgets/CheckListView.h"
#include "platform/commandbar/CaptionText.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/BarBinder.h"
#include "platform/commandbar/widgets/BarRows.h"
#include "platform/commandbar/widgets/ImageList.h"

namespace platform::commandbar {

CheckListView::CheckListView(CommandBar* bar, const ImageList* images, QWidget* parent)
    : QListWidget(parent), m_bar(bar), m_images(images)
{
    setObjectName(bar->name());
    // The pointer has to be set before reload() runs, since the reset callback enters rebuild(),
    // which reads m_rows.
    m_rows =
        new BarRows(bar, {[this] { rebuild(); }, [this](int row) { syncRow(row); }, [this] { showCurrent(); }}, this);
    m_rows->reload();
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* rowItem) {
        const int row = this->row(rowItem);
        Item* item = m_rows->at(row);
        if (m_syncing || !item)
            return;
        // Handlers of the click may take the item off the bar; this reference keeps it alive for
        // the rowOf() check below.
        const std::shared_ptr<Item> keep = item->shared_from_this();
        if ((rowItem->checkState() == Qt::Checked) != item->isChecked())
            BarBinder::guarded([&] { m_bar->click(item); });
        // The row is written again only if the item still stands there; this puts the check box
        // back when the click left the item's state as it was.
        if (m_rows->rowOf(item) == row)
            syncRow(row);
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        Item* item = m_rows->at(row);
        if (!m_syncing && item)
            BarBinder::guarded([&] { m_bar->select(item); });
    });
    if (!bar->isVisible())
        hide();
    connect(bar, &CommandBar::visibilityChanged, this, &QWidget::setVisible);
}

CheckListView::~CheckListView() = default;

int CheckListView::rowOf(const QString& key) const
{
    return m_rows->rowOf(key);
}

void CheckListView::rebuild()
{
    // A counter, not a flag, because syncRow() nests inside: it goes 1, 2, 1 and back to 0 only at
    // the end.
    ++m_syncing;
    clear();
    for (size_t i = 0; i < m_rows->rows().size(); ++i) {
        new QListWidgetItem(this);
        syncRow(count() - 1);
    }
    --m_syncing;
}

void CheckListView::syncRow(int row)
{
    ++m_syncing;
    const Item* item = m_rows->at(row);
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
    const int row = m_rows->rowOf(m_bar->currentItem());
    ++m_syncing;
    if (row >= 0)
        setCurrentRow(row);
    --m_syncing;
}

} // namespace platform::commandbar
