#include "WXN8_PlanData/docstore/WordDocConversion.h"

#include "WXN8_PlanData/docstore/WordDocBodyRow.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>

#include <optional>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

const QString kSource = u"WXN8_PlanData.WordDocConversion"_s;

/** Whether the converted plan holds the item a row of the document's outline places. */
bool holds(IData& store, const OutlineNodeItem& node)
{
    // An appendix table's row names the appendix and the table.
    const QString id = node.ID().section(u'.', -1);
    switch (node.NodeType()) {
    case nodeTopic:
        return store.Topics()->Item(id) != nullptr;
    case nodeCoverPage:
        return store.CoverPage()->Item(id) != nullptr;
    case nodeLegalPage:
        return store.LegalPage()->Item(id) != nullptr;
    case nodeAppendix:
        return store.Appendix()->Count() > 0;
    case nodeTOC:
        return store.TableOfContents()->Count() > 0;
    default:
        return store.Item(id, NodeTypeEnum(node.NodeType())) != nullptr;
    }
}

/**
 * A chart of the document as a plan file keeps it: its title, flags and own format as the document's part keeps them,
 * without the picture the document shows of it. Empty for a chart whose part keeps nothing of it (a document of an
 * earlier release) that the seed holds: the seed's chart stands for it.
 */
QString planFileChart(IData& from, IData& to, ChartItem& chart, const QString& title)
{
    auto* store = dynamic_cast<WordDocData*>(&from);
    const platform::xml::XmlNode fields = store ? store->itemFields(chart.ID()) : platform::xml::XmlNode();
    if (fields.isNull() && to.Charts()->Item(chart.ID()))
        return QString();
    chart.setTitle(title);
    platform::xml::XmlNode element = Helper::GetXMLElement(chart.Serialize(sxmlDefault, 1), QString());
    if (element.isNull())
        return QString();
    for (platform::xml::XmlNode blobs = element.selectSingleNode(u"./blobs"_s); !blobs.isNull();
         blobs = element.selectSingleNode(u"./blobs"_s))
        element.removeChild(blobs);
    const platform::xml::XmlNode format = fields.isNull() ? fields : fields.selectSingleNode(u"./blobs"_s);
    if (!format.isNull())
        element.appendChild(format.cloneNode(true));
    return element.xml();
}

} // namespace

