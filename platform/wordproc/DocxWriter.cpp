/*
 * Turns a WordDocument into the parts of a .docx and packs them as a zip or as one flat XML file.
 * DocxWriter::parts() does the main work: it walks the sections, lets one PartBuilder write
 * paragraphs and tables as strings, and wraps bookmarks, markup and section properties around
 * them. While writing, the builder gathers picture bytes and relations, so the relation list and
 * content types can be made only after the body is finished. package() and flatXml() both consume
 * the same part list, and save() picks one of them and treats empty output as failure.
 */
#include "platform/wordproc/DocxWriter.h"

#include "platform/wordproc/WordDocument.h"

#include "platform/files/AtomicFile.h"
#include "platform/sheet/io/ZipWriter.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::wordproc {

namespace {

// The parts built in this file begin with this declaration. flatXml() cuts it off again, because
// an XML declaration may stand only at the very start of a document and not inside pkg:xmlData.
const QString kHead = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"_s;
const QString kMain = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s;
const QString kRelations = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;
// Ends in a slash because relationsPart() appends the short type to it: "styles" gives
// ".../relationships/styles".
const QString kRelationTypes = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s;
// This content type and the next are named once because parts() and flatXml() both declare them
// and have to agree.
const QString kCustomXmlProperties = u"application/vnd.openxmlformats-officedocument.customXmlProperties+xml"_s;
const QString kCustomProperties = u"application/vnd.openxmlformats-officedocument.custom-properties+xml"_s;
// The ids of custom XML parts are made from their numbers in this namespace, so that a document writes the same.
const QUuid kCustomXmlIds(0x5f0c61a2, 0x7c1e, 0x4b8e, 0x9a, 0x40, 0x3d, 0x2b, 0x6e, 0x11, 0x84, 0xc7);
// The fragments PartBuilder returns use these prefixes without declaring them, so the root element
// of a part that holds such fragments must carry this whole set. An undeclared prefix would make
// the part unreadable.
const QString kPartNamespaces = u" xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
                                " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                                " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                                " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                                " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""_s;

// Measures in the format are whole numbers, so the value is rounded to the nearest one here, after
// the caller has converted the unit.
QString num(double value)
{
    return QString::number(qRound64(value));
}

// A twip is a twentieth of a point: 72 points become 1440, and 10.52 points become 210 after
// rounding.
QString twips(double points)
{
    return num(points * 20);
}

// Expects the extension without its dot, in either case. An unknown one gets the general binary
// type, so the part still has a content type declared in the package.
QString pictureContentType(const QString& extension)
{
    static const QHash<QString, QString> types{{u"png"_s, u"image/png"_s},
                                               {u"jpg"_s, u"image/jpeg"_s},
                                               {u"jpeg"_s, u"image/jpeg"_s},
                                               {u"gif"_s, u"image/gif"_s},
                                               {u"bmp"_s, u"image/bmp"_s},
                                               {u"wmf"_s, u"image/x-wmf"_s},
                                               {u"emf"_s, u"image/x-emf"_s}};
    return types.value(extension.toLower(), u"application/octet-stream"_s);
}

// Folds case and the two spellings of JPEG, so "JPEG", "jpeg" and "jpg" all give "jpg". Extensions
// in a package are compared without regard to case, and parts() declares one content type for each
// distinct extension it finds in the part names.
QString normalExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    return lower == u"jpeg"_s ? u"jpg"_s : lower;
}

// The elements follow the order the WordprocessingML schema fixes for w:rPr, so a new property has
// to go in at its schema place and not at the end. A setting that is off writes nothing, which
// leaves the style's value in force: a run with bold false inside a bold style stays bold. With
// nothing to say, the result is empty and no w:rPr is written.
QString runProperties(const RunFormat& format, const QString& style = QString())
{
    QString out;
    if (!style.isEmpty())
        out += u"<w:rStyle w:val=\""_s + xmlEscaped(style) + u"\"/>"_s;
    if (!format.font.isEmpty()) {
        // The same font is named for Latin, other high-range and complex-script text, as a reader
        // picks one of these attributes by the characters in the run.
        const QString font = xmlEscaped(format.font);
        out += u"<w:rFonts w:ascii=\""_s + font + u"\" w:hAnsi=\""_s + font + u"\" w:cs=\""_s + font + u"\"/>"_s;
    }
    if (format.bold)
        out += u"<w:b/><w:bCs/>"_s;
    if (format.italic)
        out += u"<w:i/><w:iCs/>"_s;
    if (format.strike)
        out += u"<w:strike/>"_s;
    if (!format.color.isEmpty())
        out += u"<w:color w:val=\""_s + xmlEscaped(format.color) + u"\"/>"_s;
    // Font sizes are counted in half points, so 10.5 points are written as 21. A size of zero or
    // less means none is set, and the style decides.
    if (format.size > 0)
        out +=
            u"<w:sz w:val=\""_s + num(format.size * 2) + u"\"/><w:szCs w:val=\""_s + num(format.size * 2) + u"\"/>"_s;
    if (format.underline)
        out += u"<w:u w:val=\"single\"/>"_s;
    // Only the sign counts: above zero is superscript, below zero subscript.
    if (format.vertical != 0)
        out +=
            format.vertical > 0 ? u"<w:vertAlign w:val=\"superscript\"/>"_s : u"<w:vertAlign w:val=\"subscript\"/>"_s;
    return out.isEmpty() ? out : u"<w:rPr>"_s + out + u"</w:rPr>"_s;
}

// The space attribute keeps leading and trailing blanks, which a reader may otherwise drop. The
// properties must come before the text, as w:rPr has to be the first child of its run.
QString textRun(const QString& text, const QString& properties)
{
    return u"<w:r>"_s + properties + u"<w:t xml:space=\"preserve\">"_s + xmlEscaped(text) + u"</w:t></w:r>"_s;
}

// Used for paragraph and table borders alike; the side is the element's name, such as "top" or
// "insideH". Border widths are counted in eighths of a point, so 4 is a line of half a point.
QString borderLine(const char16_t* side)
{
    return u"<w:"_s + QString::fromUtf16(side) + u" w:val=\"single\" w:sz=\"4\" w:space=\"1\" w:color=\"auto\"/>"_s;
}

