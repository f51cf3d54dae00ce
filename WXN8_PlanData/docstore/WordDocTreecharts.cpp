#include "WXN8_PlanData/docstore/WordDocTreecharts.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

/** Whether the chart's body in the document shows a picture. */
bool pictured(const platform::wordproc::WordDocument& document, const QString& id)
{
    const auto body = document.bookmark(u"WxnBody"_s + id);
    if (!body)
        return false;
    const QList<platform::wordproc::Block>& blocks = document.sections().value(body->section).blocks;
    for (int b = body->first; b <= body->last && b < blocks.size(); ++b) {
        if (blocks.at(b).kind != platform::wordproc::Block::Kind::Paragraph)
            continue;
        for (const platform::wordproc::Run& run : blocks.at(b).paragraph.runs) {
            if (run.kind == platform::wordproc::Run::Kind::Picture)
                return true;
        }
    }
    return false;
}

/**
 * The chart as read back, without the document's picture of it, which a chart does not hold as an attachment of its
 * own: its boxes are the chart, and what is written of it elsewhere (a plan file, a plan component) leaves it out.
 */
std::shared_ptr<TreechartItem> withoutDocumentPicture(std::shared_ptr<TreechartItem> item)
{
    if (item)
        item->setXMLObject(QVariant());
    return item;
}

} // namespace

WordDocTreecharts::WordDocTreecharts() = default;

WordDocTreecharts::~WordDocTreecharts() = default;

void WordDocTreecharts::Init(IData* oData,
                             const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                             qint32 /*PlanType*/,
                             const QString& InitXML)
{
    const platform::xml::XmlNode init = Helper::GetXMLElement(InitXML, QString());
    const platform::xml::XmlNode prefix = init.isNull() ? init : init.selectSingleNode(u"./keyprefix"_s);
    if (prefix.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const QString keyPrefix = prefix.text();
    m_nodeType = keyPrefix.toLower() == u"wxnpyram"_s ? nodeStrategyPyramid : nodeOrgChart;
    const qint16 type = qint16(m_nodeType);
    const auto newItem = [type] {
        auto item = std::make_shared<TreechartItem>();
        item->setTypeID(type);
        return item;
    };
    m_items.setCurrent(std::make_shared<TreechartItem>());
    m_items.init(oData, oWordDocument, keyPrefix, QString(), m_nodeType, newItem);
}

std::shared_ptr<TreechartItem> WordDocTreecharts::Add(const QVariant& Key,
                                                      const QVariant& ParentKey,
                                                      const QVariant& Order,
                                                      bool /*RemoveRelationships*/)
{
    return m_items.addItem(Key, ParentKey, Order);
}

std::shared_ptr<TreechartItem> WordDocTreecharts::Item(const QVariant& Key)
{
    return withoutDocumentPicture(m_items.typedItem(Key));
}

std::shared_ptr<TreechartItem> WordDocTreecharts::ItemByIndex(qint32 Index)
{
    return withoutDocumentPicture(m_items.typedItemByIndex(Index));
}

qint32 WordDocTreecharts::Count()
{
    return m_items.count();
}

void WordDocTreecharts::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

void WordDocTreecharts::Save(std::shared_ptr<TreechartItem>& Item)
{
    if (!Item || m_items.keptLeftOut(Item))
        return;
    const std::shared_ptr<platform::wordproc::WordDocument> document = m_items.document();
    const bool ownPicture = !Item->Body().isEmpty();
    if (ownPicture)
        m_withoutPicture.remove(Item->ID());
    else
        m_withoutPicture.insert(Item->ID());
    if (ownPicture || !document || m_items.storageMode() != u"bookmarks"_s || !pictured(*document, Item->ID())) {
        m_items.saveItem(Item);
        return;
    }
    // The chart's boxes and title are written now; the document keeps its picture until the chart is drawn again.
    m_items.markDirty();
    m_items.setCurrent(Item);
    WordDocHelper::SetBookmarkedTitle(*document, u"WxnTitle"_s + Item->ID(), Item->Title());
    m_items.keepFields(*Item);
    m_items.notify(Item, u"save"_s);
}

void WordDocTreecharts::drawPictures()
{
    PlanData* plan = m_items.store() ? m_items.store()->Parent() : nullptr;
    if (!plan)
        return;
    // Drawing may save the chart first, which marks it again: what is drawn from then on is the chart as saved.
    const QSet<QString> ids = std::exchange(m_withoutPicture, {});
    for (const QString& id : ids) {
        QString path;
        // A metafile, as the export embeds the charts' pictures.
        plan->RaiseSerializePublishTreeChart(id, path, sxmlImagesAsWMF);
        const QFileInfo file(path);
        const QByteArray picture =
            path.isEmpty() || file.isSymLink() || !file.isFile() ? QByteArray() : Helper::ReadFileBytes(path);
        auto item = picture.isEmpty() ? nullptr : Item(id);
        if (!item) {
            m_withoutPicture.insert(id);
            continue;
        }
        item->setPublishedPicture(picture, file.suffix().toLower());
        // In a document the export built (its tables titled), the picture is written as the export wrote it.
        const std::shared_ptr<platform::wordproc::WordDocument> document = m_items.document();
        if (document && WordDocHelper::TitledIn(*document, u"WxnTable"_s, u"WxnTitle"_s))
            m_items.writePublished(QString(), [&] { m_items.save(item, QString(), false); });
        else
            m_items.save(item, QString(), false);
        m_withoutPicture.remove(id);
    }
}

DeserXMLStatus WordDocTreecharts::Deserialize(const QVariant& SerialData)
{
    m_items.deserializeItems(
        SerialData,
        u"treechartitem"_s,
        u"treecharts"_s,
        [this](const QString& id) { return Add(id); },
        [this](std::shared_ptr<TreechartItem>& item) { Save(item); });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
