// The body of a bookmark document brought into the outline it shows: the items the outline's rows place and the plan
// settings qualify, in outline order and at their levels. An item that stays moves with its blocks and bookmarks (a
// page or a wide table with the section it fills); one the outline leaves out goes into the plan part whole; one it
// places again is written back from there, first into a spare section at the end, then moved to its place. The
// headings' numbers and the contents list follow.
#include "WXN8_PlanData/docstore/WordDocData.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/WordDocBodyRow.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/docstore/WordDocParentChild.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/relationships/XMLParentChild.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Bookmark;
using platform::wordproc::Paragraph;
using platform::wordproc::Run;
using platform::wordproc::Section;
using platform::wordproc::WordDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

/** The bookmark that marks the spare section while items are written back. */
const QString kSpare = u"SpareSectionForPlanItems"_s;

template <class Step> void arrangeStep(Step&& step)
{
    try {
        step();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::arrangeBody"_s);
    }
}

/** The name of the bookmark over an item's title and body; empty for rows that have none (the appendix). */
QString itemMark(const WordDocBodyRow& row)
{
    if (row.key.contains(u'.'))
        return u"WxnAppdx"_s + row.key.section(u'.', -1);
    switch (row.type) {
    case nodeTopic:
        return u"WxnTopic"_s + row.key;
    case nodeTable:
        return u"WxnTable"_s + row.key;
    case nodeChart:
        return u"WxnChart"_s + row.key;
    case nodeOrgChart:
        return u"WxnOrgCh"_s + row.key;
    case nodeStrategyPyramid:
        return u"WxnPyram"_s + row.key;
    case nodeCoverPage:
        return u"WxnCover"_s + row.key;
    case nodeLegalPage:
        return u"WxnLegal"_s + row.key;
    case nodeTOC:
        return WordDocParentChild::ContentsPrefix() + row.key;
    default:
        return QString();
    }
}

/** An item's blocks taken out with the bookmarks inside them (placed from its first block), or the section it filled. */
struct Piece
{
    QList<Block> blocks;
    QList<Bookmark> marks;
    std::optional<Section> section;
};

/** A paragraph that holds nothing but a page break, as stands between the appendix's tables. */
bool isLoneBreak(const Block& block)
{
    if (block.kind != Block::Kind::Paragraph || block.paragraph.runs.isEmpty())
        return false;
    for (const Run& run : block.paragraph.runs) {
        if (run.kind != Run::Kind::PageBreak && !(run.kind == Run::Kind::Text && run.text.trimmed().isEmpty()))
            return false;
    }
    return true;
}

/** Where the document's body items and pages stand, and the moves that keep sections whole. */
class Body
{
public:
    explicit Body(WordDocument& document) : m_document(document) {}

    std::optional<Bookmark> mark(const QString& name) const { return m_document.bookmark(name); }
    int spare() const
    {
        const auto at = m_document.bookmark(kSpare);
        return at ? at->section : -1;
    }
    /** Whether the bookmark covers the whole of a section that is not the only one nor the spare one. */
    bool fills(const Bookmark& mark) const
    {
        const QList<Section>& sections = m_document.sections();
        return sections.size() > 1 && mark.section != spare() && mark.first == 0 &&
               mark.last >= sections.at(mark.section).blocks.size() - 1;
    }
    /**
     * Whether a section is one of its own that nothing joins: across the paper (a wide table, the appendix), or
     * filled by a page or the contents list.
     */
    bool exclusive(int section) const
    {
        if (section < 0 || section >= m_document.sections().size() || section == spare())
            return false;
        if (m_document.sections().at(section).page.landscape)
            return true;
        for (const Bookmark& mark : m_document.bookmarksOver(section, 0, 0)) {
            const QString head = mark.name.left(8).toLower();
            if (mark.first == 0 && fills(mark) &&
                (head == u"wxncover"_s || head == u"wxnlegal"_s ||
                 mark.name.startsWith(WordDocParentChild::ContentsPrefix(), Qt::CaseInsensitive)))
                return true;
        }
        return false;
    }
    /** Whether an item goes with the section it fills, which is one of its own. */
    bool takesSection(const Bookmark& mark) const { return fills(mark) && exclusive(mark.section); }
    /** The page and the header and footer of the plan's body: those of the section of its first topic. */
    Section bodySection() const
    {
        Section made;
        const QList<Section>& sections = m_document.sections();
        int from = 0;
        for (const Bookmark& mark : m_document.bookmarks()) {
            if (mark.name.startsWith(u"WxnTopic"_s, Qt::CaseInsensitive)) {
                from = mark.section;
                break;
            }
        }
        if (from < sections.size()) {
            made.page = sections.at(from).page;
            made.header = sections.at(from).header;
            made.footer = sections.at(from).footer;
        }
        if (made.page.landscape) {
            made.page.landscape = false;
            std::swap(made.page.width, made.page.height);
        }
        return made;
    }

