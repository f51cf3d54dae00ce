#pragma once

#include "platform/wordproc/WordModel.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

namespace platform::present {

/** A picture placed on a slide, its frame in points from the slide's top left corner. */
struct SlidePicture
{
    QByteArray bytes;
    QString extension;
    QRectF frame;
};

/** One slide: a title, body paragraphs or a table, pictures and speaker notes. */
struct Slide
{
    enum class Layout {
        Title,
        Text,
        TitleOnly,
        Blank,
    };

    Layout layout = Layout::Text;
    QString title;
    /** Points; 0 for the layout's size. */
    double titleSize = 0;
    bool titleLeft = false;
    /** The body's paragraphs and tables; pictures in them are left out (they go to `pictures`). */
    QList<wordproc::Block> body;
    /** The lists the body's paragraphs belong to (`Paragraph::list` 1 is the first); a list not here is bulleted. */
    QList<wordproc::ListDefinition> lists;
    QList<SlidePicture> pictures;
    QString notes;
};

/** A presentation in memory, written by PptxWriter; slides of 720 by 540 points. */
struct Presentation
{
    QList<Slide> slides;
    double width = 720;
    double height = 540;
    /** The theme part of a design template (colours, fonts, fills); empty for the built-in theme. */
    QByteArray theme;
};

} // namespace platform::present
