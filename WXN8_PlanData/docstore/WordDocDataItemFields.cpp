// What the plan part keeps of the document's items beyond their titles and bodies: the fields of a topic, table,
// chart, tree chart or cover or legal page that a plan file keeps in the item's element and a word-processor document
// has no place for. A topic's page break the document shows as well, on its title, and the page breaks before the
// chapters that the print options ask for.
#include "WXN8_PlanData/docstore/WordDocData.h"

#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

const QString kItemFields = u"itemfields"_s;
const QString kPage = u"planstringitem"_s;

/**
 * The children of an item's element that the document has no place for; its title and body it holds itself. A cover
 * or legal page shows no title in the document, and its value is its body.
 */
bool keptField(const QString& name, const QString& kind)
{
    if (kind == kPage && (name == u"title"_s || name == u"value"_s))
        return name == u"title"_s;
    static const QSet<QString> names{u"customtitle"_s,
                                     u"type"_s,
                                     u"lastmodified"_s,
                                     u"lastmodifiedby"_s,
                                     u"value"_s,
                                     u"notes"_s,
                                     u"useradded"_s,
                                     u"importcomponent"_s,
                                     u"pagebreak"_s,
                                     u"deleted"_s,
                                     u"views"_s,
                                     u"printrange"_s,
                                     u"groupid"_s,
                                     u"publishstyle"_s,
                                     u"otherproperties"_s,
                                     u"initdata"_s,
                                     u"defaultformat"_s,
                                     u"blobs"_s};
    return names.contains(name);
}

/**
 * What the part keeps of an item's attachments: a chart's own format alone. The pictures of a body the document holds
 * itself; none is kept when there is nothing else.
 */
XmlNode keptAttachments(const XmlNode& blobs, const QString& kind)
{
    if (kind != u"chartitem"_s)
        return XmlNode();
    XmlNode kept = blobs.cloneNode(true);
    for (const XmlNode& blob : kept.selectNodes(u"./blobitem"_s)) {
        if (blob.selectSingleNode(u"./extension"_s)
                .text()
                .compare(BlobItem::chartFormatExtension(), Qt::CaseInsensitive) != 0)
            kept.removeChild(blob);
    }
    return kept.selectSingleNode(u"./blobitem"_s).isNull() ? XmlNode() : kept;
}

/** The item's element as a plan file keeps it, without its text, pictures and table data; empty for other items. */
QString itemElement(IXMLObjectLoad& item)
{
    if (auto* topic = dynamic_cast<TopicItem*>(&item))
        return topic->Serialize(sxmlExcludeTopicContent, 0, u"topicitem"_s);
    if (auto* table = dynamic_cast<TableItem*>(&item)) {
        // Written out, a table without a save id gets one: the item keeps the one it had.
        const QVariant saved = table->LastSavedID();
        const QString text = table->Serialize(sxmlExludeTableBlocks, 0);
        table->setLastSavedID(saved);
        return text;
    }
    if (auto* tree = dynamic_cast<TreechartItem*>(&item))
        return tree->Serialize(sxmlDefault, 0, u"treechartitem"_s);
    if (auto* page = dynamic_cast<PlanStringItem*>(&item))
        return page->Serialize(sxmlDefault, 0, kPage);
    if (auto* chart = dynamic_cast<ChartItem*>(&item))
        return chart->Serialize(sxmlDefault, 0);
    return QString();
}

/** A field as it compares with another: a plain value by its text, one with parts of its own by its markup. */
QString comparable(const XmlNode& field)
{
    for (XmlNode child = field.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            return field.xml();
    }
    return field.text();
}

/**
 * Whether a field is worth keeping: one that differs from what a new item of its kind holds, which an item read back
 * holds anyway. Whether the user added the item is always kept: it tells the outline.
 */
