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

void Item::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    changed(u"Caption"_s);
}

void Item::setShortcut(const QString& shortcut)
{
    if (shortcut == m_shortcut)
        return;
    m_shortcut = shortcut;
    changed(u"Shortcut"_s);
}

void Item::setImageKey(const QString& imageKey)
{
    if (imageKey == m_imageKey)
        return;
    m_imageKey = imageKey;
    changed(u"Image"_s);
}

void Item::setToolTip(const QString& toolTip)
{
    if (toolTip == m_toolTip)
        return;
    m_toolTip = toolTip;
    changed(u"ToolTipText"_s);
}

void Item::setTag(const QString& tag)
{
    if (tag == m_tag)
        return;
    m_tag = tag;
    changed(u"Tag"_s);
}

void Item::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed(u"Enabled"_s);
}

void Item::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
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
    if (visibility == m_visibility)
        return;
    m_visibility = visibility;
    changed(u"Visible"_s);
}

void Item::setValue(const QVariant& value)
{
    if (value == m_value && value.typeId() == m_value.typeId())
        return;
    m_value = value;
    changed(u"Value"_s);
}

void Item::setSize(float size)
{
    if (size == m_size)
        return;
    m_size = size;
    changed(u"Size"_s);
}

qint32 Item::position() const
{
    if (m_detached)
        return 0;
    return qint32(collection().indexOf(this) + 1);
}

ItemCollection& Item::collection() const
{
    return m_parent ? m_parent->m_subItems : m_bar->items();
}

void Item::changed(const QString& property)
{
    if (m_detached)
        return;
    emit m_bar->itemChanged(this, property);
}

} // namespace platform::commandbar
