#pragma once

#include "platform/chart/ChartState.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform::chart {

/**
 * The chart's settings file: our own XML (root `chartsettings`, version 1) with every setting and the data grid,
 * so that a chart read back from it looks and plots the same.
 */
QByteArray writeChartSettings(const ChartState& state);
/** Reads a settings text into state; false with the reason in error when it is not one. */
bool readChartSettings(const QByteArray& text, ChartState& state, QString* error = nullptr);

} // namespace platform::chart
