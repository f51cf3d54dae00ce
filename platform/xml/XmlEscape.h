#pragma once

#include <QtCore/QString>

namespace platform::xml {

/** Text made safe for element content: & < > escaped. */
QString escapeText(const QString& text);
/** Text made safe for a double-quoted attribute value: & < > " and tab, CR, LF escaped. */
QString escapeAttribute(const QString& text);

} // namespace platform::xml
