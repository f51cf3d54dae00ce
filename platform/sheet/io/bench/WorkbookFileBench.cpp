// Reading and writing a workbook of 100,000 cells: 2,000 rows by 50 columns, numbers, texts and formulas.
#include "platform/files/AtomicFile.h"
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/XlsxReader.h"
#include "platform/sheet/io/XlsxWriter.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/bench/MonthlyModel.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace platform::sheet;
using namespace platform::sheet::io;
using platform::files::AtomicFile;

namespace {

// Of the 50 columns one holds text, ten hold formulas and 39 hold numbers, so the book has 2,000
// texts, 20,000 formulas and 78,000 numbers.
constexpr int kRows = 2000;
constexpr int kColumns = 50;

std::shared_ptr<Book> makeBook()
{
    auto book = std::make_shared<Book>();
    book->setSheetName(1, QStringLiteral("Model"));
    CellFormat money;
    money.numberFormat = QStringLiteral("$#,##0.00");
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            // Each fifth column sums the three columns to its left: in row 7, column 5 adds
            // columns 2 to 4 of row 7 and multiplies by 1.05. The ranges meet neither the text
            // column nor another formula, so there are no chains of dependent formulas.
            if (col == 1)
                book->setValue(1, row, col, Value::fromText(QStringLiteral("Line item %1").arg(row)));
            else if (col % 5 == 0)
                book->setFormula(1, row, col,
                                 u"SUM(" + columnName(col - 3) + QString::number(row) + u':' + columnName(col - 1)
                                     + QString::number(row) + u")*1.05");
            else
                book->setValue(1, row, col, Value::fromNumber(row * 0.37 + col * 1.5));
        }
    }
    // The format starts at column 2, leaving the text column plain.
    book->setFormat(1, Area::range(1, 2, kRows, kColumns), money);
    // Calculated once here, so that the benchmarks work on a book whose formulas have values.
    book->recalc();
    return book;
}

// Built on the first call and then shared by the benchmarks, which must leave it unchanged. Each
// of them calls this before its timing loop, so building the book is not measured.
const std::shared_ptr<Book>& sharedBook()
{
    static const std::shared_ptr<Book> book = makeBook();
    return book;
}

void BM_SaveXlsx(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    const Book& book = *sharedBook();
    for (auto _ : state)
        WorkbookFile::save(book, path);
    // Read after the loop, so this is the size of the file from the last save.
    state.counters["bytes"] = double(QFile(path).size());
    // The temporary directory goes away with this function, so a copy to keep must be made here.
    // QFile::copy() does not overwrite: an existing file at that path stays as it is.
    if (const QByteArray keep = qgetenv("WXN8_BENCH_KEEP"); !keep.isEmpty())
        QFile::copy(path, QString::fromLocal8Bit(keep));
}
BENCHMARK(BM_SaveXlsx)->Unit(benchmark::kMillisecond);

void BM_LoadXlsx(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    // The file is written once, before timing starts. In the loop each loaded result is dropped
    // within its iteration, so releasing it is part of the time.
    WorkbookFile::save(*sharedBook(), path);
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkbookFile::load(path));
}
BENCHMARK(BM_LoadXlsx)->Unit(benchmark::kMillisecond);

void BM_BookToModel(benchmark::State& state)
{
    const Book& book = *sharedBook();
    for (auto _ : state)
        benchmark::DoNotOptimize(BookModel::fromBook(book));
}
BENCHMARK(BM_BookToModel)->Unit(benchmark::kMillisecond);

void BM_ModelToBook(benchmark::State& state)
{
    // The model is made once outside the loop. Each iteration fills a new Book, so constructing
    // and destroying that book is timed too.
    const WorkbookModel model = BookModel::fromBook(*sharedBook());
    for (auto _ : state) {
        Book book;
        BookModel::toBook(model, book, nullptr);
    }
}
BENCHMARK(BM_ModelToBook)->Unit(benchmark::kMillisecond);

void BM_AtomicSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    // The package bytes are ready before the loop, which leaves only the file save in the measured
    // time.
    const QByteArray bytes = XlsxWriter::write(BookModel::fromBook(*sharedBook()));
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(AtomicFile::save(path, bytes, &error));
    }
}
BENCHMARK(BM_AtomicSave)->Unit(benchmark::kMillisecond);

