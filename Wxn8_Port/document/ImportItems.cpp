/*
 * Holds the items one import offers, built either one by one with Add from live outline nodes or
 * whole from an `importitems` document by Deserialize, and writes them back as such a document.
 * Init captures the receiving plan's node lists; it has to run before either route for the entries
 * to get them and for Deserialize to test ids against them. Reading first checks the entries
 * without touching the list, then puts their items into a fresh stage plan, reads them back
 * through its outline, and last reads the map options, settings groups and editions.
 */
#include "Wxn8_Port/document/ImportItems.h"

#include "Wxn8_Port/document/PlanItems.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "platform/com/ComError.h"
#include "platform/com/Interruption.h"

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_Port {

namespace {

// Each part hands over its share as text, which is parsed again here so that its root can be hung
// into the list's document. Text that does not parse raises an error, so a broken part stops the
// whole write instead of leaving a gap.
XmlNode parsed(const QString& text)
{
    XmlDocument document;
    if (!document.loadXML(text))
        com::raise(com::ComError::ObjectVariableNotSet);
    return document.documentElement();
}

} // namespace

ImportItems::ImportItems()
{
    // The group number travels on by reference, so a listener of the list works on the same
    // variable as OtherItems' own listeners.
    connect(&m_otherItems, &OtherItems::afterOtherItems, this, [this](qint32& group) { emit afterOtherItems(group); });
    newStage();
}

ImportItems::~ImportItems()
{
    KillChildren();
}

// Replaces the stage plan instead of emptying it: anyone still holding the former one through
// Stage() keeps it unchanged. The new plan starts from a document with a bare `plandata` root.
void ImportItems::newStage()
{
    XmlDocument document;
    document.appendChild(document.createElement(u"plandata"_s));
    m_stage = std::make_shared<PlanData>();
    m_stage->setDocument(QVariant::fromValue(document));
}

void ImportItems::BeforeItemSerialize(Node& SourceItem, XmlDocument& TargetXMLDocument)
{
    emit beforeItemSerialize(SourceItem, TargetXMLDocument);
}

void ImportItems::Init(const PlanRef& TargetPlandataNew, const PlanRef& SourcePlandataNew, const QString& Locale)
{
    m_otherItems.init(TargetPlandataNew, SourcePlandataNew, Locale);
    m_sourcePlan = SourcePlandataNew;
    m_targetPlan = TargetPlandataNew;
    // Dropped first, so a receiving plan without data leaves both null instead of keeping the
    // lists of an earlier Init. Deserialize then skips its test against the receiving plan.
    m_targetQualified.reset();
    m_targetAll.reset();
    if (hasData(m_targetPlan)) {
        const auto outline = m_targetPlan->Outline();
        m_targetQualified = outline->QualifiedItems();
        m_targetAll = outline->GetNodeItems(nodeAll);
    }
}

ImportItems::Entry ImportItems::Add(const Node& SourceItem, const Node& TargetItem, bool AllowMap, bool AllowAdd)
{
    // The entry's key is the source item's id, so there can be no entry without a source.
    if (!SourceItem)
        com::raise(com::ComError::ObjectVariableNotSet);
    auto entry = std::make_shared<ImportItem>();
    entry->Init(this);
    entry->setSourceItem(SourceItem);
    entry->setTargetItem(TargetItem);
    entry->setTargetQualifiedItems(m_targetQualified);
    entry->setTargetGetNodeItems_nodeAll(m_targetAll);
    entry->setAllowMap(AllowMap);
    entry->setAllowAdd(AllowAdd);
    m_items.add(entry, SourceItem->ID());
    // Set after the insertion, so it still names the former entry if the collection refuses the
    // key.
    m_last = entry;
    return entry;
}

void ImportItems::Remove(const QVariant& Index)
{
    // Fetched before the removal because the source item's id is needed afterwards to find the
    // item in the stage.
    const Entry entry = m_items.item(Index);
    m_items.remove(Index);
    if (entry && entry->SourceItem() && m_stage && m_stage->Data()) {
        try {
            m_stage->Data()->Remove(entry->SourceItem()->ID(), nodePlansetting);
        } catch (const com::ComError&) {
            // An entry of the source plan has no item in the stage.
        }
    }
}

QString ImportItems::Serialize(qint32 SerializeOptions,
                               qint16 Level,
                               const QString& RootTagName,
                               const QVariant& PublishContent)
{
    XmlDocument document;
    XmlNode root = document.appendChild(document.createElement(u"importitems"_s));
    root.setAttribute(u"EditionID"_s, PlanItems::GetOtherSetting(prefPlan, u"EditionID"_s, m_sourcePlan.get()));
    root.setAttribute(u"Version"_s, u"8"_s);
    for (const Entry& entry : m_items)
        root.appendChild(parsed(entry->Serialize(SerializeOptions, Level, RootTagName, PublishContent)));
    // Map options and settings groups are written only when there are some, while the `editions`
    // element is written in every case.
    const QString options = m_mapOptions.Serialize();
    if (!options.isEmpty())
        root.appendChild(parsed(options));
    if (!m_otherItems.isEmpty())
        root.appendChild(parsed(m_otherItems.Serialize()));
    root.appendChild(parsed(m_editions.Serialize()));
    return document.xml();
}

bool ImportItems::Deserialize(const QString& SerializedData, const PlanRef& TargetPlandata)
{
    XmlDocument document;
    if (!document.loadXML(SerializedData))
        return false;
    const XmlNode root = document.documentElement();
    // First pass: nothing of the list changes until every entry has passed, so a refusal up to the
    // clearing below leaves the former entries in place.
    QList<XmlNode> entries;
    QSet<QString> keys;
    QSet<QString> ownIds;
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"importitem"_s)
            continue;
        if (!ImportItem::isWellFormed(child))
            return false;
        // Keys and carried ids are compared in lower case, so `AB1` and `ab1` count as the same
        // key and the second entry refuses the document.
        const QString key = child.attribute(u"sourceid"_s).toLower();
        if (keys.contains(key))
            return false;
        keys.insert(key);
        const QString carried = ImportItem::carriedId(child).toLower();
        if (carried != key)
            ownIds.insert(carried);
        entries.append(child);
    }
    // An item carries its entry's key or an id of its own, which copies of one item may share; an id of its own
    // that keys another entry or names an item of the receiving plan would make the item that other one.
    for (const QString& carried : std::as_const(ownIds)) {
        // Say entries are keyed a and b. If a carries b, the document is refused; if both carry c,
        // it passes unless the receiving plan holds c. An id equal to its own entry's key never
        // gets here, so it may name an item of the receiving plan.
        if (keys.contains(carried) || (m_targetAll && m_targetAll->contains(carried)))
            return false;
    }

    m_items.clear();
    m_last.reset();
    newStage();
    Q_UNUSED(TargetPlandata);
    try {
        if (!readEntries(entries)) {
            m_items.clear();
            newStage();
            return false;
        }
    } catch (const com::ComError&) {
        // An interrupted read keeps nothing of what it read.
        m_items.clear();
        newStage();
        throw;
    }
    // Read only once all entries are in, so a failure among them leaves the options, groups and
    // editions untouched.
    const XmlNode options = root.selectSingleNode(u"mapoptions"_s);
    if (!options.isNull())
        m_mapOptions.Deserialize(TargetPlandata, options.xml());
    const XmlNode other = root.selectSingleNode(u"otheritems"_s);
    if (!other.isNull())
        m_otherItems.Deserialize(TargetPlandata, other.xml());
    const XmlNode editions = root.selectSingleNode(u"editions"_s);
    if (!editions.isNull())
        m_editions.Deserialize(editions);
    return true;
}

