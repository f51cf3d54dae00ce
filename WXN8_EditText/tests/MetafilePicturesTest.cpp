/*
 * Draws small metafiles in memory, passes them through the converter and checks the decoded PNG by
 * its size and two pixels. Input that is damaged, empty or named as another format has to give
 * empty bytes. The size limit is tested apart from this, on the static size calculation alone, so
 * that huge frames need no real picture.
 */
#include "WXN8_EditText/MetafilePictures.h"

#include "platform/wmf/WmfPaintDevice.h"
#include "testsupport/CaseNames.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using WXN8_EditText::MetafilePictures;

namespace {

/** A metafile of that size in pixels, filled red with a blue square in its middle. */
QByteArray metafile(const QSize& size)
{
    platform::wmf::WmfPaintDevice device(size, 96);
    {
        // The inner block destroys the painter, and so ends the painting, before the device's data
        // is read.
        QPainter painter(&device);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::red);
        // For 80 by 40 the blue part covers x 20 to 59 and y 10 to 29, so pixel (5, 5) is red and
        // (40, 20) is blue.
        painter.fillRect(QRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2), Qt::blue);
    }
    return device.data();
}

TEST(MetafilePictures, AMetafileIsDrawnAsPngAtItsOwnSize)
{
    MetafilePictures converter;
    const QImage image = QImage::fromData(converter.toPng(metafile(QSize(80, 40)), QStringLiteral("wmf")), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(80, 40));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(40, 20)), QColor(Qt::blue));
}

TEST(MetafilePictures, BytesThatAreNoMetafileOrAnotherFormatGiveNothing)
{
    MetafilePictures converter;
    EXPECT_TRUE(converter.toPng(QByteArrayLiteral("GIF89a not a metafile"), QStringLiteral("wmf")).isEmpty());
    EXPECT_TRUE(converter.toPng(QByteArray(), QStringLiteral("wmf")).isEmpty());
    // The bytes are a good metafile here, so the format name alone has to cause the empty result.
    EXPECT_TRUE(converter.toPng(metafile(QSize(10, 10)), QStringLiteral("emf")).isEmpty());
}

struct MetafilePicturesSizeCase
{
    const char* name;
    QSize own;
    QSize drawn;
};

// The longer side is brought down to 4096 and the other follows: 100 by 8192 is halved to 50 by
// 4096. For 100000 by 1 the height would shrink to about 0.04, so it is held at 1.
const MetafilePicturesSizeCase kMetafilePicturesSizeCases[] = {
    {"OwnSizeKept", QSize(320, 200), QSize(320, 200)},
    {"HugeFrameScaledDownKeepingItsShape", QSize(40000, 20000), QSize(4096, 2048)},
    {"TallFrame", QSize(100, 8192), QSize(50, 4096)},
    {"EmptyFrameGivesOnePixel", QSize(0, 0), QSize(1, 1)},
    {"ThinLineKeepsOnePixel", QSize(100000, 1), QSize(4096, 1)},
};

class MetafileDrawingSize : public ::testing::TestWithParam<MetafilePicturesSizeCase>
{
};

TEST_P(MetafileDrawingSize, StaysWithinTheLimit)
{
    EXPECT_EQ(MetafilePictures::drawingSize(GetParam().own), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         MetafileDrawingSize,
                         ::testing::ValuesIn(kMetafilePicturesSizeCases),
                         testsupport::CaseName{});

} // namespace
