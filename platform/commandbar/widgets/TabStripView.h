#pragma once

#include <QtWidgets/QTabBar>

namespace platform::commandbar {

class BarRows;
class CommandBar;
class ImageList;

/**
 * A tab strip: one tab per item standing on the bar, with its caption, picture, tool tip, enabled state and
 * visibility. A tab the user picks becomes the bar's current item and raises its selection; the bar's current
 * item set by program shows as the current tab without an event.
 */
class TabStripView : public QTabBar
{
    Q_OBJECT

public:
    /** `images` may be nullptr; the bar and the images must outlive the view. */
    TabStripView(CommandBar* bar, const ImageList* images, QWidget* parent = nullptr);
    ~TabStripView() override;

    CommandBar* bar() const { return m_bar; }
    /** The tab index of the item of that key, -1 when none. */
    int tabOf(const QString& key) const;

private:
    void rebuild();
    void syncTab(int index);
    void showCurrent();

    CommandBar* m_bar;
    const ImageList* m_images;
    BarRows* m_rows = nullptr;
    int m_syncing = 0;
};

} // namespace platform::commandbar
