/*
 * Turns the blocks of a word-processor document into the HTML text an item stores, and carries the
 * pictures both ways between documents and blobs. BodyHtml walks the blocks with a
 * StoredTextWriter, which appends to one output string while tracking the open lists and
 * quotations, and gathers the pictures it meets under the names the HTML uses. PicturesBlobsXml
 * then writes such a list as blob XML. BodyPictures goes the other way, from an item's blobs to
 * pictures looked up by name.
 */
#include "WXN8_PlanData/docstore/BodyHtml.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/plan/Helper.h"

#include "platform/wordproc/HtmlImport.h"
#include "platform/wordproc/WordDocument.h"

#include "platform/com/ComError.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;
using namespace platform::wordproc;

namespace WXN8_PlanData {

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kPicturePrefix = u"WXN://"_s;
// One level of indentation. Its 40 pixels are the 30 points of kIndentPoints, at 0.75 points a
// pixel.
const QString kIndent = u"<BLOCKQUOTE style=\"MARGIN: 0 0 0 40px; BORDER: none; PADDING: 0px\">"_s;
/** The points one indented quotation moves a paragraph. */
constexpr double kIndentPoints = 30;

// Works in one pass, so the ampersands of entities just written are not escaped again: "a<b & c"
// becomes "a&lt;b &amp; c". Quotes stay as they are, so this suits element text; attribute values
// go through toHtmlEscaped.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'<')
            out += u"&lt;"_s;
        else if (c == u'>')
            out += u"&gt;"_s;
        else if (c == QChar::Nbsp)
            out += u"&nbsp;"_s;
        else
            out += c;
    }
    return out;
}

/** The tags a run's format opens, outermost first. */
QStringList wrappersOf(const RunFormat& format)
{
    // Entries are tag names with attributes but no angle brackets. The fixed order matters: runs()
    // compares these lists from the front to see which tags can stay open.
    QStringList tags;
    if (!format.link.isEmpty())
        tags << u"A href=\""_s + format.link.toHtmlEscaped() + u'"';
    // Face, size and colour share one FONT tag, which is left out when none of them is set.
    QString font;
    if (!format.font.isEmpty())
        font += u" face=\""_s + format.font.toHtmlEscaped() + u'"';
    if (format.size > 0)
        font += u" size=\""_s + QString::number(HtmlImport::fontSizeNumber(format.size)) + u'"';
    if (!format.color.isEmpty())
        font += u" color=\"#"_s + format.color.toLower().toHtmlEscaped() + u'"';
    if (!font.isEmpty())
        tags << u"FONT"_s + font;
    if (format.bold)
        tags << u"B"_s;
    if (format.italic)
        tags << u"I"_s;
    if (format.underline)
        tags << u"U"_s;
    if (format.strike)
        tags << u"STRIKE"_s;
    if (format.vertical > 0)
        tags << u"SUP"_s;
    else if (format.vertical < 0)
        tags << u"SUB"_s;
    return tags;
}

// Serves a single body() call, as the output, the depth and the open lists are never reset.
class StoredTextWriter
{
public:
    StoredTextWriter(const WordDocument& document, QList<Picture>* pictures)
        : m_document(document), m_pictures(pictures)
    {
    }

    QString body(const QList<Block>& blocks)
    {
        // A body of one empty paragraph is an empty text.
        if (blocks.size() == 1 && blocks.first().kind == Block::Kind::Paragraph && isEmpty(blocks.first().paragraph))
            return QString();
        for (const Block& block : blocks) {
            if (block.kind == Block::Kind::Table) {
                // Lists are closed before quotations, and a table always starts at the outer
                // level.
                closeListsTo(-1);
                indentTo(0);
                table(block.table);
                continue;
            }
            const Paragraph& paragraph = block.paragraph;
            if (paragraph.list == 0) {
                closeListsTo(-1);
                // The indent is rounded to whole quotations: 45 points give 1.5 and so two, 14
                // points give none, and a negative indent counts as zero.
                indentTo(qMax(0, qRound(paragraph.indentLeft / kIndentPoints)));
                this->paragraph(paragraph, true);
                continue;
            }
            listItem(paragraph);
        }
        // Whatever the last block left open is closed here, innermost first.
        closeListsTo(-1);
        indentTo(0);
        return m_out;
    }

private:
    /** An open list, its last item still open for a list nested in it: the list's number and level. */
    struct OpenList
    {
        int list = 0;
        int level = 0;
    };

