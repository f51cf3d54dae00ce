/*
 * Adds rows for accounts to the plan's tables and then puts their sums into them. `writeRows`
 * reads a table through PlanTables, merges the names in and answers item text; `tableBatch` wraps
 * such texts, and the fill functions parse a batch, find blocks by id and rows by name, and answer
 * the batch again. `fillValues` adds no rows, so rows must be written before values. Cells are
 * addressed by position from 0, which ties the blocks' layout to the offsets here.
 * `writePastPerformance` stands apart and fills a single table by fixed row positions.
 */
#include "WXN8_AcctgTables/TableWriter.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_AcctgTables/PlanTables.h"

#include "platform/xml/XmlDocument.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace WXN8_AcctgTables {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const QString kSalesTable = QStringLiteral("20000000000000000000000000000400");
const QString kPersonnelTable = QStringLiteral("20000000000000000000000000000500");
const QString kExpenseTable = QStringLiteral("20000000000000000000000000000600");
const QString kMarginTable = QStringLiteral("20000000000000000000000000002090");
const QString kDepreciation = QStringLiteral("Depreciation");
const QString kPayroll = QStringLiteral("Payroll");

struct FetchedTable
{
    XmlDocument document;
    XmlNode tableBlocks;
};

// Callers test `tableBlocks` alone: it is null when the text does not load, when it lacks the
// element or when reading it throws, so an unreadable table is passed over instead of stopping the
// caller.
FetchedTable fetchTable(PlanTables& plan, const QString& id)
{
    FetchedTable table;
    try {
        if (table.document.loadXML(plan.tableText(id)))
            table.tableBlocks = table.document.documentElement().selectSingleNode(QStringLiteral("tableblocks"));
    } catch (const std::exception&) {
        table.tableBlocks = XmlNode();
    }
    return table;
}

/**
 * Takes the rows of depreciation and payroll accounts that the merge just added out of the named block again, and
 * with each one a blank row that the merge gave each companion block, so the companions stay as long as the named
 * block.
 */
void takeOutKeywordRows(const XmlNode& tableBlocks, const RowWriter& writer, QStringList& added)
{
    const auto dropCompanionRow = [&](qsizetype position) {
        for (XmlNode block : BlockRows::elementChildren(tableBlocks)) {
            if (!writer.companions.contains(block.attribute(QStringLiteral("id")), Qt::CaseInsensitive))
                continue;
            // The merge put the blank rows right after the first row, in the order of the added names.
            const QList<XmlNode> rows = BlockRows::elementChildren(block);
            if (position + 1 < rows.size())
                block.removeChild(rows.at(position + 1));
        }
    };
    // An index into `added` doubles as the position of a companion's blank row, so the walk goes
    // backwards: removing entry 2 leaves entries 0 and 1 and their rows where they were. With
    // Rent, Payroll Tax and Fuel added, Payroll Tax is entry 1 and its blank is row 2 of the
    // companions, counted from 0.
    for (qsizetype m = added.size() - 1; m >= 0; --m) {
        const QString name = added.at(m);
        if (!name.contains(kDepreciation, Qt::CaseInsensitive) && !name.contains(kPayroll, Qt::CaseInsensitive))
            continue;
        XmlNode block = BlockRows::findBlock(tableBlocks, writer.namedBlock);
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            if (BlockRows::cellText(row, 0) == name) {
                added.removeAt(m);
                block.removeChild(row);
                dropCompanionRow(m);
                break;
            }
        }
    }
}

struct ParsedBatch
{
    XmlDocument document;
    bool ok = false;
};

// With `wrapAlways` a batch already in `<tables>` gets a second one around it. `childrenXml` takes
// off just the outer element, so `fillValues` must put a `<tables>` back for the other batches and
// must not for these.
ParsedBatch parseBatch(const QString& batch, bool wrapAlways)
{
    ParsedBatch parsed;
    const QString text = !wrapAlways && batch.startsWith(QStringLiteral("<tables>"))
                             ? batch
                             : QStringLiteral("<tables>") + batch + QStringLiteral("</tables>");
    parsed.ok = parsed.document.loadXML(text);
    return parsed;
}

QString childrenXml(const XmlDocument& document)
{
    QString text;
    for (const XmlNode& child : BlockRows::elementChildren(document.documentElement()))
        text += child.xml();
    return text;
}

