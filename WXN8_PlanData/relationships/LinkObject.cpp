/*
 * Turns a link object into two lines of markup at a given depth. The overload with options hands
 * its Level to the other one, so indent and error handling sit in one place; a com::ComError is
 * logged there and reaches the caller as empty text, not as an exception.
 */
#include "WXN8_PlanData/relationships/LinkObject.h"

#include "WXN8_PlanData/interfaces/ILinkObjectLoad.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"
#include "platform/com/ClassRegistry.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.LinkObject", LinkObject);

LinkObject::LinkObject(QObject* parent) : QObject(parent) {}

LinkObject::~LinkObject() = default;

QString LinkObject::Serialize(qint32& /*SerializeOptions*/, qint16 Level) const
{
    return Serialize(Level);
}

QString LinkObject::Serialize(qint16 Level) const
{
    try {
        const QString indent = Helper::Indent(Level);
        return indent + u"<linkobject>\r\n"_s + indent + u"</linkobject>"_s;
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"LinkObject::Serialize"_s);
        return QString();
    }
}

} // namespace WXN8_PlanData
