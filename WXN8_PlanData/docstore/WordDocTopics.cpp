#include "WXN8_PlanData/docstore/WordDocTopics.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/plan/Helper.h"

#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

const QString kKeyPrefix = u"WxnTopic"_s;
constexpr int kFirstHeadingLevel = 1;
constexpr int kDeepestHeadingLevel = 5;

} // namespace

WordDocTopics::WordDocTopics() = default;

WordDocTopics::~WordDocTopics() = default;

void WordDocTopics::Init(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument)
{
    m_current = std::make_shared<TopicItem>();
    m_moving = std::make_unique<MovingCollectionWordDoc>();
    QObject::connect(m_moving.get(), &MovingCollectionWordDoc::GetNewObject, [](std::shared_ptr<IXMLObjectLoad>& item) {
        item = std::make_shared<TopicItem>();
    });
    m_moving->InitCollection(oWordDocument, kKeyPrefix, QString(), m_current);
}

std::shared_ptr<TopicItem>
WordDocTopics::Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool /*RemoveRelationships*/)
{
    m_dirty = true;
    const QString key = Key.toString().isEmpty() ? Helper::NewItemID() : Key.toString();
    QVariant order = Order;
    const auto item = std::dynamic_pointer_cast<TopicItem>(m_moving->AddNew(key, kKeyPrefix, ParentKey, &order));
    if (!item)
        return nullptr;
    // A child's title is one heading level below its parent's.
    int level = kFirstHeadingLevel;
    if (!ParentKey.toString().isEmpty())
        level = qMin(kDeepestHeadingLevel, int(m_moving->GetOutlineLevel(kKeyPrefix, key, ParentKey.toString())));
    m_moving->ApplyStyle(key, u"WxnTitle"_s, u"Heading "_s + QString::number(level));
    m_current = item;
    return item;
}

std::shared_ptr<TopicItem> WordDocTopics::Item(const QVariant& Key)
{
    if (const auto item = std::dynamic_pointer_cast<TopicItem>(m_moving->Item(Key)))
        m_current = item;
    else
        return nullptr;
    return m_current;
}

std::shared_ptr<TopicItem> WordDocTopics::ItemByIndex(qint32 Index)
{
    if (const auto item = std::dynamic_pointer_cast<TopicItem>(m_moving->ItemByIndex(Index)))
        m_current = item;
    else
        return nullptr;
    return m_current;
}

qint32 WordDocTopics::Count()
{
    return m_moving->Count();
}

void WordDocTopics::Remove(const QVariant& Key)
{
    m_dirty = true;
    m_moving->RemoveItem(Key);
}

void WordDocTopics::Save(std::shared_ptr<TopicItem>& Item)
{
    if (!Item)
        return;
    m_dirty = true;
    m_current = Item;
    m_moving->Save(Item->ID(), Item);
}

DeserXMLStatus WordDocTopics::Deserialize(const QVariant& SerialData)
{
    XmlNode element = Helper::GetXMLElement(SerialData, QString());
    if (element.isNull())
        return dxmlFailed;
    if (element.baseName() == u"topicitem"_s)
        element = Helper::GetXMLElement(QString(u"<topics>"_s + element.xml() + u"</topics>"_s), QString());
    for (const XmlNode& child : element.selectNodes(u"./topicitem"_s)) {
        auto item = Add(child.attribute(u"id"_s));
        if (!item)
            continue;
        item->Deserialize(QVariant::fromValue(child));
        Save(item);
    }
    return dxmlFailed;
}

} // namespace WXN8_PlanData