    /** An item goes into the open list of its level, or opens a list nested in the item before. */
    void listItem(const Paragraph& paragraph)
    {
        const int level = paragraph.listLevel;
        // Closes deeper lists, and a list of the same level with another number. After items at
        // levels 0 and 1, an item at level 0 of the first list closes the nested list and
        // continues the outer one.
        while (!m_lists.isEmpty() && (m_lists.last().level > level ||
                                      (m_lists.last().level == level && m_lists.last().list != paragraph.list)))
            closeLastList();
        // A list starts outside any quotation; while one is open the depth is already 0.
        if (m_lists.isEmpty())
            indentTo(0);
        if (!m_lists.isEmpty() && m_lists.last().level == level) {
            // The item before was left open so that a nested list could go inside it; it ends now
            // that a sibling follows.
            m_out += u"</LI>"_s;
        } else {
            // One list is opened however far the level jumps, so going from level 0 to level 2
            // nests once.
            m_lists.append({paragraph.list, level});
            openBlock(ordered(paragraph.list) ? u"<OL>"_s : u"<UL>"_s);
        }
        openBlock(u"<LI>"_s);
        m_out += runs(paragraph.runs);
    }

    // Ends the last item together with its list. Callers check that a list is open, since takeLast
    // needs one.
    void closeLastList() { m_out += u"</LI>"_s + (ordered(m_lists.takeLast().list) ? u"</OL>"_s : u"</UL>"_s); }

    /** Closes the open lists deeper than `level` (all of them for -1). */
    void closeListsTo(int level)
    {
        while (!m_lists.isEmpty() && m_lists.last().level > level)
            closeLastList();
    }

    // A picture or a line break counts as content even without text, and a field counts by its
    // result.
    static bool isEmpty(const Paragraph& paragraph)
    {
        for (const Run& run : paragraph.runs) {
            if (run.kind == Run::Kind::Picture || run.kind == Run::Kind::LineBreak || !run.text.isEmpty() ||
                !run.result.isEmpty())
                return false;
        }
        return true;
    }

    // List numbers start at 1, and 0 marks a paragraph outside lists, so it must not be passed
    // here. A number past the end of the document's lists is taken as unordered.
    bool ordered(int list) const { return list <= m_document.lists().size() && m_document.lists()[list - 1].ordered; }

    void openBlock(const QString& tag)
    {
        // The line break goes between blocks, so the body does not start with one.
        if (!m_out.isEmpty())
            m_out += kCrLf;
        m_out += tag;
    }

    // At most one of the loops runs: the first opens the missing quotations, the second closes the
    // surplus.
    void indentTo(int depth)
    {
        for (; m_depth < depth; ++m_depth)
            openBlock(kIndent);
        for (; m_depth > depth; --m_depth)
            m_out += u"</BLOCKQUOTE>"_s;
    }

    void paragraph(const Paragraph& paragraph, bool emptyShows)
    {
        const int level = WordDocHelper::OutlineLevel(m_document, paragraph);
        // Outline level 0 gives a P. Deeper levels than 6 become H6, the last heading HTML has.
        const QString tag = level > 0 ? u"H"_s + QString::number(qMin(level, 6)) : u"P"_s;
        openBlock(u'<' + tag + alignment(paragraph) + spacing(paragraph) + u'>');
        // The non-breaking space keeps an empty paragraph visible as a line.
        m_out += isEmpty(paragraph) && emptyShows ? u"&nbsp;"_s : runs(paragraph.runs);
        m_out += u"</"_s + tag + u'>';
    }

    /** Spacing as the topic editor's paragraph format writes it: "MARGIN: before 0in after; LINE-HEIGHT: n%". */
    static QString spacing(const Paragraph& paragraph)
    {
        QStringList declarations;
        // With 6 points before, 12 after and a line height of 150 the style reads "MARGIN: 6pt 0in
        // 12pt; LINE-HEIGHT: 150%".
        if (paragraph.spacingSet) {
            const QString before =
                paragraph.spaceBefore > 0 ? QString::number(paragraph.spaceBefore) + u"pt"_s : u"0in"_s;
            declarations << u"MARGIN: "_s + before + u" 0in "_s + QString::number(paragraph.spaceAfter) + u"pt"_s;
        }
        if (paragraph.lineHeight > 0)
            declarations << u"LINE-HEIGHT: "_s + QString::number(paragraph.lineHeight) + u'%';
        return declarations.isEmpty() ? QString() : u" style=\""_s + declarations.join(u"; "_s) + u'"';
    }