// The text a planned cell receives: a growth formula on the row, or in value mode the grown amount.
struct Grower
{
    qint16 rate;
    bool valueMode;
    QString separator;

    void write(const XmlNode& row, int cell, double amount, int rowNumber) const
    {
        // The rate goes into the amount itself: 200 at 5 percent gives 210. Dividing by 100.0
        // matters, as whole-number division would turn 5 / 100 into 0.
        if (valueMode) {
            BlockRows::setCell(row, cell, BlockRows::amountText(amount * (1 + rate / 100.0)));
            return;
        }
        // A formula names its row, and above this 16-bit limit the cell keeps its old content;
        // value mode names no row and has no such limit.
        if (rowNumber > 32767)
            return;
        BlockRows::setCell(row, cell, BlockRows::growthFormula(amount, separator, rowNumber));
    }
};

// Sheet row of the block's first row, so row p of the block is start + p. A missing, unreadable or
// out-of-range number gives 0.
int startRow(const XmlNode& block)
{
    bool ok = false;
    const int start = block.attribute(QStringLiteral("startrow")).trimmed().toInt(&ok);
    return ok && start >= -32768 && start <= 32767 ? start : 0;
}

} // namespace

namespace Writers {
RowWriter sales()
{
    return {QStringLiteral("db_sales_values_sales"),
            {QStringLiteral("db_sales_values_sales_actual"),
             QStringLiteral("db_sales_values_annual_growth"),
             QStringLiteral("db_sales_values_sales_annual_growth")},
            kSalesTable,
            true,
            false};
}
RowWriter costOfSales()
{
    return {QStringLiteral("db_sales_values_costs"),
            {QStringLiteral("db_sales_values_costs_actual"), QStringLiteral("db_sales_values_costs_annual_growth")},
            kSalesTable,
            true,
            false};
}
// Depreciation and payroll accounts lose their new rows here; their sums reach the plan through
// the Depreciation row of `fillValues` and, when `employees` is false, the Other row of
// `fillPersonnelValues`.
RowWriter expenses()
{
    return {QStringLiteral("db_income_range_cat3"),
            {QStringLiteral("db_income_range_cat3_actual")},
            kExpenseTable,
            true,
            true};
}
RowWriter contributionMargin()
{
    return {QStringLiteral("db_contributionmargin_cat2"),
            {QStringLiteral("db_contributionmargin_cat2_actual")},
            kMarginTable,
            false,
            false};
}
RowWriter personnel()
{
    return {QStringLiteral("db_personnel_medium"),
            {QStringLiteral("db_personnel_medium_actual")},
            kPersonnelTable,
            true,
            false};
}
QStringList blocks()
{
    QStringList ids;
    for (const RowWriter& writer : {sales(), costOfSales(), expenses(), contributionMargin(), personnel()})
        ids << writer.namedBlock << writer.companions;
    return ids;
}
// Sales and cost of sales share one table, hence the test for repeats; an empty id stands for a
// writer without a second-year table.
QStringList tableIds()
{
    QStringList ids;
    for (const RowWriter& writer : {sales(), costOfSales(), expenses(), contributionMargin(), personnel()}) {
        for (const QString& id : {writer.tableId, writer.secondYearTable ? secondYearId(writer.tableId) : QString()}) {
            if (!id.isEmpty() && !ids.contains(id))
                ids << id;
        }
    }
    return ids;
}
} // namespace Writers

namespace Fillers {
ValueFiller sales()
{
    return {QStringLiteral("db_sales_values_sales"),
            QStringLiteral("db_sales_values_sales_actual"),
            QStringLiteral(" * (1 + B"),
            false,
            false};
}
ValueFiller costOfSales()
{
    return {QStringLiteral("db_sales_values_costs"),
            QStringLiteral("db_sales_values_costs_actual"),
            QStringLiteral("* (1 + B"),
            false,
            false};
}
ValueFiller expenses()
{
    return {QStringLiteral("db_income_range_cat3"),
            QStringLiteral("db_income_range_cat3_actual"),
            QStringLiteral("* (1 + B"),
            true,
            true};
}
ValueFiller contributionMargin()
{
    return {QStringLiteral("db_contributionmargin_cat2"),
            QStringLiteral("db_contributionmargin_cat2_actual"),
            QStringLiteral("* (1 + B"),
            true,
            true};
}
} // namespace Fillers