/** Writes one part's body content; collects the pictures the part refers to. */
class PartBuilder
{
public:
    // The picture list and both counters belong to the caller and are held by reference, so they
    // must outlive the builder. The caller reads the list once the body is written.
    PartBuilder(const WordDocument& document, QList<DocxWriter::Part>& media, int& pictureNumber, int& drawingId)
        : m_document(document), m_media(media), m_pictureNumber(pictureNumber), m_drawingId(drawingId)
    {
    }

    // Builds the paragraph as properties, opening marks, runs, closing marks. The section
    // properties and marks must be finished XML, as they are inserted without escaping. The
    // property elements are appended in the order the schema fixes for w:pPr, with w:sectPr near
    // its end, so new ones need their proper place.
    QString paragraph(const Paragraph& paragraph,
                      const QString& sectionProperties = QString(),
                      const QStringList& marksBefore = {},
                      const QStringList& marksAfter = {})
    {
        QString out = u"<w:p>"_s;
        QString properties;
        if (!paragraph.style.isEmpty())
            properties += u"<w:pStyle w:val=\""_s + xmlEscaped(styleId(paragraph.style)) + u"\"/>"_s;
        if (paragraph.keepWithNext)
            properties += u"<w:keepNext/>"_s;
        if (paragraph.pageBreakBefore)
            properties += u"<w:pageBreakBefore/>"_s;
        // Lists are numbered from 1, and the number is used directly as the numId that
        // numberingPart() writes for list index + 1. Zero, or a number beyond the document's
        // lists, gives a plain paragraph instead of a reference to a missing definition. The level
        // is held to 0..8 because nine levels are defined.
        if (paragraph.list > 0 && paragraph.list <= m_document.lists().size())
            properties += u"<w:numPr><w:ilvl w:val=\""_s + QString::number(qBound(0, paragraph.listLevel, 8)) +
                          u"\"/><w:numId w:val=\""_s + QString::number(paragraph.list) + u"\"/></w:numPr>"_s;
        if (paragraph.borders != Paragraph::NoBorder) {
            properties += u"<w:pBdr>"_s;
            if (paragraph.borders & Paragraph::TopBorder)
                properties += borderLine(u"top");
            if (paragraph.borders & Paragraph::BottomBorder)
                properties += borderLine(u"bottom");
            properties += u"</w:pBdr>"_s;
        }
        if (!paragraph.tabs.isEmpty()) {
            properties += u"<w:tabs>"_s;
            for (const TabStop& tab : paragraph.tabs) {
                const char16_t* align = tab.align == TabStop::Align::Center  ? u"center"
                                        : tab.align == TabStop::Align::Right ? u"right"
                                                                             : u"left";
                properties += u"<w:tab w:val=\""_s + QString::fromUtf16(align) + u"\" w:pos=\""_s +
                              twips(tab.position) + u"\"/>"_s;
            }
            properties += u"</w:tabs>"_s;
        }
        // Spacing and line height are independent: with only a line height set, before and after
        // are left out and keep the style's values. spacingSet is a flag of its own so that a
        // spacing of zero can be written to override the style.
        if (paragraph.spacingSet || paragraph.lineHeight > 0) {
            properties += u"<w:spacing"_s;
            if (paragraph.spacingSet)
                properties += u" w:before=\""_s + twips(paragraph.spaceBefore) + u"\" w:after=\""_s +
                              twips(paragraph.spaceAfter) + u'"';
            // The line height is a percentage. With the "auto" rule 240 stands for a single line,
            // so 100 gives 240 and 150 gives 360.
            if (paragraph.lineHeight > 0)
                properties +=
                    u" w:line=\""_s + QString::number(qRound(paragraph.lineHeight * 2.4)) + u"\" w:lineRule=\"auto\""_s;
            properties += u"/>"_s;
        }
        if (paragraph.indentLeft > 0)
            properties += u"<w:ind w:left=\""_s + twips(paragraph.indentLeft) + u"\"/>"_s;
        // Left is written too when alignment was set explicitly, because it may have to override a
        // centred or justified style.
        if (paragraph.alignSet) {
            const char16_t* align = paragraph.align == Paragraph::Align::Center    ? u"center"
                                    : paragraph.align == Paragraph::Align::Right   ? u"right"
                                    : paragraph.align == Paragraph::Align::Justify ? u"both"
                                                                                   : u"left";
            properties += u"<w:jc w:val=\""_s + QString::fromUtf16(align) + u"\"/>"_s;
        }
        properties += sectionProperties;
        // The property element has to be the first child of the paragraph, so the bookmarks follow
        // it.
        if (!properties.isEmpty())
            out += u"<w:pPr>"_s + properties + u"</w:pPr>"_s;
        for (const QString& mark : marksBefore)
            out += mark;
        // Runs that link somewhere are the shown text of one link field each.
        QString link;
        // Neighbouring runs with the same link share one field, which opens when the link changes
        // to a new address and closes when it changes again. Runs linked to A, A, B give a field
        // for A around the first two and another for B.
        for (const Run& run : paragraph.runs) {
            // A picture counts as unlinked, so one standing between two runs with the same address
            // closes the field, and the second run opens a new one.
            const QString runLink = run.kind == Run::Kind::Picture ? QString() : run.format.link;
            if (runLink != link) {
                if (!link.isEmpty())
                    out += fieldMark(u"end", QString());
                if (!runLink.isEmpty())
                    out += fieldMark(u"begin", QString()) + instruction(linkInstruction(runLink), QString()) +
                           fieldMark(u"separate", QString());
                link = runLink;
            }
            out += this->run(run);
        }
        // A link that reaches the last run has no change after it to close its field, so it is
        // closed here; otherwise the field would run on into the next paragraph.
        if (!link.isEmpty())
            out += fieldMark(u"end", QString());
        for (const QString& mark : marksAfter)
            out += mark;
        return out + u"</w:p>"_s;
    }

