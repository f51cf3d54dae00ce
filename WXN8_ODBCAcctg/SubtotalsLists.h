#pragma once

#include "WXN8_ODBCAcctg/cSubtotals.h"
#include "platform/com/KeyedCollection.h"

#include <QtCore/QString>

#include <memory>

namespace platform::odbc {
class Recordset;
}

namespace WXN8_ODBCAcctg {

/** Lists of records made from query results, and the sums folded out of them. */
class SubtotalsLists
{
public:
    /**
     * One record per visible row, keyed by the text of `nameColumn`, with the text of `idColumn` as its
     * AccountID. The first row of a name wins; a row whose name cannot be read is left out.
     */
    static std::shared_ptr<SubtotalsList>
    build(platform::odbc::Recordset& rows, const QString& nameColumn, const QString& idColumn, ListKind kind);
    /** The employee list: names from "Name", identifiers from "CardRecordID". */
    static std::shared_ptr<SubtotalsList> buildEmployees(platform::odbc::Recordset& rows);
    static std::shared_ptr<cSubtotals> createRecord(const QString& description);
    /** Replaces `index` with each record's Description under its AccountID; an identifier met again is skipped. */
    static void buildAccountIndex(const SubtotalsList& list, com::KeyedCollection<QString>& index);
    /** Sets slot `bucket` of `target` to the sum of the Totals of `list`. */
    static void totalTheMonthsAndStore(qint16 bucket, cSubtotals& target, const SubtotalsList& list);
};

} // namespace WXN8_ODBCAcctg
