#include "WXN8_ODBCAcctg/cSubtotals.h"

#include "platform/com/ComError.h"

namespace WXN8_ODBCAcctg {

double cSubtotals::SubTotal(qint16 index) const
{
    if (index < 1 || index > 16)
        com::raise(com::ComError::SubscriptOutOfRange);
    return m_slots[size_t(index - 1)];
}

void cSubtotals::setSubTotal(qint16 index, double value)
{
    if (index < 1 || index > 16)
        com::raise(com::ComError::SubscriptOutOfRange);
    m_slots[size_t(index - 1)] = value;
}

double cSubtotals::Total() const
{
    double total = 0;
    for (size_t i = 0; i < 12; ++i)
        total += m_slots[i];
    return total;
}

void cSubtotals::Init()
{
    m_slots.fill(0);
}

std::shared_ptr<cSubtotals> SubtotalsList::find(const QString& name) const
{
    const qsizetype position = positionOf(name);
    return position > 0 ? at(position - 1) : nullptr;
}

} // namespace WXN8_ODBCAcctg
