/*
 * Implements the document model that the word processing code fills and edits: sections of blocks,
 * styles, bookmarks, markup and search. Positions are plain section and block indexes, so the
 * methods that insert, remove or split also shift the bookmark and markup ranges behind the
 * change. Bookmarks live in three linked structures: the marks by key, the key by case-folded
 * name, and a key list in document order that binary search relies on. Markup of one namespace can
 * be lent to a keeper; edits of the structure first take it back, so that its ranges shift with
 * the rest.
 */
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <climits>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform::wordproc {

Run Run::plain(const QString& text, const RunFormat& format)
{
    Run run;
    run.text = text;
    run.format = format;
    return run;
}

// The instruction goes into text and the shown value into result; Paragraph::text() reads only the
// result, so searches and bookmark texts see what the field displays, not its code.
Run Run::field(const QString& instruction, const QString& result, const RunFormat& format)
{
    Run run;
    run.kind = Kind::Field;
    run.text = instruction;
    run.result = result;
    run.format = format;
    return run;
}

Run Run::image(const Picture& picture)
{
    Run run;
    run.kind = Kind::Picture;
    run.picture = picture;
    return run;
}

// Offsets found by WordDocument::find count in this string: a tab or a line break is one
// character, and a field is as long as its result. Pictures and page breaks add nothing, so an
// offset here is not an index into the runs' own texts.
QString Paragraph::text() const
{
    QString out;
    for (const Run& run : runs) {
        switch (run.kind) {
        case Run::Kind::Text:
            out += run.text;
            break;
        case Run::Kind::Tab:
            out += u'\t';
            break;
        case Run::Kind::LineBreak:
            out += u'\n';
            break;
        case Run::Kind::Field:
            out += run.result;
            break;
        default:
            break;
        }
    }
    return out;
}

// The widest of the declared columns and the rows' summed spans, so a row may exceed the declared
// grid: with 3 columns and a row of two cells spanning 2 each, the count is 4. A span below 1
// counts as 1.
int Table::columnCount() const
{
    int count = int(columns.size());
    for (const TableRow& row : rows) {
        int width = 0;
        for (const TableCell& cell : row.cells)
            width += qMax(1, cell.columnSpan);
        count = qMax(count, width);
    }
    return count;
}

Block Block::of(const Paragraph& paragraph)
{
    Block block;
    block.paragraph = paragraph;
    return block;
}

Block Block::of(const Table& table)
{
    Block block;
    block.kind = Kind::Table;
    block.table = table;
    return block;
}

namespace {

// Everything but Normal itself is based on Normal, so a change there reaches the styles that do
// not override it. Only styles with an outline level get Normal as the following style; -1 means
// no outline level.
Style paragraphStyle(const QString& id, const QString& name, double size, bool bold, int outlineLevel = -1)
{
    Style style;
    style.id = id;
    style.name = name;
    style.basedOn = id == u"Normal"_s ? QString() : u"Normal"_s;
    style.next = outlineLevel >= 0 ? u"Normal"_s : QString();
    style.format.size = size;
    style.format.bold = bold;
    style.outlineLevel = outlineLevel;
    return style;
}

// The id is the name without its spaces: "Table Classic 1" becomes "TableClassic1". An empty fill
// stands for no fill of its own.
Style tableStyle(const QString& name, bool borders, const QString& headerFill, const QString& bandFill)
{
    Style style;
    style.id = QString(name).remove(u' ');
    style.name = name;
    style.type = Style::Type::Table;
    style.tableBorders = borders;
    style.headerFill = headerFill;
    style.bandFill = bandFill;
    return style;
}

} // namespace

// Order matters to WordDocument::style(), which returns the first match. The ids are built from
// fixed prefixes and a level number, so code that refers to a style by id depends on these
// spellings.
QList<Style> standardStyles()
{
    QList<Style> styles;
    Style normal = paragraphStyle(u"Normal"_s, u"Normal"_s, 10, false);
    normal.format.font = u"Times New Roman"_s;
    normal.spaceAfter = 4;
    styles << normal;
    const double headingSizes[] = {16, 14, 12, 11, 10};
    for (int level = 1; level <= 5; ++level) {
        // Outline levels count from 0 while heading names count from 1: "Heading 3" has outline
        // level 2 and size 12, the third entry of headingSizes.
        Style heading = paragraphStyle(u"Heading"_s + QString::number(level),
                                       u"Heading "_s + QString::number(level),
                                       headingSizes[level - 1],
                                       true,
                                       level - 1);
        heading.format.font = u"Arial"_s;
        heading.spaceBefore = level == 1 ? 12 : 8;
        heading.spaceAfter = 4;
        styles << heading;
    }
    // Item bodies by outline level, and the title lines of tables and charts.
    styles << paragraphStyle(u"WXNBody"_s, u"WXNBody"_s, 10, false);
    for (int level = 1; level <= 4; ++level) {
        Style body =
            paragraphStyle(u"WXNBody"_s + QString::number(level), u"WXNBody"_s + QString::number(level), 10, false);
        body.basedOn = u"WXNBody"_s;
        body.indentLeft = 0;
        styles << body;
    }
    for (int level = 1; level <= 5; ++level) {
        Style heading = paragraphStyle(u"wxntableorchartheading"_s + QString::number(level),
                                       u"wxntableorchartheading"_s + QString::number(level),
                                       11,
                                       true);
        heading.format.font = u"Arial"_s;
        heading.spaceBefore = 8;
        heading.spaceAfter = 4;
        // Set by hand, because these headings are made without an outline level and
        // paragraphStyle() then leaves the following style empty.
        heading.next = u"Normal"_s;
        styles << heading;
    }
    Style title = paragraphStyle(u"Title"_s, u"Title"_s, 24, true);
    title.format.font = u"Arial"_s;
    styles << title;
    Style contentsHeading = paragraphStyle(u"TOCHeading"_s, u"TOC Heading"_s, 16, true);
    contentsHeading.format.font = u"Arial"_s;
    styles << contentsHeading;
    for (int level = 1; level <= 5; ++level) {
        Style entry =
            paragraphStyle(u"TOC"_s + QString::number(level), u"toc "_s + QString::number(level), 10, level == 1);
        // Each level steps in by 12 from the one above: level 1 stands at 0, level 3 at 24.
        entry.indentLeft = 12 * (level - 1);
        styles << entry;
    }
    styles << paragraphStyle(u"Header"_s, u"header"_s, 10, false)
           << paragraphStyle(u"Footer"_s, u"footer"_s, 10, false);
    // The look of links.
    Style link;
    link.id = u"Hyperlink"_s;
    link.name = u"Hyperlink"_s;
    link.type = Style::Type::Character;
    link.format.underline = true;
    link.format.color = u"0000FF"_s;
    styles << link;

    // The table styles a plan's tables map to, each with a variant for the monthly tables of the appendix.
    const struct
    {
        const char16_t* name;
        bool borders;
        const char16_t* header;
        const char16_t* band;
    } tables[] = {
        {u"Table Classic 1", true, u"", u""},
        {u"Table Columns 5", true, u"C0C0C0", u""},
        {u"Table Simple 1", false, u"", u""},
        {u"Table List 6", true, u"000080", u"E8E8F4"},
        {u"Table Normal", false, u"", u""},
        {u"Table Colorful 2", true, u"800000", u"FFF2CC"},
    };
    for (const auto& table : tables) {
        const QString name = QString::fromUtf16(table.name);
        styles << tableStyle(name, table.borders, QString::fromUtf16(table.header), QString::fromUtf16(table.band));
        // The variant's id follows from its name, as for its base: "Table Appdx Classic 1" gets
        // "TableAppdxClassic1". Borders and fills are the same; only the type size differs.
        Style appendix = tableStyle(QString(name).replace(u"Table "_s, u"Table Appdx "_s),
                                    table.borders,
                                    QString::fromUtf16(table.header),
                                    QString::fromUtf16(table.band));
        appendix.format.size = 7;
        styles << appendix;
    }
    styles << tableStyle(u"Table Wysiwyg"_s, true, QString(), QString());
    return styles;
}

// A document starts with one empty section, and removeSection() refuses to remove the last one, so
// appending has a section to go to.
WordDocument::WordDocument() : m_sections{Section{}}, m_styles(standardStyles()) {}

// Appending at the end shifts no existing block, so unlike insertBlocks() neither ranges are
// adjusted nor lent markup taken back.
void WordDocument::appendParagraph(const Paragraph& paragraph)
{
    lastSection().blocks << Block::of(paragraph);
}

void WordDocument::appendTable(const Table& table)
{
    lastSection().blocks << Block::of(table);
}

void WordDocument::appendBlocks(const QList<Block>& blocks)
{
    lastSection().blocks << blocks;
}

// The new section inherits only the page settings of the last one; its other fields keep their
// defaults. Later appends go to the new section.
void WordDocument::appendSectionBreak()
{
    Section next;
    next.page = lastSection().page;
    m_sections << next;
}

namespace {

/** A range first..last after blocks were inserted before index: moved or grown. */
template <class Range> void afterInsert(Range& range, int index, int count)
{
    if (range.first >= index) {
        range.first += count;
        range.last += count;
    } else if (range.last >= index) {
        range.last += count;
    }
}

/** A range after first..last were removed; false when nothing of it is left. */
template <class Range> bool afterRemove(Range& range, int first, int last)
{
    const int count = last - first + 1;
    if (range.first >= first && range.last <= last)
        return false;
    if (range.first > last) {
        range.first -= count;
        range.last -= count;
    } else if (range.first >= first) {
        // The range lost its front: what is left starts where the cut was. Removing 4..6 from 5..9
        // leaves 4..6, the former blocks 7..9.
        range.first = first;
        range.last -= count;
    } else if (range.last >= first) {
        // The range starts before the cut. If the cut ends inside it, the end moves up by the
        // count: 2..9 without 4..5 is 2..7. If the cut runs past its end, it stops just before the
        // cut: 2..5 without 4..7 is 2..3, where subtracting alone would give 1.
        range.last = qMax(first - 1, range.last - count);
    }
    return true;
}

} // namespace

// An index outside the section is clamped to its ends, while an unknown section or an empty list
// changes nothing. The order list needs no update: starts at or after the index all move by the
// same count, so their sequence stays the same.
void WordDocument::insertBlocks(int section, int index, const QList<Block>& blocks)
{
    if (section < 0 || section >= m_sections.size() || blocks.isEmpty())
        return;
    // Must come before the ranges are shifted: only markup in the store's own list is adjusted
    // below, so ranges still with a keeper would be left at their old blocks.
    takeMarkupBack();
    QList<Block>& target = m_sections[section].blocks;
    index = qBound(0, index, int(target.size()));
    if (index == target.size()) {
        target.append(blocks);
    } else {
        for (qsizetype i = 0; i < blocks.size(); ++i)
            target.insert(index + i, blocks.at(i));
    }
    const int count = int(blocks.size());
    // Only bookmarks that start late enough to reach the place can move or grow.
    for (qsizetype i = orderFrom(section, index - m_longestSpan); i < m_order.size(); ++i) {
        Bookmark& mark = m_bookmarks[m_order.at(i)];
        if (mark.section != section)
            break;
        afterInsert(mark, index, count);
        // Growth can make a bookmark longer than any before it. The value must never fall below a
        // real span, or this scan and bookmarksOver() would miss bookmarks; being too large only
        // makes them look at more.
        m_longestSpan = qMax(m_longestSpan, mark.last - mark.first);
    }
    for (Markup& markup : m_markups.own) {
        if (markup.section == section)
            afterInsert(markup, index, count);
    }
}

// Bounds are inclusive and clamped to the section; if nothing remains between them, no block or
// range changes. Ranges that lie wholly within the cut disappear with their blocks, others shrink
// or move up.
void WordDocument::removeBlocks(int section, int first, int last)
{
    if (section < 0 || section >= m_sections.size())
        return;
    takeMarkupBack();
    QList<Block>& target = m_sections[section].blocks;
    first = qMax(0, first);
    last = qMin(last, int(target.size()) - 1);
    if (first > last)
        return;
    target.remove(first, last - first + 1);
    // Start of the stretch of the order list that is taken out and rebuilt; it runs to the
    // section's last bookmark, since all later ones in the section move up.
    const qsizetype begin = orderFrom(section, first - m_longestSpan);
    qsizetype end = begin;
    QList<qint64> kept;
    for (; end < m_order.size(); ++end) {
        const qint64 key = m_order.at(end);
        Bookmark& mark = m_bookmarks[key];
        if (mark.section != section)
            break;
        if (afterRemove(mark, first, last))
            kept << key;
        else
            dropBookmark(key);
    }
    // Those cut at the start now share their first block with those moved back onto it: older ones first.
    const auto startsAtCut = [this, first](qint64 key) { return m_bookmarks.value(key).first == first; };
    const auto cut = std::find_if(kept.begin(), kept.end(), startsAtCut);
    // Keys are handed out in rising order, so sorting by key sorts by age and restores the rule of
    // addBookmark() that the newest comes last among equal starts. For a cut of 4..6, bookmarks
    // that began at 5 and at 7 both begin at 4 now. The sort can stay within this run because kept
    // is ordered by start.
    std::sort(cut, std::find_if_not(cut, kept.end(), startsAtCut));
    m_order.remove(begin, end - begin);
    for (qsizetype i = 0; i < kept.size(); ++i)
        m_order.insert(begin + i, kept.at(i));
    QList<Markup> markups;
    // Taken by value because afterRemove() changes the range; markup in other sections passes
    // through untouched.
    for (Markup markup : std::as_const(m_markups.own)) {
        if (markup.section != section || afterRemove(markup, first, last))
            markups << markup;
    }
    m_markups.own = markups;
}

// The index is clamped, and the size itself means after the last section. All bookmarks from there
// on move by one section together, so their order list stays valid.
void WordDocument::insertSection(int index, const Section& section)
{
    takeMarkupBack();
    index = qBound(0, index, int(m_sections.size()));
    m_sections.insert(index, section);
    for (Bookmark& mark : m_bookmarks) {
        if (mark.section >= index)
            ++mark.section;
    }
    for (Markup& markup : m_markups.own) {
        if (markup.section >= index)
            ++markup.section;
    }
}

// Does nothing for the only section. Bookmarks and markup in the removed section go with it; those
// in later sections move one section down.
void WordDocument::removeSection(int index)
{
    if (index < 0 || index >= m_sections.size() || m_sections.size() < 2)
        return;
    takeMarkupBack();
    m_sections.remove(index);
    QList<qint64> kept;
    kept.reserve(m_order.size());
    for (const qint64 key : std::as_const(m_order)) {
        Bookmark& mark = m_bookmarks[key];
        if (mark.section == index) {
            // Removes the mark from the two lookup tables only; its key leaves the order because
            // it is not added to kept.
            dropBookmark(key);
            continue;
        }
        if (mark.section > index)
            --mark.section;
        kept << key;
    }
    m_order = kept;
    QList<Markup> markups;
    for (Markup markup : std::as_const(m_markups.own)) {
        if (markup.section == index)
            continue;
        if (markup.section > index)
            --markup.section;
        markups << markup;
    }
    m_markups.own = markups;
}

// The given block becomes the first of the new section, which follows directly; a block outside
// the section is clamped, so either half may be empty. With a split at 3, the range 4..6 becomes
// 1..3 of the new section.
void WordDocument::splitSection(int section, int block)
{
    if (section < 0 || section >= m_sections.size())
        return;
    takeMarkupBack();
    block = qBound(0, block, int(m_sections.at(section).blocks.size()));
    Section after = m_sections.at(section);
    after.blocks = after.blocks.mid(block);
    // The second half copies the section's settings, but its numbering has to run on from the
    // first half instead of starting anew.
    after.restartNumbering = false;
    m_sections[section].blocks.resize(block);
    m_sections.insert(section + 1, after);
    // Document order is kept: what moves stays after what stays and before the later sections.
    const auto split = [section, block](auto& range) {
        if (range.section > section) {
            ++range.section;
        } else if (range.section == section && range.first >= block) {
            ++range.section;
            range.first -= block;
            range.last -= block;
        } else if (range.section == section && range.last >= block) {
            // A range that straddles the split keeps only its front part, since a range lies in a
            // single section: 1..5 split at 3 becomes 1..2.
            range.last = block - 1;
        }
    };
    for (Bookmark& mark : m_bookmarks)
        split(mark);
    for (Markup& markup : m_markups.own)
        split(markup);
}

// The break is a run, not a block, so it needs a paragraph of its own to stand in. It adds no
// characters to the text, but that paragraph still counts as a block.
void WordDocument::appendPageBreak()
{
    Paragraph paragraph;
    Run pageBreak;
    pageBreak.kind = Run::Kind::PageBreak;
    paragraph.runs << pageBreak;
    appendParagraph(paragraph);
}

// Matches the id or the name without regard to letter case; null when there is none. The pointer
// leads into the style list, so do not hold it across setStyle(), which may grow that list.
Style* WordDocument::style(const QString& idOrName)
{
    for (Style& style : m_styles) {
        if (style.id.compare(idOrName, Qt::CaseInsensitive) == 0 ||
            style.name.compare(idOrName, Qt::CaseInsensitive) == 0)
            return &style;
    }
    return nullptr;
}

const Style* WordDocument::style(const QString& idOrName) const
{
    return const_cast<WordDocument*>(this)->style(idOrName);
}

// Replaces by exact id, in place, so the style keeps its position; unlike style(), neither the
// name nor a different letter case counts as a match.
void WordDocument::setStyle(const Style& style)
{
    for (Style& existing : m_styles) {
        if (existing.id == style.id) {
            existing = style;
            return;
        }
    }
    m_styles << style;
}

// Index in the order list of the first bookmark at or after a place, or the list's size if there
// is none. Starts are compared by section, then block, so the block may be negative or past the
// end. Each key in the order list must still have its mark, as the lookup does not check.
qsizetype WordDocument::orderFrom(int section, int block) const
{
    const auto at = std::lower_bound(m_order.cbegin(),
                                     m_order.cend(),
                                     std::pair(section, block),
                                     [this](qint64 key, const std::pair<int, int>& place) {
                                         const Bookmark& mark = m_bookmarks.find(key).value();
                                         return std::pair(mark.section, mark.first) < place;
                                     });
    return at - m_order.cbegin();
}

// The name has to be read from the mark before the mark is removed. The order list is left to the
// caller, because the callers are walking through it and rebuild it themselves.
void WordDocument::dropBookmark(qint64 key)
{
    m_bookmarkAt.remove(m_bookmarks.value(key).name.toCaseFolded());
    m_bookmarks.remove(key);
}

// A name exists once, letter case ignored: adding it again moves the bookmark and gives it a new
// key, so it counts as the newest. A last block before the first is raised to the first. Whether
// the blocks exist is not checked here.
void WordDocument::addBookmark(const QString& name, int section, int first, int last)
{
    const QString folded = name.toCaseFolded();
    if (const auto at = m_bookmarkAt.constFind(folded); at != m_bookmarkAt.cend()) {
        const qint64 old = *at;
        const Bookmark& mark = m_bookmarks.find(old).value();
        // Several bookmarks may start at the same block, so the search only leads to the first of
        // them and the old key is looked for from there.
        for (qsizetype i = orderFrom(mark.section, mark.first); i < m_order.size(); ++i) {
            if (m_order.at(i) == old) {
                m_order.remove(i);
                break;
            }
        }
        m_bookmarks.remove(old);
    }
    const qint64 key = m_nextBookmark++;
    m_bookmarks.insert(key, Bookmark{name, section, first, qMax(first, last)});
    m_bookmarkAt.insert(folded, key);
    // The newest goes after the others that start at the same block.
    m_order.insert(first < INT_MAX ? orderFrom(section, first + 1) : orderFrom(section + 1, INT_MIN), key);
    m_longestSpan = qMax(m_longestSpan, qMax(first, last) - first);
}

bool WordDocument::bookmarkExists(const QString& name) const
{
    return m_bookmarkAt.contains(name.toCaseFolded());
}

std::optional<Bookmark> WordDocument::bookmark(const QString& name) const
{
    const auto at = m_bookmarkAt.constFind(name.toCaseFolded());
    if (at == m_bookmarkAt.cend())
        return std::nullopt;
    return m_bookmarks.value(*at);
}

QList<Bookmark> WordDocument::bookmarks() const
{
    QList<Bookmark> ordered;
    ordered.reserve(m_order.size());
    for (const qint64 key : m_order)
        ordered << m_bookmarks.value(key);
    return ordered;
}

// Walks in document order from the given place until visit returns false. It does not stop at the
// end of the section, so the visitor must check that itself. The visitor must not add or remove
// bookmarks, as it is handed a reference into the table being walked.
void WordDocument::visitBookmarks(int section, int block, const std::function<bool(const Bookmark&)>& visit) const
{
    for (qsizetype i = orderFrom(section, block); i < m_order.size(); ++i) {
        if (!visit(m_bookmarks.find(m_order.at(i)).value()))
            return;
    }
}

QList<Bookmark> WordDocument::bookmarksOver(int section, int first, int last) const
{
    QList<Bookmark> over;
    // Bookmarks that begin before the range may still reach into it, but none from further back
    // than the longest span: at a span of 4 and a range from 10, one that starts at 5 ends by 9.
    visitBookmarks(section, first - m_longestSpan, [&](const Bookmark& mark) {
        if (mark.section != section || mark.first > last)
            return false;
        // A short bookmark near the start of the scan may end before the range; it is skipped
        // without ending the walk, since a later one can still overlap.
        if (mark.last >= first)
            over << mark;
        return true;
    });
    return over;
}

// Joins the bookmark's paragraphs by line breaks and leaves tables out. An unknown name gives an
// empty string, as does a section that no longer exists, and blocks past the end are ignored.
QString WordDocument::bookmarkText(const QString& name) const
{
    const std::optional<Bookmark> mark = bookmark(name);
    if (!mark || mark->section >= m_sections.size())
        return QString();
    QStringList lines;
    const QList<Block>& blocks = m_sections.at(mark->section).blocks;
    for (int i = mark->first; i <= mark->last && i < blocks.size(); ++i) {
        if (blocks.at(i).kind == Block::Kind::Paragraph)
            lines << blocks.at(i).paragraph.text();
    }
    return lines.join(u'\n');
}

// A last block before the first is raised to the first, so that ranges are never reversed. Markup
// is stored in the order added; sorting is left to markups().
void WordDocument::addMarkup(const Markup& markup)
{
    takeMarkupBack();
    Markup added = markup;
    added.last = qMax(added.first, added.last);
    m_markups.own << added;
}

QList<Markup> WordDocument::markups() const
{
    QList<Markup> ordered = m_markups.all();
    std::stable_sort(ordered.begin(), ordered.end(), [](const Markup& a, const Markup& b) {
        // The negated end puts the longer of two ranges with the same start first, so outer markup
        // precedes what it encloses: 2..5 comes before 2..3. Equal ranges keep their stored order,
        // which is why the sort is stable.
        return std::tuple(a.section, a.first, -a.last) < std::tuple(b.section, b.first, -b.last);
    });
    return ordered;
}

void WordDocument::setMarkups(const QList<Markup>& markups)
{
    // Taking back first releases the keeper; clearing alone would leave its markup to come back
    // later beside the new list.
    takeMarkupBack();
    m_markups.own.clear();
    for (const Markup& markup : markups)
        addMarkup(markup);
}

// Moves the markup of one namespace out of the document and returns it for the keeper to hold.
// Only one keeper can exist at a time: an earlier one is released first and its markup joins the
// list that is divided here.
QList<Markup> WordDocument::lendMarkup(const QString& uri, const std::shared_ptr<MarkupKeeper>& keeper)
{
    Q_ASSERT(!m_markups.keeperEditing);
    m_markups.takeBack();
    QList<Markup> lent;
    QList<Markup> own;
    for (const Markup& markup : std::as_const(m_markups.own))
        (markup.uri == uri ? lent : own) << markup;
    // A copy of the list from before the division. Until editForKeeper() is called, all() answers
    // from it, so lending by itself changes neither content nor order and the keeper need not be
    // asked.
    m_markups.asLent = m_markups.own;
    m_markups.own = own;
    m_markups.keeper = keeper;
    return lent;
}

// The way for a keeper to change the document's remaining markup while it still holds its own.
// Needs a lent state and cannot be nested.
void WordDocument::editForKeeper(const std::function<void(QList<Markup>& own)>& edit)
{
    Q_ASSERT(m_markups.keeper && !m_markups.keeperEditing);
    // Listed as lent no longer: the keeper's markup is about to change.
    m_markups.asLent.reset();
    // While this is set, takeMarkupBack() does nothing, so document methods called from within
    // edit do not end the loan. They then shift only the document's own markup; the keeper has to
    // adjust what it holds.
    m_markups.keeperEditing = true;
    // Clears the flag on every way out, also when edit throws; left set, it would keep later edits
    // from taking the markup back.
    const auto done = qScopeGuard([this] { m_markups.keeperEditing = false; });
    edit(m_markups.own);
}

void WordDocument::takeMarkupBack()
{
    if (!m_markups.keeperEditing)
        m_markups.takeBack();
}

// A copy receives the complete markup as its own and no keeper; the loan stays with the source.
WordDocument::MarkupStore::MarkupStore(const MarkupStore& other) : own(other.all()) {}

WordDocument::MarkupStore& WordDocument::MarkupStore::operator=(const MarkupStore& other)
{
    if (this == &other)
        return *this;
    // Collected before anything here is released or reset, so the full list is in hand whatever
    // the old keeper does on release.
    QList<Markup> markups = other.all();
    if (const std::shared_ptr<MarkupKeeper> lentTo = std::exchange(keeper, nullptr))
        lentTo->released();
    asLent.reset();
    keeperEditing = false;
    own = markups;
    return *this;
}

WordDocument::MarkupStore::~MarkupStore()
{
    if (keeper)
        keeper->released();
}

// The complete markup whether or not some is lent: the list as it stood at lending while nothing
// was edited, afterwards the own markup followed by the keeper's.
QList<Markup> WordDocument::MarkupStore::all() const
{
    if (!keeper)
        return own;
    return asLent ? *asLent : own + keeper->keptMarkups();
}

void WordDocument::MarkupStore::takeBack()
{
    if (!keeper)
        return;
    // Must come first, as all() reads both the keeper and the list kept from lending, which the
    // next lines clear.
    own = all();
    asLent.reset();
    // The keeper is detached before it is told, so a call from released() back into the document
    // finds nothing lent and does not release it twice.
    std::exchange(keeper, nullptr)->released();
}

// Levels count from 0 and are clamped to 0..8: level 0 gives 36, level 2 gives 108, and level 8
// and beyond give 324.
double WordDocument::listIndent(int level)
{
    return 36.0 * (qBound(0, level, 8) + 1);
}

// Returns the new count as the list's number, so numbers start at 1: the definition of list n is
// at index n - 1.
int WordDocument::addList(bool ordered)
{
    m_lists << ListDefinition{ordered};
    return int(m_lists.size());
}

// Finds the next place at or after from, with letter case respected. A match may run over several
// runs of a paragraph but not over two paragraphs. To go on after a paragraph match, pass its
// position with a larger offset.
std::optional<WordDocument::Position> WordDocument::find(const QString& text, const Position& from) const
{
    if (text.isEmpty())
        return std::nullopt;
    for (int s = from.section; s < m_sections.size(); ++s) {
        const QList<Block>& blocks = m_sections.at(s).blocks;
        for (int b = s == from.section ? from.block : 0; b < blocks.size(); ++b) {
            // The offset counts only in the block where the search starts; later blocks are
            // searched from their beginning.
            const int start = s == from.section && b == from.block ? from.offset : 0;
            const Block& block = blocks.at(b);
            if (block.kind == Block::Kind::Paragraph) {
                const int at = int(block.paragraph.text().indexOf(text, start));
                if (at >= 0)
                    return Position{s, b, at};
            } else if (start == 0) {
                for (const TableRow& row : block.table.rows) {
                    for (const TableCell& cell : row.cells) {
                        for (const Paragraph& paragraph : cell.paragraphs) {
                            if (paragraph.text().contains(text))
                                return Position{s, b, 0};
                        }
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// Replaces only the first hit and returns whether there was one. The text must lie within a single
// text run, so words split by a format change are not found here although find() reports them.
bool WordDocument::replaceFirst(QList<Paragraph>& paragraphs, const QString& text, const Run& replacement)
{
    if (text.isEmpty())
        return false;
    for (Paragraph& paragraph : paragraphs) {
        for (qsizetype i = 0; i < paragraph.runs.size(); ++i) {
            Run& run = paragraph.runs[i];
            if (run.kind != Run::Kind::Text)
                continue;
            const qsizetype at = run.text.indexOf(text);
            if (at < 0)
                continue;
            Run after = Run::plain(run.text.mid(at + text.size()), run.format);
            Run inserted = replacement;
            // The replacement takes on the look of the text it stands for; a format set by the
            // caller is dropped.
            inserted.format = run.format;
            run.text.truncate(at);
            paragraph.runs.insert(i + 1, inserted);
            if (!after.text.isEmpty())
                paragraph.runs.insert(i + 2, after);
            if (run.text.isEmpty())
                paragraph.runs.removeAt(i);
            return true;
        }
    }
    return false;
}

// One line for each paragraph and each table row. Cells are separated by tabs and the paragraphs
// inside a cell by spaces, so cell paragraphs do not break a row into several lines.
QString WordDocument::text() const
{
    QString out;
    for (const Section& section : m_sections) {
        for (const Block& block : section.blocks) {
            if (block.kind == Block::Kind::Paragraph) {
                out += block.paragraph.text() + u'\n';
                continue;
            }
            for (const TableRow& row : block.table.rows) {
                QStringList cells;
                for (const TableCell& cell : row.cells) {
                    QStringList lines;
                    for (const Paragraph& paragraph : cell.paragraphs)
                        lines << paragraph.text();
                    cells << lines.join(u' ');
                }
                out += cells.join(u'\t') + u'\n';
            }
        }
    }
    return out;
}

// An empty value removes the property, so a property is never stored with an empty value through
// this method.
void WordDocument::setCustomProperty(const QString& name, const QString& value)
{
    if (value.isEmpty())
        m_customProperties.remove(name);
    else
        m_customProperties.insert(name, value);
}

} // namespace platform::wordproc
