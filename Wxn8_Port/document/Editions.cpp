/*
 * Keeps an ordered list of edition ids, reached by 1-based position, and turns it into XML and
 * back. Remove and Item both go through slotOf, so they share one range check.
 */
#include "Wxn8_Port/document/Editions.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_Port {

// Turns a 1-based position into a list index: in a list of three, 1 gives 0 and 3 gives 2, while 0
// and 4 raise. An empty list raises for every position.
qsizetype Editions::slotOf(const QVariant& Index) const
{
    const qsizetype slot = com::CLng(Index) - 1;
    if (slot < 0 || slot >= m_editions.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    return slot;
}

void Editions::Remove(const QVariant& Index)
{
    m_editions.removeAt(slotOf(Index));
}

QString Editions::Item(const QVariant& Index) const
{
    return m_editions.at(slotOf(Index));
}

QString Editions::Serialize() const
{
    XmlDocument document;
    XmlNode root = document.appendChild(document.createElement(u"editions"_s));
    for (const QString& id : m_editions)
        root.appendChild(document.createElement(u"edition"_s)).setAttribute(u"id"_s, id);
    return root.xml();
}

void Editions::Deserialize(const XmlNode& EditionElement)
{
    m_editions.clear();
    for (XmlNode child = EditionElement.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Whitespace and comments between the elements are skipped; the name of an element is not
        // checked.
        if (child.isElement())
            m_editions.append(child.attribute(u"id"_s));
    }
}

} // namespace Wxn8_Port
