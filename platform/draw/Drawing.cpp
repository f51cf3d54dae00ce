/*
 * Records shapes and texts as a list of items and replays them to a painter (image, printer or any
 * other device) or to a metafile writer. Items stay in logical coordinates; the mapping from
 * logicalSpace() to the target is worked out at each replay, so changing the logical extent or
 * drawing size later rescales what is already drawn. Pen, brush and font are copied into each item
 * as it is added. Changes to the picture pass through notify(), which is silent while redraw is
 * off.
 */
#include "platform/draw/Drawing.h"

#include "platform/files/AtomicFile.h"
#include "platform/wmf/WmfRecords.h"
#include "platform/wmf/WmfWriter.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>

#include <cmath>

namespace platform::draw {

namespace {

// Drawing sizes are in twips: 12240 by 15840 is 8.5 by 11 inches.
constexpr double kTwipsPerInch = 1440;
// Texts are measured in a font of this pixel size and scaled, so that measures do not depend on a device.
constexpr int kReferencePixels = 1000;

} // namespace

// A snapshot of one drawing call, so later changes of colour or font leave it alone. The Draw
// methods fill it by position, so the order of the fields matters. For a text only the top left of
// the box counts: it is the anchor point.
struct Drawing::Item
{
    enum Kind { Rectangle, Line, Ellipse, Text } kind;
    QRectF box; // the rectangle, the ellipse's box, or the line from top left to bottom right
    QColor pen;
    QColor brush;
    QString text;
    QFont font; // at the reference size
    double fontSize = 0;
    int alignment = AlignLeft;
};

/** Hands the items, mapped from the logical space, to a painter or a metafile writer. */
class Drawing::Replay
{
public:
    // Measuring and drawing both start from this font, which is what makes MeasureTextWidth()
    // agree with the width of the drawn text.
    static QFont referenceFont(const QString& name, bool bold, bool italic)
    {
        QFont font(name.isEmpty() ? QStringLiteral("Arial") : name);
        font.setPixelSize(kReferencePixels);
        font.setBold(bold);
        font.setItalic(italic);
        font.setKerning(false); // each character's advance stands alone, as the metafile places them
        return font;
    }

    static void paint(const std::vector<Item>& items, QPainter& painter, const QTransform& toTarget)
    {
        const qreal dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
        const QTransform base = painter.worldTransform();
        // Qt applies the left factor first: logical to target, then whatever transform the caller
        // had set.
        const QTransform full = toTarget * base;
        QPen outline(Qt::black, std::max<qreal>(1, dpi / 96));
        // A cosmetic pen keeps its width in device pixels whatever the transform, so outlines are
        // about 1/96 inch thick at any scale: 1 pixel at 96 dpi, 6.25 at 600.
        outline.setCosmetic(true);
        outline.setJoinStyle(Qt::MiterJoin);
        for (const Item& item : items) {
            // Set again for each item, because paintText() leaves its own transform behind.
            painter.setWorldTransform(full);
            outline.setColor(item.pen);
            switch (item.kind) {
            case Item::Rectangle:
                painter.setPen(outline);
                painter.setBrush(item.brush);
                painter.drawRect(item.box);
                break;
            case Item::Ellipse:
                painter.setPen(outline);
                painter.setBrush(item.brush);
                painter.drawEllipse(item.box);
                break;
            case Item::Line:
                painter.setPen(outline);
                painter.drawLine(item.box.topLeft(), item.box.bottomRight());
                break;
            case Item::Text:
                paintText(item, painter, full, dpi);
                break;
            }
        }
        painter.setWorldTransform(base);
    }

