/*
 * Rebuilds a settings collection from its XML form, turning each `setting` element, however deeply
 * nested, into a ValueItem that is handed to Save.
 */
#include "WXN8_PlanData/docstore/WordDocEmptyCollections.h"

#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/Helper.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

DeserXMLStatus WordDocOtherSettings::Deserialize(const QVariant& SerialData)
{
    const platform::xml::XmlNode element = Helper::GetXMLElement(SerialData, QString());
    // Data that yields no element raises an error before anything is saved.
    if (element.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    // The items read from a deep copy, not from the caller's nodes.
    const platform::xml::XmlNode copy = element.cloneNode(true);
    for (const platform::xml::XmlNode& setting : copy.selectNodes(u".//setting"_s)) {
        auto item = std::make_shared<ValueItem>();
        item->Deserialize(QVariant::fromValue(setting), u"setting"_s);
        Save(item);
    }
    return dxmlFailed;
}

} // namespace WXN8_PlanData
