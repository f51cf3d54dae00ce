/*
 * Lets a QPainter draw into a metafile: the device reports size and resolution, and its engine
 * passes each drawing call on to a WmfWriter. begin creates the writer, updateState keeps copies
 * of the painter's settings, the draw methods map their coordinates to device units and write
 * records, and end takes the finished bytes. Settings reach the writer only when something is
 * drawn, through prepare or prepareClip. The clip has to be brought up to date before pen, brush
 * or font are set, because changing it restores an earlier writer state.
 */
#include "platform/wmf/WmfPaintDevice.h"

#include "platform/files/AtomicFile.h"
#include "platform/wmf/WmfRecords.h"
#include "platform/wmf/WmfWriter.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>

#include <climits>
#include <cmath>
#include <optional>

namespace platform::wmf {

/** Turns a painter's calls into metafile records, in the device's units. */
class WmfPaintEngine : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating any of them, so transform, opacity and
    // clip arrive through updateState and have to be applied here.
    WmfPaintEngine(const QSize& size, int unitsPerInch)
        : QPaintEngine(QPaintEngine::AllFeatures), m_size(size), m_unitsPerInch(unitsPerInch)
    {
    }

    QByteArray data() const { return m_data; }

    // Starts a fresh metafile, so a device can be painted on again; the bytes of the previous
    // painting are dropped.
    bool begin(QPaintDevice*) override
    {
        m_writer = std::make_unique<WmfWriter>(QRect(QPoint(0, 0), m_size), m_unitsPerInch);
        m_writer->save(); // the clip is reset by going back to this state
        m_clips.clear();
        m_clipEnabled = false;
        m_clipDirty = false;
        m_transform = QTransform();
        m_data.clear();
        return true;
    }

