/*
 * Checks slide layout on the written result: tables and text are put into a Presentation, packed
 * by PptxWriter, and the shapes read back from the slide's XML are measured. One parametrised test
 * leaves the fitting of a table to the writer; another first cuts the table with
 * SlideLayout::columnParts and writes each part as a slide of its own. The last test mixes
 * paragraphs, lists, a table and a picture on one slide and checks their order, places and
 * numbering.
 */
#include "platform/present/SlideLayout.h"
#include "platform/present/PptxWriter.h"
#include "platform/present/Presentation.h"

#include "platform/sheet/io/ZipReader.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"
#include "testsupport/SlideShapes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform::present;
using testsupport::SlideShape;
namespace wp = platform::wordproc;

namespace {

// Slides are numbered from 1, as in the package. EXPECT_TRUE is used since ASSERT_TRUE cannot
// stand in a function that returns a value.
QByteArray slideXml(const Presentation& presentation, int number)
{
    platform::sheet::io::ZipReader zip;
    EXPECT_TRUE(zip.open(PptxWriter::package(presentation)));
    return zip.read(QStringLiteral("ppt/slides/slide%1.xml").arg(number)).value_or(QByteArray());
}

// A list of 0 leaves the paragraph outside any list; other values count the slide's list
// definitions from 1.
wp::Paragraph paragraphOf(const QString& text, int list = 0)
{
    wp::Paragraph paragraph;
    paragraph.runs << wp::Run::plain(text);
    paragraph.list = list;
    return paragraph;
}

// Gives no column widths, so a caller that wants some adds them to the result. An empty list of
// texts makes a row without cells, which forecastOf relies on for its caption row.
wp::Table tableOf(const QList<QStringList>& rows)
{
    wp::Table table;
    for (const QStringList& texts : rows) {
        wp::TableRow row;
        for (const QString& text : texts) {
            wp::TableCell cell;
            cell.paragraphs << paragraphOf(text);
            row.cells << cell;
        }
        table.rows << row;
    }
    return table;
}

struct TableCase
{
    const char* name;
    int months;         // columns of figures beside the label
    const char* figure; // the text of each
    double givenLabel;  // the label column's given width; 0 for none given
};

const TableCase kTableCases[] = {
    {"a year of months and three years", 15, "$149,040", 0},
    {"twelve months after a wide label column", 12, "$14,000", 300},
    {"few columns keep their type", 3, "$14,000", 0},
};

class TableColumns : public testing::TestWithParam<TableCase>
{
};

enum class Shown {
    AsBefore, // one part, as the table was shown before it could go on by columns
    Smaller,  // one part in smaller type
    Split,    // several parts
};

struct PartsCase
{
    const char* name;
    int months;         // columns of figures beside the label
    const char* figure; // the text of each
    const char* label;  // the longest row label
    Shown shown;
};

// The second and third cases stand on either side of the split: eleven columns of "$14,000" still
// fit in type of at least kSmallestTableType, twelve of "$10,180" do not. The last case splits by
// the number of its columns, though its figures are short.
const PartsCase kPartsCases[] = {
    {"three months stay one table as before", 3, "$14,000", "Gross margin %", Shown::AsBefore},
    {"eleven months in type a little smaller stay one table", 11, "$14,000", "Gross margin %", Shown::Smaller},
    {"twelve months of wider figures go on by columns", 12, "$10,180", "Gross margin %", Shown::Split},
    {"a year of months and three years go on by columns",
     16,
     "$149,040",
     "Total cost of sales from your bookkeeping",
     Shown::Split},
    {"two years of months go on by columns", 24, "$4,500", "Gross margin %", Shown::Split},
};

class ColumnParts : public testing::TestWithParam<PartsCase>
{
};

/** A forecast: a caption over every column, the months' heads, and rows of labels and figures. */
wp::Table forecastOf(const PartsCase& c)
{
    // The label column has an empty head, which is why the labels read back from each part begin
    // with an empty string.
    QStringList head{QString()};
    // The first row stays empty until the caption is set below, so the months' heads are in
    // rows[1].
    QList<QStringList> rows{{}, head};
    for (int i = 0; i < c.months; ++i)
        rows[1] << QStringLiteral("Month %1").arg(i + 1);
    for (const QString& label : {QStringLiteral("Loaves"), QString::fromLatin1(c.label), QStringLiteral("Total")}) {
        QStringList row{label};
        for (int i = 0; i < c.months; ++i)
            row << QString::fromLatin1(c.figure);
        rows << row;
    }
    wp::Table table = tableOf(rows);
    wp::TableCell caption;
    caption.paragraphs << paragraphOf(QStringLiteral("Sales Forecast"));
    // The caption covers the label column as well as the months: three months make a span of 4.
    caption.columnSpan = c.months + 1;
    table.rows[0].cells = {caption};
    return table;
}

/** The shapes of a slide that shows a table alone. */
QList<SlideShape> tableSlide(const wp::Table& table)
{
    Presentation presentation;
    Slide slide;
    slide.title = QStringLiteral("Sales Forecast");
    slide.body << wp::Block::of(table);
    presentation.slides << slide;
    // The title comes first and the table second, so callers read the table at index 1.
    return testsupport::slideShapes(slideXml(presentation, 1));
}

} // namespace

