/*
 * Times whole script runs through ScriptHost: a loop over globals, the same loop over procedure
 * locals, and a script with very many names. Script texts are built before timing starts, while
 * creating the host, parsing and running are all measured. A new host per iteration keeps globals
 * from carrying over.
 */
#include "platform/script/ScriptHost.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// A loop of 1,000,000 iterations of arithmetic and string concatenation.
void BM_ArithmeticAndConcatLoop(benchmark::State& state)
{
    // For i = 10, total grows by 20 - 3 = 17 and n by 7, the length of "item10;".
    const QString code = QStringLiteral(
        "Dim i, total, s, n\n"
        "total = 0\n"
        "For i = 1 To 1000000\n"
        "  total = total + i * 2 - (i \\ 3) Mod 7\n"
        "  s = \"item\" & i & \";\"\n"
        "  n = n + Len(s)\n"
        "Next\n");
    for (auto _ : state) {
        platform::script::ScriptHost host;
        host.ExecuteStatement(code);
        benchmark::DoNotOptimize(host.Eval(QStringLiteral("total + n")));
    }
}
BENCHMARK(BM_ArithmeticAndConcatLoop)->Unit(benchmark::kMillisecond);

// The same loop inside a Function, where the variables are procedure locals.
void BM_LoopInFunction(benchmark::State& state)
{
    // total and n start out Empty, which counts as 0 in an addition.
    const QString code = QStringLiteral(
        "Function Work()\n"
        "  Dim i, total, s, n\n"
        "  For i = 1 To 1000000\n"
        "    total = total + i * 2 - (i \\ 3) Mod 7\n"
        "    s = \"item\" & i & \";\"\n"
        "    n = n + Len(s)\n"
        "  Next\n"
        "  Work = total + n\n"
        "End Function\n");
    for (auto _ : state) {
        platform::script::ScriptHost host;
        host.AddCode(code);
        benchmark::DoNotOptimize(host.Eval(QStringLiteral("Work()")));
    }
}
BENCHMARK(BM_LoopInFunction)->Unit(benchmark::kMillisecond);

// 100,000 globals declared and assigned, and a class of 10,000 fields: lookups must stay near constant time.
void BM_ManyGlobalsAndMembers(benchmark::State& state)
{
    QString code;
    // arg() fills in all three markers, so 7 gives "Dim g7" and "g7 = 7".
    for (int i = 0; i < 100000; ++i)
        code += QStringLiteral("Dim g%1\ng%1 = %1\n").arg(i);
    code += QStringLiteral("Class Wide\n");
    for (int i = 0; i < 10000; ++i)
        code += QStringLiteral("Public f%1\n").arg(i);
    // Uses the last global and the last field; the Eval below yields 99999.
    code += QStringLiteral("End Class\nSet w = New Wide\nw.f9999 = g99999\n");
    for (auto _ : state) {
        platform::script::ScriptHost host;
        host.ExecuteStatement(code);
        benchmark::DoNotOptimize(host.Eval(QStringLiteral("w.f9999")));
    }
}
BENCHMARK(BM_ManyGlobalsAndMembers)->Unit(benchmark::kMillisecond);

} // namespace
