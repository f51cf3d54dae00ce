#pragma once

#include "WXN8_AcctgTables/StartMove.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_AcctgTables {

/**
 * What accounting imports wrote as numbers into the months of the rows from the books, figure by figure: each under
 * its table, its block, its row's name and the calendar month it stands for, so that it is known again after the
 * plan's start has moved. A number there that is not what an import wrote was typed. (An import's growth formulas
 * tell themselves apart.)
 */
class ImportedFigures
{
public:
    /** The record as `text()` gives it; a text that does not load records nothing. */
    explicit ImportedFigures(const QString& text = QString());

    QString text() const;
    bool isEmpty() const { return m_figures.isEmpty(); }
    /** Whether `figure`, in row `row` of the block `block` of the table `table` for `month`, is what an import wrote.
     */
    bool wrote(const QString& table,
               const QString& block,
               const QString& row,
               const PlanStart& month,
               const QString& figure) const;
    /**
     * A run on a plan that starts at `start` changed the tables `before` into `after` (item texts, in the same order):
     * the numbers other than 0 that it wrote into the months of the rows of `blocks` (any letter case) are recorded,
     * those an earlier run wrote that still stand there are kept, and every other figure is forgotten.
     */
    void update(const QStringList& before, const QStringList& after, const PlanStart& start, const QStringList& blocks);

private:
    QHash<QString, double> m_figures; // by table, block, row and month
};

} // namespace WXN8_AcctgTables
