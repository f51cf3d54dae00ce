#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <vector>

class QImage;
class QPainter;

namespace platform::wmf {

/**
 * A Windows metafile read from bytes, placeable or plain. Reading checks the headers and the record chain; a chain
 * cut short keeps the records before the cut. play() draws the picture onto any painter at any size, within fixed
 * limits on the records, objects, bitmaps and work one picture may ask for.
 */
class Metafile
{
public:
    enum class Error {
        None,
        /** The bytes start with neither header. */
        NotAMetafile,
        /** The header is there but its values are impossible. */
        BadHeader,
        /** The file could not be read. */
        Unreadable,
    };

    /** An invalid metafile (NotAMetafile). */
    Metafile();
    static Metafile fromData(const QByteArray& data);
    static Metafile fromFile(const QString& path);

    bool isValid() const { return m_error == Error::None; }
    Error error() const { return m_error; }
    /** Whether the record chain ended before its end record. */
    bool isTruncated() const { return m_truncated; }

    /** Whether the file starts with the placeable header, which gives the frame and the units per inch. */
    bool isPlaceable() const { return m_placeable; }
    /**
     * The picture's frame in metafile units: the placeable header's bounds; for a plain metafile the window its
     * records set, or else the extent of what they draw.
     */
    QRect bounds() const { return m_bounds; }
    /**
     * Metafile units per inch: the placeable header's; for a plain metafile 1440 when it sets a window, the units of
     * its metric map mode, else 96 (its units are screen pixels).
     */
    int unitsPerInch() const { return m_unitsPerInch; }
    /** The frame's size in twips (1440 per inch). */
    QSize sizeInTwips() const;
    /** The frame's size in hundredths of a millimetre. */
    QSize sizeInHimetric() const;
    /** The frame's size in pixels at that resolution. */
    QSize sizeAt(qreal dotsPerInch) const;

    /** The whole file. */
    const QByteArray& data() const { return m_data; }
    /** The metafile without its placeable header: what a document embeds. */
    QByteArray plainData() const;
    int recordCount() const { return int(m_recordOffsets.size()); }

    /** Draws the picture's frame into target; the painter's state is as it was afterwards. */
    void play(QPainter& painter, const QRectF& target) const;
    /** The picture at that size on a background. */
    QImage toImage(const QSize& size, const QColor& background = Qt::white) const;

private:
    friend class MetafilePlayer;

    void read();
    void findPlainBounds();

    QByteArray m_data;
    Error m_error = Error::NotAMetafile;
    bool m_truncated = false;
    bool m_placeable = false;
    QRect m_bounds;
    int m_unitsPerInch = 1440;
    qsizetype m_headerOffset = 0;
    int m_objectCount = 0;
    std::vector<qsizetype> m_recordOffsets;
};

} // namespace platform::wmf
