#include "platform/sheet/Recalc.h"

#include "platform/sheet/BookData.h"
#include "platform/sheet/Evaluator.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace platform::sheet {

namespace {

// An area of more cells than this is kept whole in the graph rather than as one edge per cell.
constexpr qint64 kRangeNodeCells = 64;

// Dependency edges, precedent first. Cells are nodes 0..cells-1. A large area is cut, column by column, into the
// pieces of a segment tree over that column's rows; each piece used is a node of its own after the cells, and a
// cell reaches the pieces holding it through a chain of nearest pieces above it. Memory so grows with the
// formulas and the used cells, never with cells times formulas.
class GraphBuilder
{
public:
    explicit GraphBuilder(const BookData& book) : m_book(book), m_cells(int(book.cells.size())) {}

    void addArea(const Area& area, int ownSheet, int dependent)
    {
        if (!area.isValid())
            return;
        const int sheetId = area.sheet < 0 ? ownSheet : area.sheet;
        const Sheet* sheet = m_book.sheetById(sheetId);
        if (!sheet)
            return;
        const int lastCol = qMin(area.col2, int(sheet->columns.size()));
        const qint64 span = qint64(qMax(0, lastCol - area.col1 + 1)) * qMax(0, area.row2 - area.row1 + 1);
        for (int c = area.col1; c <= lastCol; ++c) {
            const auto& column = sheet->columns[c - 1];
            const int lastRow = qMin(area.row2, int(column.size()));
            if (lastRow < area.row1)
                continue;
            if (span <= kRangeNodeCells) {
                for (int r = area.row1; r <= lastRow; ++r) {
                    if (column[r - 1] != 0)
                        edges.emplace_back(column[r - 1] - 1, dependent);
                }
                continue;
            }
            const qint64 size = treeSize(int(column.size()));
            m_columns.insert(columnKey(sheetId, c), size);
            // The pieces covering rows row1..lastRow, bottom-up.
            for (qint64 lo = size + area.row1 - 1, hi = size + lastRow; lo < hi; lo >>= 1, hi >>= 1) {
                if (lo & 1)
                    edges.emplace_back(piece(sheetId, c, lo++), dependent);
                if (hi & 1)
                    edges.emplace_back(piece(sheetId, c, --hi), dependent);
            }
        }
    }

    /** Links every used cell and piece to the nearest piece above it; returns the count of nodes. */
    int finish()
    {
        for (auto it = m_pieces.cbegin(); it != m_pieces.cend(); ++it) {
            const quint64 key = it.key();
            if (const qint32 above = nearest(key & ~kHeapMask, (key & kHeapMask) >> 1); above >= 0)
                edges.emplace_back(it.value(), above);
        }
        for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
            const Sheet* sheet = m_book.sheetById(int(it.key() >> kColumnBits));
            const int col = int(it.key() & ((1 << kColumnBits) - 1));
            const auto& column = sheet->columns[col - 1];
            const quint64 base = it.key() << kHeapBits;
            for (int r = 1; r <= int(column.size()); ++r) {
                if (column[r - 1] == 0)
                    continue;
                if (const qint32 above = nearest(base, it.value() + r - 1); above >= 0)
                    edges.emplace_back(column[r - 1] - 1, above);
            }
        }
        return m_cells + int(m_pieces.size());
    }

    std::vector<std::pair<qint32, qint32>> edges;

private:
    static constexpr int kColumnBits = 9;
    static constexpr int kHeapBits = 18;
    static constexpr quint64 kHeapMask = (quint64(1) << kHeapBits) - 1;
    static_assert(kMaxColumn < (1 << kColumnBits) && 2 * kMaxRow <= (1 << kHeapBits));

    static quint64 columnKey(int sheet, int col) { return quint64(sheet) << kColumnBits | quint64(col); }
    static qint64 treeSize(int rows)
    {
        qint64 size = 1;
        while (size < rows)
            size <<= 1;
        return size;
    }

    qint32 piece(int sheet, int col, qint64 heap)
    {
        const quint64 key = columnKey(sheet, col) << kHeapBits | quint64(heap);
        auto it = m_pieces.find(key);
        if (it == m_pieces.end())
            it = m_pieces.insert(key, m_cells + qint32(m_pieces.size()));
        return it.value();
    }

    // The node of the lowest piece at or above `heap` in the column of `base`, or -1.
    qint32 nearest(quint64 base, qint64 heap) const
    {
        for (; heap >= 1; heap >>= 1) {
            const auto it = m_pieces.constFind(base | quint64(heap));
            if (it != m_pieces.cend())
                return it.value();
        }
        return -1;
    }

    const BookData& m_book;
    const int m_cells;
    QHash<quint64, qint32> m_pieces;  // (sheet, column, heap index) -> node
    QHash<quint64, qint64> m_columns; // (sheet, column) -> leaves of its tree
};