// The package alone, without the engine's book on either side.
void BM_PackageWrite(benchmark::State& state)
{
    const WorkbookModel model = BookModel::fromBook(*sharedBook());
    for (auto _ : state)
        benchmark::DoNotOptimize(XlsxWriter::write(model));
}
BENCHMARK(BM_PackageWrite)->Unit(benchmark::kMillisecond);

void BM_PackageRead(benchmark::State& state)
{
    const QByteArray bytes = XlsxWriter::write(BookModel::fromBook(*sharedBook()));
    for (auto _ : state) {
        // A new model for each pass, so that no read starts from one already filled; its
        // construction and destruction are timed as well.
        WorkbookModel model;
        QString error;
        benchmark::DoNotOptimize(XlsxReader::read(bytes, model, &error));
    }
}
BENCHMARK(BM_PackageRead)->Unit(benchmark::kMillisecond);

// The 100,080-formula monthly model as an .xlsx file, written once.
const QString& modelFile()
{
    // Static, and declared before path, whose initializer uses it. The directory therefore lasts
    // until the program ends and serves all benchmarks that load the model.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("model.xlsx"));
        WorkbookFile::save(*bench::makeMonthlyModel(), file);
        if (const QByteArray keep = qgetenv("WXN8_BENCH_KEEP_MODEL"); !keep.isEmpty())
            QFile::copy(file, QString::fromLocal8Bit(keep));
        return file;
    }();
    return path;
}

// The whole load of the model: file, package, cells and formulas, no recalculation.
void BM_LoadModelXlsx(benchmark::State& state)
{
    // Fetched before the loop because the first call builds and saves the whole model.
    const QString& path = modelFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkbookFile::load(path));
    // A plain count shown beside the time, not a rate.
    state.counters["formulas"] = bench::kModelFormulas;
}
BENCHMARK(BM_LoadModelXlsx)->Unit(benchmark::kMillisecond);

// The first full recalculation of a freshly loaded model (the load itself not timed).
void BM_FirstRecalcAfterLoad(benchmark::State& state)
{
    const QString& path = modelFile();
    for (auto _ : state) {
        // The clock stands still while the book is loaded and again while it is released. Without
        // the explicit reset() under the second pause, the book would be destroyed at the end of
        // the iteration with the clock running.
        state.PauseTiming();
        std::shared_ptr<Book> book = WorkbookFile::load(path);
        state.ResumeTiming();
        book->recalc();
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRecalcAfterLoad)->Unit(benchmark::kMillisecond);

// Writing the recalculated model back as .xlsx, each formula with its value (the last step of a converter).
void BM_SaveModelXlsx(benchmark::State& state)
{
    // Loading and recalculating happen once, outside the timing, so the loop measures saving
    // alone. Each pass writes to the same path.
    const std::shared_ptr<Book> book = WorkbookFile::load(modelFile());
    book->recalc();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("values.xlsx"));
    for (auto _ : state)
        WorkbookFile::save(*book, out);
    state.counters["bytes"] = double(QFile(out).size());
}
BENCHMARK(BM_SaveModelXlsx)->Unit(benchmark::kMillisecond);

// Load, recalculate and write the values back as .xlsx: the whole task of a converter.
void BM_LoadRecalcSaveModel(benchmark::State& state)
{
    const QString& path = modelFile();
    QTemporaryDir dir;
    // The output has its own path, so the model file stays as it was for the next iteration and
    // for other benchmarks.
    const QString out = dir.filePath(QStringLiteral("values.xlsx"));
    for (auto _ : state) {
        // Nothing is paused here: the time covers load, recalculation, save and the release of the
        // book at the end of the iteration.
        std::shared_ptr<Book> book = WorkbookFile::load(path);
        book->recalc();
        WorkbookFile::save(*book, out);
    }
}
BENCHMARK(BM_LoadRecalcSaveModel)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main(), which runs the benchmarks registered above; the library's --benchmark_filter
// option picks some of them by name.
BENCHMARK_MAIN();
