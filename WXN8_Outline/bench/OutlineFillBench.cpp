// Filling the outline tree from the generated plan of 2,000 topics, beside the outline refresh it follows.
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"

#include "WXN8_PlanData/bench/BenchPlan.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/ItemTypeRules.h"

#include "platform/xml/XmlDocument.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// Members are destroyed in reverse order, so the tree goes before the plan it points to, and the
// temporary directory with the plan file goes last.
struct Fixture
{
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("plan.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(benchplan::planText()) < 0)
            qFatal("cannot write the plan");
        // Closing flushes the buffered text to disk; OpenPlan reads the file by its path and could
        // otherwise find it incomplete.
        file.close();
        if (!plan.OpenPlan(path))
            qFatal("cannot open the plan");
        platform::xml::XmlDocument document;
        if (!document.load(QStringLiteral(WXN8_RULES_FILE)))
            qFatal("cannot read the rules");
        auto rules = std::make_shared<WXN8_Template::ItemTypeRules>();
        rules->Deserialize(document.documentElement());
        tree.Init(QStringLiteral("en-us"));
        tree.setRules(rules);
        tree.setPlandata(&plan);
        tree.resize(400, 800);
        // Fills the outline's nodes once here, so the tree benchmarks have them even when
        // OutlineRefresh is filtered out.
        plan.Outline()->Refresh();
    }
    QTemporaryDir dir;
    WXN8_PlanData::PlanData plan;
    WXN8_Outline::Outline tree;
};

Fixture& fixture()
{
    // Built on the first call, which must come after the QApplication exists because the tree is a
    // widget. The benchmarks call this before their loops, which keeps the set-up out of the
    // measured time.
    static Fixture value;
    return value;
}

void OutlineRefresh(benchmark::State& state)
{
    const auto outline = fixture().plan.Outline();
    for (auto _ : state)
        outline->Refresh();
    state.counters["nodes"] = outline->Nodes()->Count();
}
BENCHMARK(OutlineRefresh)->Unit(benchmark::kMillisecond);

void TreeFill(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.tree.Update();
    int count = 0;
    // The iterator also walks nested items, and it runs after the loop so that counting is not
    // timed.
    for (QTreeWidgetItemIterator it(f.tree.treeView()); *it; ++it)
        ++count;
    state.counters["tree nodes"] = count;
}
BENCHMARK(TreeFill)->Unit(benchmark::kMillisecond);

void TreeFillShown(benchmark::State& state)
{
    Fixture& f = fixture();
    f.tree.show();
    // Delivers the first show and layout before timing starts; the call inside the loop then
    // counts the repaint that follows a fill.
    QApplication::processEvents();
    for (auto _ : state) {
        f.tree.Update();
        QApplication::processEvents();
    }
    // The fixture is shared, so the tree is hidden again for whatever runs next.
    f.tree.hide();
}
BENCHMARK(TreeFillShown)->Unit(benchmark::kMillisecond);

} // namespace
