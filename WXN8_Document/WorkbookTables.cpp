/*
 * Serves a plan's table texts out of the open workbook through a map keyed by table id.
 * `tableText` fills the map from the cells, `deserialize` overwrites entries and lists their ids
 * as changed, and `write` loads only the listed tables into the cells, then empties both.
 */
#include "WXN8_Document/WorkbookTables.h"

#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/TableDBRangesItem.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_Document {

QString WorkbookTables::tableText(const QString& id)
{
    if (const auto handed = m_handed.constFind(id); handed != m_handed.cend())
        return *handed;
    const XmlNode blocks = m_master.TableBlocks(id);
    if (blocks.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const QString text =
        u"<tableitem id=\""_s + platform::xml::escapeAttribute(id) + u"\">"_s + blocks.xml() + u"</tableitem>"_s;
    m_handed.insert(id, text);
    return text;
}

QStringList WorkbookTables::tableIds()
{
    QStringList ids;
    for (const WXN8_Workbook::TableDBRangesItemPtr& entry : m_master.tableRegistry())
        ids << entry->ID;
    return ids;
}

void WorkbookTables::deserialize(const QString& text)
{
    XmlDocument batch;
    if (!batch.loadXML(text))
        return;
    const XmlNode root = batch.documentElement();
    QList<XmlNode> items;
    if (root.nodeName() == u"tableitem"_s)
        items << root;
    // One pass takes both shapes of text: a lone `tableitem` as the root, or a root with
    // `tableitem` children.
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() == u"tableitem"_s)
            items << child;
    }
    for (const XmlNode& item : items) {
        const QString id = item.attribute(u"id"_s);
        m_handed.insert(id, item.xml());
        // A table handed back twice keeps its last text but is listed once, so `write` loads it
        // once.
        if (!m_changed.contains(id))
            m_changed << id;
    }
}

bool WorkbookTables::write()
{
    for (const QString& id : std::as_const(m_changed)) {
        XmlDocument item;
        if (item.loadXML(m_handed.value(id)))
            m_master.LoadTableBlocks(id, item.documentElement().selectSingleNode(u"tableblocks"_s));
    }
    const bool wrote = !m_changed.isEmpty();
    // Texts that were only read go too, since the loads above may have changed cells they share.
    m_changed.clear();
    m_handed.clear();
    return wrote;
}

} // namespace WXN8_Document