    /** Takes the item out: its blocks, or the section it fills when `whole`; a section left empty goes too. */
    Piece cut(const Bookmark& mark, bool whole)
    {
        Piece piece;
        const Section& section = m_document.sections().at(mark.section);
        for (const Bookmark& inner : m_document.bookmarksOver(mark.section, mark.first, mark.last)) {
            if (inner.first >= mark.first && inner.last <= mark.last)
                piece.marks << Bookmark{inner.name, 0, inner.first - mark.first, inner.last - mark.first};
        }
        if (whole) {
            piece.section = section;
            removeSection(mark.section);
            return piece;
        }
        piece.blocks = section.blocks.mid(mark.first, mark.last - mark.first + 1);
        m_document.removeBlocks(mark.section, mark.first, mark.last);
        dropIfEmpty(mark.section);
        return piece;
    }
    void dropIfEmpty(int section)
    {
        if (section >= 0 && section < m_document.sections().size() && section != spare() &&
            m_document.sections().at(section).blocks.isEmpty())
            removeSection(section);
    }
    /** Takes a section out; the body's pages on either side of it, when alike, become one again. */
    void removeSection(int section)
    {
        m_document.removeSection(section);
        joinWithNext(section - 1);
    }
    /** Joins a section and the next when both are pages of the plan's body alike: paper, header and footer. */
    void joinWithNext(int section)
    {
        QList<Section>& sections = m_document.sections();
        if (section < 0 || section + 1 >= sections.size() || section == spare() || section + 1 == spare())
            return;
        const Section& first = sections.at(section);
        const Section& second = sections.at(section + 1);
        const auto texts = [](const QList<Paragraph>& paragraphs) {
            QStringList lines;
            for (const Paragraph& paragraph : paragraphs)
                lines << paragraph.text();
            return lines;
        };
        if (first.page != second.page || first.page.landscape || second.restartNumbering || exclusive(section) ||
            exclusive(section + 1) || texts(first.header) != texts(second.header) ||
            texts(first.footer) != texts(second.footer))
            return;
        const int offset = int(first.blocks.size());
        const QList<Block> blocks = second.blocks;
        const QList<Bookmark> marks =
            blocks.isEmpty() ? QList<Bookmark>() : m_document.bookmarksOver(section + 1, 0, int(blocks.size()) - 1);
        m_document.insertBlocks(section, offset, blocks);
        for (const Bookmark& mark : marks)
            m_document.addBookmark(mark.name, section, offset + mark.first, offset + mark.last);
        m_document.removeSection(section + 1);
    }
    /** A wide table turned across the paper: what follows it in its section goes back onto the body's page. */
    void backToThePageAfter(const QString& name)
    {
        const auto mark = m_document.bookmark(name);
        if (!mark || !m_document.sections().at(mark->section).page.landscape ||
            mark->last + 1 >= m_document.sections().at(mark->section).blocks.size())
            return;
        const platform::wordproc::PageSetup page = bodySection().page;
        m_document.splitSection(mark->section, mark->last + 1);
        m_document.sections()[mark->section + 1].page = page;
    }
    /** Takes out an appendix copy with the page break that parted it from the one before. */
    void cutAppendixCopy(const Bookmark& mark)
    {
        const QList<Block>& blocks = m_document.sections().at(mark.section).blocks;
        const auto unmarked = [&](int block) { return m_document.bookmarksOver(mark.section, block, block).isEmpty(); };
        int first = mark.first;
        int last = mark.last;
        if (first > 0 && isLoneBreak(blocks.at(first - 1)) && unmarked(first - 1))
            --first;
        else if (last + 1 < blocks.size() && isLoneBreak(blocks.at(last + 1)) && unmarked(last + 1))
            ++last;
        m_document.removeBlocks(mark.section, first, last);
        const QList<Block>& left = m_document.sections().at(mark.section).blocks;
        // Nothing before the copy any more: its break would leave a blank page.
        if (!left.isEmpty() && isLoneBreak(left.first()) && unmarked(0))
            m_document.removeBlocks(mark.section, 0, 0);
        dropIfEmpty(mark.section);
    }

