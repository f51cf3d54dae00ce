/*
 * Converts between QImage and the bytes of a device-independent bitmap that starts at its
 * information header. encode() writes one fixed form, a 40-byte header and bottom-up 24-bit rows.
 * decode() walks the bytes with a single offset past the header, the bit masks and the palette to
 * the pixels, so those steps must stay in that order. Run-length data goes through decodeRle() to
 * palette indices, 16-bit and 32-bit pixels go through Channel, and embedded JPEG or PNG data is
 * handed to QImage. Headers and sizes are checked before the reads that depend on them, and a
 * failed check gives a null image.
 */
#include "platform/wmf/Dib.h"

#include <QtCore/QtEndian>
#include <QtGui/QPainter>

#include <array>
#include <cstring>
#include <vector>

namespace platform::wmf::Dib {

namespace {

constexpr quint32 BiRgb = 0;
constexpr quint32 BiRle8 = 1;
constexpr quint32 BiRle4 = 2;
constexpr quint32 BiBitfields = 3;
constexpr quint32 BiJpeg = 4;
constexpr quint32 BiPng = 5;

// Reads without a bounds check, so the caller must have made sure that four bytes exist at the
// offset.
quint32 u32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

quint16 u16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

void appendU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendU16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// One colour channel read through a bit mask and widened to eight bits.
struct Channel
{
    // shift counts the zero bits below the mask and bits the run of ones above them: 0x03E0 gives
    // shift 5 and bits 5.
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(quint32 m = 0) : mask(m)
    {
        // A zero mask keeps bits at 0, which value() turns into 0. Without this return the search
        // for the lowest set bit would not end.
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        // The limit of 32 stops a mask that reaches the top bit, such as 0xFF000000, before the
        // shift grows as wide as the type.
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1))
            ++bits;
    }

    int value(quint32 pixel) const
    {
        if (!bits)
            return 0;
        // Sixty-four bits hold raw * 255 even for a channel 32 bits wide. In a 5-bit channel 16
        // becomes 16 * 255 / 31 = 131, and 31 becomes 255.
        const quint64 raw = (pixel & mask) >> shift;
        const quint64 top = (quint64(1) << bits) - 1;
        return int(raw * 255 / top);
    }
};

