/*
 * Copies plan items by turning each into text with Serialize and handing that text to the target's
 * Deserialize. Both plans must be set first, or nothing is copied. RefreshAll walks the target's
 * outline and finds each item in the source through itemKey, while RefreshSelectedItems starts
 * from source ids and can add nodes to the target. A standard exception from one item is swallowed
 * so that the remaining items still get their turn.
 */
#include "Wxn8_WordWizards/RefreshContent.h"

#include "Wxn8_WordWizards/ApplicationPool.h"
#include "Wxn8_WordWizards/RefreshContentEnums.h"
#include "Wxn8_WordWizards/frmRefreshWizard.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Wxn8_WordWizards {

WXN8_REGISTER_CLASS("Wxn8_WordWizards.RefreshContent", RefreshContent);

namespace {

// Publish XML included, pictures as metafiles, table formatting left out.
constexpr qint32 kTransferOptions =
    WXN8_PlanData::sxmlIncludePublishXML | WXN8_PlanData::sxmlImagesAsWMF | WXN8_PlanData::sxmlExcludeTableFormatting;

// Stops only exceptions derived from std::exception. Whatever the body changed before it threw
// stays changed.
template <class Body> void ignoringErrors(Body body)
{
    try {
        body();
    } catch (const std::exception&) {
    }
}

/** The item's text in the transfer form. */
QString serialized(const std::shared_ptr<QObject>& item)
{
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(item.get()))
        return topic->Serialize(kTransferOptions);
    if (auto* table = qobject_cast<WXN8_PlanData::TableItem*>(item.get()))
        return table->Serialize(kTransferOptions);
    if (auto* chart = qobject_cast<WXN8_PlanData::ChartItem*>(item.get()))
        return chart->Serialize(kTransferOptions);
    if (auto* tree = qobject_cast<WXN8_PlanData::TreechartItem*>(item.get()))
        return tree->Serialize(kTransferOptions);
    if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(item.get()))
        return page->Serialize(kTransferOptions);
    // An item of none of the types above is called by method name, with the same options.
    QVariantList args{kTransferOptions};
    return com::CStr(com::Dispatch::call(item.get(), u"Serialize"_s, args));
}

// Legal and cover pages go with the topics bit, and the three chart kinds share one bit. Kinds not
// listed are never refreshed by RefreshAll.
bool covered(qint32 nodeType, qint32 options)
{
    switch (nodeType) {
    case WXN8_PlanData::nodeLegalPage:
    case WXN8_PlanData::nodeCoverPage:
    case WXN8_PlanData::nodeTopic:
        return options & RefreshContentEnums::refreshAllTopics;
    case WXN8_PlanData::nodeTable:
        return options & RefreshContentEnums::refreshAllTables;
    case WXN8_PlanData::nodeChart:
    case WXN8_PlanData::nodeOrgChart:
    case WXN8_PlanData::nodeStrategyPyramid:
        return options & RefreshContentEnums::refreshAllCharts;
    default:
        return false;
    }
}

/** i x 100 / n, halves to even. */
qint16 percent(qint32 i, qint32 n)
{
    // With the default rounding mode, 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives
    // 38. The count must not be 0; both callers ask only from inside a loop over 1 to n.
    return qint16(std::nearbyint(double(i) * 100.0 / double(n)));
}

} // namespace

RefreshContent::RefreshContent(QObject* parent) : QObject(parent) {}

RefreshContent::~RefreshContent() = default;

void RefreshContent::setTargetPlandata(std::shared_ptr<WXN8_PlanData::PlanData> value)
{
    m_target = std::move(value);
}

QString RefreshContent::itemKey(const QString& id)
{
    // For "2.7.1" the first dot is at index 1 and the key is "7.1"; later dots stay in the key.
    const qsizetype dot = id.indexOf(u'.');
    return dot < 0 ? id : id.mid(dot + 1);
}

void RefreshContent::Go()
{
    frmRefreshWizard form;
    form.setParentClass(this);
    form.Init();
    form.exec();
}

void RefreshContent::copyItem(const QString& sourceId)
{
    // Both plans must be set here; the callers check that before calling.
    const auto node = m_source->Outline()->QualifiedItems()->Item(sourceId);
    if (!node)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The text is complete before the target is touched, so an item that fails to serialize leaves
    // the target as it was.
    const QString text = serialized(node->GetDataItem());
    m_target->Data()->Deserialize(text);
}

void RefreshContent::RefreshAll(qint32 RefreshAllOptions)
{
    refreshTargetOutline();
    if (m_source && m_target) {
        QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>> items;
        // The list is taken once before the loop, so changes to the outline during copying do not
        // shift the positions. If reading it throws, the list stays empty and the loop does not
        // run.
        ignoringErrors([&] { items = m_target->Outline()->QualifiedItems()->items(); });
        const qint32 n = qint32(items.size());
        for (qint32 i = 1; i <= n; ++i) {
            // Progress counts items that are not covered too, and is sent before the copy: with 4
            // items, 100 is reported before the last one is handled.
            Q_EMIT ProgressBarChange(percent(i, n), QString());
            const auto& item = items.at(i - 1);
            if (covered(item->NodeType(), RefreshAllOptions))
                ignoringErrors([&] { copyItem(itemKey(item->ID())); });
        }
    }
    refreshTargetOutline();
    Q_EMIT ProgressBarChange(0, QString());
}

void RefreshContent::RefreshCurrentItem()
{
    // The current item is held by a QPointer, so it reads as null once the object has been
    // destroyed.
    if (!m_source || !m_target || !m_currentItem)
        return;
    ignoringErrors([&] { copyItem(itemKey(com::CStr(m_currentItem->property("ID")))); });
}

void RefreshContent::RefreshSelectedItems(const QStringList& colSelectedItems)
{
    refreshTargetOutline();
    const qint32 n = qint32(colSelectedItems.size());
    for (qint32 i = 1; i <= n; ++i) {
        Q_EMIT ProgressBarChange(percent(i, n), QString());
        // Going on instead of returning lets the progress run to its end even without a plan.
        if (!m_source || !m_target)
            continue;
        const QString id = colSelectedItems.at(i - 1);
        ignoringErrors([&] {
            // These ids are the source's own, so they are used whole, without itemKey.
            const auto node = m_source->Outline()->QualifiedItems()->Item(id);
            if (!node)
                return;
            const QString text = serialized(node->GetDataItem());
            // The node has to be in the target before its content is read in. It takes its kind,
            // parent and order from the source's outline; if that has no such node, the item is
            // skipped. Serializing comes first so that a failure there adds no node without
            // content.
            if (!m_target->Outline()->Nodes()->Item(node->ID())) {
                const auto placed = m_source->Outline()->Nodes()->Item(node->ID());
                if (!placed)
                    return;
                m_target->Data()->Add(WXN8_PlanData::NodeTypeEnum(placed->NodeType()),
                                      placed->ID(),
                                      placed->ParentID(),
                                      placed->Order(),
                                      false);
            }
            m_target->Data()->Deserialize(text);
        });
    }
    refreshTargetOutline();
    Q_EMIT ProgressBarChange(0, QString());
}

void RefreshContent::refreshTargetOutline()
{
    if (m_target)
        ignoringErrors([&] { m_target->Outline()->Refresh(); });
}

} // namespace Wxn8_WordWizards
