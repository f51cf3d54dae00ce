#pragma once

#include "WXN8_AcctgTables/TableEdits.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_AcctgTables {

class ImportedFigures;
class PlanTables;

/** A plan's first month: the month (1 to 12) and its year. */
struct PlanStart
{
    int month = 1;
    int year = 0;

    int monthsTo(const PlanStart& later) const { return (later.year - year) * 12 + later.month - month; }
    /** The month `months` months later (earlier when below 0). */
    PlanStart plus(int months) const
    {
        const int index = year * 12 + month - 1 + months;
        return {index % 12 + 1, index / 12};
    }
};

/** What moving a plan's start did to the figures of its tables. */
struct StartMoved
{
    PlanStart from;
    PlanStart to;
    QStringList before;                      // the table item texts changed, as they were, to put back
    QStringList rowsLeft;                    // rows whose figures fell outside the first year's months
    QList<TableEdits::FigureLeft> typedLeft; // of those figures, the ones typed as numbers
    QStringList importedLeft;                // once each, the rows that lost figures an import wrote
    QStringList pastYearsLeft;               // the years whose Past Performance figures left the table
    bool filled = false;                     // months that came in took the figures of the month next to them
    QStringList oneOffs; // the rows whose figure copied into the months that came in may be its month's alone
};

/** The months that come into the plan's first year when its start moves, and the month whose inputs they take. */
struct MonthsIn
{
    PlanStart first;  // the first of them
    int count = 0;    // none when the start stays
    PlanStart source; // the month held before the move, next to them
};

MonthsIn monthsIn(const PlanStart& from, const PlanStart& to);

/**
 * Moves the figures of the plan's tables with its start, from `from` to `to`, wherever the start moves (Plan Setup,
 * an import): the first year's months of every table with their months (`TableEdits::monthsMoved`), and the Past
 * Performance years, whose labels follow the plan's first year, with their years (`TableEdits::pastYearsMoved`). The
 * months that come in take the inputs of the month next to them, but in `booksBlocks`, the blocks whose months an
 * import's books fill. What `imported` holds counts as an import's, not as typed. Each table changed is handed back
 * to the plan with a new save id, so that the workbook reads it again. Nothing changes when the start stays.
 */
StartMoved moveWithStart(PlanTables& plan,
                         const PlanStart& from,
                         const PlanStart& to,
                         const ImportedFigures* imported = nullptr,
                         const QStringList& booksBlocks = {});

/** A figure of a table as a message shows it: grouped by thousands ("4,444"), or as it stands when it is no number. */
QString figureShown(const QString& figure);

/** Puts the tables `before` (item texts) back into the plan; of two texts of one table, the first. */
void putBack(PlanTables& plan, const QStringList& before);

} // namespace WXN8_AcctgTables
