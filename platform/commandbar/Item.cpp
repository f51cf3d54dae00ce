/*
 * Holds an item's properties and passes changes on to its bar. Setters drop equal values, store
 * new ones and then call changed(), which stays silent once the bar has marked the item detached.
 * The item keeps its bar and parent pointers after removal, so the detached flag decides whether
 * they are used for reporting.
 */
#include "platform/commandbar/Item.h"
#include "platform/commandbar/CommandBar.h"

using namespace Qt::StringLiterals;

namespace platform::commandbar {

Item::Item(
    CommandBar* bar, Item* parent, const QString& key, const QString& caption, ItemKind kind, const QString& imageKey)
    : m_bar(bar), m_parent(parent), m_key(key), m_kind(kind), m_caption(caption), m_imageKey(imageKey),
      m_subItems(bar, this)
{
}

Item::~Item() = default;

// Climbs through sub-menus until another kind or the top ends the walk. Ending at a Menu gives
// null; otherwise the answer is the direct parent, not the item where the walk ended.
Item* Item::commandParent() const
{
    for (const Item* up = parentItem(); up; up = up->parentItem()) {
        if (up->kind() == ItemKind::Menu)
            return nullptr;
        if (up->kind() != ItemKind::SubMenu)
            break;
    }
    return parentItem();
}

template <class T> void Item::update(T& field, const T& value, const QString& property)
{
    if (field == value)
        return;
    field = value;
    changed(property);
}

void Item::setCaption(const QString& caption)
{
    update(m_caption, caption, u"Caption"_s);
}

void Item::setShortcut(const QString& shortcut)
{
    update(m_shortcut, shortcut, u"Shortcut"_s);
}

void Item::setImageKey(const QString& imageKey)
{
    update(m_imageKey, imageKey, u"Image"_s);
}

void Item::setToolTip(const QString& toolTip)
{
    update(m_toolTip, toolTip, u"ToolTipText"_s);
}

void Item::setTag(const QString& tag)
{
    update(m_tag, tag, u"Tag"_s);
}

void Item::setEnabled(bool enabled)
{
    update(m_enabled, enabled, u"Enabled"_s);
}

void Item::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    // The siblings' setChecked(false) skips this branch, so the recursion ends there and they
    // report Checked before this item does.
    if (checked && m_kind == ItemKind::Option && !m_detached) {
        for (const auto& sibling : collection().items()) {
            if (sibling.get() != this && sibling->m_kind == ItemKind::Option)
                sibling->setChecked(false);
        }
    }
    changed(u"Checked"_s);
}

void Item::setVisibility(qint32 visibility)
{
    update(m_visibility, visibility, u"Visible"_s);
}

void Item::setValue(const QVariant& value)
{
    // QVariant compares numbers across types, so int 1 equals double 1.0; the type check makes
    // that replacement count as a change.
    if (value == m_value && value.typeId() == m_value.typeId())
        return;
    m_value = value;
    changed(u"Value"_s);
}

void Item::setSize(float size)
{
    update(m_size, size, u"Size"_s);
}

qint32 Item::position() const
{
    if (m_detached)
        return 0;
    return qint32(collection().indexOf(this) + 1);
}

ItemCollection& Item::collection() const
{
    // An item without a parent stands on the bar itself.
    return m_parent ? m_parent->m_subItems : m_bar->items();
}

void Item::changed(const QString& property)
{
    if (m_detached)
        return;
    emit m_bar->itemChanged(this, property);
}

} // namespace platform::commandbar
