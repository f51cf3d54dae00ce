#pragma once

#include "WXN8_AcctgTables/Subtotals.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

namespace WXN8_AcctgTables {

class PlanTables;

/** Which plan table and blocks a row writer gives the accounts' (or employees') rows. */
struct RowWriter
{
    QString namedBlock;
    QStringList companions;
    QString tableId; // the first-year table; its second-year table has "21" for the leading "20"
    bool secondYearTable = true;
    bool takeOutKeywordRows = false; // new rows named with "Depreciation" or "Payroll" are taken out again
};

/** The plan's table layouts that the accounting exchanges write. */
namespace Writers {
RowWriter sales();
RowWriter costOfSales();
RowWriter expenses();
RowWriter contributionMargin();
RowWriter personnel();
/** Every block the writers give rows, their companions too: the rows from the books. */
QStringList blocks();
/** Every table the writers give rows: each first-year table, then its second-year table where it has one. */
QStringList tableIds();
} // namespace Writers

/**
 * Gives every name a row in the writer's tables and returns their table item texts (the first-year table, then
 * its second-year table), or an empty text when the first-year table is missing. `withBlock`, when given, gets
 * the first-year table's id when that table has the writer's named block.
 */
QString writeRows(PlanTables& plan,
                  const RowWriter& writer,
                  const QStringList& names,
                  const QDateTime& when,
                  QStringList* withBlock = nullptr);
/** "<tables>" CR LF items CR LF "</tables>". */
QString tableBatch(const QString& items);
QString secondYearId(const QString& tableId);

enum class Period { First, Second };

/** What the run asks of the fillers. */
struct FillOptions
{
    qint16 balances = 0;    // 1 planned, 4 actual, 8 second year
    bool valueMode = false; // non-US company files: amounts already grown, no formulas, no rate cell
    bool annualColumns = false;
    std::array<bool, 4> annualAvailable{};
};

/** Which blocks and cells a value filler writes. */
struct ValueFiller
{
    QString namedBlock;
    QString actualBlock;
    QString separator;            // " * (1 + B" or "* (1 + B"
    bool depreciationRow = false; // a row named "Depreciation" collects every depreciation account
    bool wrapAlways = false;      // the expense filler wraps its batch and returns the inner text
};

namespace Fillers {
ValueFiller sales();
ValueFiller costOfSales();
ValueFiller expenses();
ValueFiller contributionMargin();
} // namespace Fillers

/** Writes the sums of `period` into the rows of the filler's blocks that carry an account's name. */
QString fillValues(const QString& batch,
                   const ValueFiller& filler,
                   const SubtotalsSet* sums,
                   Period period,
                   qint16 ratePercent,
                   const FillOptions& options);

/**
 * Writes the personnel table's amounts: per employee from payroll sums (`employees` true), or the payroll
 * accounts' sum into the row named "Other" (made when missing).
 */
QString fillPersonnelValues(const QString& batch,
                            const SubtotalsSet* sums,
                            bool employees,
                            Period period,
                            qint16 ratePercent,
                            const FillOptions& options);

/**
 * Writes periods `from` to `periods` of the account-type sums (records "Income", "Expense", "CostOfGoodsSold",
 * "Bank", "FixedAsset", "Depreciation", "Equity", "RetainedEarnings"...) into the same cells of the past
 * performance table's six blocks; the cells of earlier periods, years before the books begin, keep their text.
 * Returns the table item's text, or "" when `tableXml` does not load; a cell whose block, row or record is missing
 * keeps its text.
 */
QString writePastPerformance(const QString& tableXml, const SubtotalsSet& typeTotals, int periods, int from = 1);

} // namespace WXN8_AcctgTables
