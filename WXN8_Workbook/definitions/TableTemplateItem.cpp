/*
 * Presents one table template as an object over an XML element, with no copies of its values.
 * Getters look up the attribute or child on each call and setters change the element in place, so
 * anyone holding the same element sees the change. Deserialize swaps in another element, and
 * Serialize builds the text anew from the current one.
 */
#include "WXN8_Workbook/definitions/TableTemplateItem.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Looks at direct children only and returns the first whose name matches exactly, letter case
// included; otherwise a null node.
XmlNode childNamed(const XmlNode& element, const QString& name)
{
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return node;
    }
    return XmlNode();
}

} // namespace

// The empty title and tableblocks children are created up front because setTitle only fills a
// title that exists and never adds one.
TableTemplateItem::TableTemplateItem()
{
    XmlDocument document;
    document.loadXML(u"<tabletemplateitem id=\"" + NewItemID() + u"\"><title/><tableblocks/></tabletemplateitem>");
    m_element = document.documentElement();
}

QVariant TableTemplateItem::ID() const
{
    if (m_element.isNull() || !m_element.hasAttribute(QStringLiteral("id")))
        return com::NullValue();
    return m_element.attribute(QStringLiteral("id"));
}

void TableTemplateItem::setID(const QVariant& id)
{
    try {
        if (m_element.isNull() || com::isNull(id))
            return;
        m_element.setAttribute(QStringLiteral("id"), com::CStr(id));
    } catch (const std::exception&) {
    }
}

XmlNode TableTemplateItem::TableBlocks() const
{
    if (m_element.isNull())
        throw com::ComError(com::ComError::ObjectVariableNotSet,
                            QStringLiteral("TableTemplateItem"),
                            QStringLiteral("The template has no element"));
    const XmlNode blocks = childNamed(m_element, QStringLiteral("tableblocks"));
    if (!blocks.isNull())
        return blocks;
    // This substitute belongs to a document of its own. Edits to it reach the template only if it
    // is passed back through setTableBlocksElement.
    XmlDocument document;
    document.loadXML(QStringLiteral("<tableblocks/>"));
    return document.documentElement();
}

void TableTemplateItem::setTableBlocks(const QVariant& blocks)
{
    setTableBlocksElement(GetXMLElement(blocks, QStringLiteral("tableblocks")));
}

void TableTemplateItem::setTableBlocksElement(const XmlNode& blocks)
{
    if (m_element.isNull())
        return;
    const XmlNode existing = childNamed(m_element, QStringLiteral("tableblocks"));
    if (blocks.isNull()) {
        if (!existing.isNull())
            m_element.removeChild(existing);
        return;
    }
    // An element of another name is ignored, unlike a null one, which removes the blocks. The
    // existing node is also left alone, so that it is not replaced by itself; Deserialize passes
    // exactly that node.
    if (blocks.nodeName() != u"tableblocks" || blocks == existing)
        return;
    if (existing.isNull())
        m_element.appendChild(blocks);
    else
        m_element.replaceChild(blocks, existing);
}

QString TableTemplateItem::Title() const
{
    return childNamed(m_element, QStringLiteral("title")).text();
}

void TableTemplateItem::setTitle(const QString& title)
{
    XmlNode node = childNamed(m_element, QStringLiteral("title"));
    if (!node.isNull())
        node.setText(title);
}

// Returns 0 whether or not an element was found, so a caller has to look at XMLObject to tell.
// After a failed read the previous element is gone as well.
int TableTemplateItem::Deserialize(const QVariant& serialData)
{
    m_element = GetXMLElement(serialData, QStringLiteral("tableTemplateItem"));
    if (m_element.isNull())
        return 0;
    if (m_element.hasAttribute(QStringLiteral("id")))
        setID(m_element.attribute(QStringLiteral("id")));
    setTitle(Title());
    setTableBlocksElement(childNamed(m_element, QStringLiteral("tableblocks")));
    return 0;
}

QString TableTemplateItem::Serialize(int, int level) const
{
    const QVariant id = ID();
    QString blocks;
    // TableBlocks throws without an element, so the blocks stay empty in that case.
    if (!m_element.isNull())
        blocks = TableBlocks().xml();
    // The outer tag is written by hand as tableTemplateItem, the spelling the readers look for,
    // whereas a newly constructed element has a lower-case name. The id and title are protected
    // here, but the blocks are already XML and go in unchanged.
    return Indent(level) + u"<tableTemplateItem id=\"" +
           platform::xml::escapeAttribute(com::isNull(id) ? QString() : id.toString()) + u"\">\r\n" +
           Indent(level + 1) + u"<title>" + CData(Title()) + u"</title>" + blocks + u"\r\n" + Indent(level) +
           u"</tableTemplateItem>";
}

} // namespace WXN8_Workbook
