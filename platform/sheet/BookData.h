#pragma once

#include "platform/sheet/Area.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/Formula.h"
#include "platform/sheet/Value.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace platform::sheet {

/** One stored cell: its value (the cached result for a formula), formula and format. */
struct Cell
{
    Value value;
    std::unique_ptr<Formula> formula;
    qint32 sheet = -1;
    qint32 row = 0;
    qint32 col = 0;
    qint32 format = 0;
    qint32 group = -1;  // position of the cell's evaluation group in the cached order
    quint32 stamp = 0;  // visit mark of the last dirty walk
    bool used = false;
};

/** A worksheet: column-wise cell index plus row and column attributes. */
struct Sheet
{
    int id = 0;
    QString name;
    // columns[col - 1][row - 1] holds the cell id + 1, 0 for none.
    std::vector<std::vector<qint32>> columns;
    std::map<int, int> rowHeights;
    std::map<int, int> columnWidths;
    std::set<int> hiddenRows;
    std::set<int> hiddenColumns;
    quint8 visibility = 0;  // a Book::SheetVisibility
    bool isProtected = false;
    std::vector<Area> printArea;  // areas of this sheet; empty for none

    int cellId(int row, int col) const
    {
        if (col < 1 || col > int(columns.size()))
            return -1;
        const auto& column = columns[col - 1];
        if (row < 1 || row > int(column.size()))
            return -1;
        return column[row - 1] - 1;
    }
};

/** A defined name: book-wide, matched without regard to letter case. */
struct NameEntry
{
    QString text;
    bool defined = false;
    std::vector<Area> areas; // empty for a name whose cells were all deleted (#REF!)
};

/** The shared state of a book; views and the book object work on it. */
class BookData : public FormulaContext
{
public:
    BookData();
    ~BookData() override;

    // FormulaContext
    int sheetIdByName(QStringView name) const override;
    QString sheetNameById(int id) const override;
    int nameId(QStringView name) override;
    QString nameText(int id) const override;

    Sheet* sheetById(int id) const { return id >= 0 && id < int(sheetsById.size()) ? sheetsById[id] : nullptr; }
    const Value& valueAt(int sheet, int row, int col) const
    {
        static const Value empty;
        const Sheet* s = sheetById(sheet);
        if (!s)
            return empty;
        const int id = s->cellId(row, col);
        return id >= 0 ? cells[id].value : empty;
    }
    int findName(QStringView name) const;

    /** The cell at a position, created when missing. */
    Cell& cellAt(Sheet& sheet, int row, int col);
    void removeCell(Sheet& sheet, int row, int col);
    void markChanged(int cellId);
    void invalidateGraph();

    std::vector<std::unique_ptr<Sheet>> sheets; // in tab order
    std::vector<Sheet*> sheetsById;
    std::vector<Cell> cells;
    std::vector<qint32> freeCells;
    std::vector<NameEntry> names;      // by name id
    QHash<QString, int> nameIdsByKey;  // upper-case text -> id
    std::vector<int> nameOrder;        // defined names, oldest first
    std::vector<CellFormat> formats;   // formats[0] is the default
    QHash<CellFormat, int> formatIds;

    // Recalculation state.
    bool graphValid = false;
    bool fullPassPending = false;       // the next recalculation recomputes every formula
    std::vector<qint32> changed;        // cells written since the last recalculation
    std::vector<qint32> dependentStart; // CSR of dependents by node: cells first, then pieces of large areas
    std::vector<qint32> dependents;
    qint32 graphCells = 0;              // cells when the graph was built; later nodes are pieces
    std::vector<qint32> order;          // formula cells in evaluation order
    struct Group
    {
        qint32 first;
        qint32 count;
        bool cyclic;
        bool unresolved; // a cycle that the last evaluation left at 0: no iteration, or one that did not settle
    };
    std::vector<Group> groups;
    std::vector<qint32> volatileCells;
    std::vector<qint32> dynamicCells; // read references found at run time
    qint32 unresolvedGroups = 0;
    qint32 cycleCell = -1; // the first cell of the first unresolved cycle, -1 for none
    quint32 stamp = 0;

    bool iteration = true;
    int maxIterations = 100;
    double maxChange = 0.001;
    bool modified = false;
    QString defaultFontName = QStringLiteral("Arial");
    double defaultFontSize = 10.0;
    std::function<QDateTime()> clock;
    int nextSheetId = 0;
};

} // namespace platform::sheet
