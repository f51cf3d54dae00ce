/*
 * Checks how HtmlImport turns HTML fragments into the blocks of a WordDocument: paragraphs, runs,
 * lists, tables and pictures. Each import test makes a fresh WordDocument, takes its options from
 * bodyOptions, sometimes switches on one more feature, and inspects the returned blocks. Lists are
 * the exception to reading blocks alone, since their definitions are stored in the document and
 * the paragraphs refer to them by number. The paragraph cases run from a table through one
 * parameterized test, while the size helpers fontSizePoints, fontSizeNumber and pictureSize are
 * called directly without a document.
 */
#include "platform/wordproc/HtmlImport.h"
#include "platform/wordproc/WordDocument.h"

#include "testsupport/CaseNames.h"
#include "testsupport/FolderWatch.h"

#include "platform/wmf/WmfPaintDevice.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace platform::wordproc;
using WordRun = platform::wordproc::Run;

namespace {

struct ParagraphCase
{
    // The html below is decoded with QString::fromUtf8, so characters outside ASCII have to be
    // written as UTF-8.
    const char* name;
    const char* html;
    /** Per paragraph: style, "|", text. */
    QStringList expected;
};

// In the last case the blank after the P tag and the one before its end tag go, the two blanks
// after "two" collapse into one, and the line breaks between the blocks make no paragraphs of
// their own. The entity case expects U+00A0, so a no-break space must not turn into an ordinary
// blank.
const ParagraphCase kParagraphCases[] = {
    {"plain paragraphs take the body style", "<P>One</P><P>Two</P>", {"wxnbody|One", "wxnbody|Two"}},
    {"headings keep their level", "<H2>Market</H2><P>Text</P>", {"Heading2|Market", "wxnbody|Text"}},
    {"line breaks stay in the paragraph", "<P>One<BR>Two</P>", {"wxnbody|One\nTwo"}},
    {"entities and spaces", "<P>A &amp; B&nbsp;C</P>", {QStringLiteral("wxnbody|A & B\u00a0C")}},
    {"list items are paragraphs of a list",
     "<UL><LI>Flour</LI><LI>Sugar</LI></UL>",
     {"wxnbody|Flour", "wxnbody|Sugar"}},
    {"empty fragment gives one empty paragraph", "", {"wxnbody|"}},
    {"blanks at paragraph edges go, others stay",
     "<P>one</P>\r\n<P> two  <B>three</B> </P>\r\n<UL>\r\n<LI>four</LI></UL>",
     {"wxnbody|one", "wxnbody|two three", "wxnbody|four"}},
};

class HtmlParagraphs : public testing::TestWithParam<ParagraphCase>
{
};

// Flattens blocks to one string each so that a whole import compares as a list. A table shows as
// the bare word "table" and list membership is not shown, so the list case in kParagraphCases
// proves styles and texts but not numbering; OrderedAndBulletListsGetTheirOwnDefinitions covers
// that.
QStringList texts(const QList<Block>& blocks)
{
    QStringList out;
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::Paragraph)
            out << block.paragraph.style + QLatin1Char('|') + block.paragraph.text();
        else
            out << QStringLiteral("table");
    }
    return out;
}

// Returns a new value each time, so a test can change its copy without touching the others.
// Expected strings throughout rely on these two style names; all other options keep their
// defaults.
HtmlImport::Options bodyOptions()
{
    HtmlImport::Options options;
    options.paragraphStyle = QStringLiteral("wxnbody");
    options.tableStyle = QStringLiteral("TableClassic1");
    return options;
}

} // namespace

TEST_P(HtmlParagraphs, BecomeDocumentParagraphs)
{
    WordDocument document;
    EXPECT_EQ(texts(HtmlImport::blocks(document, QString::fromUtf8(GetParam().html), bodyOptions())),
              GetParam().expected);
}

// A row added to kParagraphCases becomes a test of its own without further changes. Googletest
// requires the names produced for the instances to be unique.
INSTANTIATE_TEST_SUITE_P(Table, HtmlParagraphs, testing::ValuesIn(kParagraphCases), testsupport::CaseName{});