    // Writes the grid first and then the rows, tracking the grid column of each cell so that spans
    // line up. The text width serves only to fill in column widths the table doesn't give.
    QString table(const Table& table, double textWidth)
    {
        // At least one column is assumed, which also keeps the division below from dividing by
        // zero.
        const int columns = qMax(1, table.columnCount());
        QList<double> widths = table.columns;
        // Columns without a width get an equal share of the text width. With 450 points, three
        // columns and one width given, the other two become 150 each, whatever the first one is.
        while (widths.size() < columns)
            widths << textWidth / columns;
        const Style* style = table.style.isEmpty() ? nullptr : m_document.style(table.style);
        // A style that is found decides about borders alone, and the table's own flag is ignored.
        // If the named style doesn't exist, the table is written without a style reference and its
        // own flag applies.
        const bool borders = style ? style->tableBorders : table.borders;
        QString out = u"<w:tbl><w:tblPr>"_s;
        if (style)
            out += u"<w:tblStyle w:val=\""_s + xmlEscaped(style->id) + u"\"/>"_s;
        out += u"<w:tblW w:w=\"0\" w:type=\"auto\"/>"_s;
        if (table.centred)
            out += u"<w:jc w:val=\"center\"/>"_s;
        if (borders) {
            out += u"<w:tblBorders>"_s;
            for (const char16_t* side : {u"top", u"left", u"bottom", u"right", u"insideH", u"insideV"})
                out += borderLine(side);
            out += u"</w:tblBorders>"_s;
        }
        out += u"<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"1\" w:lastColumn=\"0\""
               " w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>"_s;
        for (int c = 0; c < columns; ++c)
            out += u"<w:gridCol w:w=\""_s + twips(widths.at(c)) + u"\"/>"_s;
        out += u"</w:tblGrid>"_s;

        // Cells covered by a row span are written as continued vertical merges.
        QList<QList<int>> continued(table.rows.size());
        // Keyed by the first grid column of a spanning cell. A cell in column 0 with rowSpan 3 and
        // columnSpan 2 stores 2 here and 2 in pendingSpan; the next two rows each write one
        // continued cell two columns wide and go on at column 2, and the second of them removes
        // the entry.
        QMap<int, int> pending; // grid column -> rows still covered
        QMap<int, int> pendingSpan;
        for (int r = 0; r < table.rows.size(); ++r) {
            const TableRow& row = table.rows.at(r);
            out += u"<w:tr>"_s;
            if (row.header)
                out += u"<w:trPr><w:tblHeader/></w:trPr>"_s;
            int column = 0;
            qsizetype cellIndex = 0;
            // The second condition lets a row go on after its own cells run out, so that a cell
            // from above which covers the right edge still gets its continuation.
            while (cellIndex < row.cells.size() || pending.contains(column)) {
                // Covered places are not taken from row.cells, so cellIndex stays where it is. A
                // row's list therefore holds just the cells that start in that row.
                if (pending.contains(column)) {
                    const int span = pendingSpan.value(column, 1);
                    // The merged cell must repeat the column span of the cell it continues, or the
                    // grid would shift. It also needs a paragraph, since a table cell without one
                    // is invalid.
                    out += u"<w:tc><w:tcPr>"_s + gridSpan(span) + u"<w:vMerge/></w:tcPr><w:p/></w:tc>"_s;
                    if (--pending[column] == 0) {
                        pending.remove(column);
                        pendingSpan.remove(column);
                    }
                    column += span;
                    continue;
                }
                const TableCell& cell = row.cells.at(cellIndex++);
                const int span = qMax(1, cell.columnSpan);
                out += u"<w:tc><w:tcPr>"_s;
                double width = 0;
                // A spanning cell is as wide as its columns together: over columns of 100 and 150
                // points it gets 250. The second limit stops a span that runs past the last known
                // column.
                for (int c = column; c < column + span && c < widths.size(); ++c)
                    width += widths.at(c);
                out += u"<w:tcW w:w=\""_s + twips(width) + u"\" w:type=\"dxa\"/>"_s + gridSpan(span);
                if (cell.rowSpan > 1) {
                    out += u"<w:vMerge w:val=\"restart\"/>"_s;
                    // The current row is already written by this cell, so one row fewer is left to
                    // cover.
                    pending[column] = cell.rowSpan - 1;
                    pendingSpan[column] = span;
                }
                // The cell's own fill wins. Otherwise the first row takes the style's header fill,
                // and rows 2, 4, 6 and so on, counted from 0, take the band fill, while odd rows
                // stay plain. Banding is written only here, as stylesPart() puts just the header
                // fill into the style.
                QString fill = cell.fill;
                if (fill.isEmpty() && style && r == 0 && !style->headerFill.isEmpty())
                    fill = style->headerFill;
                else if (fill.isEmpty() && style && r > 0 && r % 2 == 0 && !style->bandFill.isEmpty())
                    fill = style->bandFill;
                if (!fill.isEmpty())
                    out += u"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\""_s + xmlEscaped(fill) + u"\"/>"_s;
                out += u"</w:tcPr>"_s;
                if (cell.paragraphs.isEmpty())
                    out += u"<w:p/>"_s;
                for (const Paragraph& paragraph : cell.paragraphs)
                    out += this->paragraph(paragraph);
                out += u"</w:tc>"_s;
                column += span;
            }
            out += u"</w:tr>"_s;
        }
        return out + u"</w:tbl>"_s;
    }

private:
    static QString gridSpan(int span)
    {
        // A span of one is the default and is left out.
        return span > 1 ? u"<w:gridSpan w:val=\""_s + QString::number(span) + u"\"/>"_s : QString();
    }

    // Turns a style's name into the id that stylesPart() writes. A name the document has no style
    // for is passed on unchanged.
    QString styleId(const QString& name) const
    {
        const Style* style = m_document.style(name);
        return style ? style->id : name;
    }

