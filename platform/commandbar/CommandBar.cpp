/*
 * Turns what views report about an item into state changes and signals, once the item proves to be
 * attached to this bar. One hash of folded keys covers items at any depth: ItemCollection calls
 * registerKey() on adding and forgetKeys() on removing, so find() needs no tree walk. New state is
 * stored before its signal is raised, so handlers read the new value.
 */
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"

namespace platform::commandbar {

CommandBar::CommandBar(const QString& name, Style style, QObject* parent)
    : QObject(parent), m_name(name), m_style(style), m_items(this, nullptr)
{
}

CommandBar::~CommandBar()
{
    // Items outliving the bar (held by a caller) must not call back into it.
    m_current = nullptr;
    // With m_current already null, forgetKeys() raises no currentItemChanged from a bar that is
    // being destroyed.
    for (const auto& item : m_items.items())
        forgetKeys(item.get());
}

Item* CommandBar::find(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    return m_keys.value(com::foldKey(key));
}

Item& CommandBar::item(const QString& key) const
{
    Item* found = find(key);
    if (!found)
        throw com::ComError(com::ComError::InvalidProcedureCall);
    return *found;
}

void CommandBar::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibilityChanged(visible);
}

// Null clears the current item; an item of another bar is ignored.
void CommandBar::setCurrentItem(Item* item)
{
    if (item == m_current || (item && item->bar() != this))
        return;
    m_current = item;
    emit currentItemChanged(item);
}

bool CommandBar::click(Item* item)
{
    if (!item || item->bar() != this || item->isDetached() || !item->isEnabled() || !item->isShown() ||
        isPassiveKind(item->kind()))
        return false;
    // The signals below run handlers that may remove the item; this reference keeps it alive until
    // click() returns.
    const std::shared_ptr<Item> keep = item->shared_from_this();
    // A CheckCommand in a menu strip thus reaches its handler with its mark unchanged, while in a
    // check list the mark has already flipped.
    if (item->kind() == ItemKind::ToggleButton || (m_style == Style::CheckList && isCheckableKind(item->kind())))
        item->setChecked(!item->isChecked());
    emit itemClicked(item);
    return true;
}

void CommandBar::open(Item* item)
{
    if (item && item->bar() == this && !item->isDetached())
        emit aboutToOpen(item);
}

void CommandBar::close(Item* item)
{
    if (item && item->bar() == this && !item->isDetached())
        emit closed(item);
}

void CommandBar::select(Item* item)
{
    if (!item || item->bar() != this || item->isDetached() || !item->isEnabled())
        return;
    setCurrentItem(item);
    emit itemSelected(item);
}

void CommandBar::editValue(Item* item, const QVariant& value)
{
    if (!item || item->bar() != this || item->isDetached())
        return;
    item->setValue(value);
    emit valueEdited(item);
}

void CommandBar::commitValue(Item* item, const QVariant& value)
{
    if (!item || item->bar() != this || item->isDetached())
        return;
    item->setValue(value);
    emit valueCommitted(item);
}

void CommandBar::chooseValue(Item* item, const QVariant& value)
{
    if (!item || item->bar() != this || item->isDetached())
        return;
    const std::shared_ptr<Item> keep = item->shared_from_this();
    item->setValue(value);
    emit valueChosen(item);
    // A valueChosen handler may have removed the item, and then no commit follows.
    if (!item->isDetached())
        emit valueCommitted(item);
}

void CommandBar::notifyKey(Item* item, int key, int shift)
{
    if (!item || item->bar() != this || item->isDetached())
        return;
    // Must come first: keyNotified carries no item, so handlers ask currentItem() for it.
    setCurrentItem(item);
    emit keyNotified(key, shift);
}

void CommandBar::endEdit(Item* item)
{
    if (item && item->bar() == this && !item->isDetached())
        emit editEnded(item);
}

void CommandBar::receiveFocus()
{
    emit focusReceived();
}

void CommandBar::registerKey(Item* item)
{
    if (!item->key().isEmpty())
        m_keys.insert(com::foldKey(item->key()), item);
}

// Recurses through the sub-items, so removing a sub-menu also frees the keys of its entries and
// clears the current item if it lies among them.
void CommandBar::forgetKeys(Item* item)
{
    if (!item->key().isEmpty())
        m_keys.remove(com::foldKey(item->key()));
    if (m_current == item) {
        m_current = nullptr;
        emit currentItemChanged(nullptr);
    }
    item->m_detached = true;
    for (const auto& child : item->subItems().items())
        forgetKeys(child.get());
}

} // namespace platform::commandbar
