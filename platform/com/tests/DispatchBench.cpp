#include "platform/com/Dispatch.h"

#include <benchmark/benchmark.h>

#include <QtCore/QObject>

namespace {

class Counter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Value READ value WRITE setValue)

public:
    Q_INVOKABLE int Add(int amount)
    {
        m_value += amount;
        return m_value;
    }
    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }

private:
    int m_value = 0;
};

} // namespace

// A script calling a method by name in a loop: the id is looked up once, as an interpreter caches it.
static void CallMethodById(benchmark::State& state)
{
    Counter counter;
    const int id = com::Dispatch::memberId(&counter, QStringLiteral("add"));
    QVariantList args{QVariant(1)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(com::Dispatch::invoke(&counter, id, com::Dispatch::Method, args));
        if (counter.value() > 1000000)
            counter.setValue(0);
    }
}
BENCHMARK(CallMethodById);

static void ReadPropertyByName(benchmark::State& state)
{
    Counter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(com::Dispatch::get(&counter, QStringLiteral("Value")));
}
BENCHMARK(ReadPropertyByName);

#include "DispatchBench.moc"
