/*
 * Turns publish XML into a word-processor document: items are appended at its end as paragraphs,
 * tables and pictures, and their places are recorded as bookmarks or as markup elements.
 * Deserialize keeps a table style for later tables, so the style must arrive before the items that
 * use it; an outline or item starts a build. The build hands the items in document order to
 * placeItem, then finishes the appendix pages, markup, headers, footers and contents. A Build
 * lasts for one such call, while the table style, the cancel flag and the page to restore after a
 * wide table outlast it.
 */
#include "WXN8_PlanData/wordexport/PublishDocumentBuilder.h"

#include "common/IgnoringErrors.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"
#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/wordproc/HtmlImport.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;
using namespace platform::wordproc;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

using common::ignoringErrors;

/**
 * What one build remembers: the appendix flags and where the appendix section starts; in markup form the elements
 * placed so far, by item key, and the appendix element.
 */
struct PublishDocumentBuilder::Build
{
    // True until the first monthly table is placed; the ones after it start on a new page.
    bool firstAppendixTable = true;
    // Used in bookmark form: the section break waits for the first monthly table, so an appendix
    // without tables leaves no empty section behind.
    bool appendixPending = false;
    // Index of the first appendix section in bookmark form; stays empty when no appendix section
    // was opened.
    std::optional<int> appendixStart;
    // Held back from the document until writeMarkup, because an item's range still grows while its
    // nested items are placed.
    QList<Markup> marks;
    // Maps an item's id to its index in marks. The list is only appended to, so the indexes stay
    // valid.
    QHash<QString, int> elements;
    // Set in markup form only. It also forms the first part of the ids of the appendix tables.
    QString appendixKey;
};

namespace {

/** Whether every table of the blocks fits the width (in points). */
bool fits(const QList<Block>& blocks, double width)
{
    for (const Block& block : blocks) {
        if (block.kind != Block::Kind::Table)
            continue;
        double total = 0;
        for (double column : block.table.columns)
            total += column;
        // Half a point of tolerance absorbs rounding of the columns: with a width of 468, a total
        // of 468.4 fits and 468.6 does not.
        if (total > width + 0.5)
            return false;
    }
    return true;
}

QString itemKeyText(const XmlNode& item)
{
    return item.attribute(u"id"_s);
}

/** The item's nesting: 1 for a top-level item, one more for each `planitem` it stands in. */
int levelOf(const XmlNode& item)
{
    // Counts ancestors at any depth, so elements between two items do not matter: an item inside
    // an item inside an item has level 3.
    int level = 1;
    for (XmlNode parent = item.parentNode(); !parent.isNull(); parent = parent.parentNode()) {
        if (parent.isElement() && parent.baseName() == u"planitem"_s)
            ++level;
    }
    return level;
}

// Label "1.2" and title "Market" give "1.2 Market"; without a label the title stands alone, with
// no leading space.
QString titleText(const XmlNode& item)
{
    const QString label = item.selectSingleNode(u"label"_s).text().trimmed();
    const QString title = item.selectSingleNode(u"title"_s).text().trimmed();
    return label.isEmpty() ? title : label + u' ' + title;
}

Paragraph titleParagraph(const QString& style, const QString& text)
{
    Paragraph paragraph;
    paragraph.style = style;
    // Empty text leaves a paragraph without runs, which still gives a bookmark or markup element a
    // block to stand on.
    if (!text.isEmpty())
        paragraph.runs << Run::plain(text);
    return paragraph;
}

/** The key of the `planitem` two levels up; empty for a top-level item. */
QString parentKeyOf(const XmlNode& item)
{
    // Two steps, because a nested item stands in a wrapper element inside its parent item.
    // markItem climbs by the same two steps, so the two must change together.
    const XmlNode above = item.parentNode().isNull() ? XmlNode() : item.parentNode().parentNode();
    return !above.isNull() && above.isElement() && above.baseName() == u"planitem"_s ? itemKeyText(above) : QString();
}

Picture pictureOf(const XmlNode& image)
{
    Picture picture;
    // Qt skips invalid characters in Base64 text instead of failing, so bad input can end as empty
    // bytes; placePicture tests for that before it adds a run.
    picture.bytes = QByteArray::fromBase64(image.text().toLatin1());
    picture.extension = image.attribute(u"extension"_s).toLower();
    picture.size = HtmlImport::pictureSize(picture.bytes, picture.extension);
    return picture;
}

} // namespace