    QString run(const Run& run)
    {
        // Links take the document's link style for their look; the link itself is the field around them.
        const bool linkStyle = !run.format.link.isEmpty() && m_document.style(u"Hyperlink"_s);
        const QString properties = runProperties(run.format, linkStyle ? u"Hyperlink"_s : QString());
        switch (run.kind) {
        case Run::Kind::Text:
            // Empty text writes no run at all, so its formatting is lost as well.
            return run.text.isEmpty() ? QString() : textRun(run.text, properties);
        case Run::Kind::Tab:
            return u"<w:r>"_s + properties + u"<w:tab/></w:r>"_s;
        case Run::Kind::LineBreak:
            return u"<w:r>"_s + properties + u"<w:br/></w:r>"_s;
        case Run::Kind::PageBreak:
            return u"<w:r><w:br w:type=\"page\"/></w:r>"_s;
        // A whole field in one run: the instruction, then the stored result that is shown until
        // the field is updated. An empty result leaves nothing between "separate" and "end".
        case Run::Kind::Field:
            return fieldMark(u"begin", properties) + instruction(run.text, properties) +
                   fieldMark(u"separate", properties) +
                   (run.result.isEmpty() ? QString() : textRun(run.result, properties)) + fieldMark(u"end", properties);
        // These three kinds write a field in pieces, so that its result can consist of several
        // runs. Nothing here pairs them, so the run list has to hold a matching end for each
        // begin.
        case Run::Kind::FieldBegin:
            return fieldMark(u"begin", properties) + instruction(run.text, properties);
        case Run::Kind::FieldSeparate:
            return fieldMark(u"separate", properties);
        case Run::Kind::FieldEnd:
            return fieldMark(u"end", properties);
        case Run::Kind::Picture:
            return picture(run.picture);
        }
        return QString();
    }

    // The address is the quoted argument of the field, and a quote inside it would end that
    // argument early, so quotes are removed. XML escaping follows later, in instruction().
    static QString linkInstruction(const QString& address)
    {
        return u"HYPERLINK \""_s + QString(address).remove(u'"') + u'"';
    }

    static QString fieldMark(const char16_t* type, const QString& properties)
    {
        return u"<w:r>"_s + properties + u"<w:fldChar w:fldCharType=\""_s + QString::fromUtf16(type) + u"\"/></w:r>"_s;
    }

    // The blanks around the instruction set it apart from the field marks, and the space attribute
    // keeps them.
    static QString instruction(const QString& text, const QString& properties)
    {
        return u"<w:r>"_s + properties + u"<w:instrText xml:space=\"preserve\"> "_s + xmlEscaped(text) +
               u" </w:instrText></w:r>"_s;
    }

    // Besides returning the drawing, this stores the bytes in the shared picture list and notes
    // the relation that r:embed refers to. The caller must write that relation into the relations
    // of the same part, or the picture can't be found.
    QString picture(const Picture& picture)
    {
        // Checked before the counters move, so a picture without data leaves no gap in the
        // numbering and no empty part.
        if (picture.bytes.isEmpty())
            return QString();
        const QString extension = normalExtension(picture.extension);
        const int number = ++m_pictureNumber;
        // Relative to the word folder, as relation targets of the main part are. The package entry
        // below needs the full path, hence the "word/" put in front there.
        const QString target = u"media/image"_s + QString::number(number) + u'.' + extension;
        const QString relation = u"rIdPicture"_s + QString::number(number);
        m_media << DocxWriter::Part{u"word/"_s + target, picture.bytes};
        m_relations << std::make_pair(relation, target);
        // A missing, zero or negative size falls back to 144 by 108 points, which is 2 by 1.5
        // inches.
        const QSizeF size = picture.size.isValid() && !picture.size.isEmpty() ? picture.size : QSizeF(144, 108);
        // Drawings are measured in EMU, 12700 to a point, so 144 points become 1828800.
        const QString cx = num(size.width() * 12700);
        const QString cy = num(size.height() * 12700);
        const QString id = QString::number(++m_drawingId);
        const QString description =
            picture.name.isEmpty() ? QString() : u" descr=\""_s + xmlEscaped(picture.name) + u'"';
        return u"<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\""_s + cx +
               u"\" cy=\""_s + cy + u"\"/><wp:docPr id=\""_s + id + u"\" name=\"Picture "_s + id + u'"' + description +
               u"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic><pic:nvPicPr><pic:cNvPr id=\""_s +
               id + u"\" name=\"image"_s + QString::number(number) + u'.' + extension +
               u"\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\""_s + relation +
               u"\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
               "<a:ext cx=\""_s +
               cx + u"\" cy=\""_s + cy +
               u"\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
               "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>"_s;
    }

public:
    /** Relations of the pictures written so far: id and target. */
    QList<std::pair<QString, QString>> m_relations;

private:
    const WordDocument& m_document;
    QList<DocxWriter::Part>& m_media;
    int& m_pictureNumber;
    int& m_drawingId;
};

