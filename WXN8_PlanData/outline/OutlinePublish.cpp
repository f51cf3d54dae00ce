// The outline's publish list: node lists written as `planitem` elements and read back, and the outline's
// `publishplan` document.
#include "WXN8_PlanData/interfaces/IPlanProgressBar.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNode.h"

#include <limits>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

const QString kOutlinePublishNewLine = u"\r\n"_s;
// Stands for the top of a relationship group in lists that belong to no outline.
const QString kGroupTopID = u"40000000000000000000000000000004"_s;

qint16 outlinePublishNextLevel(qint16 level)
{
    // Tested before the addition because the cast back to qint16 could not hold 32768.
    if (level == std::numeric_limits<qint16>::max())
        com::raise(com::ComError::Overflow);
    return qint16(level + 1);
}

} // namespace

QString OutlineNodes::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    QString text = Helper::Indent(Level) + u'<' + RootTagName + u'>';
    const qint32 total = Count();
    // The running index is a qint16, so a list of more than 32767 nodes is refused before any node
    // is written.
    if (total > std::numeric_limits<qint16>::max())
        com::raise(com::ComError::Overflow);
    const qint16 count = qint16(total);
    const qint16 childLevel = outlinePublishNextLevel(Level);
    auto* progress = dynamic_cast<IPlanProgressBar*>(m_parent);
    // The index is a member so that a node writing its nested nodes can move it. If node 2 also
    // writes 3 and 4, the index comes back as 4 and the loop goes on with 5.
    m_serializeIndex = 1;
    while (m_serializeIndex <= count) {
        if (takeCancel())
            return QString();
        // A nested node moves the index on to its last descendant.
        const std::shared_ptr<OutlineNodeItem> node = Item(QVariant(int(m_serializeIndex)));
        text +=
            kOutlinePublishNewLine + (node ? node->Serialize(SerializeOptions, childLevel, u"planitem"_s) : QString());
        // The product is formed in 32 bits: node 400 of 800 gives 40000, too large for a qint16,
        // and only the result of 50 is narrowed.
        if (progress)
            progress->ProgressBarChange(qint16(qint32(m_serializeIndex) * 100 / count), 1, u"serialize"_s);
        // With exactly 32767 nodes the index cannot pass the count, so the loop has to end here
        // instead of by its condition.
        if (m_serializeIndex == std::numeric_limits<qint16>::max())
            break;
        ++m_serializeIndex;
    }
    if (progress)
        progress->ProgressBarChange(-1, 0, QString());
    text += kOutlinePublishNewLine + Helper::Indent(Level) + u"</"_s + RootTagName + u'>';
    return Helper::EscapePublishText(text);
}

DeserXMLStatus OutlineNodes::Deserialize(const QVariant& SerialData)
{
    XmlNode list = Helper::GetXMLElement(SerialData, QString());
    if (list.isNull())
        return dxmlFailed;
    // A lone item is wrapped in a list element, so that the loop below finds it as a child like
    // any other.
    if (list.nodeName() == u"planitem"_s)
        list = Helper::GetXMLElement(QVariant(u"<outlinenodes>"_s + list.xml() + u"</outlinenodes>"_s), QString());
    for (XmlNode element = list.firstChild(); !element.isNull(); element = element.nextSibling()) {
        if (!element.isElement() || element.nodeName() != u"planitem"_s)
            continue;
        const QString parentId = element.attribute(u"parentid"_s);
        const QString id = element.attribute(u"id"_s);
        QString key = id;
        try {
            if (m_parent) {
                // Items under the appendix, or under a parent the outline does not show, are keyed below it.
                if (!parentId.isEmpty()) {
                    // Item "B" whose parent "A" is not found gets the key "A.B"; with "A" present
                    // and not the appendix it stays "B". When this is the outline's own node list,
                    // parents must therefore come before their children in the text.
                    const std::shared_ptr<OutlineNodes> nodes = m_parent->Nodes();
                    const std::shared_ptr<OutlineNodeItem> parent = nodes ? nodes->Item(QVariant(parentId)) : nullptr;
                    if (!parent || parent->NodeType() == nodeAppendix)
                        key = parentId + u'.' + id;
                }
            } else if (parentId == kGroupTopID) {
                key = parentId + u'.' + id;
            }
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"OutlineNodes::Deserialize"_s);
        }
        std::shared_ptr<OutlineNodeItem> node;
        try {
            // For a taken key Add gives the node already held, so the element is read into that
            // node and no second one appears.
            node = Add(id, key);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"OutlineNodes::Deserialize"_s);
        }
        if (!node)
            continue;
        node->Deserialize(QVariant::fromValue(element));
        try {
            // Saving under the same key puts the node last, so the list takes the order of the
            // text: a list holding b, a that reads a, b ends as a, b.
            Save(node, key);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"OutlineNodes::Deserialize"_s);
        }
    }
    return dxmlFailed;
}

QString PlanOutline::Serialize(qint32 SerializeOptions, qint16 Level)
{
    const qint16 listLevel = outlinePublishNextLevel(Level);
    // Both lists are tested before any text is built, so a missing second list raises without the
    // first being written.
    if (!m_nodes || !m_qualifiedItems)
        com::raise(com::ComError::ObjectVariableNotSet);
    QString text = Helper::Indent(Level) + u"<publishplan>"_s;
    text += kOutlinePublishNewLine + m_nodes->Serialize(SerializeOptions, listLevel, u"planoutline"_s);
    // Each list has its own index and cancel flag; a cancel that empties the first list's text
    // does not stop this one.
    text += kOutlinePublishNewLine + m_qualifiedItems->Serialize(SerializeOptions, listLevel, u"qualifieditems"_s);
    text += kOutlinePublishNewLine + Helper::Indent(Level) + u"</publishplan>"_s;
    return text;
}

} // namespace WXN8_PlanData