    // The bytes must be taken before the writer goes, since it owns the records.
    bool end() override
    {
        m_data = m_writer->data();
        m_writer.reset();
        return true;
    }

    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        // The transform is taken over before the clip is looked at, because updateClip maps the
        // clip with m_transform.
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyFont)
            m_font = state.font();
        if (flags & DirtyBackground)
            m_background = state.backgroundBrush().color();
        if (flags & DirtyBackgroundMode)
            m_opaqueBackground = state.backgroundMode() == Qt::OpaqueMode;
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
        if (flags & DirtyClipPath)
            updateClip(state.clipPath(), state.clipOperation());
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            updateClip(path, state.clipOperation());
        }
        // Comes after the clip shapes, since updateClip switches clipping on by itself and the
        // painter's explicit flag has to win.
        if (flags & DirtyClipEnabled) {
            m_clipEnabled = state.isClipEnabled();
            m_clipDirty = true;
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // A rectangle record has only two corners and cannot be turned, so a rotated or
            // sheared one goes out as a polygon of its four mapped corners.
            if (!axisAligned()) {
                drawPolygon(rectPoints(rects[i]).constData(), 4, OddEvenMode);
                continue;
            }
            prepare(true);
            m_writer->rectangle(deviceRect(rects[i]));
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        // An ellipse record is given by an upright box, so a turned ellipse is drawn as a path,
        // which becomes polygons.
        if (!axisAligned()) {
            QPainterPath path;
            path.addEllipse(rect);
            drawPath(path);
            return;
        }
        prepare(true);
        m_writer->ellipse(deviceRect(rect));
    }

    void drawLines(const QLineF* lines, int count) override
    {
        // Lines enclose nothing, so the brush is set to none.
        prepare(false);
        for (int i = 0; i < count; ++i)
            m_writer->line(devicePoint(lines[i].p1()), devicePoint(lines[i].p2()));
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygon polygon(count);
        for (int i = 0; i < count; ++i)
            polygon[i] = devicePoint(points[i]);
        // A polyline stays open and unfilled; the other modes are closed by the polygon record
        // itself.
        if (mode == PolylineMode) {
            prepare(false);
            m_writer->polyline(polygon);
            return;
        }
        prepare(true);
        // Set after prepare, whose clip update may restore a state with another fill rule. Convex
        // polygons take the odd-even rule.
        m_writer->setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        m_writer->polygon(polygon);
    }

    void drawPath(const QPainterPath& path) override
    {
        // The polygons come back already mapped to device units, with curves flattened, so they
        // are only rounded below and not mapped again.
        const QList<QPolygonF> subpaths = path.toSubpathPolygons(m_transform);
        if (subpaths.isEmpty())
            return;
        QList<QPolygon> polygons;
        bool allClosed = true;
        for (const QPolygonF& subpath : subpaths) {
            allClosed = allClosed && subpath.isClosed();
            polygons << rounded(subpath);
        }
        m_writer->setFillRule(path.fillRule());
        // One pass is enough when nothing is filled or when each outline ends where it starts.
        // Without a brush the outlines go out as polylines, so that an open one gets no closing
        // edge.
        if (m_brush.style() == Qt::NoBrush || allClosed) {
            prepare(m_brush.style() != Qt::NoBrush);
            if (m_brush.style() == Qt::NoBrush) {
                for (const QPolygon& polygon : polygons)
                    m_writer->polyline(polygon);
            } else if (polygons.size() == 1) {
                m_writer->polygon(polygons.first());
            } else {
                // All outlines share one record, so that the fill rule can leave the inner ones as
                // holes.
                m_writer->polyPolygon(polygons);
            }
            return;
        }
        // Open outlines are filled closed and stroked open.
        prepareClip();
        // The fill goes first and without a pen, as the record would otherwise stroke the edge
        // that closes an open outline.
        m_writer->setPen(Qt::NoPen);
        m_writer->setBrush(faded(m_brush));
        m_writer->polyPolygon(polygons);
        // Brings the pen back and strokes the outlines over the fill.
        prepare(false);
        for (const QPolygon& polygon : polygons)
            m_writer->polyline(polygon);
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        prepareClip();
        const QFont font = item.font();
        // The lengths of the mapped unit axes give the scale along and across the text, whatever
        // the rotation: turning by 90 degrees and doubling still gives 2 for both.
        const qreal sx = std::hypot(m_transform.m11(), m_transform.m12());
        const qreal sy = std::hypot(m_transform.m21(), m_transform.m22());
        // pixelSize is -1 for a font given in points, which is then converted: 12 points at 1440
        // units per inch are 240 units.
        const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_unitsPerInch / 72.0;
        WmfFont wmfFont;
        wmfFont.face = font.family();
        wmfFont.height = int(std::lround(pixels * sy));
        // Escapement counts tenths of a degree counter-clockwise, while a positive angle turns
        // clockwise in Qt's downward y axis, hence the minus: a rotation by 90 gives -900.
        wmfFont.escapement = int(std::lround(-std::atan2(m_transform.m12(), m_transform.m11()) * 1800 / M_PI));
        wmfFont.weight = font.weight();
        wmfFont.italic = font.italic();
        wmfFont.underline = font.underline();
        wmfFont.strikeOut = font.strikeOut();
        m_writer->setFont(wmfFont);
        // QPainter draws text in the pen's colour; the writer later lays its transparency on
        // white.
        QColor color = m_pen.color();
        color.setAlphaF(color.alphaF() * float(m_opacity));
        m_writer->setTextColor(color);
        m_writer->setBackgroundOpaque(m_opaqueBackground);
        m_writer->setBackgroundColor(m_background);
        // The painter hands over the left end of the baseline, so the record must count from there
        // as well.
        m_writer->setTextAlign(wmfc::TaBaseline | wmfc::TaLeft);

        // Each character at the place the painter laid it out, in whole units without drift.
        const QFontMetricsF metrics(font, paintDevice());
        qreal natural = 0;
        for (const QChar c : text)
            natural += metrics.horizontalAdvance(c);
        // Spreads the difference between the single characters' widths and the laid out width,
        // caused for instance by kerning, evenly: a width of 60 against a sum of 50 stretches each
        // advance by 1.2. A sum of zero leaves the advances alone.
        const qreal fit = natural > 0 ? item.width() / natural : 1;
        QList<int> advances;
        advances.reserve(text.size());
        qreal position = 0;
        int placed = 0;
        for (const QChar c : text) {
            // The exact position is summed and only then rounded. Advances of 10.4 reach 10.4,
            // 20.8 and 31.2, giving 10, 11 and 10 units, where rounding each one would lose a
            // unit.
            position += metrics.horizontalAdvance(c) * fit * sx;
            const int next = int(std::lround(position));
            // One entry per UTF-16 unit; WmfWriter::text uses the list only if it matches the
            // count of encoded bytes.
            advances << next - placed;
            placed = next;
        }
        m_writer->text(devicePoint(at), text, advances);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        prepareClip();
        // Widened to whole pixels and cut to the image, so the copy below holds no pixels from
        // outside it.
        const QRect part = source.toAlignedRect().intersected(image.rect());
        if (part.isEmpty())
            return;
        m_writer->image(m_transform.mapRect(rect).toAlignedRect(), image.copy(part));
    }

