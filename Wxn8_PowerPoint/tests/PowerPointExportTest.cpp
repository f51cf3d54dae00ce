/*
 * Exports short or sample publish XML into temporary folders, then opens the result as a zip and
 * checks the parts inside. Three table-driven suites cover the font size mapping, the body font
 * tag and the theme taken from a design template; the plain tests cover progress events, failures,
 * slide order and a table spread over several slides. Where slides are listed, the tests count up
 * from slide1.xml until a number is absent, so slide parts must be numbered without gaps. Two
 * tests can also leave their output in a folder named by an environment variable.
 */
#include "Wxn8_PowerPoint/PowerPointExport.h"

#include "platform/com/ClassRegistry.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/SlideShapes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using Wxn8_PowerPoint::PowerPointExport;

namespace {

// The publish XML fixture of the plan library, shared by both document exports.
QString publishFixture()
{
    // The fixture belongs to another library, so the path climbs out of this one's fixture folder;
    // cleanPath folds the ".." steps away.
    return QDir::cleanPath(
        testsupport::fixture(QStringLiteral("../../../WXN8_PlanData/tests/fixtures/publish/plan.xml")));
}

struct SizeCase
{
    const char* name;
    int points;
    int html; // 0 for none
};

// The rows sit close to the edges of the size bands: 8 points still gives 1 and 9 gives 2, 15
// gives 4 and 16 gives 5, 29 gives 6 and 30 gives 7. Zero and below must give no size at all.
const SizeCase kSizeCases[] = {
    {"one point", 1, 1},
    {"eight", 8, 1},
    {"nine", 9, 2},
    {"ten", 10, 2},
    {"twelve", 12, 3},
    {"thirteen", 13, 4},
    {"fifteen", 15, 4},
    {"sixteen", 16, 5},
    {"twenty one", 21, 6},
    {"twenty nine", 29, 6},
    {"thirty", 30, 7},
    {"zero", 0, 0},
    {"negative", -4, 0},
};

class HtmlFontSizes : public testing::TestWithParam<SizeCase>
{
};

struct TagCase
{
    const char* name;
    const char* props;
    const char* tag;
};

// The sizes agree with the table above: 10pt becomes size=2, and 14pt becomes size=4 because it
// lies between 13 and 15. A size of zero drops only the size attribute, and the unit is accepted
// in capitals. A style with neither property gives an empty tag, not a bare font element.
const TagCase kTagCases[] = {
    {"family and size",
     R"(<prop name="font-family">Arial</prop><prop name="font-size">10pt</prop>)",
     R"(<font face="Arial" size=2>)"},
    {"neither", R"(<prop name="color">navy</prop>)", ""},
    {"zero points gives the face alone",
     R"(<prop name="font-family">Arial</prop><prop name="font-size">0PT</prop>)",
     R"(<font face="Arial">)"},
    {"size alone", R"(<prop name="font-size">14pt</prop>)", "<font size=4>"},
};

class BodyFontTags : public testing::TestWithParam<TagCase>
{
};

// Returns every part of the zip by its name, not just the slides. It uses EXPECT because the
// ASSERT macros work only in functions returning void; after a failed open the test goes on, and
// its lookups in the map find nothing.
QMap<QString, QByteArray> slides(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    platform::sheet::io::ZipReader zip;
    EXPECT_TRUE(zip.open(file.readAll()));
    QMap<QString, QByteArray> parts;
    // An entry that cannot be read stays in the map with empty content, so `contains` tells only
    // that the part is listed.
    for (const QString& name : zip.entries())
        parts.insert(name, zip.read(name).value_or(QByteArray()));
    return parts;
}

// The outline has no items, so an export of this plan gives no percentages, only the closing
// progress event.
const char kPublishXml[] = "<publishplan><planheader><title>Plan</title></planheader><planoutline/></publishplan>";

// A bare theme part in which only the name varies, so the name found in the written file tells
// which theme was taken.
QByteArray theme(const char* name)
{
    return QByteArray("<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/"
                      "main\" name=\"") +
           name + "\"><a:themeElements/></a:theme>";
}

/** A zip of the given parts, as a design template file. */
void writeTemplate(const QString& path, const QList<std::pair<QString, QByteArray>>& entries)
{
    platform::sheet::io::ZipWriter zip;
    for (const auto& [name, bytes] : entries)
        zip.add(name, bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when this helper returns, before the exporter opens the
    // template.
    file.write(zip.finish());
}

struct TemplateCase
{
    const char* name;
    QList<std::pair<QString, QByteArray>> entries; // none: no template file at all
    const char* themeName;                         // the theme the presentation ends with
};

// In the first case theme1.xml is a decoy: the slide master's relationship "../theme/theme2.xml",
// resolved from ppt/slideMasters, leads to ppt/theme/theme2.xml, so the result must be "Harbour"
// and not "Notes". The second case has no slide master at all and its theme lies under another
// folder. The last two must fall back without failing the export.
const TemplateCase kTemplateCases[] = {
    {"presentation template gives the theme its slide master uses",
     {{QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
       "Target=\"../theme/theme2.xml\"/></Relationships>"},
      {QStringLiteral("ppt/theme/theme1.xml"), theme("Notes")},
      {QStringLiteral("ppt/theme/theme2.xml"), theme("Harbour")}},
     "Harbour"},
    {"theme file", {{QStringLiteral("theme/theme/theme1.xml"), theme("Meadow")}}, "Meadow"},
    {"file without a theme keeps the built-in one", {{QStringLiteral("readme.txt"), "text"}}, "Plan"},
    {"missing file keeps the built-in one", {}, "Plan"},
};

class DesignTemplates : public testing::TestWithParam<TemplateCase>
{
};

} // namespace

TEST_P(HtmlFontSizes, MapPointsToHtmlSizes)
{
    const std::optional<int> size = PowerPointExport::HtmlFontSize(GetParam().points);
    // No size is compared as 0, which is outside the range 1 to 7 and so cannot be mistaken for a
    // real size.
    EXPECT_EQ(size.value_or(0), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(Table, HtmlFontSizes, testing::ValuesIn(kSizeCases), testsupport::CaseName{});

// The test never calls InitBodyFontTag itself, so the export has to compute the tag from the XML
// it was given. The plan has no outline either, and the export must still succeed.
TEST_P(BodyFontTags, ComeFromTheBodyStyle)
{
    QTemporaryDir folder;
    PowerPointExport exporter;
    const QString xml = QStringLiteral("<publishplan><planheader><styles><style id=\"body\">%1</style></styles>"
                                       "</planheader></publishplan>")
                            .arg(QString::fromUtf8(GetParam().props));
    ASSERT_TRUE(exporter.Export2(folder.filePath(QStringLiteral("a.pptx")), xml));
    EXPECT_EQ(exporter.bodyFontTag(), QString::fromUtf8(GetParam().tag));
}

INSTANTIATE_TEST_SUITE_P(Table, BodyFontTags, testing::ValuesIn(kTagCases), testsupport::CaseName{});

TEST_P(DesignTemplates, GiveThePresentationTheirTheme)
{
    const TemplateCase& c = GetParam();
    QTemporaryDir folder;
    const QString design = folder.filePath(QStringLiteral("design.potx"));
    // Without entries no file is made, yet the exporter is still given the path, which is how the
    // missing template is tried.
    if (!c.entries.isEmpty())
        writeTemplate(design, c.entries);
    const QString target = folder.filePath(QStringLiteral("themed.pptx"));
    PowerPointExport exporter;
    exporter.setTemplateName(design);
    ASSERT_TRUE(exporter.Export2(target, QString::fromLatin1(kPublishXml)));
    // A template that cannot be used is no error: the export succeeds and leaves no message.
    EXPECT_TRUE(exporter.lastError().isEmpty()) << exporter.lastError().toStdString();
    // The written theme is found under this one name, whatever the part was called in the
    // template.
    const QByteArray written = slides(target).value(QStringLiteral("ppt/theme/theme1.xml"));
    const QByteArray name = QByteArray("name=\"") + c.themeName + '"';
    EXPECT_TRUE(written.contains(name)) << written.left(300).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, DesignTemplates, testing::ValuesIn(kTemplateCases), testsupport::CaseName{});

TEST(PowerPointExport, AFileThatCannotBeWrittenIsReportedAsAFailure)
{
    QTemporaryDir folder;
    // The parent folder does not exist, and the export must fail instead of creating it.
    const QString target = folder.filePath(QStringLiteral("no such folder/plan.pptx"));
    PowerPointExport exporter;
    QList<qint16> progress;
    QObject::connect(
        &exporter, &PowerPointExport::ProgressBarChange, [&](qint16 percent, const QString&) { progress << percent; });
    EXPECT_FALSE(exporter.Export2(target, QString::fromLatin1(kPublishXml)));
    EXPECT_FALSE(exporter.lastError().isEmpty());
    // The closing event of -1 is sent after a failure too, so a listener can end its progress
    // display in either case.
    EXPECT_EQ(progress, QList<qint16>({-1}));
    EXPECT_FALSE(QFile::exists(target));
}

TEST(PowerPointExport, PlanBecomesATitleSlideAndASlideForEachShownItem)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("plan.pptx"));
    PowerPointExport exporter;
    QList<qint16> progress;
    QObject::connect(
        &exporter, &PowerPointExport::ProgressBarChange, [&](qint16 percent, const QString&) { progress << percent; });
    // Each percentage is the number of items handled so far out of twelve, cut to a whole number:
    // the second gives 200 / 12 = 16.67, reported as 16, and the eleventh 91.67, reported as 91.
    // Items without a slide advance it as well, and -1 closes the series.
    ASSERT_TRUE(exporter.Export3(target, publishFixture()));
    // Twelve items: the contents, the appendix, the cover and the legal page count but get no slide.
    EXPECT_EQ(progress, QList<qint16>({8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100, -1}));

    const QMap<QString, QByteArray> parts = slides(target);
    QStringList titles;
    for (int i = 1; parts.contains(QStringLiteral("ppt/slides/slide%1.xml").arg(i)); ++i) {
        const QByteArray slide = parts.value(QStringLiteral("ppt/slides/slide%1.xml").arg(i));
        // The first text run on a slide is taken as its title. The 5 skips the length of "<a:t>",
        // and the text stays escaped as in the XML, which is why the bakery's name is expected
        // with "&amp;".
        const qsizetype at = slide.indexOf("<a:t>");
        titles << QString::fromUtf8(slide.mid(at + 5, slide.indexOf("</a:t>", at) - at - 5));
    }
    EXPECT_EQ(titles,
              QStringList({QStringLiteral("Rise &amp; Shine Bakery"),
                           QStringLiteral("1  Executive Summary"),
                           QStringLiteral("1.1  Objectives"),
                           QStringLiteral("2  Market Analysis"),
                           QStringLiteral("2.1  Sales Forecast"),
                           QStringLiteral("2.2  Sales Forecast Table"),
                           QStringLiteral("Sales by Month"),
                           QStringLiteral("Organization Chart"),
                           QStringLiteral("4.1  Monthly Sales")}));
    // The slide numbers follow the title list above: 6 is the forecast table, 9 the monthly sales
    // and 7 the chart, whose picture is shown by an "r:embed" reference to an image part.
    EXPECT_TRUE(parts.value(QStringLiteral("ppt/slides/slide6.xml")).contains("$182,500"));
    EXPECT_TRUE(parts.value(QStringLiteral("ppt/slides/slide9.xml")).contains("$14,200"));
    EXPECT_TRUE(parts.value(QStringLiteral("ppt/slides/slide7.xml")).contains("r:embed"));
    // The topic's own picture goes on its slide beside the text.
    EXPECT_TRUE(parts.value(QStringLiteral("ppt/slides/slide3.xml")).contains("r:embed"));
    EXPECT_TRUE(parts.value(QStringLiteral("ppt/slides/slide3.xml")).contains("Supply four cafes"));

    // check_presentation.sh hands the file to LibreOffice.
    const QString samples = qEnvironmentVariable("WXN8_PRESENTATION_SAMPLES");
    // When the variable is unset nothing is copied. QFile::copy does not overwrite, so the folder
    // must not already hold a file of this name.
    if (!samples.isEmpty()) {
        EXPECT_TRUE(QFile::copy(target, samples + QStringLiteral("/presentation.pptx")));
    }
}

// An empty outline is a valid plan: the title slide alone is written, and with no items to count
// only the closing event is sent.
TEST(PowerPointExport, NoItemsGiveTheTitleSlideAndOneEvent)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("empty.pptx"));
    PowerPointExport exporter;
    QList<qint16> progress;
    QObject::connect(
        &exporter, &PowerPointExport::ProgressBarChange, [&](qint16 percent, const QString&) { progress << percent; });
    ASSERT_TRUE(exporter.Export2(target,
                                 QStringLiteral("<publishplan><planheader><title>Plan</title></planheader>"
                                                "<planoutline/></publishplan>")));
    EXPECT_EQ(progress, QList<qint16>({-1}));
    const QMap<QString, QByteArray> parts = slides(target);
    EXPECT_TRUE(parts.contains(QStringLiteral("ppt/slides/slide1.xml")));
    EXPECT_FALSE(parts.contains(QStringLiteral("ppt/slides/slide2.xml")));
}

