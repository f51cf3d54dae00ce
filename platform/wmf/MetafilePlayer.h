#pragma once

#include "platform/wmf/Metafile.h"

#include <QtCore/QRectF>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtGui/QTransform>

#include <optional>
#include <set>
#include <vector>

class QPainter;
class QPen;

namespace platform::wmf {

/** Plays the records of a metafile onto a painter: the device context of the records, its objects and limits. */
class MetafilePlayer
{
public:
    static constexpr size_t kMaxRecords = 4'000'000;
    /** Records, points, and the device pixels that strokes, fills, texts and bitmaps touch (by 8 to 64), that one
     * picture may cost before playing stops. */
    static constexpr qint64 kWorkBudget = 40'000'000;
    static constexpr qint64 kMaxBitmapPixels = 64LL * 1024 * 1024;
    static constexpr int kMaxSavedStates = 256;

    MetafilePlayer(const Metafile& metafile, QPainter& painter, const QRectF& target);
    ~MetafilePlayer();
    void run();

private:
    struct Pen
    {
        quint16 style = 0;
        int width = 0;
        QColor color = Qt::black;
    };
    struct Brush
    {
        quint16 style = 0;
        QColor color = Qt::white;
        quint16 hatch = 0;
        QImage pattern;
    };
    struct Font
    {
        int height = 0;
        int width = 0;
        int escapement = 0;
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        quint8 charset = 0;
        QString face;
    };
    struct Object
    {
        enum Kind { PenObject, BrushObject, FontObject, RegionObject, OtherObject } kind = OtherObject;
        Pen pen;
        Brush brush;
        Font font;
        QRegion region;
    };
    struct Dc
    {
        Pen pen;
        Brush brush;
        Font font;
        QColor textColor = Qt::black;
        QColor backgroundColor = Qt::white;
        bool backgroundOpaque = true;
        quint16 textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        int rop2 = 13;
        int textCharExtra = 0;
        quint16 mapMode = 1;
        QPointF windowOrg;
        QSizeF windowExt{0, 0};
        QPointF position;
        /** In target coordinates; none when nothing clips but the target. */
        std::optional<QPainterPath> clip;
    };

    // One record's parameters, read as 16-bit words with bounds checks.
    struct Params
    {
        const char* data = nullptr;
        qsizetype bytes = 0;
        qint16 s(qsizetype index) const;
        quint16 u(qsizetype index) const;
        quint32 u32(qsizetype index) const;
        qsizetype words() const { return bytes / 2; }
        QByteArrayView from(qsizetype index) const;
    };

    bool play(quint16 function, const Params& p);
    bool spend(qint64 work);
    bool charge(const QPainterPath& path, bool stroke, bool fill);

    // Mapping and state
    void updateTransform();
    QPointF point(const Params& p, qsizetype yIndex) const;
    QRectF rect(const Params& p, qsizetype bottomIndex) const;
    void applyClip();
    void setClip(std::optional<QPainterPath> clip);
    QPainterPath toTarget(const QPainterPath& logical) const;
    QPainterPath regionPath(const QRegion& region) const;

    // Objects
    void addObject(Object object);
    Object* object(int index);
    void selectObject(int index);
    Brush brushFromDib(quint16 style, QByteArrayView dib) const;

    // Drawing
    bool preparePaint(bool outline, bool fill);
    QPen qtPen() const;
    QBrush qtBrush(const Brush& brush) const;
    /** False when the picture's work is spent. */
    bool drawShape(const QPainterPath& path, bool fill);
    bool drawArc(const Params& p, int kind);
    void drawText(QPointF reference,
                  const QByteArray& bytes,
                  const std::vector<int>& advances,
                  quint16 options,
                  const std::optional<QRectF>& box);
    void drawBitmap(const QRectF& dest, const QImage& image, QRectF source, quint32 rop);
    void fillWithRop(const QRectF& dest, quint32 rop);
    QRegion readRegion(const Params& p) const;

    const Metafile& m_metafile;
    QPainter& m_painter;
    QRectF m_target;
    QTransform m_baseTransform;  // painter's own, as the player found it
    QTransform m_frameTransform; // frame units to target
    QTransform m_transform;      // logical units to the painter's device
    QTransform m_logicalToTarget;
    qreal m_deviceScale = 1;
    QRectF m_deviceRect;
    Dc m_dc;
    std::vector<Dc> m_saved;
    int m_savedOverflow = 0;
    std::vector<std::optional<Object>> m_objects;
    std::set<int> m_freeSlots;
    qint64 m_work = 0;
    bool m_rasterOps = false;
};

} // namespace platform::wmf
