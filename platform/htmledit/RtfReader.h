#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::htmledit {

/**
 * Reads the rich text that word processors put on the clipboard into markup for a text: paragraphs with their
 * alignment, bold, italic, underline, strike-through, superscript and subscript, fonts with their sizes (as HTML
 * sizes 1 to 7) and colours, line breaks, bulleted and numbered lists by level, tables, links, and pictures
 * (PNG, JPEG, bitmaps, metafiles). Hidden text, headers, footers, notes and the like are left out. The reader is
 * bounded: any input ends in a result.
 */
class RtfReader
{
public:
    struct Picture
    {
        /** The text that stands for the picture's address in the markup, to be replaced by the caller. */
        QString placeholder;
        /** "png", "jpg", "bmp", "wmf" or "emf". */
        QString extension;
        QByteArray bytes;
    };
    struct Result
    {
        QString html;
        QList<Picture> pictures;
    };

    static constexpr int kMaxDepth = 1000;
    static constexpr int kMaxPictures = 200;
    static constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;

    Result read(const QByteArray& rtf);
};

} // namespace platform::htmledit