PublishDocumentBuilder::PublishDocumentBuilder(std::shared_ptr<WordDocument> document, QObject* parent)
    : QObject(parent), m_document(std::move(document))
{
    Q_ASSERT(m_document);
    // The form is read once here, so a document that is to be built in markup form must already
    // hold its template when the builder is constructed.
    m_markup = WordDocHelper::GetDocumentStorageMode(*m_document, WordDocHelper::PlanNamespace()) == u"xmlmarkup"_s;
}

PublishDocumentBuilder::~PublishDocumentBuilder() = default;

qint32 PublishDocumentBuilder::Deserialize(const QVariant& SerialData)
{
    // A read-only builder leaves the document alone and returns 0, the same value as a successful
    // call.
    if (m_readOnly)
        return 0;
    m_dirty = true;
    platform::xml::XmlDocument xml;
    XmlNode root;
    if (SerialData.typeId() == QMetaType::QString) {
        // Text goes through Helper::EscapePublishText before it is parsed; a node passed in is
        // already parsed and is used as it is.
        if (!xml.loadXML(Helper::EscapePublishText(SerialData.toString())))
            return dxmlBadArgument;
        root = xml.documentElement();
    } else if (SerialData.canConvert<XmlNode>()) {
        root = SerialData.value<XmlNode>();
    }
    // Also catches a value that is neither text nor a node, since root is then still null.
    if (root.isNull() || !root.isElement())
        return dxmlBadArgument;

    // The root's name is compared without regard to case or namespace prefix. Another name changes
    // nothing in the document and still returns 0.
    const QString name = root.baseName().toLower();
    if (name == u"publishplan"_s || name == u"planoutline"_s || name == u"planitem"_s) {
        BuildDocumentFromPublishXML(root);
    } else if (name == u"tablestyle"_s) {
        m_tableStyleId = root.attribute(u"id"_s);
        m_tableStyleName = root.text().trimmed();
    }
    return 0;
}

QVariant PublishDocumentBuilder::Execute(const QString& Action, const QVariant& Args)
{
    Q_UNUSED(Args);
    // The flag is read before the next item is placed. If no build is running it stays set and
    // stops the next build that has items before its first one.
    if (Action.compare(u"cancel"_s, Qt::CaseInsensitive) == 0)
        m_cancel = true;
    return QVariant();
}

void PublishDocumentBuilder::BuildDocumentFromPublishXML(const XmlNode& root)
{
    Build build;
    // The path finds items at any depth, and the root itself when it is a planitem. Parents come
    // before the items nested in them, which markItem relies on to find an ancestor's mark.
    const QList<XmlNode> items = root.selectNodes(u"//planitem"_s).nodes();
    const qsizetype number = items.size();
    qsizetype count = 0;
    for (const XmlNode& item : items) {
        if (m_cancel) {
            m_cancel = false;
            break;
        }
        ++count;
        // The product is divided before the cast, so large counts do not overflow qint16: item 3
        // of 8 reports 300 / 8 = 37. Without items the loop does not run, so number is not zero
        // here.
        emit ProgressBarChange(qint16(count * 100 / number), u"deserialize"_s);
        // Lets waiting events run between two items, which is when a cancel request can reach
        // Execute during a build.
        QCoreApplication::processEvents();
        ignoringErrors([&] { placeItem(build, item); });
    }
    // Waits until the items are placed, so that sections opened after the start of the appendix
    // get its page too.
    if (build.appendixStart)
        setAppendixPages(*build.appendixStart);
    // Comes after the last item, when the ranges have stopped growing. A cancelled build gets here
    // as well, so the items already placed keep their markup.
    if (m_markup)
        ignoringErrors([&] { writeMarkup(build); });

    // These are looked up as direct children of the root, so an outline with only headers and
    // footers and no items still has them applied.
    const XmlNode header = root.selectSingleNode(u"header"_s);
    const XmlNode appendixHeader = root.selectSingleNode(u"appendixheader"_s);
    const XmlNode footer = root.selectSingleNode(u"footer"_s);
    const XmlNode appendixFooter = root.selectSingleNode(u"appendixfooter"_s);
    if (!header.isNull() || !appendixHeader.isNull() || !footer.isNull() || !appendixFooter.isNull())
        ignoringErrors([&] { ApplyHeadersAndFooters(header, appendixHeader, footer, appendixFooter); });
    if (!root.selectSingleNode(u"createtoc"_s).isNull())
        ignoringErrors([&] { InsertTableOfContents(); });

    QCoreApplication::processEvents();
    // The value -1 lies outside the loop's range of 0 to 100 and marks the end of the build, also
    // after a cancel.
    emit ProgressBarChange(-1, QString());
    QCoreApplication::processEvents();
}

