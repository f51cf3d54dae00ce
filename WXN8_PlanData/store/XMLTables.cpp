/*
 * Keeps the plan's tables as `tableitem` elements and answers the events a table item raises for
 * its blocks, their text and its publish text. Items pass through setCurrent when they are handed
 * out, added or saved, and only the current item is connected, so an older item that a caller
 * still holds gets no answers. Add, Remove and Save mark the store dirty and report the change
 * through afterItemChange, and removals first ask the plan, which can cancel them. Init must bind
 * the section before any of this.
 */
#include "WXN8_PlanData/store/XMLTables.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/TableBlocks.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLTables::XMLTables()
{
    // The new item is made current before it is returned, so its events are already connected when
    // the moving collection starts to work with it.
    answerNewObjects([this] {
        auto item = std::make_shared<TableItem>();
        setCurrent(item);
        return item;
    });
    stampSavesAsStoreSays();
}

XMLTables::~XMLTables()
{
    setCurrent(nullptr);
}

void XMLTables::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//tables"_s, u"tables"_s, u"tableitem"_s);
    startItems();
}

// Moves the event connections from the previous item to this one; null only drops the old
// connections.
void XMLTables::setCurrent(const std::shared_ptr<TableItem>& item)
{
    if (item == m_currItem)
        return;
    // The null arguments match every connection from the old item to `m_items`, the context object
    // of all the handlers below. Without this step an item that became current a second time would
    // answer each event twice.
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    m_currItem = item;
    if (!m_currItem)
        return;
    // The handlers capture only `this`, not the shared pointer, so a connection does not keep its
    // item alive. They answer through reference arguments and therefore have to run during the
    // emit.
    TableItem* raw = m_currItem.get();
    QObject::connect(raw, &TableItem::GetTableBlocks, &m_items, [this](const QVariant& id, auto& blocks) {
        answerGetTableBlocks(id, blocks);
    });
    QObject::connect(raw, &TableItem::SaveTableBlocks, &m_items, [this](const QVariant& id, auto& blocks) {
        answerSaveTableBlocks(id, blocks);
    });
    QObject::connect(raw,
                     &TableItem::GetSerializedTableBlocks,
                     &m_items,
                     [this](const QVariant& id, QString& text, qint16 level) {
                         answerGetSerializedTableBlocks(id, text, level);
                     });
    QObject::connect(raw,
                     &TableItem::SerializePlanComponent,
                     &m_items,
                     [this](XmlNode& element, qint32& options) { forwardPlanComponent(element, options); });
    QObject::connect(raw,
                     &TableItem::GetPublishXML,
                     &m_items,
                     [this](const QVariant& id, QString& text, qint32& options) {
                         answerGetPublishXML(id, text, options);
                     });
}

std::shared_ptr<TableItem> XMLTables::current(const std::shared_ptr<IXMLObjectLoad>& item)
{
    // A null item, or one of another type, becomes null here. A lookup that finds nothing
    // therefore also disconnects the item that was current before.
    auto table = std::dynamic_pointer_cast<TableItem>(item);
    setCurrent(table);
    return table;
}

std::shared_ptr<TableItem>
XMLTables::Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships)
{
    markDirty();
    std::shared_ptr<TableItem> item = current(m_items.AddNew(Key, 0));
    // A relationship is set only for a non-empty parent key and a store that has a ParentChild
    // object. Deserialize passes an empty key, so loading tables leaves relationships alone.
    if (item && !ParentKey.toString().isEmpty() && m_store && m_store->ParentChild()) {
        QVariant parent = ParentKey;
        m_store->ParentChild()->SetRelationship(nodeTable, item->ID(), parent, Order, RemoveRelationships);
    }
    afterItemChange(item, u"add"_s);
    return item;
}

std::shared_ptr<TableItem> XMLTables::Item(const QVariant& Key)
{
    return current(m_items.Item(Key));
}

std::shared_ptr<TableItem> XMLTables::ItemByIndex(qint32 Index)
{
    return current(m_items.ItemByIndex(Index));
}

std::shared_ptr<TableItem> XMLTables::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    return current(m_items.ItemByPropertyValue(prop, propvalue));
}

qint32 XMLTables::Count()
{
    return m_items.Count();
}

