/*
 * Serves one kind of page at a time: Init fixes the node type and the name prefix, and the shared
 * item holder then does the finding, adding, saving and removing in the document. Init has to come
 * first, because the lookups rest on the prefix and document it sets. Item and ItemByIndex pass
 * what they find through fetched, which fills in a missing title before the caller sees the item.
 */
#include "WXN8_PlanData/docstore/WordDocOtherPlanElements.h"

#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/items/PlanStringItem.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

QString keyPrefixOf(NodeTypeEnum type)
{
    switch (type) {
    case nodeCoverPage:
        return u"WxnCover"_s;
    case nodeLegalPage:
        return u"WxnLegal"_s;
    case nodeTOC:
        return u"toc"_s;
    // Every type not listed above gets the appendix prefix; none is turned down.
    default:
        return u"appendix"_s;
    }
}

} // namespace

WordDocOtherPlanElements::WordDocOtherPlanElements() = default;

WordDocOtherPlanElements::~WordDocOtherPlanElements() = default;

void WordDocOtherPlanElements::Init(IData* oData,
                                    const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                                    qint32 /*PlanType*/,
                                    NodeTypeEnum NodeType,
                                    const QString& /*InitXML*/)
{
    m_nodeType = NodeType;
    m_keyPrefix = keyPrefixOf(NodeType);
    m_items.setCurrent(std::make_shared<PlanStringItem>());
    m_items.init(
        oData, oWordDocument, m_keyPrefix, QString(), NodeType, [] { return std::make_shared<PlanStringItem>(); });
}

// Titles are tried in order: the document's own, the one the store keeps, then a fixed text for
// the type. They are set on the returned item only; no save follows here.
std::shared_ptr<PlanStringItem> WordDocOtherPlanElements::fetched(const std::shared_ptr<IXMLObjectLoad>& found)
{
    const auto item = m_items.found(found);
    if (!item)
        return nullptr;
    if (item->Title().isEmpty() && m_nodeType != nodeTOC) {
        // A page the document shows no title of takes the one the part keeps.
        if (auto* data = dynamic_cast<WordDocData*>(m_items.store()))
            item->setTitle(data->keptTitle(item->ID()));
    }
    // Tested again because the kept title may be empty as well. An appendix has no fixed text and
    // can come back untitled.
    if (item->Title().isEmpty()) {
        if (m_nodeType == nodeLegalPage)
            item->setTitle(u"Legal Page"_s);
        else if (m_nodeType == nodeCoverPage)
            item->setTitle(u"Cover Page"_s);
        else if (m_nodeType == nodeTOC)
            item->setTitle(u"Table of Contents"_s);
    }
    return item;
}

std::shared_ptr<PlanStringItem> WordDocOtherPlanElements::Item(const QVariant& Key)
{
    return fetched(m_items.item(Key, m_keyPrefix));
}

std::shared_ptr<PlanStringItem> WordDocOtherPlanElements::ItemByIndex(qint32 Index)
{
    return fetched(m_items.itemByIndex(Index));
}

qint32 WordDocOtherPlanElements::Count()
{
    return m_items.count();
}

std::shared_ptr<PlanStringItem> WordDocOtherPlanElements::Add(const QVariant& Key,
                                                              const QVariant& ParentKey,
                                                              const QVariant& /*Order*/,
                                                              bool /*RemoveRelationships*/)
{
    // Order and the relationship flag have no effect here; just the key and the parent key are
    // passed on.
    return m_items.addItem(Key, ParentKey, QString());
}

void WordDocOtherPlanElements::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

void WordDocOtherPlanElements::Save(std::shared_ptr<PlanStringItem>& Item)
{
    m_items.saveItem(Item);
}

DeserXMLStatus WordDocOtherPlanElements::Deserialize(const QVariant& SerialData)
{
    // The element that holds the items must be given: a lone item has no such children.
    m_items.deserializeItems(
        SerialData,
        u"planstringitem"_s,
        QString(),
        [this](const QString& id) { return Add(id); },
        [this](std::shared_ptr<PlanStringItem>& item) { Save(item); });
    // Returned after a successful read too, so the result does not tell whether items were added.
    return dxmlFailed;
}

} // namespace WXN8_PlanData