void PublishDocumentBuilder::placeItem(Build& build, const XmlNode& item)
{
    // An unknown type places nothing, but items nested in it are still placed, because the build's
    // list is flat.
    const QString kind = item.attribute(u"type"_s).toLower();
    const QString key = itemKeyText(item);
    const int level = levelOf(item);
    // The page is saved by placeTable in bookmark form only. An appendix item leaves it waiting,
    // since in that form it adds no content itself and the item after it decides whether a break
    // is needed.
    if (m_pageAfterWideTable && kind != u"appendix"_s) {
        // What follows a wide table goes back to the body's page, unless the appendix's own section comes first.
        if (!(kind == u"table"_s && build.appendixPending)) {
            m_document->appendSectionBreak();
            m_document->lastSection().page = *m_pageAfterWideTable;
        }
        m_pageAfterWideTable.reset();
    }
    if (kind == u"topic"_s) {
        placeTopic(build, item, key, level);
    } else if (kind == u"appendix"_s) {
        // Markup form needs the appendix element at once, so that its tables can refer to it;
        // bookmark form only notes that a section is due.
        if (m_markup)
            placeAppendix(build, key);
        else
            build.appendixPending = true;
    } else if (kind == u"toc"_s) {
        if (m_markup)
            placeContents(build, key);
    } else if (kind == u"table"_s) {
        placeTable(build, item, key, level);
    } else if (kind == u"chart"_s) {
        placePicture(build, item, key, u"WxnChart"_s, level);
    } else if (kind == u"orgchart"_s) {
        placePicture(build, item, key, u"WxnOrgCh"_s, level);
    } else if (kind == u"pyramid"_s) {
        placePicture(build, item, key, u"WxnPyram"_s, level);
    } else if (kind == u"coverpage"_s) {
        placePage(build, item, key, u"WxnCover"_s);
    } else if (kind == u"legalpage"_s) {
        placePage(build, item, key, u"WxnLegal"_s);
    }
}