void XMLTables::Remove(const QVariant& Key)
{
    // Fetched before the removal, because afterItemChange needs the item once its element is gone.
    // If the fetch raises, the error is logged and the removal goes on with a null item.
    std::shared_ptr<TableItem> item;
    try {
        item = std::dynamic_pointer_cast<TableItem>(m_items.Item(Key));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLTables::Remove"_s);
    }
    // Starts as false, so without an owning plan the removal goes ahead.
    bool cancel = false;
    if (PlanData* plan = ownerPlan())
        plan->RaiseBeforeItemRemove(Key.toString(), nodeTable, cancel);
    if (cancel)
        return; // a refused removal changes nothing and reports no change
    markDirty();
    // An error is logged instead of passed on, so control still reaches afterItemChange.
    try {
        m_items.RemoveItem(Key);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLTables::Remove"_s);
    }
    afterItemChange(item, u"remove"_s);
}

void XMLTables::RemoveAllData()
{
    PlanData* plan = ownerPlan();
    // Counting down keeps the remaining indexes valid, as a removal shifts only the entries after
    // it. With three tables and the second refused by the plan, 3 is removed, 2 stays and 1 is
    // removed, which leaves one table. Errors are not caught here, unlike in Remove, so one of
    // them ends the loop.
    for (qint32 n = Count(); n >= 1; --n) {
        const std::shared_ptr<TableItem> item = ItemByIndex(n);
        const QString id = item ? item->ID() : QString();
        bool cancel = false;
        if (plan)
            plan->RaiseBeforeItemRemove(id, nodeTable, cancel);
        if (!cancel)
            m_items.RemoveItem(id);
    }
}

QString XMLTables::Serialize(qint32 SerializeOptions, qint16 Level)
{
    return sectionText(m_sectionName, Level, OnItemError::Skip, true, [&](qint32 index) {
        const std::shared_ptr<TableItem> item = ItemByIndex(index);
        // Raising turns a missing table into an item error, which sectionText handles under the
        // Skip policy passed above.
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        return item->Serialize(SerializeOptions, qint16(Level + 1));
    });
}

DeserXMLStatus XMLTables::Deserialize(const QVariant& SerialData)
{
    loadItems(SerialData, true, [this](const XmlNode& element) {
        // The empty parent key makes Add skip the relationship step.
        std::shared_ptr<TableItem> item = Add(element.attribute(u"id"_s), QString(), QString(), false);
        if (!item)
            return;
        item->Deserialize(QVariant::fromValue(element));
        // Set after Deserialize, so nothing read from the element can replace the new id; Save
        // then writes the item with it.
        item->setLastSavedID(Helper::NewItemID());
        Save(item);
    });
    return dxmlFailed;
}

QVariant XMLTables::NewEnum()
{
    return QVariant();
}

void XMLTables::Save(std::shared_ptr<TableItem>& Item)
{
    markDirty();
    // Connecting comes before the write, so events the item raises while being saved are answered.
    // The item becomes current even if its title is then refused, and a null item leaves no
    // current one.
    setCurrent(Item);
    if (!Item || !acceptTitle(*Item))
        return;
    m_items.Save(Item->ID(), m_currItem);
    afterItemChange(m_currItem, u"save"_s);
}

QString XMLTables::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

// Searches the section directly rather than through `m_items`, so the current item and its
// connections stay as they are. The result is null when the collection is unbound or no table has
// that id.
XmlNode XMLTables::tableElement(const QVariant& TableID) const
{
    const XmlNode section = container();
    return section.isNull() ? XmlNode() : section.findChildById(TableID.toString(), u"tableitem"_s);
}

void XMLTables::answerGetTableBlocks(const QVariant& TableID, std::shared_ptr<TableBlocks>& oTableBlocks)
{
    // Cleared first, so each early return below leaves the caller with null rather than with
    // blocks from before.
    oTableBlocks.reset();
    try {
        const XmlNode element = tableElement(TableID);
        const XmlNode stored = element.isNull() ? XmlNode() : element.selectSingleNode(u"./tableblocks"_s);
        if (stored.isNull())
            return;
        auto blocks = std::make_shared<TableBlocks>();
        blocks->TableID = element.attribute(u"id"_s);
        blocks->Deserialize(stored.xml());
        // Handed over only after Deserialize has finished, so a failure never exposes half-read
        // blocks.
        oTableBlocks = blocks;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLTables::answerGetTableBlocks"_s);
        oTableBlocks.reset();
    }
}