void buildGraph(BookData& book)
{
    const int cellCount = int(book.cells.size());
    GraphBuilder graph(book);
    auto& edges = graph.edges;
    edges.reserve(book.dependents.size() + size_t(cellCount));
    book.volatileCells.clear();
    book.dynamicCells.clear();
    for (int id = 0; id < cellCount; ++id) {
        const Cell& cell = book.cells[id];
        if (!cell.used || !cell.formula)
            continue;
        for (const Area& area : cell.formula->areas())
            graph.addArea(area, cell.sheet, id);
        if (cell.formula->usesNames()) {
            for (int nameId : cell.formula->nameIds()) {
                for (const Area& area : book.names[nameId].areas)
                    graph.addArea(area, cell.sheet, id);
            }
        }
        if (cell.formula->isVolatile())
            book.volatileCells.push_back(id);
        if (cell.formula->hasDynamicReferences())
            book.dynamicCells.push_back(id);
    }
    const int n = graph.finish();
    book.graphCells = cellCount;
    book.dependentStart.assign(n + 1, 0);
    for (const auto& e : edges)
        ++book.dependentStart[e.first + 1];
    for (int i = 0; i < n; ++i)
        book.dependentStart[i + 1] += book.dependentStart[i];
    book.dependents.assign(edges.size(), 0);
    std::vector<qint32> fill(book.dependentStart.begin(), book.dependentStart.end() - 1);
    for (const auto& e : edges)
        book.dependents[fill[e.first]++] = e.second;
    edges = {};

    // Tarjan's strongly connected components; a component is emitted after all of its dependents.
    std::vector<qint32> index(n, -1);
    std::vector<qint32> low(n, 0);
    std::vector<char> onStack(n, 0);
    std::vector<qint32> stack;
    std::vector<std::pair<qint32, qint32>> calls;
    std::vector<qint32> emitted;
    emitted.reserve(n);
    std::vector<BookData::Group> reversed;
    reversed.reserve(n);
    int counter = 0;
    const auto& start = book.dependentStart;
    const auto& deps = book.dependents;
    for (int s = 0; s < cellCount; ++s) {
        const Cell& root = book.cells[s];
        if (!root.used || !root.formula || index[s] >= 0)
            continue;
        index[s] = low[s] = counter++;
        stack.push_back(s);
        onStack[s] = 1;
        calls.emplace_back(s, start[s]);
        while (!calls.empty()) {
            auto& [v, edge] = calls.back();
            if (edge < start[v + 1]) {
                const int w = deps[edge++];
                if (index[w] < 0) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    calls.emplace_back(w, start[w]);
                } else if (onStack[w]) {
                    low[v] = qMin(low[v], index[w]);
                }
                continue;
            }
            const int done = v;
            if (low[done] == index[done]) {
                const int first = int(emitted.size());
                int w = -1;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    emitted.push_back(w);
                } while (w != done);
                const int count = int(emitted.size()) - first;
                bool cyclic = count > 1;
                if (!cyclic) {
                    for (int e = start[done]; e < start[done + 1]; ++e)
                        cyclic = cyclic || deps[e] == done;
                }
                reversed.push_back({first, count, cyclic, false});
            }
            calls.pop_back();
            if (!calls.empty())
                low[calls.back().first] = qMin(low[calls.back().first], low[done]);
        }
    }
    book.order.clear();
    book.order.reserve(emitted.size());
    book.groups.clear();
    book.unresolvedGroups = 0;
    book.cycleCell = -1;
    book.groups.reserve(reversed.size());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        BookData::Group g{int(book.order.size()), 0, it->cyclic, false};
        // Inside a cycle, evaluate in the order the cells were first reached; pieces of areas are no cells.
        for (int k = it->first + it->count - 1; k >= it->first; --k) {
            if (emitted[k] >= cellCount)
                continue;
            book.cells[emitted[k]].group = int(book.groups.size());
            book.order.push_back(emitted[k]);
            ++g.count;
        }
        if (g.count > 0)
            book.groups.push_back(g);
    }
    book.graphValid = true;
}

void setUnresolved(BookData& book, BookData::Group& group, bool unresolved)
{
    if (group.unresolved == unresolved)
        return;
    group.unresolved = unresolved;
    book.unresolvedGroups += unresolved ? 1 : -1;
}

void evaluateGroup(BookData& book, Evaluator& evaluator, int groupIndex)
{
    BookData::Group& group = book.groups[groupIndex];
    auto evalCell = [&](int id) {
        Cell& cell = book.cells[id];
        Value v = evaluator.evaluate(*cell.formula, cell.sheet, cell.row, cell.col);
        double delta = 0;
        if (v.isNumber() && cell.value.isNumber())
            delta = std::fabs(v.number() - cell.value.number());
        else if (!(v == cell.value))
            delta = INFINITY;
        cell.value = std::move(v);
        return delta;
    };
    if (!group.cyclic) {
        evalCell(book.order[group.first]);
        return;
    }
    bool settled = false;
    if (book.iteration) {
        // An error is no starting point: kept, it would feed itself round the cycle and count as settled for
        // good. One that the cycle's inputs still cause comes back in the first pass.
        for (int k = 0; k < group.count; ++k) {
            Cell& cell = book.cells[book.order[group.first + k]];
            if (cell.value.isError())
                cell.value = Value::fromNumber(0);
        }
        const int passes = qMax(1, book.maxIterations);
        for (int pass = 0; pass < passes && !settled; ++pass) {
            double maxDelta = 0;
            for (int k = 0; k < group.count; ++k)
                maxDelta = std::max(maxDelta, evalCell(book.order[group.first + k]));
            settled = maxDelta <= book.maxChange;
        }
    }
    // A cycle without iteration, or one that iteration does not settle, is left unresolved: its cells hold 0, so
    // that every recalculation gives the same values and never carries a diverging cycle further.
    if (!settled) {
        for (int k = 0; k < group.count; ++k)
            book.cells[book.order[group.first + k]].value = Value::fromNumber(0);
    }
    setUnresolved(book, group, !settled);
}