// Writes the defaults and then each style, with the children of w:style in the order the schema
// asks for: names, paragraph, run and table properties, then the conditional first row.
QString stylesPart(const WordDocument& document)
{
    QString out = kHead + u"<w:styles xmlns:w=\""_s + kMain + u"\"><w:docDefaults><w:rPrDefault><w:rPr>"_s;
    // The Normal style's font also becomes the document default, so that styles not based on it
    // use the same font unless they name their own.
    const Style* normal = document.style(u"Normal"_s);
    const QString font = normal && !normal->format.font.isEmpty() ? normal->format.font : u"Times New Roman"_s;
    out += u"<w:rFonts w:ascii=\""_s + xmlEscaped(font) + u"\" w:hAnsi=\""_s + xmlEscaped(font) + u"\" w:cs=\""_s +
           xmlEscaped(font) + u"\"/><w:lang w:val=\"en-US\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"_s;
    for (const Style& style : document.styles()) {
        const char16_t* type = style.type == Style::Type::Table       ? u"table"
                               : style.type == Style::Type::Character ? u"character"
                                                                      : u"paragraph";
        out += u"<w:style w:type=\""_s + QString::fromUtf16(type) + u"\" w:styleId=\""_s + xmlEscaped(style.id) + u'"';
        // Readers apply the default style of a type where none is named. The test is on the exact
        // id, so a style under another id is never marked.
        if (style.id == u"Normal"_s || style.id == u"TableNormal"_s)
            out += u" w:default=\"1\""_s;
        out += u"><w:name w:val=\""_s + xmlEscaped(style.name) + u"\"/>"_s;
        if (!style.basedOn.isEmpty())
            out += u"<w:basedOn w:val=\""_s + xmlEscaped(style.basedOn) + u"\"/>"_s;
        if (!style.next.isEmpty())
            out += u"<w:next w:val=\""_s + xmlEscaped(style.next) + u"\"/>"_s;
        out += u"<w:qFormat/>"_s;
        if (style.type == Style::Type::Paragraph) {
            QString paragraph;
            // An outline level of 0 or more marks a heading. It is kept with the next paragraph,
            // so that it can't be left alone at the foot of a page.
            if (style.outlineLevel >= 0)
                paragraph += u"<w:keepNext/>"_s;
            // If either value is set, both are written: 12 before and 0 after give 240 and 0. With
            // both at zero nothing is written, and the style inherits its spacing from the one it
            // is based on.
            if (style.spaceBefore > 0 || style.spaceAfter > 0)
                paragraph += u"<w:spacing w:before=\""_s + twips(style.spaceBefore) + u"\" w:after=\""_s +
                             twips(style.spaceAfter) + u"\"/>"_s;
            if (style.indentLeft > 0)
                paragraph += u"<w:ind w:left=\""_s + twips(style.indentLeft) + u"\"/>"_s;
            if (style.outlineLevel >= 0)
                paragraph += u"<w:outlineLvl w:val=\""_s + QString::number(style.outlineLevel) + u"\"/>"_s;
            if (!paragraph.isEmpty())
                out += u"<w:pPr>"_s + paragraph + u"</w:pPr>"_s;
        }
        out += runProperties(style.format);
        if (style.type == Style::Type::Table) {
            out += u"<w:tblPr>"_s;
            if (style.tableBorders) {
                out += u"<w:tblBorders>"_s;
                for (const char16_t* side : {u"top", u"left", u"bottom", u"right", u"insideH", u"insideV"})
                    out += borderLine(side);
                out += u"</w:tblBorders>"_s;
            }
            // Side margins inside the cells of 80 twips, which is 4 points.
            out +=
                u"<w:tblCellMar><w:left w:w=\"80\" w:type=\"dxa\"/><w:right w:w=\"80\" w:type=\"dxa\"/></w:tblCellMar>"
                "</w:tblPr>"_s;
            if (!style.headerFill.isEmpty())
                out += u"<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr><w:tcPr><w:shd w:val=\"clear\" "
                       "w:color=\"auto\" w:fill=\""_s +
                       xmlEscaped(style.headerFill) + u"\"/></w:tcPr></w:tblStylePr>"_s;
        }
        out += u"</w:style>"_s;
    }
    return out + u"</w:styles>"_s;
}

// All lists share two definitions, bullets with id 0 and decimal numbers with id 1, and each list
// becomes a w:num that points to one of them. The definitions must come before the lists in this
// part.
QString numberingPart(const WordDocument& document)
{
    QString out = kHead + u"<w:numbering xmlns:w=\""_s + kMain + u"\">"_s;
    // The loop variable is both the definition's id and the choice between the two kinds, so the
    // numbers 0 and 1 used for the lists below have to match it.
    for (int ordered = 0; ordered < 2; ++ordered) {
        out += u"<w:abstractNum w:abstractNumId=\""_s + QString::number(ordered) +
               u"\"><w:multiLevelType "
               "w:val=\"hybridMultilevel\"/>"_s;
        for (int level = 0; level < 9; ++level) {
            out += u"<w:lvl w:ilvl=\""_s + QString::number(level) + u"\"><w:start w:val=\"1\"/>"_s;
            // The placeholder counts levels from 1, so level 0 shows "%1." and level 2 shows
            // "%3.", that is, its own number without those of the levels above.
            if (ordered)
                out += u"<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%"_s + QString::number(level + 1) + u".\"/>"_s;
            else
                out += u"<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\""_s + QChar(0x2022) + u"\"/>"_s;
            out += u"<w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\""_s + twips(WordDocument::listIndent(level)) +
                   u"\" w:hanging=\"360\"/></w:pPr></w:lvl>"_s;
        }
        out += u"</w:abstractNum>"_s;
    }
    // The id is the list's index + 1, the same number paragraphs hold in their list field.
    for (int i = 0; i < document.lists().size(); ++i) {
        const bool ordered = document.lists().at(i).ordered;
        out += u"<w:num w:numId=\""_s + QString::number(i + 1) + u"\"><w:abstractNumId w:val=\""_s +
               QString::number(ordered ? 1 : 0) + u"\"/>"_s;
        // Ordered lists share one definition and would otherwise count on from each other; the
        // override makes each start at 1 on its top level.
        if (ordered)
            out += u"<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride>"_s;
        out += u"</w:num>"_s;
    }
    return out + u"</w:numbering>"_s;
}

/** The properties of a section, or of a part of it (`restart` only for its first part). */
QString sectionProperties(const Section& section, int number, bool restart)
{
    const PageSetup& page = section.page;
    // The landscape flag decides the orientation, whichever way round the sizes were given: 595 by
    // 842 points with the flag set is written as 842 by 595. The format wants the swapped size as
    // well as the orient attribute.
    const double width = page.landscape ? qMax(page.width, page.height) : qMin(page.width, page.height);
    const double height = page.landscape ? qMin(page.width, page.height) : qMax(page.width, page.height);
    QString out = u"<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHeader"_s + QString::number(number) +
                  u"\"/><w:footerReference w:type=\"default\" r:id=\"rIdFooter"_s + QString::number(number) +
                  u"\"/><w:type w:val=\"nextPage\"/><w:pgSz w:w=\""_s + twips(width) + u"\" w:h=\""_s + twips(height) +
                  u'"';
    if (page.landscape)
        out += u" w:orient=\"landscape\""_s;
    out += u"/><w:pgMar w:top=\""_s + twips(page.top) + u"\" w:right=\""_s + twips(page.right) + u"\" w:bottom=\""_s +
           twips(page.bottom) + u"\" w:left=\""_s + twips(page.left) + u"\" w:header=\""_s + twips(page.header) +
           u"\" w:footer=\""_s + twips(page.footer) + u"\" w:gutter=\""_s + twips(page.gutter) + u"\"/>"_s;
    if (restart)
        out += u"<w:pgNumType w:start=\"1\"/>"_s;
    return out + u"</w:sectPr>"_s;
}

