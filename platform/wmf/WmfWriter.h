#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>
#include <QtGui/QPolygon>

#include <memory>

class QImage;

namespace platform::wmf {

/** A font of the metafile. Sizes are in metafile units. */
struct WmfFont
{
    QString face = QStringLiteral("Arial");
    /** The em height of the characters. */
    int height = 0;
    /** Tenths of a degree, counter-clockwise. */
    int escapement = 0;
    /** 100 to 900; 400 is regular, 700 bold. */
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const WmfFont&) const = default;
};

/**
 * Writes a placeable Windows metafile record by record: every coordinate is a 16-bit metafile unit (values beyond
 * are clamped), and bounds() in those units is the picture's frame, unitsPerInch() of them an inch. Pens, brushes
 * and fonts are set like a painter's: the writer creates, selects and reuses the metafile objects, and writes a
 * state record only when the value changes. data() ends the metafile.
 */
class WmfWriter
{
public:
    /** A metafile whose frame is bounds; the window is set to it, so one logical unit is one metafile unit. */
    explicit WmfWriter(const QRect& bounds, int unitsPerInch = 1440);
    ~WmfWriter();
    WmfWriter(const WmfWriter&) = delete;
    WmfWriter& operator=(const WmfWriter&) = delete;

    QRect bounds() const;
    int unitsPerInch() const;
    /** The largest resolution up to preferred at which a picture of that size in inches fits the 16-bit units. */
    static int unitsPerInchFor(const QSizeF& inches, int preferred = 1440);

    /** The pen's width is in metafile units; 0 or a cosmetic pen is the thinnest line of the device. */
    void setPen(const QPen& pen);
    /** Solid and hatched brushes as such; dense patterns and gradients as their mean colour on white, textures as
     * pattern brushes. */
    void setBrush(const QBrush& brush);
    void setFont(const WmfFont& font);
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    /** Whether hatches and texts fill their background with the background colour. */
    void setBackgroundOpaque(bool opaque);
    /** Alignment flags of the text reference point (wmfc::TaLeft | wmfc::TaTop...). */
    void setTextAlign(quint16 flags);
    void setFillRule(Qt::FillRule rule);

    /** Pushes the state (objects, colours, clipping) that restore() brings back. */
    void save();
    void restore();
    void intersectClipRect(const QRect& rect);

    void moveTo(const QPoint& point);
    void lineTo(const QPoint& point);
    void line(const QPoint& from, const QPoint& to);
    /** The rectangle from rect's top left to its right and bottom edges, outlined with the pen and filled. */
    void rectangle(const QRect& rect);
    void roundRect(const QRect& rect, const QSize& corner);
    void ellipse(const QRect& rect);
    void polyline(const QPolygon& points);
    void polygon(const QPolygon& points);
    /** Several closed outlines filled as one by the fill rule. */
    void polyPolygon(const QList<QPolygon>& polygons);
    /**
     * Text at the reference point that the alignment names, in the text colour and the font's character set that
     * holds it. advances, when given, places each character that far from the one before.
     */
    void text(const QPoint& point, const QString& text, const QList<int>& advances = {});
    /** A raster picture stretched over target. */
    void image(const QRect& target, const QImage& image);

    /** The whole metafile: placeable header, header, records and the end record. Further calls add nothing. */
    QByteArray data();
    /** Writes data() to path, replacing it whole; false when it could not be written. */
    bool save(const QString& path);

private:
    struct State;
    struct Objects;

    void record(quint16 function, std::initializer_list<qint16> words);
    void record(quint16 function, const QByteArray& params);
    void selectCached(int kind, const QByteArray& params);
    void setCurrentFontCharset(quint8 charset);
    void writeBackgroundMode(bool forSolidFill);

    std::unique_ptr<State> m_state;
    std::unique_ptr<Objects> m_objects;
    QByteArray m_records;
    QRect m_bounds;
    int m_unitsPerInch;
    quint32 m_maxRecordWords = 0;
    bool m_finished = false;
    QByteArray m_data;
};

} // namespace platform::wmf
