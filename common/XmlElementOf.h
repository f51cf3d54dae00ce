#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace common {

/**
 * The element that serialised data stands for: XML text is parsed (white space between elements dropped) and its
 * root returned; an element is returned itself. A null node when the text does not parse, the data is neither, or
 * RootName is given and the element has another name. Never raises.
 */
platform::xml::XmlNode GetXMLElement(const QVariant& SerialData, const QString& RootName = QString());

/** Level tab characters. */
QString Indent(qint32 Level);

} // namespace common
