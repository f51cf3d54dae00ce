#pragma once

#include "platform/wordproc/WordModel.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::wordproc {

class WordDocument;

/**
 * Turns an HTML fragment (a topic's text, a table) into paragraphs and tables of a document: headings, lists,
 * alignment, indents, inline formats with fonts, sizes and colours, line breaks, tables with spans and fills, and
 * pictures found by their source's file name among the given pictures. Nothing is fetched: a picture that is not
 * given is left out.
 */
class HtmlImport
{
public:
    struct Options
    {
        /** The style of plain paragraphs; empty for the document's default. */
        QString paragraphStyle;
        /** The style id of tables; empty keeps plain grids. */
        QString tableStyle;
        /** Pictures by file name or by file name without extension, letter case ignored. */
        QHash<QString, Picture> pictures;
        /** The width pictures and tables must fit, in points. */
        double textWidth = 468;
        /** Tables whose words do not fit their columns get columns by their content and smaller type. */
        bool fitTables = false;
        /** Levels added to each heading's, so that the headings of an item's text stand below its title. */
        int headingOffset = 0;
        /** Headings take their weight and size from their style rather than from each run. */
        bool headingLook = false;
    };

    /** The blocks of the HTML; the document receives the list definitions they use. */
    static QList<Block> blocks(WordDocument& document, const QString& html, const Options& options);
    /** The points of an HTML font size (1 to 7; 3 is the normal size). */
    static double fontSizePoints(int size);
    /** The HTML font size (1 to 7) nearest to a size in points. */
    static int fontSizeNumber(double points);
    /** The picture's size in points from its bytes (raster or metafile); empty when it cannot be read. */
    static QSizeF pictureSize(const QByteArray& bytes, const QString& extension);
};

} // namespace platform::wordproc