bool ImportItems::readEntries(const QList<XmlNode>& entries)
{
    // Every item goes into the stage first and its outline is built once: a build per item grows with the square
    // of the items. Staging is the first half of the share done, reading the staged items the second.
    const qsizetype total = 2 * entries.size();
    // No percentage is negative, so the first report goes out even when it is 0.
    qint32 shown = -1;
    QList<std::pair<std::shared_ptr<ImportItem>, QString>> staged;
    staged.reserve(entries.size());
    for (const XmlNode& element : entries) {
        auto entry = std::make_shared<ImportItem>();
        entry->setTargetQualifiedItems(m_targetQualified);
        entry->setTargetGetNodeItems_nodeAll(m_targetAll);
        const QString id = entry->stageItem(*this, element);
        if (id.isEmpty())
            return false;
        staged.append({entry, id});
        reportProgress(staged.size(), total, shown);
    }
    // The outline is refreshed after the last item is staged and before its lists are fetched,
    // because readStaged looks for the staged nodes in them.
    const auto outline = m_stage->Outline();
    outline->Refresh();
    const auto qualified = outline->QualifiedItems();
    std::shared_ptr<ImportItem::NodeItems> all;
    // If the full list cannot be built, `all` stays null and the entries have only the qualified
    // items to be found in.
    try {
        all = outline->GetNodeItems(nodeAll);
    } catch (const com::ComError&) {
    }
    // Staging stops at the first failure, so here staged[i] always belongs to entries[i].
    for (qsizetype i = 0; i < staged.size(); ++i) {
        const auto& [entry, id] = staged[i];
        if (!entry->readStaged(id, entries[i], qualified, all))
            return false;
        // The key comes from the source node, which readStaged has to find first; that is why
        // entries join the list only in this second half.
        m_items.add(entry, entry->SourceItem()->ID());
        reportProgress(staged.size() + i + 1, total, shown);
    }
    return true;
}

// With 3 entries the total is 6: staging reports 16, 33 and 50, reading 66, 83 and 100. An empty
// document makes no call, so the division never meets a total of 0. Without a callback,
// interruptions are not checked either.
void ImportItems::reportProgress(qsizetype done, qsizetype total, qint32& shown)
{
    // Each whole percent once: a report lets the program's events run.
    const auto percent = qint32(done * 100 / total);
    if (!m_progress || percent == shown)
        return;
    shown = percent;
    m_progress(percent);
    // Checked after the callback, since the events it lets run may be what requests the
    // interruption.
    com::Interruption::check();
}

void ImportItems::KillChildren()
{
    // Entries are shared, so clearing the list need not destroy them; each is told to let go of
    // its own contents first. The stage plan stays, but both plans are dropped, so Init is needed
    // before the list is used for another import.
    for (const Entry& entry : m_items)
        entry->KillChildren();
    m_items.clear();
    m_mapOptions.KillChildren();
    m_otherItems.KillChildren();
    m_editions.KillChildren();
    m_last.reset();
    m_targetQualified.reset();
    m_targetAll.reset();
    m_targetPlan.reset();
    m_sourcePlan.reset();
}

} // namespace Wxn8_Port
