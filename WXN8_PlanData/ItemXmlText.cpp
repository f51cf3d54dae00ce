/*
 * Converts between item values and the XML text or elements that hold them. Dates are written in a
 * fixed locale but read with the user's, and unusable markup yields a null node, whereas a variant
 * of the wrong type raises an error.
 */
#include "WXN8_PlanData/ItemXmlText.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QLocale>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData::ItemXmlText {

// Ends the section between "]]" and ">" and opens another, so "a]]>b" becomes
// "<![CDATA[a]]]]><![CDATA[>b]]>".
QString cdata(const QString& text)
{
    QString body = text;
    body.replace(u"]]>"_s, u"]]]]><![CDATA[>"_s);
    return u"<![CDATA["_s + body + u"]]>"_s;
}

QString dateText(com::Date value)
{
    return com::dateText(value, com::invariantLocale());
}

bool readDate(const QString& text, com::Date* out)
{
    return com::readDate(text, QLocale(), out);
}

XmlNode elementValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return XmlNode();
    if (value.metaType() != QMetaType::fromType<XmlNode>())
        com::raise(com::ComError::TypeMismatch);
    const XmlNode node = value.value<XmlNode>();
    // A null node passes through, while a text or attribute node is refused like a wrong type.
    if (!node.isNull() && !node.isElement())
        com::raise(com::ComError::TypeMismatch);
    return node;
}

XmlNode parsedElement(const QString& text)
{
    platform::xml::XmlDocument document;
    if (!document.loadXML(text))
        return XmlNode();
    return document.documentElement();
}

void convertEmbeddedImages(XmlNode element, const XmlNode& embeddedImages)
{
    const platform::xml::XmlDocument document = element.ownerDocument();
    // New nodes come from the element's own document, as they are to be inserted there.
    XmlNode blobs = document.createElement(u"blobs"_s);
    for (XmlNode image = embeddedImages.firstChild(); !image.isNull(); image = image.nextSibling()) {
        if (!image.isElement())
            continue;
        // Only `image` is renamed; other elements keep their names.
        XmlNode blob = document.createElement(image.nodeName() == u"image"_s ? u"blobitem"_s : image.nodeName());
        if (image.hasAttribute(u"id"_s))
            blob.setAttribute(u"id"_s, image.attribute(u"id"_s));
        if (image.hasAttribute(u"extension"_s))
            blob.setAttribute(u"extension"_s, image.attribute(u"extension"_s));
        // Without a data type the plain text is enough. Otherwise the type is set before the
        // value, so that the value is written in that type's encoding.
        if (image.dataType().isNull()) {
            blob.setText(image.text());
        } else {
            blob.setDataType(image.dataType());
            blob.setNodeTypedValue(image.nodeTypedValue());
        }
        blobs.appendChild(blob);
    }
    // The new list takes the old one's position, so converting again does not add a second
    // `blobs`.
    const XmlNode old = element.selectSingleNode(u"./blobs"_s);
    if (old.isNull())
        element.appendChild(blobs);
    else
        element.replaceChild(blobs, old);
}

QString blobsMarkup(const XmlNode& element)
{
    if (element.isNull())
        return QString();
    const XmlNode blobs = element.selectSingleNode(u"./blobs"_s);
    return blobs.isNull() ? QString() : blobs.xml();
}

} // namespace WXN8_PlanData::ItemXmlText
