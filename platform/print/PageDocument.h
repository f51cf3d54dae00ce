#pragma once

#include "platform/print/PrintFont.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPicture>

#include <memory>
#include <vector>

class QIODevice;

namespace platform::print {

/** A picture placed on a page: a raster image or a recorded vector drawing. */
struct PagePicture
{
    QImage image;
    QPicture vector;
    bool isVector() const { return image.isNull() && !vector.isNull(); }
};

/** One thing drawn on a page. All positions are twips from the page's top left corner. */
struct PageItem
{
    enum Kind : quint8 { Text, Line, Rectangle, Picture };

    Kind kind = Text;
    // Text: its box (left, top, right, bottom); Line: the two ends; Rectangle and Picture: the corners.
    qint32 x1 = 0;
    qint32 y1 = 0;
    qint32 x2 = 0;
    qint32 y2 = 0;
    qint32 baseline = 0;
    /** Index into the document's fonts (text only). */
    qint32 font = -1;
    /** Text colour, or the pen colour of a line or outline (0x00BBGGRR). */
    quint32 color = 0;
    /** Width of a line or of a rectangle's outline; a rectangle without one has no outline. */
    qint32 penWidth = 0;
    bool filled = false;
    quint32 fill = 0;
    QString text;
    std::shared_ptr<const PagePicture> picture;

    QRect bounds() const;
};

/** A tagged area of a page: what was output between a start and an end of a tag. */
struct PageTag
{
    QString text;
    QRect area;
};

struct Page
{
    qint32 width = 12240;
    qint32 height = 15840;
    std::vector<PageItem> items;
    QList<PageTag> tags;

    bool isLandscape() const { return width > height; }
};

/** The retained pages of a document and the fonts their texts use. */
class PageDocument
{
public:
    /** The index of a font in the document's font table, adding it when new. */
    qint32 fontIndex(const FontSpec& font);
    const FontSpec& font(qint32 index) const { return m_fonts.at(index); }
    const QList<FontSpec>& fonts() const { return m_fonts; }

    QList<Page>& pages() { return m_pages; }
    const QList<Page>& pages() const { return m_pages; }
    qint32 pageCount() const { return qint32(m_pages.size()); }
    void clear();

    /**
     * Puts pages first..last (1-based, clamped to the document) in front of all others, keeping their order.
     * Returns the new order as old page numbers, or an empty list when nothing moved.
     */
    QList<qint32> movePages(qint32 first, qint32 last);

    /** Writes pages first..last (1-based; last -1 or beyond the end means the last page) with their fonts,
     *  pictures and tags. */
    bool save(QIODevice& device, qint32 first, qint32 last) const;
    /** Replaces the document with one written by save; false, leaving it unchanged, for data it cannot read. */
    bool load(QIODevice& device);

private:
    QList<FontSpec> m_fonts;
    QHash<FontSpec, qint32> m_fontIndex;
    QList<Page> m_pages;
};

} // namespace platform::print
