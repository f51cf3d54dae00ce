/*
 * Builds one four-slide presentation and checks the zip package PptxWriter makes of it, once for
 * its structure and once for its content. Both tests pack the result of samplePresentation in
 * memory and read parts back through ZipReader by their path in the package. A part that cannot be
 * read becomes an empty array, so it shows as a failed check on its content. The order of the
 * sample's slides matters, because the tests name slides and notes by number.
 */
#include "platform/present/PptxWriter.h"
#include "platform/present/Presentation.h"

#include "platform/sheet/io/ZipReader.h"

#include <QtCore/QXmlStreamReader>

#include <gtest/gtest.h>

using namespace platform::present;
namespace wp = platform::wordproc;

namespace {

Presentation samplePresentation()
{
    Presentation presentation;
    Slide title;
    title.layout = Slide::Layout::Title;
    title.title = QStringLiteral("Rise & Shine <Bakery>");
    presentation.slides << title;

    Slide text;
    text.title = QStringLiteral("1  Summary");
    text.titleLeft = true;
    wp::Paragraph paragraph;
    wp::RunFormat bold;
    bold.bold = true;
    // Only the second run is bold, so the text must be written as two runs for the test to find
    // the bold mark right before "fast".
    paragraph.runs << wp::Run::plain(QStringLiteral("Sales grow "), {}) << wp::Run::plain(QStringLiteral("fast"), bold);
    text.body << wp::Block::of(paragraph);
    text.notes = QStringLiteral("Speak about the second oven.");
    presentation.slides << text;

    Slide table;
    table.title = QStringLiteral("2.2  Sales");
    wp::Table grid;
    wp::TableRow head;
    wp::TableCell wide;
    // One cell over the two columns of the row below: the head row has a single cell while the
    // grid has two columns.
    wide.columnSpan = 2;
    wide.paragraphs << wp::Paragraph{};
    wide.paragraphs.first().runs << wp::Run::plain(QStringLiteral("Year"));
    head.cells << wide;
    wp::TableRow values;
    for (const char* value : {"Bread", "$182,500"}) {
        wp::TableCell cell;
        cell.paragraphs << wp::Paragraph{};
        cell.paragraphs.first().runs << wp::Run::plain(QString::fromLatin1(value));
        values.cells << cell;
    }
    grid.rows << head << values;
    table.body << wp::Block::of(grid);
    presentation.slides << table;

    Slide chart;
    chart.layout = Slide::Layout::TitleOnly;
    chart.title = QStringLiteral("Sales by Month");
    // The bytes need not be a real picture; the test only compares them with what the package
    // holds.
    chart.pictures << SlidePicture{QByteArray("\x89PNG fake"), QStringLiteral("png"), QRectF(77, 120, 300, 200)};
    presentation.slides << chart;
    return presentation;
}

} // namespace

TEST(PptxWriter, EveryXmlPartIsWellFormedAndListedInTheContentTypes)
{
    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(PptxWriter::package(samplePresentation())));
    const QByteArray types = zip.read(QStringLiteral("[Content_Types].xml")).value_or(QByteArray());
    for (const QString& name : zip.entries()) {
        if (!name.endsWith(QStringLiteral(".xml")) && !name.endsWith(QStringLiteral(".rels")))
            continue;
        const QByteArray data = zip.read(name).value_or(QByteArray());
        QXmlStreamReader xml(data);
        // The reader also counts as at its end after an error, so the loop stops at the first
        // fault and hasError tells the two ends apart.
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << name.toStdString() << ": " << xml.errorString().toStdString();
        if (name.startsWith(QStringLiteral("ppt/")) && name.endsWith(QStringLiteral(".xml"))) {
            // Content types name parts by absolute path, hence the slash put before the entry's
            // name.
            EXPECT_TRUE(types.contains(("/" + name).toUtf8())) << name.toStdString();
        }
    }
    EXPECT_TRUE(zip.contains(QStringLiteral("ppt/slides/slide4.xml")));
    EXPECT_FALSE(zip.contains(QStringLiteral("ppt/slides/slide5.xml")));
    EXPECT_EQ(zip.read(QStringLiteral("ppt/media/image1.png")).value_or(QByteArray()), QByteArray("\x89PNG fake"));
}

TEST(PptxWriter, SlidesCarryTheirTitlesTextTablesPicturesAndNotes)
{
    platform::sheet::io::ZipReader zip;
    ASSERT_TRUE(zip.open(PptxWriter::package(samplePresentation())));
    auto part = [&](const char* name) { return zip.read(QString::fromLatin1(name)).value_or(QByteArray()); };
    EXPECT_TRUE(part("ppt/slides/slide1.xml").contains("Rise &amp; Shine &lt;Bakery&gt;"));
    const QByteArray text = part("ppt/slides/slide2.xml");
    EXPECT_TRUE(text.contains("<a:t>1  Summary</a:t>"));
    EXPECT_TRUE(text.contains("b=\"1\"><a:t>fast</a:t>") || text.contains("b=\"1\"/><a:t>fast</a:t>"));
    // Notes carry the number of their slide: the second slide's are notesSlide2, though the first
    // slide has none.
    EXPECT_TRUE(part("ppt/notesSlides/notesSlide2.xml").contains("Speak about the second oven."));
    const QByteArray table = part("ppt/slides/slide3.xml");
    EXPECT_TRUE(table.contains("gridSpan=\"2\""));
    EXPECT_TRUE(table.contains("hMerge=\"1\""));
    EXPECT_TRUE(table.contains("$182,500"));
    EXPECT_TRUE(part("ppt/slides/slide4.xml").contains("r:embed="));
    // The slide names its picture by a relationship, whose target is relative to ppt/slides and so
    // climbs one folder to reach ppt/media.
    EXPECT_TRUE(part("ppt/slides/_rels/slide4.xml.rels").contains("../media/image1.png"));
}