// Names the first cell of the first unresolved cycle; the groups are looked through only while there is one.
void updateCycleCell(BookData& book)
{
    book.cycleCell = -1;
    if (book.unresolvedGroups == 0)
        return;
    for (const auto& group : book.groups) {
        if (group.unresolved) {
            book.cycleCell = book.order[group.first];
            return;
        }
    }
}

} // namespace

namespace {

// Recomputes the given cells and everything that depends on them, in dependency order.
void recalculateFrom(BookData& book, Evaluator& evaluator, const std::vector<qint32>& pending)
{
    if (pending.empty())
        return;
    const quint32 stamp = ++book.stamp;
    std::vector<qint32> groupsToRun;
    std::vector<qint32> queue;
    std::vector<char> pieceSeen(book.dependentStart.size() - 1 - size_t(book.graphCells), 0);
    auto visit = [&](int id) {
        if (id >= book.graphCells) {
            if (!pieceSeen[size_t(id - book.graphCells)]) {
                pieceSeen[size_t(id - book.graphCells)] = 1;
                queue.push_back(id);
            }
            return;
        }
        Cell& cell = book.cells[id];
        if (cell.stamp == stamp)
            return;
        cell.stamp = stamp;
        queue.push_back(id);
        if (cell.formula && cell.group >= 0)
            groupsToRun.push_back(cell.group);
    };
    for (int id : pending) {
        if (id < book.graphCells && book.cells[id].used)
            visit(id);
    }
    for (size_t i = 0; i < queue.size(); ++i) {
        const int id = queue[i];
        for (int e = book.dependentStart[id]; e < book.dependentStart[id + 1]; ++e)
            visit(book.dependents[e]);
    }
    std::sort(groupsToRun.begin(), groupsToRun.end());
    groupsToRun.erase(std::unique(groupsToRun.begin(), groupsToRun.end()), groupsToRun.end());
    for (int g : groupsToRun)
        evaluateGroup(book, evaluator, g);
}

} // namespace

namespace {

// Every group once, in dependency order.
void evaluateAll(BookData& book, Evaluator& evaluator)
{
    // The order jumps about the cells and their formulas: fetch those a few steps ahead into the cache, the cell
    // first, its formula once the cell is there.
    constexpr int kCellAhead = 16;
    constexpr int kFormulaAhead = 8;
    const int count = int(book.order.size());
    for (int g = 0; g < int(book.groups.size()); ++g) {
        const int k = book.groups[g].first;
        if (k + kCellAhead < count) {
            const char* cell = reinterpret_cast<const char*>(&book.cells[book.order[k + kCellAhead]]);
            __builtin_prefetch(cell);
            __builtin_prefetch(cell + sizeof(Cell) - 1);
        }
        if (k + kFormulaAhead < count) {
            if (const Formula* formula = book.cells[book.order[k + kFormulaAhead]].formula.get()) {
                __builtin_prefetch(formula);
                __builtin_prefetch(reinterpret_cast<const char*>(formula) + 64);
            }
        }
        evaluateGroup(book, evaluator, g);
    }
    book.changed.clear();
    book.fullPassPending = false;
}

} // namespace

void buildDependencies(BookData& book)
{
    if (book.graphValid)
        return;
    buildGraph(book);
    book.fullPassPending = true;
}

void recalculateAll(BookData& book)
{
    // The graph is kept while it is valid: every edit that changes what a formula reads invalidates it.
    book.fullPassPending = true;
    recalculate(book);
}

void recalculate(BookData& book)
{
    Evaluator evaluator(book);
    if (!book.graphValid) {
        buildGraph(book);
        evaluateAll(book, evaluator);
    } else if (book.fullPassPending) {
        evaluateAll(book, evaluator);
    } else {
        std::vector<qint32> pending = std::move(book.changed);
        book.changed.clear();
        pending.insert(pending.end(), book.volatileCells.begin(), book.volatileCells.end());
        recalculateFrom(book, evaluator, pending);
    }
    // References found at run time are not in the graph: pass over such cells once more, now that
    // what they read is up to date.
    recalculateFrom(book, evaluator, book.dynamicCells);
    updateCycleCell(book);
}

} // namespace platform::sheet
