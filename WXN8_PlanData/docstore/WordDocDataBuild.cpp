// A document built from publish XML: every plan item goes in through the collection of its kind (Add, the item
// filled from its element, Save), which places, writes and styles it in the document's form; the build adds the
// breaks and the landscape pages of the appendix, and the headers, footers and contents that no item owns.
#include "WXN8_PlanData/docstore/WordDocData.h"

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

#include "platform/com/ComError.h"
#include "platform/wordproc/HtmlImport.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Bookmark;
using platform::wordproc::PageSetup;
using platform::wordproc::Section;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

/** What one build remembers: the appendix flags and the first section of the appendix. */
struct WordDocData::PublishBuild
{
    bool firstAppendixTable = true;
    bool appendixPending = false;
    std::optional<int> appendixStart;
};

namespace {

/** Runs one step of the build; an error is logged and the next step runs. */
template <class Step> void buildStep(Step&& step, const QString& where)
{
    try {
        step();
    } catch (const com::ComError& error) {
        logIgnoredError(error, where);
    }
}

/** The key of the `planitem` two levels up; empty for a top-level item. */
QString parentKeyOf(const XmlNode& item)
{
    const XmlNode above = item.parentNode().isNull() ? XmlNode() : item.parentNode().parentNode();
    return !above.isNull() && above.isElement() && above.baseName() == u"planitem"_s ? above.attribute(u"id"_s)
                                                                                     : QString();
}

/** The heading a published item shows: its outline label and its title, as the document numbers no headings. */
QString publishedTitle(const XmlNode& item)
{
    const QString label = item.selectSingleNode(u"label"_s).text().trimmed();
    const QString title = item.selectSingleNode(u"title"_s).text().trimmed();
    return label.isEmpty() ? title : label + u' ' + title;
}

/** Adds the item through its collection, fills it from its element and saves it; the item, or none. */
template <class Collection>
auto addAndSave(Collection& collection, const QString& key, const QString& parentKey, const XmlNode& element)
{
    auto item = collection.Add(key, parentKey, QString(), false);
    if (item) {
        item->Deserialize(QVariant::fromValue(element));
        item->setTitle(publishedTitle(element));
        collection.Save(item);
    }
    return item;
}

/** Whether every table among the blocks fits the width (in points). */
bool fits(const QList<Block>& blocks, double width)
{
    for (const Block& block : blocks) {
        if (block.kind != Block::Kind::Table)
            continue;
        double total = 0;
        for (double column : block.table.columns)
            total += column;
        if (total > width + 0.5)
            return false;
    }
    return true;
}

double lineWidth(const PageSetup& page)
{
    return page.width - page.left - page.right;
}

/**
 * The last section when a wide table stands in it: landscape, holding a table of the plan's body and no appendix
 * table. What is placed after such a table goes back to the body's page.
 */
std::optional<int> wideTableSection(const platform::wordproc::WordDocument& document)
{
    const int last = int(document.sections().size()) - 1;
    if (last < 1 || !document.sections().at(last).page.landscape || document.sections().at(last - 1).page.landscape)
        return std::nullopt;
    bool table = false;
    for (const Bookmark& mark : document.bookmarks()) {
        if (mark.section != last)
            continue;
        if (mark.name.startsWith(u"wxnabody"_s, Qt::CaseInsensitive))
            return std::nullopt;
        table = table || mark.name.startsWith(u"wxntable"_s, Qt::CaseInsensitive);
    }
    return table ? std::optional<int>(last) : std::nullopt;
}

/**
 * Where a wide table's landscape section starts: at the table, or earlier at the paragraphs before it that are kept
 * with it (the heading of its topic and the blank lines of a topic without text), so that a heading never ends the
 * upright page alone. A picture stays where it is, and the section starts where no bookmark runs across the break.
 */
int acrossFrom(const platform::wordproc::WordDocument& document, int section, int table)
{
    const QList<Block>& blocks = document.sections().at(section).blocks;
    const auto keptWithTable = [](const Block& block) {
        if (block.kind != Block::Kind::Paragraph || !block.paragraph.keepWithNext)
            return false;
        return std::none_of(block.paragraph.runs.cbegin(), block.paragraph.runs.cend(), [](const auto& run) {
            return run.kind == platform::wordproc::Run::Kind::Picture;
        });
    };
    int first = table;
    while (first > 0 && keptWithTable(blocks.at(first - 1)))
        --first;
    const QList<Bookmark> marks = document.bookmarks();
    const auto crossed = [&](int at) {
        return std::any_of(marks.cbegin(), marks.cend(), [&](const Bookmark& mark) {
            return mark.section == section && mark.first < at && mark.last >= at;
        });
    };
    while (first < table && crossed(first))
        ++first;
    return first;
}

} // namespace

