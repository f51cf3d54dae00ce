/*
 * Appends one item element per plan item to the caller's element, each holding the item's own XML
 * followed by a taskstatus element. SerializeAll resolves the item, from an object or from a key,
 * serializes it by its concrete type, parses that text back into nodes and attaches the status.
 * For children it calls itself once per child with the same target, so the entries end up side by
 * side. The workbook call has to come first, before item data is read.
 */
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/Helper.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TaskStatusItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

// An item of the plan written with its task status (and children) into an element, as sent to a team member.

using namespace Qt::Literals::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App {

namespace {

// Text that does not parse raises an error, so an item or status that cannot be written is not
// silently left out of the entry.
XmlNode parsedRoot(const QString& text)
{
    XmlDocument document;
    if (!document.loadXML(text))
        com::raise(com::ComError::ObjectVariableNotSet);
    return document.documentElement();
}

// Omitted and empty arguments count as false and are ruled out before the conversion, which
// therefore sees just values that were given.
bool flag(const QVariant& value)
{
    return !com::isMissing(value) && !com::isEmpty(value) && com::CBool(value);
}

/** The item's own element text for the options; other objects are asked by member name. */
QString serializedItem(QObject* item, qint32 options)
{
    using namespace WXN8_PlanData;
    // The known classes are called directly, and the casts fail harmlessly on a null or different
    // type. An object of none of them must offer a Serialize member that takes the options.
    if (auto* topic = qobject_cast<TopicItem*>(item))
        return topic->Serialize(options);
    if (auto* table = qobject_cast<TableItem*>(item))
        return table->Serialize(options);
    if (auto* chart = qobject_cast<ChartItem*>(item))
        return chart->Serialize(options);
    if (auto* tree = qobject_cast<TreechartItem*>(item))
        return tree->Serialize(options);
    if (auto* text = qobject_cast<PlanStringItem*>(item))
        return text->Serialize(options);
    if (auto* blob = qobject_cast<BlobItem*>(item))
        return blob->Serialize(options);
    QVariantList args{options};
    return com::CStr(com::Dispatch::call(item, u"Serialize"_s, args));
}

} // namespace

void Helper::SerializeAll(const QVariant& DataItem,
    const QVariant& IntoElement,
    const QVariant& IncludeParentID,
    const QVariant& SerializeOptions,
    const QVariant& IncludeChildren)
{
    QObject* document = AppCalls::objectMember(m_application, u"Document"_s);
    com::Dispatch::call(AppCalls::objectMember(document, u"Workbook"_s), u"SaveTableData"_s);
    const auto data = m_app->planStore();

    QObject* item = com::objectOf(DataItem);
    // Holds the looked-up item for the rest of the call, because item is a plain pointer that owns
    // nothing. When the caller passes an object, the caller must keep it alive.
    std::shared_ptr<QObject> found;
    if (!item) {
        found = data->Item(DataItem, WXN8_PlanData::nodePlansetting);
        item = found.get();
        // An unknown key ends the call before anything is appended, so the target is left as it
        // was and no error is raised.
        if (!item)
            return;
    }
    XmlNode into = IntoElement.value<XmlNode>();
    if (into.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    XmlNode entry = into.appendChild(into.ownerDocument().createElement(u"item"_s));
    const QString id = com::CStr(com::Dispatch::get(item, u"ID"_s));
    if (flag(IncludeParentID)) {
        // The attribute is written whenever it was asked for, with empty text when there is no
        // record, so a reader can tell "no parent" from "not requested".
        const auto record = data->ParentChild() ? data->ParentChild()->Item(id) : nullptr;
        // An item outside the relationships has no parent to name.
        entry.setAttribute(u"parentid"_s, record ? com::CStr(record->ParentID()) : QString());
    }
    const qint32 options = com::isMissing(SerializeOptions) || com::isEmpty(SerializeOptions) ? 0
                                                                                              : com::CLng(SerializeOptions);
    const XmlNode own = parsedRoot(serializedItem(item, options));
    entry.setAttribute(u"id"_s, own.attribute(u"id"_s));

    auto status = data->TaskStatuses() ? data->TaskStatuses()->Item(id) : nullptr;
    // An item without a recorded status is sent as incomplete. This stand-by object is not added
    // to the plan's statuses, so serializing does not create one there.
    if (!status) {
        status = std::make_shared<WXN8_PlanData::TaskStatusItem>();
        status->Status = WXN8_PlanData::TaskStatus_Incomplete;
        status->setIDValue(id);
    }
    entry.appendChild(own);
    XmlNode taskstatus = entry.appendChild(into.ownerDocument().createElement(u"taskstatus"_s));
    taskstatus.appendChild(parsedRoot(status->Serialize(0, 1, u"taskitem"_s)));

    if (flag(IncludeChildren) && data->ParentChild()) {
        const auto children = data->ParentChild()->GetChildren(id);
        const qint32 count = children ? children->Count() : 0;
        // The index starts at 1 and includes the count. Passing false for the children stops the
        // recursion after one level: an item with children A and B, where A has a child C, gives
        // three entries and none for C. Child entries also carry no parentid and use options 0,
        // whatever the caller chose for the first item.
        for (qint32 i = 1; i <= count; ++i)
            SerializeAll(children->ItemByIndex(i)->IDValue(), IntoElement, false, 0, false);
    }
}

} // namespace WXN8_App
