#pragma once

#include <QtCore/QString>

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
 * A table of a plan whose first month moves `months` later (earlier when below 0): in each of its blocks whose rows
 * hold the first year's twelve months (the sheet's columns C to N), each row's figures move with their months, and
 * the months nothing was typed for read 0. A row holding in its months a formula that reads other months (such as
 * a total) stays as it is; an import's growth formulas, which read only the row's rate, move with their months.
 * `left` gets, once each, the names of the rows whose figures other than 0 fell outside the twelve months. Only the
 * blocks named in `blocks` (any letter case) move, or every block of months when it is empty. Answers "" when the
 * text does not load or no figure moved.
 */
QString monthsMoved(const QString& tableItem, int months, QStringList* left = nullptr, const QStringList& blocks = {});

} // namespace TableEdits

} // namespace WXN8_AcctgTables
