/*
 * Checks a metafile writer at two levels: the bytes of the header it produces, and the picture
 * that appears when its data is read back and drawn. Pens, brushes and clip are state set on the
 * writer, and later shapes use what is current, so the order of calls decides the picture. The
 * last tests cover the choice of units and saving to a file.
 */
#include "platform/wmf/WmfWriter.h"
#include "platform/wmf/Metafile.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QImage>

using namespace platform::wmf;

namespace {

// The offset is in bytes, not words, and is not checked, so the data must reach at least two bytes
// past it.
quint16 word(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// True when the pixel is near the colour, whatever the anti-aliasing did to the edges.
bool wmfWriterNear(QRgb pixel, const QColor& color, int tolerance = 40)
{
    return qAbs(qRed(pixel) - color.red()) <= tolerance && qAbs(qGreen(pixel) - color.green()) <= tolerance &&
           qAbs(qBlue(pixel) - color.blue()) <= tolerance;
}

} // namespace

TEST(WmfWriter, WritesPlaceableHeaderWithBoundsUnitsAndChecksum)
{
    WmfWriter writer(QRect(0, 0, 2880, 1440), 1440);
    const QByteArray data = writer.data();

    EXPECT_EQ(qFromLittleEndian<quint32>(data.constData()), 0x9AC6CDD7u);
    EXPECT_EQ(qint16(word(data, 6)), 0);
    EXPECT_EQ(qint16(word(data, 10)), 2880);
    EXPECT_EQ(qint16(word(data, 12)), 1440);
    EXPECT_EQ(word(data, 14), 1440);
    // The checksum is the exclusive or of the header's first ten words, bytes 0 to 19, and is
    // stored straight after them at byte 20.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= word(data, i * 2);
    EXPECT_EQ(word(data, 20), checksum);
    // The header's size counts every word after the placeable header, the end record included.
    EXPECT_EQ(qFromLittleEndian<quint32>(data.constData() + 22 + 6) * 2, quint32(data.size() - 22));
    EXPECT_EQ(word(data, data.size() - 2), 0); // the end record
}

TEST(WmfWriter, MetafileReadsBackWithItsFrameAndSize)
{
    WmfWriter writer(QRect(0, 0, 4320, 2160), 1440);
    writer.setPen(QPen(Qt::black, 15));
    writer.setBrush(Qt::white);
    writer.rectangle(QRect(100, 100, 2000, 1000));
    const Metafile metafile = Metafile::fromData(writer.data());

    ASSERT_TRUE(metafile.isValid());
    EXPECT_TRUE(metafile.isPlaceable());
    EXPECT_FALSE(metafile.isTruncated());
    EXPECT_EQ(metafile.bounds(), QRect(0, 0, 4320, 2160));
    EXPECT_EQ(metafile.sizeInTwips(), QSize(4320, 2160));
    // At 1440 units to the inch the frame is 3 by 1.5 inches: times 2540 gives 7620 by 3810, and
    // times 96 gives 288 by 144.
    EXPECT_EQ(metafile.sizeInHimetric(), QSize(7620, 3810));
    EXPECT_EQ(metafile.sizeAt(96), QSize(288, 144));
    // Plain data is the same content without the 22 bytes of the placeable header.
    EXPECT_EQ(metafile.plainData(), writer.data().mid(22));
}

TEST(WmfWriter, ShapesPlayBackWhereTheyWereWritten)
{
    WmfWriter writer(QRect(0, 0, 1000, 1000), 1000);
    writer.setPen(Qt::NoPen);
    writer.setBrush(QColor(Qt::red));
    writer.rectangle(QRect(0, 0, 500, 500));
    writer.setBrush(QColor(Qt::blue));
    writer.ellipse(QRect(500, 500, 500, 500));
    writer.setBrush(QColor(Qt::green));
    writer.polygon(QPolygon({QPoint(500, 0), QPoint(1000, 0), QPoint(1000, 500)}));
    writer.setPen(QPen(QColor(Qt::magenta), 40));
    writer.line(QPoint(0, 750), QPoint(400, 750));
    const Metafile metafile = Metafile::fromData(writer.data());

    // 1000 units do not map evenly onto 333 pixels, so rounding during scaling is exercised as
    // well.
    for (const int size : {100, 333}) {
        const QImage image = metafile.toImage(QSize(size, size));
        const auto at = [&](qreal x, qreal y) { return image.pixel(int(x * size), int(y * size)); };
        EXPECT_TRUE(wmfWriterNear(at(0.25, 0.25), Qt::red)) << size;
        EXPECT_TRUE(wmfWriterNear(at(0.75, 0.75), Qt::blue)) << size;
        EXPECT_TRUE(wmfWriterNear(at(0.97, 0.55), Qt::white)) << size; // outside the ellipse's curve
        EXPECT_TRUE(wmfWriterNear(at(0.9, 0.1), Qt::green)) << size;
        EXPECT_TRUE(wmfWriterNear(at(0.6, 0.4), Qt::white)) << size; // below the triangle's diagonal
        EXPECT_TRUE(wmfWriterNear(at(0.2, 0.75), Qt::magenta)) << size;
    }
}

TEST(WmfWriter, ManyObjectsStayWithinTheTableAndKeepTheirColours)
{
    // More distinct brushes than the writer keeps alive: old ones are deleted and their slots reused.
    WmfWriter writer(QRect(0, 0, 2000, 100), 1000);
    writer.setPen(Qt::NoPen);
    for (int i = 0; i < 200; ++i) {
        writer.setBrush(QColor(i, 255 - i, (i * 7) % 256));
        writer.rectangle(QRect(i * 10, 0, 10, 100));
    }
    const Metafile metafile = Metafile::fromData(writer.data());
    const QImage image = metafile.toImage(QSize(2000, 100));
    // Neighbouring strips differ by 1 in red and green but by 7 in blue, as 80 and 87 for strips
    // 48 and 49, so a tolerance of 2 catches a brush taken from the next strip.
    for (const int i : {0, 47, 48, 49, 120, 199})
        EXPECT_TRUE(wmfWriterNear(image.pixel(i * 10 + 5, 50), QColor(i, 255 - i, (i * 7) % 256), 2)) << i;
}

TEST(WmfWriter, SavedStateComesBackWithItsObjectsAndClip)
{
    WmfWriter writer(QRect(0, 0, 100, 100), 100);
    writer.setPen(Qt::NoPen);
    writer.setBrush(QColor(Qt::red));
    writer.save();
    writer.intersectClipRect(QRect(0, 0, 50, 100));
    writer.setBrush(QColor(Qt::blue));
    writer.rectangle(QRect(0, 0, 100, 50)); // clipped to the left half
    // No brush is set after this, so red can only come from the restored state. The probe at (75,
    // 75) also lies outside the old clip, which ended at x = 50.
    writer.restore();
    writer.rectangle(QRect(0, 50, 100, 50)); // red again, unclipped
    const QImage image = Metafile::fromData(writer.data()).toImage(QSize(100, 100));

    EXPECT_TRUE(wmfWriterNear(image.pixel(25, 25), Qt::blue));
    EXPECT_TRUE(wmfWriterNear(image.pixel(75, 25), Qt::white));
    EXPECT_TRUE(wmfWriterNear(image.pixel(75, 75), Qt::red));
}

TEST(WmfWriter, ImagesPlayBackStretchedOverTheirTarget)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(255, 255, 0));
    WmfWriter writer(QRect(0, 0, 200, 200), 100);
    // Each source pixel covers 50 by 50 units and is probed 30 units from the seams. Four
    // different colours make a flip visible: upside down, blue would appear at (120, 120).
    writer.image(QRect(100, 100, 100, 100), picture);
    const QImage image = Metafile::fromData(writer.data()).toImage(QSize(200, 200));

    EXPECT_TRUE(wmfWriterNear(image.pixel(50, 50), Qt::white));
    EXPECT_TRUE(wmfWriterNear(image.pixel(120, 120), Qt::red));
    EXPECT_TRUE(wmfWriterNear(image.pixel(180, 120), Qt::green));
    EXPECT_TRUE(wmfWriterNear(image.pixel(120, 180), Qt::blue));
    EXPECT_TRUE(wmfWriterNear(image.pixel(180, 180), Qt::yellow));
}