// Writes just the opening tag and its properties; parts() adds the closing tag after the blocks in
// between. The properties must be the first child of the element.
QString markupStart(const Markup& markup)
{
    QString out = u"<w:customXml"_s;
    if (!markup.uri.isEmpty())
        out += u" w:uri=\""_s + xmlEscaped(markup.uri) + u'"';
    out += u" w:element=\""_s + xmlEscaped(markup.element) + u"\">"_s;
    if (!markup.attributes.isEmpty()) {
        out += u"<w:customXmlPr>"_s;
        for (const auto& [name, value] : markup.attributes)
            out += u"<w:attr w:name=\""_s + xmlEscaped(name) + u"\" w:val=\""_s + xmlEscaped(value) + u"\"/>"_s;
        out += u"</w:customXmlPr>"_s;
    }
    return out;
}

// The id ties this mark to its bookmarkEnd() and must be unique in the document; the name appears
// only here.
QString bookmarkStart(int id, const QString& name)
{
    return u"<w:bookmarkStart w:id=\""_s + QString::number(id) + u"\" w:name=\""_s + xmlEscaped(name) + u"\"/>"_s;
}

QString bookmarkEnd(int id)
{
    return u"<w:bookmarkEnd w:id=\""_s + QString::number(id) + u"\"/>"_s;
}

// The two lists run in parallel: types.at(i) is the short type of relations.at(i), so a caller has
// to append to both together. Ids are written unescaped and must be plain names.
QString relationsPart(const QList<std::pair<QString, QString>>& relations, const QList<QString>& types)
{
    QString out = kHead + u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"_s;
    for (qsizetype i = 0; i < relations.size(); ++i)
        out += u"<Relationship Id=\""_s + relations.at(i).first + u"\" Type=\""_s + kRelationTypes + types.at(i) +
               u"\" Target=\""_s + xmlEscaped(relations.at(i).second) + u"\"/>"_s;
    return out + u"</Relationships>"_s;
}

QString customPropertiesPart(const QMap<QString, QString>& properties)
{
    QString out = kHead + u"<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          u"custom-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          u"docPropsVTypes\">"_s;
    // Property ids start at 2; the format id is the one every custom property has.
    int id = 2;
    // The map runs in key order, so the same properties get the same ids on each save: the first
    // 2, the second 3.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        out += u"<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\""_s + QString::number(id++) +
               u"\" name=\""_s + xmlEscaped(it.key()) + u"\"><vt:lpwstr>"_s + xmlEscaped(it.value()) +
               u"</vt:lpwstr></property>"_s;
    return out + u"</Properties>"_s;
}

// Used for both kinds of part, which differ only in their root element. Without paragraphs an
// empty one is written, as the part needs at least one block.
QString headerFooterPart(PartBuilder& builder, const QList<Paragraph>& paragraphs, bool header)
{
    QString out = kHead + (header ? u"<w:hdr"_s : u"<w:ftr"_s) + kPartNamespaces + u'>';
    if (paragraphs.isEmpty())
        out += u"<w:p/>"_s;
    for (const Paragraph& paragraph : paragraphs) {
        Paragraph plain = paragraph;
        // Pictures are taken out because the builder's relations go only into the relations of
        // document.xml. A header that referred to one would point to an id its own part doesn't
        // have. The copy is needed as the document is const.
        plain.runs.removeIf([](const Run& run) { return run.kind == Run::Kind::Picture; });
        out += builder.paragraph(plain);
    }
    return out + (header ? u"</w:hdr>"_s : u"</w:ftr>"_s);
}

} // namespace

// Makes text fit for element content and for attributes in double quotes. Apostrophes are left
// alone, so it must not be used inside attributes in single quotes.
QString xmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        switch (code) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        default:
            // Control characters other than tab, line feed and carriage return, and the two code
            // points at the end of the range, are not allowed in XML 1.0 even when escaped, so
            // they are dropped. One of them would make the whole part unreadable.
            if ((code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || code == 0xFFFE || code == 0xFFFF)
                break;
            out += c;
        }
    }
    return out;
}

