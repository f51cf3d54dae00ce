/*
 * Gathers product descriptions, keeping the first one met for an id unless the id is the caller's
 * own.
 */
#include "WXN8_App/Shell/AppManagerDescriptions.h"

using namespace Qt::StringLiterals;

namespace WXN8_App {

void AppManagerDescriptions::collect(const platform::xml::XmlNode& root, const QString& ownId)
{
    if (root.isNull())
        return;
    for (platform::xml::XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeType() != platform::xml::XmlNodeType::Element || child.nodeName() != u"item"_s)
            continue;
        const QStringList keys = child.attribute(u"id"_s).split(u',');
        for (const QString& key : keys) {
            if (!m_items.contains(key)) {
                m_items.add(child.cloneNode(true), key);
            } else if (key.compare(ownId, Qt::CaseInsensitive) == 0) {
                // Read before the removal, so that the new copy can take the old place: the second
                // of three has position 2, two remain, and 2 <= 2 passes it on. For the third, 3 >
                // 2, so the copy is appended.
                const qsizetype position = m_items.positionOf(key);
                m_items.remove(key);
                if (position <= m_items.count())
                    m_items.add(child.cloneNode(true), key, QVariant(qint32(position)));
                else
                    m_items.add(child.cloneNode(true), key);
            }
        }
    }
}

} // namespace WXN8_App
