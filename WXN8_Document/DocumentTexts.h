#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QStringList>

namespace WXN8_Document::DocumentTexts {

/**
 * The library's text `id` from its resource file (WXN8_Document.xml beside the library), with every "#name#"
 * placeholder of `fills` replaced; `english` when the file has no such text.
 */
QString text(const QString& id, const QString& english, const QList<QPair<QString, QString>>& fills = {});

/** The library's resource element `id` (a group such as "workbook"), or a null node. */
platform::xml::XmlNode node(const QString& id);

} // namespace WXN8_Document::DocumentTexts
