/*
 * Holds the ground that document-backed item collections share: the document, the key prefixes,
 * the table style and one current item object. Loading goes from a key to an item object obtained
 * by signal, then to XML built by the derived class, which the object deserializes. For writing,
 * the class supplies the import options for an item's body and sets paragraph and table styles on
 * a stretch of blocks. bindCollection has to run before the methods that dereference the document.
 * The current item is shared state, so a request for a new object can change what later calls work
 * on.
 */
#include "WXN8_PlanData/docstore/MovingCollectionWordDocBase.h"

#include "WXN8_PlanData/docstore/BodyHtml.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/wordproc/WordDocument.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

MovingCollectionWordDocBase::MovingCollectionWordDocBase(QObject* parent) : IcolMovingCollection(parent) {}

MovingCollectionWordDocBase::~MovingCollectionWordDocBase() = default;

QString MovingCollectionWordDocBase::placeholderText()
{
    return u"Item body here"_s;
}

void MovingCollectionWordDocBase::keepBlankBody(QList<platform::wordproc::Block>& blocks, bool titled)
{
    using platform::wordproc::Block;
    if (blocks.isEmpty())
        blocks.append(Block::of(platform::wordproc::Paragraph{}));
    // One block that is not a paragraph, one paragraph with visible text or one picture ends the
    // method here, and the keep flags stay as the import set them.
    for (const Block& block : std::as_const(blocks)) {
        if (block.kind != Block::Kind::Paragraph || !block.paragraph.text().trimmed().isEmpty())
            return;
        for (const platform::wordproc::Run& run : block.paragraph.runs) {
            if (run.kind == platform::wordproc::Run::Kind::Picture)
                return;
        }
    }
    // The flag is assigned, not just raised: for an untitled item a flag that came with the blank
    // paragraphs is cleared.
    for (Block& block : blocks)
        block.paragraph.keepWithNext = titled;
}

QString MovingCollectionWordDocBase::escapeText(const QString& text)
{
    QString escaped = text;
    // The ampersand has to go first. Replaced last, it would also hit the ampersands of the
    // entities just written for the angle brackets and escape them twice.
    return escaped.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
}

void MovingCollectionWordDocBase::bindCollection(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                                                 const QString& sKeyPrefix,
                                                 const QString& sInitXML,
                                                 const std::shared_ptr<IXMLObjectLoad>& MovingObject)
{
    m_document = oWordDocument;
    // Splitting an empty string would give a list holding one empty prefix, so an empty argument
    // becomes an empty list. "wxntopic,wxntable" gives two prefixes, and KeyPrefix returns the
    // first.
    m_prefixes = sKeyPrefix.isEmpty() ? QStringList() : sKeyPrefix.split(u',');
    m_current = MovingObject;
    m_defaultTableStyle = sInitXML;
}

QString MovingCollectionWordDocBase::KeyPrefix() const
{
    return m_prefixes.value(0);
}

