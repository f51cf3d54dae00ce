/*
 * Turns a recorded flow into the bytes of an RTF document. The body is built first, segment by
 * segment, by small functions that return pieces of markup and ask one shared Tables object for
 * font and colour numbers. Only then is the head written, because the tables must stand before the
 * text but are complete only after it. An explicit segment start becomes a page break or a new
 * section; other segments simply run on, which leaves their page breaks to the word processor.
 * Lengths go out unconverted, so the flow has to give them in twips, RTF's unit.
 */
#include "platform/print/RtfWriter.h"

#include "platform/print/FlowRecord.h"
#include "platform/print/HeaderPlacement.h"
#include "platform/print/TextMetrics.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::print {

namespace {

/** A table cell's inner margin left and right (the layout pads each side by 60). */
constexpr qint32 kCellMargin = 30;

/** Fonts and colours of the document, numbered as the tables at its head list them. */
class Tables
{
public:
    // Gives a font its number on first use, counting from 0, and the same number afterwards. Names
    // match without regard to case, so "Arial" and "ARIAL" share one entry, which keeps the
    // spelling met first.
    int font(const QString& name)
    {
        const QString key = name.toLower();
        const auto found = m_fontIndex.constFind(key);
        if (found != m_fontIndex.constEnd())
            return *found;
        const int index = int(m_fonts.size());
        m_fonts << name;
        m_fontIndex.insert(key, index);
        return index;
    }
    // Works like font(), but the size is read after the append, so the first colour gets 1 and
    // entry 0 stays free.
    int color(quint32 value)
    {
        const auto found = m_colorIndex.constFind(value);
        if (found != m_colorIndex.constEnd())
            return *found;
        m_colors << value;
        const int index = int(m_colors.size()); // colour 0 is the automatic colour
        m_colorIndex.insert(value, index);
        return index;
    }
    // Call this after everything that asks for a number: a font or colour added later would be
    // used in the text but missing from the tables.
    QByteArray head() const
    {
        QByteArray out = "{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            const QString name = m_fonts.at(i);
            const QString lower = name.toLower();
            // The family helps a reader that lacks the font to pick a similar one. The tests run
            // in order, and a name that matches none counts as sans serif.
            const char* family =
                lower.contains(u"courier"_s) || lower.contains(u"mono"_s)                                  ? "\\fmodern"
                : lower.contains(u"times"_s) || lower.contains(u"serif"_s) || lower.contains(u"georgia"_s) ? "\\froman"
                                                                                                           : "\\fswiss";
            out += "{\\f" + QByteArray::number(i) + family + "\\fcharset0 " + escapeAscii(name) + ";}";
        }
        // The lone semicolon is the empty entry 0; without it the numbers given out by color()
        // would all be off by one.
        out += "}\r\n{\\colortbl;";
        for (quint32 value : m_colors) {
            // Red is the lowest byte and blue the third: 0x0000FF gives red 255, green 0, blue 0.
            out += "\\red" + QByteArray::number(value & 0xFF) + "\\green" + QByteArray::number((value >> 8) & 0xFF) +
                   "\\blue" + QByteArray::number((value >> 16) & 0xFF) + ";";
        }
        out += "}\r\n";
        return out;
    }

    // For font and bookmark names, which get no Unicode escapes: a UTF-16 unit beyond ASCII
    // becomes "?", so the result has as many characters as the name, plus the backslashes.
    static QByteArray escapeAscii(const QString& text)
    {
        QByteArray out;
        for (QChar c : text) {
            if (c == u'\\' || c == u'{' || c == u'}')
                out += '\\';
            out += c.unicode() < 128 ? char(c.unicode()) : '?';
        }
        return out;
    }

private:
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<quint32> m_colors;
    QHash<quint32, int> m_colorIndex;
};

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

