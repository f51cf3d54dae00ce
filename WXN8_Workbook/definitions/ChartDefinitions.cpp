/*
 * Keeps ChartDefItem objects in step with the rows of their sheet and tells the workbook master
 * about changes. The row collection makes no items itself: it emits GetNewObject, and supplyItem
 * answers with a fresh ChartDefItem. Init must have bound the rows before items are added or read.
 * Items come back through the general row interface and are cast, so a lookup gives null when the
 * row holds no ChartDefItem.
 */
#include "WXN8_Workbook/definitions/ChartDefinitions.h"

#include "WXN8_Workbook/definitions/IBookviewMaster.h"

#include "platform/sheet/View.h"

namespace WXN8_Workbook {

ChartDefinitions::ChartDefinitions()
{
    connect(&rows(), &MovingCollectionWxn6::GetNewObject, this, &ChartDefinitions::supplyItem);
}

ChartDefinitions::~ChartDefinitions() = default;

void ChartDefinitions::Init(Builder& builder)
{
    // Key column 3 and last column 7 follow ChartDefItem's row layout, with the id third and the
    // builder text seventh. Definitions start at row 2.
    bind(builder, QStringLiteral("Chart Definitions"), 3, 7, 2);
}

void ChartDefinitions::supplyItem(MovingCollectionWxn6::ItemPtr& newObject)
{
    // Only the item supplied last stays connected, so an item has to ask its family question
    // before the next one is supplied.
    if (m_item)
        disconnect(m_item.get(), nullptr, this, nullptr);
    m_item = std::make_shared<ChartDefItem>();
    connect(m_item.get(), &ChartDefItem::DetermineIsPAVobject, this, [this](const QString& key, bool& pav) {
        pav = isFamilyMember(key);
    });
    newObject = m_item;
}

ChartDefinitions::ItemPtr ChartDefinitions::Add(const QString& key, const QString& title, const QString& rangeName)
{
    QString worksheet;
    if (!rangeName.isEmpty() && BookView()) {
        try {
            // Selecting the range first lets the sheet name be read from the current sheet. If
            // that fails, the chart is still added, with an empty worksheet name.
            BookView()->setSelection(rangeName);
            worksheet = BookView()->SheetName(BookView()->CurrentSheet());
        } catch (const std::exception&) {
            worksheet.clear();
        }
    }
    try {
        const ItemPtr item = std::dynamic_pointer_cast<ChartDefItem>(rows().AddNew(key, title, worksheet));
        if (!item)
            return nullptr;
        // AddNew does not receive the range, so it is set on the item afterwards and Save writes
        // it to the row.
        item->RangeName = rangeName;
        Save(item);
        master().RefreshChartTitles();
        return item;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ChartDefinitions::Save(const ItemPtr& item)
{
    const QString id = item->ID();
    // The row is written before the master is told, so a refresh that reads the sheet finds the
    // new values. The item must not be null.
    rows().Save(id, item);
    master().RefreshChartDefinition(id);
}

ChartDefinitions::ItemPtr ChartDefinitions::Item(const QString& key)
{
    return std::dynamic_pointer_cast<ChartDefItem>(rows().Item(key));
}

ChartDefinitions::ItemPtr ChartDefinitions::ItemByIndex(int index)
{
    return std::dynamic_pointer_cast<ChartDefItem>(rows().ItemByIndex(index));
}

ChartDefinitions::ItemPtr ChartDefinitions::ItemByPropertyValue(const QString& prop, const QString& propValue)
{
    return std::dynamic_pointer_cast<ChartDefItem>(rows().ItemByPropertyValue(prop, propValue));
}

} // namespace WXN8_Workbook