TEST_P(TableColumns, HoldEveryFigureWholeInsideTheSlide)
{
    const TableCase& c = GetParam();
    QStringList head{QStringLiteral("Sales")};
    QStringList figures{QStringLiteral("Total sales from your bookkeeping")};
    for (int i = 0; i < c.months; ++i) {
        head << QStringLiteral("Month %1").arg(i + 1);
        figures << QString::fromLatin1(c.figure);
    }
    wp::Table table = tableOf({head, figures, figures});
    // The given widths add up to 300 + 12 * 20 = 540 points, but 20 points less the cell margins
    // leave 9.2 for "$14,000". The figures stay whole only if the layout widens their columns
    // beyond what was given.
    if (c.givenLabel > 0) {
        table.columns << c.givenLabel;
        for (int i = 0; i < c.months; ++i)
            table.columns << 20;
    }
    Presentation presentation;
    Slide slide;
    slide.title = QStringLiteral("Sales Forecast");
    slide.body << wp::Block::of(table);
    presentation.slides << slide;

    const QList<SlideShape> shapes = testsupport::slideShapes(slideXml(presentation, 1));
    // Title and table. This must stop the test on failure, as the next line reads index 1.
    ASSERT_EQ(shapes.size(), 2);
    const SlideShape& grid = shapes.at(1);
    ASSERT_EQ(grid.kind, u"graphicFrame"_s);
    ASSERT_EQ(grid.columns.size(), c.months + 1);
    const QRectF body = PptxWriter::bodyArea(presentation);
    EXPECT_LE(grid.frame.right(), body.right() + 0.5);
    EXPECT_LE(grid.frame.bottom(), body.bottom() + 0.5);
    // Only single words must stay whole here, so the long row label may wrap between words. A word
    // 40 points wide needs a column of at least 40 + 10.8 + 1 = 51.8 points.
    for (const SlideShape::Cell& cell : grid.cells) {
        // The cell's margins are 5.4 points a side, and a word needs a point to spare where renderers set it.
        EXPECT_LE(testsupport::widestWord(cell) + 10.8 + 1, grid.columns.at(cell.column))
            << cell.text.toStdString() << " in column " << cell.column << " at " << cell.size << " points";
    }
    // The limit only has to part the cases in use: 3 months keep the 11 point type, 12 and 15
    // months must be set smaller.
    const bool small = c.months > 6;
    EXPECT_EQ(grid.cells.first().size < 11, small) << grid.cells.first().size;
}

INSTANTIATE_TEST_SUITE_P(Table, TableColumns, testing::ValuesIn(kTableCases), testsupport::CaseName{});

