/*
 * Times variant operations one at a time with Google Benchmark. The operands are built before the
 * timed loop, so their cost stays out of the figures, and the result goes to DoNotOptimize after
 * it, so the compiler has to treat it as used. The two adding loops feed each sum into the next
 * pass; the others repeat one calculation on constant operands.
 */
#include "platform/com/Variant.h"
#include "platform/com/VariantOps.h"

#include <benchmark/benchmark.h>

// The loops a script runs: counters, sums, comparisons and conversions on variants.

static void AddLongs(benchmark::State& state)
{
    QVariant sum(qint32(0));
    const QVariant one(qint32(1));
    for (auto _ : state) {
        sum = com::add(sum, one);
        // Without the reset the sum would pass 2147483647 and the addition would turn to Double,
        // so a different path would be timed.
        if (sum.toInt() > 1000000)
            sum = QVariant(qint32(0));
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(AddLongs);

static void AddIntegerAndDouble(benchmark::State& state)
{
    QVariant sum(0.0);
    // fromValue keeps the 16-bit type; QVariant(qint16(1)) would promote to int and store a Long.
    const QVariant one = QVariant::fromValue(qint16(1));
    for (auto _ : state)
        sum = com::add(sum, one);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(AddIntegerAndDouble);

static void SubtractAndMultiplyLongs(benchmark::State& state)
{
    const QVariant a(qint32(1234));
    const QVariant b(qint32(7));
    QVariant r;
    for (auto _ : state)
        r = com::multiply(com::subtract(a, b), b);
    benchmark::DoNotOptimize(r);
}
BENCHMARK(SubtractAndMultiplyLongs);

static void CompareLongs(benchmark::State& state)
{
    const QVariant a(qint32(5));
    const QVariant b(qint32(1000000));
    bool r = false;
    for (auto _ : state)
        r = com::isTrue(com::lessEqual(a, b));
    benchmark::DoNotOptimize(r);
}
BENCHMARK(CompareLongs);

static void CompareStrings(benchmark::State& state)
{
    const QVariant a(QStringLiteral("Revenue"));
    // The words differ only in case, so in Text mode no letter settles the order early.
    const QVariant b(QStringLiteral("revenue"));
    com::Ordering r{};
    for (auto _ : state)
        r = com::compare(a, b, com::CompareMode::Text);
    benchmark::DoNotOptimize(r);
}
BENCHMARK(CompareStrings);

static void IntegerDivideAndMod(benchmark::State& state)
{
    const QVariant a(qint32(1000003));
    const QVariant b = QVariant::fromValue(qint16(7));
    QVariant r;
    for (auto _ : state)
        r = com::add(com::intDivide(a, b), com::modulo(a, b));
    benchmark::DoNotOptimize(r);
}
BENCHMARK(IntegerDivideAndMod);

static void ConcatenateShort(benchmark::State& state)
{
    const QVariant a(QStringLiteral("Row "));
    const QVariant b(qint32(42));
    QVariant r;
    for (auto _ : state)
        r = com::concat(a, b);
    benchmark::DoNotOptimize(r);
}
BENCHMARK(ConcatenateShort);

static void ConvertToLong(benchmark::State& state)
{
    const QVariant a(2.5);
    qint32 r = 0;
    for (auto _ : state)
        r = com::CLng(a);
    benchmark::DoNotOptimize(r);
}
BENCHMARK(ConvertToLong);

BENCHMARK_MAIN();
