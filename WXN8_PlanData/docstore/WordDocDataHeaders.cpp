/*
 * Gives each section its header and footer and puts a contents list in front of the plan text,
 * working directly on the sections, bookmarks and markups of m_document. m_mode decides how the
 * plan is recognised: by markup elements in "xmlmarkup" mode, otherwise by bookmark names. Each
 * section is first classed as blank, body or appendix, and one shared routine then fills it from
 * the publish XML. ApplyHeadersAndFooters has to run before InsertTableOfContents, because it
 * resets the header and footer of each section and would wipe the title of the contents page.
 */
#include "WXN8_PlanData/docstore/WordDocData.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/docstore/WordDocParentChild.h"

#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QRegularExpression>

#include <optional>

// The last steps of a document built from publish XML: every section's header and footer, and the table of
// contents in a section of its own in front of the plan.

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Bookmark;
using platform::wordproc::Markup;
using platform::wordproc::PageSetup;
using platform::wordproc::Paragraph;
using platform::wordproc::Run;
using platform::wordproc::RunFormat;
using platform::wordproc::Section;
using platform::wordproc::Style;
using platform::wordproc::TabStop;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

// A Blank section keeps the empty header and footer it was given, Body takes the main ones, and
// Appendix takes its own with fallbacks to the main ones. The kind travels between the methods as
// an int, since this enum is local to the file and their declarations cannot name it.
enum class SectionKind {
    Blank,
    Body,
    Appendix,
};

Paragraph aligned(Paragraph::Align align)
{
    Paragraph paragraph;
    paragraph.align = align;
    paragraph.alignSet = true;
    return paragraph;
}

// The presence of middleText alone decides; leftText and rightText are not looked at. An element
// without it is treated as a single piece of text.
bool isThreePart(const XmlNode& element)
{
    return !element.isNull() && !element.selectSingleNode(u"middleText"_s).isNull();
}

QString plainText(const XmlNode& element)
{
    return element.isNull() ? QString() : element.text().simplified();
}

// The "1" is the text the field shows until it is updated.
Run pageNumber()
{
    return Run::field(u"PAGE"_s, u"1"_s);
}

} // namespace

void WordDocData::ApplyHeadersAndFooters(const XmlNode& header,
                                         const XmlNode& appendixHeader,
                                         const XmlNode& footer,
                                         const XmlNode& appendixFooter)
{
    const bool markup = m_mode == u"xmlmarkup"_s;
    // Splitting adds sections, so it has to be finished before the loop below hands out headers
    // and footers by section index.
    if (markup)
        sectionsForMarkupPages();
    QList<Section>& sections = m_document->sections();
    for (int s = 0; s < sections.size(); ++s) {
        // Both lists get exactly one paragraph here, which FillSectionHeaderFooter relies on when
        // it calls first() on them. Any earlier content is dropped, so a repeated call does not
        // pile up paragraphs.
        sections[s].header = {aligned(Paragraph::Align::Center)};
        sections[s].footer = {aligned(Paragraph::Align::Right)};
        if (markup)
            FillSectionHeaderFooterByMarkup(s, header, appendixHeader, footer, appendixFooter);
        else
            FillSectionHeaderFooterByBookmarks(s, header, appendixHeader, footer, appendixFooter);
    }
}

// Classes the section by the first bookmark in the document's list that lies in it and has a
// telling name. "WxnTitle12", for instance, makes it a body section, as the comparison ignores
// case. Other bookmarks are passed over, and a section without a telling one stays Blank.
void WordDocData::FillSectionHeaderFooterByBookmarks(int section,
                                                     const XmlNode& header,
                                                     const XmlNode& appendixHeader,
                                                     const XmlNode& footer,
                                                     const XmlNode& appendixFooter)
{
    SectionKind kind = SectionKind::Blank;
    for (const Bookmark& mark : m_document->bookmarks()) {
        if (mark.section != section)
            continue;
        // A wide table's landscape section holds the table alone.
        if (mark.name.contains(u"wxntitle"_s, Qt::CaseInsensitive) ||
            mark.name.startsWith(u"wxntable"_s, Qt::CaseInsensitive)) {
            kind = SectionKind::Body;
            break;
        }
        if (mark.name.contains(u"wxnabody"_s, Qt::CaseInsensitive)) {
            kind = SectionKind::Appendix;
            break;
        }
    }
    FillSectionHeaderFooter(section, int(kind), header, appendixHeader, footer, appendixFooter);
}

