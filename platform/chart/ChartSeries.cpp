/*
 * Turns a chart state's data grid into series and derives from them the axis ranges, tick labels
 * and series colours used for drawing. chartData is the base: it reads the grid by chart type, and
 * both hasNoFigures and effectiveScale call it afresh, so nothing is cached and the state is never
 * changed. The range from effectiveScale is a ValueScale, the type that scaleLabels turns into
 * text. Grid rows, columns and series numbers count from 1, while points inside a series count
 * from 0.
 */
#include "platform/chart/ChartSeries.h"

#include "platform/sheet/NumberFormat.h"

#include <QtCore/QLocale>

#include <cmath>
#include <limits>

namespace platform::chart {

namespace {

// Our own palette: distinct, readable on white and in print.
const QRgb kPalette[] = {0x2E6BB0, 0xE07B24, 0x3A9A48, 0xC33B3B, 0x7B57A8, 0x8A6340,
                         0xD16BAE, 0x6E6E6E, 0xA8A82C, 0x2BA7B5, 0x1F3F6E, 0xF0B43C};

// Number of adjacent grid columns that together make one series; above 1, each point holds that
// many values.
int strideOf(int type)
{
    if (type == 19)
        return 3;
    if (isXYType(type) || isGanttType(type))
        return 2;
    return 1;
}

} // namespace

ChartData chartData(const ChartState& state)
{
    ChartData result;
    const DataGrid& grid = state.data;
    const int stride = strideOf(state.chartType);
    // seriesInRows has no effect on these types.
    if (stride > 1) {
        // Groups of columns make the series; the rows are the points.
        for (int r = 1; r <= grid.rows; ++r)
            result.categories.append(grid.rowLabel(r));
        // Only complete groups become series: with stride 2 and 5 columns, c takes 1 and 3, and
        // column 5 is left out. The label of the group's first column names the series.
        for (int c = 1; c + stride - 1 <= grid.columns; c += stride) {
            SeriesData series;
            series.stride = stride;
            series.name = grid.columnLabel(c);
            for (int r = 1; r <= grid.rows; ++r) {
                // Values are stored point by point, so stride 2 gives row 1's pair, then row 2's
                // pair. The nulls list must keep the same order.
                for (int part = 0; part < stride; ++part) {
                    series.values.append(grid.value(r, c + part));
                    series.nulls.append(grid.isNull(r, c + part));
                }
            }
            result.series.append(series);
        }
        return result;
    }
    const bool inRows = state.seriesInRows;
    const int seriesCount = inRows ? grid.rows : grid.columns;
    const int pointCount = inRows ? grid.columns : grid.rows;
    for (int p = 1; p <= pointCount; ++p)
        result.categories.append(inRows ? grid.columnLabel(p) : grid.rowLabel(p));
    for (int s = 1; s <= seriesCount; ++s) {
        SeriesData series;
        series.name = inRows ? grid.rowLabel(s) : grid.columnLabel(s);
        for (int p = 1; p <= pointCount; ++p) {
            const int row = inRows ? s : p;
            const int column = inRows ? p : s;
            series.values.append(grid.value(row, column));
            series.nulls.append(grid.isNull(row, column));
        }
        result.series.append(series);
    }
    return result;
}

// True only for a pie type whose values are all null or zero, including one with no series. A
// negative value counts as a figure.
bool hasNoFigures(const ChartState& state)
{
    if (!isPieType(state.chartType))
        return false;
    for (const SeriesData& series : chartData(state).series) {
        for (int p = 0; p < series.pointCount(); ++p) {
            if (!series.isNull(p) && series.value(p) != 0)
                return false;
        }
    }
    return true;
}

// A colour set in the state wins; otherwise the palette repeats, so series 13 gets index (13 - 1)
// % 12 = 0, the first colour again. Numbers below 1 use the first colour too.
QColor seriesColour(const ChartState& state, int series)
{
    if (state.seriesColours.contains(series))
        return state.seriesColours.value(series);
    const int count = int(sizeof(kPalette) / sizeof(kPalette[0]));
    return QColor::fromRgb(kPalette[(qMax(1, series) - 1) % count]);
}

// A manual scale is returned untouched; an automatic one is computed from the data on each call.
ValueScale effectiveScale(const ChartState& state, int axis)
{
    const AxisState& own = state.axes.at(qBound(0, axis, 3));
    if (!own.scale.automatic)
        return own.scale;
    const ChartData data = chartData(state);
    const int type = state.chartType;
    // Starting from inverted infinities lets the first value set both ends, and an infinite low
    // afterwards means no value was taken.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    auto take = [&](double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    const bool xAxis = axis == AxisX;
    if (isXYType(type)) {
        for (const SeriesData& series : data.series) {
            for (int p = 0; p < series.pointCount(); ++p) {
                if (!series.isNull(p, xAxis ? 0 : 1))
                    take(series.value(p, xAxis ? 0 : 1));
            }
        }
    } else if (isGanttType(type)) {
        for (const SeriesData& series : data.series) {
            for (int p = 0; p < series.pointCount(); ++p) {
                for (int part = 0; part < 2; ++part) {
                    if (!series.isNull(p, part))
                        take(series.value(p, part));
                }
            }
        }
    } else if (state.stacked && !isLineType(type)) {
        // Positive and negative values stack apart: 3, -2 and 5 reach up to 8 and down to -2. Both
        // sums start at 0, so zero is always within the range, and nulls add nothing.
        for (int p = 0; p < data.categories.size(); ++p) {
            double positive = 0;
            double negative = 0;
            for (const SeriesData& series : data.series) {
                const double v = series.isNull(p) ? 0 : series.value(p);
                (v >= 0 ? positive : negative) += v;
            }
            take(positive);
            take(negative);
        }
    } else {
        for (const SeriesData& series : data.series) {
            for (int p = 0; p < series.pointCount(); ++p) {
                if (!series.isNull(p))
                    take(series.value(p));
            }
        }
    }
    if (!std::isfinite(low))
        return niceScale(0, 1);
    if (isXYType(type)) {
        // Markers are drawn around their points: leave them room inside the plot.
        const double pad = (high - low) * (type == 19 ? 0.15 : 0.05);
        low -= pad;
        high += pad;
    }
    // Dates are long labels: fewer of them.
    return niceScale(low, high, !isGanttType(type) && !isXYType(type), isGanttType(type) ? 5 : 10);
}

// Returns one label more than there are divisions: 0 to 10 in 5 divisions gives 0, 2, 4, 6, 8, 10.
QStringList scaleLabels(const ValueScale& scale, const QString& format)
{
    QStringList labels;
    const int divisions = qMax(1, scale.majorDivisions);
    const double step = (scale.maximum - scale.minimum) / divisions;
    const QString code = format.isEmpty() ? QStringLiteral("General") : format;
    const QLocale locale;
    for (int i = 0; i <= divisions; ++i) {
        double value = scale.minimum + step * i;
        // Rounding can leave a tiny residue where the tick should be zero, which some formats
        // would show as an odd exponent or a negative zero.
        if (std::abs(value) < std::abs(step) * 1e-9)
            value = 0;
        QString text = platform::sheet::NumberFormat::format(value, code, locale).trimmed();
        // The axes key their labels by text: repeated texts get invisible marks to stay apart.
        while (labels.contains(text))
            text += QChar(0x200B);
        labels.append(text);
    }
    return labels;
}

} // namespace platform::chart
