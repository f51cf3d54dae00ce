/*
 * Keeps an icon file in memory as two parallel lists, the directory entries and the raw bytes of
 * each image, and converts between them, files and Qt images. LoadIcon and AddImage fill the
 * lists, RemoveImage shrinks them and SaveIcon writes them out; each change must touch both lists,
 * because one index serves both. Image numbers from callers pass through slot(), which turns them
 * into list positions or raises. For display, RenderImage decodes the colour part or the mask,
 * ComposedImage joins the two, and IconPicture and IconHandle wrap the result, while DrawIconImage
 * paints one part directly.
 */
#include "WXN8_App/Library/FileIcon.h"

#include "platform/com/ComError.h"

#include "platform/files/AtomicFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

// The file header is three 16-bit fields: reserved, type and image count. The directory entries
// follow it, and each uncompressed image starts with a 40-byte bitmap information header.
constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;
constexpr int kInfoHeaderSize = 40;

// Byte by byte: the callers check the sizes, and no pointer is formed past the bytes there are.
quint16 u16(const QByteArray& b, qsizetype at)
{
    // The casts to uchar keep a byte such as 0xFF from turning into -1 and setting all the higher
    // bits. The bytes 34 12 give 0x1234.
    return quint16(uchar(b.at(at)) | uchar(b.at(at + 1)) << 8);
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

void put16(QByteArray& b, quint16 v)
{
    char d[2];
    // The file format is little-endian, so the bytes are put in that order whatever the processor
    // uses.
    qToLittleEndian(v, d);
    b.append(d, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}

int sizeOf(quint8 stored)
{
    return stored == 0 ? 256 : stored;
}

// Palette entries of a bitmap information header.
int paletteEntries(const QByteArray& image)
{
    // Offset 32 holds the number of palette colours in use, where 0 means the full palette for the
    // bit depth at offset 14. A count above 256 gives -1, which RenderImage takes as an image it
    // cannot render.
    const quint32 used = u32(image, 32);
    if (used != 0)
        return used > 256 ? -1 : int(used);
    switch (u16(image, 14)) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

} // namespace

void FileIcon::CloneTo(FileIcon& target) const
{
    target = *this;
}

int FileIcon::slot(int image) const
{
    // Raises for 0, for negative numbers and for numbers past the last image; with no images,
    // every number raises.
    if (image < 1 || image > m_entries.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    return image - 1;
}

void FileIcon::clear()
{
    // The file name is left alone: LoadIcon sets it just before it calls this.
    m_reserved = 0;
    m_type = 0;
    m_entries.clear();
    m_images.clear();
}

void FileIcon::raise(qint32 offset, const QString& description) const
{
    // The application's path can be asked for only once an application object exists. Without one
    // the error source is just ".FileIcon".
    const QString program = QCoreApplication::instance()
                                ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                : QString();
    throw com::ComError::object(offset, program + u".FileIcon"_s, description);
}

const FileIcon::DirectoryEntry& FileIcon::Entry(int image) const
{
    return m_entries[slot(image)];
}

const QByteArray& FileIcon::ImageBytes(int image) const
{
    return m_images[slot(image)];
}

int FileIcon::ImageWidth(int image) const
{
    return Entry(image).width;
}

int FileIcon::ImageHeight(int image) const
{
    return Entry(image).height;
}

quint64 FileIcon::ImageColourCount(int image) const
{
    const DirectoryEntry& entry = Entry(image);
    // The byte cannot hold 256 or more, so 0 sends the question to the bit depth: 8 bits give 256
    // and 24 bits give 16777216. A shift by 64 or more is undefined, so such a depth in a file
    // yields 0.
    if (entry.colourCount != 0)
        return entry.colourCount;
    return entry.bitCount < 64 ? quint64(1) << entry.bitCount : 0;
}

quint32 FileIcon::ImageSize(int image) const
{
    return Entry(image).bytesInRes;
}

void FileIcon::RemoveImage(int image)
{
    // With one image or none the icon simply becomes empty, and the image number is not looked at.
    if (m_entries.size() < 2) {
        m_entries.clear();
        m_images.clear();
        return;
    }
    // Raises for a bad number before anything has been changed.
    const int removed = slot(image);
    const quint32 size = m_entries[removed].bytesInRes;
    // Later images move down by the removed size, and below all of them move by one directory
    // entry. With images at 38 and 1038, the first 1000 bytes long, removing the first leaves the
    // second at 1038 - 1000 - 16 = 22, right behind a one-entry directory.
    for (qsizetype i = removed + 1; i < m_entries.size(); ++i)
        m_entries[i].imageOffset -= size;
    m_entries.removeAt(removed);
    m_images.removeAt(removed);
    // The directory is one entry shorter.
    for (DirectoryEntry& entry : m_entries)
        entry.imageOffset -= kEntrySize;
}

void FileIcon::AddImage(int width, int height, quint64 colourCount)
{
    quint32 end = 0;
    for (int i = 1; i <= ImageCount(); ++i) {
        // Width and height are compared as the bytes the directory stores, so 256 is compared as
        // 0. A 256-colour image has a colour byte of 0 and is matched through its 8 bits.
        if (ImageWidth(i) == (width & 0xFF) && ImageHeight(i) == (height & 0xFF) && ImageColourCount(i) == colourCount)
            raise(1049, u"Icon already exists."_s);
    }
    for (DirectoryEntry& entry : m_entries) {
        // The end is taken from the old offset, before the entry moves to make room for a longer
        // directory, and is corrected by the same 16 bytes after the loop. One image of 1000 bytes
        // at 22 moves to 38, and the new one starts at 1038.
        end = std::max(end, entry.imageOffset + entry.bytesInRes);
        entry.imageOffset += kEntrySize;
    }
    end += kEntrySize;

    DirectoryEntry entry;
    entry.width = quint8(width);
    entry.height = quint8(height);
    entry.planes = 1;
    int palette = 0;
    // The colour count is rounded up to the next depth: 10 colours give 4 bits and a palette of
    // 16.
    if (colourCount >= 1 && colourCount <= 2) {
        entry.bitCount = 1;
        entry.colourCount = 2;
        palette = 2;
    } else if (colourCount >= 3 && colourCount <= 16) {
        entry.bitCount = 4;
        entry.colourCount = 16;
        palette = 16;
    } else if (colourCount >= 17 && colourCount <= 256) {
        // The colour-count byte stays 0 because 256 does not fit into it.
        entry.bitCount = 8;
        palette = 256;
    } else {
        // Reached for 0 and for more than 256 colours; 24-bit pixels need no palette.
        entry.bitCount = 24;
    }
    entry.imageOffset = m_entries.isEmpty() ? kHeaderSize + kEntrySize : end;
    // Header, palette at four bytes an entry, colour rows and one-bit mask rows. A 16 by 16 image
    // at 4 bits takes 40 + 64 + 16 * 8 + 16 * 4 = 296 bytes.
    entry.bytesInRes = quint32(kInfoHeaderSize + 4 * palette + height * RowBytes(qint64(width) * entry.bitCount) +
                               height * RowBytes(width));

    // The zeros are what make the image black and opaque: pixel index 0 finds a black palette
    // entry, and a mask bit of 0 means the icon shows.
    QByteArray bytes(qsizetype(entry.bytesInRes), '\0');
    qToLittleEndian<quint32>(kInfoHeaderSize, bytes.data());
    qToLittleEndian<qint32>(width, bytes.data() + 4);
    // An icon's bitmap header counts the colour rows and the mask rows together, hence twice the
    // height.
    qToLittleEndian<qint32>(height * 2, bytes.data() + 8);
    qToLittleEndian<quint16>(1, bytes.data() + 12);
    qToLittleEndian<quint16>(entry.bitCount, bytes.data() + 14);
    // Makes the second palette entry white; the first stays black. Three bytes replace three, so
    // the size does not change.
    if (entry.bitCount == 1)
        bytes.replace(kInfoHeaderSize + 4, 3, "\xFF\xFF\xFF", 3);

    if (m_entries.isEmpty()) {
        m_reserved = 0;
        m_type = 1;
    }
    m_entries.append(entry);
    m_images.append(bytes);
}

bool FileIcon::LoadIcon(const QString& path)
{
    // The name is taken and the old images are dropped before the file is opened. After a failed
    // load the icon is empty but carries the new name.
    m_filename = path;
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    file.close();
    // The size test comes first so that the reads after it stay inside the data. An icon file has
    // 0, then 1, then a count of at least one.
    if (data.size() < kHeaderSize || u16(data, 0) != 0 || u16(data, 2) != 1 || u16(data, 4) < 1)
        return false;

    const int count = u16(data, 4);
    const QString directoryCorrupt = u"Failed to load icon: Icon Directory Array is Corrupt."_s;
    const QString imagesCorrupt = u"Failed to load icon: Icon Images Array is Corrupt."_s;
    // The directory has to fit as well: two images need at least 6 + 32 = 38 bytes.
    if (count > kMaxImages || data.size() < kHeaderSize + qint64(count) * kEntrySize)
        raise(1050, directoryCorrupt);

    // Filled apart from the members, so an error at a later image leaves the icon empty and not
    // half loaded.
    QList<DirectoryEntry> entries;
    QList<QByteArray> images;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = kHeaderSize + qsizetype(i) * kEntrySize;
        DirectoryEntry entry;
        entry.width = quint8(data.at(at));
        entry.height = quint8(data.at(at + 1));
        entry.colourCount = quint8(data.at(at + 2));
        entry.reserved = quint8(data.at(at + 3));
        entry.planes = u16(data, at + 4);
        entry.bitCount = u16(data, at + 6);
        entry.bytesInRes = u32(data, at + 8);
        entry.imageOffset = u32(data, at + 12);
        // Every image must lie wholly inside the file.
        if (entry.bytesInRes > kMaxImageBytes || qint64(entry.imageOffset) + entry.bytesInRes > data.size())
            raise(1050, imagesCorrupt);
        // The range check was made in 64 bits, where offset plus size cannot wrap round. The copy
        // therefore has exactly bytesInRes bytes, and both lists grow together.
        entries.append(entry);
        images.append(data.mid(entry.imageOffset, entry.bytesInRes));
    }
    m_reserved = 0;
    m_type = 1;
    m_entries = entries;
    m_images = images;
    return true;
}

bool FileIcon::SaveIcon(const QString& path)
{
    if (m_filename.isEmpty() && path.isEmpty())
        raise(1051, u"No filename specified."_s);
    if (m_entries.isEmpty())
        raise(1052, u"Icon contains no images."_s);
    // The new name stays even if the writing fails, and a later call without a path uses it.
    if (!path.isEmpty())
        m_filename = path;

    // The images follow the directory one after another, whatever offsets the source file had.
    quint32 offset = quint32(kHeaderSize + kEntrySize * m_entries.size());
    // Two images of 296 bytes get the offsets 38 and 334. After the loop, offset is the size of
    // the whole file, which is why it serves for the reserve below.
    for (DirectoryEntry& entry : m_entries) {
        entry.imageOffset = offset;
        offset += entry.bytesInRes;
    }

    QByteArray out;
    out.reserve(offset);
    put16(out, m_reserved);
    put16(out, m_type);
    put16(out, quint16(m_entries.size()));
    for (const DirectoryEntry& entry : std::as_const(m_entries)) {
        out.append(char(entry.width));
        out.append(char(entry.height));
        out.append(char(entry.colourCount));
        out.append(char(entry.reserved));
        put16(out, entry.planes);
        put16(out, entry.bitCount);
        put32(out, entry.bytesInRes);
        put32(out, entry.imageOffset);
    }
    for (qsizetype i = 0; i < m_images.size(); ++i)
        out.append(m_images[i].left(m_entries[i].bytesInRes));

    if (!platform::files::AtomicFile::save(m_filename, out))
        raise(1053, u"General failure writing icon."_s);
    return true;
}

QImage FileIcon::RenderImage(int image, int kind) const
{
    const DirectoryEntry& entry = Entry(image);
    const QByteArray& bytes = m_images[slot(image)];
    // A PNG image is decoded by Qt and has no separate mask. The mask is made from its alpha:
    // fully transparent pixels turn white, and partly transparent ones count as showing and turn
    // black.
    if (bytes.startsWith("\x89PNG")) {
        const QImage png = QImage::fromData(bytes, "PNG");
        if (kind == 0 || png.isNull())
            return png;
        QImage mask(png.size(), QImage::Format_RGB32);
        for (int y = 0; y < png.height(); ++y) {
            for (int x = 0; x < png.width(); ++x)
                mask.setPixel(x, y, qAlpha(png.pixel(x, y)) == 0 ? 0xFFFFFFFFu : 0xFF000000u);
        }
        return mask;
    }
    // Offset 16 is the compression field; only uncompressed bitmaps are decoded here.
    if (bytes.size() < kInfoHeaderSize || u32(bytes, 16) != 0)
        return QImage();
    // The size comes from the directory, since the height in the bitmap header covers the mask
    // too.
    const int width = sizeOf(entry.width);
    const int height = sizeOf(entry.height);
    const int planes = std::max<int>(1, u16(bytes, 12));
    const int bits = u16(bytes, 14);
    const int entries = paletteEntries(bytes);
    if (entries < 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return QImage();
    // The palette follows the header, then come the colour rows and last the mask rows. Rows are
    // padded to four bytes: 20 pixels at 4 bits are 80 bits and take 12 bytes, and their mask row
    // takes 4.
    const qsizetype bitsOffset = kInfoHeaderSize + 4 * entries;
    const qsizetype colourRow = RowBytes(qint64(width) * bits * planes);
    const qsizetype maskOffset = bitsOffset + height * colourRow;
    // The mask rows are needed only for kind 1, so an image that lacks them still gives its
    // colours.
    const qsizetype maskRow = RowBytes(width);
    // Rows are stored bottom-up; every row read must lie inside the image's bytes.
    if (bitsOffset + height * colourRow > bytes.size() || (kind == 1 && maskOffset + height * maskRow > bytes.size()))
        return QImage();

    // A 32-bit colour part keeps its alpha channel.
    QImage out(width, height, kind == 0 && bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(height - 1 - y));
        if (kind == 1) {
            const uchar* row = data + maskOffset + y * maskRow;
            // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted right by 5.
            for (int x = 0; x < width; ++x)
                line[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
            continue;
        }
        const uchar* row = data + bitsOffset + y * colourRow;
        for (int x = 0; x < width; ++x) {
            // Stays -1 for 24 and 32 bits, which write their pixel directly; the other depths look
            // their index up in the palette below.
            int index = -1;
            switch (bits) {
            case 1:
                index = (row[x / 8] >> (7 - x % 8)) & 1;
                break;
            case 4:
                // Two pixels share a byte, the even one in the upper half.
                index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
                break;
            case 8:
                index = row[x];
                break;
            case 24:
                // The bytes are stored as blue, green, red, so they are read in reverse.
                line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            case 32:
                line[x] = qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
                break;
            }
            if (index >= 0) {
                // A palette may be shorter than the depth allows. With 10 entries, index 12 gives
                // black and is not read from the bytes behind the palette.
                const uchar* quad = index < entries ? data + kInfoHeaderSize + 4 * index : nullptr;
                line[x] = quad ? qRgb(quad[2], quad[1], quad[0]) : qRgb(0, 0, 0);
            }
        }
    }
    return out;
}

QImage FileIcon::ComposedImage(int image) const
{
    QImage colour = RenderImage(image, 0);
    if (colour.isNull() || m_images[slot(image)].startsWith("\x89PNG"))
        return colour;
    if (colour.format() == QImage::Format_ARGB32) {
        // An image with an alpha channel shows through it; one whose alpha is all zero uses its mask.
        for (int y = 0; y < colour.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
            for (int x = 0; x < colour.width(); ++x) {
                if (qAlpha(line[x]) != 0)
                    return colour;
            }
        }
    }
    // The mask is null when its rows are not in the image's bytes, and then every pixel becomes
    // opaque.
    const QImage mask = RenderImage(image, 1);
    colour = colour.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < colour.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(colour.scanLine(y));
        for (int x = 0; x < colour.width(); ++x) {
            // The mask is pure black or white, so its red part alone decides.
            const bool transparent = !mask.isNull() && qRed(mask.pixel(x, y)) != 0;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), transparent ? 0 : 255);
        }
    }
    return colour;
}

QPixmap FileIcon::IconPicture(int image) const
{
    const QImage composed = ComposedImage(image);
    return composed.isNull() ? QPixmap() : QPixmap::fromImage(composed);
}

QIcon FileIcon::IconHandle(int image) const
{
    const QPixmap picture = IconPicture(image);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

void FileIcon::DrawIconImage(
    QPainter& painter, int image, int kind, int x, int y, int width, int height, QPainter::CompositionMode mode) const
{
    const QImage rendered = RenderImage(image, kind);
    if (rendered.isNull())
        return;
    const QPainter::CompositionMode previous = painter.compositionMode();
    painter.setCompositionMode(mode);
    if (width == 0 && height == 0) {
        painter.drawImage(x, y, rendered);
    } else {
        // A single 0 fills in only that side, without keeping the proportions: 64 by 0 draws a 32
        // by 32 image at 64 by 32.
        painter.drawImage(QRect(x, y, width ? width : rendered.width(), height ? height : rendered.height()), rendered);
    }
    // The painter belongs to the caller and gets its own mode back.
    painter.setCompositionMode(previous);
}

} // namespace WXN8_App
