#pragma once

#include <QtCore/QString>

namespace platform::htmledit {

/** A text of the surface's resource file "HtmlEdit" beside the library, by id; the id itself when missing. */
QString editText(const QString& id);

} // namespace platform::htmledit
