// Recalculation of a generated 60-month model: 278 blocks of six line items, 100,080 formula cells.
#include "platform/sheet/Book.h"
#include "platform/sheet/bench/MonthlyModel.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform::sheet;

namespace {

using bench::kBlocks;
using bench::kMonths;
using bench::kRowsPerBlock;

Book& model()
{
    static std::unique_ptr<Book> book = bench::makeMonthlyModel();
    return *book;
}

// Every formula recomputed in the cached dependency order, the graph rebuilt first (as after a load or an edit).
void BM_FullRecalc(benchmark::State& state)
{
    Book& book = model();
    for (auto _ : state)
        book.recalcAll();
    state.counters["cells"] = kBlocks * kRowsPerBlock * kMonths;
}
BENCHMARK(BM_FullRecalc)->Unit(benchmark::kMillisecond);

// One input changed: only its block (300 cells) is recomputed.
void BM_RecalcAfterOneInput(benchmark::State& state)
{
    Book& book = model();
    double x = 0.5;
    for (auto _ : state) {
        x = x == 0.5 ? 0.6 : 0.5;
        book.setValue(1, 100, 3, Value::fromNumber(x));
        book.recalc();
    }
}
BENCHMARK(BM_RecalcAfterOneInput)->Unit(benchmark::kMicrosecond);

// Nothing changed: a repeated recalculation costs next to nothing.
void BM_RecalcUnchanged(benchmark::State& state)
{
    Book& book = model();
    book.recalc();
    for (auto _ : state)
        book.recalc();
}
BENCHMARK(BM_RecalcUnchanged)->Unit(benchmark::kMicrosecond);

// Running totals: B(n) = SUM($A$1:An) down 20,000 rows, and SUM(C:C) over 100 numbers filled down all 65,536 rows
// of column D. Every formula reads a long range; the graph is rebuilt and everything recomputed in each iteration.
void BM_LongRangeFormulas(benchmark::State& state)
{
    constexpr int kRows = 20000;
    Book book;
    for (int r = 1; r <= kRows; ++r) {
        book.setValue(1, r, 1, Value::fromNumber(r % 7));
        book.setFormula(1, r, 2, "SUM($A$1:A" + QString::number(r) + ")");
    }
    for (int r = 1; r <= 100; ++r)
        book.setValue(1, r, 3, Value::fromNumber(r));
    for (int r = 1; r <= 65536; ++r)
        book.setFormula(1, r, 4, "SUM(C:C)");
    book.recalc();
    for (auto _ : state)
        book.recalcAll();
    state.counters["formulas"] = kRows + 65536;
}
BENCHMARK(BM_LongRangeFormulas)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
