/*
 * Serves tree charts out of one container of the plan's XML, with the node type and names that
 * Init receives. As lookups, adds and saves go through setCurrent, one chart at a time is wired to
 * the collection. When that chart asks for its publish text during writing, answerGetPublishXML
 * looks up the title, builds the fragment and then makes the asking chart current again. Failures
 * there are logged, so that the chart can still be written.
 */
#include "WXN8_PlanData/store/XMLTreecharts.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLTreecharts::XMLTreecharts()
{
    answerNewObjects([this] { return newItem(); });
    stampSavesAsStoreSays();
}

XMLTreecharts::~XMLTreecharts()
{
    // The handler on the current chart captures this collection, and the chart may live on in a
    // caller's hands.
    setCurrent(nullptr);
}

void XMLTreecharts::Init(IData* oData,
                         const platform::xml::XmlNode& oXMLDocumentElement,
                         qint32 PlanType,
                         NodeTypeEnum NodeType,
                         const QString& ContainerName,
                         const QString& ItemElementName)
{
    // The type decides what Add stamps on a new chart, which relationship it sets and what
    // publishType answers; until Init runs it is nodeOrgChart.
    m_nodeType = NodeType;
    // The container is searched at any depth: a ContainerName of "abc" gives the path "//abc".
    bindItems(oData, oXMLDocumentElement, PlanType, u"//"_s + ContainerName, ContainerName, ItemElementName);
    startItems();
}

std::shared_ptr<IXMLObjectLoad> XMLTreecharts::newItem()
{
    // The picture folder is set before the chart is handed out, and setCurrent wires it for
    // publish requests.
    auto chart = std::make_shared<TreechartItem>();
    chart->setPictureFolder(m_pictureFolder);
    return setCurrent(chart);
}

QString XMLTreecharts::publishType() const
{
    switch (m_nodeType) {
    case nodeOrgChart:
        return u"orgchart"_s;
    case nodeStrategyPyramid:
        return u"pyramid"_s;
    default:
        return u"treechart"_s;
    }
}

// Replaces the wired chart. Null or another item type casts to null, which just detaches the old
// one; the chart that is already current is left alone, so it does not get a second connection.
std::shared_ptr<TreechartItem> XMLTreecharts::setCurrent(const std::shared_ptr<IXMLObjectLoad>& item)
{
    auto chart = std::dynamic_pointer_cast<TreechartItem>(item);
    if (chart == m_currItem)
        return chart;
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    m_currItem = chart;
    if (m_currItem) {
        // The text goes back to the chart by reference, while the options are passed on by value
        // and stay as the chart sent them.
        QObject::connect(
            m_currItem.get(),
            &TreechartItem::GetPublishXML,
            &m_items,
            [this](const QVariant& id, QString& text, qint32& options) { answerGetPublishXML(id, text, options); });
    }
    return chart;
}

std::shared_ptr<TreechartItem> XMLTreecharts::Item(const QVariant& Key)
{
    return setCurrent(m_items.Item(Key));
}

std::shared_ptr<TreechartItem> XMLTreecharts::ItemByIndex(qint32 Index)
{
    return setCurrent(m_items.ItemByIndex(Index));
}

qint32 XMLTreecharts::Count()
{
    return m_items.Count();
}

bool XMLTreecharts::Exists(const QString& /*Key*/)
{
    return false;
}

QString XMLTreecharts::Serialize(qint32 SerializeOptions, qint16 Level, const QString& /*RootTagName*/)
{
    // Asks for OnItemError::Skip, where the topics ask for Raise. Items are written one level
    // deeper than the container: with Level 1 they get 2.
    return sectionText(m_sectionName, Level, OnItemError::Skip, true, [&](qint32 index) {
        const std::shared_ptr<TreechartItem> item = ItemByIndex(index);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        return item->Serialize(SerializeOptions, qint16(Level + 1), u"treechartitem"_s);
    });
}

DeserXMLStatus XMLTreecharts::Deserialize(const QVariant& SerialData)
{
    loadItems(SerialData, true, [this](const XmlNode& element) {
        // Add already saves the chart once with its type; the second Save below writes the content
        // that Deserialize fills in.
        std::shared_ptr<TreechartItem> item = Add(element.attribute(u"id"_s), QString(), QString(), false);
        item->Deserialize(QVariant::fromValue(element));
        Save(item);
    });
    return dxmlFailed;
}

std::shared_ptr<TreechartItem>
XMLTreecharts::Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships)
{
    markDirty();
    std::shared_ptr<TreechartItem> item = setCurrent(m_items.AddNew(Key, 0));
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    // Set before Save, so that the stored element carries the type.
    item->setTypeID(qint16(m_nodeType));
    // Saving comes before the relationship and the "add" notice, so for a saved chart the host
    // hears "save" first and "add" after it.
    Save(item);
    setRelationship(m_nodeType, item->ID(), ParentKey, Order, RemoveRelationships);
    afterItemChange(m_currItem, u"add"_s);
    return m_currItem;
}

void XMLTreecharts::Remove(const QVariant& Key)
{
    removeWithNotice(Key);
}

QString XMLTreecharts::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

void XMLTreecharts::RemoveAllData()
{
    removeAllChildren();
}

QVariant XMLTreecharts::NewEnum()
{
    return QVariant();
}

std::shared_ptr<SyncItem> XMLTreecharts::Sync()
{
    return nullptr;
}

void XMLTreecharts::Save(std::shared_ptr<TreechartItem>& Item)
{
    markDirty();
    // Wires the chart again if a later lookup had replaced it; a null Item clears the current
    // chart and then raises.
    setCurrent(Item);
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    // When the title is not accepted, nothing is written and no "save" notice goes out.
    if (!acceptTitle(*Item))
        return;
    m_items.Save(Item->ID(), Item);
    afterItemChange(Item, u"save"_s);
}

// Runs as the slot for the current chart's request. Qt does not support exceptions that leave a
// slot, so both steps catch ComError here.
void XMLTreecharts::answerGetPublishXML(const QVariant& TreeChartID, QString& sPublishXML, qint32 SerializeOptions)
{
    // The lookup below replaces the current item; the tree chart being written keeps receiving its answers.
    const std::shared_ptr<TreechartItem> raising = m_currItem;
    QString title;
    // The title has its own try block: if the lookup fails, the title stays empty and the fragment
    // is still built.
    try {
        if (const std::shared_ptr<TreechartItem> item = Item(TreeChartID))
            title = item->Title();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLTreecharts::answerGetPublishXML"_s);
    }
    try {
        // The assignment happens after publishFragment returns, so on a ComError the caller's text
        // keeps what it held.
        sPublishXML =
            publishFragment(PictureHost::TreeChart, publishType(), TreeChartID, title, nullptr, SerializeOptions);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLTreecharts::answerGetPublishXML"_s);
    }
    // Wires the asking chart again, which the lookup above had disconnected; the local pointer
    // kept it alive meanwhile.
    setCurrent(raising);
}

} // namespace WXN8_PlanData