bool differsFromNew(const XmlNode& field, const QString& kind)
{
    static const QHash<QString, QHash<QString, QString>> fresh = [] {
        QHash<QString, QHash<QString, QString>> fields;
        TopicItem topic;
        TableItem table;
        TreechartItem tree;
        PlanStringItem page;
        ChartItem chart;
        for (IXMLObjectLoad* item : std::initializer_list<IXMLObjectLoad*>{&topic, &table, &tree, &page, &chart}) {
            const XmlNode written = Helper::GetXMLElement(itemElement(*item), QString());
            for (XmlNode child = written.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isElement())
                    fields[written.nodeName()].insert(child.nodeName(), comparable(child));
            }
        }
        return fields;
    }();
    const QString name = field.nodeName();
    if (name == u"useradded"_s)
        return true;
    const auto defaults = fresh.constFind(kind);
    const auto value = defaults == fresh.cend() ? QHash<QString, QString>::const_iterator() : defaults->constFind(name);
    return defaults == fresh.cend() || value == defaults->cend() || *value != comparable(field);
}

} // namespace

XmlNode WordDocData::itemFieldsElement(bool make)
{
    XmlNode root = planPart();
    XmlNode element = root.selectSingleNode(kItemFields);
    if (element.isNull() && make)
        element = root.appendChild(m_settingsPart.createElement(kItemFields));
    return element;
}

void WordDocData::indexItemFields()
{
    if (m_itemFieldsIndexed)
        return;
    m_itemFieldsIndexed = true;
    const XmlNode element = itemFieldsElement(false);
    for (XmlNode child = element.isNull() ? XmlNode() : element.firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (child.isElement() && child.hasAttribute(u"id"_s))
            m_itemFields.insert(child.attribute(u"id"_s), child);
    }
}

XmlNode WordDocData::itemFields(const QString& id)
{
    indexItemFields();
    return m_itemFields.value(id.section(u'.', -1));
}

QString WordDocData::itemFieldsXml(const QString& id)
{
    const XmlNode fields = itemFields(id);
    QString text;
    for (XmlNode child = fields.isNull() ? XmlNode() : fields.firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (child.isElement())
            text += child.xml();
    }
    return text;
}

void WordDocData::keepItemFields(IXMLObjectLoad& item)
{
    // A document built from publish XML gets the fields from the plan it is built from, all at once; an item written
    // again in the export's layout keeps its own.
    if (m_building || !m_document)
        return;
    const QString id = item.ID().section(u'.', -1);
    if (id.isEmpty())
        return;
    QString text;
    try {
        text = itemElement(item);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::keepItemFields"_s);
    }
    const XmlNode written = text.isEmpty() ? XmlNode() : Helper::GetXMLElement(text, QString());
    if (written.isNull())
        return;
    // The part's settings are read first, so that the fields join the part the document carries.
    PlanSettings();
    indexItemFields();
    XmlNode kept = m_settingsPart.createElement(written.nodeName());
    kept.setAttribute(u"id"_s, id);
    for (XmlNode child = written.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || !keptField(child.nodeName(), written.nodeName()))
            continue;
        if (child.nodeName() == u"blobs"_s) {
            const XmlNode attachments = keptAttachments(child, written.nodeName());
            if (!attachments.isNull())
                kept.appendChild(attachments);
        } else if (differsFromNew(child, written.nodeName())) {
            kept.appendChild(child.cloneNode(true));
        }
    }
    if (auto* topic = dynamic_cast<TopicItem*>(&item))
        setTitlePageBreak(id, topic->PrintPageBreak());
    XmlNode element = itemFieldsElement(true);
    const XmlNode old = m_itemFields.value(id);
    // Made in the part's own document, the new element is the one the part holds once in place.
    if (old.isNull())
        element.appendChild(kept);
    else
        element.replaceChild(kept, old);
    m_itemFields.insert(id, kept);
}

void WordDocData::keepItemFieldsOf(IData& plan)
{
    const auto keepAll = [this](const auto& collection) {
        const qint32 count = collection ? collection->Count() : 0;
        for (qint32 i = 1; i <= count; ++i) {
            try {
                if (const auto item = collection->ItemByIndex(i))
                    keepItemFields(*item);
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"WordDocData::keepItemFieldsOf"_s);
            }
        }
    };
    keepAll(plan.Topics());
    keepAll(plan.Tables());
    keepAll(plan.Charts());
    keepAll(plan.OrgCharts());
    keepAll(plan.StrategyPyramids());
    keepAll(plan.CoverPage());
    keepAll(plan.LegalPage());
}

