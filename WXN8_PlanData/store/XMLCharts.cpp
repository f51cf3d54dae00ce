/*
 * Keeps the plan's charts as `chartitem` elements and hands them out as ChartItem objects.
 * Lookups, adds and saves pass through setCurrent, which moves the signal connections to the item
 * in hand, so one chart at a time can reach the collection. When that chart is serialized it can
 * ask for its publish XML, which answerGetPublishXML builds with the base class. Init must bind
 * the section before items are used.
 */
#include "WXN8_PlanData/store/XMLCharts.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/ItemValueText.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLCharts::XMLCharts()
{
    // Item objects that the base asks for come from newItem, so they already have the picture
    // folder and their connections when they are handed on.
    answerNewObjects([this] { return newItem(); });
    stampSavesAsStoreSays();
}

XMLCharts::~XMLCharts()
{
    // The connected lambdas capture `this`, and a caller may hold the item longer than the
    // collection lives, so the connections are cut here.
    setCurrent(nullptr);
}

void XMLCharts::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindItems(oData, oXMLDocumentElement, PlanType, u"//charts"_s, u"charts"_s, u"chartitem"_s);
    startItems();
}

std::shared_ptr<IXMLObjectLoad> XMLCharts::newItem()
{
    auto chart = std::make_shared<ChartItem>();
    chart->setPictureFolder(m_pictureFolder);
    return setCurrent(chart);
}

std::shared_ptr<ChartItem> XMLCharts::setCurrent(const std::shared_ptr<IXMLObjectLoad>& item)
{
    // Null, or an item of another class, gives null here; that releases the current item and
    // returns null.
    auto chart = std::dynamic_pointer_cast<ChartItem>(item);
    // Leaving early keeps the same item from being connected twice, which would run each handler
    // twice per signal.
    if (chart == m_currItem)
        return chart;
    // Cuts just the connections that lead to m_items; other listeners of the old item keep theirs.
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    m_currItem = chart;
    if (!m_currItem)
        return chart;
    QObject::connect(m_currItem.get(),
                     &ChartItem::SerializePlanComponent,
                     &m_items,
                     [this](XmlNode& element, qint32& options) { forwardPlanComponent(element, options); });
    QObject::connect(
        m_currItem.get(),
        &ChartItem::GetPublishXML,
        &m_items,
        [this](const QVariant& id, QString& text, qint32& options) { answerGetPublishXML(id, text, options); });
    return chart;
}

std::shared_ptr<ChartItem>
XMLCharts::Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships)
{
    markDirty();
    const std::shared_ptr<ChartItem> item = setCurrent(m_items.AddNew(Key, 0));
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The relationship is recorded before the "add" notice goes out, so it is in place when
    // afterItemChange runs.
    setRelationship(nodeChart, item->ID(), ParentKey, Order, RemoveRelationships);
    afterItemChange(item, u"add"_s);
    return item;
}

std::shared_ptr<ChartItem> XMLCharts::Item(const QVariant& Key)
{
    return setCurrent(m_items.Item(Key));
}

std::shared_ptr<ChartItem> XMLCharts::ItemByIndex(qint32 Index)
{
    return setCurrent(m_items.ItemByIndex(Index));
}

std::shared_ptr<ChartItem> XMLCharts::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    return setCurrent(m_items.ItemByPropertyValue(prop, propvalue));
}

qint32 XMLCharts::Count()
{
    return m_items.Count();
}

void XMLCharts::Remove(const QVariant& Key)
{
    removeWithNotice(Key);
}

void XMLCharts::RemoveAllData()
{
    removeAllChildren();
}

QString XMLCharts::Serialize(qint32 SerializeOptions, qint16 Level)
{
    // A null item is raised as an error inside the callback, which leaves it to the section's Skip
    // rule instead of dereferencing null.
    return sectionText(m_sectionName, Level, OnItemError::Skip, true, [&](qint32 index) {
        const std::shared_ptr<ChartItem> item = ItemByIndex(index);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        return item->Serialize(SerializeOptions, qint16(Level + 1));
    });
}

DeserXMLStatus XMLCharts::Deserialize(const QVariant& SerialData)
{
    loadItems(SerialData, true, [this](const XmlNode& element) {
        // Add creates the element under the id from the source with empty parent and order,
        // Deserialize then fills the object, and Save writes it back.
        std::shared_ptr<ChartItem> item = Add(element.attribute(u"id"_s), QString(), QString(), false);
        item->Deserialize(QVariant::fromValue(element));
        Save(item);
    });
    return dxmlFailed;
}

QVariant XMLCharts::NewEnum()
{
    return QVariant();
}

void XMLCharts::Save(std::shared_ptr<ChartItem>& Item)
{
    markDirty();
    // A null item first releases the current one and then raises.
    setCurrent(Item);
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_items.Save(Item->ID(), Item);
    afterItemChange(Item, u"save"_s);
}

QString XMLCharts::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

void XMLCharts::answerGetPublishXML(const QVariant& ChartID, QString& sPublishXML, qint32 SerializeOptions)
{
    // The lookups below replace the current item; the chart being written keeps receiving its answers.
    const std::shared_ptr<ChartItem> raising = m_currItem;
    QString title;
    QString group;
    // If the lookup fails, title and group stay empty and the fragment is still built.
    try {
        if (const std::shared_ptr<ChartItem> item = Item(ChartID)) {
            title = item->Title();
            group = ItemValueText::keyText(item->GroupID());
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLCharts::answerGetPublishXML"_s);
    }
    try {
        sPublishXML = publishFragment(PictureHost::Chart, u"chart"_s, ChartID, title, &group, SerializeOptions);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLCharts::answerGetPublishXML"_s);
    }
    // Puts back the chart that raised the signal; without this its next signal would find no
    // connection.
    setCurrent(raising);
}

} // namespace WXN8_PlanData