// The steps depend on each other: body first, which fills the picture list and the builder's
// relations, then relations and custom parts, then the content types, and last the list itself. A
// new part needs its bytes, a relation and, unless a default for its extension fits, a content
// type.
QList<DocxWriter::Part> DocxWriter::parts(const WordDocument& document)
{
    QList<Part> media;
    int pictureNumber = 0;
    int drawingId = 0;
    PartBuilder builder(document, media, pictureNumber, drawingId);

    // Bookmarks open before their first block and close after their last.
    const QList<Bookmark> marks = document.bookmarks();
    QString body;
    QList<Part> headerFooterParts;
    for (int s = 0; s < document.sections().size(); ++s) {
        const Section& section = document.sections().at(s);
        const double textWidth = section.page.width - section.page.left - section.page.right;
        QHash<int, QStringList> before;
        QHash<int, QStringList> after;
        // The index in the whole document's list serves as bookmark id, so ids don't repeat from
        // one section to the next. Marks for a section without blocks are not written.
        for (int m = 0; m < marks.size(); ++m) {
            const Bookmark& mark = marks.at(m);
            if (mark.section != s || section.blocks.isEmpty())
                continue;
            // Ranges are held inside the section: with five blocks, 3 to 9 becomes 3 to 4, and a
            // last block before the first becomes the first. Each start therefore gets its end.
            const int first = qBound(0, mark.first, int(section.blocks.size()) - 1);
            const int last = qBound(first, mark.last, int(section.blocks.size()) - 1);
            before[first] << bookmarkStart(m, mark.name);
            after[last] << bookmarkEnd(m);
        }
        // Markup elements open before their first block and close after their last; one only ever closes on
        // top of the stack, so the part stays well-formed whatever ranges were given.
        QList<Markup> pending;
        // Kept in the document's order and taken from the front, so an element listed behind one
        // that starts later opens only after that one has opened.
        for (const Markup& markup : document.markups()) {
            if (markup.section == s && !section.blocks.isEmpty())
                pending << markup;
        }
        const int number = s + 1;
        bool restart = section.restartNumbering;
        // The last block of each element now open, innermost at the end.
        QList<int> open;
        for (int b = 0; b < section.blocks.size(); ++b) {
            // A start beyond the section is held to its last block, so that element still opens
            // there and encloses that block. Several elements may open before one block, the
            // earlier listed one outermost.
            while (!pending.isEmpty() && qMin(pending.first().first, int(section.blocks.size()) - 1) <= b) {
                const Markup markup = pending.takeFirst();
                body += markupStart(markup);
                open << markup.last;
            }
            const Block& block = section.blocks.at(b);
            // A section can be divided within itself. Its properties go into the last paragraph of
            // each such part, as the format stores a section's properties at its end.
            if (block.kind == Block::Kind::Paragraph && block.paragraph.endsSection) {
                body += builder.paragraph(
                    block.paragraph, sectionProperties(section, number, restart), before.value(b), after.value(b));
                // Page numbering restarts only in the first part; the later ones count on.
                restart = false;
            } else if (block.kind == Block::Kind::Paragraph) {
                body += builder.paragraph(block.paragraph, QString(), before.value(b), after.value(b));
            } else {
                // A table can't hold the marks among its properties, so they are written beside
                // it, on the same level.
                body += before.value(b).join(QString()) + builder.table(block.table, textWidth) +
                        after.value(b).join(QString());
            }
            // An outer element whose range ends sooner waits for the inner one: with ranges 0 to 2
            // and 1 to 4, the stack is 2, 4, nothing closes at block 2, and both close after block
            // 4. At the section's last block all that is still open is closed.
            while (!open.isEmpty() && (open.last() <= b || b + 1 == section.blocks.size())) {
                open.removeLast();
                body += u"</w:customXml>"_s;
            }
        }
        // A section followed by another needs a paragraph to carry its properties, so an empty one
        // is added. The last section's properties stand directly in the body, as its final
        // element.
        if (s + 1 < document.sections().size())
            body += u"<w:p><w:pPr>"_s + sectionProperties(section, number, restart) + u"</w:pPr></w:p>"_s;
        else
            body += sectionProperties(section, number, restart);
        headerFooterParts << Part{u"word/header"_s + QString::number(number) + u".xml"_s,
                                  headerFooterPart(builder, section.header, true).toUtf8()};
        headerFooterParts << Part{u"word/footer"_s + QString::number(number) + u".xml"_s,
                                  headerFooterPart(builder, section.footer, false).toUtf8()};
    }
    const QString documentPart =
        kHead + u"<w:document"_s + kPartNamespaces + u"><w:body>"_s + body + u"</w:body></w:document>"_s;

    // Grows in step with the types below; relationsPart() matches the two by position.
    QList<std::pair<QString, QString>> relations{{u"rIdStyles"_s, u"styles.xml"_s},
                                                 {u"rIdNumbering"_s, u"numbering.xml"_s},
                                                 {u"rIdSettings"_s, u"settings.xml"_s}};
    QList<QString> types{u"styles"_s, u"numbering"_s, u"settings"_s};
    // These ids and file names must agree with those in sectionProperties() and with the header
    // and footer parts made above.
    for (int s = 1; s <= document.sections().size(); ++s) {
        relations << std::make_pair(u"rIdHeader"_s + QString::number(s), u"header"_s + QString::number(s) + u".xml"_s);
        types << u"header"_s;
        relations << std::make_pair(u"rIdFooter"_s + QString::number(s), u"footer"_s + QString::number(s) + u".xml"_s);
        types << u"footer"_s;
    }
    for (const auto& relation : builder.m_relations) {
        relations << relation;
        types << u"image"_s;
    }
    // Each custom XML part has its properties part, without which word processors drop it when they save.
    QList<Part> customParts;
    for (qsizetype i = 0; i < document.customXmlParts().size(); ++i) {
        const QString number = QString::number(i + 1);
        // The target is relative to the word folder, so it first goes up one level.
        relations << std::make_pair(u"rIdCustomXml"_s + number, u"../customXml/item"_s + number + u".xml"_s);
        types << u"customXml"_s;
        // The bytes are passed on as they are, without a declaration or escaping being added.
        customParts << Part{u"customXml/item"_s + number + u".xml"_s, document.customXmlParts().at(i)};
        // A version 5 UUID is computed from the namespace and the name, so part 1 gets the same id
        // on each save, while the numbers keep the ids within one document apart.
        const QString itemId = QUuid::createUuidV5(kCustomXmlIds, number).toString(QUuid::WithBraces).toUpper();
        customParts << Part{u"customXml/itemProps"_s + number + u".xml"_s,
                            (kHead + u"<ds:datastoreItem ds:itemID=\""_s + itemId +
                             u"\" xmlns:ds=\"http://schemas.openxmlformats.org/officeDocument/2006/customXml\">"
                             u"<ds:schemaRefs/></ds:datastoreItem>"_s)
                                .toUtf8()};
        // The item has relations of its own that lead to its properties part; here the target is
        // relative to the customXml folder.
        customParts << Part{
            u"customXml/_rels/item"_s + number + u".xml.rels"_s,
            relationsPart({{u"rId1"_s, u"itemProps"_s + number + u".xml"_s}}, {u"customXmlProps"_s}).toUtf8()};
    }

    QString contentTypes = kHead +
                           u"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
                           "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"_s;
    // An extension may be declared only once, so ten PNG pictures give a single entry.
    QStringList extensions;
    for (const Part& part : media) {
        const QString extension = part.first.section(u'.', -1);
        if (!extensions.contains(extension)) {
            extensions << extension;
            contentTypes += u"<Default Extension=\""_s + extension + u"\" ContentType=\""_s +
                            pictureContentType(extension) + u"\"/>"_s;
        }
    }
    const QString wordml = u"application/vnd.openxmlformats-officedocument.wordprocessingml."_s;
    contentTypes += u"<Override PartName=\"/word/document.xml\" ContentType=\""_s + wordml +
                    u"document.main+xml\"/><Override PartName=\"/word/styles.xml\" ContentType=\""_s + wordml +
                    u"styles+xml\"/><Override PartName=\"/word/numbering.xml\" ContentType=\""_s + wordml +
                    u"numbering+xml\"/><Override PartName=\"/word/settings.xml\" ContentType=\""_s + wordml +
                    u"settings+xml\"/>"_s;
    // Only the properties parts need an entry of their own; the items are covered by the default
    // for "xml".
    for (qsizetype i = 1; i <= document.customXmlParts().size(); ++i)
        contentTypes += u"<Override PartName=\"/customXml/itemProps"_s + QString::number(i) +
                        u".xml\" ContentType=\""_s + kCustomXmlProperties + u"\"/>"_s;
    for (int s = 1; s <= document.sections().size(); ++s) {
        contentTypes += u"<Override PartName=\"/word/header"_s + QString::number(s) + u".xml\" ContentType=\""_s +
                        wordml + u"header+xml\"/>"_s;
        contentTypes += u"<Override PartName=\"/word/footer"_s + QString::number(s) + u".xml\" ContentType=\""_s +
                        wordml + u"footer+xml\"/>"_s;
    }
    QList<std::pair<QString, QString>> packageRelations{{u"rIdDocument"_s, u"word/document.xml"_s}};
    QList<QString> packageTypes{u"officeDocument"_s};
    // The content type, the relation and, further down, the part itself depend on the same
    // condition, so that none of them appears without the others.
    if (!document.customProperties().isEmpty()) {
        contentTypes += u"<Override PartName=\"/docProps/custom.xml\" ContentType=\""_s + kCustomProperties + u"\"/>"_s;
        packageRelations << std::make_pair(u"rIdCustomProperties"_s, u"docProps/custom.xml"_s);
        packageTypes << u"custom-properties"_s;
    }
    contentTypes += u"</Types>"_s;

    QList<Part> parts;
    parts << Part{u"[Content_Types].xml"_s, contentTypes.toUtf8()};
    parts << Part{u"_rels/.rels"_s, relationsPart(packageRelations, packageTypes).toUtf8()};
    if (!document.customProperties().isEmpty())
        parts << Part{u"docProps/custom.xml"_s, customPropertiesPart(document.customProperties()).toUtf8()};
    parts << Part{u"word/document.xml"_s, documentPart.toUtf8()};
    parts << Part{u"word/_rels/document.xml.rels"_s, relationsPart(relations, types).toUtf8()};
    parts << Part{u"word/styles.xml"_s, stylesPart(document).toUtf8()};
    parts << Part{u"word/numbering.xml"_s, numberingPart(document).toUtf8()};
    parts << Part{u"word/settings.xml"_s,
                  (kHead + u"<w:settings xmlns:w=\""_s + kMain +
                   u"\"><w:defaultTabStop w:val=\"720\"/><w:compat/></w:settings>"_s)
                      .toUtf8()};
    // The content types and relations already name these, so leaving one out here would leave a
    // reference to a part that isn't there.
    parts << headerFooterParts << media << customParts;
    return parts;
}

