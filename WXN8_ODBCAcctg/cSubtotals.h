#pragma once

#include "platform/com/KeyedCollection.h"

#include <QtCore/QString>

#include <array>
#include <memory>

namespace WXN8_ODBCAcctg {

/**
 * One account's or employee's sums: slots 1 to 12 the months of the imported period, 13 to 16 the totals of four
 * later years.
 */
class cSubtotals
{
public:
    QString Description;
    bool Exclude = false;
    /** The data source's identifier of the account or employee, as text. */
    QString AccountID;

    /** Raises SubscriptOutOfRange (9) for an index outside 1 to 16. */
    double SubTotal(qint16 index) const;
    void setSubTotal(qint16 index, double value);
    /** Slots 1 to 12. */
    double Total() const;
    /** Sets every slot to 0. */
    void Init();

private:
    std::array<double, 16> m_slots{};
};

/** Which of the exchange's lists a collection of records is. */
enum class ListKind { Expense, Income, CostOfSales, Employee, AccountTypes };

/** Records keyed by their Description, letter case ignored, the first record of a name kept. */
class SubtotalsList : public com::KeyedCollection<std::shared_ptr<cSubtotals>>
{
public:
    explicit SubtotalsList(ListKind kind) : m_kind(kind) {}
    ListKind kind() const { return m_kind; }
    /** The record stored under a name, or null. */
    std::shared_ptr<cSubtotals> find(const QString& name) const;

private:
    ListKind m_kind;
};

} // namespace WXN8_ODBCAcctg
