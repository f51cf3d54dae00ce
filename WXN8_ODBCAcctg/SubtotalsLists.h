#pragma once

#include "WXN8_ODBCAcctg/cSubtotals.h"
#include "platform/com/KeyedCollection.h"

#include <QtCore/QString>

#include <memory>

namespace platform::odbc {
class Recordset;
}

namespace WXN8_ODBCAcctg {

struct ExchangeData;

/** Lists of records made from query results, and the sums folded out of them. */
class SubtotalsLists
{
public:
    /** The error of an amount beyond any business's books. */
    static constexpr qint32 kAmountBeyondBooks = qint32(0x80040103u);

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
    /** What a field of amounts holds. */
    enum class Amount { Number, Empty, NotANumber };
    /**
     * The amount a field holds, read as books write it ("-5,000.00", "(200.00)") whether the driver gave it as text
     * or as a number: `value` set for a number. An amount beyond any business's books raises, naming `where`.
     */
    static Amount amountOf(const QVariant& field, const QString& where, double& value);
    /** Where an amount stands in words: "Rent, January 2024". */
    static QString amountWhere(const QString& account, int month, int year);
    /**
     * An amount the books hold for `account` in `month` (1 to 12) of `year`, as a number: true with `value` set, and
     * a figure counted when it is not zero. A field that is no number (a text, or empty) is listed in the data's
     * unread amounts with the text the books hold and gives false; an amount beyond any business's books raises.
     */
    static bool
    readAmount(ExchangeData& data, const QVariant& field, const QString& account, int month, int year, double& value);
    /** Sets slot `bucket` of `target` to the sum of the Totals of `list`. */
    static void totalTheMonthsAndStore(qint16 bucket, cSubtotals& target, const SubtotalsList& list);
};

} // namespace WXN8_ODBCAcctg