void WordDocData::BuildDocumentFromPublishXML(const XmlNode& root)
{
    if (!m_document)
        com::raise(com::ComError::ObjectVariableNotSet);
    PublishBuild build;
    Tables();
    m_published = PublishedLayout{m_tableStyle};
    m_building = true;
    const auto done = qScopeGuard([this] {
        m_published.reset();
        m_building = false;
    });

    const QList<XmlNode> items = root.selectNodes(u"//planitem"_s).nodes();
    const qsizetype number = items.size();
    qsizetype count = 0;
    for (const XmlNode& item : items) {
        if (m_cancel) {
            m_cancel = false;
            break;
        }
        ++count;
        emit progressBarChange(qint16(count * 100 / number), u"deserialize"_s);
        QCoreApplication::processEvents();
        buildStep([&] { placePublishedItem(build, item); }, u"WordDocData::BuildDocumentFromPublishXML"_s);
    }
    if (build.appendixStart)
        setAppendixPages(*build.appendixStart);
    m_published.reset();

    const XmlNode header = root.selectSingleNode(u"header"_s);
    const XmlNode appendixHeader = root.selectSingleNode(u"appendixheader"_s);
    const XmlNode footer = root.selectSingleNode(u"footer"_s);
    const XmlNode appendixFooter = root.selectSingleNode(u"appendixfooter"_s);
    if (!header.isNull() || !appendixHeader.isNull() || !footer.isNull() || !appendixFooter.isNull())
        buildStep([&] { ApplyHeadersAndFooters(header, appendixHeader, footer, appendixFooter); },
                  u"WordDocData::ApplyHeadersAndFooters"_s);
    if (!root.selectSingleNode(u"createtoc"_s).isNull())
        buildStep([&] { InsertTableOfContents(m_contentsKey); }, u"WordDocData::InsertTableOfContents"_s);

    QCoreApplication::processEvents();
    emit progressBarChange(-1, QString());
    QCoreApplication::processEvents();
}

void WordDocData::placePublishedItem(PublishBuild& build, const XmlNode& item)
{
    const bool markup = m_mode == u"xmlmarkup"_s;
    const QString kind = item.attribute(u"type"_s).toLower();
    const QString key = item.attribute(u"id"_s);
    const QString parentKey = parentKeyOf(item);
    // What follows a wide table goes onto the body's page again, in a section of its own.
    const std::optional<int> wide = markup ? std::nullopt : wideTableSection(*m_document);
    const int placedAfter = wide ? int(m_document->sections().at(*wide).blocks.size()) : 0;
    const auto backToThePage = qScopeGuard([&] {
        if (!wide || *wide >= m_document->sections().size() ||
            m_document->sections().at(*wide).blocks.size() <= placedAfter)
            return;
        m_document->splitSection(*wide, placedAfter);
        QList<Section>& sections = m_document->sections();
        for (int s = *wide + 1; s < sections.size(); ++s)
            sections[s].page = sections.at(*wide - 1).page;
    });

    if (kind == u"topic"_s) {
        addAndSave(*Topics(), key, parentKey, item);
    } else if (kind == u"appendix"_s) {
        build.appendixPending = !markup;
        if (markup)
            Appendix()->Add(key, parentKey, QString(), false);
    } else if (kind == u"table"_s) {
        placePublishedTable(build, item, parentKey);
    } else if (kind == u"chart"_s) {
        addAndSave(*Charts(), key, parentKey, item);
    } else if (kind == u"coverpage"_s || kind == u"legalpage"_s) {
        addAndSave(kind == u"coverpage"_s ? *CoverPage() : *LegalPage(), key, parentKey, item);
        if (!markup)
            AppendSectionBreak();
    } else if (kind == u"orgchart"_s) {
        addAndSave(*OrgCharts(), key, parentKey, item);
    } else if (kind == u"pyramid"_s) {
        addAndSave(*StrategyPyramids(), key, parentKey, item);
    } else if (kind == u"toc"_s) {
        if (markup)
            TableOfContents()->Add(key, parentKey, QString(), false);
        else
            m_contentsKey = key;
    }
}

