/*
 * Times paging through a shown grid and reading cells three ways: from the book, through a view
 * alone, and through a view that a grid shows. Each benchmark builds its own book with
 * filledBook() before the timed loop, so the setup stays out of the measurement. The three reading
 * benchmarks add up the same 100,000 cells per iteration and report items processed, so their
 * rates can be compared directly.
 */
#include "platform/sheet/grid/GridWidget.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <benchmark/benchmark.h>

using namespace platform::sheet;

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 10;

// Values run from 2.5 in the first cell to 15010 in the last. Columns 2 to 4 get a number format,
// column 1 gets bold and a border, and the rest stay plain, so painting meets formatted and
// unformatted cells on one page.
std::shared_ptr<Book> filledBook()
{
    auto book = std::make_shared<Book>();
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col)
            book->setValue(1, row, col, Value::fromNumber(row * 1.5 + col));
    }
    FormatChange money;
    money.setNumberFormat(QStringLiteral("$#,##0.00_);[Red]($#,##0.00)"));
    book->applyFormat(1, {Area::range(1, 2, kRows, 4)}, money);
    FormatChange bold;
    bold.setBold(true);
    bold.setBorder(BorderBottom, BorderStyle::Thin, 0);
    book->applyFormat(1, {Area::range(1, 1, kRows, 1)}, bold);
    return book;
}

// One page down and a full repaint of the grid, as a user paging through a long table sees it.
void ScrollByPages(benchmark::State& state)
{
    auto book = filledBook();
    View view(book);
    view.setFixedRows(1);
    view.setMaxRow(kRows);
    grid::GridWidget widget(&view);
    widget.resize(1000, 700);
    widget.show();
    QPixmap target(widget.viewport()->size());
    QScrollBar* bar = widget.verticalScrollBar();
    for (auto _ : state) {
        // Going back to 0 once another page would pass the maximum keeps the iterations scrolling
        // instead of repainting the last page again and again.
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        // render() paints into the pixmap at once, so the cost falls inside the timed loop and
        // does not wait for a paint event.
        widget.viewport()->render(&target);
    }
    state.counters["rows_per_page"] = bar->pageStep();
}
BENCHMARK(ScrollByPages)->Unit(benchmark::kMillisecond);

void ReadCellsFromBook(benchmark::State& state)
{
    auto book = filledBook();
    for (auto _ : state) {
        double sum = 0;
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col <= kCols; ++col)
                sum += book->value(1, row, col).number();
        }
        // Keeps the sum in use, so the compiler cannot drop the reading loop as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(ReadCellsFromBook)->Unit(benchmark::kMillisecond);

// The windowless use: a view shown by no grid, read cell by cell.
void ReadCellsThroughWindowlessView(benchmark::State& state)
{
    auto book = filledBook();
    View view(book);
    for (auto _ : state) {
        double sum = 0;
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col <= kCols; ++col)
                sum += view.NumberRC(row, col);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(ReadCellsThroughWindowlessView)->Unit(benchmark::kMillisecond);

// The same view while a grid shows it: reads and selections still paint nothing and raise nothing.
void SelectAndReadThroughShownView(benchmark::State& state)
{
    auto book = filledBook();
    View view(book);
    grid::GridWidget widget(&view);
    widget.resize(800, 600);
    widget.show();
    for (auto _ : state) {
        double sum = 0;
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col <= kCols; ++col) {
                // Each item here costs a selection change and two selection queries on top of the
                // read.
                view.SetSelection(row, col, row, col);
                sum += view.NumberRC(view.SelStartRow(), view.SelStartCol());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(SelectAndReadThroughShownView)->Unit(benchmark::kMillisecond);

} // namespace