void WordDocData::FillSectionHeaderFooterByMarkup(int section,
                                                  const XmlNode& header,
                                                  const XmlNode& appendixHeader,
                                                  const XmlNode& footer,
                                                  const XmlNode& appendixFooter)
{
    // The first plan element of the section that names a kind decides; a cover or legal page keeps it blank.
    SectionKind kind = SectionKind::Blank;
    for (const Markup& mark : m_document->markups()) {
        // Elements of other namespaces say nothing about the plan. Wrappers such as plan and
        // mainBody get past this test but match no name below, so the search goes on to the items
        // inside them.
        if (mark.section != section || mark.uri != WordDocHelper::PlanNamespace())
            continue;
        const QString name = mark.element.toLower();
        // Stopping here, rather than going on, keeps the section Blank even when a topic follows
        // the cover or legal page in the same section.
        if (name == u"coverpage"_s || name == u"legalpage"_s)
            break;
        if (name == u"topic"_s || name == u"chart"_s || name == u"table"_s || name == u"orgchart"_s ||
            name == u"strategypyramid"_s) {
            kind = SectionKind::Body;
            break;
        }
        if (name == u"appdxtable"_s || name == u"appendix"_s) {
            kind = SectionKind::Appendix;
            break;
        }
    }
    FillSectionHeaderFooter(section, int(kind), header, appendixHeader, footer, appendixFooter);
}

// Expects the section to hold at least one header and one footer paragraph already. The element is
// used in three parts if it has them, otherwise as plain text, and the two ruled lines are drawn
// for body and appendix sections even when the text is empty.
void WordDocData::FillSectionHeaderFooter(int section,
                                          int sectionKind,
                                          const XmlNode& header,
                                          const XmlNode& appendixHeader,
                                          const XmlNode& footer,
                                          const XmlNode& appendixFooter)
{
    const auto kind = SectionKind(sectionKind);
    if (kind == SectionKind::Blank)
        return;
    Section& target = m_document->sections()[section];
    Paragraph& head = target.header.first();
    Paragraph& foot = target.footer.first();
    // The appendix falls back to the main header only when its own element is null. The fallback
    // is always plain text, even if the main header has three parts.
    const XmlNode& ownHeader = kind == SectionKind::Body ? header : appendixHeader;
    if (isThreePart(ownHeader))
        RenderHeaderFooterText(ownHeader, head, section);
    else if (!ownHeader.isNull())
        head.runs = {Run::plain(plainText(ownHeader))};
    else if (kind == SectionKind::Appendix && !header.isNull())
        head.runs = {Run::plain(plainText(header))};
    head.borders |= Paragraph::BottomBorder;

    const XmlNode& ownFooter = kind == SectionKind::Body ? footer : appendixFooter;
    if (isThreePart(ownFooter)) {
        RenderHeaderFooterText(ownFooter, foot, section);
    } else if (kind == SectionKind::Appendix && !ownFooter.isNull()) {
        foot.runs = {Run::plain(plainText(ownFooter)), pageNumber()};
    } else if (kind == SectionKind::Appendix && m_mode == u"xmlmarkup"_s) {
        // Without its own footer the appendix shows the main footer's text, and nothing without that.
        foot.runs.clear();
        if (!footer.isNull())
            foot.runs = {Run::plain(plainText(footer))};
    } else {
        // A main footer without its three parts gives the page number alone.
        foot.runs = {Run::plain(u"Page "_s), pageNumber()};
    }
    // The numbers start at 1 on the body's first page and run on through its later sections.
    if (kind == SectionKind::Body) {
        // Looks for a restart in the sections before this one, so the sections must be filled in
        // ascending order. With Blank, Body, Body, Appendix, section 1 finds none and restarts,
        // section 2 finds the restart of section 1 and runs on, and the appendix leaves its flag
        // untouched.
        bool earlier = false;
        for (int s = 0; s < section && !earlier; ++s)
            earlier = m_document->sections().at(s).restartNumbering;
        target.restartNumbering = !earlier;
    }
    foot.borders |= Paragraph::TopBorder;
}

