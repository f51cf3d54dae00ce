#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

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

/**
 * A row of a block of months of a table: the block's id, the row's name ("" for none) and the row, whose cells
 * `first` to `first + 11` hold the first year's twelve months (the sheet's columns C to N).
 */
struct MonthRow
{
    QString block;
    QString name;
    platform::xml::XmlNode row;
    int first = 0;
};

/**
 * The rows that hold the twelve months in the model's blocks of `tableBlocks`: those named in `blocks` (any letter
 * case), or every one when it is empty. A row's name stands in column A, or what its formula there gave when the
 * table was saved; the rows of actual months, from column B, have none.
 */
QList<MonthRow> monthRows(const platform::xml::XmlNode& tableBlocks, const QStringList& blocks = {});

/**
 * Tells a figure an import wrote from one typed: the table's id, the block's, the row's name, the month (0 to 11,
 * among the twelve before the move) and the cell's text; true for what an import wrote.
 */
using ImportedFigure = std::function<bool(
    const QString& table, const QString& block, const QString& row, int month, const QString& figure)>;

/**
 * A figure typed into a month that a move took out of the months: a number, neither an import's growth formula nor
 * what an import wrote there.
 */
struct FigureLeft
{
    QString row;
    int month = 0; // 0 to 11: its column among the twelve months before the move
    QString figure;
    QString block;
};

/** What `monthsMoved` did besides the text. */
struct MonthsNotes
{
    QStringList rowsLeft;        // once each, the rows whose figures other than 0 fell outside the twelve months
    QList<FigureLeft> typedLeft; // of those figures, the ones typed as numbers
    QStringList importedLeft;    // once each, the rows that lost figures an import wrote
    bool filled = false;         // a month that came in took its neighbour's figure other than 0
    QStringList oneOffs; // once each, the rows whose figure that came in is not that of the month beside its own
};

/**
 * A table of a plan whose first month moves `months` later (earlier when below 0): in each of its blocks whose rows
 * hold the first year's twelve months (the sheet's columns C to N), each row's figures move with their months. A row
 * holding in its months a formula that reads other months (such as a total) stays as it is; an import's growth
 * formulas, which read only the row's rate, move with their months. The months that come in read 0, or with `fill`
 * take the inputs of the month next to them, as Edit, Fill gives them: those that come in after the months held
 * take the last month held, those before them the first; months of actual figures, and the blocks named in
 * `unfilled`, are never filled. A figure so copied that the month beside its own does not hold may be its month's
 * alone (a one-off), and its row is named in the notes. Only the blocks named in `blocks` (any letter case) move, or
 * every block of months when it is empty. `imported` tells the figures an import wrote, which are not typed ones, from
 * the others. Answers "" when the text does not load or no figure moved.
 */
QString monthsMoved(const QString& tableItem,
                    int months,
                    MonthsNotes* notes = nullptr,
                    const QStringList& blocks = {},
                    bool fill = false,
                    const ImportedFigure& imported = {},
                    const QStringList& unfilled = {});

} // namespace TableEdits

} // namespace WXN8_AcctgTables
