/*
 * Wraps one XML `block` element and answers questions about rows, columns and cells from the node
 * itself, so no parsed copy can fall out of step. Deserialize and setXMLObject replace the node,
 * and element() makes an empty one for calls that must change it or hand it out. The ID is kept
 * apart in m_id and reaches the element only in Serialize.
 */
#include "WXN8_PlanData/items/TableBlockItem.h"

#include "WXN8_PlanData/plan/Helper.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.TableBlockItem", TableBlockItem);

namespace {

// Gives a null node for a variant of another type or a node that is no element, so each setter can
// raise its own error.
XmlNode elementOf(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<XmlNode>())
        return XmlNode();
    const XmlNode node = value.value<XmlNode>();
    return node.isElement() ? node : XmlNode();
}

XmlNode newElement(const QString& name)
{
    XmlDocument document;
    XmlNode element = document.createElement(name);
    document.appendChild(element);
    return document.documentElement();
}

} // namespace

TableBlockItem::TableBlockItem(QObject* parent) : QObject(parent) {}

XmlNode TableBlockItem::element()
{
    if (m_block.isNull())
        m_block = newElement(u"block"_s);
    return m_block;
}

QString TableBlockItem::Serialize(qint32 /*SerializeOptions*/, qint16 Level)
{
    XmlNode block = element();
    block.setAttribute(u"id"_s, m_id);
    QString text = Helper::Indent(Level) + block.xml();
    text.remove(QChar(u'\0'));
    return text;
}

// Leaves m_id as it was even when the new element carries an id; TableBlocks::readBlock sets the
// two separately.
DeserXMLStatus TableBlockItem::Deserialize(const QVariant& SerialData)
{
    m_block = Helper::GetXMLElement(SerialData, u"block"_s);
    return dxmlFailed;
}

QVariant TableBlockItem::DataArray() const
{
    if (m_block.isNull())
        return QVariant();
    const XmlNode first = m_block.firstChild();
    if (first.isNull())
        com::raise(9);
    // Children of other names count too, so `rows` is an upper limit and skipped children leave
    // empty lists at the end. Two `r` rows of three cells give three lists of four entries, with
    // the first cell at [1][1].
    const int rows = m_block.childCount();
    const int columns = first.childCount();
    QVariantList result;
    result.reserve(rows + 1);
    const QVariantList emptyRow(columns + 1);
    for (int r = 0; r <= rows; ++r)
        result.append(QVariant(emptyRow));
    int row = 0;
    for (XmlNode child = m_block.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"r"_s)
            continue;
        ++row;
        // toList returns a copy, so the filled list has to be stored back after the cell loop.
        QVariantList cells = result[row].toList();
        int column = 0;
        for (XmlNode cell = child.firstChild(); !cell.isNull(); cell = cell.nextSibling()) {
            if (!cell.isElement())
                continue;
            if (++column > columns)
                com::raise(9);
            cells[column] = cell.text();
        }
        result[row] = cells;
    }
    return result;
}

// Measures the first `r` row only; a block without one raises 91, while no block at all gives 0.
qint32 TableBlockItem::Columns() const
{
    if (m_block.isNull())
        return 0;
    const XmlNode row = m_block.selectSingleNode(u"./r"_s);
    if (row.isNull())
        com::raise(91);
    return row.childCount();
}

qint32 TableBlockItem::Rows() const
{
    return m_block.isNull() ? 0 : qint32(m_block.selectNodes(u"./r"_s).size());
}

QVariant TableBlockItem::Execute(const QString& /*Action*/, const QVariant& /*Args*/)
{
    return QVariant();
}

QVariant TableBlockItem::ColumnWidths() const
{
    const XmlNode columns = m_block.isNull() ? XmlNode() : m_block.selectSingleNode(u"./columns"_s);
    if (columns.isNull())
        com::raise(91);
    return QVariant::fromValue(columns.cloneNode(true));
}

void TableBlockItem::setColumnWidths(const QVariant& value)
{
    // Checked before element() is called, so a refused value does not leave a new empty block
    // behind.
    const XmlNode columns = elementOf(value);
    if (columns.isNull())
        com::raise(com::ComError::ObjectErrorBase, QString(), QString());
    XmlNode block = element();
    const XmlNode old = block.selectSingleNode(u"./columns"_s);
    if (old.isNull())
        block.appendChild(columns);
    else
        block.replaceChild(columns, old);
}

QVariant TableBlockItem::XMLObject()
{
    return QVariant::fromValue(element());
}

void TableBlockItem::setXMLObject(const QVariant& value)
{
    const XmlNode block = elementOf(value);
    if (block.isNull())
        com::raise(13);
    m_block = block;
}

} // namespace WXN8_PlanData