// Appends a heading and the imported text, then marks both. With 4 blocks already in the section
// and 3 blocks of text, the heading is block 4 and the body 5 to 7: the topic covers 4 to 7. The
// indexes are taken after clearMarkupTemplate, which can remove a block, and before the heading is
// appended.
void PublishDocumentBuilder::placeTopic(Build& build, const XmlNode& item, const QString& key, int level)
{
    WordDocument& document = *m_document;
    clearMarkupTemplate();
    const int section = int(document.sections().size()) - 1;
    const int title = int(document.lastSection().blocks.size());
    document.appendParagraph(titleParagraph(u"Heading"_s + QString::number(qMin(level, 5)), titleText(item)));

    HtmlImport::Options options;
    options.fitTables = true;
    // The body style runs one behind the heading: level 1 takes WXNBody, level 2 WXNBody1, and
    // level 5 or deeper WXNBody4, while headings stop at Heading5.
    options.paragraphStyle = level <= 1 ? u"WXNBody"_s : u"WXNBody"_s + QString::number(qMin(level - 1, 4));
    options.tableStyle = tableStyleId(false);
    const PageSetup& page = document.lastSection().page;
    options.textWidth = page.width - page.left - page.right;
    const platform::xml::XmlNodeList images = item.selectNodes(u"content/embeddedimages/image"_s);
    // The pictures are keyed by image id and must be in the options before the text is imported.
    for (const XmlNode& image : images)
        options.pictures.insert(image.attribute(u"id"_s), pictureOf(image));
    QList<Block> body = HtmlImport::blocks(document, item.selectSingleNode(u"content/text"_s).text(), options);
    // An empty text still gets one paragraph, so that the body range from title + 1 to last is not
    // empty.
    if (body.isEmpty())
        body << Block::of(titleParagraph(options.paragraphStyle, QString()));
    document.appendBlocks(body);
    const int last = int(document.lastSection().blocks.size()) - 1;
    if (m_markup) {
        markItem(build, item, u"topic"_s, key, section, title, last, title, title + 1);
        return;
    }
    document.addBookmark(u"WxnTopic"_s + key, section, title, last);
    document.addBookmark(u"WxnTitle"_s + key, section, title, title);
    document.addBookmark(u"WxnBody"_s + key, section, title + 1, last);
}

void PublishDocumentBuilder::placeTable(Build& build, const XmlNode& item, const QString& key, int level)
{
    WordDocument& document = *m_document;
    const XmlNode content = item.selectSingleNode(u"content"_s);
    const XmlNode appendix = item.selectSingleNode(u"appendix"_s);
    bool monthly = false;
    XmlNode source;
    if (!content.isNull()) {
        // Content decides when an item has both elements: with a class other than annual nothing
        // is placed, even if the appendix element is monthly.
        if (content.attribute(u"class"_s) != u"annual"_s)
            return;
        source = content;
    } else if (!appendix.isNull() && appendix.attribute(u"class"_s) == u"monthly"_s) {
        monthly = true;
        source = appendix;
    } else {
        return;
    }

    bool breakBefore = false;
    if (monthly && m_markup) {
        // An appendix table goes into the appendix element of the build, each after the first on a page of its
        // own; without that element there is no place for it.
        if (build.appendixKey.isEmpty())
            return;
        // Read before the flag is cleared, because the break itself is only added further down,
        // once the body has been imported.
        breakBefore = !build.firstAppendixTable;
        build.firstAppendixTable = false;
    } else if (monthly) {
        if (build.firstAppendixTable) {
            build.firstAppendixTable = false;
            if (build.appendixPending) {
                build.appendixPending = false;
                // The section count before the break is the index of the section the break opens:
                // with 2 sections, 0 and 1, the appendix starts at 2.
                build.appendixStart = int(document.sections().size());
                document.appendSectionBreak();
            }
        } else {
            document.appendPageBreak();
        }
    }

    HtmlImport::Options options;
    options.fitTables = true;
    options.tableStyle = tableStyleId(monthly);
    // A copy, because the section's page may be replaced below while the old one is still needed
    // for m_pageAfterWideTable.
    const PageSetup page = document.lastSection().page;
    // In bookmark form the appendix section gets its landscape page only at the end of the build,
    // so its text width is written out here: 792 less two margins of 72 is 648, as
    // setAppendixPages sets them.
    options.textWidth = monthly ? 792 - 144 : page.width - page.left - page.right;
    QList<Block> body = HtmlImport::blocks(document, source.text(), options);
    if (!m_markup && !monthly && !page.landscape && !fits(body, options.textWidth)) {
        // A table too wide for the page even in the smallest type gets a landscape section of its own.
        PageSetup across = page;
        across.landscape = true;
        // Only the sides are swapped. A 612 by 792 page with side margins of 72 goes from a text
        // width of 468 to 648.
        std::swap(across.width, across.height);
        // An empty section, such as the one placeItem has just opened after another wide table, is
        // turned itself, which avoids a blank page.
        if (!document.lastSection().blocks.isEmpty() || m_pageAfterWideTable)
            document.appendSectionBreak();
        document.lastSection().page = across;
        if (!m_pageAfterWideTable)
            m_pageAfterWideTable = page;
        options.textWidth = across.width - across.left - across.right;
        // Imported a second time, because the first result was fitted to the narrower page.
        body = HtmlImport::blocks(document, source.text(), options);
    }
    if (body.isEmpty())
        body << Block::of(Paragraph{});
    // Called only here, after the early returns, so that a table that is not placed leaves the
    // template's paragraph alone.
    clearMarkupTemplate();
    if (breakBefore) {
        Paragraph pageEnd;
        // The break is a flag on a paragraph and not appendSectionBreak, which would give the
        // table another section index; the appendix mark grows only over tables with its own
        // index.
        pageEnd.endsSection = true;
        document.appendParagraph(pageEnd);
    }
    const int section = int(document.sections().size()) - 1;
    const int title = int(document.lastSection().blocks.size());
    document.appendParagraph(
        titleParagraph(u"wxntableorchartheading"_s + QString::number(qMin(level, 5)), titleText(item)));
    document.appendBlocks(body);
    const int last = int(document.lastSection().blocks.size()) - 1;
    if (m_markup) {
        // Only the last part of the table's key is kept: appendix "A1" with key "x.57" or "57"
        // gives "A1.57".
        const QString id = monthly ? build.appendixKey + u'.' + key.section(u'.', -1) : key;
        // The -1 means that a table gets no title element of its own; its body starts after the
        // heading.
        markItem(build, item, monthly ? u"appdxTable"_s : u"table"_s, id, section, title, last, -1, title + 1);
        // The appendix grows over its tables also when they follow it rather than stand in it.
        const int appendix = monthly ? build.elements.value(build.appendixKey, -1) : -1;
        if (appendix >= 0 && build.marks.at(appendix).section == section)
            build.marks[appendix].last = qMax(build.marks.at(appendix).last, last);
        return;
    }
    if (monthly) {
        // Appendix tables have bookmark names of their own, so an annual and a monthly table with
        // the same key do not collide.
        document.addBookmark(u"WxnAppdx"_s + key, section, title, last);
        document.addBookmark(u"WxnATitl"_s + key, section, title, title);
        document.addBookmark(u"WxnABody"_s + key, section, title + 1, last);
    } else {
        document.addBookmark(u"WxnTable"_s + key, section, title, last);
        document.addBookmark(u"WxnBody"_s + key, section, title + 1, last);
    }
}

