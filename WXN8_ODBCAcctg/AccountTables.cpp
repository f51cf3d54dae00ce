/*
 * Turns account and employee lists into table batches for the plan. A batch starts in writeRows,
 * which writes one table's rows from the list's names; the fill methods then take that text and
 * return it with amounts put in. Settings decide the table, the growth rate and whether figures or
 * formulas are written. A list that is null or of the wrong kind leaves an account batch as it
 * was, while an exception in writeRows yields an empty string.
 */
#include "WXN8_ODBCAcctg/AccountTables.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_AcctgTables/PlanTables.h"
#include "WXN8_AcctgTables/Subtotals.h"
#include "WXN8_AcctgTables/TableWriter.h"
#include "WXN8_ODBCAcctg/AcctgWXNEnums.h"
#include "platform/com/Clock.h"
#include "platform/xml/XmlDocument.h"

#include <exception>

namespace WXN8_ODBCAcctg {

namespace T = WXN8_AcctgTables;

namespace {

const QString kRzkExpenseTable = QStringLiteral("20000000000000000000000000003500");

QStringList namesOf(const SubtotalsList& list)
{
    QStringList names;
    for (const auto& record : list)
        names.append(record->Description);
    return names;
}

} // namespace

AccountTables::AccountTables(T::PlanTables* plan, const Settings& settings) : m_plan(plan), m_settings(settings) {}

// Copies the records into the form the shared fillers take, where amounts are looked up by name.
T::SubtotalsSet AccountTables::toSet(const SubtotalsList& list)
{
    T::SubtotalsSet set;
    for (const auto& record : list) {
        // A name the set does not accept is passed over, so its amounts are not added to those
        // already held.
        if (!set.add(record->Description))
            continue;
        T::Subtotals* copy = set.find(record->Description);
        // Slots count from 1, and all sixteen are copied, not just the twelve months.
        for (qint16 slot = 1; slot <= 16; ++slot)
            copy->setSubTotal(slot, record->SubTotal(slot));
    }
    return set;
}

QString AccountTables::writeRows(const SubtotalsList* list) const
{
    // Without a plan the result is an empty string, not a batch without rows.
    if (!m_plan)
        return QString();
    QString items;
    try {
        // Read once, so all rows of the batch carry the same time.
        const QDateTime now = com::Clock::now();
        if (list) {
            const QStringList names = namesOf(*list);
            switch (list->kind()) {
            case ListKind::Expense:
                // An expense list for RZK without a selection of accounts, or for any other
                // product, matches neither branch and leaves the rows empty.
                if (m_settings.product == AcctgWXN_VZT || m_settings.product == AcctgWXN_YOV) {
                    items = T::writeRows(*m_plan, T::Writers::expenses(), names, now);
                } else if (m_settings.product == AcctgWXN_RZK && m_settings.expensesSelected) {
                    // The RZK expense table takes the contribution margin blocks, every account included.
                    T::RowWriter writer = T::Writers::contributionMargin();
                    writer.tableId = kRzkExpenseTable;
                    items = T::writeRows(*m_plan, writer, names, now);
                }
                break;
            case ListKind::Income:
                items = T::writeRows(*m_plan, T::Writers::sales(), names, now);
                break;
            case ListKind::CostOfSales:
                items = T::writeRows(*m_plan, T::Writers::costOfSales(), names, now);
                break;
            case ListKind::Employee:
                items = T::writeRows(*m_plan, T::Writers::personnel(), names, now);
                break;
            // Account types have no table of their own, so the batch stays without rows.
            case ListKind::AccountTypes:
                break;
            }
        }
    } catch (const std::exception&) {
        // Rows written before the failure are dropped; the caller never gets a partial batch.
        return QString();
    }
    // Also reached with a null list, which gives a batch around no rows.
    return T::tableBatch(items);
}

namespace {

T::FillOptions fillOptions(const AccountTables::Settings& settings)
{
    // Clearing bit 8 turns a setting of 13 (1 + 4 + 8) into 5, so planned and actual balances
    // remain.
    T::FillOptions options;
    // One period only: the second-year bit stays in the setting and fills nothing.
    options.balances = qint16(settings.balances & ~8);
    options.valueMode = settings.nonUSLocale;
    return options;
}

} // namespace

// The filler has to match the blocks writeRows chose: RZK expenses sit in contribution margin
// blocks, so they are filled as such.
QString AccountTables::fillExpenseValues(const QString& batch, const SubtotalsList* list) const
{
    if (!list || list->kind() != ListKind::Expense)
        return batch;
    const T::SubtotalsSet sums = toSet(*list);
    const T::ValueFiller filler =
        m_settings.product == AcctgWXN_RZK ? T::Fillers::contributionMargin() : T::Fillers::expenses();
    return T::fillValues(batch, filler, &sums, T::Period::First, m_settings.rateExpenses, fillOptions(m_settings));
}

QString AccountTables::fillSalesValues(const QString& batch, const SubtotalsList* list) const
{
    // Any other kind of list would put its amounts against sales rows, so the batch is returned
    // unchanged.
    if (!list || list->kind() != ListKind::Income)
        return batch;
    const T::SubtotalsSet sums = toSet(*list);
    return T::fillValues(
        batch, T::Fillers::sales(), &sums, T::Period::First, m_settings.rateIncome, fillOptions(m_settings));
}

QString AccountTables::fillCostOfSalesValues(const QString& batch, const SubtotalsList* list) const
{
    // Same guard as for sales: only a cost of sales list may fill this table.
    if (!list || list->kind() != ListKind::CostOfSales)
        return batch;
    const T::SubtotalsSet sums = toSet(*list);
    return T::fillValues(
        batch, T::Fillers::costOfSales(), &sums, T::Period::First, m_settings.rateCOGS, fillOptions(m_settings));
}

// Edits the personnel block cell by cell, matching rows to employees by the name in the first
// column. The batch is parsed and written out again even when nothing is filled in.
QString AccountTables::fillPersonnelValues(const QString& batch, const SubtotalsList* list) const
{
    using platform::xml::XmlNode;
    platform::xml::XmlDocument document;
    // A batch may hold several top-level elements, which XML does not allow, so a temporary root
    // goes around it. Text that does not parse is returned as it came.
    if (!document.loadXML(QStringLiteral("<tables>") + batch + QStringLiteral("</tables>")))
        return batch;
    const XmlNode root = document.documentElement();
    const XmlNode block = T::BlockRows::findBlockAnywhere(root, QStringLiteral("db_personnel_medium"));
    // The setting is tested unmasked here, so the second-year bit alone still lets the rates be
    // written.
    if (m_settings.balances != 0 && !block.isNull() && list) {
        bool ok = false;
        const int start = block.attribute(QStringLiteral("startrow")).trimmed().toInt(&ok);
        const QString rate = T::BlockRows::rateText(m_settings.ratePersonnel);
        // The months need the planned bit; without it the matching rows get at most the rate.
        const bool amounts = list->kind() == ListKind::Employee && (m_settings.balances & 1);
        const QList<XmlNode> rows = T::BlockRows::elementChildren(block);
        for (int p = 0; p < rows.size(); ++p) {
            // Rows without a matching employee keep their cells.
            const auto record = list->find(T::BlockRows::cellText(rows.at(p), 0));
            if (!record)
                continue;
            // The rate goes into column B, which the month formulas refer to. Figures have the
            // rate worked in already, so they need no such cell.
            if (!m_settings.nonUSLocale)
                T::BlockRows::setCell(rows.at(p), 1, rate);
            // The formula must name its own sheet row: with startrow 5 the third row (p = 2) is
            // row 7. An unreadable startrow counts as 0.
            const int rowNumber = (ok ? start : 0) + p;
            for (qint16 m = 1; amounts && m <= 12; ++m) {
                const double amount = record->SubTotal(m);
                // Month 1 goes into cell 2, after name and rate. An amount of 1000 at a rate of 5
                // is written as 1050.
                if (m_settings.nonUSLocale)
                    T::BlockRows::setCell(
                        rows.at(p), m + 1, T::BlockRows::amountText(amount * (1 + m_settings.ratePersonnel / 100.0)));
                else if (rowNumber <= 32767)
                    T::BlockRows::setCell(
                        rows.at(p), m + 1, T::BlockRows::growthFormula(amount, QStringLiteral(" * (1 + B"), rowNumber));
            }
        }
    }
    // Only the children are written out, which drops the temporary root again.
    QString text;
    for (const XmlNode& child : T::BlockRows::elementChildren(root))
        text += child.xml();
    return text;
}

} // namespace WXN8_ODBCAcctg
