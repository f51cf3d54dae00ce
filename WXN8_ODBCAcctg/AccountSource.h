#pragma once

#include <QtCore/QList>
#include <QtCore/QtGlobal>

namespace WXN8_ODBCAcctg {

struct ExchangeData;

/** The queries of one accounting package: its company row, its account lists and its monthly sums. */
class AccountSource
{
public:
    explicit AccountSource(ExchangeData& data) : m_data(data) {}
    virtual ~AccountSource() = default;

    /** Reads the company's name, first month and financial year; raises when the row cannot be read. */
    virtual void readCompany() = 0;
    /** Rebuilds the lists the options ask for (all three account lists with `allGroups`); raises on a failed query. */
    virtual void loadAccountLists(bool allGroups) = 0;
    /** Fills the lists' slots with the twelve months from `startMonth` of `startYear`; never raises. */
    virtual void readMonthlySums(qint16 startMonth, qint16 startYear, bool allGroups) = 0;
    /**
     * The years whose twelve months from the company's first month the books keep, in order, each named by the year
     * of its first month; raises when the books cannot be read.
     */
    virtual QList<qint16> yearsKept() = 0;
    /** Whether the books keep employees and their wages; books that keep none have no personnel to give. */
    virtual bool keepsWages() { return false; }

protected:
    ExchangeData& m_data;
};

} // namespace WXN8_ODBCAcctg
