/*
 * Writes one outline node as XML, reads its own fields back, and looks up the plan item that the
 * node stands for. Serialize puts the fixed fields first, then either content or relationship
 * data, and last the child nodes when nesting is asked for. Nested writing shares one cursor, the
 * SerializeIndex of the owning list, which the recursive calls move forward together. Lookup and
 * nesting therefore depend on m_parentNodes. A ComError while writing is logged and gives an empty
 * string; while reading it costs one field.
 */
#include "WXN8_PlanData/outline/OutlineNodeItem.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/OutlinePublishContent.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/LinkObject.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"

#include <limits>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.OutlineNodeItem", OutlineNodeItem);

namespace {

const QString kOutlineNodeItemNewLine = u"\r\n"_s;

// Turns a missing object into a raised error instead of a null access. The returned pointer does
// not own the object, so something else must keep it alive while it is used.
template <class T> T* outlineNodeItemRequired(const std::shared_ptr<T>& object)
{
    if (!object)
        com::raise(com::ComError::ObjectVariableNotSet);
    return object.get();
}

// Raises at 32767, where adding 1 and casting back would give a negative level.
qint16 nextLevel(qint16 level)
{
    if (level == std::numeric_limits<qint16>::max())
        com::raise(com::ComError::Overflow);
    return qint16(level + 1);
}

bool contentIncluded(qint32 nodeType, qint32 options)
{
    // The general flag wins over the node type. After it, legal and cover pages follow the topic
    // flag, the three chart kinds share the image flag, and types without a flag of their own stay
    // included.
    if (options & sxmlExcludeContent)
        return false;
    switch (nodeType) {
    case nodeLegalPage:
    case nodeCoverPage:
    case nodeTopic:
        return !(options & sxmlExcludeTopicContent);
    case nodeTable:
        return !(options & sxmlExcludeTableContent);
    case nodeChart:
    case nodeOrgChart:
    case nodeStrategyPyramid:
        return !(options & sxmlExcludeChartBinaryImage);
    default:
        return true;
    }
}

/** "True"/"False" in any letter case, or a number (non-zero is true); raises for anything else. */
bool chapterValue(const QString& text)
{
    const QString upper = text.trimmed().toUpper();
    if (upper == u"TRUE"_s)
        return true;
    if (upper == u"FALSE"_s)
        return false;
    // Trimming and upper case serve the word comparison alone; the number is read from the
    // original text. So "-1" gives true and "0" gives false.
    return com::CDbl(text) != 0.0;
}

/** The attached item's element: its `Serialize` called by name, else the writer of a plan item class. */
QString dataItemText(QObject* item, qint32 options, qint16 level)
{
    // A Serialize that can be called by name takes precedence. The casts below cover the plan item
    // classes that do not offer it that way, and an object of another class raises, which makes
    // the node's own Serialize return an empty string.
    if (com::Dispatch::hasMember(item, u"Serialize"_s)) {
        QVariantList args{options, level};
        return com::CStr(com::Dispatch::call(item, u"Serialize"_s, args));
    }
    if (auto* topic = qobject_cast<TopicItem*>(item))
        return topic->Serialize(options, level);
    if (auto* table = qobject_cast<TableItem*>(item))
        return table->Serialize(options, level);
    if (auto* chart = qobject_cast<ChartItem*>(item))
        return chart->Serialize(options, level);
    if (auto* treechart = qobject_cast<TreechartItem*>(item))
        return treechart->Serialize(options, level);
    if (auto* page = qobject_cast<PlanStringItem*>(item))
        return page->Serialize(options, level);
    com::raise(com::ComError::MemberNotFound);
}

} // namespace

OutlineNodeItem::OutlineNodeItem(QObject* parent) : QObject(parent) {}

OutlineNodeItem::~OutlineNodeItem() = default;

void OutlineNodeItem::setHasRelationship(const QVariant& value)
{
    m_hasRelationship = com::CBool(value);
}

// Climbs from the node list to its outline, the plan and the plan's data store, raising if one of
// these is not set, then looks up m_id in the collection that fits the node type. Types without a
// collection give null. The result is not kept in m_dataItem, which is what relationshipData
// writes.
std::shared_ptr<QObject> OutlineNodeItem::GetDataItem()
{
    PlanOutline* outline = outlineNodeItemRequired(m_parentNodes)->Parent();
    if (!outline || !outline->Parent())
        com::raise(com::ComError::ObjectVariableNotSet);
    IData* store = outlineNodeItemRequired(outline->Parent()->Data());
    const QVariant key(m_id);
    switch (m_nodeType) {
    // These three kinds have no collection of their own and are looked up as plan settings in the
    // store itself.
    case nodeTOC:
    case nodeAppendix:
    case nodeOther:
        return store->Item(key, nodePlansetting);
    case nodeLegalPage:
        return outlineNodeItemRequired(store->LegalPage())->Item(key);
    case nodeCoverPage:
        return outlineNodeItemRequired(store->CoverPage())->Item(key);
    case nodeChart:
        return outlineNodeItemRequired(store->Charts())->Item(key);
    case nodeTopic: {
        const std::shared_ptr<TopicItem> topic = outlineNodeItemRequired(store->Topics())->Item(key);
        // The lookup can change the topic: one without a parent takes this node's parent id, while
        // a parent already set is kept.
        if (topic && topic->ParentID().isEmpty())
            topic->setParentID(m_parentId);
        return topic;
    }
    case nodeTable:
        return outlineNodeItemRequired(store->Tables())->Item(key);
    case nodeOrgChart:
        return outlineNodeItemRequired(store->OrgCharts())->Item(key);
    case nodeStrategyPyramid:
        return outlineNodeItemRequired(store->StrategyPyramids())->Item(key);
    default:
        return nullptr;
    }
}