// Columns are checked at two levels: each part must repeat the full label column, while the month
// heads gathered over all parts must give every month once. Measuring the parts after they are
// written also covers what the writer does to a table that has already been fitted.
TEST_P(ColumnParts, HoldEveryLineWholeInReadableTypeEachColumnOnce)
{
    const PartsCase& c = GetParam();
    const wp::Table table = forecastOf(c);
    Presentation presentation;
    // The presentation is left empty, as it serves only to ask for the body area. tableSlide
    // builds its own with the same default size, so the width holds for the slides it writes.
    const QRectF body = PptxWriter::bodyArea(presentation);
    const QList<wp::Table> parts = SlideLayout::columnParts(table, body.width());
    EXPECT_EQ(parts.size() > 1, c.shown == Shown::Split) << parts.size() << " parts";

    // Declared outside the loop to collect over all parts, unlike the labels, which start anew for
    // each part.
    QStringList heads;
    for (const wp::Table& part : parts) {
        const QList<SlideShape> shapes = tableSlide(part);
        ASSERT_EQ(shapes.size(), 2);
        const SlideShape& grid = shapes.at(1);
        EXPECT_LE(grid.frame.right(), body.right() + 0.5);
        QStringList labels;
        // The caption is left out of the line check because it spans several columns and cannot be
        // measured against one.
        for (const SlideShape::Cell& cell : grid.cells) {
            // A cell's margins are 5.4 points a side, and a line needs a point to spare where renderers set it.
            if (cell.span == 1) {
                EXPECT_LE(testsupport::lineWidth(cell) + 10.8 + 1, grid.columns.at(cell.column))
                    << cell.text.toStdString() << " in column " << cell.column << " at " << cell.size << " points";
            }
            if (!cell.text.isEmpty()) {
                EXPECT_GE(cell.size, SlideLayout::kSmallestTableType) << cell.text.toStdString();
            }
            // The order of the branches matters: the caption also starts in column 0, but its span
            // sends it past the labels to the last branch. Figures match no branch.
            if (cell.column == 0 && cell.span == 1)
                labels << cell.text;
            else if (cell.text.startsWith(u"Month"_s))
                heads << cell.text;
            else if (cell.span > 1) {
                EXPECT_EQ(cell.span, grid.columns.size()) << "the caption spans the part's columns";
            }
        }
        EXPECT_EQ(labels, QStringList({QString(), u"Loaves"_s, QString::fromLatin1(c.label), u"Total"_s}));
    }
    QStringList months;
    for (int i = 0; i < c.months; ++i)
        months << QStringLiteral("Month %1").arg(i + 1);
    // Comparing the whole list in order catches a month that is lost, repeated between two parts
    // or moved.
    EXPECT_EQ(heads, months);

    const QList<SlideShape> after = tableSlide(parts.first());
    // For a split table nothing is asked of the first part's type here beyond the smallest size
    // checked above.
    if (c.shown != Shown::Split) {
        EXPECT_EQ(after.at(1).cells.first().size < SlideLayout::kTableType, c.shown == Shown::Smaller);
    }
    // A table whose figures and labels fit in its written type is shown as it always was.
    if (c.shown == Shown::AsBefore) {
        // The uncut table goes straight to the writer, and the single part must come out with the
        // same widths and type sizes.
        const QList<SlideShape> before = tableSlide(table);
        EXPECT_EQ(after.at(1).columns, before.at(1).columns);
        // Equal counts are required before the loop, which uses one index for both lists.
        ASSERT_EQ(after.at(1).cells.size(), before.at(1).cells.size());
        for (qsizetype i = 0; i < before.at(1).cells.size(); ++i)
            EXPECT_EQ(after.at(1).cells.at(i).size, before.at(1).cells.at(i).size) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ColumnParts, testing::ValuesIn(kPartsCases), testsupport::CaseName{});

// A topic with a picture, a numbered and a bulleted list and a table of figures among its paragraphs.
TEST(SlideLayout, TextPicturesAndTablesStandApartWithListsNumberedAsWritten)
{
    Presentation presentation;
    Slide slide;
    slide.title = QStringLiteral("Mission");
    // List 1 is numbered and list 2 bulleted; the paragraphs below refer to them by these
    // positions.
    slide.lists = {wp::ListDefinition{true}, wp::ListDefinition{false}};
    slide.body << wp::Block::of(paragraphOf(QStringLiteral("We bake honest bread every morning.")));
    slide.body << wp::Block::of(paragraphOf(QStringLiteral("Open a second oven"), 1))
               << wp::Block::of(paragraphOf(QStringLiteral("Supply four cafes"), 1));
    // Standing between the lists, the table divides the body text into two text shapes, one above
    // it and one below.
    slide.body << wp::Block::of(tableOf(
        {{QStringLiteral("Year"), QStringLiteral("Sales")}, {QStringLiteral("2027"), QStringLiteral("$14,000")}}));
    slide.body << wp::Block::of(paragraphOf(QStringLiteral("Fresh every day"), 2));
    slide.pictures << SlidePicture{QByteArray("\x89PNG fake"), QStringLiteral("png"), QRectF(77, 120, 400, 300)};
    presentation.slides << slide;

    const QList<SlideShape> shapes = testsupport::slideShapes(slideXml(presentation, 1));
    QStringList kinds;
    QList<std::pair<QString, QString>> paragraphs;
    for (const SlideShape& shape : shapes) {
        kinds << shape.kind;
        // Paragraphs are gathered across shapes, so the check further down covers the reading
        // order of the whole slide, title included.
        paragraphs << shape.paragraphs;
        EXPECT_TRUE(QRectF(0, 0, presentation.width, presentation.height).contains(shape.frame))
            << shape.kind.toStdString();
    }
    // Title, text before the table, the table, text after it, and the picture last, which the
    // shape check below relies on.
    EXPECT_EQ(kinds, QStringList({u"sp"_s, u"sp"_s, u"graphicFrame"_s, u"sp"_s, u"pic"_s}));
    // Starting j after i compares each pair once and no shape with itself: five shapes make ten
    // pairs.
    for (qsizetype i = 0; i < shapes.size(); ++i)
        for (qsizetype j = i + 1; j < shapes.size(); ++j)
            EXPECT_FALSE(testsupport::overlap(shapes.at(i).frame, shapes.at(j).frame))
                << shapes.at(i).kind.toStdString() << " " << i << " over " << shapes.at(j).kind.toStdString() << " "
                << j;
    // The picture keeps its shape.
    EXPECT_NEAR(shapes.last().frame.width() / shapes.last().frame.height(), 4.0 / 3, 0.01);

    // The first of each pair is the kind of list mark, empty for text outside a list.
    const QList<std::pair<QString, QString>> expected{{QString(), u"Mission"_s},
                                                      {QString(), u"We bake honest bread every morning."_s},
                                                      {u"number"_s, u"Open a second oven"_s},
                                                      {u"number"_s, u"Supply four cafes"_s},
                                                      {u"bullet"_s, u"Fresh every day"_s}};
    EXPECT_EQ(paragraphs, expected);
    QStringList cells;
    for (const SlideShape::Cell& cell : shapes.at(2).cells)
        cells << cell.text;
    EXPECT_EQ(cells, QStringList({u"Year"_s, u"Sales"_s, u"2027"_s, u"$14,000"_s}));
}
