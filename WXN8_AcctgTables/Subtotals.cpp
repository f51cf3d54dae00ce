/*
 * Holds sums in sixteen slots numbered from 1, and finds their records by lower-cased name. The
 * set's vector owns the records and its hash points at them; since each record sits in its own
 * allocation, growth of the vector leaves those pointers good.
 */
#include "WXN8_AcctgTables/Subtotals.h"

#include "platform/com/ComError.h"

namespace WXN8_AcctgTables {

double Subtotals::SubTotal(qint16 index) const
{
    if (index < 1 || index > 16)
        com::raiseError(com::ComError::SubscriptOutOfRange);
    return m_slots[size_t(index - 1)];
}

void Subtotals::setSubTotal(qint16 index, double value)
{
    if (index < 1 || index > 16)
        com::raiseError(com::ComError::SubscriptOutOfRange);
    m_slots[size_t(index - 1)] = value;
}

double Subtotals::Total() const
{
    double total = 0;
    for (size_t i = 0; i < 12; ++i)
        total += m_slots[i];
    return total;
}

bool SubtotalsSet::add(const QString& name)
{
    const QString key = name.toLower();
    if (m_index.contains(key))
        return false;
    auto record = std::make_unique<Subtotals>();
    record->Description = name;
    m_index.insert(key, record.get());
    m_records.push_back(std::move(record));
    return true;
}

Subtotals* SubtotalsSet::find(const QString& name)
{
    return m_index.value(name.toLower(), nullptr);
}

const Subtotals* SubtotalsSet::find(const QString& name) const
{
    return m_index.value(name.toLower(), nullptr);
}

qint16 monthsOfActivity(const SubtotalsSet* set)
{
    if (!set)
        return 12;
    qint16 last = 0;
    for (qsizetype i = 0; i < set->count(); ++i) {
        // Starts past the best month so far, since earlier months cannot raise it: with `last` at
        // 5, a record with sums in months 3 and 8 is read from 6 on and gives 8.
        for (qint16 m = qint16(last + 1); m <= 12; ++m) {
            if (set->at(i).SubTotal(m) != 0)
                last = m;
        }
    }
    return last;
}

} // namespace WXN8_AcctgTables