// Appends a heading and exactly one body paragraph, so the item ends at title + 1. Without an
// image the paragraph stays empty but is still marked. The prefix and key together name the
// bookmark, such as WxnChart12; in markup form the element name is derived from the prefix.
void PublishDocumentBuilder::placePicture(
    Build& build, const XmlNode& item, const QString& key, const QString& prefix, int level)
{
    WordDocument& document = *m_document;
    clearMarkupTemplate();
    const int section = int(document.sections().size()) - 1;
    const int title = int(document.lastSection().blocks.size());
    document.appendParagraph(
        titleParagraph(u"wxntableorchartheading"_s + QString::number(qMin(level, 5)), titleText(item)));
    Paragraph body;
    body.style = u"Normal"_s;
    const XmlNode image = item.selectSingleNode(u"image"_s);
    if (!image.isNull()) {
        Picture picture = pictureOf(image);
        const PageSetup& page = document.lastSection().page;
        const double width = page.width - page.left - page.right;
        // Pictures are only shrunk, with their proportions kept: 600 by 300 on a text width of 468
        // is scaled by 0.78 to 468 by 234.
        if (picture.size.width() > width)
            picture.size = picture.size * (width / picture.size.width());
        if (!picture.bytes.isEmpty())
            body.runs << Run::image(picture);
    }
    document.appendParagraph(body);
    if (m_markup) {
        const QString element = MovingCollectionWordDocXML::ElementNameFromPrefix(prefix);
        markItem(build, item, element, key, section, title, title + 1, title, title + 1);
        return;
    }
    document.addBookmark(prefix + key, section, title, title + 1);
    document.addBookmark(u"WxnTitle"_s + key, section, title, title);
    document.addBookmark(u"WxnBody"_s + key, section, title + 1, title + 1);
}