// Returns nothing if the zip refuses an entry, and save() reports that as an error.
QByteArray DocxWriter::package(const WordDocument& document)
{
    sheet::io::ZipWriter zip;
    for (const Part& part : parts(document)) {
        // Pictures are compressed already.
        const bool picture = part.first.startsWith(u"word/media/"_s) && !part.first.endsWith(u".wmf"_s) &&
                             !part.first.endsWith(u".bmp"_s);
        if (!zip.add(part.first, part.second, !picture))
            return QByteArray();
    }
    return zip.finish();
}

// The same parts as in package(), but as elements of one XML file: XML parts are embedded as they
// are and pictures as Base64.
QByteArray DocxWriter::flatXml(const WordDocument& document)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\">";
    for (const Part& part : parts(document)) {
        // In this form each part states its content type in an attribute, so the list of types has
        // no place.
        if (part.first == u"[Content_Types].xml"_s)
            continue;
        const bool xml = part.first.endsWith(u".xml"_s) || part.first.endsWith(u".rels"_s);
        QString type;
        // The order of these tests matters: "customXml/_rels/item1.xml.rels" also starts with
        // "customXml/", and so does "customXml/itemProps1.xml", so the more specific cases come
        // first.
        if (part.first.endsWith(u".rels"_s))
            type = u"application/vnd.openxmlformats-package.relationships+xml"_s;
        else if (part.first.startsWith(u"customXml/itemProps"_s))
            type = kCustomXmlProperties;
        else if (part.first == u"docProps/custom.xml"_s)
            type = kCustomProperties;
        else if (part.first.startsWith(u"customXml/"_s))
            type = u"application/xml"_s;
        else if (xml) {
            // Derives the type from the file name: "word/header12.xml" gives "header12.xml", then
            // "header12", then "header", and so "wordprocessingml.header+xml". A new part under
            // word has to be named after its type for this to hold.
            const QString base =
                part.first.section(u'/', -1).section(u'.', 0, 0).remove(QRegularExpression(u"\\d+$"_s));
            // The main part is the exception, as its type is "document.main" while its file is
            // called "document".
            const QString kind = base == u"document"_s ? u"document.main"_s : base;
            type = u"application/vnd.openxmlformats-officedocument.wordprocessingml."_s + kind + u"+xml"_s;
        } else {
            type = pictureContentType(part.first.section(u'.', -1));
        }
        out +=
            "<pkg:part pkg:name=\"/" + xmlEscaped(part.first).toUtf8() + "\" pkg:contentType=\"" + type.toUtf8() + "\"";
        if (xml) {
            QByteArray content = part.second;
            // Custom XML parts may come with or without a declaration, so it is cut only if the
            // content begins with one. The 2 added below is the length of "?>".
            const qsizetype declarationEnd = content.startsWith("<?xml") ? content.indexOf("?>") : -1;
            if (declarationEnd >= 0)
                content.remove(0, declarationEnd + 2);
            out += "><pkg:xmlData>" + content.trimmed() + "</pkg:xmlData></pkg:part>";
        } else {
            out +=
                " pkg:compression=\"store\"><pkg:binaryData>" + part.second.toBase64() + "</pkg:binaryData></pkg:part>";
        }
    }
    return out + "</pkg:package>\n";
}

// Builds everything in memory before the file is touched, so a failure in packing leaves what is
// at the path as it was. The error pointer may be null on that way out.
bool DocxWriter::save(const WordDocument& document, const QString& path, QString* error, bool flat)
{
    const QByteArray bytes = flat ? flatXml(document) : package(document);
    if (bytes.isEmpty()) {
        if (error)
            *error = u"The document could not be packed"_s;
        return false;
    }
    return files::AtomicFile::save(path, bytes, error);
}

} // namespace platform::wordproc