TEST(HtmlImport, KeepsInlineFormatsAndAlignment)
{
    WordDocument document;
    const QList<Block> blocks = HtmlImport::blocks(
        document,
        QStringLiteral("<P align=center>Plain <B>bold</B> <I>italic</I> <U>under</U> "
                       "<FONT color=#ff0000 face=Arial>red</FONT><SUP>2</SUP> <STRIKE>gone</STRIKE></P>"),
        bodyOptions());
    ASSERT_EQ(blocks.size(), 1);
    const Paragraph& paragraph = blocks.first().paragraph;
    EXPECT_EQ(paragraph.align, Paragraph::Align::Center);
    // Finds the first run whose text matches exactly, blanks included. When none does, it records
    // a failure and returns a default format, so the test goes on and the remaining formats are
    // still checked.
    auto runOf = [&](const QString& text) {
        for (const WordRun& run : paragraph.runs) {
            if (run.text == text)
                return run.format;
        }
        ADD_FAILURE() << "no run " << text.toStdString();
        return RunFormat{};
    };
    EXPECT_TRUE(runOf(QStringLiteral("bold")).bold);
    EXPECT_TRUE(runOf(QStringLiteral("italic")).italic);
    EXPECT_TRUE(runOf(QStringLiteral("under")).underline);
    // The colour is stored without its number sign and in upper case: "#ff0000" becomes "FF0000".
    EXPECT_EQ(runOf(QStringLiteral("red")).color, QStringLiteral("FF0000"));
    EXPECT_EQ(runOf(QStringLiteral("red")).font, QStringLiteral("Arial"));
    EXPECT_EQ(runOf(QStringLiteral("2")).vertical, 1);
    EXPECT_TRUE(runOf(QStringLiteral("gone")).strike);
    // The trailing blank belongs to the lookup: the space before the bold word has to stay in the
    // plain run.
    EXPECT_FALSE(runOf(QStringLiteral("Plain ")).bold);
}

// A heading looks as its style says; a size given inside it stays, and the offset puts it below its item's title.
TEST(HtmlImport, HeadingsTakeTheirLookFromTheirStyleAtTheLevelBelowTheTitle)
{
    WordDocument document;
    HtmlImport::Options options = bodyOptions();
    // The offset is added to the tag's level, so H1 becomes Heading3 (1 + 2) and H2 becomes
    // Heading4.
    options.headingOffset = 2;
    options.headingLook = true;
    const QList<Block> blocks = HtmlImport::blocks(
        document, QStringLiteral("<H1>Promise</H1><H2>Every <FONT size=2>morning</FONT></H2><P>Text</P>"), options);
    EXPECT_EQ(texts(blocks), QStringList({"Heading3|Promise", "Heading4|Every morning", "wxnbody|Text"}));
    QStringList runs;
    for (const Block& block : blocks) {
        for (const WordRun& run : block.paragraph.runs)
            runs << run.text + QLatin1Char('|') + (run.format.bold ? QStringLiteral("bold") : QString()) +
                        QLatin1Char('|') + QString::number(run.format.size);
    }
    // Size 0 means the run carries no size of its own, and the empty middle part means it is not
    // bold. Heading runs thus leave both to the style, while FONT size 2 inside the heading is
    // kept as 10 points.
    EXPECT_EQ(runs, QStringList({"Promise||0", "Every ||0", "morning||10", "Text||0"}));
}

