/*
 * Holds the behaviour behind the chart state: sizing the grid, the default axes, what each chart
 * type code looks like, system colours and automatic scales. The type questions are all answered
 * from one table, so a new code needs a row there and nothing else here, unless it brings a new
 * look. An unknown code answers false to each of them.
 */
#include "platform/chart/ChartState.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <cmath>

namespace platform::chart {

// Discards the old labels and values instead of moving them over. Negative counts become 0 and
// levels at least 1; columnLabelCount is left alone.
void DataGrid::resize(int rowLevels, int columnLevels, int rowCount, int columnCount)
{
    rowLabelLevels = qMax(1, rowLevels);
    columnLabelLevels = qMax(1, columnLevels);
    rows = qMax(0, rowCount);
    columns = qMax(0, columnCount);
    rowLabels = QList<QStringList>(rowLabelLevels, QStringList(rows));
    columnLabels = QList<QStringList>(columnLabelLevels, QStringList(columns));
    // Widened before multiplying, so a large grid does not overflow int.
    values = QList<double>(qsizetype(rows) * columns, 0.0);
    nulls = QList<bool>(qsizetype(rows) * columns, false);
}

ChartState::ChartState()
{
    for (AxisState& axis : axes)
        axis.labelFont = ChartFont{QStringLiteral("Arial"), 8};
    axes[AxisY2].hidden = true;
    axes[AxisZ].hidden = true;
}

namespace {

enum Look { Bar, Line, Area, Step, Combination, HorizontalBar, ClusteredBar, Pie, XY, Radar, Bubble, Gantt };

struct TypeInfo
{
    int code;
    Look look;
    bool threeD;
};

constexpr TypeInfo kTypes[] = {
    {0, Bar, true},           {1, Bar, false},           {2, Line, true},      {3, Line, false},
    {4, Area, true},          {5, Area, false},          {6, Step, true},      {7, Step, false},
    {8, Combination, true},   {9, Combination, false},   {10, HorizontalBar, true},
    {11, HorizontalBar, false}, {12, ClusteredBar, true}, {13, Pie, true},     {14, Pie, false},
    {16, XY, false},          {18, Radar, false},        {19, Bubble, false},  {21, Gantt, false},
    {22, Gantt, true},        {26, XY, true},
};

// Null for a code that is not in the table, such as 15 or 17, which the callers test for.
const TypeInfo* typeInfo(int code)
{
    for (const TypeInfo& info : kTypes) {
        if (info.code == code)
            return &info;
    }
    return nullptr;
}

bool hasLook(int code, Look look)
{
    const TypeInfo* info = typeInfo(code);
    return info && info->look == look;
}

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten: 0.3 is 3 times 0.1 and gives 0.5. The
// value must be above zero, as its logarithm is taken.
double niceNumber(double value)
{
    const double exponent = std::floor(std::log10(value));
    const double fraction = value / std::pow(10.0, exponent);
    double nice = 10;
    if (fraction <= 1)
        nice = 1;
    else if (fraction <= 2)
        nice = 2;
    else if (fraction <= 2.5)
        nice = 2.5;
    else if (fraction <= 5)
        nice = 5;
    return nice * std::pow(10.0, exponent);
}

} // namespace

bool isKnownChartType(int code)
{
    return typeInfo(code) != nullptr;
}

bool isThreeDimensional(int code)
{
    const TypeInfo* info = typeInfo(code);
    return info && info->threeD;
}

bool isPieType(int code)
{
    return hasLook(code, Pie);
}

// A combination chart counts as a bar type here and not as a line type.
bool isBarType(int code)
{
    return hasLook(code, Bar) || hasLook(code, ClusteredBar) || hasLook(code, Combination);
}

bool isLineType(int code)
{
    return hasLook(code, Line) || hasLook(code, Step) || hasLook(code, Radar);
}

bool isAreaType(int code)
{
    return hasLook(code, Area);
}

bool isHorizontalBarType(int code)
{
    return hasLook(code, HorizontalBar);
}

bool isXYType(int code)
{
    return hasLook(code, XY) || hasLook(code, Bubble);
}

bool isGanttType(int code)
{
    return hasLook(code, Gantt);
}

QList<int> knownChartTypes()
{
    QList<int> codes;
    for (const TypeInfo& info : kTypes)
        codes.append(info.code);
    return codes;
}

QString chartTypeTextId(int code)
{
    return QStringLiteral("type_%1").arg(code);
}

QColor systemColour(int index)
{
    const QPalette palette = QGuiApplication::palette();
    // Only the low byte counts. Indexes without a case, such as 0 or 4, get the button colour.
    switch (index & 0xFF) {
    case 1:
    case 12:
        return palette.color(QPalette::Dark);
    case 2:
    case 13:
        return palette.color(QPalette::Highlight);
    case 3:
    case 11:
        return palette.color(QPalette::Inactive, QPalette::Highlight);
    case 5:
        return palette.color(QPalette::Base);
    case 6:
    case 7:
    case 8:
    case 18:
        return palette.color(QPalette::Text);
    case 9:
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 16:
        return palette.color(QPalette::Mid);
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 20:
    case 22:
        return palette.color(QPalette::Light);
    case 21:
        return palette.color(QPalette::Shadow);
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Button);
    }
}

// Traced for 3 to 97 with the defaults: low drops to 0, 97 / 8 = 12.125 rounds up to a step of 20,
// and the scale is 0 to 100 in 5 divisions.
ValueScale niceScale(double low, double high, bool includeZero, int maxDivisions)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return ValueScale{true, 0, 1, 5};
    if (low > high)
        std::swap(low, high);
    if (includeZero) {
        // A single value is stretched to zero: 5 gives 0 to 5, and -5 gives -5 to 0.
        if (low == high) {
            low = std::min(0.0, low);
            high = std::max(0.0, high);
        }
        // Zero is taken in only when the data spans more than a sixth of its height: 90 to 100
        // stays clear of it, since 90 is above 83.3.
        if (low > 0 && low < high * 5 / 6)
            low = 0;
        if (high < 0 && high > low * 5 / 6)
            high = 0;
        // Nothing but zeros (a plan without figures yet): one division up from zero, whose labels stay whole.
        if (low == 0 && high == 0)
            return ValueScale{true, 0, 1, 1};
    }
    if (low == high) {
        // Reached only without includeZero; 50 becomes 45 to 55, so the range and the step are
        // above zero.
        const double pad = low == 0 ? 1 : std::abs(low) / 10;
        low -= pad;
        high += pad;
    }
    double step = niceNumber((high - low) / 8);
    auto divisionsOf = [&](double s) {
        return int(std::lround((std::ceil(high / s) * s - std::floor(low / s) * s) / s));
    };
    // The floor of 2 lets the loop end: data on both sides of zero needs two divisions however
    // large the step. With a limit of 4, the step of 20 above becomes 50.
    while (divisionsOf(step) > qMax(2, maxDivisions))
        step = niceNumber(step * 1.01 * 2);
    const double minimum = std::floor(low / step) * step;
    const double maximum = std::ceil(high / step) * step;
    return ValueScale{true, minimum, maximum, qMax(1, divisionsOf(step))};
}

} // namespace platform::chart