    void paste(const Piece& piece, int section, int index)
    {
        m_document.insertBlocks(section, index, piece.blocks);
        for (const Bookmark& mark : piece.marks)
            m_document.addBookmark(mark.name, section, index + mark.first, index + mark.last);
    }
    void pasteSection(const Piece& piece, int at)
    {
        m_document.insertSection(at, *piece.section);
        for (const Bookmark& mark : piece.marks)
            m_document.addBookmark(mark.name, at, mark.first, mark.last);
    }
    /** A new section of the plan's body before the one at `at`, for a piece that has no body section to go into. */
    void pasteInNewSection(const Piece& piece, int at)
    {
        Section made = bodySection();
        made.blocks = piece.blocks;
        m_document.insertSection(at, made);
        for (const Bookmark& mark : piece.marks)
            m_document.addBookmark(mark.name, at, mark.first, mark.last);
    }
    /** Whether blocks may join a section: one of the plan's body that is not one of its own. */
    bool takesBlocks(int section) const
    {
        return section >= 0 && section < m_document.sections().size() && section != spare() && !exclusive(section);
    }

    /** Puts the piece right after the item `before`. */
    void placeAfter(const Piece& piece, const Bookmark& before)
    {
        const int blocks = int(m_document.sections().at(before.section).blocks.size());
        if (piece.section) {
            if (before.last + 1 < blocks)
                m_document.splitSection(before.section, before.last + 1);
            pasteSection(piece, before.section + 1);
        } else if (exclusive(before.section)) {
            if (takesBlocks(before.section + 1))
                paste(piece, before.section + 1, 0);
            else
                pasteInNewSection(piece, before.section + 1);
        } else {
            paste(piece, before.section, before.last + 1);
        }
    }
    /** Puts the piece right before the item `after`. */
    void placeBefore(const Piece& piece, const Bookmark& after)
    {
        if (piece.section) {
            if (after.first > 0) {
                m_document.splitSection(after.section, after.first);
                pasteSection(piece, after.section + 1);
            } else {
                pasteSection(piece, after.section);
            }
        } else if (after.first == 0 && exclusive(after.section)) {
            if (takesBlocks(after.section - 1))
                paste(piece, after.section - 1, int(m_document.sections().at(after.section - 1).blocks.size()));
            else
                pasteInNewSection(piece, after.section);
        } else {
            paste(piece, after.section, after.first);
        }
    }

private:
    WordDocument& m_document;
};

/** Header or footer paragraphs kept as children of `parent`: their style, alignment, tab stops and texts and fields. */
void keepParagraphs(XmlNode parent, const QList<Paragraph>& paragraphs)
{
    const platform::xml::XmlDocument owner = parent.ownerDocument();
    for (const Paragraph& paragraph : paragraphs) {
        XmlNode kept = parent.appendChild(owner.createElement(u"p"_s));
        kept.setAttribute(u"style"_s, paragraph.style);
        kept.setAttribute(u"align"_s, QString::number(int(paragraph.align)));
        kept.setAttribute(u"alignset"_s, paragraph.alignSet ? u"1"_s : u"0"_s);
        for (const platform::wordproc::TabStop& tab : paragraph.tabs) {
            XmlNode stop = kept.appendChild(owner.createElement(u"tab"_s));
            stop.setAttribute(u"align"_s, QString::number(int(tab.align)));
            stop.setAttribute(u"position"_s, QString::number(tab.position));
        }
        for (const Run& run : paragraph.runs) {
            if (run.kind != Run::Kind::Text && run.kind != Run::Kind::Tab && run.kind != Run::Kind::Field)
                continue;
            XmlNode piece = kept.appendChild(owner.createElement(u"r"_s));
            piece.setAttribute(u"kind"_s, QString::number(int(run.kind)));
            piece.setAttribute(u"result"_s, run.result);
            piece.setAttribute(u"font"_s, run.format.font);
            piece.setAttribute(u"size"_s, QString::number(run.format.size));
            piece.setAttribute(u"bold"_s, run.format.bold ? u"1"_s : u"0"_s);
            piece.setAttribute(u"italic"_s, run.format.italic ? u"1"_s : u"0"_s);
            piece.setText(run.text);
        }
    }
}