/** Text as RTF: control characters escaped, characters beyond ASCII as Unicode escapes, "\n" as a line break. */
QByteArray escape(const QString& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            // The space ends the control word and is not shown. Without it, a letter that follows
            // would be read as part of the word.
            out += "\\line ";
        } else if (u == u'\r') {
            // CR LF and a lone CR break the line once.
            if (i + 1 >= text.size() || text.at(i + 1) != u'\n')
                out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 32) {
            // The remaining control characters have no counterpart here and are dropped.
            continue;
        } else if (u < 128) {
            out += char(u);
        } else {
            out += "\\u" + number(qint16(u)) + "?";
        }
    }
    return out;
}

// Switches styles on but not off, so the callers open a group first and close it after the text.
// They also add the space that ends the last control word.
QByteArray runFormat(Tables& tables, const FontSpec& font, quint32 color)
{
    // \fs counts half points: size 10.5 becomes 21.
    QByteArray out = "\\f" + number(tables.font(font.name)) + "\\fs" + number(qint64(std::lround(font.size * 2)));
    if (font.bold)
        out += "\\b";
    if (font.italic)
        out += "\\i";
    if (font.underline)
        out += "\\ul";
    if (font.strikethrough)
        out += "\\strike";
    out += "\\cf" + number(tables.color(color));
    return out;
}

// An alignment holds two choices: the remainder by 3 is the horizontal one, and for table cells
// the quotient is the vertical one. For example, 7 gives remainder 1, centred, and quotient 2,
// centred vertically.
QByteArray alignment(qint32 align)
{
    switch (align % 3) {
    case 1:
        return "\\qc";
    case 2:
        return "\\qr";
    default:
        return "\\ql";
    }
}

/** A header or footer text: left, centre and right parts between "|"; "%d" a page number, "%%" a percent sign. */
QByteArray headerText(
    Tables& tables, const QString& text, const FontSpec& font, const FlowSection& section, const QByteArray& rule)
{
    const QStringList parts = text.split(u'|');
    const qint32 width = section.width - section.marginLeft - section.marginRight;
    // The paragraph starts at the left margin, with a centred stop halfway across the text width
    // and a right-aligned stop at its end, so one tab between parts puts each in place. With a
    // text width of 9638 the stops are at 4819 and 9638.
    QByteArray out = "\\pard\\plain" + rule + "\\tqc\\tx" + number(width / 2) + "\\tqr\\tx" + number(width) + "{" +
                     runFormat(tables, font, 0) + " ";
    // Parts after the third have no tab stop and are left out.
    for (qsizetype p = 0; p < qMin<qsizetype>(parts.size(), 3); ++p) {
        if (p > 0)
            out += "\\tab ";
        const QString& part = parts.at(p);
        QString plain;
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (part.at(i) == u'%' && i + 1 < part.size()) {
                const QChar next = part.at(i + 1);
                if (next == u'd' || next == u'D') {
                    // The text collected so far goes out before the field, or it would land behind
                    // the page number. The 1 is only the field's stored result, shown until the
                    // reader works out the real page.
                    out += escape(plain) + "{\\field{\\*\\fldinst PAGE }{\\fldrslt 1}}";
                    plain.clear();
                    ++i;
                    continue;
                }
                if (next == u'%') {
                    plain += u'%';
                    ++i;
                    continue;
                }
            }
            // A "%" that starts neither "%d" nor "%%", or that ends the part, stays as it is.
            plain += part.at(i);
        }
        out += escape(plain);
    }
    return out + "}";
}

