#pragma once

#include "platform/commandbar/ItemCollection.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform::commandbar {

class Item;

/**
 * A bar of keyed items: a menu strip, a tool bar, a popup band, a tab strip or a check list. The bar holds the
 * state; views show it and report what the user does through click(), open(), close(), select() and the value
 * calls, which raise the events below. Changes made by program raise only itemChanged.
 */
class CommandBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)

public:
    enum class Style { MenuStrip, ToolBar, PopupBand, TabStrip, CheckList };
    Q_ENUM(Style)

    CommandBar(const QString& name, Style style, QObject* parent = nullptr);
    ~CommandBar() override;

    const QString& name() const { return m_name; }
    Style style() const { return m_style; }
    /** The items standing on the bar. */
    ItemCollection& items() { return m_items; }
    const ItemCollection& items() const { return m_items; }
    /** The item of that key at any depth, letter case ignored; nullptr when none. */
    Item* find(const QString& key) const;
    /** As find(), raising InvalidProcedureCall (5) when the key is unknown. */
    Item& item(const QString& key) const;
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    /** The selected tab or check-list entry. */
    Item* currentItem() const { return m_current; }
    void setCurrentItem(Item* item);

    // What the user did, reported by a view.
    /** Runs a click unless the item is disabled, hidden or passive; a toggle button changes its pressed state
     * first, a check-list entry its check mark. Answers whether the click was raised. */
    bool click(Item* item);
    void open(Item* item);
    void close(Item* item);
    /** The user made the item current (a tab, a check-list entry). */
    void select(Item* item);
    /** The user typed into a box. */
    void editValue(Item* item, const QVariant& value);
    /** The user confirmed a box's value, by Enter, by leaving it, or by picking an entry. */
    void commitValue(Item* item, const QVariant& value);
    /** The user picked an entry of a box: valueChosen, then valueCommitted. */
    void chooseValue(Item* item, const QVariant& value);
    /** A key went down in a box: the box becomes the current item, then keyNotified. */
    void notifyKey(Item* item, int key, int shift);
    /** The user left a box he was in. */
    void endEdit(Item* item);
    /** One of the bar's widgets received the focus. */
    void receiveFocus();

signals:
    void itemClicked(platform::commandbar::Item* item);
    /** A menu or drop-down is about to show; handlers change its entries and the user sees the result. */
    void aboutToOpen(platform::commandbar::Item* item);
    void closed(platform::commandbar::Item* item);
    void itemSelected(platform::commandbar::Item* item);
    void valueEdited(platform::commandbar::Item* item);
    void valueCommitted(platform::commandbar::Item* item);
    void valueChosen(platform::commandbar::Item* item);
    /** `key` a Qt key code, `shift` 1 Shift, 2 Ctrl, 4 Alt added up; the item is the bar's current item. */
    void keyNotified(int key, int shift);
    void editEnded(platform::commandbar::Item* item);
    void focusReceived();

    // For views.
    void itemInserted(platform::commandbar::Item* item);
    /** Raised for the removed item only; its sub-items go with it. */
    void itemAboutToBeRemoved(platform::commandbar::Item* item);
    void itemChanged(platform::commandbar::Item* item, const QString& property);
    void visibilityChanged(bool visible);
    void currentItemChanged(platform::commandbar::Item* item);

private:
    friend class Item;
    friend class ItemCollection;
    void registerKey(Item* item);
    void forgetKeys(Item* item);

    QString m_name;
    Style m_style;
    bool m_visible = true;
    Item* m_current = nullptr;
    QHash<QString, Item*> m_keys; // folded key -> item, any depth
    ItemCollection m_items;
};

} // namespace platform::commandbar