void XMLTables::answerSaveTableBlocks(const QVariant& TableID, std::shared_ptr<TableBlocks>& oTableBlocks)
{
    try {
        // Null blocks mean there is nothing to save; the blocks already stored are kept, not
        // deleted.
        if (!oTableBlocks)
            return;
        const QString text = oTableBlocks->Serialize(sxmlDefault, 1);
        XmlNode element = tableElement(TableID);
        if (element.isNull())
            return;
        // The text is parsed in a document of its own first. If it cannot be parsed, the stored
        // blocks remain untouched.
        platform::xml::XmlDocument document;
        if (!document.loadXML(text))
            return;
        const XmlNode blocks = document.documentElement();
        // An existing `tableblocks` child is replaced rather than joined by a second one, because
        // the readers take just the first match.
        const XmlNode old = element.selectSingleNode(u"./tableblocks"_s);
        if (old.isNull())
            element.appendChild(blocks);
        else
            element.replaceChild(blocks, old);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLTables::answerSaveTableBlocks"_s);
    }
}

void XMLTables::answerGetSerializedTableBlocks(const QVariant& TableID, QString& sSerializedBlocks, qint16 Level)
{
    try {
        // Asking for another table makes that one current. If the lookup raises, the handler below
        // empties the text.
        if (!m_currItem || TableID.toString() != m_currItem->ID())
            Item(TableID);
        const XmlNode element = tableElement(TableID);
        const XmlNode stored = element.isNull() ? XmlNode() : element.selectSingleNode(u"./tableblocks"_s);
        // The indent goes before the first line only; further lines keep the layout of the stored
        // XML.
        sSerializedBlocks = stored.isNull() ? QString() : Helper::Indent(Level) + stored.xml();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLTables::answerGetSerializedTableBlocks"_s);
        sSerializedBlocks.clear();
    }
}

void XMLTables::answerGetPublishXML(const QVariant& TableID, QString& sPublishXML, qint32& SerializeOptions)
{
    // An unknown table leaves the text unchanged: nothing may escape a signal handler.
    QString title;
    QString group;
    try {
        const std::shared_ptr<TableItem> item = Item(TableID);
        if (!item)
            return;
        // Copied before the plan is asked, so a handler that fetches or changes tables in the
        // meantime cannot alter this title and group.
        title = item->Title();
        group = item->GroupID().toString();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLTables::answerGetPublishXML"_s);
        return;
    }
    // The plan's handlers fill this list in place: position 1 is read back as the annual content
    // and position 2 as the monthly content. Without a plan both stay empty and nothing is
    // published.
    QVariant contents = QVariant(QVariantList{QString(), QString(), QString()});
    if (PlanData* plan = ownerPlan())
        plan->RaiseSerializePublishTable(TableID, contents, SerializeOptions);
    const QVariantList parts = contents.toList();
    // QVariantList::value gives an invalid QVariant past the end, so a handler that returns a
    // shorter list merely yields empty text.
    const QString annual = parts.value(1).toString();
    const QString monthly = parts.value(2).toString();
    if (annual.isEmpty() && monthly.isEmpty())
        return;
    const QString id = TableID.toString();
    // The id and group are escaped as attribute and element text, while title and contents go
    // through the cdata helper, so markup characters in them do not break the surrounding XML.
    QString text = u"\r\n\t<publishitem type=\"table\" id=\""_s + platform::xml::escapeAttribute(id) + u"\">"_s;
    text += u"\r\n\t\t<title class=\"header1\">"_s + ItemXmlText::cdata(title) + u"</title>"_s;
    text += u"\r\n\t\t<groupid>"_s + platform::xml::escapeText(group) + u"</groupid>"_s;
    // Blank text is left out here although it passes the empty check above: an annual text of one
    // space with no monthly text gives an item with just its title and group.
    if (!annual.trimmed().isEmpty())
        text += u"\r\n\t\t<content class=\"annual\">"_s + ItemXmlText::cdata(annual) + u"</content>"_s;
    if (!monthly.trimmed().isEmpty())
        text += u"\r\n\t\t<appendix class=\"monthly\">"_s + ItemXmlText::cdata(monthly) + u"</appendix>"_s;
    // Appended rather than assigned, so text already collected, for example from other tables, is
    // kept.
    sPublishXML += text + u"\r\n\t</publishitem>   "_s;
}

} // namespace WXN8_PlanData
