// Writing and playing the metafile of a tree chart of 500 boxes: each box has its shadow, two centred texts and
// the connector to its parent, laid out as the vertical chart lays out a long list.
#include "platform/draw/Drawing.h"
#include "platform/wmf/Metafile.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

using platform::draw::Drawing;
using platform::wmf::Metafile;

namespace {

constexpr int kBoxes = 500;

void drawTreeChart(Drawing& drawing)
{
    // A row is a box of 500 and a gap of 180. The last box starts at 360 + 680 * 499 = 339680, so
    // its shadow ends at 340210, inside the height of 340720.
    const double rowHeight = 680;
    drawing.SetDrawingSize(6000, kBoxes * rowHeight + 720);
    drawing.setLogicalLeft(0);
    drawing.setLogicalTop(0);
    drawing.setLogicalWidth(6000);
    drawing.setLogicalHeight(kBoxes * rowHeight + 720);
    // The drawing keeps its shapes, so without this a second call on the same object would add
    // another 500 boxes to the first.
    drawing.ClearDrawing();
    drawing.setTextFontName(QStringLiteral("Arial"));
    drawing.setTextFontSize(166);
    drawing.setTextAlignment(Drawing::AlignCenter);
    for (int i = 0; i < kBoxes; ++i) {
        // Box 0 is the root, boxes 1, 26, 51 and so on are level 2, the rest level 3; their left
        // edges are 360, 1440 and 2520.
        const int level = i == 0 ? 1 : (i % 25 == 1 ? 2 : 3);
        const double x1 = 360 + 1080 * (level - 1);
        const double y1 = 360 + rowHeight * i;
        const QString title = QStringLiteral("Position %1").arg(i + 1);
        const QString subtitle = QStringLiteral("Team member %1").arg(i + 1);
        const double width = std::max(1440.0, std::round(1.3 * drawing.MeasureTextWidth(subtitle)));
        // The shadow goes first, so the white box covers all of it but a strip of 30 at the right
        // and bottom.
        drawing.setBrushColor(Qt::black);
        drawing.setPenColor(Qt::black);
        drawing.DrawRectangle(x1 + 30, y1 + 30, x1 + width + 30, y1 + 530);
        drawing.setBrushColor(Qt::white);
        drawing.DrawRectangle(x1, y1, x1 + width, y1 + 500);
        drawing.setCurrentTextX(x1 + width / 2);
        drawing.setCurrentTextY(y1 + std::round(0.4 * drawing.MeasureTextHeight(title)));
        drawing.DrawText(title);
        drawing.setCurrentTextY(drawing.CurrentTextY() + std::round(1.15 * drawing.MeasureTextHeight(title)));
        drawing.DrawText(subtitle);
        if (level > 1) {
            // The line drops 360 right of the parent level's left edge: for level 2, 1440 - 1080 +
            // 360 = 720. It starts at y1 - 180, the bottom of the box in the row above.
            const double parentX = x1 - 1080 + 360;
            drawing.DrawLine(parentX, y1 - 180, parentX, y1 + 250);
            drawing.DrawLine(parentX, y1 + 250, x1, y1 + 250);
        }
    }
}

void BM_DrawTreeChart(benchmark::State& state)
{
    Drawing drawing;
    for (auto _ : state)
        drawTreeChart(drawing);
}
BENCHMARK(BM_DrawTreeChart)->Unit(benchmark::kMillisecond);

void BM_WriteTreeChartMetafile(benchmark::State& state)
{
    // Drawn once outside the loop, so the timing covers the writing alone.
    Drawing drawing;
    drawTreeChart(drawing);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray metafile = drawing.metafile();
        bytes = metafile.size();
        benchmark::DoNotOptimize(metafile.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WriteTreeChartMetafile)->Unit(benchmark::kMillisecond);

void BM_ReadTreeChartMetafile(benchmark::State& state)
{
    Drawing drawing;
    drawTreeChart(drawing);
    const QByteArray data = drawing.metafile();
    for (auto _ : state) {
        // Passing the record count to DoNotOptimize keeps the parse from being discarded as
        // unused.
        const Metafile metafile = Metafile::fromData(data);
        benchmark::DoNotOptimize(metafile.recordCount());
    }
}
BENCHMARK(BM_ReadTreeChartMetafile)->Unit(benchmark::kMicrosecond);

// Played onto a page (the whole chart shrunk to 8 x 10.5 inches at 96 dpi) and at its own size on screen.
void BM_PlayTreeChartMetafile(benchmark::State& state)
{
    Drawing drawing;
    drawTreeChart(drawing);
    const Metafile metafile = Metafile::fromData(drawing.metafile());
    const QSize size = state.range(0) ? metafile.sizeAt(96) : QSize(768, 1008);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The clearing is timed too; without it each pass would blend over the pixels of the one
        // before.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        metafile.play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    state.SetLabel(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
}
BENCHMARK(BM_PlayTreeChartMetafile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
