/*
 * Writes one entry of an import list as an importitem element and reads it back. On the way in,
 * stageItem recreates the carried item in the list's stage plan, the stage's outline is refreshed,
 * and readStaged finds the new outline node and takes over the target and the flags. Deserialize
 * runs these steps for a single entry; as the two halves are separate, a caller can also stage
 * many entries and refresh once. An entry needs its source node before it can be serialized.
 */
#include "Wxn8_Port/document/ImportItem.h"

#include "Wxn8_Port/SafeNames.h"
#include "Wxn8_Port/document/ImportItems.h"
#include "Wxn8_Port/document/PlanItems.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_Port {

namespace {

// Serialize writes flags in this form and readStaged takes only "-1" as true, so the two must
// change together.
QString flag(bool value)
{
    return value ? u"-1"_s : u"0"_s;
}

// Refuses "1", "true" and an empty text, which readStaged would otherwise silently read as false.
bool isFlag(const QString& text)
{
    return text == u"-1"_s || text == u"0"_s;
}

/** The node types an entry may carry: those the store creates items for. */
bool isItemNodeType(const QString& text)
{
    // A text that is no number converts to 0, so the type counts only if the conversion succeeded.
    bool ok = false;
    const int type = text.toInt(&ok);
    static const QList<int> types{nodeTOC,
                                  nodeAppendix,
                                  nodeLegalPage,
                                  nodeCoverPage,
                                  nodeChart,
                                  nodeTopic,
                                  nodeTable,
                                  nodeOrgChart,
                                  nodeStrategyPyramid,
                                  nodeOther};
    return ok && types.contains(type);
}

// Gives a null node both for no element child and for more than one, so callers need a single
// test. Text and comments around the element do not count.
XmlNode onlyElementChild(const XmlNode& element)
{
    XmlNode found;
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (!found.isNull())
            return {};
        found = child;
    }
    return found;
}

} // namespace

// Sorts the target id into exactly one of three cases: qualified if the target's outline has it,
// unqualified if only m_targetAll has it, excluded otherwise. An id found in both counts as
// qualified. m_targetAll must be filled beforehand, or the unqualified case cannot occur; without
// plan data nothing is qualified. The user-added flag comes from the source node and is false
// without one.
void ImportItem::SetTarget(const PlanRef& TargetPlandata, const QString& TargetID, OutlineNodeItem* SourceNode)
{
    const auto nodes = hasData(TargetPlandata) ? TargetPlandata->Outline()->Nodes() : nullptr;
    m_targetQualified = nodes && nodes->Item(TargetID) != nullptr;
    m_targetUnqualified = !m_targetQualified && m_targetAll && m_targetAll->contains(TargetID);
    m_targetExcluded = !m_targetQualified && !m_targetUnqualified;
    m_targetExists = !m_targetExcluded;
    m_targetUserAdded = SourceNode && SourceNode->IsAddedByUser();
}

QString
ImportItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName, const QVariant& PublishContent)
{
    Q_UNUSED(PublishContent);
    if (!m_source)
        com::raise(com::ComError::ObjectVariableNotSet);
    XmlDocument document;
    XmlNode entry = document.appendChild(document.createElement(u"importitem"_s));
    entry.setAttribute(u"sourceid"_s, m_source->ID());
    // Left out when there is no target; an empty targetid means the same when the entry is read
    // back.
    if (m_target)
        entry.setAttribute(u"targetid"_s, m_target->ID());
    entry.setAttribute(u"addasnew"_s, flag(m_addAsNew));
    entry.setAttribute(u"allowmap"_s, flag(m_allowMap));
    entry.setAttribute(u"allowadd"_s, flag(m_allowAdd));
    entry.setAttribute(u"import"_s, flag(m_import));
    entry.setAttribute(u"nodetype"_s, QString::number(m_source->NodeType()));

    XmlDocument item;
    // The list may supply the item's XML itself. Only if it leaves the document empty is the item
    // serialized here, so the topic title below is not applied to XML from the list.
    if (m_list)
        m_list->BeforeItemSerialize(m_source, item);
    if (item.documentElement().isNull()) {
        const auto data = m_source->GetDataItem();
        if (!data)
            com::raise(com::ComError::ObjectVariableNotSet);
        if (!item.loadXML(PlanItems::serialize(data.get(), SerializeOptions, Level, RootTagName)))
            com::raise(com::ComError::ObjectVariableNotSet);
        // A topic goes by the title its outline shows: a word-processor plan's heading also holds its number.
        XmlNode title =
            m_source->NodeType() == nodeTopic ? item.documentElement().selectSingleNode(u"title"_s) : XmlNode();
        // An empty outline title leaves the item's own title in place.
        if (!title.isNull() && !m_source->Title().isEmpty())
            title.setText(m_source->Title());
    }
    entry.appendChild(item.documentElement());
    return entry.xml();
}