bool decodeRle(QByteArrayView data, bool four, int width, int height, std::vector<quint8>& indices)
{
    // Runs start on the bottom row; indices[] is top-down with one byte per pixel, 0 where the runs skip.
    indices.assign(size_t(width) * size_t(height), 0);
    int x = 0;
    int y = 0;
    qsizetype at = 0;
    // x moves on even when the pixel lies outside the bitmap and is dropped. y counts from the
    // bottom, so with height 10 the first row decoded lands in row 9 of indices.
    const auto put = [&](quint8 index) {
        if (x < width && y < height)
            indices[size_t(height - 1 - y) * size_t(width) + size_t(x)] = index;
        ++x;
    };
    while (at + 1 < data.size()) {
        const quint8 count = quint8(data[at]);
        const quint8 value = quint8(data[at + 1]);
        at += 2;
        if (count > 0) {
            // A run ends at the right edge and does not wrap into the next row. With four bits the
            // two halves of the byte alternate, high half first: count 3 and value 0x5A give 5,
            // 10, 5.
            for (int i = 0; i < count && x < width; ++i)
                put(four ? quint8((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        // A count of zero makes the second byte an escape: 0 ends the row, 1 ends the bitmap, 2
        // moves the position, and 3 or more gives the number of literal pixels that follow.
        if (value == 0) {
            x = 0;
            ++y;
            if (y >= height)
                return true;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            // Data that ends early is not an error: the pixels decoded so far stay and the rest
            // keep index 0.
            if (at + 1 >= data.size())
                return true;
            x += quint8(data[at]);
            y += quint8(data[at + 1]);
            at += 2;
            if (y >= height)
                return true;
        } else {
            const int n = value;
            // Two 4-bit pixels share a byte and an odd last one takes a byte of its own, so 5
            // pixels need 3 bytes.
            const qsizetype bytes = four ? (n + 1) / 2 : n;
            if (at + bytes > data.size())
                return true;
            for (int i = 0; i < n; ++i) {
                const quint8 byte = quint8(data[at + (four ? i / 2 : i)]);
                put(four ? quint8((i & 1) ? (byte & 0x0F) : (byte >> 4)) : byte);
            }
            // Literal pixels are padded to an even number of bytes, so 3 bytes move the offset by
            // 4. Without the padding the next pair would be read one byte off.
            at += (bytes + 1) & ~qsizetype(1);
        }
    }
    return true;
}

} // namespace

QByteArray encode(const QImage& source)
{
    // The painter lives inside the lambda, so it has finished with the image before the scan lines
    // are read below.
    const QImage image = [&] {
        QImage flat(source.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, source);
        return flat;
    }();
    const int width = image.width();
    const int height = image.height();
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16.
    const int stride = (width * 3 + 3) & ~3;
    QByteArray out;
    out.reserve(40 + qsizetype(stride) * height);
    appendU32(out, 40);
    appendU32(out, quint32(width));
    // A positive height declares the rows bottom-up, so the loop below has to write the last scan
    // line first.
    appendU32(out, quint32(height));
    appendU16(out, 1);
    appendU16(out, 24);
    appendU32(out, BiRgb);
    appendU32(out, quint32(stride * height));
    appendU32(out, 0);
    appendU32(out, 0);
    appendU32(out, 0);
    appendU32(out, 0);
    // One buffer serves all the rows; the padding bytes at its end are not written again and stay
    // zero.
    QByteArray row(stride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x * 3] = char(qBlue(pixels[x]));
            row[x * 3 + 1] = char(qGreen(pixels[x]));
            row[x * 3 + 2] = char(qRed(pixels[x]));
        }
        out.append(row);
    }
    return out;
}

QImage decode(QByteArrayView bytes, qint64 maxPixels)
{
    // Twelve bytes is the shortest header accepted, so this check covers both the size field and
    // all reads of the 12-byte form.
    if (bytes.size() < 12)
        return {};
    const quint32 headerSize = u32(bytes, 0);
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = BiRgb;
    quint32 colorsUsed = 0;
    int colorEntryBytes = 4;
    std::array<quint32, 3> masks{};
    bool masksInHeader = false;
    // The 12-byte header has unsigned 16-bit sizes, so its rows cannot be top-down, and its
    // palette entries take three bytes instead of four.
    if (headerSize == 12) {
        width = u16(bytes, 4);
        height = u16(bytes, 6);
        bitCount = u16(bytes, 10);
        colorEntryBytes = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && bytes.size() >= qsizetype(headerSize)) {
        // The sizes are signed here: a negative height marks rows stored from the top, and a
        // negative width is refused below.
        width = qint32(u32(bytes, 4));
        height = qint32(u32(bytes, 8));
        bitCount = u16(bytes, 14);
        compression = u32(bytes, 16);
        colorsUsed = u32(bytes, 32);
        // Headers of 52 bytes or more hold the masks themselves; after a 40-byte header they
        // follow as 12 extra bytes, which are read further down.
        if (headerSize >= 52) {
            masks = {u32(bytes, 40), u32(bytes, 44), u32(bytes, 48)};
            masksInHeader = true;
        }
    } else {
        return {};
    }
    qsizetype at = qsizetype(headerSize);
    if (compression == BiJpeg || compression == BiPng) {
        const quint32 imageSize = headerSize >= 40 ? u32(bytes, 20) : 0;
        QByteArrayView data = bytes.sliced(at);
        if (imageSize > 0 && imageSize < quint32(data.size()))
            data = data.first(imageSize);
        QImage image = QImage::fromData(data);
        if (qint64(image.width()) * image.height() > maxPixels)
            return {};
        return image;
    }
    // The sign has to be noted before qAbs() removes it.
    const bool topDown = height < 0;
    height = qAbs(height);
    // The product is taken in 64 bits, where two 32-bit sizes cannot overflow. The limit of 65535
    // also makes the later casts to int exact.
    if (width <= 0 || height <= 0 || width * height > maxPixels || width > 65535 || height > 65535)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return {};

    if (compression == BiBitfields && !masksInHeader) {
        if (bytes.size() < at + 12)
            return {};
        masks = {u32(bytes, at), u32(bytes, at + 4), u32(bytes, at + 8)};
        at += 12;
    }
    std::vector<QRgb> palette;
    if (bitCount <= 8) {
        const quint32 full = 1u << bitCount;
        // A colour count of zero, or one above what the depth can address, means the full table:
        // 16 entries for 4 bits.
        const quint32 count = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        if (bytes.size() < at + qsizetype(count) * colorEntryBytes)
            return {};
        // The table gets its full size even when fewer colours are stored, so any index a pixel
        // can hold at this depth finds an entry; the missing ones are black.
        palette.resize(full, qRgb(0, 0, 0));
        for (quint32 i = 0; i < count; ++i) {
            const qsizetype entry = at + qsizetype(i) * colorEntryBytes;
            palette[i] = qRgb(quint8(bytes[entry + 2]), quint8(bytes[entry + 1]), quint8(bytes[entry]));
        }
        at += qsizetype(count) * colorEntryBytes;
    } else if (colorsUsed > 0 && colorsUsed <= 65536) {
        // Deeper bitmaps may still carry a colour table. It is not used, but it has to be skipped
        // to reach the pixels.
        at += qsizetype(colorsUsed) * colorEntryBytes;
    }
    // The offset may have run past the end by now, and sliced() requires it to lie within the
    // bytes.
    if (at > bytes.size())
        return {};
    const QByteArrayView data = bytes.sliced(at);

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int w = int(width);
    const int h = int(height);
    if (compression == BiRle8 || compression == BiRle4) {
        if (palette.empty() || (compression == BiRle8) != (bitCount == 8) || topDown)
            return {};
        std::vector<quint8> indices;
        decodeRle(data, compression == BiRle4, w, h, indices);
        // decodeRle() has already turned the rows top-down, so row y goes straight to scan line y.
        // The modulo keeps an index inside the palette.
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = palette[indices[size_t(y) * size_t(w) + size_t(x)] % palette.size()];
        }
        return image;
    }
    if (compression != BiRgb && compression != BiBitfields)
        return {};
    // Rows are padded to 32 bits: at 1 bit per pixel a width of 10 takes 4 bytes and a width of 33
    // takes 8.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    if (data.size() < stride * height)
        return {};
    Channel red(masks[0]);
    Channel green(masks[1]);
    Channel blue(masks[2]);
    if (compression != BiBitfields) {
        // Without explicit masks a 16-bit pixel has five bits per colour, and its top bit is
        // ignored.
        if (bitCount == 16) {
            red = Channel(0x7C00);
            green = Channel(0x03E0);
            blue = Channel(0x001F);
        } else {
            red = Channel(0xFF0000);
            green = Channel(0x00FF00);
            blue = Channel(0x0000FF);
        }
    }
    for (int row = 0; row < h; ++row) {
        const auto* src = reinterpret_cast<const quint8*>(data.data()) + stride * row;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? row : h - 1 - row));
        for (int x = 0; x < w; ++x) {
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it by 7 -
                // 2 = 5.
                line[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                line[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                break;
            case 8:
                line[x] = palette[src[x]];
                break;
            case 16: {
                const quint32 pixel = quint32(src[x * 2]) | (quint32(src[x * 2 + 1]) << 8);
                line[x] = qRgb(red.value(pixel), green.value(pixel), blue.value(pixel));
                break;
            }
            case 24:
                line[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
                break;
            default: {
                quint32 pixel;
                // The copy avoids reading a 32-bit value through a pointer that may not be aligned
                // for it.
                std::memcpy(&pixel, src + x * 4, 4);
                pixel = qFromLittleEndian(pixel);
                line[x] = qRgb(red.value(pixel), green.value(pixel), blue.value(pixel));
                break;
            }
            }
        }
    }
    return image;
}

} // namespace platform::wmf::Dib
