/*
 * Turns an image into the bytes of a GIF held in memory. encodeGif reduces the image to palette
 * indexes, writes header, palette and frame in file order, and leaves the pixel data to compress.
 * That finds repeated runs of indexes and hands their codes to a CodeWriter, which packs the bits
 * and cuts them into blocks once finish is called.
 */
#include "platform/chart/GifWriter.h"

#include <array>
#include <vector>

namespace platform::chart {

namespace {

// Low byte first, as GIF stores its numbers: 605 is 0x025D and goes out as 5D 02.
void put16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

/** Codes packed from the lowest bit up, handed out in blocks of at most 255 bytes. */
class CodeWriter
{
public:
    void write(int code, int size)
    {
        // Fewer than 8 bits are left over between calls, so a 12-bit code needs at most 19 of the
        // 32 bits.
        m_buffer |= quint32(code) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            m_bytes.append(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_buffer & 0xFF));
        QByteArray blocks;
        // A block starts with its own length: 600 bytes become blocks of 255, 255 and 90, and a
        // zero length ends the list.
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const qsizetype length = qMin<qsizetype>(255, m_bytes.size() - at);
            blocks.append(char(length));
            blocks.append(m_bytes.constData() + at, length);
        }
        blocks.append(char(0));
        return blocks;
    }

private:
    quint32 m_buffer = 0;
    int m_bits = 0;
    QByteArray m_bytes;
};

QByteArray compress(const QImage& indexed, int minCodeSize)
{
    const int clearCode = 1 << minCodeSize;
    // next[code][byte]: the code that extends `code` by `byte`, 0 when there is none yet.
    std::vector<std::array<quint16, 256>> next(4096);
    auto reset = [&] {
        for (auto& entry : next)
            entry.fill(0);
    };
    reset();
    CodeWriter writer;
    int codeSize = minCodeSize + 1;
    int maxCode = clearCode + 1;
    writer.write(clearCode, codeSize);
    int current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int value = line[x];
            if (current < 0) {
                current = value;
            } else if (next[size_t(current)][size_t(value)]) {
                current = next[size_t(current)][size_t(value)];
            } else {
                writer.write(current, codeSize);
                // New codes start two above the clear code, past the end code, so 0 in the table
                // can't be a real extension. With minCodeSize 2, clear is 4, end is 5 and the
                // first new code is 6; reaching 8 widens the codes from 3 to 4 bits.
                next[size_t(current)][size_t(value)] = quint16(++maxCode);
                if (maxCode >= (1 << codeSize))
                    ++codeSize;
                // GIF codes have at most 12 bits, so the table starts afresh at 4095.
                if (maxCode == 4095) {
                    writer.write(clearCode, codeSize);
                    reset();
                    codeSize = minCodeSize + 1;
                    maxCode = clearCode + 1;
                }
                current = value;
            }
        }
    }
    if (current >= 0)
        writer.write(current, codeSize);
    writer.write(clearCode, codeSize);
    writer.write(clearCode + 1, minCodeSize + 1);
    return writer.finish();
}

} // namespace

QByteArray encodeGif(const QImage& image)
{
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> table = indexed.colorTable();
    int bits = 1;
    // The palette's size must be a power of two: 5 colours give 3 bits and three black entries as
    // padding.
    while ((1 << bits) < table.size())
        ++bits;
    table.resize(1 << bits, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    put16(out, indexed.width());
    put16(out, indexed.height());
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.append(char(0));
    out.append(char(0));
    for (QRgb colour : table) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(char(0x2C));
    put16(out, 0);
    put16(out, 0);
    put16(out, indexed.width());
    put16(out, indexed.height());
    out.append(char(0));
    // GIF asks for at least 2 here, even with a two-colour palette.
    const int minCodeSize = qMax(2, bits);
    out.append(char(minCodeSize));
    out.append(compress(indexed, minCodeSize));
    out.append(char(0x3B));
    return out;
}

} // namespace platform::chart
