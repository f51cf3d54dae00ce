#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class IcolBlobs;
class PlanPictureFolder;

/** Reading and publish-form pieces shared by the chart and tree chart items. */
namespace ChartItemText {

/**
 * The element an item reads: the element named `expectedName` (node or text); else a `planitem` root, read again
 * as `publishitem` (its `type` attribute goes to `planItemType`, null when none); else a `publishitem` root.
 * A null node for anything else.
 */
platform::xml::XmlNode readElement(const QVariant& SerialData, const QString& expectedName, QString* planItemType);
/** The picture paragraph of a publish element: "" without one; raises 91 when it has no `image` child. */
QString pictureBody(const platform::xml::XmlNode& publishElement);
/**
 * A new blob collection over a detached element that holds the published picture as one blob (id of the publish
 * element, extension and bytes of its `image`). Raises 91 without a publish element.
 */
std::shared_ptr<IcolBlobs> pictureBlobs(const platform::xml::XmlNode& publishElement,
                                        const std::shared_ptr<PlanPictureFolder>& folder);
/** The holder's publish text, or the retained publish element's markup when the holder gave none. */
QString publishMarkup(const QString& answered, const platform::xml::XmlNode& retained);
/** An integer read from element text; false (value untouched) when the text is no whole number. */
bool readInteger(const QString& text, qint32* out);

} // namespace ChartItemText
} // namespace WXN8_PlanData