/** A section's set-up; a page number to restart from, or 0 to count on. */
QByteArray sectionFormat(Tables& tables, const FlowSection& section, qint32 restartNumber)
{
    QByteArray out = "\\sectd\\sbkpage\\pgwsxn" + number(section.width) + "\\pghsxn" + number(section.height);
    if (section.width > section.height)
        out += "\\lndscpsxn";
    // Header and footer stand where the pages put them.
    const HeaderPlacement placed = HeaderPlacement::of(
        section, TextMetrics::of(section.headerFont).lineHeight(), TextMetrics::of(section.footerFont).lineHeight());
    // RTF measures \headery from the top edge of the paper but \footery from the bottom edge,
    // hence the subtraction from the height.
    out += "\\marglsxn" + number(section.marginLeft) + "\\margrsxn" + number(section.marginRight) + "\\margtsxn" +
           number(section.marginTop) + "\\margbsxn" + number(section.marginBottom) + "\\headery" +
           number(placed.headerTop) + "\\footery" + number(section.height - placed.footerBottom);
    if (restartNumber != 0)
        out += "\\pgnstarts" + number(restartNumber) + "\\pgnrestart";
    out += "\r\n";
    // A rule alone is enough to write a header: bit 2 of the page border draws a line below the
    // header, bit 1 one above the footer. The line is a border of the paragraph, so an empty text
    // still needs its paragraph.
    if (!section.header.isEmpty() || (section.pageBorder & 2)) {
        const QByteArray rule = section.pageBorder & 2 ? "\\brdrb\\brdrs\\brdrw10\\brsp40" : "";
        out += "{\\header " + headerText(tables, section.header, section.headerFont, section, rule) + "\\par}\r\n";
    }
    if (!section.footer.isEmpty() || (section.pageBorder & 1)) {
        const QByteArray rule = section.pageBorder & 1 ? "\\brdrt\\brdrs\\brdrw10\\brsp40" : "";
        out += "{\\footer " + headerText(tables, section.footer, section.footerFont, section, rule) + "\\par}\r\n";
    }
    return out;
}

QByteArray paragraph(Tables& tables, const FlowParagraph& p)
{
    // \pard and \plain clear what the previous paragraph set, so the values below need writing
    // only where they differ from the defaults.
    QByteArray out = "\\pard\\plain" + alignment(p.align);
    if (p.leftIndent)
        out += "\\li" + number(p.leftIndent);
    if (p.rightIndent)
        out += "\\ri" + number(p.rightIndent);
    if (p.firstIndent)
        out += "\\fi" + number(p.firstIndent);
    if (p.spaceBefore)
        out += "\\sb" + number(p.spaceBefore);
    if (p.spaceAfter)
        out += "\\sa" + number(p.spaceAfter);
    // Line spacing is a percentage, and with \slmult1 a value of 240 means single spacing: 150
    // becomes 240 * 150 / 100 = 360. Zero or less falls back to the default.
    if (p.lineSpacing != 100 && p.lineSpacing > 0)
        out += "\\sl" + number(240 * p.lineSpacing / 100) + "\\slmult1";
    if (p.keepWithNext)
        out += "\\keepn";
    out += " ";
    // Each run is a group of its own, so its font and styles end with it.
    for (const FlowRun& run : p.runs)
        out += "{" + runFormat(tables, run.font, run.color) + " " + escape(run.text) + "}";
    return out + "\\par\r\n";
}

// One side of a cell's border, or nothing for a width of 0 or less. Other widths are held between
// 10 and 75, so 1 is drawn as 10; the colour is its number in the colour table, not its value.
QByteArray border(const char* side, qint32 width, int color)
{
    if (width <= 0)
        return {};
    return QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + number(qBound(10, width, 75)) + "\\brdrcf" +
           number(color);
}

/** A cell's text that reads as an amount: a digit, and no letter. */
bool isAmount(const QString& text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter())
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