TEST(WmfWriter, UnitsPerInchShrinkUntilThePictureFitsSixteenBits)
{
    EXPECT_EQ(WmfWriter::unitsPerInchFor(QSizeF(8.5, 11)), 1440);
    // 32767 / 236 is 138.8, rounded down: 138 gives 32568, whereas 139 would give 32804 and
    // overflow a signed 16-bit coordinate.
    EXPECT_EQ(WmfWriter::unitsPerInchFor(QSizeF(10, 236)), 138);
    EXPECT_LE(236 * WmfWriter::unitsPerInchFor(QSizeF(10, 236)), 32767);
    // With 96 requested and a picture this small, nothing needs to shrink.
    EXPECT_EQ(WmfWriter::unitsPerInchFor(QSizeF(1, 1), 96), 96);
}

TEST(WmfWriter, SaveReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.wmf"));
    WmfWriter writer(QRect(0, 0, 100, 100), 1440);
    writer.rectangle(QRect(10, 10, 50, 50));
    ASSERT_TRUE(writer.save(path));

    const Metafile metafile = Metafile::fromFile(path);
    EXPECT_TRUE(metafile.isValid());
    EXPECT_EQ(metafile.data(), writer.data());
    // Saving does not create the directory, so a path inside a missing one fails.
    EXPECT_FALSE(WmfWriter(QRect(0, 0, 1, 1)).save(dir.filePath(QStringLiteral("missing/x.wmf"))));
}