TEST(HtmlImport, FontSizesAndIndentedQuotationsBecomePoints)
{
    WordDocument document;
    const QList<Block> blocks = HtmlImport::blocks(
        document,
        QStringLiteral("<P><FONT size=\"1\">a</FONT><FONT size=\"7\">b</FONT><SPAN style=\"font-size: 18px\">c</SPAN>"
                       "<SPAN style=\"font-size: 11pt\">d</SPAN>e</P>\r\n"
                       "<BLOCKQUOTE style=\"MARGIN: 0 0 0 40px; BORDER: none; PADDING: 0px\"><P>in</P>"
                       "<BLOCKQUOTE style=\"MARGIN: 0 0 0 40px; BORDER: none; PADDING: 0px\"><P>deeper</P>"
                       "</BLOCKQUOTE></BLOCKQUOTE>"),
        bodyOptions());
    ASSERT_EQ(blocks.size(), 3);
    QList<double> sizes;
    for (const WordRun& run : blocks.at(0).paragraph.runs)
        sizes << run.format.size;
    // Pixels count three quarters of a point, so 18px gives 13.5, while 11pt is taken as it is.
    // The last run has no size given and reports 0. These values are exact in binary, so plain
    // equality works.
    EXPECT_EQ(sizes, (QList<double>{7.5, 36, 13.5, 11, 0}));
    EXPECT_DOUBLE_EQ(blocks.at(0).paragraph.indentLeft, 0);
    EXPECT_DOUBLE_EQ(blocks.at(1).paragraph.indentLeft, 30);
    // The left margin is the fourth value of MARGIN: 40px is 30 points, and nested quotations add
    // up to 60.
    EXPECT_DOUBLE_EQ(blocks.at(2).paragraph.indentLeft, 60);
}

// Each size number must survive the trip to points and back. Points between two sizes pick a
// neighbour, with the switch from 2 to 3 lying above 10.9 and no higher than 11. Values beyond
// either end are clamped: 72 points give 7, number 0 gives the points of 1, and number 9 those of
// 7.
TEST(HtmlImport, FontSizeNumbersAndPointsMapBothWays)
{
    for (int size = 1; size <= 7; ++size)
        EXPECT_EQ(HtmlImport::fontSizeNumber(HtmlImport::fontSizePoints(size)), size) << size;
    EXPECT_EQ(HtmlImport::fontSizeNumber(11), 3);
    EXPECT_EQ(HtmlImport::fontSizeNumber(10.9), 2);
    EXPECT_EQ(HtmlImport::fontSizeNumber(72), 7);
    EXPECT_EQ(HtmlImport::fontSizeNumber(1), 1);
    EXPECT_DOUBLE_EQ(HtmlImport::fontSizePoints(0), 7.5);
    EXPECT_DOUBLE_EQ(HtmlImport::fontSizePoints(9), 36);
}

TEST(HtmlImport, OrderedAndBulletListsGetTheirOwnDefinitions)
{
    WordDocument document;
    const QList<Block> blocks = HtmlImport::blocks(
        document, QStringLiteral("<OL><LI>One</LI><LI>Two</LI></OL><UL><LI>Dot</LI></UL>"), bodyOptions());
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks.at(0).paragraph.list, blocks.at(1).paragraph.list);
    EXPECT_NE(blocks.at(0).paragraph.list, blocks.at(2).paragraph.list);
    // Three items but two definitions, one per list element. The check comes before the lookups
    // below, which index into this list.
    ASSERT_EQ(document.lists().size(), 2);
    // A paragraph's list number counts from one, hence the subtraction before indexing.
    EXPECT_TRUE(document.lists().at(blocks.at(0).paragraph.list - 1).ordered);
    EXPECT_FALSE(document.lists().at(blocks.at(2).paragraph.list - 1).ordered);
}

TEST(HtmlImport, TablesKeepSpansFillsAndTheStyle)
{
    WordDocument document;
    const QList<Block> blocks = HtmlImport::blocks(
        document,
        QStringLiteral("<TABLE border=1><TR><TD colspan=2 bgcolor=#C0C0C0>Sales</TD><TD rowspan=2>Total</TD></TR>"
                       "<TR><TD>2027</TD><TD>1,500</TD></TR></TABLE>"),
        bodyOptions());
    // Just the first block is examined, so whatever may follow the table does not matter here.
    ASSERT_FALSE(blocks.isEmpty());
    ASSERT_EQ(blocks.first().kind, Block::Kind::Table);
    const Table& table = blocks.first().table;
    EXPECT_EQ(table.style, QStringLiteral("TableClassic1"));
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows.at(0).cells.at(0).columnSpan, 2);
    EXPECT_EQ(table.rows.at(0).cells.at(0).fill, QStringLiteral("C0C0C0"));
    EXPECT_EQ(table.rows.at(0).cells.at(1).rowSpan, 2);
    // The cell spanning two rows is not repeated in the second row. That row holds just "2027" and
    // "1,500", which makes index 1 the third cell's left neighbour in the grid.
    ASSERT_EQ(table.rows.at(1).cells.size(), 2);
    EXPECT_EQ(table.rows.at(1).cells.at(1).paragraphs.first().text(), QStringLiteral("1,500"));
    // Text in cells gets no paragraph style, although the options name one for body text.
    EXPECT_EQ(table.rows.at(1).cells.at(1).paragraphs.first().style, QString());
}