void WordDocConversion::savePlanFile(PlanData& plan, const QString& seedPlan, const QString& target)
{
    const std::shared_ptr<IData> from = plan.Data();
    const std::shared_ptr<PlanOutline> outline = plan.Outline();
    if (!from || !outline || plan.PlanDataStorage() != u"WXNWordDoc"_s)
        com::raise(com::ComError::ObjectVariableNotSet);
    PlanData converted;
    if (!converted.OpenPlan(seedPlan)) {
        const platform::xml::XmlNode error = converted.Error();
        throw com::ComError(com::ComError::PathNotFound,
                            kSource,
                            error.isNull() ? seedPlan : error.selectSingleNode(u"description"_s).text());
    }
    const std::shared_ptr<IData> to = converted.Data();

    // The plan's settings are the document's; the seed's stand for those it lacks.
    const bool automatic = to->PlanSettings()->UseAutoContentUpdate();
    to->PlanSettings()->setUseAutoContentUpdate(false);
    to->PlanSettings()->Deserialize(from->PlanSettings()->Serialize());
    to->PlanSettings()->setUseAutoContentUpdate(automatic);
    // So are its options, but for what names the seed's form of the plan: its template, edition and release.
    const std::shared_ptr<IcolOtherSettings> options = to->OtherSettings();
    QList<std::pair<QString, std::optional<QVariant>>> seedIdentity;
    for (const QString& name : {u"TemplateID"_s, u"EditionID"_s, u"Version"_s}) {
        const std::shared_ptr<ValueItem> seed = options->Item(prefPlan, name);
        seedIdentity.append({name, seed ? std::optional<QVariant>(seed->Value()) : std::nullopt});
    }
    options->Deserialize(from->OtherSettings()->Serialize(sxmlDefault, 0, prefAll));
    for (const auto& [name, seed] : seedIdentity) {
        if (seed)
            options->Add(prefPlan, name, *seed);
        else
            options->Remove(prefPlan, name);
    }

    // Every item of the document has its row in the outline, whose titles hold no heading numbers.
    outline->Refresh();
    const QList<std::shared_ptr<OutlineNodeItem>> nodes = outline->Nodes()->items();
    for (const auto& node : nodes) {
        if (node->NodeType() == nodeTopic) {
            if (const std::shared_ptr<TopicItem> topic = from->Topics()->Item(node->ID())) {
                topic->setTitle(node->Title());
                to->Topics()->Deserialize(topic->Serialize(sxmlDefault, 1));
            }
        } else if (node->NodeType() == nodeCoverPage || node->NodeType() == nodeLegalPage) {
            const bool cover = node->NodeType() == nodeCoverPage;
            if (const std::shared_ptr<PlanStringItem> page =
                    (cover ? from->CoverPage() : from->LegalPage())->Item(node->ID()))
                (cover ? to->CoverPage() : to->LegalPage())->Deserialize(page->Serialize(sxmlDefault, 1));
        } else if (node->NodeType() == nodeTable && !holds(*to, *node)) {
            // A table the user added is the plan's own; the seed's tables stay as the seed and the workbook have them.
            if (const std::shared_ptr<TableItem> table = from->Tables()->Item(node->ID().section(u'.', -1)))
                to->Tables()->Deserialize(table->Serialize(sxmlExludeTableBlocks, 1));
        } else if (node->NodeType() == nodeChart) {
            if (const std::shared_ptr<ChartItem> chart = from->Charts()->Item(node->ID())) {
                const QString text = planFileChart(*from, *to, *chart, node->Title());
                if (!text.isEmpty())
                    to->Charts()->Deserialize(text);
            }
        } else if (node->NodeType() == nodeOrgChart || node->NodeType() == nodeStrategyPyramid) {
            // A tree chart is the plan's own, boxes and all.
            const bool org = node->NodeType() == nodeOrgChart;
            if (const std::shared_ptr<TreechartItem> chart =
                    (org ? from->OrgCharts() : from->StrategyPyramids())->Item(node->ID()))
                (org ? to->OrgCharts() : to->StrategyPyramids())
                    ->Deserialize(chart->Serialize(sxmlDefault, 1, u"treechartitem"_s));
        }
    }

    // What the document leaves out of its body the plan file keeps as well: the items the other outlines place, and
    // those taken out of the outline.
    auto* store = dynamic_cast<WordDocData*>(from.get());
    for (const platform::xml::XmlNode& element : store ? store->leftOutElements() : QList<platform::xml::XmlNode>()) {
        const QString id = element.attribute(u"id"_s);
        const QString name = element.nodeName();
        const qint32 type = element.selectSingleNode(u"./type"_s).text().toInt();
        if (name == u"topicitem"_s)
            to->Topics()->Deserialize(element.xml());
        else if (name == u"planstringitem"_s && (type == nodeCoverPage || type == nodeLegalPage))
            (type == nodeCoverPage ? to->CoverPage() : to->LegalPage())->Deserialize(element.xml());
        else if (name == u"tableitem"_s && !to->Tables()->Item(id))
            to->Tables()->Deserialize(element.xml());
        else if (name == u"chartitem"_s && (!to->Charts()->Item(id) || !element.selectSingleNode(u"./blobs"_s).isNull()))
            to->Charts()->Deserialize(element.xml());
        else if (name == u"treechartitem"_s && (type == nodeOrgChart || type == nodeStrategyPyramid))
            (type == nodeOrgChart ? to->OrgCharts() : to->StrategyPyramids())->Deserialize(element.xml());
    }

    // The plan's outlines are the document's, in their order. The document names its appendix and contents page in
    // its own way: they become the seed's, and the appendix tables are named under the seed's appendix.
    QHash<QString, QString> pages;
    const auto seedPageOf = [&](const QString& id, qint32 type) {
        const auto seedPage = type == nodeAppendix ? to->Appendix() : type == nodeTOC ? to->TableOfContents() : nullptr;
        if (const auto page = seedPage ? seedPage->ItemByIndex(1) : nullptr)
            pages.insert(id, page->ID());
    };
    for (const auto& node : nodes)
        seedPageOf(node->ID(), node->NodeType());
    const auto seedId = [&pages](const QString& id) {
        const QString head = id.section(u'.', 0, 0);
        return pages.contains(head) ? pages.value(head) + id.mid(head.size()) : id;
    };
    const QStringList kept = store ? store->outlineIDs() : QStringList();
    const auto groups = std::dynamic_pointer_cast<IData2>(to);
    const std::shared_ptr<IParentChildCollection> collection = groups ? groups->ParentChildCollection() : nullptr;
    if (kept.isEmpty() || !collection) {
        // A document that keeps no outlines of its own gives the one it shows.
        const std::shared_ptr<IParentChild> rows = to->ParentChild();
        rows->RemoveAllRelationships();
        for (const auto& node : nodes) {
            if (!holds(*to, *node))
                continue;
            QVariant parent = node->ParentID() == node->ID() ? QString() : seedId(node->ParentID());
            rows->SetRelationship(NodeTypeEnum(node->NodeType()), seedId(node->ID()), parent);
        }
        converted.SavePlan(target);
        return;
    }
    for (const QString& id : kept) {
        const QList<WordDocBodyRow> rows = store->outlineRows(id);
        for (const WordDocBodyRow& row : rows)
            seedPageOf(row.key, row.type);
        std::shared_ptr<IParentChild> group;
        try {
            group = collection->Item(id);
        } catch (const com::ComError&) {
            // A group the seed lacks is added below.
        }
        if (!group)
            group = collection->Add(id);
        if (!group)
            continue;
        group->RemoveAllRelationships();
        for (const WordDocBodyRow& row : rows) {
            OutlineNodeItem node;
            node.setID(row.key);
            node.setNodeType(row.type);
            if (!holds(*to, node))
                continue;
            QVariant parent = seedId(row.parent);
            group->SetRelationship(
                NodeTypeEnum(row.type), seedId(row.key), parent, row.order > 0 ? QVariant(row.order) : QVariant(QString()));
        }
    }
    converted.SavePlan(target);
}

} // namespace WXN8_PlanData
