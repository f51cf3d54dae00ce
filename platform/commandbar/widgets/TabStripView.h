#pragma once

#include <QtWidgets/QTabBar>

#include <memory>
#include <vector>

namespace platform::commandbar {

class CommandBar;
class ImageList;
class Item;

/**
 * A tab strip: one tab per item standing on the bar, with its caption, picture, tool tip, enabled state and
 * visibility. A tab the user picks becomes the bar's current item and raises its selection; the bar's current
 * item set by program shows as the current tab without an event.
 */
class TabStripView : public QTabBar
{
    Q_OBJECT

public:
    /** `images` may be nullptr and must outlive the view. */
    TabStripView(CommandBar* bar, const ImageList* images, QWidget* parent = nullptr);
    ~TabStripView() override;

    CommandBar* bar() const { return m_bar; }
    /** The tab index of the item of that key, -1 when none. */
    int tabOf(const QString& key) const;

private:
    /** Lists the bar's items again, leaving out `leaving` (an item being removed). */
    void rebuild(const Item* leaving = nullptr);
    void syncTab(int index);
    void showCurrent();

    CommandBar* m_bar;
    const ImageList* m_images;
    std::vector<std::shared_ptr<Item>> m_tabs; // index-aligned with the tabs
    int m_syncing = 0;
};

} // namespace platform::commandbar