// Swaps the first two characters alone: an id that starts with 2000 gives one that starts with
// 2100, and the ending still tells the table.
QString secondYearId(const QString& tableId)
{
    return QStringLiteral("21") + tableId.mid(2);
}

QString tableBatch(const QString& items)
{
    return QStringLiteral("<tables>\r\n") + items + QStringLiteral("\r\n</tables>");
}

// Answers "" when the first table cannot be read, and the first table's item alone when only the
// second is missing. Two items stand side by side without a root, which `tableBatch` can supply.
QString writeRows(
    PlanTables& plan, const RowWriter& writer, const QStringList& names, const QDateTime& when, QStringList* withBlock)
{
    QStringList added;
    FetchedTable first = fetchTable(plan, writer.tableId);
    if (first.tableBlocks.isNull())
        return QString();
    if (withBlock && !BlockRows::findBlock(first.tableBlocks, writer.namedBlock).isNull() &&
        !withBlock->contains(writer.tableId))
        withBlock->append(writer.tableId);
    BlockRows::mergeAccountRows(first.tableBlocks, writer.namedBlock, names, added, writer.companions);
    // Must come before the text is taken below, and before the second merge, which is handed the
    // same `added` list: names struck off here are not passed on to the second year.
    if (writer.takeOutKeywordRows)
        takeOutKeywordRows(first.tableBlocks, writer, added);
    const QString firstXml = first.tableBlocks.xml();
    if (firstXml.isEmpty())
        return QString();
    QString text = BlockRows::tableItemText(writer.tableId, firstXml, when);
    if (!writer.secondYearTable)
        return text;
    const QString secondId = secondYearId(writer.tableId);
    FetchedTable second = fetchTable(plan, secondId);
    if (second.tableBlocks.isNull())
        return text;
    BlockRows::mergeAccountRows(second.tableBlocks, QString(), names, added, writer.companions);
    return text + BlockRows::tableItemText(secondId, second.tableBlocks.xml(), when);
}

// Rows that match no record keep their cells, and a batch that does not parse comes back
// unchanged. A null `sums` leaves the row list empty, so nothing is filled.
QString fillValues(const QString& batch,
                   const ValueFiller& filler,
                   const SubtotalsSet* sums,
                   Period period,
                   qint16 ratePercent,
                   const FillOptions& options)
{
    ParsedBatch parsed = parseBatch(batch, filler.wrapAlways);
    if (!parsed.ok)
        return batch;
    const XmlNode root = parsed.document.documentElement();
    const XmlNode named = BlockRows::findBlockAnywhere(root, filler.namedBlock);
    const XmlNode actual = BlockRows::findBlockAnywhere(root, filler.actualBlock);
    const QList<XmlNode> actualRows = BlockRows::elementChildren(actual);
    const Grower grow{ratePercent, options.valueMode, filler.separator};
    const QString rate = BlockRows::rateText(ratePercent);
    const int start = startRow(named);
    const QList<XmlNode> rows = sums ? BlockRows::elementChildren(named) : QList<XmlNode>();
    for (int p = 0; p < rows.size(); ++p) {
        const XmlNode row = rows.at(p);
        const QString name = BlockRows::cellText(row, 0);
        const Subtotals* record = sums->find(name);
        Subtotals depreciation;
        // An account named just Depreciation was found above and is used alone. Otherwise this row
        // gathers the accounts with the word in their names: Depreciation Trucks 40 and
        // Depreciation Tools 10 in month 1 make 50.
        if (!record && filler.depreciationRow && name == kDepreciation) {
            bool any = false;
            for (qsizetype i = 0; i < sums->count(); ++i) {
                if (!sums->at(i).Description.contains(kDepreciation, Qt::CaseInsensitive))
                    continue;
                any = true;
                for (qint16 m = 1; m <= 12; ++m)
                    depreciation.addSubTotal(m, sums->at(i).SubTotal(m));
            }
            // Books without a depreciation account leave the row as the user filled it.
            if (any)
                record = &depreciation;
        }
        if (!record)
            continue;
        // Cell 1 is column B, which the growth formulas read; amounts in value mode already hold
        // the rate.
        if (!options.valueMode)
            BlockRows::setCell(row, 1, rate);
        const int rowNumber = start + p;
        // `balances` is a set of bits: 1 asks for the first year's months, 8 for the second year's
        // and 4 for the actual block. Month m goes to cell m + 1, so the months fill cells 2 to
        // 13, after name and rate.
        if (period == Period::First && (options.balances & 1)) {
            for (qint16 m = 1; m <= 12; ++m)
                grow.write(row, m + 1, record->SubTotal(m), rowNumber);
            if (options.annualColumns) {
                // Slots 13 to 16 go to cells 29 to 32, each only when its own flag, counted from
                // 0, is set.
                for (qint16 k = 1; k <= 4; ++k) {
                    if (options.annualAvailable[size_t(k - 1)])
                        grow.write(row, 28 + k, record->SubTotal(qint16(12 + k)), rowNumber);
                }
            }
        }
        // The second year's months fill cells 16 to 27; the record then holds that year's sums in
        // slots 1 to 12.
        if (period == Period::Second && (options.balances & 8)) {
            for (qint16 m = 1; m <= 12; ++m)
                grow.write(row, m + 15, record->SubTotal(m), rowNumber);
        }
        // The actual rows carry no names and pair with the named rows by position, so the
        // companion block has to stay as long as the named one. Month m goes to cell m here, one
        // less than above, and the amount is written without growth.
        if (period == Period::First && (options.balances & 4) && p < actualRows.size()) {
            for (qint16 m = 1; m <= 12; ++m)
                BlockRows::setCell(actualRows.at(p), m, BlockRows::amountText(record->SubTotal(m)));
        }
    }
    const QString inner = childrenXml(parsed.document);
    return filler.wrapAlways ? inner : QStringLiteral("<tables>") + inner + QStringLiteral("</tables>");
}