// Lays the three texts out on one line with two tabs between them, all in the format given by the
// element's attributes. The tab stops depend on the section's page, so the same element gives
// different stops in a portrait and a landscape section.
void WordDocData::RenderHeaderFooterText(const XmlNode& element, Paragraph& paragraph, int section)
{
    if (section < 0 || section >= m_document->sections().size())
        return;
    const PageSetup& page = m_document->sections().at(section).page;
    // The stops are measured within the margins: a page 612 wide with margins of 72 leaves 468,
    // which puts the centre stop at 234 and the right one at 468.
    const double width = page.width - page.left - page.right;
    paragraph.tabs = {TabStop{TabStop::Align::Left, 0},
                      TabStop{TabStop::Align::Center, width / 2},
                      TabStop{TabStop::Align::Right, width}};
    RunFormat format;
    // The comparison is exact, so a missing attribute or "true" in lower case leaves the text not
    // bold; italic works the same way.
    format.bold = element.attribute(u"fontBold"_s) == u"True"_s;
    format.italic = element.attribute(u"fontItalic"_s) == u"True"_s;
    format.font = element.attribute(u"fontName"_s);
    // Takes the number at the start and ignores what follows: "12pt" gives 12 and "10.5" gives
    // 10.5. A value that does not start with a number, or is missing, gives size 0.
    const QRegularExpressionMatch size =
        QRegularExpression(u"^\\s*(\\d+(\\.\\d*)?)"_s).match(element.attribute(u"fontSize"_s));
    format.size = size.hasMatch() ? size.captured(1).toDouble() : 0;
    Run tab;
    tab.kind = Run::Kind::Tab;
    tab.format = format;
    paragraph.runs = {Run::plain(element.selectSingleNode(u"leftText"_s).text(), format),
                      tab,
                      Run::plain(element.selectSingleNode(u"middleText"_s).text(), format),
                      tab,
                      Run::plain(element.selectSingleNode(u"rightText"_s).text(), format)};
    ReplaceFieldPlaceholders(paragraph);
}

// Splits a text run around each placeholder: "Page [PAGE#] of" becomes "Page ", a PAGE field and a
// rest that begins with the added blank. The placeholders are handled one after the other over the
// whole list, so a [DATE] in the rest left behind by [PAGE#] is still found.
void WordDocData::ReplaceFieldPlaceholders(Paragraph& paragraph)
{
    const std::pair<QString, QString> placeholders[] = {
        {u"[PAGE#]"_s, u"PAGE"_s}, {u"[DATE]"_s, u"DATE"_s}, {u"[TIME]"_s, u"TIME"_s}};
    for (const auto& [placeholder, instruction] : placeholders) {
        // Only the first one becomes a field; the blank that replaced it stays behind the field.
        for (qsizetype i = 0; i < paragraph.runs.size(); ++i) {
            Run& run = paragraph.runs[i];
            const qsizetype at = run.kind == Run::Kind::Text ? run.text.indexOf(placeholder) : -1;
            if (at < 0)
                continue;
            // The format and the rest of the text are copied, and the run is shortened, before
            // anything is inserted. Inserting can move the list's storage, after which the
            // reference to the run is no longer valid.
            const RunFormat format = run.format;
            const QString after = u' ' + run.text.mid(at + placeholder.size());
            run.text.truncate(at);
            paragraph.runs.insert(i + 1,
                                  Run::field(instruction, instruction == u"PAGE"_s ? u"1"_s : QString(), format));
            paragraph.runs.insert(i + 2, Run::plain(after, format));
            break;
        }
    }
    // Removes text runs left empty by the split, such as the one before a placeholder at the very
    // start, and empty parts of the header. Tab runs are not text runs and stay, so the middle and
    // right parts keep their positions.
    paragraph.runs.removeIf([](const Run& run) { return run.kind == Run::Kind::Text && run.text.isEmpty(); });
}

