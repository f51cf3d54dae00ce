/*
 * Reads a metafile from bytes, finds its frame and gives its size in several units. fromData()
 * stores the bytes and calls read(), which checks the headers and collects the offset of each
 * record; when no header gives a usable frame, findPlainBounds() derives one from those records.
 * The offsets point into m_data, so the two have to stay together. play() hands the object to a
 * MetafilePlayer, which relies on the record lengths checked here, and toImage() is play() onto a
 * new image.
 */
#include "platform/wmf/Metafile.h"

#include "platform/wmf/MetafilePlayer.h"
#include "platform/wmf/WmfRecords.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

namespace platform::wmf {

namespace {

// Larger files are refused unread; a metafile of that size is no picture anyone draws.
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

// None of these readers checks bounds; read() compares sizes first, and findPlainBounds() checks
// each parameter index itself.
quint16 u16(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

qint16 s16(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<qint16>(data.constData() + at);
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

} // namespace

Metafile::Metafile() = default;

Metafile Metafile::fromData(const QByteArray& data)
{
    Metafile metafile;
    metafile.m_data = data;
    metafile.read();
    return metafile;
}

Metafile Metafile::fromFile(const QString& path)
{
    QFile file(path);
    // The size is checked before readAll(), so an oversized file costs no memory; it is reported
    // as Unreadable like one that does not open.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        Metafile metafile;
        metafile.m_error = Error::Unreadable;
        return metafile;
    }
    return fromData(file.readAll());
}

void Metafile::read()
{
    // The error is set first, so an early return below leaves it standing; it is cleared once the
    // header has passed.
    m_error = Error::NotAMetafile;
    const QByteArray& data = m_data;
    qsizetype at = 0;
    if (data.size() >= wmfc::PlaceableHeaderBytes && u32(data, 0) == wmfc::PlaceableKey) {
        m_placeable = true;
        const QPoint topLeft(s16(data, 6), s16(data, 8));
        const QPoint bottomRight(s16(data, 10), s16(data, 12));
        // The size comes from differences because QRect built from two corners counts both edges:
        // 0 to 1000 would be 1001 wide. normalized() turns frames with swapped corners round.
        m_bounds = QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())).normalized();
        // Zero units per inch would make sizeAt() divide by zero, so 1440 takes its place.
        m_unitsPerInch = u16(data, 14) ? u16(data, 14) : 1440;
        at = wmfc::PlaceableHeaderBytes;
    }
    if (data.size() < at + wmfc::HeaderBytes)
        return;
    const quint16 type = u16(data, at);
    const quint16 headerWords = u16(data, at + 2);
    // Only a file with the placeable key reports BadHeader; without that key, a wrong type or
    // header length means the bytes are no metafile at all.
    if ((type != 1 && type != 2) || headerWords != 9) {
        if (m_placeable)
            m_error = Error::BadHeader;
        return;
    }
    m_headerOffset = at;
    m_objectCount = u16(data, at + 10);
    m_error = Error::None;

    at += wmfc::HeaderBytes;
    // The chain counts as cut short until the end record turns up, so leaving the loop in another
    // way, the record limit included, keeps the flag set.
    m_truncated = true;
    while (at + 6 <= data.size() && m_recordOffsets.size() < MetafilePlayer::kMaxRecords) {
        const quint32 words = u32(data, at);
        // Three words are the size and function fields themselves; a smaller size could keep the
        // loop in place. The 64-bit comparison cannot overflow and proves that the record lies
        // inside the data.
        if (words < 3 || qint64(words) * 2 > data.size() - at)
            break;
        m_recordOffsets.push_back(at);
        if (u16(data, at + 4) == quint16(Record::Eof)) {
            m_truncated = false;
            break;
        }
        at += qsizetype(words) * 2;
    }
    // A placeable file with an empty frame takes the frame from its records but keeps the units
    // its header declared.
    if (!m_placeable || m_bounds.isEmpty()) {
        const int placeableUnits = m_unitsPerInch;
        findPlainBounds();
        if (m_placeable)
            m_unitsPerInch = placeableUnits;
    }
}

