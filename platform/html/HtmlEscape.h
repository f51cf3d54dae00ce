#pragma once

#include <QtCore/QString>

namespace platform::html {

/** Text made safe to stand in an HTML page, as element content or as a quoted attribute value: shows as text. */
QString escapeHtml(const QString& text);

/** Text in the form the topic editor stores it: & < > and " as entities, a no-break space as &nbsp;. */
QString escapeStoredText(const QString& text);

} // namespace platform::html
