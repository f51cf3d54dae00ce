#pragma once

#include "platform/xml/XmlDocument.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace platform::html {

/**
 * The XML data islands of a page (`<xml id="...">...</xml>`), taken out of its HTML before a browser parses it
 * (an HTML parser would break their CDATA) and kept by id, letter case ignored; the first island of an id wins.
 */
class DataIslands
{
public:
    /** Removes every island from `html`, keeps those that carry an id, and answers the HTML without them. */
    QString extract(const QString& html);
    void clear() { m_islands.clear(); }

    bool contains(const QString& id) const { return m_islands.contains(id.toLower()); }
    /** The island's XML text as the page wrote it; empty when there is none. */
    QString text(const QString& id) const { return m_islands.value(id.toLower()); }
    /** The island's content parsed as XML; an empty document when there is none or it does not parse. */
    xml::XmlDocument document(const QString& id) const;
    int count() const { return int(m_islands.size()); }

private:
    QHash<QString, QString> m_islands;
};

} // namespace platform::html
