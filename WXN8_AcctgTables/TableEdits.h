#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_AcctgTables {

/**
 * What an import changes in a plan table's item text before the exchange writes its rows. Each edit answers the
 * item with a new save id, so that the workbook reads it again, or "" when the text does not load.
 */
namespace TableEdits {

/**
 * The sales forecast sold in amounts alone: every number of its products' units, prices and unit costs becomes 0,
 * so that its totals are the amounts of its other rows.
 */
QString withoutUnits(const QString& tableItem);

/**
 * The past performance table of a plan that now starts `years` earlier (later when below 0): each year's figures
 * move `years` columns on, to stay under the label of their own year, and the columns of years nothing was typed
 * for read 0. A row holding a formula in a year's column stays as it is. `dropped` tells whether the columns whose
 * years leave the table held a figure other than 0.
 */
QString pastYearsMoved(const QString& tableItem, int years, bool* dropped = nullptr);

/** A figure typed into a month (a number, not an import's growth formula) that a move took out of the months. */
struct FigureLeft
{
    QString row;
    int month = 0; // 0 to 11: its column among the twelve months before the move
    QString figure;
};

/** What `monthsMoved` did besides the text. */
struct MonthsNotes
{
    QStringList rowsLeft;        // once each, the rows whose figures other than 0 fell outside the twelve months
    QList<FigureLeft> typedLeft; // of those figures, the ones typed as numbers
    bool filled = false;         // a month that came in took its neighbour's figure other than 0
};

/**
 * A table of a plan whose first month moves `months` later (earlier when below 0): in each of its blocks whose rows
 * hold the first year's twelve months (the sheet's columns C to N), each row's figures move with their months. A row
 * holding in its months a formula that reads other months (such as a total) stays as it is; an import's growth
 * formulas, which read only the row's rate, move with their months. The months that come in read 0, or with `fill`
 * take the inputs of the month next to them, as Edit, Fill gives them: those that come in after the months held
 * take the last month held, those before them the first; months of actual figures are never filled. Only the blocks
 * named in `blocks` (any letter case) move, or every block of months when it is empty. Answers "" when the text does
 * not load or no figure moved.
 */
QString monthsMoved(const QString& tableItem,
                    int months,
                    MonthsNotes* notes = nullptr,
                    const QStringList& blocks = {},
                    bool fill = false);

} // namespace TableEdits

} // namespace WXN8_AcctgTables
