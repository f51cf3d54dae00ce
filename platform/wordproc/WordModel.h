#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>

namespace platform::wordproc {

/** Character formatting of a run; empty or zero values inherit from the paragraph's style. */
struct RunFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    /** 1 superscript, -1 subscript. */
    int vertical = 0;
    QString font;
    /** Points; 0 inherits. */
    double size = 0;
    /** "RRGGBB"; empty inherits. */
    QString color;
    /** The address the run links to; empty for none. */
    QString link;

    bool operator==(const RunFormat&) const = default;
};

/** An inline picture: its bytes, its file extension ("png", "jpg", "gif", "bmp", "wmf") and its size in points. */
struct Picture
{
    QByteArray bytes;
    QString extension;
    QSizeF size;
    /** The name its owner knows it by, kept as the picture's description in the document; empty for none. */
    QString name;
};

/** One piece of a paragraph: text, a tab, a break, a field or its marks, or a picture. */
struct Run
{
    enum class Kind {
        Text,
        Tab,
        LineBreak,
        PageBreak,
        /** A field held in one paragraph: instruction in `text`, its shown value in `result`. */
        Field,
        /** The marks of a field that spans paragraphs: the instruction in `text` of FieldBegin. */
        FieldBegin,
        FieldSeparate,
        FieldEnd,
        Picture,
    };

    Kind kind = Kind::Text;
    QString text;
    QString result;
    RunFormat format;
    Picture picture;

    static Run plain(const QString& text, const RunFormat& format = {});
    static Run field(const QString& instruction, const QString& result, const RunFormat& format = {});
    static Run image(const Picture& picture);
};

struct TabStop
{
    enum class Align {
        Left,
        Center,
        Right,
    };
    Align align = Align::Left;
    /** Points from the left indent. */
    double position = 0;
};

struct Paragraph
{
    enum class Align {
        Left,
        Center,
        Right,
        Justify,
    };
    enum Border {
        NoBorder = 0,
        TopBorder = 1,
        BottomBorder = 2,
    };

    /** The style's id ("Heading1", "Normal"); empty is the document's default paragraph style. */
    QString style;
    Align align = Align::Left;
    /** Whether `align` was set here rather than inherited. */
    bool alignSet = false;
    int borders = NoBorder;
    QList<TabStop> tabs;
    /** 0 for no list, else the number of the document's list this paragraph belongs to (1-based). */
    int list = 0;
    int listLevel = 0;
    /** Points. */
    double indentLeft = 0;
    /** Points of space before and after, when `spacingSet`; else the style's. */
    double spaceBefore = 0;
    double spaceAfter = 0;
    bool spacingSet = false;
    /** Line height in percent of single lines; 0 keeps the style's. */
    int lineHeight = 0;
    bool pageBreakBefore = false;
    /**
     * Ends a part of its section: what follows starts a new page, with the section's page set-up, header and
     * footer. Markup and bookmarks span it, as they cannot span a section.
     */
    bool endsSection = false;
    /** Kept on one page with the paragraph after it. */
    bool keepWithNext = false;
    QList<Run> runs;

    /** The text of the runs: tabs as "\t", breaks as "\n", fields as their shown value, pictures as nothing. */
    QString text() const;
};

struct TableCell
{
    QList<Paragraph> paragraphs;
    int columnSpan = 1;
    /** Rows merged below this cell; a cell covered by a merge is not in its row. */
    int rowSpan = 1;
    /** "RRGGBB" fill; empty for none. */
    QString fill;
};

struct TableRow
{
    QList<TableCell> cells;
    bool header = false;
};

struct Table
{
    /** The table style's id; empty for a plain grid. */
    QString style;
    /** Column widths in points; empty spreads the page width evenly. */
    QList<double> columns;
    QList<TableRow> rows;
    /** Whether the grid lines are drawn (for tables without a style). */
    bool borders = true;
    /** Whether the rows stand centred between the margins. */
    bool centred = false;

    int columnCount() const;
};

/** A paragraph or a table of the body. */
struct Block
{
    enum class Kind {
        Paragraph,
        Table,
    };
    Kind kind = Kind::Paragraph;
    Paragraph paragraph;
    Table table;

    static Block of(const Paragraph& paragraph);
    static Block of(const Table& table);
};

/** Page size and margins, in points. */
struct PageSetup
{
    double width = 612;
    double height = 792;
    double top = 72;
    double bottom = 72;
    double left = 72;
    double right = 72;
    double header = 36;
    double footer = 36;
    double gutter = 0;
    bool landscape = false;

    bool operator==(const PageSetup&) const = default;
};

/** A part of the document with its own page set-up, header and footer; each starts on a new page. */
struct Section
{
    QList<Block> blocks;
    PageSetup page;
    QList<Paragraph> header;
    QList<Paragraph> footer;
    /** Whether the page numbers start again at 1 in this section. */
    bool restartNumbering = false;
};

/** A name over a run of blocks of one section, first to last (inclusive). */
struct Bookmark
{
    QString name;
    int section = 0;
    int first = 0;
    int last = 0;
};

/** An element of the document's own XML markup over blocks first..last (inclusive) of a section. */
struct Markup
{
    QString uri;
    QString element;
    QList<std::pair<QString, QString>> attributes;
    int section = 0;
    int first = 0;
    int last = 0;

    bool operator==(const Markup&) const = default;
};

struct Style
{
    enum class Type {
        Paragraph,
        Character,
        Table,
    };
    QString id;
    QString name;
    Type type = Type::Paragraph;
    QString basedOn;
    QString next;
    RunFormat format;
    /** 0 to 8 for headings; -1 for body text. */
    int outlineLevel = -1;
    /** Points of space before and after the paragraph. */
    double spaceBefore = 0;
    double spaceAfter = 0;
    /** Left indent in points (contents entries). */
    double indentLeft = 0;
    /** Table styles: grid lines, the header row's fill and bold. */
    bool tableBorders = true;
    QString headerFill;
    QString bandFill;
};

struct ListDefinition
{
    bool ordered = false;
};

} // namespace platform::wordproc
