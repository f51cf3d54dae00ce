/*
 * Wraps a keyed collection for scripts, forwarding each call and first turning omitted optional
 * arguments of Add into invalid variants, the same value that the C++ defaults carry.
 */
#include "WXN8_App/Helper/Collection.h"

#include "platform/com/Variant.h"

namespace WXN8_App {

namespace {

// An omitted optional argument counts as not given.
QVariant given(const QVariant& value)
{
    return com::isMissing(value) ? QVariant() : value;
}

} // namespace

void Collection::Add(const QVariant& Item, const QVariant& Key, const QVariant& Before, const QVariant& After)
{
    m_items.add(Item, given(Key), given(Before), given(After));
}

QVariant Collection::Item(const QVariant& Index) const
{
    return m_items.item(Index);
}

void Collection::Remove(const QVariant& Index)
{
    m_items.remove(Index);
}

} // namespace WXN8_App