void PublishDocumentBuilder::placePage(Build& build, const XmlNode& item, const QString& key, const QString& prefix)
{
    WordDocument& document = *m_document;
    clearMarkupTemplate();
    if (m_markup && !document.lastSection().blocks.isEmpty()) {
        // A page placed after other items starts a section of its own on the body's page.
        document.appendSectionBreak();
        // The page comes from the first section, because the last one may be a landscape appendix.
        document.lastSection().page = document.sections().first().page;
    }
    const int section = int(document.sections().size()) - 1;
    const int first = int(document.lastSection().blocks.size());
    HtmlImport::Options options;
    options.fitTables = true;
    options.paragraphStyle = u"Normal"_s;
    QList<Block> body = HtmlImport::blocks(document, item.selectSingleNode(u"content/text"_s).text(), options);
    if (body.isEmpty())
        body << Block::of(Paragraph{});
    document.appendBlocks(body);
    const int last = int(document.lastSection().blocks.size()) - 1;
    if (m_markup) {
        // A page has no heading, so the item and its body cover the same blocks and no title
        // element is written.
        markItem(build,
                 item,
                 MovingCollectionWordDocXML::ElementNameFromPrefix(prefix),
                 key,
                 section,
                 first,
                 last,
                 -1,
                 first);
    } else {
        document.addBookmark(prefix + key, section, first, last);
        document.addBookmark(u"WxnBody"_s + key, section, first, last);
    }
    // The page stands in a section of its own, which keeps a blank header and footer.
    document.appendSectionBreak();
}

void PublishDocumentBuilder::placeAppendix(Build& build, const QString& key)
{
    // The appendix element opens a landscape section at the end; its tables go into it.
    WordDocument& document = *m_document;
    clearMarkupTemplate();
    if (!document.lastSection().blocks.isEmpty())
        document.appendSectionBreak();
    const int section = int(document.sections().size()) - 1;
    // The page is set at once here, since appendixStart is filled only in bookmark form.
    setAppendixPages(section);
    // This empty paragraph gives the appendix element block 0 to stand on; the range grows as
    // tables are added.
    document.appendParagraph(Paragraph{});
    build.appendixKey = key;
    build.firstAppendixTable = true;
    build.appendixPending = false;
    // The size before the append is the index of the mark added on the next line, so these two
    // lines must stay in this order.
    build.elements.insert(key, int(build.marks.size()));
    build.marks << planMarkup(u"appendix"_s, section, 0, 0, key);
}

void PublishDocumentBuilder::placeContents(Build& build, const QString& key)
{
    // The contents field stands on a page of its own: the plan after it starts on the next.
    WordDocument& document = *m_document;
    clearMarkupTemplate();
    if (!document.lastSection().blocks.isEmpty()) {
        document.appendSectionBreak();
        document.lastSection().page = document.sections().first().page;
    }
    const int section = int(document.sections().size()) - 1;
    Paragraph contents;
    // The field has an empty result; its entries appear when the word processor updates its
    // fields.
    contents.runs << Run::field(u"TOC "_s, QString());
    document.appendParagraph(contents);
    // The key is not put into build.elements, so the range of the contents stays at its one
    // paragraph.
    build.marks << planMarkup(u"toc"_s, section, 0, 0, key) << planMarkup(u"body"_s, section, 0, 0);
    document.appendSectionBreak();
}

