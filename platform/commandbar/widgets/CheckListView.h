#pragma once

#include <QtWidgets/QListWidget>

#include <memory>
#include <vector>

namespace platform::commandbar {

class CommandBar;
class ImageList;
class Item;

/**
 * A check list: one row per item standing on the bar, with a check box. Ticking a row is a click on its item
 * (the bar flips the check mark); the row the user moves to becomes the bar's current item and raises its
 * selection. Hidden items have hidden rows.
 */
class CheckListView : public QListWidget
{
    Q_OBJECT

public:
    /** `images` may be nullptr and must outlive the view. */
    CheckListView(CommandBar* bar, const ImageList* images, QWidget* parent = nullptr);
    ~CheckListView() override;

    CommandBar* bar() const { return m_bar; }
    /** The row of the item of that key, -1 when none. */
    int rowOf(const QString& key) const;

private:
    /** Lists the bar's items again, leaving out `leaving` (an item being removed). */
    void rebuild(const Item* leaving = nullptr);
    void syncRow(int row);
    void showCurrent();

    CommandBar* m_bar;
    const ImageList* m_images;
    std::vector<std::shared_ptr<Item>> m_rows;
    int m_syncing = 0;
};

} // namespace platform::commandbar
