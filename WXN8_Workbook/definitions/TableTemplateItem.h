#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_Workbook {

/** One table template; its id, title and blocks live only in its (live) XML element. */
class TableTemplateItem
{
public:
    TableTemplateItem();

    /** The id attribute as text; Null when the element has none. */
    QVariant ID() const;
    /** Sets the id attribute; a Null value changes nothing. */
    void setID(const QVariant& id);
    platform::xml::XmlNode XMLObject() const { return m_element; }
    /** The live tableblocks child; a new empty element (not added) when there is none. Raises without an element. */
    platform::xml::XmlNode TableBlocks() const;
    /** Takes text or an element named exactly tableblocks; anything else removes the blocks. */
    void setTableBlocks(const QVariant& blocks);
    void setTableBlocksElement(const platform::xml::XmlNode& blocks);
    /** Takes the element itself, which stays shared with its document; other names leave no element. */
    int Deserialize(const QVariant& serialData);
    QString Serialize(int serializeOptions = 0, int level = 1) const;
    QString Title() const;
    void setTitle(const QString& title);

private:
    platform::xml::XmlNode m_element;
};

} // namespace WXN8_Workbook
