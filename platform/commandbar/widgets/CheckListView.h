#pragma once

#include <QtWidgets/QListWidget>

namespace platform::commandbar {

class BarRows;
class CommandBar;
class ImageList;

/**
 * A check list: one row per item standing on the bar, with a check box. Ticking a row is a click on its item
 * (the bar flips the check mark); the row the user moves to becomes the bar's current item and raises its
 * selection. Hidden items have hidden rows.
 */
class CheckListView : public QListWidget
{
    Q_OBJECT

public:
    /** `images` may be nullptr; the bar and the images must outlive the view. */
    CheckListView(CommandBar* bar, const ImageList* images, QWidget* parent = nullptr);
    ~CheckListView() override;

    CommandBar* bar() const { return m_bar; }
    /** The row of the item of that key, -1 when none. */
    int rowOf(const QString& key) const;

private:
    void rebuild();
    void syncRow(int row);
    void showCurrent();

    CommandBar* m_bar;
    const ImageList* m_images;
    BarRows* m_rows = nullptr;
    int m_syncing = 0;
};

} // namespace platform::commandbar
