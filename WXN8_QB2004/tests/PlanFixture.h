/*
 * Builds the XML of a small plan as one string, from the inside out: cells become rows, rows
 * become blocks, blocks become tables, and the tables are joined under one root element. The
 * formulas are plain text that refers to sheet positions, so they must agree with the start row
 * and the cell order of the block they stand in.
 */
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// A plan whose sales forecast, personnel and expense tables (and their second-year tables) hold the blocks the
// accounting exchange writes, as a new plan of an edition with those tables starts.
inline QString accountingPlanXml()
{
    // Pads each row to 33 cells and drops cells beyond that. {"Other", "480"} gives two filled
    // cells and 31 of "*null*", while an empty string stays an empty cell. Escaping lets a cell
    // hold characters that XML reserves.
    auto row = [](const QStringList& cells) -> QString {
        QString text = "<r>";
        for (int i = 0; i < 33; ++i)
            text += "<c>" + (i < cells.size() ? cells.at(i) : QString("*null*")).toHtmlEscaped() + "</c>";
        return text + "</r>";
    };
    // The first row lies on sheet row `start` and the first cell in column A. In a block starting
    // at 6 the total is on row 7, and "=SUM(C6:C6)" adds the third cell of the row above it.
    auto block = [&](const QString& id, int start, const QList<QStringList>& rows) -> QString {
        QString text = QString("<block id=\"%1\" startrow=\"%2\" startcol=\"1\">").arg(id).arg(start);
        for (const QStringList& cells : rows)
            text += row(cells);
        return text + "</block>";
    };
    // The title and the blocks go in unescaped: the blocks are already markup, so the title must
    // hold no reserved characters.
    auto table = [](const QString& id, const QString& title, const QString& blocks) -> QString {
        return "<tableitem id=\"" + id + "\"><title>" + title + "</title><tableblocks>" + blocks
               + "</tableblocks></tableitem>";
    };
    const QStringList month = {"Other sales", "0.05", "100", "100", "100"};
    QString tables;
    // Amounts start in the third cell of a planned row but in the second cell of an actual row,
    // hence totals over column C in one and column B in the other.
    tables += table("20000000000000000000000000000400", "Sales Forecast",
                    block("db_sales_values_sales", 6, {month, {"Total Sales", "", "=SUM(C6:C6)"}})
                        + block("db_sales_values_sales_actual", 40, {{"Other sales", "90"}, {"Total Sales", "=SUM(B40:B40)"}})
                        + block("db_sales_values_costs", 20, {{"Other costs", "0.05", "40"}, {"Total Costs", "", "=SUM(C20:C20)"}})
                        + block("db_sales_values_costs_actual", 60, {{"Other costs", "30"}, {"Total Costs"}}));
    tables += table("21000000000000000000000000000400", "Sales Forecast Year 2",
                    block("db_sales_values_annual_growth", 6, {{"Other sales", "0.1"}, {"Total Sales"}})
                        + block("db_sales_values_sales_annual_growth", 12, {{"Other sales", "0.1"}, {"Total Sales"}})
                        + block("db_sales_values_costs_annual_growth", 20, {{"Other costs", "0.1"}, {"Total Costs"}}));
    tables += table("20000000000000000000000000000500", "Personnel Plan",
                    block("db_personnel_medium", 5, {{"Other", "0.03", "500"}, {"Total Payroll", "", "=SUM(C5:C5)"}})
                        + block("db_personnel_medium_actual", 30, {{"Other", "480"}, {"Total Payroll"}}));
    // This block has the same id and start row as the one in the first-year table, so a block id
    // identifies a block just within its table.
    tables += table("21000000000000000000000000000500", "Personnel Plan Year 2",
                    block("db_personnel_medium_actual", 30, {{"Other", "480"}, {"Total Payroll"}}));
    // The planned rows fall on sheet rows 8, 9 and 10. Another expense before the total would move
    // the total down and need a wider sum range.
    tables += table("20000000000000000000000000000600", "Expenses",
                    block("db_income_range_cat3", 8,
                          {{"Depreciation", "0.02", "0"}, {"Total Expenses", "", "=SUM(C8:C8)"}, {"Expense check", "", "0"}})
                        + block("db_income_range_cat3_actual", 50, {{"Depreciation", "0"}, {"Total Expenses"}, {"Check"}}));
    tables += table("21000000000000000000000000000600", "Expenses Year 2",
                    block("db_income_range_cat3_actual", 50, {{"Depreciation", "0"}, {"Total Expenses"}, {"Check"}}));
    return "<plandata ver=\"8.00.00\" product=\"VZT\"><tables>" + tables + "</tables></plandata>";
}