    static void paintText(const Item& item, QPainter& painter, const QTransform& full, qreal dpi)
    {
        const QFontMetricsF reference(item.font);
        // With a font size of 240 the scale is 0.24, so an advance of 500 reference pixels is 120
        // logical units.
        const qreal scale = item.fontSize / kReferencePixels; // reference pixels to logical units
        const qreal width = reference.horizontalAdvance(item.text) * scale;
        QPointF at = item.box.topLeft();
        if (item.alignment == AlignCenter)
            at.rx() -= width / 2;
        else if (item.alignment == AlignRight)
            at.rx() -= width;
        // The anchor is the top of the text but drawText() wants the baseline, hence the ascent.
        at.ry() += reference.ascent() * scale;
        // The glyphs are drawn at their device size, with the logical advances kept.
        const qreal sx = std::hypot(full.m11(), full.m12());
        // The lengths of the mapped unit axes give the scale on each axis even if the caller's
        // transform rotates.
        const qreal sy = std::hypot(full.m21(), full.m22());
        const qreal pixels = item.fontSize * sy;
        // Text under half a pixel high is left out. This also guarantees that sy is above zero for
        // the divisions below.
        if (pixels < 0.5 || sx <= 0)
            return;
        QFont font = item.font;
        // Device pixels to points: 16 pixels at 96 dpi are 12 points.
        font.setPointSizeF(pixels * 72 / dpi);
        const QFontMetricsF device(font, painter.device());
        const qreal natural = device.horizontalAdvance(item.text);
        QTransform local;
        local.translate(at.x(), at.y());
        local.scale(1 / sy, 1 / sy);
        // The calls on `local` take effect last to first: the glyph run is stretched to the wanted
        // width, brought to logical units, then moved to the anchor. With width 120, sy 0.1 and a
        // natural width of 10, the factor is 1.2, so 10 becomes 12 and then 120 logical units.
        if (natural > 0)
            local.scale(width * sy / natural, 1);
        painter.setWorldTransform(local * full);
        painter.setFont(font);
        painter.setPen(item.pen);
        painter.drawText(QPointF(0, 0), item.text);
    }

