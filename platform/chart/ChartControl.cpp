/*
 * Holds the state of a chart and keeps the picture in the graphics view in step with it. Setters
 * that check their arguments do so before storing; they then write into m_state and call
 * changed(), which marks the picture stale and queues one redraw. A build mode other than 0, or
 * repainting turned off, holds redraws back, and the stale mark remembers that one is due. Counts,
 * scales and images are worked out from m_state on request, so they match it even while the
 * picture is stale. Rows, columns, label levels, series and points are numbered from 1.
 */
#include "platform/chart/ChartControl.h"

#include "platform/chart/ChartDialogs.h"
#include "platform/chart/ChartScene.h"
#include "platform/chart/ChartSeries.h"
#include "platform/chart/ChartTexts.h"

#include "platform/com/ComError.h"

#include <QtCore/QMetaObject>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>

namespace platform::chart {

namespace {

// Raises the same kind of error for any bad argument; textId picks the message. Callers go
// straight on to index or store after it, so they depend on com::raise not returning.
void refuse(const QString& textId)
{
    com::raise(com::ComError::InvalidProcedureCall, QStringLiteral("Chart"), chartText(textId));
}

// An empty name or a size of 0 or less keeps the old one, but the style flags and the colour are
// copied whatever they hold. Merging {no name, size 14, not bold} into a bold font of size 10
// keeps the name, sets 14 and takes the bold away.
void mergeFont(ChartFont& target, const ChartFont& font)
{
    if (!font.name.isEmpty())
        target.name = font.name;
    if (font.size > 0)
        target.size = font.size;
    target.bold = font.bold;
    target.italic = font.italic;
    target.underline = font.underline;
    target.strikeOut = font.strikeOut;
    target.colour = font.colour;
}

int mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Adds one bit for each held key, so Shift and Alt together give 1 + 4 = 5.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

ChartControl::ChartControl(QWidget* parent) : QWidget(parent), m_scene(std::make_unique<ChartScene>())
{
    setObjectName(QStringLiteral("ChartControl"));
    m_view = new QGraphicsView(m_scene->scene(), this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse and paint events of a graphics view arrive at its viewport, so a filter on the view
    // itself would miss them.
    m_view->viewport()->installEventFilter(this);
    resize(605, 349);
    // m_stale starts as true, so this queues nothing; the first resize or paint event builds the
    // picture.
    changed();
}

// Defined here because the header only declares ChartScene, and unique_ptr needs the full type to
// delete it.
ChartControl::~ChartControl() = default;

// Makes none of the checks the single setters make, so the caller must hand over a consistent
// state. ChartChanged goes out before a queued redraw runs: a listener finds the new state, but
// perhaps still the old picture.
void ChartControl::setState(const ChartState& state, bool byUser)
{
    m_state = state;
    changed();
    if (byUser)
        emit ChartChanged();
}

// The per-axis setters go through this check, so a bad id is refused before the array is touched.
// The reference points into m_state; a write through it needs a changed() afterwards.
AxisState& ChartControl::axis(int id)
{
    if (id < AxisX || id > AxisZ)
        refuse(QStringLiteral("err_axis"));
    return m_state.axes[size_t(id)];
}

const AxisState& ChartControl::axis(int id) const
{
    if (id < AxisX || id > AxisZ)
        refuse(QStringLiteral("err_axis"));
    return m_state.axes[size_t(id)];
}

void ChartControl::checkRow(int row) const
{
    if (row < 1 || row > m_state.data.rows)
        refuse(QStringLiteral("err_row"));
}

void ChartControl::checkColumn(int column) const
{
    if (column < 1 || column > m_state.data.columns)
        refuse(QStringLiteral("err_column"));
}

void ChartControl::changed()
{
    // If the picture was already stale, a redraw is due anyway or held back, and queuing another
    // would be wasted. Ten setter calls in a row thus lead to one rebuild.
    const bool wasStale = m_stale;
    m_stale = true;
    if (m_buildMode != 0 || !m_repaint || wasStale)
        return;
    // One redraw for a burst of changes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again because a resize, a paint or a hold may have come between queuing and
            // running. With this as the context object, Qt drops the call if the control is gone
            // by then.
            if (m_stale && m_buildMode == 0 && m_repaint)
                rebuild();
        },
        Qt::QueuedConnection);
}

void ChartControl::rebuild() const
{
    m_scene->build(m_state, QSizeF(qMax(1, width()), qMax(1, height())));
    m_stale = false;
}

QImage ChartControl::renderImage(QSize size) const
{
    if (!size.isValid() || size.isEmpty())
        size = this->size();
    // A scene of its own leaves the one on screen and m_stale alone, and lets the image follow
    // m_state even while redraws are held back.
    ChartScene scene;
    scene.build(m_state, QSizeF(size));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void ChartControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    // The picture was laid out for the old size. It is rebuilt at once, not queued; during a hold
    // the mark stays set and the redraw follows later.
    m_stale = true;
    if (m_buildMode == 0 && m_repaint)
        rebuild();
}

// Turns viewport events into signals. Press and release still reach the view afterwards, but a
// double click is swallowed even when the user may not change the chart. Qt sends the second press
// of a double click as MouseButtonDblClick, so it emits no MouseDown.
bool ChartControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int button = mouseButton(mouse->button());
            const int shift = shiftState(mouse->modifiers());
            const QPointF at = mouse->position();
            if (event->type() == QEvent::MouseButtonPress)
                emit MouseDown(button, shift, at.x(), at.y());
            else
                emit MouseUp(button, shift, at.x(), at.y());
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (m_allowUserChanges)
                OpenChartDesigner();
            return true;
        case QEvent::Paint:
            // Catches up just before the view paints: this covers the first showing and a queued
            // redraw that has not run yet.
            if (m_stale && m_buildMode == 0 && m_repaint)
                rebuild();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChartControl::ResetToDefaults()
{
    // Saved first because the next line replaces the grid together with everything else in the
    // state. Build mode and repainting are not part of it and stay as they are.
    const DataGrid data = m_state.data;
    m_state = ChartState();
    m_state.data = data;
    changed();
}

void ChartControl::SetBuildMode(int mode)
{
    m_buildMode = mode;
    if (mode == 0 && m_stale) {
        // changed() queues nothing while the mark is set, so it is cleared here and set again
        // there. If repainting is off, the mark stays set and SetRepaint(true) brings the redraw.
        m_stale = false;
        changed();
    }
}

void ChartControl::SetRepaint(bool on)
{
    m_repaint = on;
    if (on && m_stale) {
        m_stale = false;
        changed();
    }
}

void ChartControl::Refresh()
{
    // Rebuilds even when nothing is stale or repainting is off; only a running build mode prevents
    // it.
    if (m_buildMode == 0)
        rebuild();
    update();
}

void ChartControl::Layout()
{
    // The automatic scales are worked out from the data whenever they are read.
}

void ChartControl::SetChartType(int code)
{
    if (!isKnownChartType(code))
        refuse(QStringLiteral("err_type"));
    m_state.chartType = code;
    changed();
}

void ChartControl::SetStacked(bool stacked)
{
    m_state.stacked = stacked;
    changed();
}

void ChartControl::SetShowLegend(bool show)
{
    m_state.showLegend = show;
    changed();
}

void ChartControl::SetSeriesInRows(bool inRows)
{
    m_state.seriesInRows = inRows;
    changed();
}

void ChartControl::SetTitleVisible(bool visible)
{
    m_state.title.visible = visible;
    changed();
}

// Returns its argument so that a setter can check and store in one line.
static int checkedLocation(int location)
{
    if (location != LocationTop && location != LocationLeft && location != LocationRight && location != LocationBottom)
        refuse(QStringLiteral("err_location"));
    return location;
}

void ChartControl::SetTitleLocation(int location)
{
    m_state.title.location = checkedLocation(location);
    changed();
}

void ChartControl::SetTitleText(const QString& text)
{
    m_state.title.text = text;
    changed();
}

void ChartControl::SetTitleFont(const ChartFont& font)
{
    mergeFont(m_state.title.font, font);
    changed();
}

void ChartControl::SetLegendLocation(int location)
{
    m_state.legendLocation = checkedLocation(location);
    changed();
}

void ChartControl::SetLegendFont(const ChartFont& font)
{
    mergeFont(m_state.legendFont, font);
    changed();
}

void ChartControl::SetFootnoteVisible(bool visible)
{
    m_state.footnote.visible = visible;
    changed();
}

void ChartControl::SetFootnoteLocation(int location)
{
    m_state.footnote.location = checkedLocation(location);
    changed();
}

void ChartControl::SetFootnoteText(const QString& text)
{
    m_state.footnote.text = text;
    changed();
}

void ChartControl::SetFootnoteFont(const ChartFont& font)
{
    mergeFont(m_state.footnote.font, font);
    changed();
}

void ChartControl::SetBackdropFill(int style)
{
    if (style < FillNone || style > FillGradient)
        refuse(QStringLiteral("err_fill"));
    m_state.backdropFill = style;
    changed();
}

void ChartControl::SetBackdropColour(const QColor& colour)
{
    m_state.backdropColour = colour;
    changed();
}

void ChartControl::SetBackdropGradient(const QColor& from, const QColor& to)
{
    m_state.gradientFrom = from;
    m_state.gradientTo = to;
    changed();
}

void ChartControl::SetFrameStyle(int style)
{
    if (style < FrameNone || style > FrameThickOuter)
        refuse(QStringLiteral("err_frame"));
    m_state.frameStyle = style;
    changed();
}

void ChartControl::SetFrameColour(const QColor& colour)
{
    m_state.frameColour = colour;
    changed();
}

void ChartControl::SetFrameWidth(double width)
{
    if (width < 0 || width > 100)
        refuse(QStringLiteral("err_frame"));
    m_state.frameWidth = width;
    changed();
}

void ChartControl::HideAxis(int id)
{
    axis(id).hidden = true;
    changed();
}

void ChartControl::SetAxisLabelFormat(int id, const QString& format)
{
    axis(id).labelFormat = format;
    changed();
}

QString ChartControl::GetAxisLabelFormat(int id) const
{
    return axis(id).labelFormat;
}

void ChartControl::SetAxisLabelFont(int id, const ChartFont& font)
{
    mergeFont(axis(id).labelFont, font);
    changed();
}

void ChartControl::SetAxisLabelPlacement(int id, bool autoPlacement, bool standingText)
{
    AxisState& target = axis(id);
    target.autoPlacement = autoPlacement;
    target.standingText = standingText;
    changed();
}

void ChartControl::SetAxisTitle(int id, const QString& text, double size)
{
    AxisState& target = axis(id);
    target.title = text;
    target.titleSize = size;
    changed();
}

void ChartControl::SetCategoryScale(int id, bool autoSpacing, bool labelsOnTicks)
{
    AxisState& target = axis(id);
    target.autoSpacing = autoSpacing;
    target.labelsOnTicks = labelsOnTicks;
    changed();
}

void ChartControl::SetAxisCrossing(int id, bool automatic, int crossingAxis, int index, bool labelsInside)
{
    AxisState& target = axis(id);
    target.autoCrossing = automatic;
    target.crossingAxis = crossingAxis;
    target.crossingIndex = index;
    target.labelsInside = labelsInside;
    changed();
}

void ChartControl::SetTickStyle(int id, int style)
{
    axis(id).tickStyle = style;
    changed();
}

void ChartControl::SetValueScale(int id, const ValueScale& scale)
{
    // Only a fixed scale is checked: 0 to 0 is refused, while -5 to 0 with 0 divisions passes.
    if (!scale.automatic && (scale.maximum <= scale.minimum || scale.majorDivisions < 0))
        refuse(QStringLiteral("err_scale"));
    axis(id).scale = scale;
    changed();
}

ValueScale ChartControl::GetValueScale(int id) const
{
    // Called just for its range check; the result is not needed.
    axis(id);
    return effectiveScale(m_state, id);
}

void ChartControl::SetDateScale(int id, bool automatic, double interval)
{
    AxisState& target = axis(id);
    // Any call makes this a date axis, also with an automatic interval; no argument turns that off
    // again.
    target.dateScale = true;
    target.dateAutomatic = automatic;
    target.dateInterval = interval;
    changed();
}

void ChartControl::SetPlotLayout(const PlotLayout& layout)
{
    m_state.plot = layout;
    changed();
}

int ChartControl::SeriesCount() const
{
    return int(chartData(m_state).series.size());
}

int ChartControl::PointCount(int series) const
{
    const ChartData data = chartData(m_state);
    if (series < 1 || series > data.series.size())
        refuse(QStringLiteral("err_series"));
    return data.series.at(series - 1).pointCount();
}

void ChartControl::SetSeriesFillColour(int series, const QColor& colour)
{
    // There is no upper limit, so a colour can be given before the data has that many series.
    if (series < 1)
        refuse(QStringLiteral("err_series"));
    m_state.seriesColours.insert(series, colour);
    // Drops the patterns of single points in this series: of the keys (2,1), (2,3) and (3,1),
    // series 2 leaves just (3,1). erase() returns the next entry, so the iterator is advanced only
    // when nothing was removed.
    for (auto it = m_state.patterns.begin(); it != m_state.patterns.end();) {
        if (it.key().first == series)
            it = m_state.patterns.erase(it);
        else
            ++it;
    }
    changed();
}

void ChartControl::SetPointPattern(int series, int point, const PointPattern& pattern)
{
    if (series < 1 || point < 1)
        refuse(QStringLiteral("err_series"));
    m_state.patterns.insert(qMakePair(series, point), pattern);
    changed();
}

void ChartControl::ResetLabels()
{
    DataGrid& data = grid();
    for (QStringList& level : data.rowLabels)
        level.fill(QString());
    for (QStringList& level : data.columnLabels)
        level.fill(QString());
    changed();
}

void ChartControl::SetGridSize(int rowLabelLevels, int columnLabelLevels, int rows, int columns)
{
    // One label level must remain, since the data editor writes level 1 without asking. The
    // product is formed in 64 bits: 100000 by 100000 would overflow an int, but here gives
    // 10000000000 and is refused.
    if (rows < 0 || columns < 0 || rowLabelLevels < 1 || columnLabelLevels < 1 || qint64(rows) * columns > 1000000)
        refuse(QStringLiteral("err_gridsize"));
    grid().resize(rowLabelLevels, columnLabelLevels, rows, columns);
    changed();
}

void ChartControl::SetColumnLabel(int column, int level, const QString& text)
{
    checkColumn(column);
    if (level < 1 || level > m_state.data.columnLabelLevels)
        refuse(QStringLiteral("err_level"));
    grid().columnLabels[level - 1][column - 1] = text;
    changed();
}

void ChartControl::SetRowLabel(int row, int level, const QString& text)
{
    checkRow(row);
    if (level < 1 || level > m_state.data.rowLabelLevels)
        refuse(QStringLiteral("err_level"));
    grid().rowLabels[level - 1][row - 1] = text;
    changed();
}

void ChartControl::SetDataValue(int row, int column, double value, bool isNull)
{
    checkRow(row);
    checkColumn(column);
    // Cells lie row by row: with 4 columns, row 2, column 3 is (2 - 1) * 4 + 3 - 1 = 6. The checks
    // above keep the position inside the grid.
    const qsizetype at = qsizetype(row - 1) * m_state.data.columns + column - 1;
    // A null is stored as 0 plus a flag, so values and nulls must be written together.
    grid().values[at] = isNull ? 0 : value;
    grid().nulls[at] = isNull;
    changed();
}

void ChartControl::SetColumnLabelCount(int count)
{
    grid().columnLabelCount = count;
    changed();
}

// Opens even when user changes are off; in this class only the double click asks
// m_allowUserChanges.
void ChartControl::EditChartData()
{
    runDataEditor(*this);
}

void ChartControl::OpenChartWizard()
{
    runChartWizard(*this);
}

void ChartControl::OpenChartDesigner()
{
    runChartDesigner(*this);
}

} // namespace platform::chart