// One input is a file that does not exist, the other an element that is never closed. Both must be
// refused before the target file is created.
TEST(PowerPointExport, UnreadablePublishXmlWritesNothing)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("none.pptx"));
    PowerPointExport exporter;
    EXPECT_FALSE(exporter.Export3(target, folder.filePath(QStringLiteral("missing.xml"))));
    EXPECT_FALSE(exporter.Export2(target, QStringLiteral("<publishplan>")));
    EXPECT_FALSE(QFile::exists(target));
}

TEST(PowerPointExport, IsCreatableByItsClassName)
{
    // The exporter is created from this string alone, so the name must stay registered even if the
    // class is renamed or moved.
    const auto exporter =
        com::ClassRegistry::createAs<PowerPointExport>(QStringLiteral("Wxn8_PowerPoint.PowerPointExport"));
    EXPECT_TRUE(exporter);
}

// The sample's sales forecast: 27 rows of fifteen month and year columns, its rows with figures given three times
// over so that they need more than one slide. The slide once ended after the unit prices, and then set the columns
// in type too small to read with labels broken over lines; the table now goes on over further slides by its rows and
// by its columns, every row on some slide, every column once in order, each slide with its labels on one line and
// its columns' heads, in type no smaller than 10 points.
TEST(PowerPointExport, ALongTableGoesOnOverFurtherSlidesWithItsColumnHeads)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("wide.pptx"));
    QFile fixture(QDir::cleanPath(
        testsupport::fixture(QStringLiteral("../../../WXN8_PlanData/tests/fixtures/publish/wide-table.xml"))));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture is edited as text, one line at a time, so it must keep each table row with
    // figures on a line of its own.
    QStringList lines = QString::fromUtf8(fixture.readAll()).split(u'\n');
    QStringList figures;
    for (const QString& line : std::as_const(lines))
        if (line.startsWith(QStringLiteral("<tr")) && line.contains(u'$'))
            figures << line;
    // The pattern has to match the whole line, hence the trailing ".*" for whatever follows the
    // closing tag.
    const qsizetype end = lines.indexOf(QRegularExpression(QStringLiteral("^</table>.*")));
    ASSERT_GT(end, 0);
    // Each insertion at the same index pushes the earlier ones down, so going through the rows
    // backwards keeps their order: C, then B, then A reads A, B, C. Two copies and the original
    // make three.
    for (int copy = 0; copy < 2; ++copy)
        for (qsizetype i = figures.size() - 1; i >= 0; --i)
            lines.insert(end, figures.at(i));
    PowerPointExport exporter;
    ASSERT_TRUE(exporter.Export2(target, lines.join(u'\n')));
    // platform/wordproc/tests/check_docx_files.sh lays it out in LibreOffice.
    const QString samples = qEnvironmentVariable("WXN8_PRESENTATION_SAMPLES");
    if (!samples.isEmpty()) {
        EXPECT_TRUE(QFile::copy(target, samples + QStringLiteral("/wide-table.pptx")));
    }
    const QMap<QString, QByteArray> parts = slides(target);
    QList<QByteArray> tableSlides;
    int count = 0;
    for (int i = 1; parts.contains(QStringLiteral("ppt/slides/slide%1.xml").arg(i)); ++i) {
        ++count;
        const QByteArray slide = parts.value(QStringLiteral("ppt/slides/slide%1.xml").arg(i));
        if (slide.contains("<a:tbl>"))
            tableSlides << slide;
    }
    ASSERT_GE(tableSlides.size(), 2);
    EXPECT_EQ(count, 3 + tableSlides.size()) << "the title, the two topics and the table's slides";
    // `count` is the number of the last slide. Finding the next topic there shows that the table's
    // further slides come before it and are not added at the end.
    EXPECT_TRUE(parts.value(QStringLiteral("ppt/slides/slide%1.xml").arg(count)).contains("3  Management"));

    // In a slide's XML a table frame has its position in p:xfrm, while text boxes and pictures use
    // a:xfrm, so the title is not matched by mistake. The groups are left, top, width and height.
    const QRegularExpression place(QStringLiteral("<p:xfrm><a:off x=\"(\\d+)\" y=\"(\\d+)\"/><a:ext cx=\"(\\d+)\" "
                                                  "cy=\"(\\d+)\"/></p:xfrm>"));
    // Matches a cell's whole text, such as "Jan 25" or "Year 1", so row labels and figures are not
    // counted as heads.
    static const QRegularExpression head(QStringLiteral("^([A-Z][a-z][a-z] 25|Year \\d)$"));
    QByteArray all;
    QStringList columns;
    // The heads of the slide before. Slides headed Jan to Jun, Jan to Jun and Jul to Dec would add
    // each month once. This also fixes the order of the slides: all rows of one set of columns
    // come before the next set, since returning to earlier columns would list them twice.
    QStringList previous;
    for (const QByteArray& slide : tableSlides) {
        all += slide;
        EXPECT_TRUE(slide.contains("2.1  Sales Forecast"));
        // The table stands inside the slide (12,700 units to the point; slides of 720 by 540 points).
        const QRegularExpressionMatch frame = place.match(QString::fromUtf8(slide));
        ASSERT_TRUE(frame.hasMatch());
        EXPECT_LE(frame.captured(1).toLongLong() + frame.captured(3).toLongLong(), 720LL * 12700);
        EXPECT_LE(frame.captured(2).toLongLong() + frame.captured(4).toLongLong(), 540LL * 12700);
        const QList<testsupport::SlideShape> shapes = testsupport::slideShapes(slide);
        // The title comes first and the table second; `grid` relies on that order.
        ASSERT_EQ(shapes.size(), 2);
        const testsupport::SlideShape& grid = shapes.at(1);
        QStringList heads;
        for (const testsupport::SlideShape::Cell& cell : grid.cells) {
            if (cell.text.trimmed().isEmpty())
                continue;
            EXPECT_GE(cell.size, 10) << cell.text.toStdString();
            // A cell's margins are 5.4 points a side; a line needs a point to spare where renderers set it.
            if (cell.column == 0 && cell.span == 1) {
                // The label must fit its column on one line: a column of 100 points takes text up
                // to 88.2 points wide. Cells spanning several columns have more room and are not
                // measured.
                EXPECT_LE(testsupport::lineWidth(cell) + 10.8 + 1, grid.columns.first()) << cell.text.toStdString();
            }
            if (head.match(cell.text).hasMatch())
                heads << cell.text;
        }
        EXPECT_FALSE(heads.isEmpty()) << "the column heads";
        // A slide that goes on with more rows of the same columns repeats their heads.
        if (heads != previous)
            columns << heads;
        previous = heads;
    }
    QStringList months;
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        months << QString::fromLatin1(month) + QStringLiteral(" 25");
    EXPECT_EQ(columns,
              months + QStringList({QStringLiteral("Year 1"), QStringLiteral("Year 2"), QStringLiteral("Year 3")}));
    // A row may land on whichever slide has room for it, so labels and figures are sought in the
    // XML of all table slides together.
    for (const char* row : {"Unit sales",
                            "Unit prices",
                            "$220",
                            "Total sales",
                            "$180,310",
                            "Gross margin %",
                            "Sales from your bookkeeping",
                            "Total cost of sales from your bookkeeping"})
        EXPECT_TRUE(all.contains(row)) << row;
}