TEST(HtmlImport, WideTablesGiveTheLabelsAndEveryFigureTheirRoomInSmallerType)
{
    // A label and twelve monthly figures: spread evenly they would cut "Total sales" and "$12,000" in two.
    QString html = QStringLiteral("<TABLE border=1><TR><TD>Bread</TD>");
    for (int k = 1; k <= 12; ++k)
        html += QStringLiteral("<TD>$%1,000</TD>").arg(k);
    html += QStringLiteral("</TR><TR><TD>Total sales</TD>");
    for (int k = 1; k <= 12; ++k)
        html += QStringLiteral("<TD>%1</TD>").arg(k);
    html += QStringLiteral("</TR></TABLE>");
    WordDocument document;
    HtmlImport::Options options = bodyOptions();
    options.fitTables = true;
    const QList<Block> blocks = HtmlImport::blocks(document, html, options);
    ASSERT_FALSE(blocks.isEmpty());
    const Table& table = blocks.first().table;
    // Thirteen is the label column plus twelve months. It must hold before the fixed indexes below
    // are used.
    ASSERT_EQ(table.columns.size(), 13);
    EXPECT_TRUE(HtmlImport::blocks(document, html, bodyOptions()).first().table.columns.isEmpty()) << "only when asked";
    double total = 0;
    for (double width : table.columns)
        total += width;
    // Half a point of slack allows for rounding in the column widths.
    EXPECT_LE(total, bodyOptions().textWidth + 0.5);
    const WordRun& figure = table.rows.at(0).cells.at(12).paragraphs.first().runs.first();
    EXPECT_LT(figure.format.size, 10) << "smaller type";
    // The lower bound also catches a size of 0, which would pass the check above although no
    // smaller type had been set.
    EXPECT_GE(figure.format.size, 6);
    // "Total sales" on one line: the labels' column is wider than the figures', each figure within its column.
    EXPECT_GT(table.columns.first(), table.columns.at(1));
    // "$12,000" in a serif face: six characters half an em wide and a comma of a quarter em, and the cell margins.
    const double figureWidth = 3.25 * figure.format.size + 11;
    // With type of 8 points, for example, the figure needs 3.25 * 8 + 11 = 37 points, and the
    // column may be at most one point narrower.
    EXPECT_GE(table.columns.at(12), figureWidth - 1);
}

// Fitting is switched on here too, but a table with enough room is left alone: no column widths
// are set and the figure keeps size 0, so its type is not reduced.
TEST(HtmlImport, NarrowTablesKeepTheirEvenColumns)
{
    WordDocument document;
    HtmlImport::Options options = bodyOptions();
    options.fitTables = true;
    const QList<Block> blocks = HtmlImport::blocks(
        document, QStringLiteral("<TABLE border=1><TR><TD>Sales</TD><TD>$1,500</TD></TR></TABLE>"), options);
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_TRUE(blocks.first().table.columns.isEmpty());
    EXPECT_EQ(blocks.first().table.rows.at(0).cells.at(1).paragraphs.first().runs.first().format.size, 0);
}

