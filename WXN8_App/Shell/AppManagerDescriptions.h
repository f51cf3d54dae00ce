#pragma once

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

namespace WXN8_App {

/** The application manager's product descriptions: copies of `item` elements keyed by edition id. */
class AppManagerDescriptions
{
public:
    /**
     * Takes each item of the root, once for each id of its "id" attribute (split at ","): a new id is added;
     * an id collected before is replaced only when it is `ownId`, the edition whose own description this is.
     */
    void collect(const platform::xml::XmlNode& root, const QString& ownId);

    qsizetype count() const { return m_items.count(); }
    /** The key of the description at 1-based `position`. */
    QString keyAt(qsizetype position) const { return m_items.keyAt(position); }
    bool contains(const QString& key) const { return m_items.contains(key); }
    platform::xml::XmlNode item(const QString& key) const { return m_items.item(key); }

private:
    com::KeyedCollection<platform::xml::XmlNode> m_items;
};

} // namespace WXN8_App
