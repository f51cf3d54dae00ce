/*
 * Presents the top-level items of a command bar as numbered rows and tells a view through
 * callbacks when they change. Insertions and removals rebuild the whole list, while a change to an
 * item reports just its row.
 */
#include "platform/commandbar/widgets/BarRows.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include "platform/com/KeyedCollection.h"

namespace platform::commandbar {

BarRows::BarRows(CommandBar* bar, Callbacks callbacks, QObject* parent)
    : QObject(parent), m_bar(bar), m_callbacks(std::move(callbacks))
{
    connect(bar, &CommandBar::itemInserted, this, [this](Item* item) {
        if (!item->parentItem())
            reload();
    });
    connect(bar, &CommandBar::itemAboutToBeRemoved, this, [this](Item* item) {
        if (!item->parentItem())
            reload(item);
    });
    connect(bar, &CommandBar::itemChanged, this, [this](Item* item) {
        const int row = rowOf(item);
        // Nested items have no row and are ignored.
        if (row >= 0)
            m_callbacks.change(row);
    });
    connect(bar, &CommandBar::currentItemChanged, this, [this] { m_callbacks.showCurrent(); });
}

void BarRows::reload(const Item* leaving)
{
    m_rows.clear();
    for (const auto& item : m_bar->items().items()) {
        if (item.get() != leaving)
            m_rows.push_back(item);
    }
    // The rows are complete before the view resets, and the current item is shown after that, once
    // the new rows are known.
    m_callbacks.reset();
    m_callbacks.showCurrent();
}

Item* BarRows::at(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].get() : nullptr;
}

int BarRows::rowOf(const Item* item) const
{
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (m_rows[size_t(row)].get() == item)
            return row;
    }
    return -1;
}

int BarRows::rowOf(const QString& key) const
{
    const QString folded = com::foldKey(key);
    for (int row = 0; row < int(m_rows.size()); ++row) {
        // Both keys are folded before comparing, detached items are passed over, and the first
        // match wins.
        if (!m_rows[size_t(row)]->isDetached() && com::foldKey(m_rows[size_t(row)]->key()) == folded)
            return row;
    }
    return -1;
}

} // namespace platform::commandbar
