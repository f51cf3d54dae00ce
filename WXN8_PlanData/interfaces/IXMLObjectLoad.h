#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class IcolBlobs;

/** Item-load interface: how the stores' generic collections create, load, save, title and key an item. */
class IXMLObjectLoad
{
public:
    virtual ~IXMLObjectLoad() = default;

    /** Loads the item from an element node (XmlNode in the variant; the item then holds that node) or text. */
    virtual void Deserialize(const QVariant& vXML) = 0;
    /** The item's complete element text, one root element whose `id` attribute carries the key. */
    virtual QString Serialize() = 0;
    /** The item object whose properties can be read by name. */
    virtual std::shared_ptr<QObject> Myself() = 0;
    virtual QString Title() const = 0;
    virtual void setTitle(const QString& value) = 0;
    virtual QString ID() const = 0;
    virtual void setID(const QString& value) = 0;
    virtual QString Basename() const = 0;
    virtual void setBasename(const QString& value) = 0;
    virtual QString Body() const = 0;
    virtual void setBody(const QString& value) = 0;
    virtual void setBlobs(const std::shared_ptr<IcolBlobs>& value) = 0;
    virtual std::shared_ptr<IcolBlobs> Blobs() = 0;
};

} // namespace WXN8_PlanData