void WordDocData::placePublishedTable(PublishBuild& build, XmlNode item, const QString& parentKey)
{
    const bool markup = m_mode == u"xmlmarkup"_s;
    const XmlNode content = item.selectSingleNode(u"content"_s);
    const XmlNode appendix = item.selectSingleNode(u"appendix"_s);
    const std::shared_ptr<IcolTables> tables = Tables();
    if (!content.isNull()) {
        if (content.attribute(u"class"_s) != u"annual"_s)
            return;
        auto table = tables->Add(item.attribute(u"id"_s), parentKey, QString(), false);
        if (!table)
            return;
        table->Deserialize(QVariant::fromValue(item));
        table->setTitle(publishedTitle(item));
        // Placed once, as the annual table, whatever else the element holds.
        table->setBasename(u"content"_s);
        tables->Save(table);
        if (!markup)
            turnWideTable(table);
        return;
    }
    if (appendix.isNull() || appendix.attribute(u"class"_s) != u"monthly"_s)
        return;

    if (build.firstAppendixTable) {
        build.firstAppendixTable = false;
        if (build.appendixPending) {
            build.appendixPending = false;
            build.appendixStart = int(m_document->sections().size());
            AppendSectionBreak();
            // The tables are fitted to the landscape line as they go in.
            setAppendixPages(*build.appendixStart);
        }
    } else if (!markup) {
        AppendPageBreak();
    }
    // A word-processor plan names its appendix rows "appendix.table": the table is the last part.
    QString key = item.attribute(u"id"_s).section(u'.', -1);
    QString tableParent = u"appendix"_s;
    if (markup) {
        // An appendix table is known by its appendix's key and its own last part.
        key = parentKey + u'.' + key;
        tableParent = parentKey;
    }
    item.setAttribute(u"id"_s, key);
    auto table = tables->Add(key, tableParent, QString(), false);
    if (!table)
        return;
    table->Deserialize(QVariant::fromValue(item));
    table->setTitle(publishedTitle(item));
    table->setBasename(u"appendix"_s);
    tables->Save(table);
}

bool WordDocData::turnWideTable(const std::shared_ptr<TableItem>& table)
{
    const auto place = m_document->bookmark(u"WxnTable"_s + table->ID());
    if (!place)
        return false;
    const Section& section = m_document->sections().at(place->section);
    if (section.page.landscape)
        return false;
    platform::wordproc::HtmlImport::Options options;
    options.fitTables = true;
    options.textWidth = lineWidth(section.page);
    if (fits(platform::wordproc::HtmlImport::blocks(*m_document, table->Body(), options), options.textWidth))
        return false;
    // A table too wide for the page even in the smallest type gets a landscape section of its own, with the heading
    // kept with it; what follows it stays on the page.
    PageSetup across = section.page;
    across.landscape = true;
    std::swap(across.width, across.height);
    int at = place->section;
    const int first = acrossFrom(*m_document, at, place->first);
    if (place->last + 1 < m_document->sections().at(at).blocks.size())
        m_document->splitSection(at, place->last + 1);
    if (first > 0) {
        m_document->splitSection(at, first);
        ++at;
    }
    m_document->sections()[at].page = across;
    auto again = table;
    Tables()->Save(again);
    return true;
}

void WordDocData::setAppendixPages(int firstSection)
{
    QList<Section>& sections = m_document->sections();
    // The appendix lies across the document's paper.
    const PageSetup paper = sections.isEmpty() ? PageSetup{} : sections.first().page;
    const double across = qMax(paper.width, paper.height);
    const double down = qMin(paper.width, paper.height);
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
        page.width = across;
        page.height = down;
    }
}

} // namespace WXN8_PlanData
