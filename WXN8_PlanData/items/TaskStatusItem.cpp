/*
 * Turns one task's status into a small XML element and back, with the task id as an attribute and
 * the status number as a child. Writing accepts any root tag, but reading asks for `taskitem`,
 * which is also the tag the short `Serialize` passes to the long one. ComErrors during a read are
 * logged and swallowed, while those of a write reach the caller.
 */
#include "WXN8_PlanData/items/TaskStatusItem.h"

#include "WXN8_PlanData/items/ItemValueText.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"

#include <limits>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.TaskStatusItem", TaskStatusItem);

TaskStatusItem::TaskStatusItem(QObject* parent) : QObject(parent) {}

TaskStatusItem::~TaskStatusItem() = default;

QString TaskStatusItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    Q_UNUSED(SerializeOptions);
    // `Level + 1` is cast to 16 bits below: 32767 + 1 would wrap to -32768, so the top value is
    // refused first.
    if (Level == std::numeric_limits<qint16>::max())
        com::raise(com::ComError::Overflow);
    // The id is escaped, so a key from outside cannot break the element.
    return Helper::Indent(Level) + u'<' + RootTagName + u" id=\""_s +
           platform::xml::escapeAttribute(ItemValueText::keyText(m_id)) + u"\">\r\n"_s +
           Helper::Indent(qint16(Level + 1)) + u"<status>"_s + QString::number(Status) + u"</status>\r\n"_s +
           Helper::Indent(Level) + u"</"_s + RootTagName + u'>';
}

void TaskStatusItem::Deserialize(const QVariant& SerialData)
{
    XmlNode element;
    try {
        element = Helper::GetXMLElement(SerialData, u"taskitem"_s);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TaskStatusItem::Deserialize"_s);
        return;
    }
    if (element.isNull())
        return;
    // A missing `id` replaces the former key with a null value instead of keeping it.
    m_id = element.hasAttribute(u"id"_s) ? QVariant(element.attribute(u"id"_s)) : com::NullValue();
    for (XmlNode part = element.firstChild(); !part.isNull(); part = part.nextSibling()) {
        if (!part.isElement() || part.nodeName() != u"status"_s)
            continue;
        // The try sits inside the loop, so after a failing `status` child a later one can still
        // set the number.
        try {
            Status = ItemValueText::leadingLong(part.text());
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"TaskStatusItem::Deserialize"_s);
            // An out-of-range number leaves the status as it was.
        }
    }
}

QString TaskStatusItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"taskitem"_s);
}

std::shared_ptr<QObject> TaskStatusItem::Myself()
{
    // Gives an empty pointer when no shared_ptr owns the item, where `shared_from_this` would
    // throw.
    return weak_from_this().lock();
}

QString TaskStatusItem::ID() const
{
    return com::CStr(m_id);
}

} // namespace WXN8_PlanData
