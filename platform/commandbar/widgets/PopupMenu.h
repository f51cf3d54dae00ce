#pragma once

#include <QtWidgets/QMenu>

#include <memory>

namespace platform::commandbar {

class BarBinder;
class CommandBar;
class ImageList;
class Item;

/** A popup band, or the sub-items of one item, shown as a context menu at a point of the screen. */
class PopupMenu : public QMenu
{
    Q_OBJECT

public:
    /**
     * Shows the bar's own items when `owner` is nullptr, else the owner's sub-items. A band's shortcuts work in
     * the window of `parent` (only while the menu shows when there is none); an item's entries leave theirs to
     * the view of the item's bar. The bar must outlive the menu.
     */
    PopupMenu(CommandBar* bar, Item* owner, const ImageList* images, QWidget* parent = nullptr);
    ~PopupMenu() override;

    /**
     * Shows the menu at `globalPos` until the user chooses an entry or dismisses it. The choice runs the bar's
     * click as any other; the answer is the chosen item's key, "" when none was chosen (or it has no key).
     */
    QString popupAt(const QPoint& globalPos);
    /** The item chosen by the last popupAt(), nullptr when none. */
    Item* chosenItem() const { return m_chosen.get(); }
    QAction* actionOf(const QString& key) const;

private:
    CommandBar* m_bar;
    std::shared_ptr<Item> m_owner; // held: the menu shows its sub-items
    BarBinder* m_binder;
    std::shared_ptr<Item> m_chosen;
};

} // namespace platform::commandbar
