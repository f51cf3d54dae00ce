#pragma once

#include <QtCore/QString>

namespace platform::acctg {

/**
 * Reads an amount as books write it: an optional sign, digits grouped by commas in threes or not grouped, an
 * optional decimal part and exponent, and parentheses for a negative amount ("-5,000.00", "(200.00)", "1e3").
 * False for anything else, an empty text or a value that is no finite number ("NaN").
 */
bool readAmount(const QString& text, double& value);

} // namespace platform::acctg
