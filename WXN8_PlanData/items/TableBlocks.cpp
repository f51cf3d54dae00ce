/*
 * Keeps a table's blocks in a keyed collection beside two separate elements, `columns` and
 * `styles`, and converts the whole to and from `tableblocks` text. Deserialize resets the two
 * elements but adds to the blocks already held, passing each one to readBlock. Serialize writes
 * columns, styles and then the blocks, each of which writes itself one level deeper. The
 * ITableBlocks members return null or empty results unless a subclass overrides them.
 */
#include "WXN8_PlanData/items/TableBlocks.h"

#include "WXN8_PlanData/items/TableBlockItem.h"
#include "WXN8_PlanData/plan/Helper.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.TableBlocks", TableBlocks);

namespace {

// Stores the new element in the caller's member, so later calls return the same node. Merely
// reading Styles() or Columns() therefore makes Serialize write that element from then on.
XmlNode heldOrNew(XmlNode& held, const QString& name)
{
    if (held.isNull()) {
        XmlDocument document;
        document.appendChild(document.createElement(name));
        held = document.documentElement();
    }
    return held;
}

// An empty variant raises 13 as well, so the setters cannot clear an element; Deserialize does
// that.
XmlNode tableBlocksElementOf(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<XmlNode>() || !value.value<XmlNode>().isElement())
        com::raise(13);
    return value.value<XmlNode>();
}

} // namespace

TableBlocks::TableBlocks(QObject* parent) : QObject(parent) {}

TableBlocks::~TableBlocks() = default;

// The key is not copied into the block's ID. Serialize writes the ID, so a block added under
// another key comes back filed under its ID.
QVariant TableBlocks::Add(const QVariant& Key, std::shared_ptr<TableBlockItem>& objNewMember)
{
    m_blocks.add(objNewMember, Key.toString());
    return QVariant();
}

std::shared_ptr<TableBlockItem> TableBlocks::Item(const QVariant& vntIndexKey) const
{
    return m_blocks.item(vntIndexKey);
}

qint32 TableBlocks::Count() const
{
    return qint32(m_blocks.count());
}

void TableBlocks::Remove(const QVariant& vntIndexKey)
{
    m_blocks.remove(vntIndexKey);
}

// The list is a copy but shares the block objects: adding or removing blocks while walking it is
// harmless, and changes to a block reach the collection.
QList<std::shared_ptr<TableBlockItem>> TableBlocks::NewEnum() const
{
    return QList<std::shared_ptr<TableBlockItem>>(m_blocks.begin(), m_blocks.end());
}

QString TableBlocks::Serialize(qint32 SerializeOptions, qint16 Level)
{
    QString text = Helper::Indent(Level) + u"<tableblocks>"_s;
    if (!m_columns.isNull())
        text += m_columns.xml();
    if (!m_styles.isNull())
        text += m_styles.xml();
    for (const std::shared_ptr<TableBlockItem>& block : m_blocks)
        text += u"\r\n"_s + block->Serialize(SerializeOptions, qint16(Level + 1));
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</tableblocks>"_s;
}

void TableBlocks::readBlock(const XmlNode& element)
{
    auto block = std::make_shared<TableBlockItem>();
    // The ID must be set here, because the item's Deserialize does not read it and the collection
    // key is taken from it.
    block->setID(element.attribute(u"id"_s));
    block->Deserialize(QVariant::fromValue(element));
    try {
        // Adding a key that is already held raises an error, so the earlier block goes first. A
        // ComError leaves this block out and lets the caller go on with the next.
        if (m_blocks.contains(block->ID()))
            m_blocks.remove(block->ID());
        m_blocks.add(block, block->ID());
    } catch (const com::ComError&) {
    }
}

DeserXMLStatus TableBlocks::Deserialize(const QVariant& SerialData)
{
    m_columns = XmlNode();
    m_styles = XmlNode();
    const XmlNode root = Helper::GetXMLElement(SerialData, u"tableblocks"_s);
    // Without a `tableblocks` root, a single `block` is accepted and added to those already held.
    if (root.isNull()) {
        const XmlNode block = Helper::GetXMLElement(SerialData, u"block"_s);
        if (!block.isNull())
            readBlock(block);
        return dxmlFailed;
    }
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // The children must form an unbroken run of elements: reading ends at the first other
        // node.
        if (!child.isElement())
            break;
        const QString name = child.nodeName();
        if (name == u"block"_s)
            readBlock(child);
        else if (name == u"styles"_s)
            m_styles = child;
        else if (name == u"columns"_s)
            m_columns = child;
    }
    return dxmlFailed;
}

QVariant TableBlocks::Execute(const QString& /*Action*/, const QVariant& /*Args*/)
{
    return QVariant();
}

QVariant TableBlocks::Styles()
{
    return QVariant::fromValue(heldOrNew(m_styles, u"styles"_s));
}

void TableBlocks::setStyles(const QVariant& value)
{
    m_styles = tableBlocksElementOf(value);
}

QVariant TableBlocks::Columns()
{
    return QVariant::fromValue(heldOrNew(m_columns, u"columns"_s));
}

void TableBlocks::setColumns(const QVariant& value)
{
    m_columns = tableBlocksElementOf(value);
}

std::shared_ptr<TableBlocks> ITableBlocks::GetTableBlocks(XmlNode& /*nodeTableBlocks*/)
{
    return nullptr;
}

QString ITableBlocks::GetSerializedTableBlocks(XmlNode& /*nodeTableBlocks*/, qint16 /*Level*/)
{
    return QString();
}

XmlNode ITableBlocks::SaveSerializedTableBlocks(const QString& /*SerialData*/)
{
    return XmlNode();
}

XmlNode ITableBlocks::SaveTableBlocks(std::shared_ptr<TableBlocks>& /*oTableBlocks*/)
{
    return XmlNode();
}

} // namespace WXN8_PlanData
