/*
 * Keeps an ordered list of outline nodes and turns it into a `mapoptions` element that carries
 * only their ids. Reading looks those ids up again among the qualified items of the plan it is
 * given, so the nodes come from that plan's outline.
 */
#include "Wxn8_Port/document/MapOptions.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_Port {

void MapOptions::Remove(const QVariant& Index)
{
    // Callers count from 1: index 1 is slot 0, while index 0 gives -1 and raises.
    const qsizetype slot = com::CLng(Index) - 1;
    if (slot < 0 || slot >= m_options.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    m_options.removeAt(slot);
}

MapOptions::Node MapOptions::Item(const QVariant& Index) const
{
    const qsizetype slot = com::CLng(Index) - 1;
    if (slot < 0 || slot >= m_options.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    return m_options.at(slot);
}

QString MapOptions::Serialize() const
{
    if (m_options.isEmpty())
        return QString();
    XmlDocument document;
    XmlNode root = document.appendChild(document.createElement(u"mapoptions"_s));
    // A null option is written with an empty id, so it keeps its place in the order.
    for (const Node& option : m_options)
        root.appendChild(document.createElement(u"item"_s)).setAttribute(u"id"_s, option ? option->ID() : QString());
    return root.xml();
}

void MapOptions::Deserialize(const PlanRef& PlanData, const QString& SerializedData)
{
    // Cleared before parsing, so unreadable text leaves an empty list.
    m_options.clear();
    XmlDocument document;
    if (!document.loadXML(SerializedData))
        return;
    const auto qualified = hasData(PlanData) ? PlanData->Outline()->QualifiedItems() : nullptr;
    for (XmlNode child = document.documentElement().firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Without plan data each child element still adds a null option, which keeps count and
        // positions.
        if (child.isElement())
            m_options.append(qualified ? qualified->Item(child.attribute(u"id"_s)) : Node());
    }
}

} // namespace Wxn8_Port