private:
    bool axisAligned() const { return m_transform.m12() == 0 && m_transform.m21() == 0; }

    QPoint devicePoint(const QPointF& point) const { return m_transform.map(point).toPoint(); }

    QRect deviceRect(const QRectF& rect) const
    {
        // The corners are rounded, not the width, so that neighbours keep a common edge. From 0.4
        // to 10.7 becomes 0 to 11, and a rectangle starting at 10.7 also starts at 11.
        const QRectF mapped = m_transform.mapRect(rect);
        const QPoint topLeft = mapped.topLeft().toPoint();
        const QPoint bottomRight = mapped.bottomRight().toPoint();
        return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
    }

    static QPolygon rounded(const QPolygonF& polygon)
    {
        QPolygon result(polygon.size());
        for (qsizetype i = 0; i < polygon.size(); ++i)
            result[i] = polygon[i].toPoint();
        return result;
    }

    static QPolygonF rectPoints(const QRectF& rect)
    {
        return QPolygonF({rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()});
    }

    // Only a plain colour takes the painter's opacity; patterns, gradients and textures pass
    // unchanged.
    QBrush faded(QBrush brush) const
    {
        if (m_opacity < 1 && brush.style() == Qt::SolidPattern) {
            QColor color = brush.color();
            color.setAlphaF(color.alphaF() * float(m_opacity));
            brush.setColor(color);
        }
        return brush;
    }

    // Passes the current pen, brush and background to the writer before a shape is drawn; fill is
    // false for shapes that must stay empty.
    void prepare(bool fill)
    {
        // Has to come first, since its restore also takes pen, brush and background back to the
        // saved state.
        prepareClip();
        QPen pen = m_pen;
        // A pen that scales with the drawing gets the square root of the area scale, as a record
        // has one width for both directions: scaling by 2 and 8 gives a determinant of 16 and a
        // factor of 4.
        if (!pen.isCosmetic() && pen.widthF() > 0) {
            pen.setWidthF(pen.widthF() * std::sqrt(qAbs(m_transform.determinant())));
        } else if (pen.widthF() <= 1) {
            // The writer gives a cosmetic pen the width 0, the thinnest line a device can draw.
            pen.setCosmetic(true);
        } else {
            pen.setCosmetic(false); // a cosmetic width in device pixels, which are metafile units here
        }
        if (m_opacity < 1) {
            QColor color = pen.color();
            color.setAlphaF(color.alphaF() * float(m_opacity));
            pen.setColor(color);
        }
        m_writer->setPen(pen);
        m_writer->setBrush(fill ? faded(m_brush) : QBrush(Qt::NoBrush));
        m_writer->setBackgroundOpaque(m_opaqueBackground);
        m_writer->setBackgroundColor(m_background);
    }

    // Keeps the clip as a rectangle in device units, mapped at once so that later changes of the
    // transform do not move it. Nothing is written until prepareClip.
    void updateClip(const QPainterPath& path, Qt::ClipOperation operation)
    {
        m_clipDirty = true;
        if (operation == Qt::NoClip) {
            m_clips.clear();
            m_clipEnabled = false;
            return;
        }
        if (operation == Qt::ReplaceClip)
            m_clips.clear();
        m_clips << m_transform.map(path).boundingRect();
        m_clipEnabled = true;
    }

    // Clip records can only narrow the clip. A changed clip is therefore built anew from the
    // unclipped state that begin saved, and that state is saved again at once for the next change.
    void prepareClip()
    {
        if (!m_clipDirty)
            return;
        m_clipDirty = false;
        m_writer->restore();
        m_writer->save();
        if (!m_clipEnabled || m_clips.isEmpty())
            return;
        QRectF area = m_clips.first();
        for (const QRectF& clip : m_clips)
            area = area.intersected(clip);
        // Rounded outwards, so pixels partly inside the clip are kept.
        m_writer->intersectClipRect(area.toAlignedRect());
    }

    QSize m_size;
    int m_unitsPerInch;
    // Exists only between begin and end.
    std::unique_ptr<WmfWriter> m_writer;
    // The finished metafile; filled by end and emptied by begin.
    QByteArray m_data;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QColor m_background = Qt::white;
    bool m_opaqueBackground = false;
    qreal m_opacity = 1;
    // Rectangles in device units whose intersection is the clip; a replacing clip empties the list
    // first.
    QList<QRectF> m_clips;
    bool m_clipEnabled = false;
    // True when the writer's clip no longer matches m_clips and m_clipEnabled.
    bool m_clipDirty = false;
};

// Sizes are brought into 1 to 32767, so 40000 by 0 becomes 32767 by 1. The engine is built from
// the adjusted members, which works because m_engine is declared after them.
WmfPaintDevice::WmfPaintDevice(const QSize& size, int unitsPerInch)
    : m_size(size.boundedTo(QSize(32767, 32767)).expandedTo(QSize(1, 1))),
      m_unitsPerInch(std::clamp(unitsPerInch, 1, 65535)),
      m_engine(std::make_unique<WmfPaintEngine>(m_size, m_unitsPerInch))
{
}

// Defined here because the engine's type is only complete in this file, as unique_ptr needs to
// delete it.
WmfPaintDevice::~WmfPaintDevice() = default;

QPaintEngine* WmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

QByteArray WmfPaintDevice::data() const
{
    return m_engine->data();
}

bool WmfPaintDevice::save(const QString& path) const
{
    // With nothing painted yet, the file at path is left alone.
    return !data().isEmpty() && files::AtomicFile::save(path, data());
}

// Answers Qt's questions about the device. The resolution is the same for logical and physical
// inches, so fonts in points are measured in metafile units.
int WmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // 1440 units at 1440 per inch are 25.4 mm, reported as 25.
        return int(std::lround(m_size.width() * 25.4 / m_unitsPerInch));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / m_unitsPerInch));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_unitsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects this ratio multiplied by its fixed-point scale; the scale itself stands for
        // 1.0.
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace platform::wmf
