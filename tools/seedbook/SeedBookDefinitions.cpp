/*
 * Fills the sheets that describe the workbook's tables and charts, one row for each, and defines
 * the names that lead to their data. The tables are gathered in a list first. While a table's row
 * is built, its data ranges go onto the sheet the caller passes in, under a group name that the
 * row then quotes. A loop at the end turns the list into cells. Charts come from a fixed array,
 * and the last routine names four rows of monthly figures. Range names are mostly stored as plain
 * text, so a range renamed elsewhere must be renamed here too.
 */
#include "tools/seedbook/SeedBookWriters.h"

#include <tuple>

namespace seedbook::detail {

namespace {

// Table ids: 32 hex digits; the second names the family member (0 planned, 1 actual, 2 variance).
const QString kStartupId = QStringLiteral("20000000000000000000000000000100");
// The three sales ids differ in their second digit alone (20…, 21…, 22…), which is what makes them
// one family. Change the remaining digits in all three together, or the planned, actual and
// variance tables no longer match.
const QString kSalesId = QStringLiteral("20000000000000000000000000000400");
const QString kSalesActualId = QStringLiteral("21000000000000000000000000000400");
const QString kSalesVarianceId = QStringLiteral("22000000000000000000000000000400");
const QString kPersonnelId = QStringLiteral("20000000000000000000000000000500");
const QString kProfitId = QStringLiteral("20000000000000000000000000001000");
const QString kCashId = QStringLiteral("20000000000000000000000000001100");
const QString kBalanceId = QStringLiteral("20000000000000000000000000001200");
const QString kBreakEvenId = QStringLiteral("20000000000000000000000000001300");
const QString kMilestonesId = QStringLiteral("20000000000000000000000000000700");
const QString kPastId = QStringLiteral("20000000000000000000000000000800");
const QString kBookkeepingId = QStringLiteral("20000000000000000000000000000600");
const QString kAssumptionsId = QStringLiteral("20000000000000000000000000000900");

// One line of the table definitions, with defaults that suit a plain table, so each table below
// sets just what differs. Nearly all fields are text because they are copied to cells as they
// stand, True and False included. A field left empty leaves its cell unwritten, except for the
// formula resets, which get an empty element, and the help id, which is passed on even when empty.
struct TableRow
{
    QString title, sheet, id, ranges, dba;
    QString views = QStringLiteral("False");
    int fixedRows = 3;
    // Text rather than a flag, because the column also takes a count: the break-even table puts 1
    // here.
    QString fixedCols = QStringLiteral("True");
    QString insertRows = QStringLiteral("False");
    QString dupInsert = QStringLiteral("(None)");
    QString sortRows = QStringLiteral("False");
    QString printCols = QStringLiteral("A:F");
    QString appCols, helpId, hide, resets, linked, builderDef, publishHide, appYearCols;
    QString rulesCol = QStringLiteral("T"), quartersCol = QStringLiteral("AL"), helpCol = QStringLiteral("Z");
    QString rowIdCol = QStringLiteral("(None)");
    // Goes to column 27, apart from the main hide list in column 15, so a fixed range can be
    // hidden whatever the formula in that column yields.
    QString hide27;
};

} // namespace

// Fills two sheets in step: the definitions, which it creates, and the data ranges, which the
// caller owns. The order in which tables are pushed onto the list is the order of their rows, so
// moving a block moves its table on the sheet.
void writeTableDefinitions(Book& book, Sheet& dataRanges)
{
    Sheet s(book, QStringLiteral("Table Definitions"));
    const QStringList captions = {QStringLiteral("Title"),
                                  QStringLiteral("Worksheet"),
                                  QStringLiteral("ID"),
                                  QStringLiteral("Range names"),
                                  QStringLiteral("Data range list"),
                                  QStringLiteral("Views"),
                                  QStringLiteral("Fixed rows"),
                                  QStringLiteral("Fixed columns"),
                                  QStringLiteral("Insert rows"),
                                  QStringLiteral("Duplicate insert column"),
                                  QStringLiteral("Sort rows"),
                                  QStringLiteral("Print columns"),
                                  QStringLiteral("Appendix columns"),
                                  QStringLiteral("Help id"),
                                  QStringLiteral("Hide ranges"),
                                  QStringLiteral("Formula resets"),
                                  QStringLiteral("Linked tables"),
                                  QStringLiteral("Builder"),
                                  QStringLiteral("Last saved"),
                                  QStringLiteral("Publish hide ranges"),
                                  QStringLiteral("Appendix year columns"),
                                  QStringLiteral("Insert rules column"),
                                  QStringLiteral("Quarterly rules column"),
                                  QStringLiteral("Row help column"),
                                  QStringLiteral("Row id column"),
                                  QString(),
                                  QStringLiteral("More hide ranges"),
                                  QStringLiteral("More hide ranges"),
                                  QStringLiteral("More hide ranges")};
    for (int c = 0; c < captions.size(); ++c)
        s.text(1, c + 1, captions.at(c));
    s.bold(1, 1, 1, 29);

    // Lists a table's data ranges from column B on, names the stretch and returns that name for
    // the definition. Column A is inside the name but stays blank here, kept for the stamp. With
    // the five start-up ranges on row 2, the names fill B to F and the group covers $A$2:$F$2.
    // Each call needs a row of its own: a second call on the same row would overwrite the first
    // list while both group names pointed at it.
    auto dba = [&](int row, const QString& id, const QStringList& ranges) {
        // The group range: the stamp of the data last saved, then the table's data ranges.
        for (int i = 0; i < ranges.size(); ++i)
            dataRanges.text(row, i + 2, ranges.at(i));
        const QString nameText = u"dba_" + id;
        name(book, nameText, dataRanges.ref(QStringLiteral("$A$%1:$%2$%1").arg(row).arg(col(ranges.size() + 1))));
        return nameText;
    };
    dataRanges.text(1, 1, QStringLiteral("Last saved"));
    dataRanges.text(1, 2, QStringLiteral("Data ranges"));
    // Column L. The longest list, the seven ranges of the sales forecast, ends in column H, and a
    // list may grow to ten ranges (B to K) before it runs into this column. The insert groups
    // share sheet rows with the lists but have nothing to do with the table on the same row.
    constexpr int kInsertGroups = 12; // right of the longest list of data ranges
    dataRanges.text(1, kInsertGroups, QStringLiteral("Insert group"));

    std::vector<TableRow> rows;
    TableRow startup;
    startup.title = QStringLiteral("Start-up Costs");
    startup.sheet = QStringLiteral("Start-up");
    startup.id = kStartupId;
    startup.ranges = QStringLiteral("table_startup");
    startup.dba = dba(2,
                      kStartupId,
                      {QStringLiteral("db_startup_expenses"),
                       QStringLiteral("db_startup_assets"),
                       QStringLiteral("db_startup_funding"),
                       QStringLiteral("db_startup_loan_rate"),
                       QStringLiteral("db_startup_cash_required")});
    startup.insertRows = QStringLiteral("True");
    startup.printCols = QStringLiteral("A:B");
    startup.hide = QStringLiteral("rowhide_startup_ends");
    startup.helpId = QStringLiteral("1010");
    rows.push_back(startup);

    TableRow sales;
    sales.title = QStringLiteral("Sales Forecast");
    sales.sheet = QStringLiteral("Sales Forecast");
    sales.id = kSalesId;
    sales.ranges = QStringLiteral("table_sales,sales_months");
    sales.dba = dba(3,
                    kSalesId,
                    {QStringLiteral("db_sales_units"),
                     QStringLiteral("db_sales_prices"),
                     QStringLiteral("db_sales_costs"),
                     QStringLiteral("db_sales_values_sales"),
                     QStringLiteral("db_sales_values_costs"),
                     // The actual months of the same accounts, on the family's actual sheet.
                     QStringLiteral("db_sales_values_sales_actual"),
                     QStringLiteral("db_sales_values_costs_actual")});
    sales.views = QStringLiteral("True");
    sales.dupInsert = QStringLiteral("True");
    sales.printCols = QStringLiteral("A:Q");
    sales.appCols = QStringLiteral("A:N");
    sales.appYearCols = QStringLiteral("O:Q");
    sales.helpId = QStringLiteral("1020");
    // The rows from the bookkeeping show with an accounting program, or once they hold figures.
    const auto books = [](const QString& sheet, const QStringList& totals, const QString& range) -> QString {
        // Collects one test per total, each with a leading comma so that it can follow
        // PS_QuickBooks inside OR. For one total in $O$19 of Personnel the result reads
        // IF(OR(PS_QuickBooks, that cell<>0),"", the range name): empty text shows the rows, the
        // name hides them. With no totals the setting alone decides.
        QString held;
        for (const QString& total : totals)
            held += u',' + quoted(sheet) + u'!' + total + u"<>0";
        // The equals sign is left off so that callers can join this piece to others in a longer
        // formula. A caller that uses it alone must put the sign in front, as the sales tables do.
        return u"IF(OR(PS_QuickBooks" + held + u"),\"\",\"" + range + u"\")";
    };
    // The same two addresses are used for the forecast and for the actual sheet, so both sheets
    // must keep these totals in the same rows of column O.
    const QStringList salesTotals = {QStringLiteral("$O$%1").arg(kBookSales + 2),
                                     QStringLiteral("$O$%1").arg(kBookCosts + 2)};
    sales.hide = u'=' + books(QStringLiteral("Sales Forecast"), salesTotals, QStringLiteral("rowhide_sales_books"));
    sales.publishHide = QStringLiteral("pubhide_sales_unitcosts");
    rows.push_back(sales);

    // Starts as a copy of the finished forecast row, so the views setting, the help id and the
    // appendix columns carry over. What must not carry over is replaced or cleared below. A field
    // added to the forecast later reaches this table too, and the variance table after it, unless
    // it is reset here.
    TableRow actual = sales;
    actual.title = QStringLiteral("Sales Actual");
    actual.sheet = QStringLiteral("Sales Actual");
    actual.id = kSalesActualId;
    actual.ranges = QStringLiteral("table_sales_actual,sales_actual_labels");
    actual.dba = dba(4, kSalesActualId, {QStringLiteral("db_sales_actual_units")});
    actual.printCols = QStringLiteral("A:O");
    actual.appYearCols = QStringLiteral("O");
    actual.hide =
        u'=' + books(QStringLiteral("Sales Actual"), salesTotals, QStringLiteral("rowhide_sales_actual_books"));
    actual.dupInsert = QStringLiteral("(None)");
    actual.publishHide.clear();
    rows.push_back(actual);

    // A copy of the actual table's row, which already has the narrower print and year columns. Its
    // group name is cleared because no data ranges are listed for it. Left in place, it would
    // point this table at the actual table's ranges.
    TableRow variance = actual;
    variance.title = QStringLiteral("Sales Variance");
    variance.sheet = QStringLiteral("Sales Variance");
    variance.id = kSalesVarianceId;
    variance.ranges = QStringLiteral("table_sales_variance,sales_variance_labels");
    variance.dba.clear();
    // The variance table carries its family facts itself instead of having them derived.
    variance.builderDef =
        QStringLiteral("\t<builderDef>\r\n\t\t<pavObject><![CDATA[True]]></pavObject>\r\n"
                       "\t\t<pavNumber><![CDATA[3]]></pavNumber>\r\n\t\t<groupID><![CDATA[%1]]></groupID>\r\n"
                       "\t\t<dataRanges><![CDATA[]]></dataRanges>\r\n"
                       "\t\t<duplicateInsertRules></duplicateInsertRules>\r\n\t</builderDef>")
            .arg(kSalesId);
    rows.push_back(variance);

    TableRow personnel;
    personnel.title = QStringLiteral("Personnel Plan");
    personnel.sheet = QStringLiteral("Personnel");
    personnel.id = kPersonnelId;
    personnel.ranges = QStringLiteral("table_personnel");
    personnel.dba = dba(5,
                        kPersonnelId,
                        {QStringLiteral("db_personnel_pay"),
                         QStringLiteral("db_personnel_count"),
                         QStringLiteral("db_personnel_medium")});
    personnel.views = QStringLiteral("True");
    personnel.insertRows = QStringLiteral("True");
    personnel.dupInsert = QStringLiteral("True");
    personnel.printCols = QStringLiteral("A:Q");
    personnel.helpId = QStringLiteral("1030");
    // Joins two hide lists with a fixed comma, so the text can hold empty items. With
    // PS_PersonnelbyPeople on and the bookkeeping rows hidden it gives both names. With the
    // setting off and those rows shown it gives a lone comma. Here a yes hides the count rows,
    // while in the profit table a yes shows rows.
    personnel.hide =
        QStringLiteral("=IF(PS_PersonnelbyPeople,\"rowhide_personnel_count\",\"\")&\",\"&") +
        books(QStringLiteral("Personnel"), {QStringLiteral("$O$19")}, QStringLiteral("rowhide_personnel_books"));
    rows.push_back(personnel);

    TableRow bookkeeping;
    bookkeeping.title = QStringLiteral("Expenses from Your Bookkeeping");
    bookkeeping.sheet = QStringLiteral("Bookkeeping Expenses");
    bookkeeping.id = kBookkeepingId;
    bookkeeping.ranges = QStringLiteral("table_bookkeeping_expenses");
    // Row 11 of the data ranges, although this table comes before profit and loss in the list. The
    // two row numbers are independent, since the definition finds its ranges by the group name and
    // not by position.
    bookkeeping.dba = dba(
        11, kBookkeepingId, {QStringLiteral("db_income_range_cat3"), QStringLiteral("db_income_range_cat3_actual")});
    bookkeeping.printCols = QStringLiteral("A:O");
    bookkeeping.dupInsert = QStringLiteral("True");
    bookkeeping.helpId = QStringLiteral("1040");
    rows.push_back(bookkeeping);

    TableRow profit;
    profit.title = QStringLiteral("Profit and Loss");
    profit.sheet = QStringLiteral("Profit and Loss");
    profit.id = kProfitId;
    profit.ranges = QStringLiteral("table_profit");
    profit.dba = dba(6, kProfitId, {QStringLiteral("db_profit_expenses"), QStringLiteral("db_profit_other")});
    profit.views = QStringLiteral("True");
    profit.printCols = QStringLiteral("A:Q");
    profit.helpId = QStringLiteral("1040");
    // Each hidden list follows its answer; the list's names are joined by commas.
    profit.hide =
        QStringLiteral("=IF(PS_ShowPercentRows,\"\",\"rowhide_pl_percent\")&IF(PS_ExpenseCategories,\"\","
                       "\",rowhide_pl_categories\")&IF(PS_NetOtherIncome,\"\",\",rowhide_pl_other\")&\",\"&") +
        books(QStringLiteral("Profit and Loss"),
              {QStringLiteral("$O$%1").arg(kProfitBook)},
              QStringLiteral("rowhide_pl_books"));
    profit.hide27 = QStringLiteral("colhide_pl_year");
    // Written as XML because it pairs two ranges, the target and the one its formulas are reset
    // from. The break-even table puts a bare range name in the same column.
    profit.resets = QStringLiteral("<formulaResets><formulaResetItem targetRange=\"profit_payroll\" "
                                   "formulaResetRange=\"fr_profit_payroll\"/></formulaResets>");
    // Profit and loss and cash flow name each other as linked, so if one of the ids changes, the
    // link on the other side has to follow. Using the constants keeps both in step.
    profit.linked = kCashId;
    rows.push_back(profit);

    TableRow cash;
    cash.title = QStringLiteral("Cash Flow");
    cash.sheet = QStringLiteral("Cash Flow");
    cash.id = kCashId;
    cash.ranges = QStringLiteral("table_cash");
    cash.dba = dba(7,
                   kCashId,
                   {QStringLiteral("db_cash_repayment"),
                    QStringLiteral("db_cash_loan_rate"),
                    QStringLiteral("db_cash_new_loans"),
                    QStringLiteral("db_cash_owner_equipment"),
                    QStringLiteral("db_cash_equipment_life")});
    cash.views = QStringLiteral("True");
    cash.printCols = QStringLiteral("A:Q");
    cash.helpId = QStringLiteral("1050");
    cash.linked = kProfitId;
    // The second name carries its own comma, so with both conditions unmet the text is
    // rowhide_cash_other,rowhide_cash_tax. With other income on and PS_vat_pp at zero it is
    // ,rowhide_cash_tax with an empty first item.
    cash.hide =
        QStringLiteral("=IF(PS_NetOtherIncome,\"\",\"rowhide_cash_other\")&IF(PS_vat_pp>0,\"\",\",rowhide_cash_tax\")");
    rows.push_back(cash);

    // No data ranges are registered for this table, so its group name stays empty and the cell for
    // it is left blank.
    TableRow balance;
    balance.title = QStringLiteral("Balance Sheet");
    balance.sheet = QStringLiteral("Balance Sheet");
    balance.id = kBalanceId;
    balance.ranges = QStringLiteral("table_balance");
    balance.printCols = QStringLiteral("A:E");
    balance.helpId = QStringLiteral("1060");
    // The two conditions work in opposite directions: a yes to PS_Startup hides the past rows,
    // while a PS_vat_pp above zero keeps the tax rows in view.
    balance.hide =
        QStringLiteral("=IF(PS_Startup,\"rowhide_balance_past\",\"\")&IF(PS_vat_pp>0,\"\",\",rowhide_balance_tax\")");
    rows.push_back(balance);

    TableRow breakEven;
    breakEven.title = QStringLiteral("Break-even Analysis");
    breakEven.sheet = QStringLiteral("Break-even");
    breakEven.id = kBreakEvenId;
    breakEven.ranges = QStringLiteral("table_breakeven");
    breakEven.dba = dba(8, kBreakEvenId, {QStringLiteral("db_breakeven_inputs")});
    breakEven.fixedCols = QStringLiteral("1");
    breakEven.printCols = QStringLiteral("A:B");
    breakEven.helpId = QStringLiteral("1070");
    breakEven.resets = QStringLiteral("fr_breakeven_inputs");
    rows.push_back(breakEven);

    TableRow milestones;
    milestones.title = QStringLiteral("Milestones");
    milestones.sheet = QStringLiteral("Milestones");
    milestones.id = kMilestonesId;
    milestones.ranges = QStringLiteral("table_milestones");
    milestones.dba = dba(9, kMilestonesId, {QStringLiteral("db_milestones")});
    milestones.insertRows = QStringLiteral("True");
    milestones.sortRows = QStringLiteral("True");
    milestones.fixedCols = QStringLiteral("False");
    // Clears the default of T, so the insert rules column stays blank for this table.
    milestones.rulesCol.clear();
    milestones.helpId = QStringLiteral("1080");
    rows.push_back(milestones);

    TableRow past;
    past.title = QStringLiteral("Past Performance");
    past.sheet = QStringLiteral("Past Performance");
    past.id = kPastId;
    past.ranges = QStringLiteral("table_pastperformance");
    past.dba = dba(10,
                   kPastId,
                   {QStringLiteral("db_pastperformance_sales"),
                    QStringLiteral("db_pastperformance_shorttermassets"),
                    QStringLiteral("db_pastperformance_longtermassets"),
                    QStringLiteral("db_pastperformance_liabilities"),
                    QStringLiteral("db_pastperformance_longtermliabilities"),
                    QStringLiteral("db_pastperformance_capital")});
    past.printCols = QStringLiteral("A:D");
    rows.push_back(past);

    TableRow assumptions;
    assumptions.title = QStringLiteral("General Assumptions");
    assumptions.sheet = QStringLiteral("General Assumptions");
    assumptions.id = kAssumptionsId;
    assumptions.ranges = QStringLiteral("table_generalassumptions");
    assumptions.dba = dba(12, kAssumptionsId, {QStringLiteral("db_generalassumptions")});
    assumptions.printCols = QStringLiteral("A:D");
    assumptions.helpId = QStringLiteral("1090");
    rows.push_back(assumptions);

    // Members of an insert group are listed downwards in one column, and the name covers exactly
    // those cells. A third personnel range would need a wider name as well as another line, and
    // row 4 is the one free row before the sales group.
    dataRanges.text(2, kInsertGroups, QStringLiteral("db_personnel_pay"));
    dataRanges.text(3, kInsertGroups, QStringLiteral("db_personnel_count"));
    name(book,
         QStringLiteral("insertgroup_personnel"),
         dataRanges.ref(QStringLiteral("$%1$2:$%1$3").arg(col(kInsertGroups))));
    // A product's rows on the forecast, then the same on the actual and the variance tables, which follow it.
    const QStringList salesGroup = {QStringLiteral("db_sales_units"),
                                    QStringLiteral("db_sales_prices"),
                                    QStringLiteral("sales_values"),
                                    QStringLiteral("db_sales_costs"),
                                    QStringLiteral("sales_cost_values"),
                                    QStringLiteral("db_sales_actual_units"),
                                    QStringLiteral("sales_actual_prices"),
                                    QStringLiteral("sales_actual_values"),
                                    QStringLiteral("sales_actual_costs"),
                                    QStringLiteral("sales_actual_cost_values"),
                                    QStringLiteral("sales_variance_units"),
                                    QStringLiteral("sales_variance_prices"),
                                    QStringLiteral("sales_variance_values"),
                                    QStringLiteral("sales_variance_costs"),
                                    QStringLiteral("sales_variance_cost_values")};
    for (int i = 0; i < salesGroup.size(); ++i)
        dataRanges.text(5 + i, kInsertGroups, salesGroup.at(i));
    // The last row follows from the list's length: fifteen names from row 5 end at row 19, which
    // is 4 + 15. Adding a range to the list therefore widens the name and moves the groups below
    // it down.
    name(book,
         QStringLiteral("insertgroup_sales"),
         dataRanges.ref(QStringLiteral("$%1$5:$%1$%2").arg(col(kInsertGroups)).arg(4 + salesGroup.size())));
    // The rows from the bookkeeping and their actual months.
    int groupRow = 6 + int(salesGroup.size());
    // The first entry spells out std::tuple to give the list its element type, and the other
    // braces convert to it. Inside the loop, actual is a range name and hides the table row of the
    // same name above.
    for (const auto& [group, planned, actual] :
         {std::tuple{"insertgroup_sales_books", "db_sales_values_sales", "db_sales_values_sales_actual"},
          {"insertgroup_sales_book_costs", "db_sales_values_costs", "db_sales_values_costs_actual"},
          {"insertgroup_expense_books", "db_income_range_cat3", "db_income_range_cat3_actual"}}) {
        dataRanges.text(groupRow, kInsertGroups, QString::fromLatin1(planned));
        dataRanges.text(groupRow + 1, kInsertGroups, QString::fromLatin1(actual));
        name(book,
             QString::fromLatin1(group),
             dataRanges.ref(QStringLiteral("$%1$%2:$%1$%3").arg(col(kInsertGroups)).arg(groupRow).arg(groupRow + 1)));
        // Two rows for the pair and one blank between groups. Starting from row 21, the three
        // groups take rows 21 and 22, 24 and 25, and 27 and 28.
        groupRow += 3;
    }

    // Stands in for an empty resets field, so column 16 holds a well-formed element for tables
    // that have nothing to reset.
    const QString emptyResets = QStringLiteral("\t<formulaResets>\r\n\t</formulaResets>");
    int row = 2;
    for (const TableRow& t : rows) {
        // The position in this list is the column number less one, so it must keep the order of
        // the captions. The empty entry holds the place of the Last saved column, and without it
        // everything from the publish hide ranges on would shift one column left.
        const QStringList values = {t.title,
                                    t.sheet,
                                    t.id,
                                    t.ranges,
                                    t.dba,
                                    t.views,
                                    QString::number(t.fixedRows),
                                    t.fixedCols,
                                    t.insertRows,
                                    t.dupInsert,
                                    t.sortRows,
                                    t.printCols,
                                    t.appCols,
                                    t.helpId,
                                    t.hide,
                                    t.resets.isEmpty() ? emptyResets : t.resets,
                                    t.linked,
                                    t.builderDef,
                                    QString(),
                                    t.publishHide,
                                    t.appYearCols,
                                    t.rulesCol,
                                    t.quartersCol,
                                    t.helpCol,
                                    t.rowIdCol};
        // A value that begins with an equals sign becomes a formula, and the sign is cut off
        // because it is passed to setFormula without one. Fixed rows (7) and help id (14) go in as
        // entries, the rest as text. That is why the 1 in the break-even table's fixed columns is
        // stored as text.
        for (int c = 0; c < values.size(); ++c) {
            const QString& value = values.at(c);
            if (value.startsWith(u'='))
                book.setFormula(s.index(), row, c + 1, value.mid(1));
            else if (c + 1 == 7 || c + 1 == 14)
                s.entry(row, c + 1, value);
            else if (!value.isEmpty())
                s.text(row, c + 1, value);
        }
        // Written apart from the loop because the list of values ends at column 25 and column 26
        // has no caption.
        if (!t.hide27.isEmpty())
            s.text(row, 27, t.hide27);
        ++row;
    }
}

// Writes a row per chart. Column 4 has no caption and stays empty, and the Builder column gets its
// caption but no values.
void writeChartDefinitions(Book& book)
{
    Sheet s(book, QStringLiteral("Chart Definitions"));
    const QStringList captions = {QStringLiteral("Title"),
                                  QStringLiteral("Worksheet"),
                                  QStringLiteral("ID"),
                                  QString(),
                                  QStringLiteral("Range name"),
                                  QStringLiteral("Chart format"),
                                  QStringLiteral("Builder")};
    for (int c = 0; c < captions.size(); ++c)
        s.text(1, c + 1, captions.at(c));
    s.bold(1, 1, 1, 7);
    // The template for a full chart format. The arguments are given in the order type, legend,
    // number format, footnote and fill colour, though the legend's place comes before the type's
    // in the text. Passing all five in one arg call fills the places in a single pass, so a
    // percent sign inside an argument is not mistaken for a place to fill.
    const QString full = QStringLiteral(
        "\t<chartformat>\r\n\t\t<titlevisible><![CDATA[true]]></titlevisible>\r\n"
        "\t\t<titlelocation><![CDATA[1]]></titlelocation>\r\n\t\t<legendvisible><![CDATA[%2]]></legendvisible>\r\n"
        "\t\t<legendlocation><![CDATA[4]]></legendlocation>\r\n\t\t<type><![CDATA[%1]]></type>\r\n"
        "\t\t<dimensions><![CDATA[2]]></dimensions>\r\n\t\t<style><![CDATA[1]]></style>\r\n"
        "\t\t<yformat><![CDATA[%3]]></yformat>\r\n\t\t<typerows><![CDATA[true]]></typerows>\r\n"
        "\t\t<footnote><![CDATA[%4]]></footnote>\r\n\t\t<footnotevisible><![CDATA[false]]></footnotevisible>\r\n"
        "\t\t<footnotelocation><![CDATA[6]]></footnotelocation>\r\n\t\t<backdrop><![CDATA[0]]></backdrop>\r\n"
        "\t\t<backdropcolor><![CDATA[50331647]]></backdropcolor>\r\n\t\t<frame><![CDATA[0]]></frame>\r\n"
        "\t\t<framewidth><![CDATA[1]]></framewidth>\r\n\t\t<framecolor><![CDATA[33554432]]></framecolor>\r\n"
        "\t\t<seriesformats><seriesformat><fillcolor>%5</fillcolor></seriesformat></seriesformats>\r\n"
        "\t</chartformat>");
    // Each chart names the sheet it belongs to and a range defined elsewhere. The ids begin with 3
    // where the table ids begin with 2, so a chart and a table can end in the same digits without
    // clashing, as the monthly sales chart and the sales forecast do.
    const struct
    {
        QString title, sheet, id, range, format;
    } charts[] = {
        // The four charts of the plan's outline, under the plan's chart ids. An empty format gets the blank one.
        {QStringLiteral("Highlights"),
         QStringLiteral("Profit and Loss"),
         QStringLiteral("30000000000000000000000000000100"),
         QStringLiteral("chart_highlights"),
         full.arg(QStringLiteral("clusteredbar"),
                  QStringLiteral("true"),
                  QStringLiteral("$#,##0_);[Red]($#,##0)"),
                  QStringLiteral("The plan's three years at a glance"),
                  QStringLiteral("11562798"))},
        {QStringLiteral("Market Analysis"),
         QStringLiteral("Sales Forecast"),
         QStringLiteral("30000000000000000000000000000200"),
         QStringLiteral("chart_market"),
         full.arg(QStringLiteral("pie"),
                  QStringLiteral("true"),
                  QStringLiteral("#,##0"),
                  QStringLiteral("Potential customers in the first year"),
                  QStringLiteral("3381166"))},
        {QStringLiteral("Sales Monthly"),
         QStringLiteral("Sales Forecast"),
         QStringLiteral("30000000000000000000000000000400"),
         QStringLiteral("chart_sales_monthly"),
         QString()},
        {QStringLiteral("Cash"),
         QStringLiteral("Cash Flow"),
         QStringLiteral("30000000000000000000000000001100"),
         QStringLiteral("chart_cash_monthly"),
         full.arg(QStringLiteral("clusteredbar"),
                  QStringLiteral("false"),
                  QStringLiteral("$#,##0_);[Red]($#,##0)"),
                  QStringLiteral("Closing balance of each month"),
                  QStringLiteral("4626992"))},
        // Charts the outline does not hold yet. A format of an older release: upgraded when read.
        {QStringLiteral("Net Profit by Month"),
         QStringLiteral("Profit and Loss"),
         QStringLiteral("30000000000000000000000000000500"),
         QStringLiteral("chart_profit_monthly"),
         QStringLiteral(
             "<chartformat><legend>false</legend><type>line</type><dimensions>2</dimensions></chartformat>")},
        {QStringLiteral("Break-even Analysis"),
         QStringLiteral("Break-even"),
         QStringLiteral("30000000000000000000000000000600"),
         QStringLiteral("chart_breakeven_values"),
         full.arg(QStringLiteral("line"),
                  QStringLiteral("false"),
                  QStringLiteral("$#,##0_);[Red]($#,##0)"),
                  QStringLiteral("Profit at each monthly sales level"),
                  QStringLiteral("255"))},
        {QStringLiteral("Milestones"),
         QStringLiteral("Milestones"),
         QStringLiteral("30000000000000000000000000000700"),
         QStringLiteral("chart_milestones"),
         full.arg(QStringLiteral("gantt"),
                  QStringLiteral("true"),
                  QStringLiteral("m/d/yyyy"),
                  QStringLiteral("Dates follow the plan's starting month"),
                  QStringLiteral("16711680"))},
    };
    int row = 2;
    for (const auto& chart : charts) {
        s.text(row, 1, chart.title);
        s.text(row, 2, chart.sheet);
        s.text(row, 3, chart.id);
        s.text(row, 5, chart.range);
        // Sales Monthly is the one chart without a format, and its cell is left unwritten instead
        // of being given empty text.
        if (!chart.format.isEmpty())
            s.text(row, 6, chart.format);
        ++row;
    }
}

// The plan review's checks read the first year's months of these rows by name.
void writeReviewNames(Book& book)
{
    // Builds an absolute reference to one row, from the first month's column to the last. The
    // first arg call fills both columns and the second puts the row into both remaining places, so
    // row 14 with months in C to N gives $C$14:$N$14 on the sheet. The sheet's name is joined on
    // after the places are filled, so nothing in it can be taken for one.
    const auto months = [](const QString& sheet, int row) -> QString {
        return quoted(sheet) + QStringLiteral("!$%1$%3:$%2$%3").arg(col(kFirstMonth), col(kLastMonth)).arg(row);
    };
    // The two sales rows are given as plain numbers, while net profit and cash balance use shared
    // constants. If rows are added above 14 or 23 on the forecast, these numbers must be changed
    // by hand, or the names will point at other figures without any error.
    name(book, QStringLiteral("Sales"), months(QStringLiteral("Sales Forecast"), 14));
    name(book, QStringLiteral("GrossMarginPercent"), months(QStringLiteral("Sales Forecast"), 23));
    name(book, QStringLiteral("NetProfit"), months(QStringLiteral("Profit and Loss"), kNetProfit));
    name(book, QStringLiteral("CashBalance"), months(QStringLiteral("Cash Flow"), kCashBalance));
}

} // namespace seedbook::detail
