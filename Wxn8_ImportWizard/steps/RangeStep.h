#pragma once

#include <utility>

#include "Wxn8_ImportWizard/UserSet.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace platform::sheet {
class Book;
}

namespace Wxn8_ImportWizard {

/** Whether cells of a sheet fit a block of a plan table: the cells, or the message key that refuses them. */
struct RangeFit
{
    QString refusal; // empty when the cells fit
    QString cell;    // the first cell that refused, as "D7"
    QString function; // with "range-unknown-function", the function its formula calls that is unknown
    // With unit counts asked for, each cell that holds none ("D7") and why: "date", "percent", "negative", "fraction".
    QList<std::pair<QString, QString>> notUnits;
    int row1 = 0, col1 = 0, rows = 0, columns = 0;
    // The sheet's rows that go into the block's rows, in order: every row of cells of the block's shape, else the
    // rows of taller cells that hold something, their empty rows left out.
    QList<int> sheetRows;
    // The block's rows (from 1) that the cells give nothing but empty cells.
    QList<int> emptyRows;

    /**
     * Reads a reference such as "C5:N6" or "$C$5:$N$6" (no sheet part) and checks it against a block of `rows` by
     * `columns`: "no-range" when empty, "not-a-range" when no reference, "range-size" when its columns differ or its
     * rows are neither `rows` nor more rows of which exactly `rows` hold something (the empty ones are left out),
     * "range-text" when a cell holds text or an error (`cell` names it), "range-unknown-function" when that error
     * comes from a function the engine does not know (`function` names it), "range-unworked" when an empty cell is one
     * of `unworked` (cells such as "D7" whose formulas the file gives no result for and the book cannot work out),
     * "range-empty" when every cell is empty. With `unitCounts`, "range-units" when a number is no count of units
     * (`notUnits` lists them).
     */
    static RangeFit check(const platform::sheet::Book& book,
                          int sheet,
                          const QString& text,
                          int rows,
                          int columns,
                          bool unitCounts = false,
                          const QStringList& unworked = {});
    /** The numbers of the cells, row by row of `sheetRows`; an empty cell gives 0. Only for cells that fit. */
    QList<QList<double>> values(const platform::sheet::Book& book, int sheet) const;
    /**
     * A first proposal: from the sheet's first number, the block's columns and as many rows as it has among those
     * that hold something, empty rows between them left out; empty when they do not lie inside the used cells.
     */
    static QString propose(const platform::sheet::Book& book, int sheet, int rows, int columns);
};

/**
 * The page on which the user names the cells of the chosen sheet that go into the plan table: the sheet shown as a
 * grid, in which a selection names the cells, and the reference in a text box, stored under UserSetID.
 */
class ShowRange : public QWidget
{
    Q_OBJECT
public:
    explicit ShowRange(QWidget* parent = nullptr);

    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    void setUserSetID(UserSetEnum key) { m_key = key; }
    QLabel* Title() const { return m_title; }
    QLabel* Instruction() const { return m_instruction; }
    QLabel* Caption() const { return m_caption; }
    QLineEdit* Text() const { return m_text; }
    QTableWidget* Grid() const { return m_grid; }
    /** Shows the sheet's used cells (at most 200 rows and 52 columns). */
    void showSheet(const platform::sheet::Book& book, int sheet);

private:
    void selected();
    void highlight(const QString& text);

    std::shared_ptr<UserSet> m_store;
    UserSetEnum m_key = Useless;
    QLabel* m_title;
    QLabel* m_instruction;
    QTableWidget* m_grid;
    QLabel* m_caption;
    QLineEdit* m_text;
    bool m_selecting = false;
};

} // namespace Wxn8_ImportWizard
