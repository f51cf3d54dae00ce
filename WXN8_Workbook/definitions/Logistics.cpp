#include "WXN8_Workbook/definitions/Logistics.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/IBookviewMaster.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/sheet/View.h"

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::sheet::View;

Logistics::Logistics()
{
    m_rows.setIsLogisticsSheet(true);
    connect(&m_rows, &MovingCollectionWxn6::GetNewObject, this, [this](MovingCollectionWxn6::ItemPtr& object) {
        m_item = std::make_shared<LogisticItem>();
        object = m_item;
    });
}

Logistics::~Logistics() = default;

void Logistics::Init(Builder& builder)
{
    m_builder = &builder;
    IBookviewMaster* master = builder.BookviewMaster();
    if (!master || !master->BookView())
        throw com::ComError(com::ComError::ObjectVariableNotSet);
    auto view = std::make_unique<View>();
    view->AttachBook(master->BookView()->BookHandle());
    m_view = std::move(view);
    const QString sheet = QStringLiteral("Logistics");
    m_view->setCurrentSheet(SheetIndex(*m_view, sheet, sheet));
    m_rows.InitCollection(*m_view, 1, 3, 5, QStringLiteral("PS_"));
}

void Logistics::setUseLoadFormulas(bool on)
{
    m_useLoadFormulas = on;
    m_rows.setUseLoadFormulas(on);
}

Logistics::ItemPtr Logistics::Add(const QString& name, const QVariant& value)
{
    try {
        ItemPtr item = Item(name);
        if (!item)
            item = std::dynamic_pointer_cast<LogisticItem>(m_rows.AddNew(name, name, QStringLiteral("Logistics")));
        if (!item)
            return nullptr;
        item->Value = value;
        item->DataType = item->GetVarType();
        Save(item);
        return item;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void Logistics::Save(const ItemPtr& item)
{
    m_rows.Save(item->Name, item);
}

Logistics::ItemPtr Logistics::ChangeName(const QString& oldKey, const QString& newKey)
{
    return std::dynamic_pointer_cast<LogisticItem>(m_rows.ChangeKey(oldKey, newKey));
}

Logistics::ItemPtr Logistics::Item(const QString& key)
{
    return std::dynamic_pointer_cast<LogisticItem>(m_rows.Item(key));
}

Logistics::ItemPtr Logistics::ItemByIndex(int index)
{
    return std::dynamic_pointer_cast<LogisticItem>(m_rows.ItemByIndex(index));
}

Logistics::ItemPtr Logistics::ItemByPropertyValue(const QString& prop, const QString& propValue)
{
    return std::dynamic_pointer_cast<LogisticItem>(m_rows.ItemByPropertyValue(prop, propValue));
}

int Logistics::Count() const
{
    return m_rows.Count();
}

void Logistics::Remove(const QString& key)
{
    m_rows.RemoveItem(key);
}

void Logistics::RemoveAllData()
{
    for (int index = Count(); index >= 1; --index) {
        const ItemPtr item = ItemByIndex(index);
        if (!item)
            return;
        m_rows.RemoveItem(item->Name);
    }
}

QString Logistics::Serialize(int serializeOptions, int level)
{
    QString text = Indent(level) + u"<logistics>";
    const int count = Count();
    for (int index = 1; index <= count; ++index) {
        if (const ItemPtr item = ItemByIndex(index))
            text += u"\r\n" + item->Serialize(serializeOptions, level + 1);
    }
    return text + u"\r\n" + Indent(level) + u"</logistics>";
}

} // namespace WXN8_Workbook