    static QString alignment(const Paragraph& paragraph)
    {
        // An alignment that was not set is left out, while a left alignment that was set is
        // written.
        if (!paragraph.alignSet)
            return QString();
        switch (paragraph.align) {
        case Paragraph::Align::Center:
            return u" align=\"center\""_s;
        case Paragraph::Align::Right:
            return u" align=\"right\""_s;
        case Paragraph::Align::Justify:
            return u" align=\"justify\""_s;
        case Paragraph::Align::Left:
            break;
        }
        return u" align=\"left\""_s;
    }

    QString runs(const QList<Run>& runs)
    {
        QString html;
        QStringList open;
        const auto openAs = [&](const QStringList& wanted) {
            qsizetype same = 0;
            while (same < open.size() && same < wanted.size() && open[same] == wanted[same])
                ++same;
            // Tags close in reverse order, and the part before the first space is the bare name,
            // so a FONT with attributes closes as FONT.
            while (open.size() > same)
                html += u"</"_s + open.takeLast().section(u' ', 0, 0) + u'>';
            for (qsizetype i = same; i < wanted.size(); ++i) {
                html += u'<' + wanted[i] + u'>';
                open << wanted[i];
            }
        };
        for (const Run& run : runs) {
            switch (run.kind) {
            case Run::Kind::Text:
                if (!run.text.isEmpty()) {
                    openAs(wrappersOf(run.format));
                    html += escaped(run.text);
                }
                break;
            case Run::Kind::Tab:
                openAs(wrappersOf(run.format));
                html += u"\t"_s;
                break;
            case Run::Kind::LineBreak:
                // A line break leaves the open tags alone, so formatting runs on across it.
                html += u"<BR>"_s;
                break;
            case Run::Kind::Field:
                if (!run.result.isEmpty()) {
                    openAs(wrappersOf(run.format));
                    html += escaped(run.result);
                }
                break;
            case Run::Kind::Picture:
                // All tags are closed first, so a picture stands outside the formatting around it.
                openAs({});
                html += picture(run.picture);
                break;
            default:
                break;
            }
        }
        openAs({});
        return html;
    }

    QString picture(const Picture& picture)
    {
        // The name goes into the id and src attributes unescaped, so anything but 1 to 64 letters,
        // digits, underscores and hyphens is replaced by a new ID.
        static const QRegularExpression safeName(u"^[A-Za-z0-9_-]{1,64}$"_s);
        QString name = picture.name;
        if (!safeName.match(name).hasMatch())
            name = Helper::NewItemID();
        const QString extension = picture.extension.toLower();
        // The list is optional. A name already in it is not added again, though the image tag is
        // still written.
        if (m_pictures) {
            bool known = false;
            for (const Picture& kept : std::as_const(*m_pictures))
                known = known || kept.name == name;
            if (!known) {
                Picture kept = picture;
                // Kept under the name the tag uses, so the image can be matched to its blob.
                kept.name = name;
                kept.extension = extension;
                m_pictures->append(kept);
            }
        }
        return u"<IMG id=\""_s + kPicturePrefix + name + u"\" src=\""_s + name + u'.' + extension.toHtmlEscaped() +
               u'"' + pictureSize(picture) + u'>';
    }

    /** A picture shown at another size than its own (fitted to the text's width) names its size in pixels. */
    static QString pictureSize(const Picture& picture)
    {
        if (!picture.size.isValid() || picture.size.isEmpty())
            return QString();
        QSizeF own = HtmlImport::pictureSize(picture.bytes, picture.extension);
        const double width = HtmlImport::Options{}.textWidth;
        // Scales the picture's own size down to the text width before comparing. Were that width
        // 400, a picture of 800 by 200 would count as 400 by 100, and shown at that size it would
        // need no attributes.
        if (own.width() > width)
            own = own * (width / own.width());
        // Points in a pixel at 96 to the inch: a width of 150 points is written as 200.
        // Differences below one pixel count as the same size.
        constexpr double kPixel = 0.75;
        if (own.isValid() && qAbs(own.width() - picture.size.width()) < kPixel &&
            qAbs(own.height() - picture.size.height()) < kPixel)
            return QString();
        return u" width=\""_s + QString::number(qRound(picture.size.width() / kPixel)) + u"\" height=\""_s +
               QString::number(qRound(picture.size.height() / kPixel)) + u'"';
    }

