/*
 * Checks decoding and encoding of device-independent bitmaps against bytes composed by hand. Small
 * helpers build a 40-byte header and a colour table, each case appends its pixel data, and one
 * parameterized test decodes the result and compares it pixel by pixel. Two further tests send an
 * image through encoding and back, and pass in short, malformed or oversized input, which has to
 * give a null image.
 */
#include "platform/wmf/Dib.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

using namespace platform::wmf;

namespace {

// An information header of 40 bytes.
QByteArray header(int width, int height, int bits, int compression, int colors = 0)
{
    QByteArray bytes(40, '\0');
    // Stores the low bytes of value, least significant first. A height of -2 becomes 0xFFFFFFFE
    // and is written as fe ff ff ff, the mark of a top-down bitmap.
    const auto put = [&](int at, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    put(0, 40, 4);
    put(4, quint32(width), 4);
    put(8, quint32(height), 4);
    put(12, 1, 2);
    put(14, quint32(bits), 2);
    put(16, quint32(compression), 4);
    // Zero means the full table of the bit depth, 2 entries at 1 bit or 256 at 8 bits, so a case
    // with a shorter table must pass its count.
    put(32, quint32(colors), 4);
    return bytes;
}

// Each entry takes four bytes: blue, green, red and a zero.
QByteArray palette(std::initializer_list<QRgb> colors)
{
    QByteArray bytes;
    for (const QRgb color : colors) {
        bytes.append(char(qBlue(color)));
        bytes.append(char(qGreen(color)));
        bytes.append(char(qRed(color)));
        bytes.append('\0');
    }
    return bytes;
}

// QImage::pixel() returns the alpha as well, so an exact comparison needs it here as 0xFF.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

} // namespace

struct DibCase
{
    const char* name;
    QByteArray bytes;
    // The expected image, top row first, as R (red) and B (blue).
    std::vector<const char*> rows;
};

class DibDecoding : public ::testing::TestWithParam<DibCase>
{
};

TEST_P(DibDecoding, DecodesEachPixelInPlace)
{
    const QImage image = Dib::decode(GetParam().bytes, 1000);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.height(), int(GetParam().rows.size()));
    for (int y = 0; y < image.height(); ++y) {
        const QByteArray row = GetParam().rows[size_t(y)];
        ASSERT_EQ(image.width(), row.size());
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixel(x, y), row[x] == 'R' ? kRed : kBlue) << x << ", " << y;
    }
}

// In the 1-bit case a0 is 101 in its top three bits, blue-red-blue, and ends up as the lower row.
// In the 8-bit run-length case 0401 is four pixels of colour 1, 0000 ends the row, 0300 and 0101
// give three red and one blue, and 0001 ends the bitmap. With 4 bits, the run 0401 alternates
// between the two halves of its second byte, colours 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Formats,
    DibDecoding,
    ::testing::Values(
        // Rows are stored bottom-up unless the height is negative; each row fills whole 32-bit words.
        DibCase{"OneBitBottomUp",
                header(3, 2, 1, 0) + palette({kRed, kBlue}) +
                    QByteArray::fromHex("a0000000"
                                        "40000000"),
                {"RBR", "BRB"}},
        DibCase{"FourBitsTopDown",
                header(3, -2, 4, 0, 2) + palette({kRed, kBlue}) +
                    QByteArray::fromHex("01000000"
                                        "10100000"),
                {"RBR", "BRB"}},
        DibCase{"EightBitsWithFewerColours",
                header(2, 1, 8, 0, 2) + palette({kBlue, kRed}) + QByteArray::fromHex("01000000"),
                {"RB"}},
        DibCase{"SixteenBitsFiveFiveFive", header(2, 1, 16, 0) + QByteArray::fromHex("007c1f00"), {"RB"}},
        DibCase{"TwentyFourBits", header(2, 1, 24, 0) + QByteArray::fromHex("0000ffff00000000"), {"RB"}},
        DibCase{"ThirtyTwoBitsWithMasks",
                header(2, 1, 32, 3) +
                    QByteArray::fromHex("0000ff00"
                                        "00ff0000"
                                        "ff000000") +
                    QByteArray::fromHex("0000ff00"
                                        "ff000000"),
                {"RB"}},
        DibCase{"RunLengthEightBits",
                header(4, 2, 8, 1, 2) + palette({kRed, kBlue}) +
                    QByteArray::fromHex("0401"
                                        "0000"
                                        "0300"
                                        "0101"
                                        "0001"),
                {"RRRB", "BBBB"}}, // the bottom row comes first
        DibCase{"RunLengthFourBits",
                header(4, 1, 4, 2, 2) + palette({kRed, kBlue}) +
                    QByteArray::fromHex("0401"
                                        "0001"),
                {"RBRB"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The probes lie in different rows, so a flipped image would fail: (1, 0) would then read 50, 200,
// 200.
TEST(Dib, EncodedImagesDecodeToThemselves)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(x * 50, y * 100, 200));
    }
    image.setPixel(4, 2, qRgba(0, 0, 0, 0)); // transparent: white in a bitmap without transparency
    const QImage decoded = Dib::decode(Dib::encode(image), 1000);
    ASSERT_EQ(decoded.size(), image.size());
    EXPECT_EQ(decoded.pixel(1, 0), qRgb(50, 0, 200));
    EXPECT_EQ(decoded.pixel(3, 2), qRgb(150, 200, 200));
    EXPECT_EQ(decoded.pixel(4, 2), qRgb(255, 255, 255));
}

TEST(Dib, RefusesBitmapsThatAreCutShortOrTooLarge)
{
    // 40 header bytes and one row of 8: two pixels of 3 bytes, padded from 6. Dropping a single
    // byte, even of the padding, must refuse the bitmap.
    const QByteArray whole = header(2, 1, 24, 0) + QByteArray::fromHex("0000ffff00000000");
    EXPECT_TRUE(Dib::decode(whole.left(whole.size() - 1), 1000).isNull());
    EXPECT_TRUE(Dib::decode(whole, 1).isNull());
    EXPECT_TRUE(Dib::decode(header(0, 1, 24, 0), 1000).isNull());
    EXPECT_TRUE(Dib::decode(QByteArray(header(2, 1, 7, 0) + QByteArray(8, 0)), 1000).isNull());
    EXPECT_TRUE(
        Dib::decode(QByteArray(header(2, 1, 8, 0) + QByteArray(8, 0)), 1000).isNull()); // no room for the colours
    // Too short for a 40-byte header, and its size field would read 0x7f7f7f7f.
    EXPECT_TRUE(Dib::decode(QByteArray(12, '\x7f'), 1000).isNull());
}