QByteArray table(Tables& tables, const FlowTable& t, const FlowSection& section)
{
    QByteArray out;
    const int borderColor = tables.color(t.borderColor);
    // A row wider than the text from its left edge is narrowed to end at the right margin, its columns alike.
    const qint32 left = qMax(t.left, 0);
    // At least 1, so that the scale below stays above zero even when margins and indent use up the
    // page.
    const qint32 room = qMax(section.width - section.marginLeft - section.marginRight - left, 1);
    // The widest row sets one scale for the whole table, which keeps the columns of different rows
    // in line. Cells without a width count as 1 here and in the loop below, so both sums agree.
    qint64 widest = 0;
    for (const QList<FlowTableCell>& row : t.rows) {
        qint64 width = 0;
        for (const FlowTableCell& cell : row)
            width += qMax(cell.width, 1);
        widest = qMax(widest, width);
    }
    // Tables are narrowed but not widened: a widest row of 12000 in a room of 9000 gives 0.75,
    // while one of 6000 keeps 1.0.
    const double scale = widest > room ? double(room) / double(widest) : 1.0;
    for (const QList<FlowTableCell>& row : t.rows) {
        // The cells' inner margins are narrower than the padding the layout left: a word processor that measures a
        // text a little wider than the layout did still keeps it on one line.
        out += "\\trowd\\trgaph" + number(kCellMargin) + "\\trleft" + number(left);
        qint64 sum = 0;
        qint32 right = left;
        // RTF wants the definitions of a row's cells, ending in their right edges, before the
        // contents of the first cell, hence two passes over the row.
        for (const FlowTableCell& cell : row) {
            if (cell.mergedWithAbove)
                out += "\\clvmrg";
            else if (cell.startsRowSpan)
                out += "\\clvmgf";
            const qint32 vertical = cell.align / 3;
            out += vertical == 2 ? "\\clvertalc" : vertical == 1 ? "\\clvertalb" : "\\clvertalt";
            out += border("t", cell.borderTop, borderColor) + border("l", cell.borderLeft, borderColor) +
                   border("b", cell.borderBottom, borderColor) + border("r", cell.borderRight, borderColor);
            // A back colour of 0 means no fill.
            if (cell.backColor)
                out += "\\clcbpat" + number(tables.color(cell.backColor));
            sum += qMax(cell.width, 1);
            // Edges come from the running sum, so rounding does not build up: at scale 0.75,
            // widths 4000 and 8000 end at 3000 and 9000 from the left edge. Each edge lies at
            // least 1 beyond the last, because \cellx positions have to rise.
            right = qMax(right + 1, left + qint32(std::floor(double(sum) * scale)));
            out += "\\cellx" + number(right);
        }
        out += "\r\n";
        for (const FlowTableCell& cell : row) {
            // An amount stands on one line: a space inside it ("9 295 €") is no place to break.
            const QString text = isAmount(cell.text) ? QString(cell.text).replace(u' ', QChar(0x00A0)) : cell.text;
            // A cell merged with the one above loses its text but still writes its \cell, since
            // the row needs one for each \cellx.
            out += "\\pard\\plain\\intbl" + alignment(cell.align) + "{" + runFormat(tables, cell.font, cell.color) +
                   " " + (cell.mergedWithAbove ? QByteArray() : escape(text)) + "}\\cell\r\n";
        }
        out += "\\row\r\n";
    }
    // Leaves the table's paragraph state, so that what follows is not taken for cell text.
    return out + "\\pard\\plain\r\n";
}

// Marks a point, not a stretch of text: start and end stand side by side. The name is escaped as
// in contentsLine, so that the page references there find it.
QByteArray bookmark(const QString& name)
{
    const QByteArray safe = Tables::escapeAscii(name);
    return "{\\*\\bkmkstart " + safe + "}{\\*\\bkmkend " + safe + "}\r\n";
}

/** Number and title on tab stops, a right tab with a dotted leader, and the bookmark's page as a field. */
QByteArray contentsLine(Tables& tables, const FlowContentsLine& line)
{
    // The number hangs in front of the title. With left 200 and number width 600, the paragraph is
    // indented to 800 and its first line pulled back by 600, so the number starts at 200 and the
    // tab brings the title to 800.
    const qint32 textLeft = line.left + (line.number.isEmpty() ? 0 : line.numberWidth);
    QByteArray out = "\\pard\\plain\\ql\\li" + number(textLeft);
    if (!line.number.isEmpty())
        out += "\\fi" + number(-line.numberWidth);
    out += "\\tx" + number(textLeft) + "\\tqr\\tldot\\tx" + number(line.right) + " {" +
           runFormat(tables, line.font, line.color) + " ";
    if (!line.number.isEmpty())
        out += escape(line.number) + "\\tab ";
    out += escape(line.title) + "\\tab ";
    // Without a bookmark the recorded page is plain text. With one, it is the result shown until
    // the field is updated. The field's own \h switch needs its backslash escaped in RTF, which
    // makes four in the source.
    if (line.bookmark.isEmpty())
        out += escape(line.page);
    else
        out += "{\\field{\\*\\fldinst PAGEREF " + Tables::escapeAscii(line.bookmark) + " \\\\h }{\\fldrslt " +
               escape(line.page) + "}}";
    return out + "}\\par\r\n";
}

