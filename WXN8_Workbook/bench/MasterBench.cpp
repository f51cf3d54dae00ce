// The plan workbook's load path and a table switch in the editor, on the sample edition's seed workbook.
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using platform::xml::XmlNode;
using WXN8_Workbook::BookviewMaster;

const QString kSeed = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/default.xlsx");
const QString kSales = QStringLiteral("20000000000000000000000000000400");
const QString kPersonnel = QStringLiteral("20000000000000000000000000000500");

/** Every table's stored blocks and stamp, as a plan keeps them. */
struct StoredPlan
{
    // Keyed by table id. A later save of the same table replaces the earlier entry, so each id
    // holds its latest block and stamp.
    QHash<QString, XmlNode> blocks;
    QHash<QString, QString> stamps;

    // The three lambdas keep a pointer to this plan, so the plan must outlive the master's signals
    // and must not be moved while they are in use. The callers declare the plan before the master
    // for that reason, since locals are destroyed in reverse order.
    void attach(BookviewMaster& master)
    {
        QObject::connect(&master,
                         &BookviewMaster::SaveTableDataBlocks,
                         [this](const QString& id, bool&, XmlNode& element) { blocks.insert(id, element); });
        QObject::connect(&master, &BookviewMaster::UpdateLastSavedID, [this](const QString& id, const QString& stamp) {
            stamps.insert(id, stamp);
        });
        QObject::connect(&master,
                         &BookviewMaster::LoadTableDataBlocks,
                         [this](const QString& id, QString& stamp, bool& cancel, XmlNode& element) {
                             // An empty stamp asks for the block without condition. With stamp "A"
                             // stored, a request carrying "A" is cancelled as up to date, while
                             // one carrying "B" or nothing gets the block and has its stamp set to
                             // "A".
                             if (!blocks.contains(id) || (!stamp.isEmpty() && stamp == stamps.value(id))) {
                                 cancel = true;
                                 return;
                             }
                             // A deep clone, so that changes to the handed-out element do not
                             // reach the stored one, which later iterations load again.
                             element = blocks.value(id).cloneNode(true);
                             stamp = stamps.value(id);
                         });
    }
};

/** The blocks of every table of the seed workbook with a role added to the personnel plan. */
StoredPlan planWithAllTables(const QString& path)
{
    StoredPlan plan;
    BookviewMaster source;
    source.Init(path);
    for (const char* range : {"db_personnel_pay", "db_personnel_count"}) {
        const QString name = QString::fromLatin1(range);
        // The inner call runs first, and its result becomes the row argument of the outer call.
        source.FitTableRows(name, source.FitTableRows(name, 4, false, 20), true, 20);
    }
    // Attached after Init and the row changes, so the plan collects what the save below sends and
    // nothing from the setup.
    plan.attach(source);
    source.setIsDirty(true);
    source.SaveTableData();
    return plan;
}

void BM_OpenLoadRecalcSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    QFile::copy(kSeed, path);
    // QFile::copy carries the permissions over, so a read-only seed would give a read-only copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    StoredPlan plan = planWithAllTables(path);
    const QString saved = dir.filePath(QStringLiteral("saved.xlsx"));
    for (auto _ : state) {
        // A new master per iteration, so construction, opening and destruction are timed too, and
        // no pass starts from a book that is already loaded.
        BookviewMaster master;
        plan.attach(master);
        master.Init(path);
        master.LoadTableData();
        master.Recalc();
        master.Save(saved);
    }
    // Puts the number of stored tables beside the time, to give the measured work a size.
    state.counters["tables"] = double(plan.blocks.size());
}
BENCHMARK(BM_OpenLoadRecalcSave)->Unit(benchmark::kMillisecond);

void BM_TableSwitch(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    QFile::copy(kSeed, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    StoredPlan plan = planWithAllTables(path);
    BookviewMaster master;
    plan.attach(master);
    master.Init(path);
    master.LoadTableData();
    // Taken before the loop, so every iteration applies the same personnel element even though the
    // saves below can replace the plan's entry.
    const XmlNode personnel = plan.blocks.value(kPersonnel);
    double value = 1;
    // The value rises with each pass, 1, 2, 3 and so on, so each edit differs from what the last
    // pass wrote.
    for (auto _ : state) {
        // Leave the sales table after an edit, open the personnel table.
        master.SetRangeValues(value++, QStringLiteral("db_sales_units"), 1, 3);
        master.SaveTableData();
        // The whole list of blocks is walked with rowsOnly true before any block is applied with
        // it false.
        for (const bool rowsOnly : {true, false}) {
            for (XmlNode block = personnel.firstChild(); !block.isNull(); block = block.nextSibling())
                master.DeserializeTableBlock(block, nullptr, rowsOnly, 20, false);
        }
        master.Recalc();
    }
}
BENCHMARK(BM_TableSwitch)->Unit(benchmark::kMillisecond);

/** Publishing the sales table's quarter view as print rows, and the whole table as HTML. */
void BM_PublishSales(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    QFile::copy(kSeed, path);
    BookviewMaster master;
    master.Init(path);
    // The view is built on the master's shared book, so it publishes what the master has loaded.
    platform::sheet::View view(master.BookView()->sharedBook());
    view.setCurrentSheet(view.book().sheetIndex(QStringLiteral("Sales Forecast")));
    master.tableRegistry().item(kSales)->colPublishHideRanges->clear();
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(master.PublishGetTable(
            view,
            kSales,
            BookviewMaster::pubTableVSPrinter | BookviewMaster::PubTableMonthly | BookviewMaster::PubTableQuarterly,
            nullptr,
            0));
        benchmark::DoNotOptimize(master.PublishGetTable(view, kSales, BookviewMaster::PubTableHTML, nullptr, 0));
    }
}
BENCHMARK(BM_PublishSales)->Unit(benchmark::kMillisecond);

/** The custom currency rewrite of every sheet of the seed workbook, back and forth. */
void BM_CustomCurrency(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    QFile::copy(kSeed, path);
    BookviewMaster master;
    master.Init(path);
    // Swaps the two arguments on each pass: first "€", "$", then "$", "€". Without the swap, later
    // passes would repeat a rewrite that had already been done.
    bool euro = true;
    for (auto _ : state) {
        master.Execute(QStringLiteral("format_applycustomcurrency"),
                       euro ? QVariantList{QStringLiteral("€"), QStringLiteral("$")}
                            : QVariantList{QStringLiteral("$"), QStringLiteral("€")});
        euro = !euro;
    }
}
BENCHMARK(BM_CustomCurrency)->Unit(benchmark::kMillisecond);

} // namespace
