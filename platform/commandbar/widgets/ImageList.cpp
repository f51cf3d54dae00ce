/*
 * Keeps icons in a hash under keys folded by com::foldKey(), so that adding, removing and looking
 * up agree whatever the letter case; an icon with an empty key is not stored.
 */
#include "platform/commandbar/widgets/ImageList.h"

#include "platform/com/KeyedCollection.h"

namespace platform::commandbar {

void ImageList::add(const QString& key, const QIcon& icon)
{
    if (!key.isEmpty())
        m_icons.insert(com::foldKey(key), icon);
}

void ImageList::remove(const QString& key)
{
    m_icons.remove(com::foldKey(key));
}

bool ImageList::contains(const QString& key) const
{
    return !key.isEmpty() && m_icons.contains(com::foldKey(key));
}

QIcon ImageList::icon(const QString& key) const
{
    if (key.isEmpty())
        return {};
    return m_icons.value(com::foldKey(key));
}

} // namespace platform::commandbar
