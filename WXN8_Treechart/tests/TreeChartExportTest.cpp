/*
 * Checks how a chart is written to disk: as a picture through CreatePublishChart, SavetoFile and
 * SaveImagetoFile, and as XML that can be loaded again. Results are judged by what ends up in a
 * temporary folder, by the returned path or success value, and by the size members the chart fills
 * in. Failing calls are expected to report through the return value, not by throwing.
 */
#include "WXN8_Treechart/control/TreeChart.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

using namespace WXN8_Treechart;

namespace {

// The file name decides the format; the first bytes of the result show which one was written.
struct FormatCase
{
    const char* name;
    const char* file;
    QByteArray head; // the file's first bytes
};

class PublishChart : public testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(PublishChart, WritesTheFormatOfTheExtensionAndReportsTheSize)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(GetParam().file));
    // An old file already stands at the path, so the first bytes also prove that its content was
    // replaced.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale");
    old.close();

    TreeChart chart;
    qint32 width = 0;
    // Returns the path it wrote and reports the width through the pointer.
    EXPECT_EQ(chart.CreatePublishChart(QString(), path, QString(), 0, &width), path);
    EXPECT_EQ(width, 12240);
    EXPECT_GT(chart.PublishChartWidth, 0);
    EXPECT_GT(chart.PublishChartHeight, 0);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(GetParam().head.size()), GetParam().head);
}

// The extension is matched without regard to case, and one that is not known, such as gif, gives a
// bitmap under the unchanged file name.
INSTANTIATE_TEST_SUITE_P(TreeChart,
                         PublishChart,
                         testing::Values(FormatCase{"Metafile", "chart.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4)},
                                         FormatCase{"JpegAnyCase", "chart.JPG", QByteArray("\xFF\xD8", 2)},
                                         FormatCase{"Bitmap", "chart.bmp", QByteArray("BM")},
                                         FormatCase{"OtherExtensionIsBitmap", "chart.gif", QByteArray("BM")}),
                         [](const auto& info) { return std::string(info.param.name); });

// A name without folder or extension gets the temporary path in front and ".wmf" behind.
TEST(TreeChartExport, ABareNameIsAMetafileInTheTemporaryFolder)
{
    QTemporaryDir folder;
    TreeChart chart;
    chart.setTempPath(folder.path());
    const QString written = chart.CreatePublishChart(QString(), QStringLiteral("0123ABCD"));
    EXPECT_EQ(written, folder.filePath(QStringLiteral("0123ABCD.wmf")));
    EXPECT_TRUE(QFileInfo::exists(written));
}

// Neither a missing folder nor an empty file name gives a file; both are reported as an empty
// path.
TEST(TreeChartExport, AFileThatCannotBeWrittenGivesAnEmptyPath)
{
    TreeChart chart;
    EXPECT_EQ(chart.CreatePublishChart(QString(), QStringLiteral("/nonexistent-folder/chart.jpg")), QString());
    EXPECT_EQ(chart.CreatePublishChart(QString(), QString()), QString());
}

TEST(TreeChartExport, ImageSavesReportSuccessAndTheJpegHasTheChartsPixelSize)
{
    QTemporaryDir folder;
    TreeChart chart;
    chart.setTreeXML(QString());
    const QString jpeg = folder.filePath(QStringLiteral("chart.jpg"));
    EXPECT_TRUE(chart.SavetoFile(jpeg, tftJpeg));
    QImageReader reader(jpeg);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    // Chart units are divided by 15 and rounded to get pixels: 12240 units would be 816 pixels.
    EXPECT_EQ(reader.size().width(), qRound(chart.PublishChartWidth / 15.0));

    // XML is not an image format, so this call returns false and creates no file.
    EXPECT_FALSE(chart.SaveImagetoFile(folder.filePath(QStringLiteral("chart.xml")), tftXML));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("chart.xml"))));
    EXPECT_GT(chart.PublishChartWidth, 0);
}

TEST(TreeChartExport, SavedXmlLoadsBackAndAFileWithoutNodesDoesNot)
{
    QTemporaryDir folder;
    TreeChart chart;
    chart.setMode(modeStrategy);
    chart.setTreeXML(QString());
    const QString path = folder.filePath(QStringLiteral("pyramid.xml"));
    // Without a format argument the chart is saved as XML.
    ASSERT_TRUE(chart.SavetoFile(path));
    TreeChart reopened;
    EXPECT_TRUE(reopened.Load(path));
    // The whole XML is compared, so anything lost in saving or loading would show.
    EXPECT_EQ(reopened.TreeXML(), chart.TreeXML());

    QFile empty(folder.filePath(QStringLiteral("empty.xml")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("<treechart><nodes/></treechart>");
    empty.close();
    // Well-formed XML is not enough: a chart without nodes is refused, just as a missing file is.
    EXPECT_FALSE(reopened.Load(empty.fileName()));
    EXPECT_FALSE(reopened.Load(folder.filePath(QStringLiteral("missing.xml"))));
}
