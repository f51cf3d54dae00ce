/*
 * Checks a paint device that records QPainter output as a metafile, mostly by comparing its
 * playback with the same painting done straight onto an image. One paint function runs against
 * both targets, and the results are compared at chosen pixels or by the bounds of their dark ink.
 * Recorded data is played back only after the painter has ended, since the device has none before
 * that.
 */
#include "platform/wmf/WmfPaintDevice.h"
#include "platform/wmf/Metafile.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <functional>

using namespace platform::wmf;

namespace {

// The same painting on an image and, through a metafile, played onto an image of the same size.
struct Pair
{
    QImage direct;
    QImage played;
};

// Runs the paint function twice, on a white image and on a device of the same size, so that one
// unit is one pixel in both and probe points line up.
Pair paintBoth(const std::function<void(QPainter&)>& paint, const QSize& size = QSize(200, 150))
{
    Pair pair;
    pair.direct = QImage(size, QImage::Format_RGB32);
    pair.direct.fill(Qt::white);
    {
        QPainter painter(&pair.direct);
        paint(painter);
    }
    WmfPaintDevice device(size, 96);
    {
        // The inner scope destroys the painter, which ends the painting; the device's data is
        // empty until then.
        QPainter painter(&device);
        paint(painter);
    }
    pair.played = Metafile::fromData(device.data()).toImage(size);
    return pair;
}

// Unites one-pixel rectangles for every pixel darker than mid grey, so faint anti-aliased edges do
// not widen the result. An image without ink gives a null rectangle, for which isEmpty() is true.
QRect paintedInkBounds(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

bool wmfPaintDeviceNear(QRgb pixel, const QColor& color, int tolerance = 40)
{
    return qAbs(qRed(pixel) - color.red()) <= tolerance && qAbs(qGreen(pixel) - color.green()) <= tolerance &&
           qAbs(qBlue(pixel) - color.blue()) <= tolerance;
}

} // namespace

struct PaintCase
{
    const char* name;
    std::function<void(QPainter&)> paint;
    std::vector<QPoint> probes;
};

class WmfPaintDeviceCases : public ::testing::TestWithParam<PaintCase>
{
};

TEST_P(WmfPaintDeviceCases, MetafilePlaysBackWhatThePainterDrew)
{
    const Pair pair = paintBoth(GetParam().paint);
    for (const QPoint& probe : GetParam().probes) {
        // The expected colour comes from the direct image, so a probe on bare background checks
        // that playback left it white too.
        const QRgb direct = pair.direct.pixel(probe);
        EXPECT_TRUE(wmfPaintDeviceNear(pair.played.pixel(probe), QColor(direct)))
            << probe.x() << ", " << probe.y() << ": " << qPrintable(QColor(direct).name()) << " became "
            << qPrintable(QColor(pair.played.pixel(probe)).name());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes,
                         WmfPaintDeviceCases,
                         ::testing::Values(PaintCase{"RectanglesAndEllipses",
                                                     [](QPainter& p) {
                                                         // The outline is centred on the edge and covers
                                                         // about 8.5 to 11.5 across, so the probe at x = 10
                                                         // sees black. Point (112, 12) is inside the
                                                         // ellipse's box but outside its curve.
                                                         p.setPen(QPen(Qt::black, 3));
                                                         p.setBrush(QColor(0x1f77b4));
                                                         p.drawRect(10, 10, 80, 60);
                                                         p.setBrush(QColor(0xff7f0e));
                                                         p.drawEllipse(QRectF(110, 10, 80, 60));
                                                     },
                                                     {{50, 40}, {10, 40}, {150, 40}, {112, 12}, {100, 100}}},
                                           PaintCase{"CurvedPathsAsPolygons",
                                                     [](QPainter& p) {
                                                         QPainterPath path;
                                                         path.moveTo(20, 140);
                                                         // At its middle the curve reaches y = (140 + 3 * 20
                                                         // + 3 * 20 + 140) / 8 = 50, so (100, 60) is just
                                                         // inside the fill, while (25, 40) and (175, 40) are
                                                         // outside.
                                                         path.cubicTo(20, 20, 180, 20, 180, 140);
                                                         path.closeSubpath();
                                                         p.setPen(Qt::NoPen);
                                                         p.setBrush(QColor(0x2ca02c));
                                                         p.drawPath(path);
                                                     },
                                                     {{100, 100}, {100, 60}, {25, 40}, {175, 40}}},
                                           PaintCase{"TransformedShapes",
                                                     [](QPainter& p) {
                                                         // Transforms reach the points in reverse order of
                                                         // the calls: the square is stretched to 80 by 40,
                                                         // then turned, then moved. Point (100, 40) is about
                                                         // 25 from the long axis, beyond the half width of
                                                         // 20, and stays white.
                                                         p.translate(100, 75);
                                                         p.rotate(45);
                                                         p.scale(2, 1);
                                                         p.setPen(Qt::NoPen);
                                                         p.setBrush(QColor(0xd62728));
                                                         p.drawRect(-20, -20, 40, 40);
                                                     },
                                                     {{100, 75}, {100, 40}, {135, 40}, {60, 110}}},
                                           PaintCase{"ClippedFill",
                                                     [](QPainter& p) {
                                                         // The fill covers the whole image, so only the clip,
                                                         // x 50 to 150 and y 50 to 100, keeps the three outer
                                                         // probes white.
                                                         p.setClipRect(50, 50, 100, 50);
                                                         p.fillRect(0, 0, 200, 150, QColor(0x9467bd));
                                                     },
                                                     {{100, 75}, {40, 75}, {100, 40}, {160, 110}}},
                                           PaintCase{"OpenPolylineWithFilledArea",
                                                     [](QPainter& p) {
                                                         // Filling closes the path implicitly but the outline
                                                         // does not: (100, 141) would be black if the 4-wide
                                                         // pen also drew the bottom edge at y = 140. Point
                                                         // (55, 80) is the middle of the left stroke.
                                                         QPainterPath path;
                                                         path.moveTo(10, 140);
                                                         path.lineTo(100, 20);
                                                         path.lineTo(190, 140);
                                                         p.setPen(QPen(Qt::black, 4));
                                                         p.setBrush(QColor(0xbcbd22));
                                                         p.drawPath(path);
                                                     },
                                                     {{100, 100}, {100, 141}, {55, 80}}},
                                           PaintCase{"Images",
                                                     [](QPainter& p) {
                                                         // Each source pixel is stretched to 80 wide, so the
                                                         // probes at 60 and 140 sit mid-half, away from
                                                         // blending at x = 100.
                                                         QImage image(2, 1, QImage::Format_RGB32);
                                                         image.setPixel(0, 0, qRgb(255, 0, 0));
                                                         image.setPixel(1, 0, qRgb(0, 0, 255));
                                                         p.drawImage(QRectF(20, 20, 160, 100), image);
                                                     },
                                                     {{60, 70}, {140, 70}, {10, 10}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WmfPaintDevice, TextKeepsItsPlaceSizeAndColour)
{
    const Pair pair = paintBoth([](QPainter& p) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(24);
        p.setFont(font);
        p.setPen(QColor(0x1f4e79));
        p.drawText(QRectF(0, 0, 200, 150), Qt::AlignCenter, QStringLiteral("Gross margin"));
    });
    const QRect direct = paintedInkBounds(pair.direct);
    const QRect played = paintedInkBounds(pair.played);
    ASSERT_FALSE(played.isEmpty());
    EXPECT_NEAR(played.left(), direct.left(), 2);
    EXPECT_NEAR(played.right(), direct.right(), 2);
    EXPECT_NEAR(played.top(), direct.top(), 2);
    EXPECT_NEAR(played.bottom(), direct.bottom(), 2);
}

TEST(WmfPaintDevice, TurnedTextIsWrittenTurned)
{
    const Pair pair = paintBoth([](QPainter& p) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(20);
        p.setFont(font);
        // Moving before turning puts the start of the baseline at (100, 140), from where the text
        // runs upwards. The bottom edge compared last is therefore the start of the word.
        p.translate(100, 140);
        p.rotate(-90);
        p.drawText(QPointF(0, 0), QStringLiteral("Revenue"));
    });
    const QRect played = paintedInkBounds(pair.played);
    ASSERT_FALSE(played.isEmpty());
    EXPECT_GT(played.height(), 2 * played.width());
    EXPECT_NEAR(played.bottom(), paintedInkBounds(pair.direct).bottom(), 3);
}

TEST(WmfPaintDevice, DeviceResolutionSizesFontsGivenInPoints)
{
    WmfPaintDevice device(QSize(1440, 720), 1440);
    EXPECT_EQ(device.logicalDpiY(), 1440);
    // 1440 units at 1440 per inch make one inch, 25.4 mm, reported as a whole number.
    EXPECT_EQ(device.widthMM(), 25);
    QPainter painter(&device);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(36);
    painter.setFont(font);
    painter.drawText(QPointF(100, 500), QStringLiteral("H"));
    // Needed because the painter is still in scope when the data is read below.
    painter.end();

    // A 36-point capital is about a third of an inch high: 480 twips at 1440 to the inch.
    const Metafile metafile = Metafile::fromData(device.data());
    EXPECT_EQ(metafile.sizeInTwips(), QSize(1440, 720));
    const QRect ink = paintedInkBounds(metafile.toImage(QSize(1440, 720)));
    // 36 points are 720 twips, and 0.72 of that is 518.4, so heights from about 479 to 558 pass.
    EXPECT_NEAR(ink.height(), 36 * 20 * 0.72, 40);
}

TEST(WmfPaintDevice, SavesNothingBeforeAPainterHasEnded)
{
    QTemporaryDir dir;
    WmfPaintDevice device(QSize(100, 100));
    EXPECT_TRUE(device.data().isEmpty());
    // Saving follows the same rule as data(): it fails until a painting is finished.
    EXPECT_FALSE(device.save(dir.filePath(QStringLiteral("empty.wmf"))));
    QPainter painter(&device);
    painter.drawLine(0, 0, 100, 100);
    painter.end();
    ASSERT_TRUE(device.save(dir.filePath(QStringLiteral("line.wmf"))));
    EXPECT_TRUE(Metafile::fromFile(dir.filePath(QStringLiteral("line.wmf"))).isValid());
}
