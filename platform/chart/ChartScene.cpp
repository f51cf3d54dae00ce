#include "platform/chart/ChartScene.h"

#include "platform/chart/ChartSeries.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QPolarChart>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsLayout>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSimpleTextItem>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <cmath>

namespace platform::chart {

namespace {

constexpr qreal kEdge = 6;
// Our items sit among the chart's own: depth behind the series, frame and faces in front of them.
constexpr qreal kBehindSeries = 3.5;
constexpr qreal kBeforeSeries = 4.5;
constexpr qreal kOnTop = 10;

QFont fontOf(const ChartFont& spec)
{
    QFont font(spec.name.isEmpty() ? QStringLiteral("Arial") : spec.name);
    font.setPointSizeF(spec.size > 0 ? spec.size : 10);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}

Qt::BrushStyle patternStyle(int number)
{
    static const Qt::BrushStyle styles[] = {Qt::Dense4Pattern,
                                            Qt::BDiagPattern,
                                            Qt::FDiagPattern,
                                            Qt::CrossPattern,
                                            Qt::DiagCrossPattern,
                                            Qt::HorPattern,
                                            Qt::VerPattern,
                                            Qt::Dense2Pattern,
                                            Qt::Dense6Pattern,
                                            Qt::Dense3Pattern,
                                            Qt::Dense5Pattern,
                                            Qt::Dense1Pattern};
    const int count = int(sizeof(styles) / sizeof(styles[0]));
    return styles[((number % count) + count) % count];
}

/** The brush of a series: its pattern when its first point has one, else its colour. */
QBrush seriesBrush(const ChartState& state, int series, int point = 1)
{
    const auto found = state.patterns.constFind(qMakePair(series, point));
    if (found != state.patterns.cend()) {
        QBrush brush(found->pattern, patternStyle(found->patternNumber));
        return brush;
    }
    return QBrush(seriesColour(state, series));
}

QColor patternFill(const ChartState& state, int series, int point = 1)
{
    const auto found = state.patterns.constFind(qMakePair(series, point));
    return found != state.patterns.cend() ? found->fill : QColor();
}

QStringList uniqueLabels(const QStringList& labels)
{
    QStringList unique;
    for (QString text : labels) {
        if (text.isEmpty())
            text = QStringLiteral(" ");
        while (unique.contains(text))
            text += QChar(0x200B);
        unique.append(text);
    }
    return unique;
}

/** A value axis labelled by our number formatter. */
QCategoryAxis* valueAxis(const ChartState& state, int id, const ValueScale& scale)
{
    const AxisState& spec = state.axes.at(id);
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(scale.minimum, scale.maximum);
    axis->setStartValue(scale.minimum);
    const QStringList labels = scaleLabels(scale, spec.labelFormat);
    const int divisions = qMax(1, scale.majorDivisions);
    const double step = (scale.maximum - scale.minimum) / divisions;
    for (int i = 0; i <= divisions; ++i)
        axis->append(labels.value(i), scale.minimum + step * i);
    axis->setLabelsFont(fontOf(spec.labelFont));
    axis->setLabelsColor(spec.labelFont.colour);
    // Qt cuts a label down to an ellipsis when its share of a low axis is less than its padded height: an amount
    // is shown whole.
    axis->setTruncateLabels(false);
    if (!spec.title.isEmpty()) {
        axis->setTitleText(spec.title);
        QFont titleFont = fontOf(spec.labelFont);
        if (spec.titleSize > 0)
            titleFont.setPointSizeF(spec.titleSize);
        axis->setTitleFont(titleFont);
    }
    axis->setVisible(!spec.hidden);
    return axis;
}

QBarCategoryAxis* categoryAxis(const ChartState& state, const QStringList& categories)
{
    const AxisState& spec = state.axes.at(AxisX);
    auto* axis = new QBarCategoryAxis;
    axis->append(uniqueLabels(categories));
    axis->setLabelsFont(fontOf(spec.labelFont));
    axis->setLabelsColor(spec.labelFont.colour);
    axis->setLabelsAngle(spec.standingText || spec.autoPlacement ? 0 : -90);
    if (!spec.title.isEmpty()) {
        axis->setTitleText(spec.title);
        QFont titleFont = fontOf(spec.labelFont);
        if (spec.titleSize > 0)
            titleFont.setPointSizeF(spec.titleSize);
        axis->setTitleFont(titleFont);
    }
    axis->setGridLineVisible(false);
    axis->setVisible(!spec.hidden);
    return axis;
}

/** Bar width of a cluster from the cluster gap (gap 1.5 leaves 40% of a category empty). */
qreal barWidthOf(const ChartState& state)
{
    return qBound(0.2, 1.0 / (1.0 + state.plot.clusterGap * 0.45), 0.95);
}

qreal pieSizeOf(int pies)
{
    return 0.7 / qMax(1.0, pies * 0.8);
}

/** The circle Qt Charts gives pie `c` of `pies` side by side in `plot` (position and size as build() sets them). */
QRectF pieBox(const QRectF& plot, int pies, int c)
{
    const qreal radius = pieSizeOf(pies) * qMin(plot.width(), plot.height()) / 2;
    const QPointF centre(plot.left() + plot.width() / pies * (c + 0.5), plot.center().y());
    return QRectF(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
}

QPointF depthVector(const ChartState& state, const QRectF& plot)
{
    const qreal depth = qBound(5.0, plot.width() * 0.025 * (0.6 + state.plot.depthGap * 0.5), 16.0);
    const qreal angle = qBound(10.0, state.plot.elevation, 80.0) * M_PI / 180.0;
    return QPointF(depth * std::cos(angle / 2), -depth * std::sin(angle));
}

/**
 * Depth drawn over the flat Qt series: bar faces, line ribbons, area bands, the pie's rim, shadows of XY
 * points, and the plot's floor, all from the chart's own geometry at paint time.
 */
class DepthItem : public QGraphicsItem
{
public:
    DepthItem(QChart* chart, ChartState state, QList<QAbstractSeries*> series, bool front)
        : QGraphicsItem(chart), m_chart(chart), m_state(std::move(state)), m_series(std::move(series)),
          m_front(front)
    {
        setZValue(front ? kBeforeSeries : kBehindSeries);
    }

    QRectF boundingRect() const override { return m_chart->rect(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF plot = m_chart->plotArea();
        if (plot.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPointF d = depthVector(m_state, plot);
        const int type = m_state.chartType;
        const ChartData data = chartData(m_state);
        if (m_front) {
            if (isBarType(type) || isHorizontalBarType(type) || isGanttType(type))
                paintBars(*painter, data, d, plot);
        } else {
            if (!isPieType(type))
                paintFloor(*painter, d, plot);
            if (isPieType(type))
                paintRim(*painter, data, plot);
            else if (isLineType(type) || isAreaType(type) || type == 8)
                paintRibbons(*painter, data, d);
            else if (isXYType(type))
                paintShadows(*painter, data, d);
        }
        painter->restore();
    }

private:
    QPointF at(double x, double y, int series) const
    {
        QAbstractSeries* s = m_series.value(qBound(0, series, int(m_series.size()) - 1));
        return m_chart->mapToPosition(QPointF(x, y), s);
    }

    void paintFloor(QPainter& painter, const QPointF& d, const QRectF& plot) const
    {
        const QColor wall(0xE4, 0xE4, 0xE4);
        const qreal thickness = qMax(2.0, m_state.plot.baseThickness / 2);
        QPolygonF floor{plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + d, plot.bottomLeft() + d};
        painter.setPen(QPen(wall.darker(130), 1));
        painter.setBrush(wall);
        painter.drawPolygon(floor);
        painter.fillRect(QRectF(plot.bottomLeft(), QSizeF(plot.width(), thickness)), wall.darker(115));
        QPolygonF side{plot.topLeft(), plot.topLeft() + d, plot.bottomLeft() + d, plot.bottomLeft()};
        painter.setBrush(wall.lighter(104));
        painter.drawPolygon(side);
    }

    void face(QPainter& painter, const QPolygonF& polygon, const QColor& colour) const
    {
        painter.setPen(QPen(colour.darker(140), 0.8));
        painter.setBrush(colour);
        painter.drawPolygon(polygon);
    }

    void paintBars(QPainter& painter, const ChartData& data, const QPointF& d, const QRectF& plot) const
    {
        const int type = m_state.chartType;
        const bool horizontal = isHorizontalBarType(type) || isGanttType(type);
        const int categories = int(data.categories.size());
        if (categories == 0)
            return;
        const bool inDepth = type == 0;
        const int barSeries = type == 8 ? qMax(1, int(data.series.size()) - 1) : int(data.series.size());
        const bool stacked = (m_state.stacked && !inDepth) || isGanttType(type);
        const qreal band = (horizontal ? plot.height() : plot.width()) / categories;
        const qreal group = band * barWidthOf(m_state);
        const qreal each = stacked || inDepth ? group : group / qMax(1, barSeries);
        painter.setClipRect(plot.adjusted(0, -40, 40, 0));
        // Series in depth stand one behind the other, the first at the front.
        for (int si = inDepth ? barSeries - 1 : 0; inDepth ? si >= 0 : si < barSeries; si += inDepth ? -1 : 1) {
            const SeriesData& series = data.series.at(si);
            const QColor colour = seriesColour(m_state, si + 1);
            const QPointF shift = inDepth ? d * si * 1.2 : QPointF();
            for (int p = 0; p < series.pointCount(); ++p) {
                double low = 0;
                double high = series.isNull(p) ? 0 : series.value(p);
                if (isGanttType(type)) {
                    low = series.value(p, 0);
                    high = series.value(p, 1);
                } else if (stacked) {
                    double below = 0;
                    for (int k = 0; k < si; ++k)
                        below += data.series.at(k).isNull(p) ? 0 : data.series.at(k).value(p);
                    low = below;
                    high = below + high;
                }
                const qreal offset = (band - group) / 2 + (stacked || inDepth ? 0 : each * si);
                QRectF bar;
                if (horizontal) {
                    // Categories and the series within one run from the bottom up.
                    const qreal top = plot.bottom() - band * p - offset - each;
                    const qreal x1 = m_chart->mapToPosition(QPointF(low, 0), m_series.value(0)).x();
                    const qreal x2 = m_chart->mapToPosition(QPointF(high, 0), m_series.value(0)).x();
                    bar = QRectF(QPointF(qMin(x1, x2), top), QPointF(qMax(x1, x2), top + each));
                } else {
                    const qreal left = plot.left() + band * p + offset;
                    const qreal y1 = at(p, low, si).y();
                    const qreal y2 = at(p, high, si).y();
                    bar = QRectF(QPointF(left, qMin(y1, y2)), QPointF(left + each, qMax(y1, y2)));
                }
                bar = bar.intersected(plot).translated(shift);
                if (bar.isEmpty() && !inDepth)
                    continue;
                if (inDepth)
                    face(painter, QPolygonF(bar), colour);
                const QPolygonF top{bar.topLeft(), bar.topRight(), bar.topRight() + d, bar.topLeft() + d};
                const QPolygonF side{bar.topRight(), bar.bottomRight(), bar.bottomRight() + d, bar.topRight() + d};
                face(painter, top, colour.lighter(125));
                face(painter, side, colour.darker(135));
            }
        }
    }

    void paintRibbons(QPainter& painter, const ChartData& data, const QPointF& d) const
    {
        const int type = m_state.chartType;
        const int first = type == 8 ? int(data.series.size()) - 1 : 0;
        for (int si = int(data.series.size()) - 1; si >= first && si >= 0; --si) {
            const SeriesData& series = data.series.at(si);
            const QColor colour = seriesColour(m_state, si + 1);
            QPointF previous;
            bool has = false;
            for (int p = 0; p < series.pointCount(); ++p) {
                if (series.isNull(p)) {
                    has = false;
                    continue;
                }
                const QPointF point = at(p, series.value(p), si);
                if (has) {
                    QPointF corner = isLineType(type) && type != 2 ? QPointF(point.x(), previous.y()) : point;
                    if (type == 6) {
                        face(painter, QPolygonF{previous, corner, corner + d, previous + d}, colour.lighter(130));
                        face(painter, QPolygonF{corner, point, point + d, corner + d}, colour.darker(120));
                    } else {
                        face(painter, QPolygonF{previous, point, point + d, previous + d}, colour.lighter(130));
                    }
                }
                previous = point;
                has = true;
            }
        }
    }

    void paintRim(QPainter& painter, const ChartData& data, const QRectF& plot) const
    {
        if (m_state.chartType != 13 || data.series.isEmpty())
            return;
        const int pies = qMax(1, int(data.categories.size()));
        const qreal depth = qMax(6.0, pieBox(plot, pies, 0).width() * 0.06);
        for (int c = 0; c < pies; ++c) {
            double total = 0;
            for (const SeriesData& series : data.series)
                total += series.isNull(c) ? 0 : std::abs(series.value(c));
            if (total <= 0)
                continue;
            const QRectF pie = pieBox(plot, pies, c);
            for (qreal step = depth; step > 0; step -= 1) {
                double angle = 90;
                for (int si = 0; si < data.series.size(); ++si) {
                    const SeriesData& series = data.series.at(si);
                    const double span = (series.isNull(c) ? 0 : std::abs(series.value(c))) / total * 360;
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(seriesColour(m_state, si + 1).darker(150));
                    painter.drawPie(pie.translated(0, step), int(angle * 16), int(-span * 16));
                    angle -= span;
                }
            }
        }
    }

    void paintShadows(QPainter& painter, const ChartData& data, const QPointF& d) const
    {
        if (!isThreeDimensional(m_state.chartType))
            return;
        for (int si = 0; si < data.series.size(); ++si) {
            const SeriesData& series = data.series.at(si);
            painter.setPen(Qt::NoPen);
            painter.setBrush(seriesColour(m_state, si + 1).darker(200));
            for (int p = 0; p < series.pointCount(); ++p) {
                const QPointF point = at(series.value(p, 0), series.value(p, 1), si);
                painter.drawEllipse(point + d, 6, 6);
                painter.drawLine(point, point + d);
            }
        }
    }

    QChart* m_chart;
    ChartState m_state;
    QList<QAbstractSeries*> m_series;
    bool m_front;
};

/** The backdrop's frame around the whole chart. */
class FrameItem : public QGraphicsItem
{
public:
    FrameItem(QChart* chart, int style, const QColor& colour, double width)
        : QGraphicsItem(chart), m_chart(chart), m_style(style), m_colour(colour), m_width(qMax(0.5, width))
    {
        setZValue(kOnTop);
    }

    QRectF boundingRect() const override { return m_chart->rect(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF box = m_chart->rect();
        auto outline = [&](qreal inset, qreal width) {
            painter->setPen(QPen(m_colour, width));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(box.adjusted(inset, inset, -inset, -inset));
        };
        switch (m_style) {
        case FrameSingle:
            outline(m_width / 2, m_width);
            break;
        case FrameDouble:
            outline(m_width / 2, m_width);
            outline(m_width * 2.5 + 1, m_width);
            break;
        case FrameThickInner:
            outline(m_width / 2, m_width);
            outline(m_width * 3, m_width * 3);
            break;
        case FrameThickOuter:
            outline(m_width * 1.5, m_width * 3);
            outline(m_width * 4 + 1, m_width);
            break;
        default:
            break;
        }
    }

private:
    QChart* m_chart;
    int m_style;
    QColor m_colour;
    double m_width;
};

/** The outline of each pie with nothing to share out yet (no slice above zero), where Qt Charts draws nothing. */
class EmptyPieItem : public QGraphicsItem
{
public:
    EmptyPieItem(QChart* chart, QList<int> emptyPies, int pies)
        : QGraphicsItem(chart), m_chart(chart), m_emptyPies(std::move(emptyPies)), m_pies(pies)
    {
        setZValue(kBeforeSeries);
    }

    QRectF boundingRect() const override { return m_chart->rect(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF plot = m_chart->plotArea();
        if (plot.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
        painter->setBrush(Qt::NoBrush);
        for (int c : m_emptyPies)
            painter->drawEllipse(pieBox(plot, m_pies, c));
        painter->restore();
    }

private:
    QChart* m_chart;
    QList<int> m_emptyPies;
    int m_pies;
};

QGraphicsSimpleTextItem* placeText(QChart* chart, const TextPart& part, QMargins& margins)
{
    auto* item = new QGraphicsSimpleTextItem(part.text, chart);
    item->setFont(fontOf(part.font));
    item->setBrush(part.font.colour);
    item->setZValue(kOnTop);
    // A text beside the plot reads across, as above or below it: it takes its width from the plot.
    const QRectF bounds = item->boundingRect();
    const qreal across = bounds.width() + kEdge;
    const qreal down = bounds.height() + kEdge;
    switch (part.location) {
    case LocationLeft:
        margins.setLeft(margins.left() + int(std::ceil(across)));
        break;
    case LocationRight:
        margins.setRight(margins.right() + int(std::ceil(across)));
        break;
    case LocationBottom:
        margins.setBottom(margins.bottom() + int(down));
        break;
    default:
        margins.setTop(margins.top() + int(down));
        break;
    }
    return item;
}

void positionText(QGraphicsSimpleTextItem* item, int location, const QRectF& box, qreal inset)
{
    const QRectF bounds = item->boundingRect();
    switch (location) {
    case LocationLeft:
        item->setPos(box.left() + inset, box.center().y() - bounds.height() / 2);
        break;
    case LocationRight:
        item->setPos(box.right() - inset - bounds.width(), box.center().y() - bounds.height() / 2);
        break;
    case LocationBottom:
        item->setPos(box.center().x() - bounds.width() / 2, box.bottom() - inset - bounds.height());
        break;
    default:
        item->setPos(box.center().x() - bounds.width() / 2, box.top() + inset);
        break;
    }
}

Qt::Alignment legendAlignment(int location)
{
    switch (location) {
    case LocationTop:
        return Qt::AlignTop;
    case LocationLeft:
        return Qt::AlignLeft;
    case LocationBottom:
        return Qt::AlignBottom;
    default:
        return Qt::AlignRight;
    }
}

void styleBarSet(QBarSet* set, const ChartState& state, int series)
{
    const QColor fill = patternFill(state, series);
    set->setBrush(seriesBrush(state, series));
    set->setPen(QPen(seriesColour(state, series).darker(140), 0.8));
    if (fill.isValid())
        set->setColor(seriesBrush(state, series).color());
}

} // namespace

ChartScene::ChartScene() : m_scene(std::make_unique<QGraphicsScene>()) {}

ChartScene::~ChartScene() = default;

void ChartScene::build(const ChartState& state, const QSizeF& size)
{
    m_scene->clear();
    m_chart = nullptr;
    const int type = state.chartType;
    QChart* chart = type == 18 ? new QPolarChart : new QChart;
    m_chart = chart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundPen(Qt::NoPen);
    switch (state.backdropFill) {
    case FillBrush:
        chart->setBackgroundBrush(state.backdropColour);
        break;
    case FillGradient: {
        QLinearGradient gradient(0, 0, 0, size.height());
        gradient.setColorAt(0, state.gradientFrom);
        gradient.setColorAt(1, state.gradientTo);
        chart->setBackgroundBrush(gradient);
        break;
    }
    default:
        chart->setBackgroundBrush(Qt::white);
        break;
    }

    const ChartData data = chartData(state);
    QList<QAbstractSeries*> seriesItems;
    QList<QAbstractSeries*> hiddenInLegend;
    const ValueScale yScale = effectiveScale(state, AxisY);
    QAbstractAxis* xAxis = nullptr;
    QAbstractAxis* yAxis = nullptr;
    const Qt::Alignment categoryEdge = isHorizontalBarType(type) || isGanttType(type) ? Qt::AlignLeft : Qt::AlignBottom;
    const Qt::Alignment valueEdge = categoryEdge == Qt::AlignLeft ? Qt::AlignBottom : Qt::AlignLeft;

    auto addSeries = [&](QAbstractSeries* series) {
        chart->addSeries(series);
        seriesItems.append(series);
    };
    auto lineSeries = [&](int si, bool step) {
        const SeriesData& series = data.series.at(si);
        auto* line = new QLineSeries;
        line->setName(series.name);
        for (int p = 0; p < series.pointCount(); ++p) {
            if (series.isNull(p))
                continue;
            if (step) {
                line->append(p - 0.5, series.value(p));
                line->append(p + 0.5, series.value(p));
            } else {
                line->append(p, series.value(p));
            }
        }
        QPen pen(seriesColour(state, si + 1), 2.5);
        line->setPen(pen);
        line->setPointsVisible(type == 18);
        return line;
    };

    QList<int> emptyPies;
    if (isPieType(type)) {
        const int pies = qMax(1, int(data.categories.size()));
        for (int c = 0; c < pies; ++c) {
            auto* pie = new QPieSeries;
            pie->setPieSize(pieSizeOf(pies));
            pie->setHorizontalPosition((c + 0.5) / pies);
            for (int si = 0; si < data.series.size(); ++si) {
                const SeriesData& series = data.series.at(si);
                QPieSlice* slice = pie->append(series.name, series.isNull(c) ? 0 : std::abs(series.value(c)));
                slice->setBrush(seriesBrush(state, si + 1, c + 1));
                slice->setBorderColor(Qt::white);
            }
            if (pie->sum() <= 0)
                emptyPies.append(c);
            addSeries(pie);
            if (c > 0)
                hiddenInLegend.append(pie);
        }
    } else if (isXYType(type) || type == 18) {
        const bool polar = type == 18;
        const ValueScale xScale = polar ? ValueScale{false, 0, double(data.categories.size()), 1} : effectiveScale(state, AxisX);
        double largest = 0;
        if (type == 19) {
            for (const SeriesData& series : data.series) {
                for (int p = 0; p < series.pointCount(); ++p)
                    largest = std::max(largest, std::abs(series.value(p, 2)));
            }
        }
        for (int si = 0; si < data.series.size(); ++si) {
            const SeriesData& series = data.series.at(si);
            if (polar) {
                QLineSeries* line = lineSeries(si, false);
                if (series.pointCount() > 0 && !series.isNull(0))
                    line->append(series.pointCount(), series.value(0));
                addSeries(line);
                continue;
            }
            if (type == 19) {
                // One marker per bubble: the marker size carries the third value.
                for (int p = 0; p < series.pointCount(); ++p) {
                    auto* bubble = new QScatterSeries;
                    bubble->setName(series.name);
                    const double share = largest > 0 ? std::sqrt(std::abs(series.value(p, 2)) / largest) : 0.5;
                    bubble->setMarkerSize(12 + 48 * share);
                    bubble->setColor(seriesColour(state, si + 1));
                    bubble->setBorderColor(seriesColour(state, si + 1).darker(150));
                    bubble->append(series.value(p, 0), series.value(p, 1));
                    addSeries(bubble);
                    if (p > 0)
                        hiddenInLegend.append(bubble);
                }
                continue;
            }
            auto* points = new QScatterSeries;
            points->setName(series.name);
            points->setMarkerSize(10);
            points->setColor(seriesColour(state, si + 1));
            for (int p = 0; p < series.pointCount(); ++p) {
                if (!series.isNull(p, 0) && !series.isNull(p, 1))
                    points->append(series.value(p, 0), series.value(p, 1));
            }
            addSeries(points);
        }
        if (polar) {
            auto* angular = new QCategoryAxis;
            angular->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            angular->setRange(0, qMax(1.0, xScale.maximum));
            const QStringList labels = uniqueLabels(data.categories);
            for (int i = 0; i < labels.size(); ++i)
                angular->append(labels.at(i), i == 0 ? 0.0001 : i);
            angular->setLabelsFont(fontOf(state.axes[AxisX].labelFont));
            auto* radial = valueAxis(state, AxisY, yScale);
            auto* polarChart = static_cast<QPolarChart*>(chart);
            polarChart->addAxis(angular, QPolarChart::PolarOrientationAngular);
            polarChart->addAxis(radial, QPolarChart::PolarOrientationRadial);
            xAxis = angular;
            yAxis = radial;
        } else {
            auto* horizontal = valueAxis(state, AxisX, xScale);
            xAxis = horizontal;
            yAxis = valueAxis(state, AxisY, yScale);
            chart->addAxis(xAxis, Qt::AlignBottom);
            chart->addAxis(yAxis, Qt::AlignLeft);
        }
    } else {
        xAxis = categoryAxis(state, data.categories);
        yAxis = valueAxis(state, AxisY, yScale);
        chart->addAxis(xAxis, categoryEdge);
        chart->addAxis(yAxis, valueEdge);
        const bool bars = isBarType(type) || isHorizontalBarType(type) || isGanttType(type);
        const int barCount = type == 8 || type == 9 ? qMax(0, int(data.series.size()) - 1) : int(data.series.size());
        if (bars) {
            if (isGanttType(type)) {
                // Floating bars: an invisible stretch up to each start, then the span to its end.
                auto* gantt = new QHorizontalStackedBarSeries;
                gantt->setBarWidth(barWidthOf(state));
                double reached = 0;
                QList<double> ends(data.categories.size(), 0.0);
                Q_UNUSED(reached);
                for (int si = 0; si < data.series.size(); ++si) {
                    const SeriesData& series = data.series.at(si);
                    auto* gap = new QBarSet(QString());
                    auto* span = new QBarSet(series.name);
                    for (int p = 0; p < series.pointCount(); ++p) {
                        const double start = series.value(p, 0);
                        const double end = std::max(start, series.value(p, 1));
                        *gap << std::max(0.0, start - ends[p]);
                        *span << end - start;
                        ends[p] = end;
                    }
                    gap->setBrush(Qt::NoBrush);
                    gap->setPen(Qt::NoPen);
                    styleBarSet(span, state, si + 1);
                    gantt->append(gap);
                    gantt->append(span);
                }
                addSeries(gantt);
            } else if (type == 0) {
                // Series in depth: the depth item draws the bars; the series keeps the axes and legend.
                auto* bar = new QBarSeries;
                bar->setBarWidth(0.001);
                for (int si = 0; si < barCount; ++si) {
                    auto* set = new QBarSet(data.series.at(si).name);
                    for (int p = 0; p < data.series.at(si).pointCount(); ++p)
                        *set << (data.series.at(si).isNull(p) ? 0 : data.series.at(si).value(p));
                    styleBarSet(set, state, si + 1);
                    bar->append(set);
                }
                addSeries(bar);
            } else {
                QAbstractBarSeries* bar = nullptr;
                if (isHorizontalBarType(type))
                    bar = state.stacked ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                                        : new QHorizontalBarSeries;
                else
                    bar = state.stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries) : new QBarSeries;
                bar->setBarWidth(barWidthOf(state));
                for (int si = 0; si < barCount; ++si) {
                    const SeriesData& series = data.series.at(si);
                    auto* set = new QBarSet(series.name);
                    for (int p = 0; p < series.pointCount(); ++p)
                        *set << (series.isNull(p) ? 0 : series.value(p));
                    styleBarSet(set, state, si + 1);
                    bar->append(set);
                }
                addSeries(bar);
            }
        }
        if (type == 8 || type == 9) {
            if (!data.series.isEmpty())
                addSeries(lineSeries(int(data.series.size()) - 1, false));
        } else if (isLineType(type)) {
            for (int si = 0; si < data.series.size(); ++si)
                addSeries(lineSeries(si, type == 6 || type == 7));
        } else if (isAreaType(type)) {
            QLineSeries* below = nullptr;
            QList<double> base(data.categories.size(), 0.0);
            for (int si = 0; si < data.series.size(); ++si) {
                const SeriesData& series = data.series.at(si);
                auto* upper = new QLineSeries;
                auto* lower = state.stacked && below ? new QLineSeries : nullptr;
                for (int p = 0; p < series.pointCount(); ++p) {
                    const double v = series.isNull(p) ? 0 : series.value(p);
                    if (lower)
                        lower->append(p, base[p]);
                    upper->append(p, (state.stacked ? base[p] : 0) + v);
                    if (state.stacked)
                        base[p] += v;
                }
                auto* area = new QAreaSeries(upper, lower);
                area->setName(series.name);
                QColor fill = seriesColour(state, si + 1);
                if (!state.stacked)
                    fill.setAlphaF(0.75);
                area->setBrush(fill);
                area->setPen(QPen(seriesColour(state, si + 1).darker(130), 1.5));
                addSeries(area);
                below = upper;
            }
        }
    }

    for (QAbstractSeries* series : seriesItems) {
        if (xAxis && yAxis && !isPieType(type)) {
            series->attachAxis(xAxis);
            series->attachAxis(yAxis);
        }
    }

    QLegend* legend = chart->legend();
    legend->setAlignment(legendAlignment(state.legendLocation));
    legend->setFont(fontOf(state.legendFont));
    legend->setLabelColor(state.legendFont.colour);
    for (QAbstractSeries* series : hiddenInLegend) {
        for (QLegendMarker* marker : legend->markers(series))
            marker->setVisible(false);
    }
    // An entry without a name tells nothing (a Gantt chart's invisible stretches, a segment not named yet).
    bool named = false;
    for (QLegendMarker* marker : legend->markers()) {
        if (marker->label().isEmpty())
            marker->setVisible(false);
        else if (!hiddenInLegend.contains(marker->series()))
            named = true;
    }
    legend->setVisible(state.showLegend && named);

    QMargins margins{int(kEdge), int(kEdge), int(kEdge), int(kEdge)};
    if (state.frameStyle != FrameNone)
        margins += QMargins(4, 4, 4, 4) * int(std::ceil(state.frameWidth));
    if (isThreeDimensional(type) && !isPieType(type)) {
        // The depth is drawn beyond the plot's right and top edges: room for it inside the picture.
        const QPointF d = depthVector(state, QRectF(QPointF(0, 0), size));
        margins += QMargins(0, int(std::ceil(-d.y())), int(std::ceil(d.x())), 0);
    }
    QGraphicsSimpleTextItem* title = nullptr;
    QGraphicsSimpleTextItem* footnote = nullptr;
    if (state.title.visible && !state.title.text.isEmpty())
        title = placeText(chart, state.title, margins);
    if (state.footnote.visible && !state.footnote.text.isEmpty())
        footnote = placeText(chart, state.footnote, margins);
    chart->setMargins(margins);

    m_scene->addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    if (chart->layout())
        chart->layout()->activate();
    const QRectF box(QPointF(0, 0), size);
    const qreal inset = kEdge / 2 + (state.frameStyle != FrameNone ? 4 * std::ceil(state.frameWidth) : 0);
    if (title)
        positionText(title, state.title.location, box, inset);
    if (footnote)
        positionText(footnote, state.footnote.location, box, inset);
    if (state.frameStyle != FrameNone)
        new FrameItem(chart, state.frameStyle, state.frameColour, state.frameWidth);
    if (!emptyPies.isEmpty())
        new EmptyPieItem(chart, emptyPies, qMax(1, int(data.categories.size())));
    if (isThreeDimensional(type)) {
        new DepthItem(chart, state, seriesItems, false);
        new DepthItem(chart, state, seriesItems, true);
    }
    m_scene->setSceneRect(box);
}

void ChartScene::render(QPainter& painter, const QRectF& target)
{
    m_scene->render(&painter, target, m_scene->sceneRect());
}

} // namespace platform::chart