// Fills in one of two ways: with `employees` a row takes the record of its own name; otherwise the
// accounts with Payroll in their names are added up into the one row Other.
QString fillPersonnelValues(const QString& batch,
                            const SubtotalsSet* sums,
                            bool employees,
                            Period period,
                            qint16 ratePercent,
                            const FillOptions& options)
{
    ParsedBatch parsed = parseBatch(batch, false);
    if (!parsed.ok)
        return batch;
    XmlNode block =
        BlockRows::findBlockAnywhere(parsed.document.documentElement(), QStringLiteral("db_personnel_medium"));
    Subtotals payroll;
    if (sums) {
        for (qsizetype i = 0; i < sums->count(); ++i) {
            if (!sums->at(i).Description.contains(kPayroll, Qt::CaseInsensitive))
                continue;
            for (qint16 m = 1; m <= 12; ++m)
                payroll.addSubTotal(m, sums->at(i).SubTotal(m));
        }
    }
    if (options.balances != 0 && !block.isNull()) {
        const int start = startRow(block);
        QList<XmlNode> rows = BlockRows::elementChildren(block);
        int otherPosition = -1;
        for (int p = 0; p < rows.size(); ++p) {
            if (BlockRows::cellText(rows.at(p), 0).toLower() == QStringLiteral("other")) {
                otherPosition = p;
                break;
            }
        }
        if (otherPosition < 0 && !rows.isEmpty()) {
            // Cloned from the last row to get as many cells as its neighbour; the copied texts are
            // then blanked so that no employee's figures carry over.
            XmlNode copy = rows.last().cloneNode(true);
            block.appendChild(copy);
            QList<XmlNode> cells = BlockRows::elementChildren(copy);
            for (XmlNode& cell : cells)
                cell.setText(QStringLiteral("*null*"));
            if (!cells.isEmpty())
                cells.first().setText(QStringLiteral("Other"));
            otherPosition = int(rows.size());
            rows.append(copy);
        }
        // Same columns as in `fillValues`: months from cell 2 in the first year, from cell 16 in
        // the second.
        const int offset = period == Period::First ? 1 : 15;
        const bool wanted = period == Period::First ? (options.balances & 1) : (options.balances & 8);
        if (employees && sums) {
            const Grower grow{ratePercent, options.valueMode, QStringLiteral("* (1 + B")};
            for (int p = 0; p < rows.size() && wanted; ++p) {
                const Subtotals* record = sums->find(BlockRows::cellText(rows.at(p), 0));
                if (!record)
                    continue;
                for (qint16 m = 1; m <= 12; ++m)
                    grow.write(rows.at(p), m + offset, record->SubTotal(m), start + p);
            }
        } else if (otherPosition >= 0 && BlockRows::cellText(rows.at(otherPosition), 0) == QStringLiteral("Other")) {
            const XmlNode other = rows.at(otherPosition);
            if (!options.valueMode)
                BlockRows::setCell(other, 1, BlockRows::rateText(ratePercent));
            const Grower grow{ratePercent, options.valueMode, QStringLiteral(" * (1 + B")};
            if (wanted) {
                for (qint16 m = 1; m <= 12; ++m)
                    grow.write(other, m + offset, payroll.SubTotal(m), start + otherPosition);
            }
        }
    }
    return QStringLiteral("<tables>") + childrenXml(parsed.document) + QStringLiteral("</tables>");
}