    static void write(const std::vector<Item>& items, wmf::WmfWriter& writer, const QTransform& toMetafile)
    {
        const auto point = [&](const QPointF& p) { return toMetafile.map(p).toPoint(); };
        const auto rect = [&](const QRectF& r) {
            const QPoint a = point(r.topLeft());
            const QPoint b = point(r.bottomRight());
            // The size is built from the difference, since a QRect made of two corners counts the
            // last one as inside: 10 to 20 must give 10, not 11. normalized() puts the corners in
            // order when a negative logical extent flips an axis.
            return QRect(a, QSize(b.x() - a.x(), b.y() - a.y())).normalized();
        };
        // About 1/96 inch, like the painter's outline: 15 units at 1440 units per inch.
        const int penWidth = int(std::lround(writer.unitsPerInch() / 96.0));
        const qreal sx = std::hypot(toMetafile.m11(), toMetafile.m12());
        const qreal sy = std::hypot(toMetafile.m21(), toMetafile.m22());
        for (const Item& item : items) {
            QPen pen(item.pen, penWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setCapStyle(Qt::SquareCap);
            switch (item.kind) {
            case Item::Rectangle:
                writer.setPen(pen);
                writer.setBrush(item.brush);
                writer.rectangle(rect(item.box));
                break;
            case Item::Ellipse:
                writer.setPen(pen);
                writer.setBrush(item.brush);
                writer.ellipse(rect(item.box));
                break;
            case Item::Line:
                writer.setPen(pen);
                writer.line(point(item.box.topLeft()), point(item.box.bottomRight()));
                break;
            case Item::Text: {
                wmf::WmfFont font;
                font.face = item.font.family();
                font.height = int(std::lround(item.fontSize * sy));
                font.weight = item.font.bold() ? 700 : 400;
                font.italic = item.font.italic();
                writer.setFont(font);
                writer.setTextColor(item.pen);
                // With top alignment the anchor is written as it is; unlike in paintText(),
                // neither the ascent nor the text width is applied here.
                writer.setTextAlign(wmf::wmfc::TaTop | (item.alignment == AlignCenter  ? wmf::wmfc::TaCenter
                                                        : item.alignment == AlignRight ? wmf::wmfc::TaRight
                                                                                       : wmf::wmfc::TaLeft));
                // Each character where our own measure puts it, in whole units without drift.
                const QFontMetricsF reference(item.font);
                const qreal scale = item.fontSize / kReferencePixels * sx;
                QList<int> advances;
                qreal position = 0;
                int placed = 0;
                for (const QChar c : item.text) {
                    // The running position is rounded, not each advance. Three characters of 10.4
                    // end at 10.4, 20.8 and 31.2, which gives advances 10, 11 and 10; rounding
                    // each alone would lose a unit. There is one advance per QChar, so the list is
                    // as long as the text.
                    position += reference.horizontalAdvance(c) * scale;
                    const int next = int(std::lround(position));
                    advances << next - placed;
                    placed = next;
                }
                writer.text(point(item.box.topLeft()), item.text, advances);
                break;
            }
            }
        }
    }
};

Drawing::Drawing(QObject* parent) : QObject(parent), m_size(12240, 15840), m_fontName(QStringLiteral("Arial")) {}

Drawing::~Drawing() = default;

void Drawing::setLogicalLeft(double left)
{
    // Moves the space and keeps its width; setLogicalWidth() in turn keeps the left edge.
    m_logical.moveLeft(left);
    notify();
}

void Drawing::setLogicalTop(double top)
{
    m_logical.moveTop(top);
    notify();
}

void Drawing::setLogicalWidth(double width)
{
    m_logical.setWidth(width);
    notify();
}

void Drawing::setLogicalHeight(double height)
{
    m_logical.setHeight(height);
    notify();
}

QRectF Drawing::logicalSpace() const
{
    // An empty logical extent falls back to the drawing's twips.
    QRectF space = m_logical;
    // Each axis falls back on its own. Negative extents are kept and flip the axis: with top 100
    // and height -100, y = 100 is at the top edge and y = 0 at the bottom.
    if (space.width() == 0)
        space.setWidth(m_size.width());
    if (space.height() == 0)
        space.setHeight(m_size.height());
    return space;
}

void Drawing::SetDrawingSize(double width, double height)
{
    const QSizeF size(std::max(0.0, width), std::max(0.0, height));
    if (size == m_size)
        return;
    m_size = size;
    // Sent even while redraw is off; only changed() is held back.
    emit sizeChanged();
    notify();
}

void Drawing::ClearDrawing()
{
    m_items.clear();
    notify();
}

// The text font setters do not notify: they affect only later texts and measures, not items
// already added.
void Drawing::setTextFontName(const QString& name)
{
    m_fontName = name;
}

void Drawing::setTextFontSize(double size)
{
    m_fontSize = std::max(0.0, size);
}

void Drawing::setTextFontBold(bool bold)
{
    m_bold = bold;
}

void Drawing::setTextFontItalic(bool italic)
{
    m_italic = italic;
}

double Drawing::MeasureTextWidth(const QString& text) const
{
    const QFontMetricsF metrics(Replay::referenceFont(m_fontName, m_bold, m_italic));
    // The result is in the unit of the font size: 5000 reference pixels at size 240 are 1200.
    return metrics.horizontalAdvance(text) * m_fontSize / kReferencePixels;
}

// The text does not matter: the answer is the height of one line, ascent plus descent, even for an
// empty text.
double Drawing::MeasureTextHeight(const QString&) const
{
    const QFontMetricsF metrics(Replay::referenceFont(m_fontName, m_bold, m_italic));
    return (metrics.ascent() + metrics.descent()) * m_fontSize / kReferencePixels;
}

void Drawing::add(Item item)
{
    m_items.push_back(std::move(item));
    notify();
}

void Drawing::DrawRectangle(double x1, double y1, double x2, double y2)
{
    add({Item::Rectangle, QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), m_pen, m_brush, {}, {}, 0, 0});
}

void Drawing::DrawLine(double x1, double y1, double x2, double y2)
{
    // Not normalized, unlike the boxes: ordering the corners would turn a line from (0, 10) to
    // (10, 0) into one from (0, 0) to (10, 10).
    add({Item::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)), m_pen, m_brush, {}, {}, 0, 0});
}

void Drawing::DrawEllipse(double x1, double y1, double x2, double y2)
{
    add({Item::Ellipse, QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), m_pen, m_brush, {}, {}, 0, 0});
}

void Drawing::setTextAlignment(int alignment)
{
    // Values outside the range become the nearer end.
    m_alignment = std::clamp(alignment, int(AlignLeft), int(AlignRight));
}

