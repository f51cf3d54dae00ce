#pragma once

#include <QtCore/QString>

namespace platform::chart {

/** A text of the chart's resource file "ChartTexts" beside the library, by id; the id itself when missing. */
QString chartText(const QString& id);

} // namespace platform::chart
