#pragma once

#include <QtCore/QString>

namespace WXN8_HTMLViewer {

/**
 * URL text decoded as the viewer's links are: "+" is a blank, "%" and up to two hexadecimal digits is the
 * character of that code in the Western code page (no digits give code 0); each code is one character.
 */
QString DecodeURLText(const QString& text);

} // namespace WXN8_HTMLViewer
