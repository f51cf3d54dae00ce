/*
 * Keeps table styles in a keyed collection and moves them to and from XML. Add, Item and Remove
 * pass straight to that collection, so its errors reach the caller, while ItemExists turns them
 * into false. Serialize writes the styles but not their keys; Deserialize uses each style's id as
 * its key, so a style added under another key comes back under its id.
 */
#include "common/tablestyles/colTableStyles.h"

#include "common/XmlElementOf.h"
#include "common/tablestyles/TableStyleItem.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

namespace common {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

colTableStyles::colTableStyles(QObject* parent)
    : QObject(parent)
{
}

colTableStyles::~colTableStyles() = default;

void colTableStyles::Add(const std::shared_ptr<TableStyleItem>& oStyle, const QVariant& Key)
{
    m_styles.add(oStyle, Key);
}

std::shared_ptr<TableStyleItem> colTableStyles::Item(const QVariant& Key) const
{
    return m_styles.item(Key);
}

bool colTableStyles::ItemExists(const QVariant& Key) const
{
    try {
        // A key that holds a null style also counts as not existing.
        return m_styles.item(Key) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

void colTableStyles::Remove(const QVariant& Key)
{
    m_styles.remove(Key);
}

QVariantList colTableStyles::NewEnum() const
{
    // Filled at the time of the call; a later Add or Remove does not change a list already
    // returned.
    QVariantList items;
    for (const auto& style : m_styles)
        items.append(com::fromObject(style));
    return items;
}

QString colTableStyles::Serialize(qint16 Level, const QString& RootTagName) const
{
    QString s = Indent(Level) + QLatin1Char('<') + RootTagName + QLatin1Char('>');
    for (const auto& style : m_styles)
        s += QStringLiteral("\r\n") + style->Serialize(qint16(Level + 1), QStringLiteral("tableStyleItem"));
    s += QStringLiteral("\r\n") + Indent(Level) + QStringLiteral("</") + RootTagName + QLatin1Char('>');
    return s;
}

// Adds to what the collection already holds, without clearing it first.
bool colTableStyles::Deserialize(const QVariant& SerialData)
{
    XmlNode root = GetXMLElement(SerialData);
    if (root.isNull())
        return false;
    // Declared outside the block so that the wrapping document lives as long as the loop over its
    // nodes.
    XmlDocument single;
    // A single style is wrapped in a list element, so the loop below finds it as a child like any
    // other.
    if (root.baseName() == QLatin1String("tableStyleItem")) {
        if (!single.loadXML(QStringLiteral("<tableStyles>") + root.xml() + QStringLiteral("</tableStyles>")))
            return false;
        root = single.documentElement();
    }
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != QLatin1String("tableStyleItem"))
            continue;
        // One try for each style, so a failure does not stop the ones after it.
        try {
            auto style = std::make_shared<TableStyleItem>();
            style->Deserialize(QVariant::fromValue(child));
            // A style without an id is kept without a key.
            if (style->ID.isEmpty()) {
                // With no key to match, reading the same XML twice keeps both copies.
                m_styles.add(style);
                continue;
            }
            // A style read later replaces the one with the same id.
            if (m_styles.contains(style->ID))
                m_styles.remove(style->ID);
            m_styles.add(style, style->ID);
        } catch (const std::exception&) {
            // A style that cannot be added is left out.
        }
    }
    return false;
}

} // namespace common
