#pragma once

#include <QtCore/QString>

namespace platform::sheet::io {

/**
 * Moves the relative references of an A1 formula by rows and columns, as a formula shared by a range is
 * re-based for each of its cells; "$" parts stay. A reference moved off the sheet becomes #REF!.
 */
QString shiftFormula(const QString& formula, int rows, int columns);

} // namespace platform::sheet::io
