// Recalculation of a generated 60-month model: 278 blocks of six line items, 100,080 formula cells.
#include "platform/sheet/Book.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform::sheet;

namespace {

constexpr int kMonths = 60;
constexpr int kBlocks = 278;
constexpr int kRowsPerBlock = 6;

std::unique_ptr<Book> makeModel()
{
    auto book = std::make_unique<Book>();
    book->setSheetName(1, "Inputs");
    book->addSheet("Model");
    for (int b = 1; b <= kBlocks; ++b) {
        book->setValue(1, b, 1, Value::fromNumber(1000 + b));
        book->setValue(1, b, 2, Value::fromNumber(0.01));
        book->setValue(1, b, 3, Value::fromNumber(0.6));
    }
    for (int b = 0; b < kBlocks; ++b) {
        const int r = 1 + b * kRowsPerBlock;
        const QString in = QString::number(b + 1);
        const QString revenue = QString::number(r);
        const QString cost = QString::number(r + 1);
        const QString margin = QString::number(r + 2);
        const QString cumulative = QString::number(r + 3);
        for (int m = 1; m <= kMonths; ++m) {
            const int c = m + 1;
            const QString col = columnName(c);
            const QString prev = columnName(c - 1);
            book->setFormula(2, r, c, m == 1 ? QString("Inputs!$A$" + in) : QString(prev + revenue + "*(1+Inputs!$B$" + in + ")"));
            book->setFormula(2, r + 1, c, col + revenue + "*Inputs!$C$" + in);
            book->setFormula(2, r + 2, c, col + revenue + "-" + col + cost);
            book->setFormula(2, r + 3, c, m == 1 ? QString(col + margin) : QString(prev + cumulative + "+" + col + margin));
            book->setFormula(2, r + 4, c, "SUM(" + col + revenue + ":" + col + cumulative + ")");
            book->setFormula(2, r + 5, c, "IF(" + col + margin + ">0," + col + margin + "*0.3,0)");
        }
    }
    book->recalc();
    return book;
}

Book& model()
{
    static std::unique_ptr<Book> book = makeModel();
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
