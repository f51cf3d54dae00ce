#pragma once

#include <QtWidgets/QToolBar>

namespace platform::commandbar {

class BarBinder;
class CommandBar;
class ImageList;

/**
 * A bar shown as a tool bar: buttons and toggle buttons, drop-down buttons with their menus, edit boxes and
 * drop-down lists, labels, progress items and gaps. An item's size, when set, is its width in pixels. How the
 * buttons show image and caption is the tool bar's own setting (setToolButtonStyle, setIconSize).
 */
class ToolBarView : public QToolBar
{
    Q_OBJECT

public:
    /** `images` may be nullptr; the bar and the images must outlive the view. */
    ToolBarView(CommandBar* bar, const ImageList* images, QWidget* parent = nullptr);
    ~ToolBarView() override;

    CommandBar* bar() const { return m_bar; }
    /** The action of the item of that key, nullptr when it has none here. */
    QAction* actionOf(const QString& key) const;
    /** The widget that shows the item of that key: its button, box, label or progress bar. */
    QWidget* widgetOf(const QString& key) const;

private:
    bool place(class Item* item, QAction* before, QAction** placed);
    void decorate(class Item* item, QAction* action);

    CommandBar* m_bar;
    BarBinder* m_binder;
};

} // namespace platform::commandbar
