#include "platform/sheet/Recalc.h"

#include "platform/sheet/BookData.h"
#include "platform/sheet/Evaluator.h"

#include <algorithm>
#include <cmath>

namespace platform::sheet {

namespace {

template <typename F>
void forCellsIn(const BookData& book, const Area& area, int ownSheet, F&& f)
{
    if (!area.isValid())
        return;
    const Sheet* sheet = book.sheetById(area.sheet < 0 ? ownSheet : area.sheet);
    if (!sheet)
        return;
    const int lastCol = qMin(area.col2, int(sheet->columns.size()));
    for (int c = area.col1; c <= lastCol; ++c) {
        const auto& column = sheet->columns[c - 1];
        const int lastRow = qMin(area.row2, int(column.size()));
        for (int r = area.row1; r <= lastRow; ++r) {
            if (column[r - 1] != 0)
                f(column[r - 1] - 1);
        }
    }
}

void buildGraph(BookData& book)
{
    const int n = int(book.cells.size());
    std::vector<std::pair<qint32, qint32>> edges;
    edges.reserve(book.dependents.size() + size_t(n));
    book.volatileCells.clear();
    book.dynamicCells.clear();
    for (int id = 0; id < n; ++id) {
        const Cell& cell = book.cells[id];
        if (!cell.used || !cell.formula)
            continue;
        auto add = [&](int precedent) { edges.emplace_back(precedent, id); };
        for (const Area& area : cell.formula->areas())
            forCellsIn(book, area, cell.sheet, add);
        if (cell.formula->usesNames()) {
            for (int nameId : cell.formula->nameIds()) {
                for (const Area& area : book.names[nameId].areas)
                    forCellsIn(book, area, cell.sheet, add);
            }
        }
        if (cell.formula->isVolatile())
            book.volatileCells.push_back(id);
        if (cell.formula->hasDynamicReferences())
            book.dynamicCells.push_back(id);
    }
    book.dependentStart.assign(n + 1, 0);
    for (const auto& e : edges)
        ++book.dependentStart[e.first + 1];
    for (int i = 0; i < n; ++i)
        book.dependentStart[i + 1] += book.dependentStart[i];
    book.dependents.assign(edges.size(), 0);
    std::vector<qint32> fill(book.dependentStart.begin(), book.dependentStart.end() - 1);
    for (const auto& e : edges)
        book.dependents[fill[e.first]++] = e.second;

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
    for (int s = 0; s < n; ++s) {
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
    book.groups.reserve(reversed.size());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        BookData::Group g{int(book.order.size()), it->count, it->cyclic, false};
        // Inside a cycle, evaluate in the order the cells were first reached.
        for (int k = it->first + it->count - 1; k >= it->first; --k) {
            book.cells[emitted[k]].group = int(book.groups.size());
            book.order.push_back(emitted[k]);
        }
        book.groups.push_back(g);
    }
    book.graphValid = true;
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
    if (!book.iteration) {
        // Without iteration a cycle stays unresolved: its cells hold 0 and the book names the first of them.
        for (int k = 0; k < group.count; ++k)
            book.cells[book.order[group.first + k]].value = Value::fromNumber(0);
        if (book.cycleCell < 0)
            book.cycleCell = book.order[group.first];
        return;
    }
    const int passes = qMax(1, book.maxIterations);
    group.unconverged = true;
    for (int pass = 0; pass < passes; ++pass) {
        double maxDelta = 0;
        for (int k = 0; k < group.count; ++k)
            maxDelta = std::max(maxDelta, evalCell(book.order[group.first + k]));
        if (maxDelta <= book.maxChange) {
            group.unconverged = false;
            break;
        }
    }
    book.anyUnconverged = book.anyUnconverged || group.unconverged;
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
    auto visit = [&](int id) {
        Cell& cell = book.cells[id];
        if (cell.stamp == stamp)
            return;
        cell.stamp = stamp;
        queue.push_back(id);
        if (cell.formula && cell.group >= 0)
            groupsToRun.push_back(cell.group);
    };
    for (int id : pending) {
        if (id < int(book.cells.size()) && book.cells[id].used)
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

void recalculateAll(BookData& book)
{
    book.graphValid = false;
    recalculate(book);
}

void recalculate(BookData& book)
{
    Evaluator evaluator(book);
    if (!book.graphValid) {
        buildGraph(book);
        book.anyUnconverged = false;
        book.cycleCell = -1;
        for (int g = 0; g < int(book.groups.size()); ++g)
            evaluateGroup(book, evaluator, g);
        book.changed.clear();
    } else {
        std::vector<qint32> pending = std::move(book.changed);
        book.changed.clear();
        pending.insert(pending.end(), book.volatileCells.begin(), book.volatileCells.end());
        if (book.anyUnconverged) {
            book.anyUnconverged = false;
            for (const auto& group : book.groups) {
                if (group.unconverged)
                    pending.push_back(book.order[group.first]);
            }
        }
        recalculateFrom(book, evaluator, pending);
    }
    // References found at run time are not in the graph: pass over such cells once more, now that
    // what they read is up to date.
    recalculateFrom(book, evaluator, book.dynamicCells);
}

} // namespace platform::sheet
