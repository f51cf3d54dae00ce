// A 40-page document of paragraphs and plan tables laid out by the print engine, then written as PDF.
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "platform/print/PdfConverter.h"
#include "platform/print/PrintControl.h"
#include "platform/print/PrintFont.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using WXN8_Publish::VSPrintExport;

// Only name and size are set; every other field of the font keeps the default that FontSpec gives
// it.
std::shared_ptr<platform::print::PrintFont> font(const QString& name, double size)
{
    platform::print::FontSpec spec;
    spec.name = name;
    spec.size = size;
    return platform::print::PrintFont::create(spec);
}

// Fills a settings object in which the body font size is the only thing that varies: buildDocument
// passes 11 for body pages and 9 for table pages. Lengths are twips, 1440 to the inch, so the
// margins are one inch and the header stands half an inch from the top edge.
std::shared_ptr<WXN8_Publish::PrintSettings> settings(double size)
{
    auto result = std::make_shared<WXN8_Publish::PrintSettings>();
    result->DefaultFont = font(QStringLiteral("Times New Roman"), size);
    result->HeaderFont = font(QStringLiteral("Arial"), 9);
    result->FooterFont = font(QStringLiteral("Arial"), 8);
    result->MarginTop = result->MarginBottom = result->MarginLeft = result->MarginRight = 1440;
    result->MarginHeader = 720;
    result->IndentLeft = 0;
    result->setHeader(QStringLiteral("|Harbour Street Bakery: Business Plan|"));
    // setFooter doubles a percent sign only when a space follows it, so the page number
    // placeholder is stored exactly as given.
    result->setFooter(QStringLiteral("||Page %d"));
    return result;
}

/** Print rows of a twelve-month table of eighteen lines. */
QList<QStringList> monthlyTable(int seed)
{
    QStringList format{QStringLiteral("<2400")};
    QStringList heading{QStringLiteral("Projected Profit and Loss")};
    // Format and heading grow in step, because their cells are matched by position: one label
    // column and six month columns, seven cells in each.
    for (int month = 1; month <= 6; ++month) {
        format << QStringLiteral(">1150");
        heading << QStringLiteral("Month %1").arg(month);
    }
    // Each row is a list of three strings: column formats, cell texts and an optional format
    // fragment. The heading row leaves the third one empty.
    QList<QStringList> rows{{format.join(u'|'), heading.join(u'|'), QString()}};
    for (int line = 1; line <= 18; ++line) {
        QStringList cells{QStringLiteral("Line item %1").arg(line)};
        for (int month = 1; month <= 6; ++month)
            cells << QStringLiteral("$%L1").arg((seed + line) * 137 + month * 41);
        rows << QStringList{
            format.join(u'|'), cells.join(u'|'), line % 6 == 0 ? QStringLiteral("<f><borderbottom/></f>") : QString()};
    }
    return rows;
}

const QString kParagraph = QStringLiteral(
    "The bakery opens on Harbour Street in the spring, selling bread, cakes and pastries baked on the premises each "
    "morning, with coffee to take away and a small catering service for offices nearby. Sales grow through the "
    "first year as regular customers come back and the catering orders build up; costs follow the flour, butter and "
    "energy prices of the region, and the owner keeps a cash reserve of three months' payroll.");

/** Builds the 40-page document; answers the page count. */
int buildDocument(VSPrintExport& engine)
{
    engine.setDocPrintSettings(settings(11));
    engine.setDocTablePrintSettings(settings(9));
    engine.StartDoc();
    int section = 0;
    // The page count is tested only between sections, so a section once begun is finished and the
    // result can be more than 40 pages.
    while (engine.PageCount() < 40) {
        ++section;
        // StartTag takes the part after the first bar as the current item, here "Section 1" from
        // "1.0 |Section 1".
        engine.StartTag(QStringLiteral("%1.0 |Section %1").arg(section));
        engine.PrintParagraph(QStringLiteral("Section %1").arg(section));
        engine.EndTag();
        for (int paragraph = 0; paragraph < 5; ++paragraph)
            engine.PrintParagraph(kParagraph);
        engine.Execute(QStringLiteral("checkfortablepagebreak"), 10);
        engine.PrintTable(QVariant::fromValue(monthlyTable(section)), QString(), QStringLiteral("400"));
        engine.PrintParagraph(QString());
    }
    engine.EndDoc();
    return engine.PageCount();
}

// Each pass times a new engine as well as the layout, including the preview window its constructor
// makes. No export file is given, so EndDoc writes nothing to disk.
void LayoutFortyPages(benchmark::State& state)
{
    for (auto _ : state) {
        VSPrintExport engine;
        engine.Init(true);
        benchmark::DoNotOptimize(buildDocument(engine));
    }
}
BENCHMARK(LayoutFortyPages)->Unit(benchmark::kMillisecond);

// The conversion runs inside EndDoc, so the file is complete when buildDocument returns and its
// size can be read. Each pass writes to the same path, and the counter reports the size from the
// last pass.
void FortyPagesToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    qint64 bytes = 0;
    for (auto _ : state) {
        VSPrintExport engine;
        engine.Init(true, path, WXN8_Publish::docPDF);
        benchmark::DoNotOptimize(buildDocument(engine));
        bytes = QFileInfo(path).size();
    }
    state.counters["pdfKiB"] = double(bytes) / 1024.0;
}
BENCHMARK(FortyPagesToPdf)->Unit(benchmark::kMillisecond);

// The document is built once, before the timed loop, so the figure covers the PDF conversion
// alone. The engine must stay alive through the loop because it holds the pages.
void PdfOfKeptPages(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    VSPrintExport engine;
    engine.Init(true);
    const int pages = buildDocument(engine);
    for (auto _ : state) {
        if (!platform::print::PdfConverter::convertDocument(engine.printer(), path))
            state.SkipWithError("the PDF was not written");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PdfOfKeptPages)->Unit(benchmark::kMillisecond);

} // namespace
