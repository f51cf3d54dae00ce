#pragma once

#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <vector>

namespace platform::commandbar {

class CommandBar;
class Item;

/**
 * The items standing on a bar as the rows of a list view (tabs, check-list rows), held while they are shown.
 * Tells its view when to list them all again, when one row changed and when to show the bar's current item.
 */
class BarRows : public QObject
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void()> reset;         // list rows() again from scratch
        std::function<void(int row)> change; // one row's item changed
        std::function<void()> showCurrent;   // the bar's current item changed
    };

    /** Follows the bar from now on; the first listing comes with reload(). */
    BarRows(CommandBar* bar, Callbacks callbacks, QObject* parent);

    /** Takes the bar's items again, leaving out `leaving` (an item being removed). */
    void reload(const Item* leaving = nullptr);
    const std::vector<std::shared_ptr<Item>>& rows() const { return m_rows; }
    Item* at(int row) const;
    int rowOf(const Item* item) const;
    /** The row of the item of that key (letter case ignored), -1 when none. */
    int rowOf(const QString& key) const;

private:
    CommandBar* m_bar;
    Callbacks m_callbacks;
    std::vector<std::shared_ptr<Item>> m_rows;
};

} // namespace platform::commandbar