void Drawing::DrawText(const QString& text)
{
    // An empty text adds no item and sends no change.
    if (text.isEmpty())
        return;
    add({Item::Text,
         QRectF(m_textX, m_textY, 0, 0),
         m_pen,
         m_brush,
         text,
         Replay::referenceFont(m_fontName, m_bold, m_italic),
         m_fontSize,
         m_alignment});
}

void Drawing::setDisplayZoom(double percent)
{
    // Zero and negative percentages are ignored. paint() takes its scale from the target
    // rectangle, so the zoom has an effect only through whoever sizes that target.
    if (percent <= 0 || percent == m_zoom)
        return;
    m_zoom = percent;
    emit sizeChanged();
    notify();
}

void Drawing::setRedrawEnabled(bool enabled)
{
    if (enabled == m_redraw)
        return;
    m_redraw = enabled;
    // Switching redraw on sends one change for everything drawn in the meantime; switching it off
    // sends nothing, as the flag is already down.
    notify();
}

void Drawing::Refresh()
{
    notify();
}

void Drawing::notify()
{
    if (m_redraw)
        emit changed();
}

void Drawing::paint(QPainter& painter, const QRectF& target) const
{
    const QRectF space = logicalSpace();
    // An extent can still be zero here when the drawing size is zero too; the scale below would
    // then divide by zero.
    if (target.isEmpty() || space.width() == 0 || space.height() == 0)
        return;
    painter.save();
    // Clipped before the logical mapping is set, so the target counts in the caller's coordinates.
    // Items reaching beyond the logical space are cut off at its edge.
    painter.setClipRect(target, Qt::IntersectClip);
    // Logical origin to zero, scale, then move to the target. With a space 12240 wide and a target
    // of 816, x = 1440 lands 96 from the target's left edge.
    const QTransform toTarget =
        QTransform::fromTranslate(-space.left(), -space.top()) *
        QTransform::fromScale(target.width() / space.width(), target.height() / space.height()) *
        QTransform::fromTranslate(target.left(), target.top());
    Replay::paint(m_items, painter, toTarget);
    painter.restore();
}

QImage Drawing::DrawingPicture(qreal dotsPerInch) const
{
    // 12240 by 15840 twips at 96 dpi give 816 by 1056 pixels. At least one pixel each way keeps an
    // empty drawing from giving a null image.
    const QSize pixels(std::max(1, int(std::lround(m_size.width() * dotsPerInch / kTwipsPerInch))),
                       std::max(1, int(std::lround(m_size.height() * dotsPerInch / kTwipsPerInch))));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // The resolution has to be on the image before painting starts, since the replay reads the
    // device's dpi for pen width and font size. 96 dpi are 3780 dots per metre.
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QByteArray Drawing::metafile() const
{
    const QSizeF inches = m_size / kTwipsPerInch;
    const int units = wmf::WmfWriter::unitsPerInchFor(inches);
    const QSize frame(std::max(1, int(std::lround(inches.width() * units))),
                      std::max(1, int(std::lround(inches.height() * units))));
    wmf::WmfWriter writer(QRect(QPoint(0, 0), frame), units);
    const QRectF space = logicalSpace();
    // Without a usable space the metafile is still written, but holds no items.
    if (space.width() != 0 && space.height() != 0) {
        const QTransform toMetafile =
            QTransform::fromTranslate(-space.left(), -space.top()) *
            QTransform::fromScale(frame.width() / space.width(), frame.height() / space.height());
        writer.intersectClipRect(QRect(QPoint(0, 0), frame));
        Replay::write(m_items, writer, toMetafile);
    }
    return writer.data();
}

bool Drawing::SaveMetafile(const QString& path) const
{
    return files::AtomicFile::save(path, metafile());
}

bool Drawing::PrintDrawing(QPagedPaintDevice& printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const qreal dpi = printer.logicalDpiX();
    // Each axis uses its own resolution, as a printer's may differ.
    QSizeF size(m_size.width() * dpi / kTwipsPerInch, m_size.height() * printer.logicalDpiY() / kTwipsPerInch);
    const QSizeF page(printer.width(), printer.height());
    // Only shrinks, never enlarges, and keeps the proportions: 5100 by 6600 dots on a page of 4800
    // by 6400 become 4800 by about 6212, placed at the top left.
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page, Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(QPointF(0, 0), size));
    return painter.end();
}

} // namespace platform::draw