QList<Paragraph> WordDocData::contentsEntries() const
{
    // The field's shown entries are the headings of the plan, so that a reader that does not update fields
    // still shows the contents.
    QList<Paragraph> entries;
    for (const Section& section : m_document->sections()) {
        for (const Block& block : section.blocks) {
            if (block.kind != Block::Kind::Paragraph)
                continue;
            const Style* style = m_document->style(block.paragraph.style);
            const QString text = block.paragraph.text().trimmed();
            // Outline levels count from 0, so 0 to 4 become the styles TOC1 to TOC5, in step with
            // the "1-5" range of the field instruction below.
            if (!style || style->outlineLevel < 0 || style->outlineLevel > 4 || text.isEmpty())
                continue;
            Paragraph entry;
            entry.style = u"TOC"_s + QString::number(style->outlineLevel + 1);
            entry.runs << Run::plain(text);
            entries << entry;
        }
    }
    // A plan without headings still yields one empty paragraph, because first() and last() below
    // need an entry and the field needs a place to stand.
    if (entries.isEmpty())
        entries << Paragraph{};
    Run begin;
    begin.kind = Run::Kind::FieldBegin;
    begin.text = u"TOC \\o \"1-5\" \\h \\z"_s;
    Run separate;
    separate.kind = Run::Kind::FieldSeparate;
    Run end;
    end.kind = Run::Kind::FieldEnd;
    // Prepending in reverse order gives begin, separate, then the first entry's text. The end goes
    // into the last entry, so the field spans the whole list; with a single entry all the marks
    // share that paragraph.
    entries.first().runs.prepend(separate);
    entries.first().runs.prepend(begin);
    entries.last().runs << end;
    return entries;
}

// Keeps the formatting of the first header and footer paragraph, such as its borders, and replaces
// only the runs. The footer is left without text, so the contents page shows no page number.
void WordDocData::titleContentsSection(int section)
{
    Section& contents = m_document->sections()[section];
    Paragraph header = contents.header.value(0, aligned(Paragraph::Align::Center));
    header.runs = {Run::plain(u"Table of Contents"_s)};
    Paragraph footer = contents.footer.value(0, aligned(Paragraph::Align::Right));
    footer.runs.clear();
    contents.header = {header};
    contents.footer = {footer};
}

void WordDocData::sectionsForMarkupPages()
{
    // A cover, legal or contents page placed after other items starts after a paragraph that ends a part of the
    // section; headers and footers go by section, so each such page becomes a section of its own. Markup does
    // not reach over a section break: plan and main body end before it, and the items after it still belong
    // to them.
    const QString uri = WordDocHelper::PlanNamespace();
    const auto insideAnItem = [&](int section, int block) {
        // Both ends of the range count as inside. Plan and mainBody are left out because they span
        // many items and would otherwise block each split.
        for (const Markup& mark : m_document->markups()) {
            if (mark.uri == uri && mark.section == section && mark.first <= block && mark.last >= block &&
                mark.element != u"plan"_s && mark.element != u"mainBody"_s)
                return true;
        }
        return false;
    };
    // The size is read again on each pass, so a section made by a split is visited next. Blocks A,
    // break, C, break, E become A and C, break, E first, and then A, C and E.
    for (int s = 0; s < m_document->sections().size(); ++s) {
        const QList<Block>& blocks = m_document->sections().at(s).blocks;
        // Starts at 1, since a break in the first block has nothing before it to set apart.
        for (int b = 1; b < blocks.size(); ++b) {
            if (blocks.at(b).kind != Block::Kind::Paragraph || !blocks.at(b).paragraph.endsSection ||
                insideAnItem(s, b))
                continue;
            // The breaking paragraph is removed, as the section boundary takes over its role, and
            // the split then falls on the block that moved up to b. The loop must be left at once:
            // the block list has changed, and the remainder belongs to the next section.
            m_document->removeBlocks(s, b, b);
            m_document->splitSection(s, b);
            break;
        }
    }
}

