/*
 * Keeps laid-out pages in memory, brings a range of them to the front, and writes and reads them
 * as a binary stream. Text items name their font by its place in the font table, so the table goes
 * into the stream ahead of the pages and is rebuilt in the same order on reading. save and load
 * mirror each other field by field, with writePicture and readPicture as the matching pair for
 * pictures, so a change to one side needs the same change on the other.
 */
#include "platform/print/PageDocument.h"

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>

namespace platform::print {

namespace {

constexpr quint32 kMagic = 0x57584E50; // "WXNP"
// load accepts exactly this number, so raising it makes streams written before unreadable.
constexpr quint16 kVersion = 1;

// A leading byte tells readPicture what follows: 0 nothing, 1 PNG bytes, 2 a recorded drawing.
void writePicture(QDataStream& out, const std::shared_ptr<const PagePicture>& picture)
{
    if (!picture) {
        out << quint8(0);
    } else if (picture->isVector()) {
        out << quint8(2) << picture->vector;
    } else {
        // The PNG is collected in memory first because the stream stores a byte array with its
        // length, which tells the reader where the picture ends.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture->image.save(&buffer, "PNG");
        out << quint8(1) << png;
    }
}

std::shared_ptr<const PagePicture> readPicture(QDataStream& in)
{
    quint8 kind = 0;
    in >> kind;
    if (kind == 0)
        return nullptr;
    auto picture = std::make_shared<PagePicture>();
    if (kind == 2) {
        in >> picture->vector;
    } else {
        QByteArray png;
        in >> png;
        picture->image.loadFromData(png, "PNG");
    }
    return picture;
}

} // namespace

QRect PageItem::bounds() const
{
    // The corners may come in either order: x1 300 and x2 100 give left 100 and right 300. QRect
    // counts both edges as inside, so that width is 201.
    return QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2)));
}

qint32 PageDocument::fontIndex(const FontSpec& font)
{
    // The hash holds each font's position in m_fonts, so the two must be filled and emptied
    // together.
    const auto found = m_fontIndex.constFind(font);
    if (found != m_fontIndex.constEnd())
        return *found;
    const qint32 index = qint32(m_fonts.size());
    m_fonts << font;
    m_fontIndex.insert(font, index);
    return index;
}

void PageDocument::clear()
{
    m_pages.clear();
    m_fonts.clear();
    m_fontIndex.clear();
}

QList<qint32> PageDocument::movePages(qint32 first, qint32 last)
{
    const qint32 count = pageCount();
    first = qMax(first, 1);
    last = qMin(last, count);
    // An empty document ends here too, as last becomes 0 while first is at least 1.
    if (first > last || first == 1)
        return {};
    // With five pages and the range 4 to 5, the order becomes 4, 5, 1, 2, 3.
    QList<qint32> order;
    QList<Page> moved;
    for (qint32 page = first; page <= last; ++page) {
        order << page;
        moved << m_pages.at(page - 1);
    }
    for (qint32 page = 1; page <= count; ++page) {
        if (page < first || page > last) {
            order << page;
            moved << m_pages.at(page - 1);
        }
    }
    m_pages = moved;
    return order;
}

bool PageDocument::save(QIODevice& device, qint32 first, qint32 last) const
{
    const qint32 count = pageCount();
    if (last < 0 || last > count)
        last = count;
    first = qMax(first, 1);
    QDataStream out(&device);
    // A fixed stream format keeps the encoding of strings, rectangles and pictures independent of
    // the Qt release that runs the program; load must set the same one.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << qint32(m_fonts.size());
    // The whole table is written even for a part of the pages, so the items' font indexes stay
    // valid.
    for (const FontSpec& font : m_fonts)
        out << font.name << font.size << font.bold << font.italic << font.underline << font.strikethrough;
    out << qint32(qMax(0, last - first + 1));
    for (qint32 index = first; index <= last; ++index) {
        const Page& page = m_pages.at(index - 1);
        out << page.width << page.height << qint32(page.items.size());
        for (const PageItem& item : page.items) {
            out << quint8(item.kind) << item.x1 << item.y1 << item.x2 << item.y2 << item.baseline << item.font
                << item.color << item.penWidth << item.filled << item.fill << item.text;
            writePicture(out, item.picture);
        }
        out << qint32(page.tags.size());
        for (const PageTag& tag : page.tags)
            out << tag.text << tag.area;
    }
    return out.status() == QDataStream::Ok;
}

bool PageDocument::load(QIODevice& device)
{
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    qint32 fontCount = 0;
    in >> magic >> version >> fontCount;
    if (magic != kMagic || version != kVersion || fontCount < 0)
        return false;
    // Reading fills a separate document, so an early return leaves the present one as it was.
    PageDocument loaded;
    for (qint32 i = 0; i < fontCount && in.status() == QDataStream::Ok; ++i) {
        FontSpec font;
        in >> font.name >> font.size >> font.bold >> font.italic >> font.underline >> font.strikethrough;
        loaded.fontIndex(font);
    }
    qint32 pages = 0;
    in >> pages;
    // The stream status is tested in each round, so a large count in data that was cut short does
    // not keep the loop running.
    for (qint32 p = 0; p < pages && in.status() == QDataStream::Ok; ++p) {
        Page page;
        qint32 items = 0;
        in >> page.width >> page.height >> items;
        for (qint32 i = 0; i < items && in.status() == QDataStream::Ok; ++i) {
            PageItem item;
            quint8 kind = 0;
            in >> kind >> item.x1 >> item.y1 >> item.x2 >> item.y2 >> item.baseline >> item.font >> item.color >>
                item.penWidth >> item.filled >> item.fill >> item.text;
            item.kind = PageItem::Kind(kind);
            item.picture = readPicture(in);
            // An index of -1 passes, as items other than text carry it.
            if (item.kind > PageItem::Picture || item.font >= fontCount)
                return false;
            page.items.push_back(std::move(item));
        }
        qint32 tags = 0;
        in >> tags;
        for (qint32 t = 0; t < tags && in.status() == QDataStream::Ok; ++t) {
            PageTag tag;
            in >> tag.text >> tag.area;
            page.tags << tag;
        }
        loaded.m_pages << std::move(page);
    }
    if (in.status() != QDataStream::Ok)
        return false;
    *this = std::move(loaded);
    return true;
}

} // namespace platform::print
