#pragma once

#include "WXN8_AcctgTables/Subtotals.h"
#include "platform/com/KeyedCollection.h"

#include <QtCore/QString>

#include <memory>

namespace WXN8_ODBCAcctg {

/**
 * One account's or employee's sums (slots 1 to 12 the months of the imported period, 13 to 16 the totals of four
 * later years), with what the data source knows of it.
 */
class cSubtotals : public WXN8_AcctgTables::Subtotals
{
public:
    bool Exclude = false;
    /** The data source's identifier of the account or employee, as text. */
    QString AccountID;

    /** Sets every slot to 0. */
    void Init()
    {
        for (qint16 slot = 1; slot <= 16; ++slot)
            setSubTotal(slot, 0);
    }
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
