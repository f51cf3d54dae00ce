#include "WXN8_PlanData/docstore/WordDocCharts.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QScopeGuard>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

WordDocCharts::WordDocCharts() = default;

WordDocCharts::~WordDocCharts() = default;

void WordDocCharts::Init(IData* oData,
                         const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                         qint32 /*PlanType*/,
                         const QString& /*InitXML*/)
{
    m_items.setCurrent(std::make_shared<ChartItem>());
    m_items.init(oData, oWordDocument, u"WxnChart"_s, QString(), nodeChart, [this] {
        auto item = std::make_shared<ChartItem>();
        m_items.forwardPlanComponent(*item);
        return item;
    });
}

std::shared_ptr<ChartItem> WordDocCharts::Add(const QVariant& Key,
                                              const QVariant& ParentKey,
                                              const QVariant& /*Order*/,
                                              bool /*RemoveRelationships*/)
{
    // Charts follow the item before them: the caller's order is not handed on.
    return m_items.addItem(Key, ParentKey, QString());
}

std::shared_ptr<ChartItem> WordDocCharts::Item(const QVariant& Key)
{
    return m_items.typedItem(Key);
}

std::shared_ptr<ChartItem> WordDocCharts::ItemByIndex(qint32 Index)
{
    return m_items.typedItemByIndex(Index);
}

qint32 WordDocCharts::Count()
{
    return m_items.count();
}

void WordDocCharts::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

void WordDocCharts::Save(std::shared_ptr<ChartItem>& Item)
{
    // A chart the body leaves out is kept in the part, and is drawn when it comes back.
    if (!Item || m_items.keptLeftOut(Item))
        return;
    bool bringsPicture = true;
    try {
        bringsPicture = !Item->Body().isEmpty();
    } catch (const com::ComError&) {
    }
    if (!bringsPicture) {
        // A chart that brings no picture of its own (one read back from the document) is written with the picture
        // its plan draws now; when there is none, the document's picture stays and only its title follows the item's.
        QString path;
        if (PlanData* plan = m_items.store() ? m_items.store()->Parent() : nullptr)
            plan->RaiseSerializePublishChart(Item->ID(), path, sxmlImagesAsWMF);
        if (!path.isEmpty()) {
            Item->setPublishedPicture(Helper::ReadFileBytes(path), u"wmf"_s);
            // The picture is for the document alone: the item keeps its own attachments (its format) for the plan.
            const auto ownAgain = qScopeGuard([&Item] { Item->setPublishedPicture(QByteArray(), QString()); });
            // In a document the export built (its tables titled), the picture is written as the export wrote it.
            const std::shared_ptr<platform::wordproc::WordDocument> document = m_items.document();
            if (document && m_items.storageMode() != u"xmlmarkup"_s &&
                WordDocHelper::TitledIn(*document, u"WxnTable"_s, u"WxnTitle"_s)) {
                m_items.writePublished(QString(), [&] { m_items.saveItem(Item); });
                return;
            }
            m_items.saveItem(Item);
            return;
        } else if (const std::shared_ptr<platform::wordproc::WordDocument> document = m_items.document();
                   document && m_items.storageMode() != u"xmlmarkup"_s &&
                   document->bookmarkExists(u"WxnBody"_s + Item->ID())) {
            m_items.setCurrent(Item);
            m_items.markDirty();
            WordDocHelper::SetBookmarkedTitle(*document, u"WxnTitle"_s + Item->ID(), Item->Title());
            m_items.keepFields(*Item);
            m_items.notify(Item, u"save"_s);
            return;
        }
    }
    m_items.saveItem(Item);
}

DeserXMLStatus WordDocCharts::Deserialize(const QVariant& SerialData)
{
    m_items.deserializeItems(
        SerialData,
        u"chartitem"_s,
        u"charts"_s,
        [this](const QString& id) { return Add(id); },
        [this](std::shared_ptr<ChartItem>& item) { Save(item); });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