QList<Paragraph> keptParagraphs(const XmlNode& parent)
{
    QList<Paragraph> paragraphs;
    for (const XmlNode& kept : parent.selectNodes(u"./p"_s)) {
        Paragraph paragraph;
        paragraph.style = kept.attribute(u"style"_s);
        paragraph.align = Paragraph::Align(kept.attribute(u"align"_s).toInt());
        paragraph.alignSet = kept.attribute(u"alignset"_s) == u"1"_s;
        for (const XmlNode& stop : kept.selectNodes(u"./tab"_s))
            paragraph.tabs << platform::wordproc::TabStop{
                platform::wordproc::TabStop::Align(stop.attribute(u"align"_s).toInt()),
                stop.attribute(u"position"_s).toDouble()};
        for (const XmlNode& piece : kept.selectNodes(u"./r"_s)) {
            Run run;
            run.kind = Run::Kind(piece.attribute(u"kind"_s).toInt());
            if (run.kind != Run::Kind::Text && run.kind != Run::Kind::Tab && run.kind != Run::Kind::Field)
                continue;
            run.text = piece.text();
            run.result = piece.attribute(u"result"_s);
            run.format.font = piece.attribute(u"font"_s);
            run.format.size = piece.attribute(u"size"_s).toDouble();
            run.format.bold = piece.attribute(u"bold"_s) == u"1"_s;
            run.format.italic = piece.attribute(u"italic"_s) == u"1"_s;
            paragraph.runs << run;
        }
        paragraphs << paragraph;
    }
    return paragraphs;
}

/** The positions' longest run in increasing order: the indexes of the items that may stay where they stand. */
QSet<int> longestRun(const QList<std::pair<int, int>>& byPlace)
{
    // byPlace: (index in the outline, place in the body), in body order; the run is over the outline indexes.
    const qsizetype n = byPlace.size();
    QList<int> tails;
    QList<int> tailAt;
    QList<int> previous(n, -1);
    for (qsizetype i = 0; i < n; ++i) {
        const int value = byPlace.at(i).first;
        const auto at = std::lower_bound(tails.begin(), tails.end(), value) - tails.begin();
        if (at == tails.size()) {
            tails << value;
            tailAt << int(i);
        } else {
            tails[at] = value;
            tailAt[at] = int(i);
        }
        previous[i] = at > 0 ? tailAt.at(at - 1) : -1;
    }
    QSet<int> run;
    for (int i = tailAt.isEmpty() ? -1 : tailAt.last(); i >= 0; i = previous.at(i))
        run.insert(byPlace.at(i).first);
    return run;
}

} // namespace

