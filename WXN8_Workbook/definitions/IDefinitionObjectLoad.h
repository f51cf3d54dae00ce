#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_Workbook {

/** A definition stored as one row of a definition sheet, and as an XML element. */
class IDefinitionObjectLoad
{
public:
    virtual ~IDefinitionObjectLoad() = default;

    /** Reads the item from its element: XML text or a platform::xml::XmlNode in the variant. */
    virtual void Deserialize(const QVariant& vXML) = 0;
    virtual QString Serialize() = 0;
    /** The element at an indentation level, as the collections write it. */
    virtual QString SerializeAt(int serializeOptions, int level) = 0;
    /** The implementing object, whose other members are read by name. */
    virtual QObject* Myself() = 0;
    virtual QString Title() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString ID() const = 0;
    virtual void setID(const QString& id) = 0;
    /** Element i is the content of column i + 1 of the item's row; a text beginning "=" is a formula. */
    virtual QVariantList DefinitionArray() const = 0;
    virtual void setDefinitionArray(const QVariantList& values) = 0;
    virtual QString WorksheetName() const = 0;
    virtual void setWorksheetName(const QString& name) = 0;
};

} // namespace WXN8_Workbook
