/*
 * Holds table templates by id and converts the whole set to and from XML. Reading sends each
 * element through Add, the item's own Deserialize and then Save, so the stored key follows the id
 * found in the element. Lookups that miss return null.
 */
#include "WXN8_Workbook/definitions/TableTemplates.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// A new item starts with a generated id, which is replaced by key before storing so that id and
// key agree.
TableTemplates::ItemPtr TableTemplates::Add(const QString& key)
{
    if (m_items.contains(key))
        return m_items.item(key);
    auto item = std::make_shared<TableTemplateItem>();
    item->setID(key);
    m_items.add(item, key);
    return item;
}

TableTemplates::ItemPtr TableTemplates::Item(const QString& key) const
{
    return m_items.contains(key) ? m_items.item(key) : nullptr;
}

TableTemplates::ItemPtr TableTemplates::ItemByIndex(int index) const
{
    return index >= 1 && index <= Count() ? m_items.item(qint32(index)) : nullptr;
}

void TableTemplates::Remove(const QVariant& key)
{
    try {
        if (com::isNumericType(key, false)) {
            // The position is cast to qint32 so that the collection removes by 1-based position
            // and not by key.
            const int position = int(com::CLng(key));
            if (position >= 1 && position <= Count())
                m_items.remove(qint32(position));
        } else if (m_items.contains(com::CStr(key))) {
            m_items.remove(com::CStr(key));
        }
    } catch (const std::exception&) {
    }
}

// Removing before adding moves a known template to the end. Only the entry under the current id is
// replaced; one stored under an earlier id stays.
void TableTemplates::Save(const ItemPtr& item)
{
    if (!item)
        return;
    const QVariant id = item->ID();
    if (com::isNull(id))
        return;
    const QString key = id.toString();
    if (m_items.contains(key))
        m_items.remove(key);
    m_items.add(item, key);
}

QString TableTemplates::Serialize(int serializeOptions, int level) const
{
    QString text = Indent(level) + u"<tableTemplates>";
    for (const ItemPtr& item : m_items)
        text += u"\r\n" + item->Serialize(serializeOptions, level + 1);
    return text + u"\r\n" + Indent(level) + u"</tableTemplates>";
}

int TableTemplates::Deserialize(const QVariant& serialData)
{
    XmlNode element = GetXMLElement(serialData, QString());
    if (element.isNull())
        return 0;
    // A single item is copied into a wrapper element so the loop below can treat it like a list.
    // Its template then refers to the copy, while items from a list keep the caller's nodes.
    XmlDocument wrapper;
    if (element.baseName() == u"tableTemplateItem") {
        if (!wrapper.loadXML(u"<tableTemplates>" + element.xml() + u"</tableTemplates>"))
            return 0;
        element = wrapper.documentElement();
    }
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || node.nodeName() != u"tableTemplateItem" || !node.hasAttribute(QStringLiteral("id")))
            continue;
        // Add returns the held template when the id is known, so its content is replaced in the
        // same object. With A and B held, reading A again leaves the order B, A.
        const ItemPtr item = Add(node.attribute(QStringLiteral("id")));
        item->Deserialize(QVariant::fromValue(node));
        Save(item);
    }
    return 0;
}

} // namespace WXN8_Workbook
