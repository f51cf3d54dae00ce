#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QIcon>

namespace platform::commandbar {

/** Pictures by key, letter case ignored, as the caller supplies them to the views. */
class ImageList
{
public:
    void add(const QString& key, const QIcon& icon);
    void remove(const QString& key);
    void clear() { m_icons.clear(); }
    bool contains(const QString& key) const;
    /** The picture of that key; a null icon when the key is empty or unknown. */
    QIcon icon(const QString& key) const;
    qsizetype count() const { return m_icons.size(); }

private:
    QHash<QString, QIcon> m_icons; // folded key -> picture
};

} // namespace platform::commandbar
