/*
 * Draws the records of a Metafile with a QPainter. run() sets up the transforms and passes the
 * records in order to play(), which changes the drawing state m_dc, fills the object table or
 * draws. Logical coordinates are mapped to the target rectangle and from there to the device;
 * clips are kept in target coordinates, so later window changes do not move them. Changes to the
 * window or map mode must be followed by updateTransform(), changes to the clip by applyClip().
 * Drawing and costly reading are paid for through spend(), and a used-up budget ends the picture.
 */
#include "platform/wmf/MetafilePlayer.h"

#include "platform/wmf/Dib.h"
#include "platform/wmf/WmfCodePage.h"
#include "platform/wmf/WmfRecords.h"

#include <QtCore/QtEndian>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace platform::wmf {

namespace {

// Records name objects by 16-bit numbers, so a larger table could not be addressed much further.
constexpr int kMaxObjects = 65535;
constexpr qreal kMaxFontPixels = 4096;
constexpr qreal kMaxTextStretch = 16;

Qt::BrushStyle hatchStyle(quint16 hatch)
{
    switch (hatch) {
    case wmfc::HsHorizontal:
        return Qt::HorPattern;
    case wmfc::HsVertical:
        return Qt::VerPattern;
    case wmfc::HsFDiagonal:
        return Qt::FDiagPattern;
    case wmfc::HsBDiagonal:
        return Qt::BDiagPattern;
    case wmfc::HsCross:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

// A monochrome or 24-bit device bitmap of the old bit-block records; 1 bits take the background colour.
QImage bitmap16(QByteArrayView bytes, const QColor& zero, const QColor& one, qint64 maxPixels)
{
    // A 10-byte header comes before the rows. The sizes are read as signed, so negative ones are
    // refused below.
    if (bytes.size() < 10)
        return {};
    const int width = qFromLittleEndian<qint16>(bytes.data() + 2);
    const int height = qFromLittleEndian<qint16>(bytes.data() + 4);
    const int stride = qFromLittleEndian<qint16>(bytes.data() + 6);
    const int planes = quint8(bytes[8]);
    const int bits = quint8(bytes[9]);
    if (width <= 0 || height <= 0 || qint64(width) * height > maxPixels || planes != 1 || (bits != 1 && bits != 24))
        return {};
    // The declared row length must cover the pixels, so 9 pixels of 1 bit need 2 bytes, and all
    // the rows must be present. The product is taken in 64 bits.
    if (stride < (width * bits + 7) / 8 || bytes.size() < 10 + qint64(stride) * height)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto* data = reinterpret_cast<const quint8*>(bytes.data()) + 10;
    for (int y = 0; y < height; ++y) {
        // Rows run from the top here, unlike the usual order of a device-independent bitmap.
        const quint8* row = data + qsizetype(stride) * y;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits == 1)
                line[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? one.rgb() : zero.rgb();
            else
                line[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        }
    }
    return image;
}

// Reads three bytes, red first, without a check; callers compare the record's length beforehand.
QColor colorAt(const char* bytes)
{
    return QColor(quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2]));
}

} // namespace

qint16 MetafilePlayer::Params::s(qsizetype index) const
{
    // A word outside the record reads as 0, so the handlers can use fixed positions on short
    // records. Index 2 needs 6 bytes to be there.
    return index >= 0 && (index + 1) * 2 <= bytes ? qFromLittleEndian<qint16>(data + index * 2) : qint16(0);
}

quint16 MetafilePlayer::Params::u(qsizetype index) const
{
    return quint16(s(index));
}

quint32 MetafilePlayer::Params::u32(qsizetype index) const
{
    // The low word comes first; a missing half counts as 0.
    return quint32(u(index)) | (quint32(u(index + 1)) << 16);
}

QByteArrayView MetafilePlayer::Params::from(qsizetype index) const
{
    // The view reaches to the end of the record, so the bitmap readers can check their sizes
    // against what is really there.
    return index * 2 <= bytes ? QByteArrayView(data + index * 2, bytes - index * 2) : QByteArrayView();
}

MetafilePlayer::MetafilePlayer(const Metafile& metafile, QPainter& painter, const QRectF& target)
    : m_metafile(metafile), m_painter(painter), m_target(target)
{
}

MetafilePlayer::~MetafilePlayer() = default;

bool MetafilePlayer::spend(qint64 work)
{
    // Negative work is dropped so that it cannot win budget back. The sum is not reset during
    // playing, so once it has passed the limit, further calls fail too.
    m_work += std::max<qint64>(work, 0);
    return m_work <= kWorkBudget;
}

bool MetafilePlayer::charge(const QPainterPath& path, bool stroke, bool fill)
{
    // What the painter will do: the outline's length and a share of the filled area, in device pixels.
    const qreal scale = std::sqrt(qAbs(m_transform.determinant()));
    // The square root of the determinant is the mean scale: a transform of 2 by 8 counts as 4, and
    // a path 100 units long as 400 pixels.
    qreal pixels = stroke ? path.length() * scale : 0;
    if (fill) {
        // Parts outside the picture cost nothing, since the filled area is cut to the device
        // rectangle first.
        const QRectF area = m_transform.mapRect(path.controlPointRect()).intersected(m_deviceRect);
        pixels += area.width() * area.height() / 8;
    }
    // The cap comes before the cast, because a huge floating-point value would not fit the
    // integer. An area of 80 by 80 pixels costs 6400 / 8 / 8 = 100, plus one for each path
    // element.
    return spend(qint64(std::min<qreal>(pixels / 8, qreal(kWorkBudget))) + path.elementCount());
}