TEST(HtmlImport, PicturesAreFoundByFileNameAndOthersLeftOut)
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    HtmlImport::Options options = bodyOptions();
    // The key is a bare name in upper case. The markup below refers to it in lower case with a
    // folder and an extension, so the lookup has to drop both and ignore case.
    options.pictures.insert(QStringLiteral("0A1B2C"), Picture{buffer.data(), QStringLiteral("png"), {}, {}});

    WordDocument document;
    const QList<Block> blocks = HtmlImport::blocks(
        document,
        QStringLiteral("<P><IMG src=\"C:\\Temp\\0a1b2c.png\"> and <IMG src=\"http://example.invalid/x.png\"></P>"),
        options);
    ASSERT_EQ(blocks.size(), 1);
    int pictures = 0;
    for (const WordRun& run : blocks.first().paragraph.runs) {
        if (run.kind != WordRun::Kind::Picture)
            continue;
        ++pictures;
        EXPECT_EQ(run.picture.bytes, buffer.data());
        // 80 by 40 pixels become 60 by 30 points, as the IMG tag gives no size.
        EXPECT_DOUBLE_EQ(run.picture.size.width(), 60);
        EXPECT_DOUBLE_EQ(run.picture.size.height(), 30);
    }
    // The address that matches no entry in the options yields no picture run at all.
    EXPECT_EQ(pictures, 1);
}

TEST(HtmlImport, NoFileTheMarkupNamesIsOpened)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The files really exist under the names the markup uses, so an attempt to open one would
    // succeed. PNG is named explicitly because QImage could not derive a format from the css
    // endings.
    for (const char* name : {"back.png", "cell.png", "picture.png", "sheet.css", "link.css"})
        ASSERT_TRUE(image.save(outside.filePath(QString::fromLatin1(name)), "PNG"));
    const QString folder = QUrl::fromLocalFile(outside.path()).toString();
    // Set up after the files are written, so that writing them is not mistaken for access by the
    // import.
    testsupport::FolderWatch watch(outside.path());
    ASSERT_TRUE(watch.isValid());
    // A bare picture name would be looked for in the current folder.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outside.path()));

    WordDocument document;
    const QList<Block> blocks = HtmlImport::blocks(
        document,
        "<link rel=\"stylesheet\" href=\"" + folder + "/link.css\"><style>@import url(" + folder +
            "/sheet.css);</style><P style=\"background-image: url(" + folder +
            "/back.png)\">text</P><TABLE background=\"" + folder + "/back.png\"><TR><TD background=\"" +
            outside.path() + "/cell.png\">cell</TD></TR></TABLE><P><IMG src=\"" + folder +
            "/picture.png\"><IMG src=\"picture.png\"></P>",
        bodyOptions());
    // Restored before the checks. An ASSERT placed between the two setCurrent calls could return
    // early and leave later tests in a folder that is deleted with the QTemporaryDir.
    QDir::setCurrent(current);
    // Proves that the markup was really imported; without it, an import that did nothing would
    // pass the check below.
    EXPECT_TRUE(texts(blocks).contains("wxnbody|text")) << texts(blocks).join(u';').toStdString();
    EXPECT_EQ(watch.touched(), QStringList());
}

TEST(HtmlImport, PictureSizesComeFromRasterAndMetafileFrames)
{
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::green);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    EXPECT_EQ(HtmlImport::pictureSize(buffer.data(), QStringLiteral("jpg")), QSizeF(72, 36));

    // A metafile two inches by one, in twips.
    platform::wmf::WmfPaintDevice metafile(QSize(2880, 1440));
    {
        // The inner scope ends the painting before data() is read, since the painter's destructor
        // finishes the metafile.
        QPainter painter(&metafile);
        painter.drawRect(100, 100, 2000, 1000);
    }
    // A point is 20 twips, so 2880 by 1440 gives 144 by 72. The format name is accepted in upper
    // case here and in lower case below.
    EXPECT_EQ(HtmlImport::pictureSize(metafile.data(), QStringLiteral("WMF")), QSizeF(144, 72));

    // Unreadable bytes give an empty size for both kinds of picture.
    EXPECT_TRUE(HtmlImport::pictureSize(QByteArray("not a picture"), QStringLiteral("png")).isEmpty());
    EXPECT_TRUE(HtmlImport::pictureSize(QByteArray("not a picture"), QStringLiteral("wmf")).isEmpty());
}
