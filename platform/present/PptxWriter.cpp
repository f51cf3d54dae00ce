/*
 * Builds a PowerPoint package from a Presentation: parts() makes the XML parts and pictures,
 * package() zips them and save() writes the zip to disk. Each slide goes through slidePart, which
 * places title, body and pictures and adds its pictures to the lists of relationships and media.
 * Parts refer to each other by relationship ids that follow from list positions, so the order of
 * those lists matters. Measuring and drawing of tables share tableFrame, so that the height a
 * caller reserves is the height that gets written.
 */
#include "platform/present/PptxWriter.h"

#include "platform/present/Presentation.h"
#include "platform/present/SlideLayout.h"

#include "platform/files/AtomicFile.h"
#include "platform/sheet/io/ZipWriter.h"
#include "platform/wordproc/DocxWriter.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::ListDefinition;
using platform::wordproc::Paragraph;
using platform::wordproc::Run;
using platform::wordproc::RunFormat;
using platform::wordproc::Table;
using platform::wordproc::xmlEscaped;

namespace platform::present {

namespace {

const QString kHead = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"_s;
const QString kNamespaces = u" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                            " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                            " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\""_s;
// Common start of the relationship types. relations() appends the short name, such as "slide" or
// "image".
const QString kRelationTypes = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s;
const QString kPresentationMl = u"application/vnd.openxmlformats-officedocument.presentationml."_s;
// Ties the colour roles used on slides to the slots of the theme. Both the slide master and the
// notes master need one.
const QString kColorMap = u"<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
                          "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" "
                          "accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"_s;
// The root of every shape tree takes shape id 1, so the shapes inside start at 2. Its zero offsets
// and extents leave the coordinates of the shapes unchanged.
const QString kGroup = u"<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>"
                       "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
                       "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>"_s;

// Converts points to the format's whole-number unit, 12700 to a point: a margin of 36 points
// becomes 457200. Sizes are rounded here because the attributes take no fractions.
QString emu(double points)
{
    return QString::number(qRound64(points * 12700));
}

QString frame(const QRectF& rect)
{
    return u"<a:xfrm><a:off x=\""_s + emu(rect.x()) + u"\" y=\""_s + emu(rect.y()) + u"\"/><a:ext cx=\""_s +
           emu(rect.width()) + u"\" cy=\""_s + emu(rect.height()) + u"\"/></a:xfrm>"_s;
}

// Numbers the relationships from rId1 in list order. Callers work out an id from the position, so
// inserting an entry anywhere but at the end shifts the ids already written into other parts.
QString relations(const QList<std::pair<QString, QString>>& targets)
{
    QString out = kHead + u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"_s;
    int number = 0;
    for (const auto& [type, target] : targets)
        out += u"<Relationship Id=\"rId"_s + QString::number(++number) + u"\" Type=\""_s + kRelationTypes + type +
               u"\" Target=\""_s + xmlEscaped(target) + u"\"/>"_s;
    return out + u"</Relationships>"_s;
}

QString pictureType(const QString& extension)
{
    static const QHash<QString, QString> types{{u"png"_s, u"image/png"_s},
                                               {u"jpg"_s, u"image/jpeg"_s},
                                               {u"jpeg"_s, u"image/jpeg"_s},
                                               {u"gif"_s, u"image/gif"_s},
                                               {u"bmp"_s, u"image/bmp"_s},
                                               {u"wmf"_s, u"image/x-wmf"_s},
                                               {u"emf"_s, u"image/x-emf"_s}};
    // An unlisted extension still gets a type, as a package may not hold a part without one.
    return types.value(extension.toLower(), u"application/octet-stream"_s);
}

// Formats one run. The run's own size wins over the size passed in, and when neither is positive
// the attribute is left out, so the text inherits its size.
QString runProperties(const RunFormat& format, double size)
{
    QString out = u"<a:rPr lang=\"en-US\""_s;
    const double points = format.size > 0 ? format.size : size;
    // Type sizes are in hundredths of a point: 18 points is written as 1800.
    if (points > 0)
        out += u" sz=\""_s + QString::number(qRound(points * 100)) + u'"';
    if (format.bold)
        out += u" b=\"1\""_s;
    if (format.italic)
        out += u" i=\"1\""_s;
    if (format.underline)
        out += u" u=\"sng\""_s;
    // The shift is in thousandths of a percent, so a positive value raises the text by 30 percent
    // and a negative one lowers it by 25.
    if (format.vertical != 0)
        out += format.vertical > 0 ? u" baseline=\"30000\""_s : u" baseline=\"-25000\""_s;
    // The fill has to come before the font, since the schema fixes the order of these children.
    // With neither, the element is closed without content.
    QString inner;
    if (!format.color.isEmpty())
        inner += u"<a:solidFill><a:srgbClr val=\""_s + xmlEscaped(format.color) + u"\"/></a:solidFill>"_s;
    if (!format.font.isEmpty())
        inner += u"<a:latin typeface=\""_s + xmlEscaped(format.font) + u"\"/>"_s;
    if (inner.isEmpty())
        return out + u"/>"_s;
    return out + u'>' + inner + u"</a:rPr>"_s;
}

// Writes one paragraph with its alignment, bullet and runs. A given align overrides the
// paragraph's own, and with neither the attribute is omitted and the alignment inherited. A size
// of 0 leaves the type size to the runs or to inheritance.
QString textParagraph(const Paragraph& paragraph,
                      double size,
                      const QString& align = QString(),
                      const QList<ListDefinition>& lists = {})
{
    QString out = u"<a:p><a:pPr"_s;
    QString alignment = align;
    if (alignment.isEmpty() && paragraph.alignSet)
        alignment = paragraph.align == Paragraph::Align::Center  ? u"ctr"_s
                    : paragraph.align == Paragraph::Align::Right ? u"r"_s
                                                                 : u"l"_s;
    if (!alignment.isEmpty())
        out += u" algn=\""_s + alignment + u'"';
    // List numbers start at 1, and 0 means no list. Levels are held to the nine that the format
    // knows, 0 to 8. At level 1 the left margin is 36 points and the first line hangs back 14, so
    // the bullet stands before the text.
    if (paragraph.list > 0) {
        const int level = qBound(0, paragraph.listLevel, 8);
        out += u" marL=\""_s + emu(18 * (level + 1)) + u"\" indent=\"-"_s + emu(14) + u"\" lvl=\""_s +
               QString::number(level) + u"\">"_s;
        // value() gives a default definition when the number is outside the list, as happens for
        // table cells, which pass no list definitions.
        if (lists.value(paragraph.list - 1).ordered)
            out += u"<a:buFont typeface=\"+mj-lt\"/><a:buAutoNum type=\"arabicPeriod\"/></a:pPr>"_s;
        else
            out += u"<a:buFont typeface=\"Arial\"/><a:buChar char=\""_s + QChar(0x2022) + u"\"/></a:pPr>"_s;
    } else {
        // States that there is no bullet, so that one from an inherited style cannot appear.
        out += u"><a:buNone/></a:pPr>"_s;
    }
    QString text;
    RunFormat last;
    // Writes the text gathered so far in the format held in last. It therefore has to run before
    // last is changed and once more after the loop, or the final piece would be lost.
    auto flush = [&] {
        if (!text.isEmpty())
            out += u"<a:r>"_s + runProperties(last, size) + u"<a:t>"_s + xmlEscaped(text) + u"</a:t></a:r>"_s;
        text.clear();
    };
    for (const Run& run : paragraph.runs) {
        if (run.kind == Run::Kind::LineBreak) {
            flush();
            // The break takes the format of the text before it, so the line height does not jump.
            out += u"<a:br>"_s + runProperties(last, size) + u"</a:br>"_s;
            continue;
        }
        // A field is written as its stored result, as plain text. Kinds not named here give an
        // empty piece and are skipped.
        const QString piece = run.kind == Run::Kind::Text    ? run.text
                              : run.kind == Run::Kind::Tab   ? u"\t"_s
                              : run.kind == Run::Kind::Field ? run.result
                                                             : QString();
        // Skipped before the formats are compared, so an empty run in another format does not
        // split the text around it.
        if (piece.isEmpty())
            continue;
        // Neighbouring runs of equal format are joined into one: two bold runs "Net " and "total"
        // come out as a single "Net total".
        if (!(run.format == last))
            flush();
        last = run.format;
        text += piece;
    }
    flush();
    // Gives the paragraph's end a size too, so that an empty paragraph is as tall as one with
    // text.
    out += u"<a:endParaRPr lang=\"en-US\""_s;
    if (size > 0)
        out += u" sz=\""_s + QString::number(qRound(size * 100)) + u'"';
    return out + u"/></a:p>"_s;
}

// Wraps ready-made paragraph XML in a shape. paragraphs must hold at least one paragraph, because
// a text body without one is invalid. Names are escaped here, paragraphs are not, as their text
// was escaped earlier.
QString textShape(int id,
                  const QString& name,
                  const QRectF& rect,
                  const QString& paragraphs,
                  bool title,
                  const QString& anchor = u"t"_s)
{
    QString out =
        u"<p:sp><p:nvSpPr><p:cNvPr id=\""_s + QString::number(id) + u"\" name=\""_s + xmlEscaped(name) + u"\"/>"_s;
    // A title becomes a title placeholder, which PowerPoint uses for outlines and slide names;
    // other text becomes an ordinary text box.
    out += title ? u"<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"title\"/></p:nvPr>"_s
                 : u"<p:cNvSpPr txBox=\"1\"/><p:nvPr/>"_s;
    // The insets are 7.2 points left and right and 3.6 above and below. bodyShapes counts on their
    // sums, 14.4 and 7.2, when it measures text, so the two must change together.
    out += u"</p:nvSpPr><p:spPr>"_s + frame(rect) +
           u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr wrap=\"square\" "
           "lIns=\"91440\" tIns=\"45720\" rIns=\"91440\" bIns=\"45720\" anchor=\""_s +
           anchor + u"\"><a:normAutofit/></a:bodyPr><a:lstStyle/>"_s + paragraphs + u"</p:txBody></p:sp>"_s;
    return out;
}

using Fit = SlideLayout;

// side is the element name, such as lnL for the left edge. The line is 6350 units wide, half a
// point.
QString cellBorder(const char16_t* side)
{
    return u"<a:"_s + QString::fromUtf16(side) +
           u" w=\"6350\"><a:solidFill><a:srgbClr val=\"7F7F7F\"/></a:solidFill></a:"_s + QString::fromUtf16(side) +
           u'>';
}

/** A table as a graphic frame at the top of rect, its columns fitted to the width; its height in `height`. */
QString tableFrame(int id, const Table& source, const QRectF& rect, double* height = nullptr)
{
    // A table without columns still gets one, as the grid may not be empty.
    const int columns = qMax(1, source.columnCount());
    const SlideLayout::TableFit fit = SlideLayout::fitTable(source, rect.width());
    const QList<double>& widths = fit.widths;
    const double type = Fit::kTableType * fit.scale;
    // The copy carries the reduced type sizes for writing, while row heights are measured from the
    // source with the scale passed along, so they are not reduced twice.
    Table table = source;
    // Just sizes set on a run are scaled here. Runs without one take the table's type size, which
    // already includes the scale.
    if (fit.scale < 1) {
        for (auto& row : table.rows)
            for (auto& cell : row.cells)
                for (Paragraph& paragraph : cell.paragraphs)
                    for (Run& run : paragraph.runs)
                        if (run.format.size > 0)
                            run.format.size *= fit.scale;
    }
    // Every grid place gets a cell: the spanning cell, or a merged place it covers (1 horizontal, 2 vertical).
    struct Place
    {
        const wordproc::TableCell* cell = nullptr;
        int covered = 0;
        int span = 1;
        int rows = 1;
    };
    // One place for each row and column, filled from the top left, so that a spanning cell marks
    // the places it covers before the loop reaches them.
    QList<QList<Place>> grid(table.rows.size(), QList<Place>(columns));
    QList<double> heights(table.rows.size(), 0);
    for (int r = 0; r < table.rows.size(); ++r) {
        // Starting height for the row; cells with more text raise it below.
        heights[r] = SlideLayout::rowHeight(source.rows.at(r), fit.scale);
        qsizetype cellIndex = 0;
        for (int c = 0; c < columns; ++c) {
            // A row lists its real cells without the places covered from above or from the left,
            // so a covered place must not use up a cell. A row with too few cells leaves its
            // remaining places empty.
            if (grid[r][c].covered || cellIndex >= table.rows.at(r).cells.size())
                continue;
            Place& place = grid[r][c];
            // Points into the local copy, so the rows and cells of table may not change from here
            // on.
            place.cell = &table.rows.at(r).cells.at(cellIndex++);
            // Spans are cut at the table's edge: a span of 3 that starts at the third of 4 columns
            // becomes 2. Without this the marking below would run outside the grid.
            place.span = qBound(1, place.cell->columnSpan, columns - c);
            place.rows = qBound(1, place.cell->rowSpan, int(table.rows.size()) - r);
            // For a cell of two rows by two columns, the place to its right is marked 1 and both
            // places under it 2. The cell's own place stays unmarked.
            for (int rr = r; rr < r + place.rows; ++rr)
                for (int cc = c; cc < c + place.span; ++cc)
                    if (rr != r || cc != c)
                        grid[rr][cc].covered = rr == r ? 1 : 2;
            // Words that wrap in their cell make its row taller.
            double width = -2 * Fit::kCellSide;
            // Text may use the widths of the spanned columns less the margins on both sides, which
            // width starts with as a negative value.
            for (int cc = c; cc < c + place.span; ++cc)
                width += widths.at(cc);
            // A cell over several rows does not raise any of them, since its text can spread over
            // their sum.
            if (place.rows == 1)
                heights[r] = qMax(heights.at(r),
                                  SlideLayout::textHeight(place.cell->paragraphs, type, width) + 2 * Fit::kCellTop);
        }
    }
    // The frame's size is added up from the columns and rows themselves, so that it agrees with
    // the grid written below.
    double total = 0;
    for (double width : widths)
        total += width;
    double tall = 0;
    for (double row : heights)
        tall += row;
    if (height)
        *height = tall;
    QString out = u"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\""_s + QString::number(id) +
                  u"\" name=\"Table\"/><p:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr>"
                  "<p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\""_s +
                  emu(rect.x()) + u"\" y=\""_s + emu(rect.y()) + u"\"/><a:ext cx=\""_s + emu(total) + u"\" cy=\""_s +
                  emu(tall) +
                  u"\"/></p:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
                  "table\"><a:tbl><a:tblPr firstRow=\"1\"/><a:tblGrid>"_s;
    for (int c = 0; c < columns; ++c)
        out += u"<a:gridCol w=\""_s + emu(widths.at(c)) + u"\"/>"_s;
    out += u"</a:tblGrid>"_s;
    // The rest of a cell without content, to follow an opening tag. Merged places need it too,
    // because each row must have as many cells as the grid has columns.
    const QString empty = u"<a:txBody><a:bodyPr/><a:lstStyle/><a:p/></a:txBody><a:tcPr/></a:tc>"_s;
    for (int r = 0; r < table.rows.size(); ++r) {
        out += u"<a:tr h=\""_s + emu(heights.at(r)) + u"\">"_s;
        for (int c = 0; c < columns; ++c) {
            const Place& place = grid[r][c];
            if (place.covered) {
                // A place covered from the same row continues a horizontal merge, one in a lower
                // row a vertical merge.
                out += (place.covered == 1 ? u"<a:tc hMerge=\"1\">"_s : u"<a:tc vMerge=\"1\">"_s) + empty;
                continue;
            }
            if (!place.cell) {
                out += u"<a:tc>"_s + empty;
                continue;
            }
            out += u"<a:tc"_s;
            if (place.span > 1)
                out += u" gridSpan=\""_s + QString::number(place.span) + u'"';
            if (place.rows > 1)
                out += u" rowSpan=\""_s + QString::number(place.rows) + u'"';
            out += u"><a:txBody><a:bodyPr/><a:lstStyle/>"_s;
            // A cell's text body must have a paragraph, even an empty one.
            if (place.cell->paragraphs.isEmpty())
                out += u"<a:p/>"_s;
            for (const Paragraph& paragraph : place.cell->paragraphs)
                out += textParagraph(paragraph, type);
            // The margins are the constants used above to measure the text; different ones would
            // make words wrap where the height did not expect it. The four borders have to precede
            // the fill in the schema's order.
            out += u"</a:txBody><a:tcPr marL=\""_s + emu(Fit::kCellSide) + u"\" marR=\""_s + emu(Fit::kCellSide) +
                   u"\" marT=\""_s + emu(Fit::kCellTop) + u"\" marB=\""_s + emu(Fit::kCellTop) + u"\">"_s +
                   cellBorder(u"lnL") + cellBorder(u"lnR") + cellBorder(u"lnT") + cellBorder(u"lnB");
            if (!place.cell->fill.isEmpty())
                out += u"<a:solidFill><a:srgbClr val=\""_s + xmlEscaped(place.cell->fill) + u"\"/></a:solidFill>"_s;
            else
                out += u"<a:noFill/>"_s;
            out += u"</a:tcPr></a:tc>"_s;
        }
        out += u"</a:tr>"_s;
    }
    return out + u"</a:tbl></a:graphicData></a:graphic></p:graphicFrame>"_s;
}

// Stretches the picture over rect. relation must be the id under which the slide's relationship
// list names the picture's file.
QString pictureShape(int id, const QString& relation, const QRectF& rect)
{
    return u"<p:pic><p:nvPicPr><p:cNvPr id=\""_s + QString::number(id) + u"\" name=\"Picture "_s + QString::number(id) +
           u"\"/><p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip "
           "r:embed=\""_s +
           relation + u"\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>"_s + frame(rect) +
           u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>"_s;
}

// An empty list gives one empty paragraph, which keeps the text body valid.
QString bodyParagraphs(const QList<Paragraph>& paragraphs, double size, const QList<ListDefinition>& lists)
{
    QString out;
    for (const Paragraph& paragraph : paragraphs)
        out += textParagraph(paragraph, size, QString(), lists);
    return out.isEmpty() ? u"<a:p><a:endParaRPr lang=\"en-US\"/></a:p>"_s : out;
}

/** The body's paragraphs in text frames and its tables as tables, one under another from the top of the area. */
QString bodyShapes(const Slide& slide, const QRectF& area, int& id)
{
    constexpr double kBodyType = 18;
    constexpr double kSmallestBodyType = 12;
    // Left and right insets of a text frame together, then top and bottom together, as textShape
    // writes them.
    constexpr double kSideInsets = 14.4;
    constexpr double kTopInsets = 7.2;
    constexpr double kGap = 6;
    // Either a stretch of consecutive paragraphs or one table. The pointer refers into the slide's
    // body, which outlives the group.
    struct Group
    {
        QList<Paragraph> paragraphs;
        const Table* table = nullptr;
        double tableHeight = 0;
    };
    QList<Group> groups;
    QList<Paragraph> all;
    for (const Block& block : slide.body) {
        if (block.kind == Block::Kind::Table) {
            Group group;
            group.table = &block.table;
            // Called for the height alone; the XML, with its dummy id 0, is thrown away and made
            // again once the position is known.
            tableFrame(0, block.table, area, &group.tableHeight);
            groups << group;
            continue;
        }
        // Keeps the complete text as well, for the case without tables, where blank lines are part
        // of the layout.
        all << block.paragraph;
        // A paragraph starts a new group at the beginning and after a table, and otherwise joins
        // the last one.
        if (groups.isEmpty() || groups.last().table)
            groups << Group{};
        groups.last().paragraphs << block.paragraph;
    }
    // Blank lines beside a table only push it down.
    groups.removeIf([](const Group& group) {
        return !group.table && std::all_of(group.paragraphs.cbegin(), group.paragraphs.cend(), [](const Paragraph& p) {
            return p.text().trimmed().isEmpty();
        });
    });
    const bool tables = std::any_of(groups.cbegin(), groups.cend(), [](const Group& group) { return group.table; });
    // Without a table the text gets one frame over the whole area, at full size and with its blank
    // lines. Fitting is then left to the autofit setting in the shape.
    if (!tables)
        return textShape(++id, u"Text"_s, area, bodyParagraphs(all, kBodyType, slide.lists), false);

    auto textHeight = [&](const Group& group, double size) {
        return SlideLayout::textHeight(group.paragraphs, size, area.width() - kSideInsets) + kTopInsets;
    };
    // The text's type gets smaller while the frames need more than the area's height.
    double size = kBodyType;
    // Tries 18, 16 and 14 points and settles on 12 if none of them fits, even if 12 is still too
    // tall. Tables keep their height, so the text alone gives way.
    for (; size > kSmallestBodyType; size -= 2) {
        double total = 0;
        for (const Group& group : groups)
            total += (group.table ? group.tableHeight : textHeight(group, size)) + kGap;
        // The gap after the last group takes no room. Two groups of 200 points need 406, not 412.
        if (total - kGap <= area.height())
            break;
    }
    QString out;
    double top = area.top();
    for (const Group& group : groups) {
        if (group.table) {
            // The same table and width as in the first call give the same height, so the next
            // group starts one gap below the table's edge.
            out += tableFrame(++id, *group.table, QRectF(area.left(), top, area.width(), group.tableHeight));
            top += group.tableHeight + kGap;
            continue;
        }
        const double height = textHeight(group, size);
        out += textShape(++id,
                         u"Text"_s,
                         QRectF(area.left(), top, area.width(), height),
                         bodyParagraphs(group.paragraphs, size, slide.lists),
                         false);
        top += height + kGap;
    }
    return out;
}

// Builds the XML of one slide. rels comes in with the layout and the notes page already in it, and
// pictures are appended after them. media and pictureNumber run on through the whole presentation.
QString slidePart(const Presentation& presentation,
                  const Slide& slide,
                  QList<std::pair<QString, QString>>& rels,
                  QList<PptxWriter::Part>& media,
                  int& pictureNumber)
{
    QString shapes;
    int id = 1;
    const double margin = 36;
    const double width = presentation.width - 2 * margin;
    // The pictures' own frames, replaced below just when body text has to share the slide with
    // them. The list keeps one frame per picture, in the same order.
    QList<QRectF> pictureFrames;
    for (const SlidePicture& picture : slide.pictures)
        pictureFrames << picture.frame;
    if (slide.layout == Slide::Layout::Title) {
        Paragraph title;
        title.runs << Run::plain(slide.title);
        // The title stands 30 percent down the slide and is written even when empty. On a slide
        // 540 points high the frame starts at 162.
        shapes += textShape(++id,
                            u"Title"_s,
                            QRectF(margin, presentation.height * 0.3, width, 120),
                            textParagraph(title, slide.titleSize > 0 ? slide.titleSize : 40, u"ctr"_s),
                            true,
                            u"ctr"_s);
    } else if (slide.layout != Slide::Layout::Blank) {
        Paragraph title;
        title.runs << Run::plain(slide.title);
        // On these layouts an empty title leaves no shape behind, so no empty placeholder shows.
        if (!slide.title.isEmpty())
            shapes += textShape(
                ++id,
                u"Title"_s,
                QRectF(margin, 18, width, 72),
                textParagraph(title, slide.titleSize > 0 ? slide.titleSize : 32, slide.titleLeft ? u"l"_s : u"ctr"_s),
                true,
                u"ctr"_s);
        if (slide.layout == Slide::Layout::Text) {
            QRectF area = PptxWriter::bodyArea(presentation);
            // Blank paragraphs do not count as text, so a slide with just pictures keeps the
            // frames they were given.
            const bool shown = std::any_of(slide.body.cbegin(), slide.body.cend(), [](const Block& block) {
                return block.kind == Block::Kind::Table || !block.paragraph.text().trimmed().isEmpty();
            });
            // Pictures stand beside the text, never over it.
            if (shown && !slide.pictures.isEmpty()) {
                QList<QSizeF> sizes;
                for (const QRectF& frame : std::as_const(pictureFrames))
                    sizes << frame.size();
                pictureFrames = SlideLayout::besideText(area, sizes);
                // The first rectangle returned is what remains for the text and the rest belong to
                // the pictures. Taking it off makes the indexes match the pictures again in the
                // loop below.
                area = pictureFrames.takeFirst();
            }
            shapes += bodyShapes(slide, area, id);
        }
    }
    for (qsizetype i = 0; i < slide.pictures.size(); ++i) {
        const SlidePicture& picture = slide.pictures.at(i);
        // Both spellings become jpg, so the content types need one entry for them.
        const QString extension = picture.extension.toLower() == u"jpeg"_s ? u"jpg"_s : picture.extension.toLower();
        // The number is not restarted for each slide, since the pictures share one folder and
        // would otherwise overwrite each other.
        const QString name = u"image"_s + QString::number(++pictureNumber) + u'.' + extension;
        media << PptxWriter::Part{u"ppt/media/"_s + name, picture.bytes};
        rels << std::make_pair(u"image"_s, u"../media/"_s + name);
        // The relationship was appended just before, so the list's size is its id: a slide's first
        // picture, after the layout and the notes page, is rId3.
        shapes += pictureShape(++id, u"rId"_s + QString::number(rels.size()), pictureFrames.at(i));
    }
    return kHead + u"<p:sld"_s + kNamespaces + u"><p:cSld><p:spTree>"_s + kGroup + shapes +
           u"</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>"_s;
}

// Makes one paragraph of each line. Splitting an empty text still gives one empty line, so a slide
// without notes gets a valid page.
QString notesPart(const QString& notes)
{
    QString paragraphs;
    for (const QString& line : notes.split(u'\n'))
        paragraphs += u"<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>"_s + xmlEscaped(line) + u"</a:t></a:r></a:p>"_s;
    return kHead + u"<p:notes"_s + kNamespaces + u"><p:cSld><p:spTree>"_s + kGroup +
           u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Notes\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr>"
           "<p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr><p:spPr>"_s +
           frame(QRectF(54, 360, 432, 324)) + u"</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>"_s + paragraphs +
           u"</p:txBody></p:sp></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:notes>"_s;
}

// The built-in theme: colours, one font for headings and text, and plain formats. The format
// scheme repeats each fill, line and effect three times because the schema asks for at least three
// of each.
QString themePart()
{
    const char16_t* const accents[] = {u"1F4E79", u"C55A11", u"548235", u"7030A0", u"2E75B6", u"BF9000"};
    QString colors = u"<a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
                     "<a:dk2><a:srgbClr val=\"1F2A44\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"_s;
    for (int i = 0; i < 6; ++i)
        colors += u"<a:accent"_s + QString::number(i + 1) + u"><a:srgbClr val=\""_s + QString::fromUtf16(accents[i]) +
                  u"\"/></a:accent"_s + QString::number(i + 1) + u'>';
    colors += u"<a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink><a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink>"_s;
    // phClr stands for the colour of the shape that uses the style, so the fills and lines here do
    // not fix one.
    const QString fill = u"<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"_s;
    const QString line = u"<a:ln w=\"9525\">"_s + fill + u"</a:ln>"_s;
    const QString effect = u"<a:effectStyle><a:effectLst/></a:effectStyle>"_s;
    const QString font = u"<a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"_s;
    return kHead +
           u"<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Plan\">"
           "<a:themeElements><a:clrScheme name=\"Plan\">"_s +
           colors + u"</a:clrScheme><a:fontScheme name=\"Plan\"><a:majorFont>"_s + font +
           u"</a:majorFont><a:minorFont>"_s + font +
           u"</a:minorFont></a:fontScheme><a:fmtScheme name=\"Plan\">"
           "<a:fillStyleLst>"_s +
           fill + fill + fill + u"</a:fillStyleLst><a:lnStyleLst>"_s + line + line + line +
           u"</a:lnStyleLst><a:effectStyleLst>"_s + effect + effect + effect +
           u"</a:effectStyleLst><a:bgFillStyleLst>"_s + fill + fill + fill +
           u"</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>"_s;
}

} // namespace

// Makes the parts in the order of their dependencies. The slides come first, since they collect
// the media whose extensions the content types must list. Every slide gets a notes page, and the
// two refer to each other.
QList<PptxWriter::Part> PptxWriter::parts(const Presentation& presentation)
{
    QList<Part> media;
    QList<Part> slides;
    int pictureNumber = 0;
    QStringList pictureExtensions;
    for (int i = 0; i < presentation.slides.size(); ++i) {
        const Slide& slide = presentation.slides.at(i);
        const QString number = QString::number(i + 1);
        // These two take rId1 and rId2, and slidePart counts on from there.
        QList<std::pair<QString, QString>> rels{{u"slideLayout"_s, u"../slideLayouts/slideLayout1.xml"_s},
                                                {u"notesSlide"_s, u"../notesSlides/notesSlide"_s + number + u".xml"_s}};
        const QString content = slidePart(presentation, slide, rels, media, pictureNumber);
        slides << Part{u"ppt/slides/slide"_s + number + u".xml"_s, content.toUtf8()};
        slides << Part{u"ppt/slides/_rels/slide"_s + number + u".xml.rels"_s, relations(rels).toUtf8()};
        slides << Part{u"ppt/notesSlides/notesSlide"_s + number + u".xml"_s, notesPart(slide.notes).toUtf8()};
        slides << Part{u"ppt/notesSlides/_rels/notesSlide"_s + number + u".xml.rels"_s,
                       relations({{u"notesMaster"_s, u"../notesMasters/notesMaster1.xml"_s},
                                  {u"slide"_s, u"../slides/slide"_s + number + u".xml"_s}})
                           .toUtf8()};
    }

    QString types = kHead + u"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
                            "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"_s;
    for (const Part& part : media) {
        const QString extension = part.first.section(u'.', -1);
        // An extension may be declared once, however many pictures use it.
        if (!pictureExtensions.contains(extension)) {
            pictureExtensions << extension;
            types +=
                u"<Default Extension=\""_s + extension + u"\" ContentType=\""_s + pictureType(extension) + u"\"/>"_s;
        }
    }
    // Names the exact type of a single part. Without it the part would count as plain XML under
    // the default entry above. Part names here need the leading slash that the zip entries do not
    // have.
    auto override = [&](const QString& name, const QString& type) {
        types += u"<Override PartName=\"/"_s + name + u"\" ContentType=\""_s + type + u"\"/>"_s;
    };
    override(u"ppt/presentation.xml"_s, kPresentationMl + u"presentation.main+xml"_s);
    override(u"ppt/slideMasters/slideMaster1.xml"_s, kPresentationMl + u"slideMaster+xml"_s);
    override(u"ppt/slideLayouts/slideLayout1.xml"_s, kPresentationMl + u"slideLayout+xml"_s);
    override(u"ppt/notesMasters/notesMaster1.xml"_s, kPresentationMl + u"notesMaster+xml"_s);
    override(u"ppt/theme/theme1.xml"_s, u"application/vnd.openxmlformats-officedocument.theme+xml"_s);
    override(u"ppt/theme/theme2.xml"_s, u"application/vnd.openxmlformats-officedocument.theme+xml"_s);
    for (int i = 1; i <= presentation.slides.size(); ++i) {
        override(u"ppt/slides/slide"_s + QString::number(i) + u".xml"_s, kPresentationMl + u"slide+xml"_s);
        override(u"ppt/notesSlides/notesSlide"_s + QString::number(i) + u".xml"_s,
                 kPresentationMl + u"notesSlide+xml"_s);
    }
    types += u"</Types>"_s;

    // The order fixes the ids used in the presentation part: rId1 is the slide master, rId2 the
    // theme and rId3 the notes master. The first slide is therefore rId4.
    QList<std::pair<QString, QString>> presentationRels{{u"slideMaster"_s, u"slideMasters/slideMaster1.xml"_s},
                                                        {u"theme"_s, u"theme/theme1.xml"_s},
                                                        {u"notesMaster"_s, u"notesMasters/notesMaster1.xml"_s}};
    QString slideIds;
    for (int i = 1; i <= presentation.slides.size(); ++i) {
        presentationRels << std::make_pair(u"slide"_s, u"slides/slide"_s + QString::number(i) + u".xml"_s);
        // Slide ids begin at 256, the lowest the format allows, so slide 1 gets 255 + 1. The
        // relationship id is the list's size right after the slide was added.
        slideIds += u"<p:sldId id=\""_s + QString::number(255 + i) + u"\" r:id=\"rId"_s +
                    QString::number(presentationRels.size()) + u"\"/>"_s;
    }
    // The order of the children is fixed by the schema: masters, notes master, slides, then sizes.
    // The slide list is left out when there are no slides.
    const QString presentationPart =
        kHead + u"<p:presentation"_s + kNamespaces +
        u"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst><p:notesMasterIdLst>"
        "<p:notesMasterId r:id=\"rId3\"/></p:notesMasterIdLst>"_s +
        (slideIds.isEmpty() ? QString() : u"<p:sldIdLst>"_s + slideIds + u"</p:sldIdLst>"_s) + u"<p:sldSz cx=\""_s +
        emu(presentation.width) + u"\" cy=\""_s + emu(presentation.height) +
        u"\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>"_s;
    // Refers to the layout as rId1, so the layout must stay first in the master's relationships.
    // The layout's id, 2147483649, has to differ from the master's 2147483648, as both come from
    // one range.
    const QString master = kHead + u"<p:sldMaster"_s + kNamespaces +
                           u"><p:cSld><p:bg><p:bgPr><a:solidFill><a:schemeClr "
                           "val=\"bg1\"/></a:solidFill><a:effectLst/></p:bgPr>"
                           "</p:bg><p:spTree>"_s +
                           kGroup + u"</p:spTree></p:cSld>"_s + kColorMap +
                           u"<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>"
                           "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"3200\"><a:solidFill>"
                           "<a:schemeClr val=\"tx2\"/></a:solidFill><a:latin typeface=\"+mj-lt\"/></a:defRPr>"
                           "</a:lvl1pPr></p:titleStyle><p:bodyStyle><a:lvl1pPr><a:defRPr sz=\"1800\"/></a:lvl1pPr>"
                           "</p:bodyStyle><p:otherStyle><a:lvl1pPr><a:defRPr sz=\"1800\"/></a:lvl1pPr></p:otherStyle>"
                           "</p:txStyles></p:sldMaster>"_s;
    // The one layout of the package is blank, and each slide uses it whatever its own layout value
    // is. Titles and bodies are placed by the coordinates on the slide.
    const QString layout = kHead + u"<p:sldLayout"_s + kNamespaces +
                           u" type=\"blank\" preserve=\"1\"><p:cSld name=\"Blank\"><p:spTree>"_s + kGroup +
                           u"</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>"_s;
    const QString notesMaster = kHead + u"<p:notesMaster"_s + kNamespaces + u"><p:cSld><p:spTree>"_s + kGroup +
                                u"</p:spTree></p:cSld>"_s + kColorMap + u"</p:notesMaster>"_s;

    QList<Part> parts;
    // The content types go first, where readers of such packages expect them.
    parts << Part{u"[Content_Types].xml"_s, types.toUtf8()};
    parts << Part{u"_rels/.rels"_s, relations({{u"officeDocument"_s, u"ppt/presentation.xml"_s}}).toUtf8()};
    parts << Part{u"ppt/presentation.xml"_s, presentationPart.toUtf8()};
    parts << Part{u"ppt/_rels/presentation.xml.rels"_s, relations(presentationRels).toUtf8()};
    parts << Part{u"ppt/slideMasters/slideMaster1.xml"_s, master.toUtf8()};
    parts << Part{
        u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s,
        relations({{u"slideLayout"_s, u"../slideLayouts/slideLayout1.xml"_s}, {u"theme"_s, u"../theme/theme1.xml"_s}})
            .toUtf8()};
    parts << Part{u"ppt/slideLayouts/slideLayout1.xml"_s, layout.toUtf8()};
    parts << Part{u"ppt/slideLayouts/_rels/slideLayout1.xml.rels"_s,
                  relations({{u"slideMaster"_s, u"../slideMasters/slideMaster1.xml"_s}}).toUtf8()};
    parts << Part{u"ppt/notesMasters/notesMaster1.xml"_s, notesMaster.toUtf8()};
    parts << Part{u"ppt/notesMasters/_rels/notesMaster1.xml.rels"_s,
                  relations({{u"theme"_s, u"../theme/theme2.xml"_s}}).toUtf8()};
    // A theme supplied with the presentation is written as its bytes stand and takes the place of
    // the built-in one for the slides.
    parts << Part{u"ppt/theme/theme1.xml"_s, presentation.theme.isEmpty() ? themePart().toUtf8() : presentation.theme};
    // The notes master has its own theme part, as two masters may not share one; it keeps the
    // built-in theme.
    parts << Part{u"ppt/theme/theme2.xml"_s, themePart().toUtf8()};
    parts << slides << media;
    return parts;
}

QByteArray PptxWriter::package(const Presentation& presentation)
{
    sheet::io::ZipWriter zip;
    for (const Part& part : parts(presentation)) {
        // One part that cannot be added gives up the whole package, and the empty result is the
        // sign of failure that save looks for.
        if (!zip.add(part.first, part.second, !part.first.startsWith(u"ppt/media/"_s)))
            return QByteArray();
    }
    return zip.finish();
}

bool PptxWriter::save(const Presentation& presentation, const QString& path, QString* error)
{
    const QByteArray bytes = package(presentation);
    // Checked before anything is written, so a failed packing leaves an existing file at path
    // untouched.
    if (bytes.isEmpty()) {
        if (error)
            *error = u"The presentation could not be packed"_s;
        return false;
    }
    return files::AtomicFile::save(path, bytes, error);
}

// The area under the title, which ends at 18 + 72 = 90 points, so 10 points stay free. A slide of
// 720 by 540 gives 648 by 404 points at (36, 100).
QRectF PptxWriter::bodyArea(const Presentation& presentation)
{
    // The same side margin as in slidePart, so that title and body line up.
    const double margin = 36;
    return QRectF(margin, 100, presentation.width - 2 * margin, presentation.height - 100 - margin);
}

double PptxWriter::tableHeight(const wordproc::Table& table, double width)
{
    double height = 0;
    // Lays the table out as on a slide and keeps just the height. tableFrame uses the rectangle's
    // corner and width, so the height of 0 has no effect.
    tableFrame(0, table, QRectF(0, 0, width, 0), &height);
    return height;
}

} // namespace platform::present
