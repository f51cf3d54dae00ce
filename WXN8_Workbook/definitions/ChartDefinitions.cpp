#include "WXN8_Workbook/definitions/ChartDefinitions.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/IBookviewMaster.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/ComError.h"
#include "platform/sheet/View.h"

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::sheet::View;

namespace {

const QString kSheetName = QStringLiteral("Chart Definitions");

IBookviewMaster& masterOf(Builder* builder)
{
    if (!builder || !builder->BookviewMaster())
        throw com::ComError(com::ComError::ObjectVariableNotSet);
    return *builder->BookviewMaster();
}

} // namespace

ChartDefinitions::ChartDefinitions()
{
    connect(&m_rows, &MovingCollectionWxn6::GetNewObject, this, &ChartDefinitions::supplyItem);
}

ChartDefinitions::~ChartDefinitions() = default;

void ChartDefinitions::Init(Builder& builder)
{
    m_builder = &builder;
    View* master = masterOf(&builder).BookView();
    if (!master)
        throw com::ComError(com::ComError::ObjectVariableNotSet);
    auto view = std::make_unique<View>();
    view->AttachBook(master->BookHandle());
    m_view = std::move(view);
    m_view->setCurrentSheet(SheetIndex(*m_view, kSheetName, kSheetName));
    m_rows.InitCollection(*m_view, 3, 7, 2, QStringLiteral("PS_"));
}

void ChartDefinitions::supplyItem(MovingCollectionWxn6::ItemPtr& newObject)
{
    if (m_item)
        disconnect(m_item.get(), nullptr, this, nullptr);
    m_item = std::make_shared<ChartDefItem>();
    connect(m_item.get(), &ChartDefItem::DetermineIsPAVobject, this, &ChartDefinitions::determineIsPAVobject);
    newObject = m_item;
}

void ChartDefinitions::determineIsPAVobject(const QString& key, bool& pav)
{
    if (key.size() < 2 || key.at(1) != u'0') {
        pav = true;
        return;
    }
    pav = m_rows.ItemExists(key.left(1) + u'4' + key.mid(2));
    if (!pav)
        pav = m_rows.ItemExists(key.left(1) + u'2' + key.mid(2));
}

void ChartDefinitions::setUseLoadFormulas(bool on)
{
    m_useLoadFormulas = on;
    m_rows.setUseLoadFormulas(on);
}

ChartDefinitions::ItemPtr ChartDefinitions::Add(const QString& key, const QString& title, const QString& rangeName)
{
    QString worksheet;
    if (!rangeName.isEmpty() && m_view) {
        try {
            m_view->setSelection(rangeName);
            worksheet = m_view->SheetName(m_view->CurrentSheet());
        } catch (const std::exception&) {
            worksheet.clear();
        }
    }
    try {
        const ItemPtr item = std::dynamic_pointer_cast<ChartDefItem>(m_rows.AddNew(key, title, worksheet));
        if (!item)
            return nullptr;
        item->RangeName = rangeName;
        Save(item);
        masterOf(m_builder).RefreshChartTitles();
        return item;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ChartDefinitions::Save(const ItemPtr& item)
{
    const QString id = item->ID();
    m_rows.Save(id, item);
    masterOf(m_builder).RefreshChartDefinition(id);
}

ChartDefinitions::ItemPtr ChartDefinitions::Item(const QString& key)
{
    return std::dynamic_pointer_cast<ChartDefItem>(m_rows.Item(key));
}

ChartDefinitions::ItemPtr ChartDefinitions::ItemByIndex(int index)
{
    return std::dynamic_pointer_cast<ChartDefItem>(m_rows.ItemByIndex(index));
}

ChartDefinitions::ItemPtr ChartDefinitions::ItemByPropertyValue(const QString& prop, const QString& propValue)
{
    return std::dynamic_pointer_cast<ChartDefItem>(m_rows.ItemByPropertyValue(prop, propValue));
}

int ChartDefinitions::Count() const
{
    return m_rows.Count();
}

void ChartDefinitions::Remove(const QString& key)
{
    m_rows.RemoveItem(key);
}

void ChartDefinitions::RemoveAllData()
{
    for (int index = Count(); index >= 1; --index) {
        const ItemPtr item = ItemByIndex(index);
        if (!item)
            return;
        m_rows.RemoveItem(item->ID());
    }
}

QString ChartDefinitions::Serialize(int serializeOptions, int level)
{
    QString text = Indent(level) + u"<chartDefinitions>";
    const int count = Count();
    for (int index = 1; index <= count; ++index) {
        if (const ItemPtr item = ItemByIndex(index))
            text += u"\r\n" + item->Serialize(serializeOptions, level + 1);
    }
    return text + u"\r\n" + Indent(level) + u"</chartDefinitions>";
}

} // namespace WXN8_Workbook
