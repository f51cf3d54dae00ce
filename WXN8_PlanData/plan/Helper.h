#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

/** Shared routines of the plan-data library. */
namespace WXN8_PlanData::Helper {

/** New item id: 32 upper-case hexadecimal digits of a new GUID, or "" when none can be made. */
QString NewItemID();
/** Blanks trimmed at both ends, then cut before the first NUL. */
QString TrimNull(const QString& text);
QString Indent(qint16 Level);
/** The temporary folder with a trailing separator, or "". */
QString GetTempFolder();
QString EscapeXMLText(const QString& text);
QString UnescapeXMLText(const QString& text);
/** Cleans text for publish XML (control characters, typographic signs). */
QString EscapePublishText(const QString& text);
/** The whole file; raises when it is missing, unreadable or empty. */
QByteArray ReadFileBytes(const QString& FileName);
/** Writes the bytes as the file's whole content; False on any failure. */
bool WriteFileBytes(const QString& FileName, const QVariant& Bytes);
/** The whole file as text (UTF-8, or Windows-1252 when not valid UTF-8); "" with a message on failure. */
QString ReadTextFile(const QString& FileName);
QString NodeTypeName(qint32 NodeType);
NodeTypeEnum NodeTypeFromName(const QString& Name);
/** XML text or a node (XmlNode in the variant) as an element, when its name is RootName (or RootName is
 *  empty); a null node otherwise. Never raises. */
platform::xml::XmlNode GetXMLElement(const QVariant& SerialData, const QString& RootName);
QString BoolToText(bool value);
bool TextToBool(const QString& text);

/** True for a decimal number in the en-US form or in the user's regional form. */
bool IsDecimalNumberText(const QString& text);
/** Windows-1252 text of bytes that are not valid UTF-8; UTF-8 otherwise. */
QString DecodeText(const QByteArray& bytes);

} // namespace WXN8_PlanData::Helper