    void table(const Table& table)
    {
        openBlock(table.borders && table.style.isEmpty() ? u"<TABLE border=\"1\">"_s : u"<TABLE>"_s);
        bool head = false;
        bool body = false;
        for (const TableRow& row : table.rows) {
            // The head takes just the header rows at the top. Rows marked header, plain, header
            // give a THEAD of one row and a TBODY of two.
            if (row.header && !head && !body) {
                openBlock(u"<THEAD>"_s);
                head = true;
            } else if (!row.header && !body) {
                if (head)
                    m_out += u"</THEAD>"_s;
                openBlock(u"<TBODY>"_s);
                body = true;
            }
            openBlock(u"<TR>"_s);
            for (const TableCell& cell : row.cells)
                this->cell(cell);
            m_out += u"</TR>"_s;
        }
        // A table of header rows alone has no body, so its THEAD is still open here.
        if (body)
            m_out += u"</TBODY>"_s;
        else if (head)
            m_out += u"</THEAD>"_s;
        m_out += u"</TABLE>"_s;
    }

    void cell(const TableCell& cell)
    {
        QString attributes;
        if (cell.columnSpan > 1)
            attributes += u" colspan=\"%1\""_s.arg(cell.columnSpan);
        if (cell.rowSpan > 1)
            attributes += u" rowspan=\"%1\""_s.arg(cell.rowSpan);
        if (!cell.fill.isEmpty())
            attributes += u" bgcolor=\"#"_s + cell.fill.toLower().toHtmlEscaped() + u'"';
        // A cell of one plain paragraph holds its text directly, with the paragraph's alignment (left is a cell's
        // own, which the HTML reader sets on every cell).
        if (cell.paragraphs.size() <= 1 &&
            (cell.paragraphs.isEmpty() || WordDocHelper::OutlineLevel(m_document, cell.paragraphs.first()) == 0)) {
            // A cell without paragraphs yields a default one here, so it is written without text.
            const Paragraph paragraph = cell.paragraphs.value(0);
            const bool left = paragraph.align == Paragraph::Align::Left;
            openBlock(u"<TD"_s + attributes + (left ? QString() : alignment(paragraph)) + u'>');
            m_out += runs(paragraph.runs) + u"</TD>"_s;
            return;
        }
        openBlock(u"<TD"_s + attributes + u'>');
        for (const Paragraph& paragraph : cell.paragraphs)
            this->paragraph(paragraph, true);
        m_out += u"</TD>"_s;
    }

    const WordDocument& m_document;
    // Belongs to the caller and may be null when the pictures are not wanted.
    QList<Picture>* m_pictures;
    QString m_out;
    // Number of BLOCKQUOTE tags now open.
    int m_depth = 0;
    QList<OpenList> m_lists;
};

} // namespace

QString BodyHtml(const WordDocument& document, const QList<Block>& blocks, QList<Picture>* pictures)
{
    // Found pictures are appended and the list is not cleared, so several bodies can share one
    // list.
    return StoredTextWriter(document, pictures).body(blocks);
}

QString PicturesBlobsXml(const QList<Picture>& pictures)
{
    // Without pictures the result is an empty string rather than an empty blobs element.
    if (pictures.isEmpty())
        return QString();
    QString xml = u"<blobs>"_s;
    for (const Picture& picture : pictures) {
        BlobItem blob;
        blob.setId(picture.name);
        blob.setExtension(picture.extension);
        blob.setValue(picture.bytes);
        xml += kCrLf + blob.Serialize(sxmlDefault, 2, u"blobitem"_s);
    }
    return xml + kCrLf + u"</blobs>"_s;
}

QHash<QString, Picture> BodyPictures(IXMLObjectLoad& item)
{
    QHash<QString, Picture> pictures;
    std::shared_ptr<IcolBlobs> blobs;
    try {
        blobs = item.Blobs();
        // Blobs are numbered from 1, and an item without a collection skips the loop.
        for (qint32 i = 1; blobs && i <= blobs->Count(); ++i) {
            const std::shared_ptr<BlobItem> blob = blobs->ItemByIndex(i);
            if (!blob)
                continue;
            Picture picture;
            picture.name = blob->ID();
            picture.extension = blob->extension().toLower();
            try {
                picture.bytes = blob->pictureBytes();
            } catch (const com::ComError&) {
                // One unreadable picture is passed over and the rest are still read. An error
                // outside this inner block ends the loop, but the pictures found so far are
                // returned.
                continue;
            }
            if (picture.bytes.isEmpty() || picture.name.isEmpty())
                continue;
            picture.size = HtmlImport::pictureSize(picture.bytes, picture.extension);
            // Stored under "name.ext", the form picture() writes into src, and under the bare
            // name. If two blobs share a name but not an extension, both full keys remain and the
            // later one holds the bare name.
            pictures.insert(picture.name + u'.' + picture.extension, picture);
            pictures.insert(picture.name, picture);
        }
    } catch (const com::ComError&) {
        // An item whose pictures cannot be read is written without them.
    }
    return pictures;
}

} // namespace WXN8_PlanData