// Removes the single empty paragraph of a fresh template, so that the first item starts at block
// 0. A second section, another block, a run in the paragraph or an element other than plan and
// mainBody means the document has content, and it is left alone. Callers must run this before they
// take block indexes.
void PublishDocumentBuilder::clearMarkupTemplate()
{
    if (!m_markup || m_document->sections().size() != 1)
        return;
    QList<Block>& blocks = m_document->sections().first().blocks;
    if (blocks.size() != 1 || blocks.first().kind != Block::Kind::Paragraph || !blocks.first().paragraph.runs.isEmpty())
        return;
    for (const Markup& mark : m_document->markups()) {
        if (mark.element != u"plan"_s && mark.element != u"mainBody"_s)
            return;
    }
    // The plan and mainBody elements keep their place and grow over the items when the build writes them.
    blocks.clear();
}

// Records the item's element, then its title and body, so the outer element stands before the
// inner ones. Then it stretches the enclosing items over the new blocks: a topic on blocks 4 to 7
// with a nested table on 8 to 10 ends at 10. Ancestors in another section are not stretched,
// because block indexes count within one section.
void PublishDocumentBuilder::markItem(Build& build,
                                      const XmlNode& item,
                                      const QString& element,
                                      const QString& id,
                                      int section,
                                      int first,
                                      int last,
                                      int title,
                                      int body)
{
    build.elements.insert(id, int(build.marks.size()));
    build.marks << planMarkup(element, section, first, last, id);
    if (title >= 0)
        build.marks << planMarkup(u"title"_s, section, title, title);
    build.marks << planMarkup(u"body"_s, section, body, last);
    for (XmlNode parent = item; !parent.isNull();) {
        const QString parentKey = parentKeyOf(parent);
        if (parentKey.isEmpty())
            break;
        // An ancestor without a mark, such as an item that placed nothing, gives -1 and is passed
        // over; the climb goes on above it.
        const int at = build.elements.value(parentKey, -1);
        if (at >= 0 && build.marks.at(at).section == section)
            build.marks[at].last = qMax(build.marks.at(at).last, last);
        parent = parent.parentNode().parentNode();
    }
}

void PublishDocumentBuilder::writeMarkup(Build& build)
{
    QList<Markup> marks = m_document->markups();
    for (Markup& mark : marks) {
        if (mark.uri != WordDocHelper::PlanNamespace() || (mark.element != u"plan"_s && mark.element != u"mainBody"_s))
            continue;
        // Grows the two elements to the last block of their own section. For a section without
        // blocks the right side is -1, so qMax keeps the old end.
        if (mark.section < m_document->sections().size())
            mark.last = qMax(mark.last, int(m_document->sections().at(mark.section).blocks.size()) - 1);
    }
    marks << build.marks;
    // Set before the closing paragraph is appended, so that paragraph lies outside the ranges
    // worked out above.
    m_document->setMarkups(marks);
    // The appendix section ends in a paragraph of its own, so that it never ends in a table.
    if (!build.appendixKey.isEmpty())
        m_document->appendParagraph(Paragraph{});
}

void PublishDocumentBuilder::setAppendixPages(int firstSection)
{
    QList<Section>& sections = m_document->sections();
    for (int s = qMax(0, firstSection); s < sections.size(); ++s) {
        PageSetup& page = sections[s].page;
        page.landscape = true;
        page.top = 36;
        page.bottom = 72;
        page.left = 72;
        page.right = 72;
        page.gutter = 0;
        page.header = 36;
        page.footer = 36;
        page.width = 792;
        page.height = 612;
    }
}

// Looks up the style by name and returns its id, or an empty string if no name was given or the
// document lacks the style. For the appendix "Table Classic 1" becomes "Table Appdx Classic 1"; a
// name that already contains Appdx is kept.
QString PublishDocumentBuilder::tableStyleId(bool appendix) const
{
    if (m_tableStyleName.isEmpty())
        return QString();
    QString name = m_tableStyleName;
    if (appendix && !name.contains(u"Appdx"_s, Qt::CaseInsensitive))
        name.replace(u"Table "_s, u"Table Appdx "_s);
    const Style* style = m_document->style(name);
    // A document without the appendix variant falls back to the plain style, so the appendix table
    // still gets a style if that one exists.
    if (!style && appendix)
        style = m_document->style(m_tableStyleName);
    return style ? style->id : QString();
}

} // namespace WXN8_PlanData