void MetafilePlayer::run()
{
    const QRect frame = m_metafile.bounds();
    m_painter.save();
    // The caller's transform is kept and applied last, so the picture follows whatever placement
    // the painter already had.
    m_baseTransform = m_painter.worldTransform();
    // Moves the frame's corner to zero, scales it and moves it to the target. A frame of 2000 by
    // 1000 at the origin, drawn into 200 by 100 at (10, 20), takes (1000, 500) to (110, 70). The
    // frame must not be empty.
    m_frameTransform = QTransform::fromTranslate(-frame.left(), -frame.top()) *
                       QTransform::fromScale(m_target.width() / frame.width(), m_target.height() / frame.height()) *
                       QTransform::fromTranslate(m_target.left(), m_target.top());
    // Some paint engines cannot combine colours with what is already drawn; this flag selects the
    // fallbacks in the drawing methods.
    m_rasterOps = m_painter.paintEngine() && m_painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_deviceRect = m_baseTransform.mapRect(m_target);
    m_deviceScale = std::max(m_deviceRect.width(), m_deviceRect.height());
    // This second save is the one applyClip() restores and renews. It has to exist before the
    // first call there, or the caller's own state would be popped.
    m_painter.save();
    updateTransform();
    applyClip();

    const QByteArray& data = m_metafile.m_data;
    for (const qsizetype at : m_metafile.m_recordOffsets) {
        const quint32 words = qFromLittleEndian<quint32>(data.constData() + at);
        const quint16 function = qFromLittleEndian<quint16>(data.constData() + at + 4);
        // Parameters start after the 4-byte size and the 2-byte function. Metafile::read() accepts
        // no record under 3 words, so the length is not negative.
        const Params params{data.constData() + at + 6, qsizetype(words) * 2 - 6};
        // Each record costs at least one unit, so even records that draw nothing use up the
        // budget. This is also where playing stops after a handler that ran out without returning
        // false.
        if (!spend(1) || !play(function, params))
            break;
    }
    // The first restore drops the state renewed by applyClip(), the second gives the caller's
    // state back.
    m_painter.restore();
    m_painter.restore();
}

