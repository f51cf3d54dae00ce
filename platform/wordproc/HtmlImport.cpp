/*
 * Turns an HTML fragment into the blocks of a word-processing document, letting Qt's text document
 * do the parsing. The HTML is cleaned, its spaced paragraphs are numbered, and the result is
 * loaded into a document that fetches no resources. An importer then walks the frames of that
 * document and builds paragraphs, runs, pictures and tables, looking up each numbered paragraph's
 * spacing in a list filled before parsing. Lists are registered in the target document along the
 * way, so an import changes it as well as returning blocks. Lengths come out in points, with a
 * pixel taken as 0.75 point.
 */
#include "platform/wordproc/HtmlImport.h"

#include "platform/wordproc/WordDocument.h"

#include "platform/htmledit/TopicMarkup.h"
#include "platform/wmf/Metafile.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImageReader>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextList>
#include <QtGui/QTextTable>

#include <optional>

using namespace Qt::StringLiterals;

namespace platform::wordproc {

namespace {

// Six upper-case hex digits without the leading #, so pure red gives FF0000; any transparency is
// dropped.
QString colorText(const QColor& color)
{
    return color.name(QColor::HexRgb).mid(1).toUpper();
}

/** Spacing that a block's style asks for: margins above and below, line height. */
struct BlockSpacing
{
    // Set by margins alone. A style with just a line height leaves this false, so callers have to
    // test lineHeight as well.
    bool spacingSet = false;
    // Both margins are in points.
    double before = 0;
    double after = 0;
    // Percent of a single line, so 150 means one and a half; 0 means the style sets none.
    int lineHeight = 0;
};

/** A CSS length in points: pt, px, in, cm, mm or a bare 0; false for anything else. */
bool cssPoints(const QString& value, double& points)
{
    // The pattern is anchored at both ends, so auto, calc() or a relative unit such as em is
    // refused as a whole instead of being read as a bare number.
    static const QRegularExpression length(u"^(-?[0-9]*\\.?[0-9]+)(pt|px|in|cm|mm)?$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = length.match(value.trimmed());
    if (!match.hasMatch())
        return false;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2).toLower();
    // A number without a unit is accepted just for zero: 0 passes, 12 does not.
    if (unit.isEmpty() && number != 0)
        return false;
    // Pixels count as 96 to the inch, so 10px becomes 7.5 points. The output is written on success
    // alone, which lets callers keep their earlier value on failure.
    points = unit == u"px"   ? number * 0.75
             : unit == u"in" ? number * 72
             : unit == u"cm" ? number * 72 / 2.54
             : unit == u"mm" ? number * 72 / 25.4
                             : number;
    return true;
}

/** The spacing of a style attribute's declarations; nothing set when it has none. */
BlockSpacing spacingOf(const QString& style)
{
    BlockSpacing spacing;
    // Declarations apply in order, so a later margin-top overrides the top that an earlier margin
    // shorthand gave, and the other way round.
    for (const QString& declaration : style.split(u';')) {
        const QString name = declaration.section(u':', 0, 0).trimmed().toLower();
        const QString value = declaration.section(u':', 1).trimmed();
        if (name == u"margin") {
            const QStringList values = value.split(u' ', Qt::SkipEmptyParts);
            double top = 0;
            double bottom = 0;
            // With three or four values the third is the bottom margin; with one or two the first
            // serves for both. So "0 5px 10px" gives 0 above and 7.5 points below, while "6pt 0"
            // gives 6 for both. If either length cannot be read, the whole declaration is skipped.
            if (values.isEmpty() || !cssPoints(values.first(), top) ||
                !cssPoints(values.size() > 2 ? values.at(2) : values.first(), bottom))
                continue;
            spacing.spacingSet = true;
            spacing.before = top;
            spacing.after = bottom;
        } else if (name == u"margin-top" || name == u"margin-bottom") {
            double points = 0;
            if (!cssPoints(value, points))
                continue;
            spacing.spacingSet = true;
            (name == u"margin-top" ? spacing.before : spacing.after) = points;
        } else if (name == u"line-height") {
            bool ok = false;
            if (value.endsWith(u'%')) {
                const double percent = value.chopped(1).toDouble(&ok);
                if (ok && percent > 0)
                    spacing.lineHeight = qRound(percent);
            } else {
                const double lines = value.toDouble(&ok);
                if (ok && lines > 0)
                    spacing.lineHeight = qRound(lines * 100);
            }
        }
    }
    return spacing;
}

/**
 * The text document keeps no paragraph's own margins apart from its defaults: each paragraph tag whose style sets
 * spacing is numbered through the block state the text document keeps, and its spacing listed under that number.
 */
QString numberSpacedBlocks(const QString& html, QList<BlockSpacing>& spacings)
{
    // At least one blank must follow the tag name, so a tag without attributes is passed over, and
    // so are longer names such as pre.
    static const QRegularExpression tag(u"<(p|h[1-6])(\\s[^>]*)>"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression style(u"\\bstyle\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    // Tags that ask for no spacing are skipped without moving "at", so their text is copied
    // unchanged with the next rewritten tag or with the tail at the end.
    for (auto tags = tag.globalMatch(html); tags.hasNext();) {
        const QRegularExpressionMatch found = tags.next();
        QString attributes = found.captured(2);
        const QRegularExpressionMatch declared = style.match(attributes);
        if (!declared.hasMatch())
            continue;
        // Just one of the two groups can have matched, the double-quoted or the single-quoted
        // value, so joining them yields whichever is there.
        const QString declarations = declared.captured(2) + declared.captured(3);
        const BlockSpacing spacing = spacingOf(declarations);
        if (!spacing.spacingSet && spacing.lineHeight == 0)
            continue;
        // The number is the index the spacing is about to get, so it must be taken before the
        // append below. The first spaced tag, say style='margin-top:10px', becomes
        // style="margin-top:10px; -qt-user-state: 0". Double quotes inside the value are removed
        // because they would end the new attribute early.
        attributes.replace(declared.capturedStart(),
                           declared.capturedLength(),
                           u"style=\""_s + QString(declarations).remove(u'"') + u"; -qt-user-state: "_s +
                               QString::number(spacings.size()) + u'"');
        spacings << spacing;
        out += QStringView(html).mid(at, found.capturedStart() - at);
        out += u'<' + found.captured(1) + attributes + u'>';
        at = found.capturedEnd();
    }
    return out + QStringView(html).mid(at);
}

/**
 * The text document of an import loads nothing: no picture, background or style sheet that the HTML names is
 * read, since its pictures come from the given ones alone and everything else may point anywhere.
 */
class ClosedTextDocument : public QTextDocument
{
public:
    ClosedTextDocument()
    {
        // When loadResource returns nothing, Qt goes on to ask a resource provider, and a document
        // without its own uses the application-wide default. Setting an empty one here closes that
        // second way.
        setResourceProvider([](const QUrl&) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// Walks one parsed text document and converts it. It holds references to the options and spacings
// and uses the document's list objects as keys, so all of these must outlive it.
class Importer
{
public:
    Importer(WordDocument& document, const HtmlImport::Options& options, const QList<BlockSpacing>& spacings)
        : m_document(document), m_options(options), m_spacings(spacings)
    {
        // File names are matched without regard to case: the keys are lowered here and addPicture
        // lowers the name it looks up. Of keys that differ in case alone, the last one inserted
        // wins.
        for (auto it = options.pictures.cbegin(); it != options.pictures.cend(); ++it)
            m_pictures.insert(it.key().toLower(), it.value());
    }

    // Converts a frame's content in reading order. A table becomes one block, while another kind
    // of child frame is walked recursively and its blocks join the outer list, so that frame
    // leaves no trace of its own.
    QList<Block> frame(QTextFrame* frame)
    {
        QList<Block> out;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    out << Block::of(this->table(table));
                else
                    out << this->frame(child);
            } else if (it.currentBlock().isValid()) {
                out << Block::of(paragraph(it.currentBlock(), true));
            }
        }
        return out;
    }

private:
    // Builds one paragraph: first the block's own properties, then a run for each fragment, and
    // the trimming last, when all runs are in place. Blocks directly in a table cell pass styled
    // as false and so do not get the paragraph style from the options.
    Paragraph paragraph(const QTextBlock& block, bool styled)
    {
        Paragraph paragraph;
        const QTextBlockFormat format = block.blockFormat();
        const int heading = format.headingLevel();
        // The offset moves headings down the outline and 5 is the deepest style used: with an
        // offset of 1, level 2 becomes Heading3 and level 5 stays Heading5.
        if (heading >= 1 && heading <= 5)
            paragraph.style = u"Heading"_s + QString::number(qMin(5, heading + m_options.headingOffset));
        else if (styled)
            paragraph.style = m_options.paragraphStyle;
        // Alignment is recorded when the block states one; otherwise alignSet keeps its default.
        // The mask removes vertical flags before the horizontal ones are tested.
        if (format.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
            paragraph.alignSet = true;
            paragraph.align = align & Qt::AlignHCenter   ? Paragraph::Align::Center
                              : align & Qt::AlignRight   ? Paragraph::Align::Right
                              : align & Qt::AlignJustify ? Paragraph::Align::Justify
                                                         : Paragraph::Align::Left;
        }
        if (QTextList* list = block.textList()) {
            // All items of one list share a QTextList, so they must share one number too. A
            // missing key reads as 0, which marks a list not met yet; the reference stores the new
            // number straight into the map.
            int& number = m_lists[list];
            if (number == 0) {
                const QTextListFormat::Style style = list->format().style();
                // Passes false for the three bullet shapes and true for every other list style.
                number =
                    m_document.addList(style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle &&
                                       style != QTextListFormat::ListSquare);
            }
            paragraph.list = number;
            // Qt counts a list's indent from 1 and the level here counts from 0. Deeper nesting
            // than level 8 is held at 8.
            paragraph.listLevel = qBound(0, list->format().indent() - 1, 8);
        } else if (format.indent() > 0 || format.leftMargin() > 0) {
            // Block indents are 36 points a step; margins (indented quotations) are pixels.
            paragraph.indentLeft = 36 * format.indent() + format.leftMargin() * 0.75;
        }
        // Qt reports -1 for a block without a state, so blocks that were not numbered fall out
        // here, as does a number beyond the list.
        if (block.userState() >= 0 && block.userState() < m_spacings.size()) {
            const BlockSpacing& spacing = m_spacings.at(block.userState());
            paragraph.spacingSet = spacing.spacingSet;
            paragraph.spaceBefore = spacing.before;
            paragraph.spaceAfter = spacing.after;
            paragraph.lineHeight = spacing.lineHeight;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat charFormat = fragment.charFormat();
            if (charFormat.isImageFormat()) {
                addPicture(paragraph, charFormat.toImageFormat());
                continue;
            }
            // The run starts with the complete look of the fragment; leaveToHeading then takes
            // away what the heading's style already supplies, so it has to come second.
            RunFormat run = runFormat(charFormat);
            if (heading >= 1 && heading <= 5 && m_options.headingLook)
                leaveToHeading(run, charFormat, block.charFormat());
            addText(paragraph, fragment.text(), run);
        }
        trimEdges(paragraph);
        return paragraph;
    }

    /** A heading's own weight and size come from its style, not from each run. */
    static void leaveToHeading(RunFormat& run, const QTextCharFormat& format, const QTextCharFormat& heading)
    {
        // Compared with the block's own character format, so text in a weight different from the
        // rest of the heading keeps its setting.
        if (format.fontWeight() == heading.fontWeight())
            run.bold = false;
        // An explicit point or pixel size is kept. A size that is merely the heading tag's own
        // adjustment is reset to 0, which stands for no size of the run's own.
        const int size = format.intProperty(QTextFormat::FontSizeAdjustment);
        if (!format.hasProperty(QTextFormat::FontPointSize) && !format.hasProperty(QTextFormat::FontPixelSize) &&
            size == heading.intProperty(QTextFormat::FontSizeAdjustment))
            run.size = 0;
    }

    /** Blanks at a paragraph's edges show nothing (the white space between tags lands there). */
    static void trimEdges(Paragraph& paragraph)
    {
        // Works inwards from the end until a run has text left, dropping runs that become empty. A
        // tab, line break or picture stops it, and non-breaking spaces stay. A paragraph of blanks
        // alone ends up with no runs, which is how blocks() recognises an empty one.
        while (!paragraph.runs.isEmpty() && paragraph.runs.last().kind == Run::Kind::Text) {
            QString& text = paragraph.runs.last().text;
            while (text.endsWith(u' '))
                text.chop(1);
            if (!text.isEmpty())
                break;
            paragraph.runs.removeLast();
        }
        while (!paragraph.runs.isEmpty() && paragraph.runs.first().kind == Run::Kind::Text) {
            QString& text = paragraph.runs.first().text;
            qsizetype blanks = 0;
            while (blanks < text.size() && text.at(blanks) == u' ')
                ++blanks;
            text.remove(0, blanks);
            if (!text.isEmpty())
                break;
            paragraph.runs.removeFirst();
        }
    }

    RunFormat runFormat(const QTextCharFormat& format)
    {
        RunFormat run;
        // Weights from 600 upwards count as bold, since a run can just be bold or not.
        run.bold = format.fontWeight() >= QFont::DemiBold;
        run.italic = format.fontItalic();
        run.underline = format.fontUnderline();
        run.strike = format.fontStrikeOut();
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            run.vertical = 1;
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            run.vertical = -1;
        // Just the first family of a fallback list is carried over.
        if (format.hasProperty(QTextFormat::FontFamilies)) {
            const QStringList families = format.fontFamilies().toStringList();
            if (!families.isEmpty())
                run.font = families.first();
        }
        // The most exact statement of size wins: points, then pixels, then the relative step. A
        // step of 0 is HTML size 3, so it gives 12 points and a step of -1 gives 10. With none of
        // them the size keeps its default.
        if (format.hasProperty(QTextFormat::FontPointSize))
            run.size = format.fontPointSize();
        else if (format.hasProperty(QTextFormat::FontPixelSize))
            run.size = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
        else if (format.hasProperty(QTextFormat::FontSizeAdjustment))
            run.size = HtmlImport::fontSizePoints(format.intProperty(QTextFormat::FontSizeAdjustment) + 3);
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            run.color = colorText(format.foreground().color());
        if (format.isAnchor() && !format.anchorHref().isEmpty()) {
            // The text document underlines links and gives them the link colour: neither is the text's own.
            run.link = format.anchorHref();
            run.underline = false;
            if (run.color == linkColor())
                run.color.clear();
        }
        return run;
    }

    /** The colour the text document gives a link that sets none. */
    const QString& linkColor()
    {
        // The optional tells "not looked up yet" from an empty result, so the probe document is
        // parsed at most once per importer.
        if (m_linkColor)
            return *m_linkColor;
        // The colour is found by asking Qt itself: a minimal link is parsed and its foreground
        // read back, so the comparison in runFormat follows whatever Qt uses at run time.
        QTextDocument probe;
        probe.setHtml(u"<a href=\"x\">x</a>"_s);
        const QTextCharFormat format = probe.begin().begin().fragment().charFormat();
        m_linkColor =
            format.hasProperty(QTextFormat::ForegroundBrush) ? colorText(format.foreground().color()) : QString();
        return *m_linkColor;
    }

    // Splits a fragment at line breaks and tabs, which are runs of their own kind. The text
    // gathered so far is flushed before each of them to keep the order: "a", tab, "b" gives three
    // runs.
    static void addText(Paragraph& paragraph, const QString& text, const RunFormat& format)
    {
        QString pending;
        auto flush = [&] {
            if (!pending.isEmpty())
                paragraph.runs << Run::plain(pending, format);
            pending.clear();
        };
        for (const QChar c : text) {
            if (c == QChar::LineSeparator || c == u'\n') {
                flush();
                Run lineBreak;
                lineBreak.kind = Run::Kind::LineBreak;
                paragraph.runs << lineBreak;
            } else if (c == u'\t') {
                flush();
                Run tab;
                tab.kind = Run::Kind::Tab;
                paragraph.runs << tab;
            } else if (c == QChar::ObjectReplacementCharacter) {
                // This character marks the place of an embedded object and is not text; skipping
                // it does not split the run.
                continue;
            } else {
                pending += c;
            }
        }
        flush();
    }

    void addPicture(Paragraph& paragraph, const QTextImageFormat& format)
    {
        const QString source = format.name();
        // Backslashes are turned so that QFileInfo finds the last path part on any platform:
        // "Images\Plan.BMP" is looked up as plan.bmp.
        const QString file = QFileInfo(QString(source).replace(u'\\', u'/')).fileName().toLower();
        auto found = m_pictures.constFind(file);
        // The second try uses the name up to its first dot, so pictures may also be given without
        // an extension. A picture found neither way is left out of the paragraph.
        if (found == m_pictures.cend())
            found = m_pictures.constFind(file.section(u'.', 0, 0));
        if (found == m_pictures.cend())
            return;
        // A copy, so the resizing below does not touch the stored picture, which may appear again
        // at another size.
        Picture picture = *found;
        // The HTML's size counts when both sides are given. Otherwise the picture's preset size is
        // used, and failing that the size is read from its bytes.
        if (format.width() > 0 && format.height() > 0)
            picture.size = QSizeF(format.width() * 0.75, format.height() * 0.75);
        else if (!picture.size.isValid() || picture.size.isEmpty())
            picture.size = HtmlImport::pictureSize(picture.bytes, picture.extension);
        // Both sides shrink by the same factor, which keeps the proportions: 600 by 300 points in
        // a text width of 450 becomes 450 by 225.
        if (picture.size.width() > m_options.textWidth)
            picture.size = picture.size * (m_options.textWidth / picture.size.width());
        paragraph.runs << Run::image(picture);
    }

    // Converts the column widths first, then the cells row by row, and fits the columns last
    // because that step measures the finished runs.
    Table table(QTextTable* source)
    {
        Table table;
        table.style = m_options.tableStyle;
        const QTextTableFormat format = source->format();
        // Without a table style nothing else would supply lines, so borders are then turned on
        // even if the HTML asks for none.
        table.borders = format.border() > 0 || m_options.tableStyle.isEmpty();
        const QList<QTextLength> widths = format.columnWidthConstraints();
        double fixed = 0;
        int percentages = 0;
        for (const QTextLength& width : widths) {
            if (width.type() == QTextLength::FixedLength)
                fixed += width.rawValue() * 0.75;
            else if (width.type() == QTextLength::PercentageLength)
                ++percentages;
        }
        if (widths.size() == source->columns() && (fixed > 0 || percentages > 0)) {
            // Fixed widths are reduced together when their sum exceeds the text width. Two columns
            // of 400 pixels are 600 points; in a text width of 450 the factor is 0.75 and each
            // gets 225.
            const double scale = fixed > m_options.textWidth ? m_options.textWidth / fixed : 1;
            for (const QTextLength& width : widths) {
                if (width.type() == QTextLength::FixedLength)
                    table.columns << width.rawValue() * 0.75 * scale;
                else if (width.type() == QTextLength::PercentageLength)
                    table.columns << m_options.textWidth * width.rawValue() / 100;
                else
                    table.columns << m_options.textWidth / source->columns();
            }
        }
        for (int r = 0; r < source->rows(); ++r) {
            TableRow row;
            row.header = r < format.headerRowCount();
            for (int c = 0; c < source->columns(); ++c) {
                const QTextTableCell cell = source->cellAt(r, c);
                // Qt returns the same cell for every grid position it spans. Taking it just at its
                // top left position prevents duplicates, and leaves a row with spans holding fewer
                // cells than the table has columns.
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                TableCell out;
                out.columnSpan = cell.columnSpan();
                out.rowSpan = cell.rowSpan();
                const QTextCharFormat cellFormat = cell.format();
                if (cellFormat.hasProperty(QTextFormat::BackgroundBrush) &&
                    cellFormat.background().style() != Qt::NoBrush)
                    out.fill = colorText(cellFormat.background().color());
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame* inner = it.currentFrame()) {
                        // Cells hold paragraphs and no blocks, so nested content is flattened:
                        // paragraphs are added as they come, and a table found inside gives up its
                        // cells' paragraphs row by row.
                        for (const Block& block : frame(inner)) {
                            if (block.kind == Block::Kind::Paragraph)
                                out.paragraphs << block.paragraph;
                            else
                                for (const TableRow& innerRow : block.table.rows)
                                    for (const TableCell& innerCell : innerRow.cells)
                                        out.paragraphs << innerCell.paragraphs;
                        }
                    } else if (it.currentBlock().isValid()) {
                        out.paragraphs << paragraph(it.currentBlock(), false);
                    }
                }
                row.cells << out;
            }
            table.rows << row;
        }
        if (m_options.fitTables)
            fitColumns(table);
        return table;
    }

    /** The width of a run's text in points, and of its widest word. */
    static std::pair<double, double> textWidths(const Run& run)
    {
        static const QRegularExpression space(u"\\s+"_s);
        // Measured at 100 pixels to the em, then scaled to the run's size.
        QFont font(run.format.font.isEmpty() ? u"Times New Roman"_s : run.format.font);
        font.setPixelSize(100);
        font.setBold(run.format.bold);
        font.setItalic(run.format.italic);
        const QFontMetricsF metrics(font);
        // A run without a size is measured as 10 points. A word 250 pixels wide at the measuring
        // size takes 30 points in 12-point type.
        const double points = (run.format.size > 0 ? run.format.size : 10) / 100;
        double widest = 0;
        for (const QString& word : run.text.split(space, Qt::SkipEmptyParts))
            widest = qMax(widest, metrics.horizontalAdvance(word) * points);
        return {metrics.horizontalAdvance(run.text) * points, widest};
    }

    /**
     * Columns wide enough for their widest word (the first, which holds the labels, for its longest line up to a
     * sixth of the text width), in type made smaller down to six tenths when together they need more than the
     * text width. A table whose words all fit keeps its columns.
     */
    void fitColumns(Table& table) const
    {
        constexpr double kCellMargins = 11; // the word processor's own cell margins, 5.4 points a side
        constexpr double kSmallestType = 0.6;
        const int columns = table.columnCount();
        const double room = m_options.textWidth;
        if (columns < 2 || room <= 0)
            return;
        // A need of 0 means that no text was measured in the column; such a column gets no margins
        // and may give up all its width.
        QList<double> needs(columns, 0);
        for (const TableRow& row : std::as_const(table.rows)) {
            // Rows with joined or merged cells do not say which column a cell stands in.
            if (row.cells.size() != columns)
                continue;
            for (int c = 0; c < columns; ++c) {
                for (const Paragraph& paragraph : row.cells.at(c).paragraphs) {
                    double line = 0;
                    double widest = 0;
                    for (const Run& run : paragraph.runs) {
                        if (run.kind != Run::Kind::Text)
                            continue;
                        const auto [width, word] = textWidths(run);
                        line += width;
                        widest = qMax(widest, word);
                    }
                    // Labels in the first column should not wrap needlessly: with 480 points of
                    // room, a label line counts in full up to 80 points.
                    if (c == 0)
                        widest = qMax(widest, qMin(line, room / 6));
                    if (widest > 0)
                        needs[c] = qMax(needs.at(c), widest + kCellMargins);
                }
            }
        }
        // When the HTML gave no usable widths, equal shares stand in for them.
        QList<double> widths = table.columns.size() == columns ? table.columns : QList<double>(columns, room / columns);
        double total = 0;
        double needTotal = 0;
        double margins = 0;
        bool cut = false;
        for (int c = 0; c < columns; ++c) {
            total += widths.at(c);
            needTotal += needs.at(c);
            margins += needs.at(c) > 0 ? kCellMargins : 0;
            // The half point of slack here and in the test below keeps rounding from triggering a
            // new layout.
            cut = cut || widths.at(c) + 0.5 < needs.at(c);
        }
        if (!cut && total <= room + 0.5)
            return;
        // Cell margins do not shrink with the type, so they are taken out of both sides of the
        // ratio. With room for 422 points and needs of 211 and 311, the scale is (422 - 22) / (522
        // - 22) = 0.8.
        const double scale =
            needTotal > room ? qBound(kSmallestType, (room - margins) / (needTotal - margins), 1.0) : 1.0;
        double extra = 0;
        needTotal = 0;
        for (int c = 0; c < columns; ++c) {
            // Continuing that example, the needs become 200 * 0.8 + 11 = 171 and 300 * 0.8 + 11 =
            // 251, together exactly 422.
            if (needs.at(c) > 0)
                needs[c] = (needs.at(c) - kCellMargins) * scale + kCellMargins;
            widths[c] = qMax(widths.at(c), needs.at(c));
            needTotal += needs.at(c);
            extra += widths.at(c) - needs.at(c);
        }
        // Each column keeps its need and a share of the room left, by how much more than its need it had.
        const double share = extra > 0 ? qBound(0.0, (room - needTotal) / extra, 1.0) : 0;
        for (int c = 0; c < columns; ++c)
            widths[c] = needs.at(c) + (widths.at(c) - needs.at(c)) * share;
        table.columns = widths;
        // The smaller type must be written into the runs, as the widths were computed for it. Runs
        // without a size get an explicit one from the same 10 points that textWidths assumed.
        if (scale < 1) {
            for (TableRow& row : table.rows)
                for (TableCell& cell : row.cells)
                    for (Paragraph& paragraph : cell.paragraphs)
                        for (Run& run : paragraph.runs)
                            run.format.size = (run.format.size > 0 ? run.format.size : 10) * scale;
        }
    }

    WordDocument& m_document;
    const HtmlImport::Options& m_options;
    const QList<BlockSpacing>& m_spacings;
    // Empty until linkColor() is first called.
    std::optional<QString> m_linkColor;
    // Keyed by lower-case name.
    QHash<QString, Picture> m_pictures;
    // The number given to each list by the target document.
    QHash<QTextList*, int> m_lists;
};

} // namespace

QList<Block> HtmlImport::blocks(WordDocument& document, const QString& html, const Options& options)
{
    // The text document knows strike-through only by its short tag.
    static const QRegularExpression strike(u"<(/?)strike\\b"_s, QRegularExpression::CaseInsensitiveOption);
    // Filled by numberSpacedBlocks while the argument of setHtml is built, so it is complete
    // before the importer reads it.
    QList<BlockSpacing> spacings;
    // Markup of other origins is first reduced to what the topic editor writes: the text document would otherwise
    // take a stray element (a style sheet link) as holding the rest of the text.
    const QString clean = platform::htmledit::TopicMarkup::clean(html);
    ClosedTextDocument text;
    // The short tag is put in with its slash kept, so opening and closing tags both change.
    text.setHtml(numberSpacedBlocks(QString(clean).replace(strike, u"<\\1s"_s), spacings));
    Importer importer(document, options, spacings);
    QList<Block> blocks = importer.frame(text.rootFrame());
    // A table always has a block before it in the text document; an empty one at the start is not the fragment's.
    if (blocks.size() > 1 && blocks.first().kind == Block::Kind::Paragraph && blocks.first().paragraph.runs.isEmpty() &&
        blocks.at(1).kind == Block::Kind::Table)
        blocks.removeFirst();
    // The text document always ends with an empty block; a fragment's last empty paragraph is not kept.
    while (!blocks.isEmpty() && blocks.last().kind == Block::Kind::Paragraph &&
           blocks.last().paragraph.runs.isEmpty() && blocks.size() > 1)
        blocks.removeLast();
    // Trailing empty paragraphs are gone by now, but a sole block is left alone, so an empty
    // fragment still yields one empty paragraph.
    return blocks;
}

// Points for the HTML font sizes 1 to 7. Sizes outside that range are clamped, so 0 gives 7.5 and
// 9 gives 36.
double HtmlImport::fontSizePoints(int size)
{
    static constexpr double kPoints[] = {7.5, 10, 12, 13.5, 18, 24, 36};
    return kPoints[qBound(1, size, 7) - 1];
}

int HtmlImport::fontSizeNumber(double points)
{
    // Half-way between two sizes goes to the larger, as the editor rounds pixel sizes.
    for (int size = 1; size < 7; ++size) {
        // Size 2 is 10 points and size 3 is 12, so their limit is 11: 10.9 gives 2, while 11 fails
        // this test and gives 3.
        if (points < (fontSizePoints(size) + fontSizePoints(size + 1)) / 2)
            return size;
    }
    return 7;
}

// The natural size in points, or an invalid size when the bytes give no usable dimensions.
QSizeF HtmlImport::pictureSize(const QByteArray& bytes, const QString& extension)
{
    if (extension.compare(u"wmf"_s, Qt::CaseInsensitive) == 0) {
        const wmf::Metafile metafile = wmf::Metafile::fromData(bytes);
        const QSize twips = metafile.sizeInTwips();
        // A point is 20 twips, so 1440 twips are 72 points.
        return twips.isEmpty() ? QSizeF() : QSizeF(twips.width() / 20.0, twips.height() / 20.0);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    // The reader opens the buffer itself, and the size can usually be had from the image header
    // without decoding the pixels. A resolution stored in the file is not consulted.
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isEmpty() ? QSizeF() : QSizeF(size.width() * 0.75, size.height() * 0.75);
}

} // namespace platform::wordproc
