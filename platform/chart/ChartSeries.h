#pragma once

#include "platform/chart/ChartState.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace platform::chart {

/** One series as drawn: its name and its points, `stride` values per point (x, y, size for bubbles). */
struct SeriesData
{
    QString name;
    int stride = 1;
    QList<double> values;
    QList<bool> nulls;

    int pointCount() const { return stride > 0 ? int(values.size()) / stride : 0; }
    double value(int point, int part = 0) const { return values.value(point * stride + part); }
    bool isNull(int point, int part = 0) const { return nulls.value(point * stride + part, true); }
};

/** The series and categories a state's data grid gives for its chart type. */
struct ChartData
{
    QStringList categories;
    QList<SeriesData> series;
};

/**
 * Series are the rows of the grid when seriesInRows, else its columns; a bubble series is a triple of columns
 * (x, y, size), an XY or Gantt series a pair (x and y, start and end).
 */
ChartData chartData(const ChartState& state);

/** A pie chart with nothing above zero to share out in any of its pies: drawn, it shows empty circles only. */
bool hasNoFigures(const ChartState& state);

/** The fill colour of a series (from 1): its own colour, else the chart's palette. */
QColor seriesColour(const ChartState& state, int series);

/** The scale the value axis (or, for XY charts, the X axis) takes: its own, or a readable automatic one. */
ValueScale effectiveScale(const ChartState& state, int axis);

/** Labels of a value axis from its scale and number format; unique, as the axes need them. */
QStringList scaleLabels(const ValueScale& scale, const QString& format);

} // namespace platform::chart