platform::wordproc::Paragraph* WordDocData::titleParagraph(int section, int block)
{
    QList<platform::wordproc::Section>& sections = m_document->sections();
    if (section < 0 || section >= sections.size() || block < 0 || block >= sections.at(section).blocks.size())
        return nullptr;
    platform::wordproc::Block& title = sections[section].blocks[block];
    return title.kind == platform::wordproc::Block::Kind::Paragraph ? &title.paragraph : nullptr;
}

void WordDocData::setTitlePageBreak(const QString& id, bool on)
{
    std::optional<std::pair<int, int>> title;
    if (m_mode == u"xmlmarkup"_s) {
        const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
        const int heading = tree.child(tree.find(u"topic"_s, id), u"title"_s);
        if (heading >= 0)
            title = std::pair(tree.node(heading).mark.section, tree.node(heading).mark.first);
    } else if (const auto mark = m_document->bookmark(u"WxnTitle"_s + id)) {
        title = std::pair(mark->section, mark->first);
    }
    if (platform::wordproc::Paragraph* paragraph = title ? titleParagraph(title->first, title->second) : nullptr)
        paragraph->pageBreakBefore = on;
}

void WordDocData::breakChapterPages()
{
    if (!m_document)
        return;
    bool chapters = false;
    try {
        const auto option = OtherSettings()->Item(prefPrinting, u"chapterpagebreaks"_s);
        chapters = option && com::CBool(option->Value());
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::breakChapterPages"_s);
    }
    indexItemFields();
    // The topics' titles in document order, each with whether its topic stands at the top of the outline.
    struct Title
    {
        QString id;
        int section;
        int block;
        bool chapter;
    };
    QList<Title> titles;
    if (m_mode == u"xmlmarkup"_s) {
        const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
        for (const int topic : tree.all(u"topic"_s)) {
            const int heading = tree.child(topic, u"title"_s);
            if (heading >= 0)
                titles.append({tree.id(topic),
                               tree.node(heading).mark.section,
                               tree.node(heading).mark.first,
                               tree.element(tree.parent(topic)) == u"mainBody"_s});
        }
    } else {
        for (const platform::wordproc::Bookmark& mark : m_document->bookmarks()) {
            const QString id = mark.name.mid(8);
            if (!mark.name.startsWith(u"WxnTitle"_s, Qt::CaseInsensitive) ||
                !m_document->bookmarkExists(u"WxnTopic"_s + id))
                continue;
            const platform::wordproc::Paragraph* title = titleParagraph(mark.section, mark.first);
            titles.append(
                {id, mark.section, mark.first, title && WordDocHelper::OutlineLevel(*m_document, *title) == 1});
        }
    }
    // As in print, every chapter but the first starts a page when the options ask, and a topic that asks for a page
    // break has one; a topic the part keeps nothing of keeps the break the document shows.
    bool first = true;
    for (const Title& title : std::as_const(titles)) {
        platform::wordproc::Paragraph* paragraph = titleParagraph(title.section, title.block);
        if (!paragraph)
            continue;
        const XmlNode fields = m_itemFields.value(title.id);
        bool own = paragraph->pageBreakBefore;
        if (!fields.isNull()) {
            const XmlNode asked = fields.selectSingleNode(u"pagebreak"_s);
            own = !asked.isNull() && com::CBool(asked.text());
        }
        paragraph->pageBreakBefore = own || (chapters && title.chapter && !first);
        first = first && !title.chapter;
    }
}

QString WordDocData::keptTitle(const QString& id)
{
    const XmlNode fields = itemFields(id);
    const XmlNode title = fields.isNull() ? XmlNode() : fields.selectSingleNode(u"title"_s);
    return title.isNull() ? QString() : title.text();
}

void WordDocData::dropFieldsOfItemsNotIn(const QSet<QString>& ids)
{
    indexItemFields();
    XmlNode element = itemFieldsElement(false);
    for (auto it = m_itemFields.begin(); it != m_itemFields.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        if (!element.isNull())
            element.removeChild(it.value());
        it = m_itemFields.erase(it);
    }
}

} // namespace WXN8_PlanData
