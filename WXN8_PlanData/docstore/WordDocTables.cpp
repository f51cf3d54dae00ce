#include "WXN8_PlanData/docstore/WordDocTables.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IcolMovingCollection.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/plan/Helper.h"

#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

const QString kAppendix = u"appendix"_s;
const QString kContent = u"content"_s;

} // namespace

WordDocTables::WordDocTables() = default;

WordDocTables::~WordDocTables() = default;

void WordDocTables::Init(IData* oData,
                         const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                         qint32 /*PlanType*/,
                         const QString& InitXML)
{
    m_tableStyle = InitXML.isEmpty() ? u"Table Classic 1"_s : InitXML;
    m_items.setCurrent(std::make_shared<TableItem>());
    const QString mode = oWordDocument
                             ? WordDocHelper::GetDocumentStorageMode(*oWordDocument, WordDocHelper::PlanNamespace())
                             : QString();
    const QString keyPrefix = mode == u"xmlmarkup"_s ? u"table,appdxTable"_s : u"WxnTable"_s;
    m_items.init(
        oData, oWordDocument, keyPrefix, m_tableStyle, nodeTable, [] { return std::make_shared<TableItem>(); });
}

std::shared_ptr<TableItem> WordDocTables::Add(const QVariant& Key,
                                              const QVariant& ParentKey,
                                              const QVariant& /*Order*/,
                                              bool /*RemoveRelationships*/)
{
    const bool appendix = ParentKey.toString() == kAppendix;
    return m_items.addItem(Key, ParentKey, QString(), [appendix](IXMLObjectLoad& item) {
        if (appendix)
            item.setBasename(kAppendix);
    });
}

std::shared_ptr<TableItem> WordDocTables::Item(const QVariant& Key)
{
    return m_items.typedItem(Key);
}

std::shared_ptr<TableItem> WordDocTables::ItemByIndex(qint32 Index)
{
    return m_items.typedItemByIndex(Index);
}

qint32 WordDocTables::Count()
{
    return m_items.count();
}

void WordDocTables::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

void WordDocTables::Save(std::shared_ptr<TableItem>& Item)
{
    m_items.markDirty();
    if (!Item)
        return;
    m_items.setCurrent(Item);
    const QString place = Item->Basename();
    const bool content = place != kAppendix;
    if (content) {
        Item->setBasename(kContent);
        m_items.save(Item, QString(), false);
    }
    if (place != kContent) {
        Item->setBasename(kAppendix);
        if (content) {
            // The appendix copy is a second item of the same id.
            Add(Item->ID(), kAppendix, QString(), false);
            m_items.setCurrent(Item);
        }
        m_items.save(Item, kAppendix, false);
    }
    m_items.notify(m_items.current(), u"save"_s);
}

DeserXMLStatus WordDocTables::Deserialize(const QVariant& SerialData)
{
    const platform::xml::XmlNode element = Helper::GetXMLElement(SerialData, QString());
    if (!element.isNull() && element.baseName() == u"tablestyle"_s) {
        m_tableStyle = element.text();
        m_items.moving().Execute(u"DefaultTableStyle"_s, QVariantList{m_tableStyle});
        return dxmlFailed;
    }
    const bool markup = m_items.storageMode() == u"xmlmarkup"_s;
    m_items.deserialize(
        SerialData, u"tableitem"_s, u"tables"_s, [this, markup](const QString& id, const QVariant& child) {
            std::shared_ptr<TableItem> item;
            if (markup) {
                item = Item(id);
                if (!item)
                    item = std::make_shared<TableItem>();
            } else {
                // Loaded tables keep the style the plan gave them.
                item = Add(id, u"cancelapplystyle"_s);
            }
            if (!item)
                return;
            item->Deserialize(child);
            item->setLastSavedID(Helper::NewItemID());
            Save(item);
        });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
