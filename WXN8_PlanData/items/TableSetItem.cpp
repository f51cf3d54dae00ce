/*
 * Writes a table set as one `tablesetitem` element around its table collection's text, and refuses
 * to read one back. The object's own id and title stay out of the element.
 */
#include "WXN8_PlanData/items/TableSetItem.h"

#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/plan/Helper.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.TableSetItem", TableSetItem);

TableSetItem::TableSetItem(QObject* parent) : QObject(parent) {}

TableSetItem::~TableSetItem() = default;

QString TableSetItem::Serialize(qint32 SerializeOptions, qint16 Level)
{
    // Checked first because the collection is dereferenced below; the charts may be missing, as
    // nothing here uses them.
    if (!m_tables)
        com::raise(com::ComError::ObjectVariableNotSet);
    // For `Level` 1, `inner` starts a new line indented for level 2.
    const QString inner = u"\r\n"_s + Helper::Indent(qint16(Level + 1));
    // The tables follow the empty title directly, on the same line, at their own level 1.
    return Helper::Indent(Level) + u"<tablesetitem>"_s + inner + u"<id></id>"_s + inner + u"<title></title>"_s +
           m_tables->Serialize(SerializeOptions, 1) + u"\r\n"_s + Helper::Indent(Level) + u"</tablesetitem>"_s;
}

DeserXMLStatus TableSetItem::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

} // namespace WXN8_PlanData