void MovingCollectionWordDocBase::setKeyPrefix(const QString& value)
{
    // Only the first prefix is replaced; further ones from the comma list stay in force.
    if (m_prefixes.isEmpty())
        m_prefixes.append(value);
    else
        m_prefixes[0] = value;
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDocBase::newObject()
{
    // The result is whatever m_current holds when emit returns, so the owner's slot has to be
    // connected directly; a queued one would run too late.
    emit GetNewObject(m_current);
    return m_current;
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDocBase::loadItem(const QString& key)
{
    // The object is needed before the XML, since its type decides which of the two builders runs.
    if (!newObject())
        return nullptr;
    const bool row = std::dynamic_pointer_cast<AttachedItem>(m_current) != nullptr;
    QString xml = row ? BuildRelationshipXML(key) : BuildItemXML(key);
    if (xml.isEmpty())
        return nullptr;
    // What the document has no place for comes first: the title and body it holds come after it.
    const qsizetype opened = xml.indexOf(u'>');
    // The first closing angle bracket ends the root's start tag, so the kept fields become the
    // root's first children. A slash before it means a root that closes itself and has no inside
    // to insert into.
    if (!row && m_keptFields && opened > 0 && xml.at(opened - 1) != u'/')
        xml.insert(opened + 1, m_keptFields(key));
    m_current->Deserialize(xml);
    return m_current;
}

double MovingCollectionWordDocBase::styleIndent(const QString& style) const
{
    // An empty name, an unknown style and a style that is not a paragraph style all give 0.
    const platform::wordproc::Style* found = style.isEmpty() ? nullptr : m_document->style(style);
    return found && found->type == platform::wordproc::Style::Type::Paragraph ? found->indentLeft : 0;
}

platform::wordproc::HtmlImport::Options MovingCollectionWordDocBase::bodyOptions(IXMLObjectLoad& item,
                                                                                 int section) const
{
    platform::wordproc::HtmlImport::Options options;
    options.tableStyle = m_defaultTableStyle;
    options.pictures = BodyPictures(item);
    if (m_published) {
        // The published document fits its tables and pictures to the page and gives its tables the export's style.
        const QString name = m_defaultTableStyle.isEmpty() ? m_published->tableStyle : m_defaultTableStyle;
        // The style is passed on by its id, and a name the document does not know becomes an empty
        // table style.
        const platform::wordproc::Style* style = name.isEmpty() ? nullptr : m_document->style(name);
        options.tableStyle = style ? style->id : QString();
        options.paragraphStyle = u"Normal"_s;
        options.fitTables = true;
        // An index outside the section list yields a default page setup instead of an out-of-range
        // access.
        const platform::wordproc::PageSetup page = m_document->sections().value(section).page;
        // The text width is what the side margins leave: a page 612 wide with margins of 72 gives
        // 468.
        options.textWidth = page.width - page.left - page.right;
    }
    return options;
}

bool MovingCollectionWordDocBase::isHeading(const QString& style) const
{
    const platform::wordproc::Style* found = style.isEmpty() ? nullptr : m_document->style(style);
    // Level 0 already counts as a heading; only a negative level does not.
    return found && found->type == platform::wordproc::Style::Type::Paragraph && found->outlineLevel >= 0;
}

bool MovingCollectionWordDocBase::titlesTable(const QString& kindOrPrefix) const
{
    const QString kind = kindOrPrefix.toLower();
    return m_published &&
           (kind == u"wxntable"_s || kind == u"wxnappdx"_s || kind == u"table"_s || kind == u"appdxtable"_s);
}

QString MovingCollectionWordDocBase::tableStyleFor(const QString& keyword) const
{
    if (keyword.toLower() != u"defaulttableappdxstyle"_s)
        return m_defaultTableStyle;
    QString appendix = m_defaultTableStyle;
    // "Table Classic 1" becomes "Table Appdx Classic 1". A name without "Table " stays as it is.
    appendix.replace(u"Table "_s, u"Table Appdx "_s, Qt::CaseInsensitive);
    return !m_document || m_document->style(appendix) ? appendix : m_defaultTableStyle;
}

void MovingCollectionWordDocBase::applyStyles(
    const QString& styles, int section, int first, int last, const StyleEffects& effects)
{
    using platform::wordproc::Block;
    using platform::wordproc::WordDocument;
    // Works in three passes: note the list paragraphs, set each named style in turn, then put the
    // lists back on the new indent. Of two names of the same style type the later one wins.
    if (section < 0 || section >= m_document->sections().size())
        return;
    QList<Block>& blocks = m_document->sections()[section].blocks;
    // A range that runs past the section stops at its last block. In an empty section last becomes
    // -1, and the loops from first do nothing.
    last = qMin(last, int(blocks.size()) - 1);

    // A list paragraph's own indent: what it has beyond the indent of its style.
    struct ListParagraph
    {
        int block;
        int list;
        int level;
        double ownIndent;
    };
    QList<ListParagraph> lists;
    if (effects.keepLists) {
        for (int i = first; i <= last; ++i) {
            const platform::wordproc::Paragraph& paragraph = blocks[i].paragraph;
            if (blocks[i].kind != Block::Kind::Paragraph || paragraph.list == 0)
                continue;
            const double indent =
                paragraph.indentLeft > 0 ? paragraph.indentLeft : WordDocument::listIndent(paragraph.listLevel);
            // With a left indent of 54 in a style indented by 18, the paragraph's own indent is
            // 36. It has to be taken now, while the old style is still set.
            lists << ListParagraph{i, paragraph.list, paragraph.listLevel, indent - styleIndent(paragraph.style)};
        }
    }

    double baseIndent = 0;
    for (const QString& name : styles.split(u',')) {
        if (name.contains(u"wysiwig"_s, Qt::CaseInsensitive))
            continue;
        // A name the document lacks sets no style, yet the effects further down still run for it.
        if (const platform::wordproc::Style* style = m_document->style(name)) {
            for (int i = first; i <= last; ++i) {
                Block& block = blocks[i];
                // Table styles reach only tables and paragraph styles only paragraphs, so one
                // comma list can serve a mixed range.
                if (style->type == platform::wordproc::Style::Type::Table) {
                    if (block.kind == Block::Kind::Table)
                        block.table.style = style->id;
                } else if (block.kind == Block::Kind::Paragraph &&
                           style->type == platform::wordproc::Style::Type::Paragraph &&
                           !(effects.keepHeadings && isHeading(block.paragraph.style))) {
                    block.paragraph.style = style->id;
                }
            }
        }
        // Read after the style is set, so this is the new indent. The first block's style stands
        // for the whole range.
        if (first <= last && blocks[first].kind == Block::Kind::Paragraph)
            baseIndent = styleIndent(blocks[first].paragraph.style);
        bool tableCentred = false;
        for (int i = first; i <= last; ++i) {
            Block& block = blocks[i];
            if (block.kind == Block::Kind::Paragraph && (effects.tableLook || effects.keepTogether))
                block.paragraph.keepWithNext = true;
            if (block.kind == Block::Kind::Table && effects.tableLook && !tableCentred) {
                block.table.centred = true;
                tableCentred = true;
            }
            // A table keeps together on one page: every row but the last stays with the next.
            if (block.kind == Block::Kind::Table && effects.tableLook) {
                QList<platform::wordproc::TableRow>& rows = block.table.rows;
                for (qsizetype r = 0; r + 1 < rows.size(); ++r) {
                    for (platform::wordproc::TableCell& cell : rows[r].cells) {
                        // The keep flag sits on paragraphs, so a cell without any gets an empty
                        // one to carry it.
                        if (cell.paragraphs.isEmpty())
                            cell.paragraphs.append(platform::wordproc::Paragraph{});
                        for (platform::wordproc::Paragraph& paragraph : cell.paragraphs)
                            paragraph.keepWithNext = true;
                    }
                }
            }
        }
    }

    for (const ListParagraph& saved : std::as_const(lists)) {
        platform::wordproc::Paragraph& paragraph = blocks[saved.block].paragraph;
        paragraph.list = saved.list;
        paragraph.listLevel = saved.level;
        // An own indent of 36 under a new style indented by 10 ends at 46.
        paragraph.indentLeft = saved.ownIndent + baseIndent;
    }
}

} // namespace WXN8_PlanData