void MetafilePlayer::updateTransform()
{
    const QRect frame = m_metafile.bounds();
    QTransform logical;
    const int metric = wmfc::metricUnitsPerInch(m_dc.mapMode);
    if (metric) {
        // Metric modes have a fixed scale and y pointing up, hence -k. With 1440 picture units per
        // inch and a mode of 1000 per inch, k is 1.44.
        const qreal k = qreal(m_metafile.unitsPerInch()) / metric;
        logical = QTransform::fromTranslate(-m_dc.windowOrg.x(), -m_dc.windowOrg.y()) * QTransform::fromScale(k, -k);
    } else if (m_dc.windowExt.width() != 0 && m_dc.windowExt.height() != 0) {
        // The window is stretched over the frame: an extent of 500 on a frame of 1000 gives a
        // factor of 2, and a negative extent mirrors. Without a usable extent the logical units
        // stay those of the frame.
        qreal sx = frame.width() / m_dc.windowExt.width();
        qreal sy = frame.height() / m_dc.windowExt.height();
        if (m_dc.mapMode == wmfc::MmIsotropic) {
            // The smaller factor is used on both axes to keep proportions, while each axis keeps
            // its own sign so that mirroring survives.
            const qreal s = std::min(qAbs(sx), qAbs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        logical = QTransform::fromTranslate(-m_dc.windowOrg.x(), -m_dc.windowOrg.y()) * QTransform::fromScale(sx, sy) *
                  QTransform::fromTranslate(frame.left(), frame.top());
    }
    // QTransform products apply the left side first: logical to frame, frame to target, then
    // target to device.
    m_logicalToTarget = logical * m_frameTransform;
    m_transform = m_logicalToTarget * m_baseTransform;
    m_painter.setWorldTransform(m_transform);
}

QPointF MetafilePlayer::point(const Params& p, qsizetype yIndex) const
{
    // Records store y before x, so the index given is that of y.
    return QPointF(p.s(yIndex + 1), p.s(yIndex));
}

QRectF MetafilePlayer::rect(const Params& p, qsizetype bottomIndex) const
{
    // The corners are stored as bottom, right, top, left. normalized() accepts them in swapped
    // order too.
    const QPointF bottomRight(p.s(bottomIndex + 1), p.s(bottomIndex));
    const QPointF topLeft(p.s(bottomIndex + 3), p.s(bottomIndex + 2));
    return QRectF(topLeft, bottomRight).normalized();
}

QPainterPath MetafilePlayer::toTarget(const QPainterPath& logical) const
{
    // Stops at target coordinates; the caller's transform is left out because applyClip() sets it
    // on the painter itself.
    return m_logicalToTarget.map(logical);
}

QPainterPath MetafilePlayer::regionPath(const QRegion& region) const
{
    QPainterPath path;
    for (const QRect& r : region)
        path.addRect(QRectF(r));
    return toTarget(path);
}

void MetafilePlayer::setClip(std::optional<QPainterPath> clip)
{
    // The clip is stored in m_dc, so saving and restoring the drawing state carries it along.
    m_dc.clip = std::move(clip);
    applyClip();
}

void MetafilePlayer::applyClip()
{
    // The inner saved state holds the caller's clip; ours is laid on it afresh.
    m_painter.restore();
    // Intersecting can only make a clip smaller, so a wider one has to start again from the
    // caller's. The restore also resets pen, brush and composition mode, which the drawing methods
    // set for themselves.
    m_painter.save();
    // The target rectangle and the stored clip are both in target coordinates, so they are set
    // under the base transform; the picture's transform has to be put back afterwards.
    m_painter.setWorldTransform(m_baseTransform);
    m_painter.setClipRect(m_target, Qt::IntersectClip);
    if (m_dc.clip)
        m_painter.setClipPath(*m_dc.clip, Qt::IntersectClip);
    m_painter.setWorldTransform(m_transform);
}

void MetafilePlayer::addObject(Object object)
{
    int index;
    // Records refer to objects by the slot they were given, so freed slots must be used again
    // first. With objects 0 to 4 and number 2 deleted, the next one made becomes 2.
    if (!m_freeSlots.empty()) {
        index = *m_freeSlots.begin();
        m_freeSlots.erase(m_freeSlots.begin());
    } else if (m_objects.size() < size_t(kMaxObjects)) {
        index = int(m_objects.size());
        m_objects.emplace_back();
    } else {
        return; // the table is full: the object is not made, as a device refuses it
    }
    m_objects[size_t(index)] = std::move(object);
}

MetafilePlayer::Object* MetafilePlayer::object(int index)
{
    // Gives null for a number outside the table and for a deleted slot. The pointer holds only
    // until the table is changed.
    if (index < 0 || size_t(index) >= m_objects.size() || !m_objects[size_t(index)])
        return nullptr;
    return &*m_objects[size_t(index)];
}

void MetafilePlayer::selectObject(int index)
{
    // The object's values are copied into m_dc, so a pen or brush stays in use after its object is
    // deleted.
    const Object* selected = object(index);
    if (!selected)
        return;
    switch (selected->kind) {
    case Object::PenObject:
        m_dc.pen = selected->pen;
        break;
    case Object::BrushObject:
        m_dc.brush = selected->brush;
        break;
    case Object::FontObject:
        m_dc.font = selected->font;
        break;
    // Selecting a region sets the clip. It is mapped with the transform in force now, so a later
    // window change leaves it where it is.
    case Object::RegionObject:
        setClip(regionPath(selected->region));
        break;
    default:
        break;
    }
}

MetafilePlayer::Brush MetafilePlayer::brushFromDib(quint16 style, QByteArrayView bytes) const
{
    Brush brush;
    // The style picks the layout of the bytes: the old bitmap form or a device-independent bitmap.
    // Both are limited to 1 << 20 pixels, which is 1,048,576.
    const QImage pattern =
        style == wmfc::BsPattern ? bitmap16(bytes, Qt::black, Qt::white, 1 << 20) : Dib::decode(bytes, 1 << 20);
    if (pattern.isNull()) {
        // An unreadable pattern still gives a brush, in gray, so it takes its slot and later
        // object numbers stay right.
        brush.color = Qt::gray;
        return brush;
    }
    // Both kinds end up under one style, as the decoded image no longer depends on where it came
    // from.
    brush.style = wmfc::BsDibPatternPt;
    brush.pattern = pattern;
    return brush;
}

QPen MetafilePlayer::qtPen() const
{
    const Pen& pen = m_dc.pen;
    // The style word packs line style, cap and join together, so each part is masked out before it
    // is compared.
    const quint16 style = pen.style & wmfc::PsStyleMask;
    if (style == wmfc::PsNull)
        return QPen(Qt::NoPen);
    QColor color = pen.color;
    // Modes 1 and 16 paint black and white whatever the pen's colour. Done through the colour,
    // they also work on engines without raster operations.
    if (m_dc.rop2 == 1)
        color = Qt::black;
    else if (m_dc.rop2 == 16)
        color = Qt::white;
    QPen result(color);
    const qreal scale = std::sqrt(qAbs(m_transform.determinant()));
    // A width of 0 is Qt's cosmetic pen, which stays one pixel wide at any scale. A negative width
    // or a collapsed transform ends up here too.
    if (pen.width <= 0 || scale <= 0) {
        result.setWidth(0);
        result.setCapStyle(Qt::FlatCap);
    } else {
        // Wider than twice the picture draws nothing more than that.
        result.setWidthF(std::min<qreal>(pen.width, 2 * m_deviceScale / scale));
        switch (pen.style & wmfc::PsEndcapMask) {
        case wmfc::PsEndcapSquare:
            result.setCapStyle(Qt::SquareCap);
            break;
        case wmfc::PsEndcapFlat:
            result.setCapStyle(Qt::FlatCap);
            break;
        default:
            result.setCapStyle(Qt::RoundCap);
            break;
        }
        switch (pen.style & wmfc::PsJoinMask) {
        case wmfc::PsJoinBevel:
            result.setJoinStyle(Qt::BevelJoin);
            break;
        case wmfc::PsJoinMiter:
            result.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            result.setJoinStyle(Qt::RoundJoin);
            break;
        }
    }
    switch (style) {
    case wmfc::PsDash:
        result.setStyle(Qt::DashLine);
        break;
    case wmfc::PsDot:
        result.setStyle(Qt::DotLine);
        break;
    case wmfc::PsDashDot:
        result.setStyle(Qt::DashDotLine);
        break;
    case wmfc::PsDashDotDot:
        result.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    return result;
}

QBrush MetafilePlayer::qtBrush(const Brush& brush) const
{
    QBrush result;
    switch (brush.style) {
    case wmfc::BsNull:
        return QBrush(Qt::NoBrush);
    case wmfc::BsHatched:
        result = QBrush(brush.color, hatchStyle(brush.hatch));
        break;
    case wmfc::BsPattern:
    case wmfc::BsDibPattern:
    case wmfc::BsDibPatternPt:
        // A pattern style without an image falls back to the plain colour.
        if (brush.pattern.isNull())
            return QBrush(brush.color);
        result = QBrush(brush.pattern);
        break;
    default:
        return QBrush(m_dc.rop2 == 1 ? QColor(Qt::black) : m_dc.rop2 == 16 ? QColor(Qt::white) : brush.color);
    }
    // Patterns keep the device's pixel size, as a device lays them out.
    const qreal sx = std::hypot(m_transform.m11(), m_transform.m12());
    const qreal sy = std::hypot(m_transform.m21(), m_transform.m22());
    // The inverse scale cancels the painter's: under a factor of 4 the pattern is drawn at 0.25,
    // so one pattern pixel covers one device pixel. A collapsed axis is skipped to avoid dividing
    // by zero.
    if (sx > 0 && sy > 0)
        result.setTransform(QTransform::fromScale(1 / sx, 1 / sy));
    return result;
}

// False means that nothing is to be painted for this record, not that the picture ends. On true
// the painter has its mode, pen and brush set, and callers may still replace them.
bool MetafilePlayer::preparePaint(bool outline, bool fill)
{
    if (m_dc.rop2 == 11) // leaves the picture as it is
        return false;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Modes outside this list, and all of them on engines without raster operations, are painted
    // over the picture as usual; 1 and 16 get their effect from qtPen() and qtBrush().
    if (m_rasterOps) {
        switch (m_dc.rop2) {
        case 6:
            mode = QPainter::RasterOp_NotDestination;
            break;
        case 7:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case 9:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case 15:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        default:
            break;
        }
    }
    m_painter.setCompositionMode(mode);
    m_painter.setPen(outline ? qtPen() : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? qtBrush(m_dc.brush) : QBrush(Qt::NoBrush));
    return true;
}

bool MetafilePlayer::drawShape(const QPainterPath& path, bool fill)
{
    // The cost is taken before anything is painted. False ends the whole picture, while a shape
    // skipped by the raster mode returns true and playing goes on.
    if (!charge(path, m_dc.pen.style != wmfc::PsNull, fill))
        return false;
    if (!preparePaint(true, fill))
        return true;
    // A hatch brush leaves the gaps between its lines open, so in opaque mode the background
    // colour has to go underneath first.
    if (fill && m_dc.brush.style == wmfc::BsHatched && m_dc.backgroundOpaque)
        m_painter.fillPath(path, m_dc.backgroundColor);
    m_painter.drawPath(path);
    return true;
}

bool MetafilePlayer::drawArc(const Params& p, int kind)
{
    // The record holds the end point in words 0 and 1, the start point in 2 and 3 and the box from
    // word 4. kind is 0 for an open arc, 1 for a pie and 2 for a chord.
    const QRectF box = rect(p, 4);
    const QPointF end = point(p, 0);
    const QPointF start = point(p, 2);
    const qreal rx = box.width() / 2;
    const qreal ry = box.height() / 2;
    // A flat box has no angles to compute, as the division below would be by zero; it is skipped
    // and playing goes on.
    if (rx <= 0 || ry <= 0)
        return true;
    const QPointF center = box.center();
    const auto angleOf = [&](const QPointF& at) {
        // Dividing by the radii turns the ellipse into a circle, and y is negated because Qt
        // counts angles counter-clockwise. With centre (100, 50) and radii 100 and 50, the point
        // (100, 0) gives 90 degrees.
        return std::atan2(-(at.y() - center.y()) / ry, (at.x() - center.x()) / rx) * 180 / M_PI;
    };
    const qreal from = angleOf(start);
    qreal sweep = angleOf(end) - from;
    // The arc runs counter-clockwise from start to end: from 90 to 0 degrees is -90 and becomes
    // 270. Equal angles give the full ellipse.
    if (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    if (kind == 1) {
        path.moveTo(center);
        path.arcTo(box, from, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, from);
        path.arcTo(box, from, sweep);
        if (kind == 2)
            path.closeSubpath();
    }
    // An open arc encloses nothing and is only outlined; pies and chords are filled too.
    return drawShape(path, kind != 0);
}

void MetafilePlayer::drawText(QPointF reference,
                              const QByteArray& bytes,
                              const std::vector<int>& advances,
                              quint16 options,
                              const std::optional<QRectF>& box)
{
    const Font& font = m_dc.font;
    const QString text = WmfCodePage::decode(bytes, font.charset);
    // Returning is enough here: the sum stays above the budget, so run() stops at the next record.
    if (!spend(text.size()))
        return;
    // The box is painted before the check for empty text, because a record without characters may
    // serve just to fill a rectangle.
    if ((options & wmfc::EtoOpaque) && box && m_dc.rop2 != 11) {
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter.fillRect(*box, m_dc.backgroundColor);
    }
    if (text.isEmpty())
        return;
    const QTransform& t = m_transform;
    // These are the lengths of the transformed axes, which stay positive when the picture is
    // mirrored; the signs are dealt with where the local transform is built.
    const qreal sx = std::hypot(t.m11(), t.m12());
    const qreal sy = std::hypot(t.m21(), t.m22());
    if (sx <= 0 || sy <= 0)
        return;

    QFont qfont(font.face.isEmpty() ? QStringLiteral("Arial") : font.face);
    qreal em = qAbs(font.height);
    if (font.height > 0) {
        // A positive height is the character cell, an em plus the internal leading.
        qfont.setPixelSize(100);
        // The font is measured at 100 pixels to learn its ratio of cell to em. If ascent and
        // descent add up to 115, a height of 23 becomes an em of 20.
        const QFontMetricsF metrics(qfont);
        em = font.height * 100 / std::max<qreal>(metrics.ascent() + metrics.descent(), 1);
    } else if (font.height == 0) {
        em = m_metafile.unitsPerInch() / 6.0 * m_frameTransform.m22() / std::max<qreal>(m_logicalToTarget.m22(), 1e-9);
    }
    // Beyond the cap the text no longer grows; below half a pixel it is not drawn at all.
    const qreal pixels = std::min(qAbs(em) * sy, kMaxFontPixels);
    if (pixels < 0.5)
        return;
    // Each character is charged its square in pixels, at most the whole picture: 10 characters of
    // 16 pixels cost 10 * 256 / 64 = 40.
    if (!spend(qint64(text.size() * std::min(pixels * pixels, m_deviceRect.width() * m_deviceRect.height()) / 64)))
        return;
    qfont.setPixelSize(std::max(1, int(std::lround(pixels))));
    // A weight of 0 leaves the choice open and becomes 400, the normal weight; others are held
    // between 100 and 900.
    qfont.setWeight(QFont::Weight(std::clamp(font.weight ? font.weight : 400, 100, 900)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    if (m_dc.textCharExtra)
        qfont.setLetterSpacing(QFont::AbsoluteSpacing, m_dc.textCharExtra * sx);
    int stretch = 100;
    if (font.width > 0) {
        // The wanted average width is compared with the font's natural one, both in vertical
        // device pixels, since sx / sy is applied later by the transform. A width of 8 with sy = 2
        // and a natural width of 20 gives a stretch of 80.
        const qreal natural = QFontMetricsF(qfont).averageCharWidth();
        if (natural > 0)
            stretch = std::clamp(int(std::lround(100 * font.width * sy / natural)), 1, 4000);
        qfont.setStretch(stretch);
    }
    // Glyphs squeezed or drawn out beyond any reading are left out: the font engine cannot render them.
    const qreal drawnOut = sx / sy * stretch / 100;
    // With a limit of 16, text drawn 20 times as wide as it is high in scale is dropped, as is
    // text squeezed to a twentieth.
    if (drawnOut > kMaxTextStretch || drawnOut < 1 / kMaxTextStretch)
        return;
    const QFontMetricsF metrics(qfont);

    // Local units are device pixels along the base line, with the reference point at the origin.
    qreal width = 0;
    // The distances are used only when there is one for each decoded character. Character sets
    // with two bytes per character give fewer characters than bytes, and then the font's own
    // spacing applies.
    const bool placed = !advances.empty() && qsizetype(advances.size()) == text.size();
    if (placed) {
        for (const int advance : advances)
            width += qAbs(advance) * sy;
    } else {
        width = metrics.horizontalAdvance(text);
    }
    const quint16 align = m_dc.textAlign;
    // With this flag the text starts at the current position and the point in the record is
    // ignored.
    if (align & wmfc::TaUpdateCp)
        reference = m_dc.position;
    qreal x = 0;
    if ((align & wmfc::TaHorizontalMask) == wmfc::TaCenter)
        x = -width / 2;
    else if ((align & wmfc::TaHorizontalMask) == wmfc::TaRight)
        x = -width;
    // y is the distance from the reference point to the base line: for top alignment the base line
    // lies one ascent below the point, for bottom alignment one descent above it.
    qreal y = 0;
    if ((align & wmfc::TaVerticalMask) == wmfc::TaTop)
        y = metrics.ascent();
    else if ((align & wmfc::TaVerticalMask) == wmfc::TaBottom)
        y = -metrics.descent();

    QTransform local;
    local.translate(reference.x(), reference.y());
    // Dividing by sy cancels the scale that the font size already contains. The signs undo the
    // picture's mirroring, so the letters stay readable in a window whose y points up.
    local.scale((t.m11() < 0 ? -1 : 1) / sy, (t.m22() < 0 ? -1 : 1) / sy);
    // The angle is in tenths of a degree counter-clockwise while Qt turns clockwise, so 900
    // becomes -90. This is applied to the text first, so it turns about the reference point.
    local.rotate(-font.escapement / 10.0);

    m_painter.save();
    // The box is in logical coordinates, so the clip has to be set before the text's own transform
    // replaces the picture's. The save above confines it to this string.
    if ((options & wmfc::EtoClipped) && box)
        m_painter.setClipRect(*box, Qt::IntersectClip);
    m_painter.setWorldTransform(local * t);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Opaque mode paints the background behind the line of text, unless the record's own box has
    // already provided it.
    if (m_dc.backgroundOpaque && !(options & wmfc::EtoOpaque))
        m_painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
                           m_dc.backgroundColor);
    m_painter.setFont(qfont);
    m_painter.setPen(m_dc.textColor);
    if (placed) {
        qreal at = x;
        // Characters are drawn one by one, because a single call would use the font's spacing
        // instead of the record's.
        for (qsizetype i = 0; i < text.size(); ++i) {
            m_painter.drawText(QPointF(at, y), QString(text[i]));
            at += qAbs(advances[size_t(i)]) * sy;
        }
    } else {
        m_painter.drawText(QPointF(x, y), text);
    }
    m_painter.restore();
    // The current position moves by the text's width, taken back from device pixels to logical
    // units, so the next string continues from there.
    if (align & wmfc::TaUpdateCp)
        m_dc.position.rx() += width / sy;
}

void MetafilePlayer::drawBitmap(const QRectF& dest, const QImage& source, QRectF part, quint32 rop)
{
    if (source.isNull() || dest.width() == 0 || dest.height() == 0 || m_dc.rop2 == 11)
        return;
    QImage image = source;
    // A negative size mirrors the image, and the source part has to move with it: in an image 100
    // wide, the part from 10 to 30 becomes the one from 70 to 90.
    if (dest.width() < 0 || dest.height() < 0) {
        image = image.mirrored(dest.width() < 0, dest.height() < 0);
        if (dest.width() < 0)
            part.moveLeft(image.width() - part.right());
        if (dest.height() < 0)
            part.moveTop(image.height() - part.bottom());
    }
    // The part is cut to the image; if nothing of it is left, the whole image is drawn.
    part = part.intersected(QRectF(image.rect()));
    if (part.isEmpty())
        part = QRectF(image.rect());
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Inverting works on a local image and needs no support from the engine. The other
    // combinations need it, and without it the image is drawn as a plain copy.
    if (rop == wmfc::NotSrcCopy) {
        image.invertPixels();
    } else if (m_rasterOps) {
        if (rop == wmfc::SrcAnd)
            mode = QPainter::RasterOp_SourceAndDestination;
        else if (rop == wmfc::SrcPaint)
            mode = QPainter::RasterOp_SourceOrDestination;
        else if (rop == wmfc::SrcInvert)
            mode = QPainter::RasterOp_SourceXorDestination;
    }
    m_painter.setCompositionMode(mode);
    m_painter.drawImage(dest.normalized(), image, part);
    // The mode would otherwise stay on the painter and affect later drawing that does not set its
    // own.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void MetafilePlayer::fillWithRop(const QRectF& dest, quint32 rop)
{
    if (m_dc.rop2 == 11)
        return;
    const QRectF area = dest.normalized();
    // Black and white ignore the brush. The two inverting operations draw nothing where the engine
    // cannot combine colours, since a plain fill would hide the picture; other codes paint the
    // selected brush.
    switch (rop) {
    case wmfc::Blackness:
        m_painter.fillRect(area, Qt::black);
        break;
    case wmfc::Whiteness:
        m_painter.fillRect(area, Qt::white);
        break;
    case wmfc::DstInvert:
        if (m_rasterOps) {
            m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            m_painter.fillRect(area, Qt::black);
            m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        break;
    case wmfc::PatInvert:
        if (m_rasterOps) {
            m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            m_painter.fillRect(area, qtBrush(m_dc.brush));
            m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        break;
    default:
        m_painter.fillRect(area, qtBrush(m_dc.brush));
        break;
    }
}

QRegion MetafilePlayer::readRegion(const Params& p) const
{
    // nextInChain, objectType, objectCount (2 words), regionSize, scanCount, maxScan, bounding box, then scans.
    const int scanCount = p.u(5);
    // The bounding box is used only when the record lists no scans; otherwise the region is built
    // from the scans alone.
    const QRectF box = QRectF(QPointF(p.s(7), p.s(8)), QPointF(p.s(9), p.s(10))).normalized();
    QRegion region;
    qsizetype at = 11;
    // Both the declared count and the record's length limit the loop, so a wrong count ends with
    // the data and the rectangles read so far are kept.
    for (int scan = 0; scan < scanCount && at + 3 <= p.words(); ++scan) {
        const int count = p.u(at);
        const int top = p.s(at + 1);
        const int bottom = p.s(at + 2);
        at += 3;
        // The count is in coordinates, two for each span: a count of 4 gives two rectangles that
        // share the scan's top and bottom. Empty or reversed spans add nothing.
        for (int pair = 0; pair + 1 < count && at + 2 <= p.words(); pair += 2) {
            const int left = p.s(at);
            const int right = p.s(at + 1);
            if (right > left && bottom > top)
                region += QRect(left, top, right - left, bottom - top);
            at += 2;
        }
        ++at; // the count again
    }
    if (scanCount == 0 && !box.isEmpty())
        region = QRegion(box.toRect());
    return region;
}

// False ends the picture, at the end record or when the budget is used up; a record that is
// damaged or refers to a missing object is skipped with true. Cases that change the window or the
// clip update the painter at once, so the drawing cases can rely on it.
bool MetafilePlayer::play(quint16 function, const Params& p)
{
    switch (Record(function)) {
    case Record::Eof:
        return false;

    // State
    case Record::SaveDc:
        // Beyond the limit saves are only counted, so that later restores still pair with the
        // right save.
        if (m_saved.size() < size_t(kMaxSavedStates))
            m_saved.push_back(m_dc);
        else
            ++m_savedOverflow;
        break;
    case Record::RestoreDc: {
        int level = p.s(0);
        if (level < 0) {
            // Counted saves are the newest, so they are undone first. With two of them, a level of
            // -3 uses both up and restores the last state really stored; when they cover the whole
            // level, the drawing state stays as it is.
            while (level < 0 && m_savedOverflow > 0) {
                --m_savedOverflow;
                ++level;
            }
            if (level == 0)
                break;
            // Negative levels count back from the newest: with 3 stored states, -2 restores the
            // one at index 1 and keeps one in the list.
            const qsizetype keep = qsizetype(m_saved.size()) + level;
            if (keep < 0)
                break;
            m_dc = m_saved[size_t(keep)];
            m_saved.resize(size_t(keep));
        } else if (level > 0 && size_t(level) <= m_saved.size()) {
            // Positive levels count from 1, the oldest state. The restored state and those above
            // it leave the list.
            m_dc = m_saved[size_t(level - 1)];
            m_saved.resize(size_t(level - 1));
            m_savedOverflow = 0;
        } else {
            break;
        }
        // The restored state may differ in both window and clip. The transform comes first,
        // because applyClip() puts m_transform back on the painter when it is done.
        updateTransform();
        applyClip();
        break;
    }
    case Record::SetMapMode:
        m_dc.mapMode = p.u(0);
        updateTransform();
        break;
    case Record::SetWindowOrg:
        m_dc.windowOrg = point(p, 0);
        updateTransform();
        break;
    case Record::SetWindowExt:
        m_dc.windowExt = QSizeF(p.s(1), p.s(0));
        updateTransform();
        break;
    case Record::OffsetWindowOrg:
        m_dc.windowOrg += point(p, 0);
        updateTransform();
        break;
    case Record::ScaleWindowExt:
        // The words are y divisor, y factor, x divisor, x factor. An extent of 1000 with factor 3
        // and divisor 2 becomes 1500; a zero divisor leaves the window alone.
        if (p.s(0) != 0 && p.s(2) != 0) {
            m_dc.windowExt =
                QSizeF(m_dc.windowExt.width() * p.s(3) / p.s(2), m_dc.windowExt.height() * p.s(1) / p.s(0));
            updateTransform();
        }
        break;
    case Record::SetBkMode:
        m_dc.backgroundOpaque = p.u(0) == wmfc::Opaque;
        break;
    case Record::SetBkColor:
        // The colour is read straight from the bytes, so the length has to be checked here; a
        // short record keeps the old colour.
        if (p.bytes >= 4)
            m_dc.backgroundColor = colorAt(p.data);
        break;
    case Record::SetTextColor:
        if (p.bytes >= 4)
            m_dc.textColor = colorAt(p.data);
        break;
    case Record::SetTextAlign:
        m_dc.textAlign = p.u(0);
        break;
    case Record::SetPolyFillMode:
        m_dc.fillRule = p.u(0) == wmfc::Winding ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case Record::SetRop2:
        m_dc.rop2 = p.u(0);
        break;
    case Record::SetTextCharExtra:
        m_dc.textCharExtra = p.s(0);
        break;

    // Clipping
    case Record::IntersectClipRect: {
        QPainterPath area;
        area.addRect(rect(p, 0));
        area = toTarget(area);
        // Without a clip of its own the picture is limited by the target alone, so the rectangle
        // becomes the clip as it is.
        setClip(m_dc.clip ? m_dc.clip->intersected(area) : area);
        break;
    }
    case Record::ExcludeClipRect: {
        QPainterPath area;
        area.addRect(rect(p, 0));
        // Something has to be cut from: when no clip is set, that is the whole target.
        QPainterPath whole;
        whole.addRect(m_target);
        setClip((m_dc.clip ? *m_dc.clip : whole).subtracted(toTarget(area)));
        break;
    }
    case Record::OffsetClipRgn:
        if (m_dc.clip) {
            // The offset is a distance, not a place. Subtracting the mapped origin removes the
            // translation and leaves only the scaling.
            const QPointF delta = m_logicalToTarget.map(point(p, 0)) - m_logicalToTarget.map(QPointF(0, 0));
            setClip(m_dc.clip->translated(delta));
        }
        break;
    case Record::SelectClipRegion: {
        const Object* region = object(p.u(0));
        // A number that names no region removes the clip, which opens the whole target again.
        setClip(region && region->kind == Object::RegionObject ? std::optional(regionPath(region->region))
                                                               : std::nullopt);
        break;
    }

    // Objects
    case Record::CreatePenIndirect: {
        Object pen;
        pen.kind = Object::PenObject;
        pen.pen.style = p.u(0);
        pen.pen.width = p.s(1);
        // The colour follows the style and two width words, so it starts at byte 6; a shorter
        // record keeps the default colour.
        if (p.bytes >= 10)
            pen.pen.color = colorAt(p.data + 6);
        addObject(std::move(pen));
        break;
    }
    case Record::CreateBrushIndirect: {
        Object brush;
        brush.kind = Object::BrushObject;
        brush.brush.style = p.u(0);
        if (p.bytes >= 6)
            brush.brush.color = colorAt(p.data + 2);
        brush.brush.hatch = p.u(3);
        // This record carries no pattern image, so styles other than solid, null and hatched are
        // drawn as solid.
        if (brush.brush.style != wmfc::BsSolid && brush.brush.style != wmfc::BsNull &&
            brush.brush.style != wmfc::BsHatched)
            brush.brush.style = wmfc::BsSolid;
        addObject(std::move(brush));
        break;
    }
    case Record::DibCreatePatternBrush: {
        Object brush;
        brush.kind = Object::BrushObject;
        // The bitmap starts at word 2; word 0 holds the style that tells its layout.
        brush.brush = brushFromDib(p.u(0), p.from(2));
        if (!brush.brush.pattern.isNull() &&
            !spend(qint64(brush.brush.pattern.width()) * brush.brush.pattern.height() / 64))
            return false;
        addObject(std::move(brush));
        break;
    }
    case Record::CreatePatternBrush: {
        Object brush;
        brush.kind = Object::BrushObject;
        brush.brush = brushFromDib(wmfc::BsPattern, p.from(0));
        addObject(std::move(brush));
        break;
    }
    case Record::CreateFontIndirect: {
        Object font;
        font.kind = Object::FontObject;
        Font& f = font.font;
        f.height = p.s(0);
        f.width = p.s(1);
        f.escapement = p.s(2);
        f.weight = p.s(4);
        // Bytes 10 to 13 and the name from byte 18 are read directly, hence the length check. The
        // name takes up to 32 bytes and ends at the first zero, if there is one.
        if (p.bytes >= 18) {
            f.italic = p.data[10] != 0;
            f.underline = p.data[11] != 0;
            f.strikeOut = p.data[12] != 0;
            f.charset = quint8(p.data[13]);
            QByteArray face(p.data + 18, std::min<qsizetype>(32, p.bytes - 18));
            face.truncate(face.indexOf('\0') >= 0 ? face.indexOf('\0') : face.size());
            f.face = WmfCodePage::decode(face, f.charset).trimmed();
        }
        addObject(std::move(font));
        break;
    }
    case Record::CreateRegion: {
        Object region;
        region.kind = Object::RegionObject;
        region.region = readRegion(p);
        if (!spend(region.region.rectCount()))
            return false;
        addObject(std::move(region));
        break;
    }
    case Record::CreatePalette:
        // The palette itself is not used, but its object must take a slot, or the numbers of the
        // objects made after it would be off.
        addObject(Object());
        break;
    case Record::SelectObject:
        selectObject(p.u(0));
        break;
    case Record::DeleteObject: {
        const int index = p.u(0);
        // The slot is emptied, not removed, so the other numbers stay valid, and it becomes free
        // for the next object. Deleting an empty slot does nothing, so no slot is listed as free
        // twice by mistake.
        if (object(index)) {
            m_objects[size_t(index)].reset();
            m_freeSlots.insert(index);
        }
        break;
    }

    // Lines and shapes
    case Record::MoveTo:
        m_dc.position = point(p, 0);
        break;
    case Record::LineTo: {
        const QPointF to = point(p, 0);
        QPainterPath line(m_dc.position);
        line.lineTo(to);
        if (!charge(line, true, false))
            return false;
        if (preparePaint(true, false))
            m_painter.drawLine(m_dc.position, to);
        // The position moves even when the raster mode keeps the line from being painted, since
        // the next line starts there.
        m_dc.position = to;
        break;
    }
    case Record::Rectangle: {
        QPainterPath path;
        path.addRect(rect(p, 0));
        return drawShape(path, true);
    }
    case Record::RoundRect: {
        QPainterPath path;
        // Words 0 and 1 give the height and width of the corner ellipse; the path wants radii, so
        // 20 becomes 10.
        path.addRoundedRect(rect(p, 2), qAbs(p.s(1)) / 2.0, qAbs(p.s(0)) / 2.0);
        return drawShape(path, true);
    }
    case Record::Ellipse: {
        QPainterPath path;
        path.addEllipse(rect(p, 0));
        return drawShape(path, true);
    }
    case Record::Arc:
        return drawArc(p, 0);
    case Record::Pie:
        return drawArc(p, 1);
    case Record::Chord:
        return drawArc(p, 2);
    case Record::Polygon:
    case Record::Polyline: {
        // The count is limited to the points present: a record of 9 words holds the count and 4
        // points.
        const int count = std::min<int>(p.u(0), int((p.words() - 1) / 2));
        // A record without points is skipped, while an exhausted budget ends the picture.
        if (count < 1 || !spend(count))
            return count >= 1 ? false : true;
        QPolygonF points(count);
        for (int i = 0; i < count; ++i)
            points[i] = QPointF(p.s(1 + i * 2), p.s(2 + i * 2));
        QPainterPath path;
        path.setFillRule(m_dc.fillRule);
        path.addPolygon(points);
        if (Record(function) == Record::Polyline) {
            if (!charge(path, true, false))
                return false;
            if (preparePaint(true, false))
                m_painter.drawPolyline(points);
            break;
        }
        path.closeSubpath();
        return drawShape(path, true);
    }
    case Record::PolyPolygon: {
        const int polygons = p.u(0);
        // The point counts come first, one word for each polygon, so with 3 polygons the points
        // start at word 4.
        qsizetype at = 1 + polygons;
        if (polygons < 1 || at > p.words() || !spend(polygons))
            break;
        QPainterPath path;
        path.setFillRule(m_dc.fillRule);
        for (int i = 0; i < polygons; ++i) {
            const int count = p.u(1 + i);
            // A polygon that does not fit in the record ends the reading; those before it are
            // still drawn.
            if (at + qsizetype(count) * 2 > p.words() || !spend(count))
                break;
            QPolygonF points(count);
            for (int j = 0; j < count; ++j)
                points[j] = QPointF(p.s(at + j * 2), p.s(at + j * 2 + 1));
            at += qsizetype(count) * 2;
            path.addPolygon(points);
            path.closeSubpath();
        }
        // The polygons share one path, so the fill rule works across them and an inner one can
        // leave a hole.
        return drawShape(path, true);
    }
    case Record::SetPixel:
        // The call is made for the raster mode; its pen is replaced at once. The colour takes
        // words 0 and 1, and the point follows from word 2.
        if (p.bytes >= 8 && preparePaint(false, false)) {
            m_painter.setPen(QPen(colorAt(p.data), 0));
            m_painter.drawPoint(point(p, 2));
        }
        break;

    // Regions
    case Record::FillRegion:
    case Record::PaintRegion:
    case Record::InvertRegion:
    case Record::FrameRegion: {
        const Object* region = object(p.u(0));
        if (!region || region->kind != Object::RegionObject)
            break;
        QPainterPath path;
        for (const QRect& r : region->region)
            path.addRect(QRectF(r));
        // The region's rectangles are merged, so that a frame follows the outer edge and not the
        // seams between them. The path stays in logical units, as the painter applies the
        // transform.
        path = path.simplified();
        if (!charge(path, false, true))
            return false;
        const Record kind = Record(function);
        if (kind == Record::InvertRegion) {
            if (m_rasterOps) {
                m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
                m_painter.fillPath(path, Qt::black);
                m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            break;
        }
        QBrush brush = qtBrush(m_dc.brush);
        // PaintRegion uses the selected brush; filling and framing name their own in word 1 and
        // draw nothing when it is not a brush.
        if (kind != Record::PaintRegion) {
            const Object* chosen = object(p.u(1));
            if (!chosen || chosen->kind != Object::BrushObject)
                break;
            brush = qtBrush(chosen->brush);
        }
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (kind == Record::FrameRegion) {
            // A pen has one width, so the larger of the frame's two thicknesses is taken.
            QPen frame(brush, std::max<qreal>(qAbs(p.s(3)), qAbs(p.s(2))));
            m_painter.strokePath(path, frame);
        } else {
            m_painter.fillPath(path, brush);
        }
        break;
    }

    // Text
    case Record::TextOut: {
        const int count = std::clamp<int>(p.s(0), 0, int(p.bytes) - 2);
        // The text is padded to whole words: 5 bytes take 3, so the reference point starts at word
        // 4.
        const qsizetype after = 1 + (count + 1) / 2;
        const QByteArray bytes(p.data + 2, count);
        drawText(point(p, after), bytes, {}, 0, std::nullopt);
        break;
    }
    case Record::ExtTextOut: {
        const int count = std::max<int>(0, p.s(2));
        const quint16 options = p.u(3);
        qsizetype at = 4;
        std::optional<QRectF> box;
        // The box takes 4 words before the text and is read only when the flags ask for it and the
        // record has room for box and text; otherwise the text starts at word 4.
        if ((options & (wmfc::EtoOpaque | wmfc::EtoClipped)) && p.words() >= 8 + (count + 1) / 2) {
            box = QRectF(QPointF(p.s(4), p.s(5)), QPointF(p.s(6), p.s(7))).normalized();
            at = 8;
        }
        const int length = std::clamp<int>(count, 0, int(std::max<qsizetype>(0, p.bytes - at * 2)));
        const QByteArray bytes(p.data + at * 2, length);
        at += (length + 1) / 2;
        std::vector<int> advances;
        // The distances are optional. Without one word for each byte the list stays empty and
        // drawText() uses the font's own spacing.
        if (length > 0 && p.words() >= at + length) {
            advances.resize(size_t(length));
            for (int i = 0; i < length; ++i)
                advances[size_t(i)] = p.s(at + i);
        }
        drawText(point(p, 0), bytes, advances, options, box);
        break;
    }

    // Bitmaps
    case Record::StretchDib:
    case Record::SetDibToDev:
    case Record::DibStretchBlt:
    case Record::DibBitBlt:
    case Record::StretchBlt:
    case Record::BitBlt: {
        const Record kind = Record(function);
        // SetDibToDev has no raster code in its first words, so it counts as a plain copy.
        const quint32 rop = kind == Record::SetDibToDev ? wmfc::SrcCopy : p.u32(0);
        QRectF dest;
        QRectF part;
        qsizetype bitmapAt = 0;
        bool bottomUp = false;
        bool old = false;
        switch (kind) {
        case Record::StretchDib:
            dest = QRectF(p.s(10), p.s(9), p.s(8), p.s(7));
            part = QRectF(p.s(6), p.s(5), p.s(4), p.s(3));
            bitmapAt = 11;
            bottomUp = true;
            break;
        case Record::SetDibToDev:
            dest = QRectF(p.s(8), p.s(7), p.s(6), p.s(5));
            bitmapAt = 9;
            break;
        case Record::DibStretchBlt:
        case Record::StretchBlt:
            // A record this short holds no bitmap, only an area to fill. It has a spare word
            // before the destination, which is why the positions are one higher than below;
            // bitmapAt stays 0 and ends the case.
            if (p.words() <= 11) {
                fillWithRop(QRectF(p.s(10), p.s(9), p.s(8), p.s(7)), rop);
                break;
            }
            dest = QRectF(p.s(9), p.s(8), p.s(7), p.s(6));
            part = QRectF(p.s(5), p.s(4), p.s(3), p.s(2));
            bitmapAt = 10;
            old = kind == Record::StretchBlt;
            break;
        default: // the bit-block transfers without stretching
            if (p.words() <= 9) {
                fillWithRop(QRectF(p.s(8), p.s(7), p.s(6), p.s(5)), rop);
                break;
            }
            dest = QRectF(p.s(7), p.s(6), p.s(5), p.s(4));
            part = QRectF(p.s(3), p.s(2), p.s(5), p.s(4));
            bitmapAt = 8;
            old = kind == Record::BitBlt;
            break;
        }
        if (!bitmapAt)
            break;
        // An image costs one unit for 64 pixels, so the budget left limits its size before it is
        // decoded: 100 units allow 6400 pixels.
        const qint64 room = std::max<qint64>(0, (kWorkBudget - m_work) * 64);
        const qint64 limit = std::min(kMaxBitmapPixels, room);
        // In the old monochrome bitmaps 0 bits take the text colour and 1 bits the background
        // colour.
        const QImage image = old ? bitmap16(p.from(bitmapAt), m_dc.textColor, m_dc.backgroundColor, limit)
                                 : Dib::decode(p.from(bitmapAt), limit);
        if (image.isNull())
            break;
        const QRectF area = m_transform.mapRect(dest.normalized()).intersected(m_deviceRect);
        // Both the decoding and the painting are charged: the image's pixels and the part of the
        // destination inside the picture.
        if (!spend(qint64(image.width()) * image.height() / 64 + qint64(area.width() * area.height() / 64)))
            return false;
        if (kind == Record::SetDibToDev)
            part = QRectF(image.rect());
        else if (bottomUp)
            part.moveTop(image.height() - part.top() - part.height());
        drawBitmap(dest, image, part, rop);
        break;
    }
    case Record::PatBlt:
        fillWithRop(QRectF(p.s(5), p.s(4), p.s(3), p.s(2)), p.u32(0));
        break;

    default:
        // Palettes, escapes, flood fills and the rest change nothing that is drawn here.
        break;
    }
    return true;
}

} // namespace platform::wmf