void Metafile::findPlainBounds()
{
    // The first window the records set is the frame; without one, the extent of the drawing.
    quint16 mapMode = wmfc::MmText;
    QPoint origin;
    bool originSet = false;
    QRect extent;
    // Each point counts as a 1 by 1 rectangle, so a level or upright line still gives an extent
    // that is not empty.
    const auto include = [&extent](int x, int y) { extent |= QRect(x, y, 1, 1); };
    for (const qsizetype at : m_recordOffsets) {
        const auto function = Record(u16(m_data, at + 4));
        const qsizetype words = qsizetype(u32(m_data, at)) - 3;
        const qsizetype p = at + 6;
        // Parameters beyond the record's end read as 0, so short records need no checks of their
        // own. Coordinates are stored with y before x.
        const auto word = [&](int i) { return i >= 0 && i < words ? int(s16(m_data, p + i * 2)) : 0; };
        switch (function) {
        case Record::SetMapMode:
            mapMode = quint16(word(0));
            break;
        case Record::SetWindowOrg:
            // The first origin is kept, as later ones may only move parts of the drawing about.
            if (!originSet)
                origin = QPoint(word(1), word(0));
            originSet = true;
            break;
        case Record::SetWindowExt:
            // A window with a zero side is no frame, and metric modes have a fixed scale that a
            // window does not change. The sign only mirrors, hence qAbs().
            if (word(0) != 0 && word(1) != 0 && !wmfc::metricUnitsPerInch(mapMode)) {
                m_bounds = QRect(origin, QSize(qAbs(word(1)), qAbs(word(0))));
                m_unitsPerInch = 1440;
                return;
            }
            break;
        case Record::MoveTo:
        case Record::LineTo:
            include(word(1), word(0));
            break;
        case Record::Rectangle:
        case Record::Ellipse:
        case Record::IntersectClipRect:
            include(word(3), word(2));
            include(word(1), word(0));
            break;
        case Record::RoundRect:
            include(word(5), word(4));
            include(word(3), word(2));
            break;
        case Record::Arc:
        case Record::Pie:
        case Record::Chord:
            include(word(7), word(6));
            include(word(5), word(4));
            break;
        case Record::Polygon:
        case Record::Polyline:
            // The count is limited to the points the record has room for: 8 words hold the count
            // and 3 points. A negative count gives none.
            for (int i = 0; i < qMin(word(0), int((words - 1) / 2)); ++i)
                include(word(1 + i * 2), word(2 + i * 2));
            break;
        case Record::TextOut: {
            const int length = word(0);
            // The text is padded to whole words: 5 characters take 3 words, which puts y in word 4
            // and x in word 5.
            const int skip = (length + 1) / 2;
            include(word(2 + skip), word(1 + skip));
            break;
        }
        case Record::ExtTextOut:
            include(word(1), word(0));
            break;
        case Record::StretchDib:
            include(word(10), word(9));
            include(word(10) + word(8), word(9) + word(7));
            break;
        default:
            break;
        }
    }
    const int metric = wmfc::metricUnitsPerInch(mapMode);
    m_unitsPerInch = metric ? metric : 96;
    // Turning y over makes the old bottom the new top: rows 10 to 14 become -14 to -10.
    if (metric) // metric modes count y upward
        extent = QRect(extent.left(), -extent.bottom(), extent.width(), extent.height());
    // With nothing drawn the frame is 1 by 1, so the player has no zero size to divide by.
    m_bounds = extent.isValid() ? extent : QRect(0, 0, 1, 1);
}

QSize Metafile::sizeInTwips() const
{
    return sizeAt(1440);
}

QSize Metafile::sizeInHimetric() const
{
    return sizeAt(2540);
}

QSize Metafile::sizeAt(qreal dotsPerInch) const
{
    // A width of 2000 at 1000 units per inch is 2 inches, which gives 192 at 96 dots per inch.
    const qreal scale = dotsPerInch / m_unitsPerInch;
    return QSize(int(std::lround(m_bounds.width() * scale)), int(std::lround(m_bounds.height() * scale)));
}

QByteArray Metafile::plainData() const
{
    return m_placeable ? m_data.mid(wmfc::PlaceableHeaderBytes) : m_data;
}

void Metafile::play(QPainter& painter, const QRectF& target) const
{
    // An empty frame would make the player divide by zero when it scales the frame to the target.
    if (!isValid() || target.isEmpty() || m_bounds.isEmpty())
        return;
    MetafilePlayer player(*this, painter, target);
    player.run();
}

QImage Metafile::toImage(const QSize& size, const QColor& background) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QImage is null for an empty size or one it cannot allocate, and painting has to be left out
    // then.
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace platform::wmf
