#include "common/widgets/ResXMLMessageItem.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace common {

namespace {

QString textOf(const QVariant& value)
{
    if (com::isNull(value))
        com::raise(com::ComError::InvalidUseOfNull);
    return com::isEmpty(value) ? QString() : com::CStr(value);
}

} // namespace

void ResXMLMessageItem::setID(const QVariant& value)
{
    m_id = textOf(value);
}

void ResXMLMessageItem::setTitle(const QVariant& value)
{
    m_title = textOf(value);
}

void ResXMLMessageItem::setPrompt(const QVariant& value)
{
    m_prompt = textOf(value);
}

} // namespace common
