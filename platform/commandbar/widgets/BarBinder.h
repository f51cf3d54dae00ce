#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>

class QAction;
class QEvent;
class QMenu;
class QShortcut;
class QWidget;

namespace platform::commandbar {

class CommandBar;
class ImageList;
class Item;
class ItemCollection;

/**
 * Keeps the actions and widgets of one container (a menu bar, a tool bar, a popup menu) in step with the items
 * of a bar: creates them, updates them on every change, removes them with their items, and hands what the user
 * does back to the bar. Errors raised by handlers stop at the binder and never reach Qt.
 */
class BarBinder : public QObject
{
    Q_OBJECT

public:
    /** Places an item standing directly in the container when the plain action does not fit. Answers false to
     * take the plain action, true when it placed the item itself (`placed` is then its action or nullptr). */
    using Placer = std::function<bool(Item* item, QAction* before, QAction** placed)>;
    /** Runs after every update of an item standing directly in the container. */
    using Decorator = std::function<void(Item* item, QAction* action)>;

    /** `root` is the bar's own items or the sub-items of one item; `images` may be nullptr. */
    BarBinder(CommandBar* bar, ItemCollection* root, const ImageList* images, QWidget* container);
    ~BarBinder() override;

    void setPlacer(Placer placer) { m_placer = std::move(placer); }
    void setDecorator(Decorator decorator) { m_decorator = std::move(decorator); }
    /** The widget whose window the items' shortcuts work in; the container unless set. */
    void setShortcutHost(QWidget* host) { m_shortcutHost = host; }
    /** Creates what the items of the root collection need; call once, after the placer is set. */
    void build();

    CommandBar* bar() const { return m_bar; }
    QAction* action(const Item* item) const;
    QMenu* menu(const Item* item) const;
    QWidget* widget(const Item* item) const;
    Item* itemOf(const QAction* action) const;
    /** A widget that shows the item (a box, a progress bar, a label, a gap, a button); the binder keeps it in
     * step and reports what the user does in it. With `ownVisibility` the widget itself shows and hides with the
     * item, else the item's action does that. */
    void attachWidget(Item* item, QWidget* widget, bool ownVisibility = false);
    /** The menu of an item's sub-items, for a placer that shows it in a widget of its own. */
    QMenu* createMenu(Item* item, QWidget* parent);

    /** Runs a bar call made for the user, keeping handlers' errors out of Qt. */
    static void guarded(const std::function<void()>& call);

protected:
    /** Keys, focus and leaving in the boxes reach the bar. */
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /** The user chose an item; raised just before the bar's click. */
    void itemTriggered(platform::commandbar::Item* item);

private:
    bool isMine(const Item* item) const;
    QWidget* containerOf(const Item* item) const;
    QAction* actionAfter(const Item* item) const;
    void insert(Item* item);
    void create(Item* item, QWidget* container, QAction* before);
    QMenu* makeMenu(Item* item, QWidget* parent);
    void drop(Item* item);
    void forget(const Item* item);
    void sync(Item* item);
    void syncShortcut(Item* item, QAction* action);
    void syncWidget(Item* item, QWidget* widget, bool ownVisibility);
    /** Fills a box's combo box with its shown entries. */
    void syncBoxEntries(Item* box);
    /** An entry inserted into a box or about to leave it: its row comes or goes. */
    void syncBoxEntry(Item* entry, bool inserted);
    void changed(Item* item, const QString& property);
    void triggered(Item* item);

    CommandBar* m_bar;
    ItemCollection* m_root;
    const ImageList* m_images;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_shortcutHost;
    Placer m_placer;
    Decorator m_decorator;
    QHash<const Item*, QPointer<QAction>> m_actions;
    QHash<const Item*, QPointer<QMenu>> m_menus;
    QHash<const Item*, QPointer<QWidget>> m_widgets;
    QSet<const Item*> m_ownVisibility;
    QHash<const QObject*, Item*> m_boxEditors; // the line edit of a box -> its item
    // Shortcuts live beside the actions, so that entries of a hidden submenu keep theirs.
    QHash<const Item*, QShortcut*> m_shortcuts;
    int m_syncing = 0;
};

} // namespace platform::commandbar