void WordDocData::arrangeBody()
{
    if (m_building || m_arranging || m_mode != u"bookmarks"_s || !m_document)
        return;
    const std::shared_ptr<XMLParentChild> rows = shownRows();
    if (!rows)
        return;
    // Only a change of the rows or of what the plan settings qualify moves anything: an item that an edit takes out
    // of the body for a moment is not taken out of the outline.
    const QString qualified = qualification();
    if (!m_arrangePending && qualified == m_qualifiedWhenArranged)
        return;
    m_arrangePending = false;
    m_qualifiedWhenArranged = qualified;
    m_arranging = true;
    const auto done = qScopeGuard([this] { m_arranging = false; });

    const QList<WordDocBodyRow> body = bodyRows();
    QHash<QString, WordDocBodyRow> shown;
    for (const WordDocBodyRow& row : body)
        shown.insert(row.key, row);
    indexLeftOut();

    // The rows in outline order, each with its level: depth first from the top, siblings by their order.
    const QHash<QString, QList<WordDocBodyRow>> children =
        WordDocBodyRow::byParent(WordDocBodyRow::readGroup(rows->container()));
    const auto placeable = [&](const WordDocBodyRow& row) {
        switch (row.type) {
        case nodeTOC:
            return shown.contains(row.key);
        case nodeAppendix: {
            const XmlNode kept = m_leftOut.value(row.key);
            return shown.contains(row.key) || (!kept.isNull() && kept.nodeName() == u"appendix"_s);
        }
        case nodeTopic:
        case nodeTable:
        case nodeChart:
        case nodeOrgChart:
        case nodeStrategyPyramid:
        case nodeCoverPage:
        case nodeLegalPage: {
            const QString id = row.key.section(u'.', -1);
            return (bodyHolds(id) || !leftOutItem(id).isNull()) && qualifiesItem(id);
        }
        default:
            return false;
        }
    };
    QList<WordDocBodyRow> target;
    QSet<QString> seen;
    const std::function<void(const QString&, int)> walk = [&](const QString& parent, int level) {
        for (const WordDocBodyRow& row : children.value(parent)) {
            if (seen.contains(row.key))
                continue;
            seen.insert(row.key);
            if (!placeable(row))
                continue;
            WordDocBodyRow placed = row;
            placed.level = level;
            target << placed;
            if (row.type == nodeTopic || row.type == nodeAppendix)
                walk(row.key, level + 1);
        }
    };
    walk(QString(), 1);
    // The contents list stays in the body, before the first chapter, when the outline names none.
    for (const WordDocBodyRow& row : body) {
        if (row.type != nodeTOC || seen.contains(row.key))
            continue;
        qsizetype at = 0;
        while (at < target.size() && !(target.at(at).type == nodeTopic && target.at(at).level == 1))
            ++at;
        WordDocBodyRow contents = row;
        contents.level = 1;
        target.insert(at, contents);
    }

    QList<std::pair<QString, int>> wanted;
    QList<std::pair<QString, int>> held;
    for (const WordDocBodyRow& row : std::as_const(target))
        wanted << std::pair(row.key, row.level);
    for (const WordDocBodyRow& row : body)
        held << std::pair(row.key, row.level);
    if (wanted == held)
        return;
    arrangeBodyTo(target, body);
    m_dirty = true;
}