void WordDocData::InsertTableOfContents(const QString& key)
{
    if (m_mode == u"xmlmarkup"_s) {
        sectionsForMarkupPages();
        // The toc element placed with the items holds the field; its entries take the field's place, on a page of
        // their own: what follows it starts a new section, and the page numbers start there.
        const auto findToc = [this]() -> std::optional<Markup> {
            for (const Markup& mark : m_document->markups()) {
                if (mark.uri == WordDocHelper::PlanNamespace() && mark.element == u"toc"_s)
                    return mark;
            }
            return std::nullopt;
        };
        const std::optional<Markup> toc = findToc();
        if (!toc)
            return;
        // A toc that already ends its section needs no split. Otherwise the restart flag moves to
        // the section behind it, so that page 1 is the first page after the contents.
        if (toc->last + 1 < m_document->sections().at(toc->section).blocks.size()) {
            m_document->splitSection(toc->section, toc->last + 1);
            Section& contents = m_document->sections()[toc->section];
            m_document->sections()[toc->section + 1].restartNumbering = contents.restartNumbering;
            contents.restartNumbering = false;
        }
        QList<Markup> marks = m_document->markups();
        // Looked up again because the split may have changed the markups, and the positions used
        // below must match the present sections.
        const Markup place = *findToc();
        const QList<Paragraph> entries = contentsEntries();
        QList<Block>& blocks = m_document->sections()[place.section].blocks;
        blocks.remove(place.first, place.last - place.first + 1);
        for (qsizetype i = 0; i < entries.size(); ++i)
            blocks.insert(place.first + i, Block::of(entries.at(i)));
        // The block list is edited directly, so the markup ranges have to be moved by hand. A toc
        // on block 2 alone that receives 12 entries grows by 11: its own range 2 to 2 becomes 2 to
        // 13, and elements around it stretch by the same 11.
        const int grown = int(entries.size()) - (place.last - place.first + 1);
        for (Markup& mark : marks) {
            if (mark.section != place.section)
                continue;
            if (mark.first <= place.first && mark.last >= place.last)
                mark.last += grown;
            else if (mark.first > place.last) {
                mark.first += grown;
                mark.last += grown;
            }
        }
        m_document->setMarkups(marks);
        titleContentsSection(place.section);
        return;
    }

    // The contents go in front of the section holding the first title or appendix bookmark in the
    // list. Without such a bookmark nothing is inserted.
    int place = -1;
    for (const Bookmark& mark : m_document->bookmarks()) {
        if (mark.name.contains(u"wxntitle"_s, Qt::CaseInsensitive) ||
            mark.name.contains(u"wxnabody"_s, Qt::CaseInsensitive)) {
            place = mark.section;
            break;
        }
    }
    if (place < 0)
        return;

    const QList<Paragraph> entries = contentsEntries();
    // This reference into the section list is used only until insertSection, which changes that
    // list. The new section takes the index place and pushes the following one back by one.
    const Section& following = m_document->sections().at(place);
    Section contents;
    contents.page = following.page;
    for (const Paragraph& entry : entries)
        contents.blocks << Block::of(entry);
    contents.header = {following.header.value(0, aligned(Paragraph::Align::Center))};
    contents.footer = {following.footer.value(0, aligned(Paragraph::Align::Right))};
    m_document->insertSection(place, contents);
    titleContentsSection(place);
    // The list stands for the plan's contents page, which its bookmark names.
    if (!key.isEmpty())
        m_document->addBookmark(WordDocParentChild::ContentsPrefix() + key, place, 0, int(contents.blocks.size()) - 1);
}

} // namespace WXN8_PlanData