QByteArray picture(const FlowPicture& p)
{
    // \picw and \pich give the size in pixels, the two goal values the size on the page.
    QByteArray out = "\\pard\\plain\\qc{\\pict\\pngblip\\picw" + number(p.pixelWidth) + "\\pich" +
                     number(p.pixelHeight) + "\\picwgoal" + number(p.width) + "\\pichgoal" + number(p.height) + "\r\n";
    const QByteArray hex = p.png.toHex();
    // Breaks the hex digits into lines of 128, which is 64 bytes of the PNG; readers skip line
    // ends inside picture data.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + "\r\n";
    return out + "}\\par\r\n";
}

} // namespace

QByteArray RtfWriter::write(const FlowRecord& flow, qint32 firstPageNumber)
{
    Tables tables;
    // Taken before any text so that Arial is font 0, the default that \deff0 names, and black is
    // colour 1.
    tables.font(u"Arial"_s);
    tables.color(0);
    QByteArray body;
    const QList<FlowSegment>& segments = flow.segments();
    // An empty flow still gets a valid document, with the page set-up of a default section.
    const FlowSection first = segments.isEmpty() ? FlowSection() : segments.first().section;
    FlowSection current = first;
    for (qsizetype s = 0; s < segments.size(); ++s) {
        const FlowSegment& segment = segments.at(s);
        if (s == 0) {
            body += sectionFormat(tables, segment.section, firstPageNumber != 1 ? firstPageNumber : 0);
        } else if (segment.explicitStart) {
            // The same set-up needs only a page break; a different one needs a new section,
            // because size, margins, header and footer belong to sections.
            if (segment.section == current) {
                body += "\\pard\\plain\\page\r\n";
            } else {
                // Pages moved in front of others (the contents before the body) break the count: a section after
                // them counts on from the number its first page has in print.
                const bool renumbered = segment.number != segments.at(s - 1).number + 1;
                // Segment numbers count from 1, so the first page's number is added less 1:
                // segment 3 in a print that starts at 5 restarts at 7. 0 lets the count run on.
                body += "\\sect\r\n" +
                        sectionFormat(tables, segment.section, renumbered ? segment.number + firstPageNumber - 1 : 0);
                current = segment.section;
            }
        }
        for (const FlowItem& item : segment.items) {
            switch (item.kind) {
            case FlowItem::Paragraph:
                body += paragraph(tables, item.paragraph);
                break;
            case FlowItem::Table:
                // Takes the section last written, not the segment's own, because that one sets the
                // margins the table really stands between.
                body += table(tables, item.table, current);
                break;
            case FlowItem::Bookmark:
                // For a bookmark item, the rtf field holds its name.
                body += bookmark(item.rtf);
                break;
            case FlowItem::ContentsLine:
                body += contentsLine(tables, item.contentsLine);
                break;
            case FlowItem::Picture:
                body += picture(item.picture);
                break;
            case FlowItem::Rtf:
                // Goes in unescaped, so a fragment has to balance its braces; a surplus closing
                // one would end the document early.
                body += item.rtf.toUtf8();
                body += "\r\n";
                break;
            }
        }
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n";
    out += tables.head();
    // The first section's set-up again, as the document's default, in the document-wide control
    // words.
    out += "\\paperw" + number(first.width) + "\\paperh" + number(first.height) + "\\margl" + number(first.marginLeft) +
           "\\margr" + number(first.marginRight) + "\\margt" + number(first.marginTop) + "\\margb" +
           number(first.marginBottom);
    if (first.width > first.height)
        out += "\\landscape";
    if (firstPageNumber != 1)
        out += "\\pgnstart" + number(firstPageNumber);
    out += "\r\n" + body + "}\r\n";
    return out;
}

} // namespace platform::print
