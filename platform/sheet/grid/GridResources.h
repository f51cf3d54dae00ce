#pragma once

#include <QtCore/QString>

namespace platform::sheet::grid {

/** A text of the grid's resource file "SheetGrid" beside the library, by id; the id itself when missing. */
QString gridText(const QString& id);

} // namespace platform::sheet::grid
