#pragma once

#include "platform/wordproc/WordModel.h"

#include <QtCore/QList>
#include <QtCore/QRectF>

namespace platform::present {

/**
 * Measures what a slide shows, with the fonts its text is written in: table columns wide enough that no word of
 * a cell breaks, the height paragraphs take in a frame, and the places of pictures beside a slide's text.
 */
class SlideLayout
{
public:
    /** A table's column widths in points and the factor its type is scaled by (1 keeps the written sizes). */
    struct TableFit
    {
        QList<double> widths;
        double scale = 1;
    };

    /** A table's type when its runs name none, in points; and its cells' margins. */
    static constexpr double kTableType = 11;
    static constexpr double kCellSide = 5.4;
    static constexpr double kCellTop = 1.8;
    /** The smallest type columnParts sets a table in; a table that would need smaller is split by its columns. */
    static constexpr double kSmallestTableType = 10;
    /** The type of text that names no font. */
    static constexpr const char16_t* kDefaultFont = u"Arial";

    /**
     * Columns that hold each single-column cell's widest word, in type made smaller when together they need more
     * than the width; the room left goes to the columns by the widths they were given. A table whose words fit
     * keeps the widths it was given, narrowed to the width.
     */
    static TableFit fitTable(const wordproc::Table& table, double width);
    /** The table with the columns fitTable gives it and its text in the type scaled as fitTable says. */
    static wordproc::Table fitted(const wordproc::Table& table, double width);
    /**
     * The table fitted to the width in parts of its columns, in order, each part led by the first column, its cells'
     * lines whole (but for long ones): one part where the whole table fits so in type no smaller than
     * kSmallestTableType, otherwise as many parts as keep that type. A table whose lines fit in its written type
     * is one part, as `fitted` gives it.
     */
    static QList<wordproc::Table> columnParts(const wordproc::Table& table, double width);
    /** The width of a paragraph's widest word and of its longest line, in points, in type scaled by a factor. */
    static std::pair<double, double> textWidths(const wordproc::Paragraph& paragraph, double size, double scale = 1);
    /** The height a table row takes, in points: its tallest cell's lines in their type scaled by a factor. */
    static double rowHeight(const wordproc::TableRow& row, double scale = 1);
    /** The height paragraphs take when wrapped to a width, in points, in the given type where runs name none. */
    static double textHeight(const QList<wordproc::Paragraph>& paragraphs, double size, double width);
    /**
     * Pictures of the given sizes beside a text frame: the text keeps the left of the area, the pictures stand
     * one under another in a column on its right, each shrunk to it keeping its shape. The text's frame first.
     */
    static QList<QRectF> besideText(const QRectF& area, const QList<QSizeF>& pictures);

private:
    /** As fitTable; with `wholeLines` columns hold each cell's lines whole, not only its words, unless long. */
    static TableFit fitColumns(const wordproc::Table& table, double width, bool wholeLines);
};

} // namespace platform::present
