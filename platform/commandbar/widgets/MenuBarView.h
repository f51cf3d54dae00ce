#pragma once

#include <QtWidgets/QMenuBar>

class QHBoxLayout;
class QProgressBar;

namespace platform::commandbar {

class BarBinder;
class CommandBar;
class ImageList;

/**
 * A menu strip shown as a menu bar: menus open their sub-items and commands standing on the strip run at once.
 * Progress items and drop-down buttons (which show picture and caption) sit at the right end, in their order;
 * a gap takes no room of its own.
 */
class MenuBarView : public QMenuBar
{
    Q_OBJECT

public:
    /** `images` may be nullptr; the bar and the images must outlive the view. */
    MenuBarView(CommandBar* bar, const ImageList* images, QWidget* parent = nullptr);
    ~MenuBarView() override;

    CommandBar* bar() const { return m_bar; }
    /** The action of the item of that key, nullptr when it has none here. */
    QAction* actionOf(const QString& key) const;
    QMenu* menuOf(const QString& key) const;
    QProgressBar* progressOf(const QString& key) const;

private:
    bool place(class Item* item, QAction** placed);
    void relayoutCorner();

    CommandBar* m_bar;
    BarBinder* m_binder;
    QWidget* m_corner;
    QHBoxLayout* m_cornerLayout;
};

} // namespace platform::commandbar
