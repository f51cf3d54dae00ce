/*
 * Turns values written to a message entry into text through one shared helper, so the three
 * setters treat Empty and Null alike.
 */
#include "common/widgets/ResXMLMessageItem.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace common {

namespace {

QString resXMLMessageItemTextOf(const QVariant& value)
{
    // Raising here leaves the setter before its assignment.
    if (com::isNull(value))
        com::raise(com::ComError::InvalidUseOfNull);
    return com::isEmpty(value) ? QString() : com::CStr(value);
}

} // namespace

void ResXMLMessageItem::setID(const QVariant& value)
{
    m_id = resXMLMessageItemTextOf(value);
}

void ResXMLMessageItem::setTitle(const QVariant& value)
{
    m_title = resXMLMessageItemTextOf(value);
}

void ResXMLMessageItem::setPrompt(const QVariant& value)
{
    m_prompt = resXMLMessageItemTextOf(value);
}

} // namespace common
