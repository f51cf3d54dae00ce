/*
 * Exercises everything the chart saves to disk. A chart filled by shape() goes through a settings
 * file and is compared with what comes back, damaged settings are fed to the reader, and pictures
 * are written and decoded again to check format, size and pixels. Two tables of cases drive the
 * parameterised suites, and the errors raised are compared by number. Files under test live in a
 * QTemporaryDir that each test owns, so it has to outlive the reads and writes. The picture tests
 * also leave copies under the screenshots folder for viewing.
 */
#include "platform/chart/ChartControl.h"
#include "platform/chart/ChartSettingsFile.h"
#include "platform/chart/GifWriter.h"

#include "platform/com/ComError.h"
#include "platform/wmf/Metafile.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>

using namespace platform::chart;

namespace {

// A file that cannot be opened reads as an empty array, the same as a file without bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void. On failure it leaves only this helper, and the
// calling test carries on with the failure recorded. The file is closed when the helper returns,
// so the bytes are on disk before the chart reads them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A chart with something set in every part of its state.
void shape(ChartControl& chart)
{
    chart.SetChartType(21);
    chart.SetStacked(true);
    chart.SetShowLegend(false);
    chart.SetSeriesInRows(true);
    // The settings are XML, so the title carries <, & and quotes to put escaping to the test.
    chart.SetTitleText(QStringLiteral("Milestones <& \"dates\">"));
    chart.SetTitleLocation(LocationLeft);
    chart.SetTitleFont(ChartFont{QStringLiteral("Liberation Serif"), 15, true, true});
    chart.SetLegendLocation(LocationBottom);
    chart.SetFootnoteText(QStringLiteral("Dates follow the starting month"));
    chart.SetFootnoteVisible(true);
    chart.SetFootnoteLocation(LocationTop);
    chart.SetBackdropFill(FillGradient);
    chart.SetBackdropGradient(Qt::white, QColor(10, 20, 30));
    chart.SetFrameStyle(FrameThickOuter);
    chart.SetFrameColour(QColor(1, 2, 3));
    chart.SetFrameWidth(2.5);
    chart.SetAxisLabelFormat(AxisY, QStringLiteral("m/d/yyyy"));
    chart.SetAxisTitle(AxisX, QStringLiteral("Task"), 9);
    chart.SetAxisCrossing(AxisX, false, 1, 2, true);
    chart.SetDateScale(AxisY, false, 0);
    chart.SetValueScale(AxisY, ValueScale{false, 45200, 45500, 3});
    chart.SetPlotLayout(PlotLayout{45, 25, 1, 0.75, 2.5, 6, 6});
    chart.SetGridSize(1, 2, 2, 2);
    chart.SetRowLabel(1, 1, QStringLiteral("Plan"));
    chart.SetRowLabel(2, 1, QStringLiteral("Shop"));
    chart.SetColumnLabel(1, 2, QStringLiteral("start"));
    // As an automation date 45292.5 is noon on 2024-01-01; the half day checks that fractions
    // survive the text form.
    chart.SetDataValue(1, 1, 45292.5, false);
    chart.SetDataValue(1, 2, 45312, false);
    // The last argument marks the cell as null; the round-trip test expects isNull(2, 1)
    // afterwards.
    chart.SetDataValue(2, 1, 0, true);
    chart.SetDataValue(2, 2, 45351, false);
    // The count drops to 0 after a label was set, yet the round-trip test still expects
    // columnLabel(1, 2) to be "start". Label texts therefore have to be stored whatever the count
    // says.
    chart.SetColumnLabelCount(0);
    chart.SetSeriesFillColour(1, QColor(255, 0, 0));
    chart.SetPointPattern(2, 1, PointPattern{Qt::white, Qt::black, 7});
}

TEST(ChartSettingsFile, RoundTripsTheWholeStateWithItsData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("custom.s"));
    ChartControl written;
    shape(written);
    written.WriteFormatFile(path);
    ChartControl read;
    read.ReadFormatFile(path);
    // Writing the loaded state again must give the same bytes, which also covers the fields not
    // named below. A field the writer left out would be absent on both sides, so the checks that
    // follow look at values directly.
    EXPECT_EQ(writeChartSettings(read.state()), readAll(path)) << "nothing is lost on the way";
    const ChartState& state = read.state();
    EXPECT_EQ(state.chartType, 21);
    EXPECT_EQ(state.title.text, QStringLiteral("Milestones <& \"dates\">"));
    EXPECT_EQ(state.title.font.name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(state.data.columnLabel(1, 2), QStringLiteral("start"));
    EXPECT_EQ(state.data.value(1, 1), 45292.5);
    EXPECT_TRUE(state.data.isNull(2, 1));
    EXPECT_EQ(state.axes[AxisY].scale, (ValueScale{false, 45200, 45500, 3}));
    EXPECT_EQ(state.plot, (PlotLayout{45, 25, 1, 0.75, 2.5, 6, 6}));
    EXPECT_EQ(state.patterns.value(qMakePair(2, 1)).patternNumber, 7);
}

struct BadFileCase
{
    const char* name;
    QByteArray content;
    qint32 error;
};

// Each case breaks the format at a different point: no XML, wrong root, version, grid size, type
// code and an early end. HugeGrid asks for 100000 x 100000, that is 10,000,000,000 cells, which
// has to be refused as a type mismatch.
const BadFileCase kBadFiles[] = {
    {"NotXml", "hello", com::ComError::TypeMismatch},
    {"OtherRoot", "<chart version=\"1\"/>", com::ComError::TypeMismatch},
    {"NewerVersion", "<chartsettings version=\"2\"/>", com::ComError::TypeMismatch},
    {"HugeGrid", "<chartsettings version=\"1\"><data rows=\"100000\" columns=\"100000\"/></chartsettings>",
     com::ComError::TypeMismatch},
    {"UnknownType", "<chartsettings version=\"1\"><type code=\"15\"/></chartsettings>", com::ComError::TypeMismatch},
    {"Truncated", "<chartsettings version=\"1\"><title visible=\"1\"><text>x</te", com::ComError::TypeMismatch},
};

class BadSettingsFiles : public ::testing::TestWithParam<BadFileCase>
{
};

TEST_P(BadSettingsFiles, AreRefusedAndTheChartStaysAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.s"));
    writeFile(path, GetParam().content);
    ChartControl chart;
    // A known type set before the read makes it visible if a refused load has already changed the
    // chart.
    chart.SetChartType(14);
    EXPECT_EQ(testsupport::errorOf([&] { chart.ReadFormatFile(path); }), GetParam().error);
    EXPECT_EQ(chart.GetChartType(), 14);
}

using testsupport::PrintTo;
// gtest needs the generated case names to be unique within the suite and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, BadSettingsFiles, ::testing::ValuesIn(kBadFiles), testsupport::CaseName{});

TEST(ChartSettingsFile, AMissingFileIsFileNotFound)
{
    ChartControl chart;
    EXPECT_EQ(testsupport::errorOf([&] { chart.ReadFormatFile(QStringLiteral("/nonexistent/x.s")); }), 53);
}

TEST(ChartSettingsFile, AFileThatCannotBeWrittenRaisesAndLeavesNoFile)
{
    QTemporaryDir dir;
    ChartControl chart;
    // The parent folder does not exist, so opening the file fails. The expected error is
    // PermissionDenied (70), not PathNotFound (76).
    const QString path = dir.filePath(QStringLiteral("missing-folder/custom.s"));
    EXPECT_EQ(testsupport::errorOf([&] { chart.WriteFormatFile(path); }), com::ComError::PermissionDenied);
    EXPECT_FALSE(QFile::exists(path));
}

struct PictureCase
{
    const char* name;
    const char* file;
    int kind;
    int option;
    // The format name as QImageReader reports it, so "jpeg" even for a .jpg file.
    QByteArray format;
};

// The raster kind takes its format from the file name's suffix, and a suffix it does not know,
// such as .pic, is expected to give a BMP.
const PictureCase kPictures[] = {
    {"Jpeg", "chart.jpg", PictureJpeg, 65, "jpeg"},
    {"Gif", "chart.gif", PictureRaster, 0, "gif"},
    {"Bmp", "chart.bmp", PictureRaster, 0, "bmp"},
    {"Png", "chart.png", PictureRaster, 0, "png"},
    {"OtherNameIsBmp", "chart.pic", PictureRaster, 0, "bmp"},
};

class Pictures : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(Pictures, AreWrittenInTheFormatTheirNameAsks)
{
    const PictureCase& c = GetParam();
    QTemporaryDir dir;
    ChartControl chart;
    // The widget size sets the picture size, which is checked after decoding.
    chart.resize(400, 240);
    chart.SetGridSize(1, 1, 1, 3);
    for (int col = 1; col <= 3; ++col)
        chart.SetDataValue(1, col, col * 10, false);
    const QString path = dir.filePath(QString::fromLatin1(c.file));
    chart.WritePicture(path, c.kind, c.option);
    QImageReader reader(path);
    // Looking at the content instead of the suffix exposes a BMP saved under a .png name, and lets
    // chart.pic be recognised at all.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), c.format);
    const QImage image = reader.read();
    // A picture that fails to decode is a null image of size 0 x 0, so this check catches it too.
    EXPECT_EQ(image.size(), QSize(400, 240));
    QFile::copy(path, testsupport::built(QStringLiteral("screenshots/chart/picture-%1").arg(QString::fromLatin1(c.file))));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Pictures, ::testing::ValuesIn(kPictures), testsupport::CaseName{});

TEST(ChartPictures, AMetafileHoldsTheChartAsVectorsThatPlayBackAsDrawn)
{
    QTemporaryDir dir;
    ChartControl chart;
    chart.resize(400, 240);
    chart.SetTitleText(QStringLiteral("Sales by quarter"));
    chart.SetTitleVisible(true);
    chart.SetGridSize(1, 1, 1, 4);
    for (int col = 1; col <= 4; ++col)
        chart.SetDataValue(1, col, col * 10, false);
    const QRgb bar = qRgb(0x2e, 0x75, 0xb6);
    chart.SetSeriesFillColour(1, QColor(bar));
    const QString path = dir.filePath(QStringLiteral("chart.wmf"));
    chart.WritePicture(path, PictureMetafile, 0);

    const platform::wmf::Metafile metafile = platform::wmf::Metafile::fromFile(path);
    // Fatal, because the pixel comparison below means nothing without a readable metafile.
    ASSERT_TRUE(metafile.isValid());
    EXPECT_FALSE(metafile.isTruncated());
    EXPECT_TRUE(metafile.isPlaceable());
    EXPECT_EQ(metafile.sizeAt(96), QSize(400, 240)) << "the picture is the size the chart is shown at";
    EXPECT_GT(metafile.recordCount(), 30) << "bars, axes and texts are records, not one bitmap";

    // Played back, the picture shows what the chart draws: the bars' colour where the raster picture has it.
    const QImage played = metafile.toImage(QSize(400, 240));
    // In RGB32 each pixel reads back with full alpha, so it can be compared directly with the
    // qRgb() value of the bars.
    const QImage raster = chart.renderImage().convertToFormat(QImage::Format_RGB32);
    int barPixels = 0;
    int matching = 0;
    int darkRaster = 0;
    int darkPlayed = 0;
    // The loop runs over the raster's size and reads the played picture at the same points, so
    // both have to be equally large.
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (raster.pixel(x, y) == bar) {
                ++barPixels;
                matching += played.pixel(x, y) == bar;
            }
            // qGray() is (11r + 16g + 5b) / 32. The bar colour gives 102, just above the limit, so
            // bars stay out of the dark counts. A darker bar colour would swamp the texts and axes
            // these counters are for.
            darkRaster += qGray(raster.pixel(x, y)) < 100;
            darkPlayed += qGray(played.pixel(x, y)) < 100;
        }
    }
    // Without a good number of bar pixels the ratio on the next line would prove little.
    ASSERT_GT(barPixels, 1000);
    EXPECT_GT(matching, barPixels * 9 / 10);
    // The tolerance grows with the count: 600 dark raster pixels allow 200 + 50 either way, so 350
    // to 850.
    EXPECT_NEAR(darkPlayed, darkRaster, darkRaster / 3 + 50) << "texts and axes are there";
    // Saving and copying do not create folders, so the path is made first.
    QDir().mkpath(testsupport::built(QStringLiteral("screenshots/chart")));
    played.save(testsupport::built(QStringLiteral("screenshots/chart/picture-chart-wmf-played.png")));
    QFile::copy(path, testsupport::built(QStringLiteral("screenshots/chart/picture-chart.wmf")));
}

TEST(GifWriter, KeepsEveryPixelOfAPictureWithFewColours)
{
    // Long runs and many distinct strings push the code table past its limit of 4096 entries.
    QImage image(300, 200, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)};
    for (int y = 0; y < image.height(); ++y) {
        // The remainder term breaks up the regular diagonal pattern. For x = 3, y = 4 the sum is
        // 21 + 52 + 1 = 74, and 74 % 5 picks entry 4, black.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x * 7 + y * 13 + (x * y) % 11) % 5]);
    }
    // Qt's own GIF reader decodes the data, which checks the encoder against an independent
    // implementation. Five colours fit a GIF palette, so no loss is acceptable.
    const QImage back = QImage::fromData(encodeGif(image), "GIF").convertToFormat(QImage::Format_RGB32);
    // Fatal, since the loop below would read outside a smaller or null image.
    ASSERT_EQ(back.size(), image.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            differing += back.pixel(x, y) != image.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