QString OutlineNodeItem::Serialize(qint32 SerializeOptions,
                                   qint16 Level,
                                   const QString& RootTagName,
                                   const QVariant& PublishContent)
{
    try {
        // Computed inside the try block, so a Level of 32767 ends in a logged error and an empty
        // string rather than an exception.
        const QString inner = Helper::Indent(nextLevel(Level));
        QString text = openingTag(SerializeOptions, Level, RootTagName);
        text +=
            kOutlineNodeItemNewLine + inner + u"<label>"_s + platform::xml::escapeText(m_outlineNumber) + u"</label>"_s;
        // The charttitle class is for nodeChart alone; organization charts and strategy pyramids
        // get header1 like the other types.
        text += kOutlineNodeItemNewLine + inner + u"<title class=\""_s +
                (m_nodeType == nodeChart ? u"charttitle"_s : u"header1"_s) + u"\">"_s + ItemXmlText::cdata(m_title) +
                u"</title>"_s;
        text += kOutlineNodeItemNewLine + inner + u"<views>"_s + QString::number(m_view) + u"</views>"_s;
        text += kOutlineNodeItemNewLine + inner + u"<groupid>"_s + platform::xml::escapeText(com::CStr(m_groupId)) +
                u"</groupid>"_s;
        // Three cases: excluded content is replaced by the relationship data, content passed in is
        // used as given, and otherwise it is built here. An empty text passed in still counts as
        // given, so it adds nothing and prevents the build.
        if (!contentIncluded(m_nodeType, SerializeOptions)) {
            text += relationshipData(SerializeOptions, Level);
        } else if (PublishContent.isValid()) {
            const QString given = com::CStr(PublishContent);
            if (!given.isEmpty())
                text += kOutlineNodeItemNewLine + given;
        } else {
            QString content;
            // This inner catch limits the damage: if building fails, the node is still written
            // with its fields and children, just without content. Left to the outer catch, the
            // whole node would be lost.
            try {
                content = OutlinePublishContent::Build(*this, SerializeOptions);
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"OutlineNodeItem::Serialize"_s);
            }
            if (!content.isEmpty())
                text += kOutlineNodeItemNewLine + content;
        }
        if ((SerializeOptions & sxmlNestOutline) && m_parentNodes)
            text += nestedChildren(SerializeOptions, Level, RootTagName);
        text += kOutlineNodeItemNewLine + Helper::Indent(Level) + u"</"_s + RootTagName + u'>';
        return text;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"OutlineNodeItem::Serialize"_s);
        return QString();
    }
}

QString OutlineNodeItem::openingTag(qint32 SerializeOptions, qint16 Level, const QString& RootTagName) const
{
    using platform::xml::escapeAttribute;
    // RootTagName goes in unescaped, so it must be a valid element name. Deserialize asks for
    // "planitem", so text meant to be read back needs that tag.
    QString tag = Helper::Indent(Level) + u'<' + RootTagName + u" type=\""_s +
                  escapeAttribute(Helper::NodeTypeName(m_nodeType)) + u"\" id=\""_s + escapeAttribute(m_id) + u'"';
    // In nested output the position in the tree shows the parent, so level, parentid and chapter
    // are written in flat output alone.
    if (!(SerializeOptions & sxmlNestOutline)) {
        tag += u" level=\""_s + QString::number(m_level) + u"\" parentid=\""_s + escapeAttribute(m_parentId) +
               u"\" chapter=\""_s + Helper::BoolToText(m_chapter) + u'"';
    }
    return tag + u'>';
}

QString OutlineNodeItem::relationshipData(qint32 SerializeOptions, qint16 Level) const
{
    const qint16 innerLevel = nextLevel(Level);
    const QString inner = Helper::Indent(innerLevel);
    QString text =
        kOutlineNodeItemNewLine + inner + u"<parent>"_s + platform::xml::escapeText(m_parentId) + u"</parent>"_s;
    // A missing data item, like a missing link below, still gets an empty element, so both places
    // are present in the output.
    if (!m_dataItem) {
        text += kOutlineNodeItemNewLine + inner + u"<dataitem></dataitem>"_s;
    } else {
        // The item sits one level below its wrapper: for a node at Level 1 the wrapper is at 2 and
        // the item at 3. The link has no wrapper when set and is therefore written at 2.
        const QString item = dataItemText(m_dataItem.get(), SerializeOptions, nextLevel(innerLevel));
        text += kOutlineNodeItemNewLine + inner + u"<dataitem>"_s + kOutlineNodeItemNewLine + item +
                kOutlineNodeItemNewLine + inner + u"</dataitem>"_s;
    }
    if (!m_link) {
        text += kOutlineNodeItemNewLine + inner + u"<link></link>"_s;
    } else {
        qint32 options = SerializeOptions;
        text += kOutlineNodeItemNewLine + m_link->Serialize(options, innerLevel);
    }
    return text;
}

