/*
 * Finds the element an item is to be read from, and derives body markup, publish text or a blob
 * collection from a publish element. Both picture functions reach the picture through imageOf, so
 * they fail alike when the image child is missing. No state is kept between calls; what must
 * outlast a call is held by the caller.
 */
#include "WXN8_PlanData/items/ChartItemText.h"

#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_PlanData/store/XMLBlobs.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData::ChartItemText {

namespace {

XmlNode imageOf(const XmlNode& publishElement)
{
    const XmlNode image = publishElement.selectSingleNode(u"./image"_s);
    if (image.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    return image;
}

} // namespace

XmlNode readElement(const QVariant& SerialData, const QString& expectedName, QString* planItemType)
{
    XmlNode element = Helper::GetXMLElement(SerialData, expectedName);
    if (!element.isNull())
        return element;
    element = Helper::GetXMLElement(SerialData, QString());
    if (element.isNull())
        return XmlNode();
    if (element.baseName() == u"planitem"_s) {
        // The rename goes through text, so the result belongs to a newly parsed document and later
        // changes to it do not reach the caller's planitem.
        QString text = element.xml();
        text.replace(u"planitem"_s, u"publishitem"_s);
        element = ItemXmlText::parsedElement(text);
        // Without a type attribute the caller's variable keeps its value, so it needs a default
        // beforehand.
        if (!element.isNull() && planItemType && element.hasAttribute(u"type"_s))
            *planItemType = element.attribute(u"type"_s);
        return element;
    }
    return element.baseName() == u"publishitem"_s ? element : XmlNode();
}

QString pictureBody(const XmlNode& publishElement)
{
    if (publishElement.isNull())
        return QString();
    const XmlNode image = imageOf(publishElement);
    // With id "7" and extension "png" the image source becomes "7.png".
    return u"<P align=center><IMG src=\""_s + publishElement.attribute(u"id"_s) + u'.' +
           image.attribute(u"extension"_s) + u"\"></P>"_s;
}

std::shared_ptr<IcolBlobs> pictureBlobs(const XmlNode& publishElement, const std::shared_ptr<PlanPictureFolder>& folder)
{
    if (publishElement.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const XmlNode image = imageOf(publishElement);
    BlobItem blob;
    blob.setId(publishElement.attribute(u"id"_s));
    blob.setExtension(image.attribute(u"extension"_s));
    // An image without a data type leaves this invalid, so the metatype test below fails and the
    // text is decoded as Base64. Bytes that are already typed are taken unchanged.
    const QVariant typed = image.dataType().isNull() ? QVariant() : image.nodeTypedValue();
    blob.setValue(typed.metaType() == QMetaType::fromType<QByteArray>()
                      ? typed
                      : QVariant(QByteArray::fromBase64(image.text().toLatin1())));
    // The collection works on an element, not on BlobItem objects, so the blob is written out and
    // parsed back under a blobs parent.
    const XmlNode holder = ItemXmlText::parsedElement(
        u"<chartitem><blobs>"_s + blob.Serialize(sxmlDefault, 1, u"blobitem"_s) + u"</blobs></chartitem>"_s);
    if (holder.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    auto blobs = std::make_shared<XMLBlobs>();
    blobs->setPictureFolder(folder);
    blobs->Init(nullptr, holder, 103, QString());
    return blobs;
}

QString publishMarkup(const QString& answered, const XmlNode& retained)
{
    if (!answered.isEmpty() || retained.isNull())
        return answered;
    return retained.xml();
}

bool readInteger(const QString& text, qint32* out)
{
    // " 12 " gives 12; "1.5", an empty text or a number beyond 32 bits fails.
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (ok)
        *out = value;
    return ok;
}

} // namespace WXN8_PlanData::ChartItemText