// The number p serves both as slot and as cell, so `periods` may not pass 16, beyond which
// `SubTotal` raises an error. The save id is left as it was.
QString writePastPerformance(const QString& tableXml, const SubtotalsSet& typeTotals, int periods, int from)
{
    XmlDocument table;
    if (!table.loadXML(tableXml))
        return QString();
    struct Line
    {
        const char* block;
        int row;
        QStringList plus;
        QStringList minus;
    };
    // Each line sets the row at its position to the sum of `plus` less `minus`: Income 500 and
    // CostOfGoodsSold 300 give 200 in the second sales row. Rows not listed, such as position 2 of
    // that block, keep their text.
    const Line lines[] = {
        {"db_pastperformance_sales", 0, {u"Income"_s}, {}},
        {"db_pastperformance_sales", 1, {u"Income"_s}, {u"CostOfGoodsSold"_s}},
        {"db_pastperformance_sales", 3, {u"Expense"_s}, {}},
        {"db_pastperformance_shorttermassets", 0, {u"Bank"_s}, {}},
        {"db_pastperformance_shorttermassets", 1, {u"AccountsReceivable"_s}, {}},
        {"db_pastperformance_shorttermassets", 3, {u"OtherAsset"_s, u"OtherCurrentAsset"_s}, {}},
        {"db_pastperformance_longtermassets", 0, {u"FixedAsset"_s}, {}},
        {"db_pastperformance_longtermassets", 1, {u"Depreciation"_s}, {}},
        {"db_pastperformance_liabilities", 0, {u"AccountsPayable"_s}, {}},
        {"db_pastperformance_liabilities", 1, {u"CreditCard"_s}, {}},
        {"db_pastperformance_liabilities", 2, {u"OtherCurrentLiability"_s}, {}},
        {"db_pastperformance_longtermliabilities", 0, {u"LongTermLiability"_s}, {}},
        {"db_pastperformance_capital", 0, {u"Equity"_s}, {}},
        {"db_pastperformance_capital", 1, {u"RetainedEarnings"_s}, {}},
    };
    const XmlNode root = table.documentElement();
    for (const Line& line : lines) {
        const XmlNode block = BlockRows::findBlockAnywhere(root, QString::fromLatin1(line.block));
        const QList<XmlNode> rows = BlockRows::elementChildren(block);
        if (line.row >= rows.size())
            continue;
        // Cell 0 is the row's name and slots begin at 1, so a lower `from` is raised to 1.
        for (int p = qMax(from, 1); p <= periods; ++p) {
            // Each cell stands alone: a missing record leaves it as it was.
            double value = 0;
            bool complete = true;
            for (const QString& type : line.plus) {
                const Subtotals* record = typeTotals.find(type);
                // One missing type rules out the sum: with OtherAsset present and
                // OtherCurrentAsset absent, the cell would show a part as the whole, so it is not
                // written.
                complete = complete && record;
                value += record ? record->SubTotal(qint16(p)) : 0;
            }
            for (const QString& type : line.minus) {
                const Subtotals* record = typeTotals.find(type);
                complete = complete && record;
                value -= record ? record->SubTotal(qint16(p)) : 0;
            }
            if (complete)
                BlockRows::setCell(rows.at(line.row), p, BlockRows::amountText(value));
        }
    }
    return root.xml();
}

} // namespace WXN8_AcctgTables