void WordDocData::arrangeBodyTo(const QList<WordDocBodyRow>& target, const QList<WordDocBodyRow>& body)
{
    WordDocument& document = *m_document;
    Body places(document);
    QHash<QString, WordDocBodyRow> shown;
    for (const WordDocBodyRow& row : body)
        shown.insert(row.key, row);
    QSet<QString> wanted;
    for (const WordDocBodyRow& row : target)
        wanted.insert(row.key);
    // The relationships style the items for their levels in the document's table style.
    Tables();
    const auto parentChild = std::dynamic_pointer_cast<WordDocParentChild>(ParentChild());
    if (!parentChild)
        return;

    // Out of the body: what the outline does not place, kept whole in the part.
    for (const WordDocBodyRow& row : body) {
        if (wanted.contains(row.key) || row.type == nodeTOC)
            continue;
        if (row.type == nodeAppendix) {
            indexLeftOut();
            XmlNode mark = m_leftOut.value(row.key);
            if (mark.isNull()) {
                mark = leftOutElement(true).appendChild(m_settingsPart.createElement(u"appendix"_s));
                mark.setAttribute(u"id"_s, row.key);
                m_leftOut.insert(row.key, mark);
            }
            // Its pages' header and footer come back with it.
            for (const Bookmark& copy : document.bookmarks()) {
                if (!copy.name.startsWith(u"WxnAppdx"_s, Qt::CaseInsensitive))
                    continue;
                const Section& pages = document.sections().at(copy.section);
                while (mark.hasChildNodes())
                    mark.removeChild(mark.firstChild());
                keepParagraphs(mark.appendChild(m_settingsPart.createElement(u"header"_s)), pages.header);
                keepParagraphs(mark.appendChild(m_settingsPart.createElement(u"footer"_s)), pages.footer);
                break;
            }
            continue;
        }
        const QString name = itemMark(row);
        const auto mark = name.isEmpty() ? std::nullopt : places.mark(name);
        if (!mark)
            continue;
        const QString id = row.key.section(u'.', -1);
        const bool copy = row.key.contains(u'.');
        arrangeStep([&] {
            // A table the body shows in its appendix alone is kept before that copy goes.
            if (copy && document.bookmarkExists(u"WxnTable"_s + id))
                return;
            if (const auto item = Item(id, copy ? nodeTable : NodeTypeEnum(row.type))) {
                if (auto* loaded = dynamic_cast<IXMLObjectLoad*>(item.get()))
                    keepLeftOut(*loaded, row.title);
            }
        });
        if (copy)
            places.cutAppendixCopy(*mark);
        else
            places.cut(*mark, places.takesSection(*mark));
    }
    // A table whose appendix copy stays keeps being known by it.
    for (const WordDocBodyRow& row : target) {
        if (row.key.contains(u'.') && bodyHolds(row.key.section(u'.', -1)))
            dropLeftOut(row.key.section(u'.', -1));
    }

    // Written back: what the outline places that the body does not show, first into a spare section at the end.
    {
        Section spare = places.bodySection();
        spare.header.clear();
        spare.footer.clear();
        spare.blocks << Block::of(Paragraph{});
        document.insertSection(int(document.sections().size()), spare);
        document.addBookmark(kSpare, int(document.sections().size()) - 1, 0, 0);
    }
    QSet<QString> written;
    QHash<QString, std::shared_ptr<TableItem>> writtenTables;
    QStringList copies;
    for (const WordDocBodyRow& row : target) {
        if (shown.contains(row.key) || row.type == nodeTOC || row.type == nodeAppendix)
            continue;
        if (row.key.contains(u'.')) {
            copies << row.key.section(u'.', -1);
            continue;
        }
        arrangeStep([&] {
            std::shared_ptr<TableItem> table;
            if (writeBack(row, &table))
                written.insert(row.key);
            if (table)
                writtenTables.insert(row.key, table);
        });
    }

    // In order: the longest run of items already in outline order stays, the others move next to their neighbours.
    QList<WordDocBodyRow> main;
    for (const WordDocBodyRow& row : target) {
        if (row.type != nodeAppendix && !row.key.contains(u'.') && places.mark(itemMark(row)))
            main << row;
    }
    QList<std::pair<int, int>> byPlace;
    for (int i = 0; i < main.size(); ++i) {
        if (written.contains(main.at(i).key))
            continue;
        const Bookmark at = *places.mark(itemMark(main.at(i)));
        byPlace << std::pair(i, at.section * 1000000 + at.first);
    }
    std::sort(byPlace.begin(), byPlace.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const QSet<int> stays = longestRun(byPlace);
    QSet<QString> moved;
    const auto move = [&](int i, bool before) {
        const WordDocBodyRow& row = main.at(i);
        const auto mark = places.mark(itemMark(row));
        const auto neighbour = places.mark(itemMark(main.at(before ? i + 1 : i - 1)));
        if (!mark || !neighbour)
            return;
        Piece piece = places.cut(*mark, places.takesSection(*mark));
        // A page written back gets a section of its own, as the export gives it.
        if (!piece.section && written.contains(row.key) && (row.type == nodeCoverPage || row.type == nodeLegalPage)) {
            Section page = places.bodySection();
            page.header.clear();
            page.footer.clear();
            page.blocks = piece.blocks;
            piece.section = page;
        }
        const auto place = places.mark(itemMark(main.at(before ? i + 1 : i - 1)));
        if (!place)
            return;
        if (before)
            places.placeBefore(piece, *place);
        else
            places.placeAfter(piece, *place);
        moved.insert(row.key);
    };
    int firstStaying = 0;
    while (firstStaying < main.size() && !stays.contains(firstStaying))
        ++firstStaying;
    if (firstStaying < main.size()) {
        for (int i = firstStaying - 1; i >= 0; --i)
            move(i, true);
        for (int i = firstStaying + 1; i < main.size(); ++i) {
            if (!stays.contains(i))
                move(i, false);
        }
    }
    if (const int spare = places.spare(); spare >= 0) {
        // What could not be placed (nothing stayed to place it by) stays in the spare section.
        if (document.sections().at(spare).blocks.size() <= 1)
            document.removeSection(spare);
        else
            document.removeBlocks(spare, 0, 0);
    }

    // The appendix copies written back go into the appendix's pages at the end.
    for (const QString& table : std::as_const(copies))
        arrangeStep([&] { writeBackAppendixCopy(table); });

    // Levels: titles (and a topic's text) styled for where the item stands now.
    const auto moving = parentChild->movingCollection();
    for (const WordDocBodyRow& row : std::as_const(main)) {
        if (!written.contains(row.key) && !moved.contains(row.key) && shown.value(row.key).level == row.level)
            continue;
        const QString prefix = WordDocParentChild::GetKeyPrefix(NodeTypeEnum(row.type), QString());
        arrangeStep([&] {
            if (row.type == nodeTopic) {
                moving->ApplyStyle(row.key, u"WxnTitle"_s, parentChild->GetStyleName(prefix, u"WxnTitle"_s, row.level));
                moving->ApplyStyle(row.key, u"WxnBody"_s, parentChild->GetStyleName(prefix, u"WxnBody"_s, row.level));
            } else if (row.type == nodeTable || row.type == nodeChart || row.type == nodeOrgChart ||
                       row.type == nodeStrategyPyramid) {
                moving->ApplyStyle(row.key, u"WxnTitle"_s, parentChild->GetStyleName(prefix, u"WxnTitle"_s, row.level));
            }
        });
        // A table written back too wide for the page gets a landscape section of its own, as the export gives it.
        if (row.type == nodeTable && writtenTables.contains(row.key)) {
            arrangeStep([&] {
                turnWideTable(writtenTables.value(row.key));
                places.backToThePageAfter(u"WxnTable"_s + row.key);
            });
        }
    }

    // Headings that carry their outline numbers carry the new ones.
    bool numbered = false;
    for (const WordDocBodyRow& row : body) {
        if (row.type == nodeTopic && !row.number.isEmpty() &&
            document.bookmarkText(u"WxnTitle"_s + row.key).startsWith(row.number + u' '))
            numbered = true;
    }
    QList<int> numbers;
    for (const WordDocBodyRow& row : std::as_const(main)) {
        if (row.type != nodeTopic)
            continue;
        numbers.resize(row.level);
        ++numbers[row.level - 1];
        QStringList parts;
        for (int n : std::as_const(numbers))
            parts << QString::number(n);
        const QString number = row.level == 1 ? parts.first() + u".0"_s : parts.join(u'.');
        const QString text = document.bookmarkText(u"WxnTitle"_s + row.key);
        const QString old = shown.value(row.key).number;
        const bool carried = !old.isEmpty() && text.startsWith(old + u' ');
        const QString plain = carried ? text.mid(old.size() + 1) : text;
        const QString wantedText = numbered && (carried || written.contains(row.key)) ? number + u' ' + plain : plain;
        if (wantedText != text)
            WordDocHelper::SetBookmarkedTitle(document, u"WxnTitle"_s + row.key, wantedText);
    }
    arrangeStep([&] { refreshContentsList(); });
}

bool WordDocData::writeBack(const WordDocBodyRow& row, std::shared_ptr<TableItem>* writtenTable)
{
    const XmlNode element = leftOutItem(row.key);
    if (element.isNull())
        return false;
    const QString text = element.xml();
    const auto fill = [&](auto item, auto& collection, const QString& basename = QString()) {
        if (!item)
            return;
        item->Deserialize(text);
        if (!basename.isEmpty())
            item->setBasename(basename);
        // Out of the part now: saved, the item is written into the body.
        dropLeftOut(row.key);
        collection->Save(item);
    };
    switch (row.type) {
    case nodeTopic: {
        const auto topics = Topics();
        fill(topics->Add(row.key, QString(), QString(), false), topics);
        break;
    }
    case nodeTable: {
        const auto tables = Tables();
        const auto table = tables->Add(row.key, QString(), QString(), false);
        fill(table, tables, u"content"_s);
        if (writtenTable)
            *writtenTable = table;
        break;
    }
    case nodeChart: {
        const auto charts = Charts();
        fill(charts->Add(row.key, QString(), QString(), false), charts);
        break;
    }
    case nodeOrgChart:
    case nodeStrategyPyramid: {
        const auto charts = row.type == nodeOrgChart ? OrgCharts() : StrategyPyramids();
        fill(charts->Add(row.key, QString(), QString(), false), charts);
        break;
    }
    case nodeCoverPage:
    case nodeLegalPage: {
        const auto pages = row.type == nodeCoverPage ? CoverPage() : LegalPage();
        fill(pages->Add(row.key, QString(), QString(), false), pages);
        break;
    }
    default:
        return false;
    }
    return bodyHolds(row.key);
}

void WordDocData::writeBackAppendixCopy(const QString& tableId)
{
    const auto tables = Tables();
    std::shared_ptr<TableItem> table = tables->Item(tableId);
    if (!table)
        return;
    bool appendixShown = false;
    for (const Bookmark& mark : m_document->bookmarks())
        appendixShown = appendixShown || mark.name.startsWith(u"WxnAppdx"_s, Qt::CaseInsensitive);
    if (!appendixShown) {
        // The appendix lies across the paper, in pages of its own at the end, with the header and footer it had.
        m_document->appendSectionBreak();
        Section& pages = m_document->sections().last();
        indexLeftOut();
        XmlNode kept;
        for (const XmlNode& mark : std::as_const(m_leftOut)) {
            if (mark.nodeName() == u"appendix"_s)
                kept = mark;
        }
        pages.header = kept.isNull() ? QList<Paragraph>() : keptParagraphs(kept.selectSingleNode(u"./header"_s));
        pages.footer = kept.isNull() ? QList<Paragraph>() : keptParagraphs(kept.selectSingleNode(u"./footer"_s));
        setAppendixPages(int(m_document->sections().size()) - 1);
    } else {
        AppendPageBreak();
    }
    const QString element = leftOutItem(tableId).isNull() ? QString() : leftOutItem(tableId).xml();
    {
        // In a document the export built, the copy carries its title as the export writes it.
        const bool titled = WordDocHelper::TitledIn(*m_document, u"WxnTable"_s, u"WxnTitle"_s);
        if (titled)
            setPublishedLayout(PublishedLayout{m_tableStyle});
        const auto asBefore = qScopeGuard([this, titled] {
            if (titled)
                setPublishedLayout(std::nullopt);
        });
        if (!tables->Add(tableId, u"appendix"_s, QString(), false))
            return;
    }
    if (!element.isEmpty()) {
        table = std::make_shared<TableItem>();
        table->Deserialize(element);
        dropLeftOut(tableId);
    }
    table->setBasename(u"appendix"_s);
    tables->Save(table);
    indexLeftOut();
    for (auto it = m_leftOut.begin(); it != m_leftOut.end();) {
        if (it.value().nodeName() == u"appendix"_s) {
            XmlNode(it.value().parentNode()).removeChild(it.value());
            it = m_leftOut.erase(it);
        } else {
            ++it;
        }
    }
}

QString WordDocData::qualification()
{
    QStringList qualified;
    indexItemFields();
    indexLeftOut();
    for (const auto* held : {&m_itemFields, &m_leftOut}) {
        for (auto it = held->cbegin(); it != held->cend(); ++it) {
            if (!it.value().selectSingleNode(u"./otherproperties"_s).isNull())
                qualified << it.key() + (qualifiesItem(it.key()) ? u"+"_s : u"-"_s);
        }
    }
    qualified.sort();
    return qualified.join(u' ');
}

void WordDocData::forgetItem(const QString& id)
{
    dropLeftOut(id);
    if (!m_document || m_mode != u"bookmarks"_s)
        return;
    if (const auto copy = m_document->bookmark(u"WxnAppdx"_s + id))
        Body(*m_document).cutAppendixCopy(*copy);
}

void WordDocData::refreshContentsList()
{
    for (const Bookmark& mark : m_document->bookmarks()) {
        const QString prefix = WordDocParentChild::ContentsPrefix();
        if (mark.name.size() <= prefix.size() || !mark.name.startsWith(prefix, Qt::CaseInsensitive) ||
            mark.name.startsWith(u"toc_"_s, Qt::CaseInsensitive))
            continue;
        const QList<Paragraph> entries = contentsEntries();
        QList<Block> blocks;
        for (const Paragraph& entry : entries)
            blocks << Block::of(entry);
        m_document->insertBlocks(mark.section, mark.last + 1, blocks);
        m_document->removeBlocks(mark.section, mark.first, mark.last);
        m_document->addBookmark(mark.name, mark.section, mark.first, mark.first + int(blocks.size()) - 1);
        return;
    }
}

} // namespace WXN8_PlanData