// Writes the nodes below this one by walking the shared list, which must hold children right
// behind their parent, depth first. Take A, B under A, C under B, D under A: A moves the cursor to
// 2 for B, B moves it to 3 for C, C and B both stop at D, and A then takes D at 4.
QString OutlineNodeItem::nestedChildren(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    OutlineNodes& nodes = *m_parentNodes;
    // The list's index says which node it is writing; a node written outside its list finds itself.
    qint16 index = nodes.SerializeIndex();
    const std::shared_ptr<OutlineNodeItem> atIndex = nodes.Item(QVariant(int(index)));
    // The cursor must point at an existing node even when that node is not this one; otherwise
    // this raises and Serialize returns an empty string.
    if (outlineNodeItemRequired(atIndex)->ID() != m_id) {
        const qint32 count = nodes.Count();
        // Positions start at 1, and the first node with the same id wins. If none matches, the
        // index stays where it was.
        for (qint32 i = 1; i <= count; ++i) {
            const std::shared_ptr<OutlineNodeItem> node = nodes.Item(QVariant(int(i)));
            if (node && node->ID() == m_id) {
                index = qint16(i);
                break;
            }
        }
    }
    nodes.setSerializeIndex(index);
    const qint16 childLevel = nextLevel(Level);
    QString children;
    // The cursor is read afresh on each pass, because the call below may have moved it past the
    // child's own descendants. A local counter would write those again.
    while (nodes.SerializeIndex() < nodes.Count()) {
        const std::shared_ptr<OutlineNodeItem> next = nodes.Item(QVariant(int(nodes.SerializeIndex()) + 1));
        // The first node with another parent ends this family; the cursor stays in front of it for
        // a caller further up.
        if (!next || next->ParentID() != m_id)
            break;
        // Must happen before the recursive call: the child looks for itself at the cursor and
        // searches for its own children behind it.
        nodes.setSerializeIndex(qint16(nodes.SerializeIndex() + 1));
        children += kOutlineNodeItemNewLine + next->Serialize(SerializeOptions, childLevel, RootTagName);
    }
    // A leaf gets no children element at all, unlike the data item and link, which are written
    // empty.
    if (children.isEmpty())
        return QString();
    const QString inner = Helper::Indent(childLevel);
    return kOutlineNodeItemNewLine + inner + u"<children>"_s + children + kOutlineNodeItemNewLine + inner +
           u"</children>"_s;
}

// Reads the attributes and the title, label, views and groupid elements. Content, data item, link
// and nested children are not restored, and without an element the node stays unchanged.
DeserXMLStatus OutlineNodeItem::Deserialize(const QVariant& SerialData)
{
    const XmlNode element = Helper::GetXMLElement(SerialData, u"planitem"_s);
    if (element.isNull())
        return dxmlFailed;
    // Each field is read on its own: one that cannot be read keeps its value.
    const auto step = [](const auto& read) {
        try {
            read();
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"OutlineNodeItem::Deserialize"_s);
        }
    };
    step([&] {
        if (element.hasAttribute(u"id"_s))
            m_id = element.attribute(u"id"_s);
    });
    step([&] {
        if (element.hasAttribute(u"parentid"_s))
            m_parentId = element.attribute(u"parentid"_s);
    });
    step([&] {
        // The conversion runs before the assignment, so a level that is no number is logged and
        // the old one stays.
        if (element.hasAttribute(u"level"_s))
            m_level = com::CInt(element.attribute(u"level"_s));
    });
    // Unlike the fields above, a missing chapter attribute sets false instead of keeping the old
    // value, which is also what nested output leads to. An unreadable one raises before the
    // assignment and keeps it.
    step([&] { m_chapter = element.hasAttribute(u"chapter"_s) && chapterValue(element.attribute(u"chapter"_s)); });
    step([&] { m_nodeType = Helper::NodeTypeFromName(element.attribute(u"type"_s)); });
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.nodeName();
        // One step per child, so a bad views number does not stop a later groupid from being read.
        // Other element names are passed over, and a repeated element overwrites the earlier one.
        step([&] {
            if (name == u"title"_s)
                m_title = child.text();
            else if (name == u"label"_s)
                m_outlineNumber = child.text();
            else if (name == u"views"_s)
                m_view = com::CLng(child.text());
            else if (name == u"groupid"_s)
                m_groupId = child.text();
        });
    }
    return dxmlFailed;
}

std::shared_ptr<OtherProperties> OutlineNodeItem::ItemProperties()
{
    // Created on first use and then kept, so later callers get the same object and see each
    // other's changes.
    if (!m_itemProperties)
        m_itemProperties = std::make_shared<OtherProperties>();
    return m_itemProperties;
}

} // namespace WXN8_PlanData
