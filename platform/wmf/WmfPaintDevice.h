#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QPaintDevice>

#include <memory>

namespace platform::wmf {

class WmfPaintEngine;

/**
 * A paint device whose painter writes a placeable Windows metafile: rectangles, ellipses, lines, polygons and
 * paths (curves as polygons), texts with their font and character positions, and images become metafile records.
 * The device is size units wide and high, unitsPerInch of them an inch; fonts given in points take their size
 * from that resolution (a device at 96 units per inch takes what was laid out for the screen as it is). A record
 * holds 16-bit coordinates: keep size within 32767 (WmfWriter::unitsPerInchFor chooses a resolution that fits).
 * Gradients are written as their mean colour, transparency as the colour laid on white, and clipping as the
 * bounding rectangle of the clip.
 */
class WmfPaintDevice : public QPaintDevice
{
public:
    explicit WmfPaintDevice(const QSize& size, int unitsPerInch = 1440);
    ~WmfPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    QSize size() const { return m_size; }
    int unitsPerInch() const { return m_unitsPerInch; }
    /** The metafile written by the last painter, once it has ended; empty before. */
    QByteArray data() const;
    /** Writes data() to path, replacing it whole; false when there is no metafile or it could not be written. */
    bool save(const QString& path) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    int m_unitsPerInch;
    std::unique_ptr<WmfPaintEngine> m_engine;
};

} // namespace platform::wmf
