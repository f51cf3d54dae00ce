/*
 * Builds the publish XML of one chart as text. publishFragment first asks pictureElement for an
 * `image` element, whose bytes come from a file that the owning plan's publish events name, and
 * then puts title, optional group and image inside a `publishitem`. COM errors on the picture path
 * are logged and swallowed, so a chart without a picture still gets an item with its title.
 */
#include "WXN8_PlanData/store/XMLChartCollection.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

QString XMLChartCollection::pictureElement(PictureHost host, const QVariant& id, qint32 SerializeOptions)
{
    const bool wmf = SerializeOptions & sxmlImagesAsWMF;
    // The document is a scratch one; just the text of its `image` element leaves this method.
    platform::xml::XmlDocument document;
    XmlNode image = document.createElement(u"image"_s);
    document.appendChild(image);
    image.setAttribute(u"extension"_s, wmf ? u"wmf"_s : u"jpg"_s);
    image.setDataType(u"bin.base64"_s);
    QString path;
    // With no owning plan, `path` stays empty and the read below is skipped.
    try {
        if (PlanData* plan = ownerPlan()) {
            // Just the WMF bit reaches the host; the other serialize options are masked off, and 0
            // asks for the jpg that `extension` announces.
            const qint32 request = wmf ? qint32(sxmlImagesAsWMF) : 0;
            if (host == PictureHost::Chart)
                plan->RaiseSerializePublishChart(id, path, request);
            else
                plan->RaiseSerializePublishTreeChart(id, path, request);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLChartCollection::pictureElement"_s);
    }
    try {
        // No picture: the element stays without content.
        if (!path.isEmpty())
            image.setNodeTypedValue(Helper::ReadFileBytes(path));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLChartCollection::pictureElement"_s);
    }
    return image.xml();
}

QString XMLChartCollection::publishFragment(PictureHost host,
                                            const QString& type,
                                            const QVariant& id,
                                            const QString& title,
                                            const QString* groupId,
                                            qint32 SerializeOptions)
{
    QString image;
    try {
        image = pictureElement(host, id, SerializeOptions);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLChartCollection::publishFragment"_s);
    }
    QString text = u"\r\n\t<publishitem type=\""_s + type + u"\" id=\""_s +
                   platform::xml::escapeAttribute(id.toString()) + u"\">"_s;
    text += u"\r\n\t\t<title class=\"header1\">"_s + ItemXmlText::cdata(title) + u"</title>"_s;
    // A null pointer leaves the line out, while an empty group text still writes an empty
    // `groupid` element.
    if (groupId)
        text += u"\r\n\t\t<groupid>"_s + platform::xml::escapeText(*groupId) + u"</groupid>"_s;
    text += u"\r\n\t\t"_s + image;
    return text + u"\r\n\t</publishitem>   "_s;
}

} // namespace WXN8_PlanData