// Checks an element before it is read. stageItem and readStaged do not repeat these tests, so the
// caller has to run this first. The source id is required, the target id may be absent, all four
// flags must be present, and there must be exactly one carried item with an id.
bool ImportItem::isWellFormed(const XmlNode& element)
{
    const QString source = element.attribute(u"sourceid"_s);
    const QString target = element.attribute(u"targetid"_s);
    if (!SafeNames::isItemId(source) || (!target.isEmpty() && !SafeNames::isItemId(target)))
        return false;
    for (const QString& name : {u"addasnew"_s, u"allowmap"_s, u"allowadd"_s, u"import"_s}) {
        if (!isFlag(element.attribute(name)))
            return false;
    }
    if (!isItemNodeType(element.attribute(u"nodetype"_s)))
        return false;
    const XmlNode item = onlyElementChild(element);
    return !item.isNull() && SafeNames::isItemId(item.attribute(u"id"_s));
}

// The id inside the carried item, which may differ from sourceid, the key the item is staged
// under.
QString ImportItem::carriedId(const XmlNode& element)
{
    return onlyElementChild(element).attribute(u"id"_s);
}

bool ImportItem::Deserialize(ImportItems& Items, const PlanRef& TargetPlandata, const XmlNode& element)
{
    Q_UNUSED(TargetPlandata);
    const QString id = stageItem(Items, element);
    if (id.isEmpty())
        return false;
    const auto outline = Items.Stage()->Outline();
    // The outline has to take in the item just saved, or readStaged would not find its node.
    outline->Refresh();
    std::shared_ptr<NodeItems> all;
    try {
        // If this fails, the list stays null and readStaged searches the qualified nodes alone.
        all = outline->GetNodeItems(nodeAll);
    } catch (const com::ComError&) {
    }
    return readStaged(id, element, outline->QualifiedItems(), all);
}

// Creates the carried item in the stage plan and returns the id it is stored under, or an empty
// string if the store creates none. The outline is not refreshed here; that has to happen before
// readStaged.
QString ImportItem::stageItem(ImportItems& Items, const XmlNode& element)
{
    m_list = &Items;
    const QString sourceId = element.attribute(u"sourceid"_s);
    const auto store = Items.Stage()->Data();
    std::shared_ptr<QObject> created =
        store->Add(NodeTypeEnum(element.attribute(u"nodetype"_s).toInt()), sourceId, QString(), QString(), false);
    if (!created)
        return QString();
    PlanItems::deserialize(created.get(), onlyElementChild(element).xml());
    // Staged under its entry's key: items that carry one id of their own (copies of one item) stay apart.
    PlanItems::setID(created.get(), sourceId);
    // The entry's own nodetype is set after deserializing, so it wins over whatever the carried
    // XML says, and before Save, so it is stored.
    PlanItems::setNodeType(created.get(), element.attribute(u"nodetype"_s).toInt());
    store->Save(created);
    return PlanItems::id(created.get());
}

// Looks for the staged node among the qualified nodes first and then in the full list; either may
// be null. Without a node it returns false and leaves target and flags as they were.
bool ImportItem::readStaged(const QString& id,
                            const XmlNode& element,
                            const std::shared_ptr<WXN8_PlanData::OutlineNodes>& stageQualified,
                            const std::shared_ptr<NodeItems>& stageAll)
{
    try {
        if (stageQualified)
            m_source = stageQualified->Item(id);
        if (!m_source && stageAll && stageAll->contains(id))
            m_source = stageAll->item(id);
    } catch (const com::ComError&) {
        // A lookup that raises counts as not found, so one bad entry does not stop its caller.
        m_source.reset();
    }
    if (!m_source)
        return false;

    const QString targetId = element.attribute(u"targetid"_s);
    // m_targetQualifiedItems must be set before the entry is read; without it the target id is
    // passed over and m_target stays unchanged.
    if (!targetId.isEmpty() && m_targetQualifiedItems)
        m_target = m_targetQualifiedItems->Item(targetId);
    m_addAsNew = element.attribute(u"addasnew"_s) == u"-1"_s;
    m_allowMap = element.attribute(u"allowmap"_s) == u"-1"_s;
    m_allowAdd = element.attribute(u"allowadd"_s) == u"-1"_s;
    m_import = element.attribute(u"import"_s) == u"-1"_s;
    return true;
}

// Lets go of the nodes and lookup lists this entry shares. The import list is not owned, so its
// pointer is only cleared. Without its source the entry can no longer be serialized.
void ImportItem::KillChildren()
{
    m_source.reset();
    m_target.reset();
    m_targetQualifiedItems.reset();
    m_targetAll.reset();
    m_list = nullptr;
}

} // namespace Wxn8_Port
