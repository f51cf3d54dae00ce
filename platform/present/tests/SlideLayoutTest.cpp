#include "platform/present/PptxWriter.h"
#include "platform/present/Presentation.h"

#include "platform/sheet/io/ZipReader.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QXmlStreamReader>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform::present;
namespace wp = platform::wordproc;

namespace {

/** A shape of a slide as written: its frame in points, and for a table its columns and cells. */
struct Shape
{
    QString kind; // "sp", "pic" or "graphicFrame"
    QRectF frame;
    QList<double> columns;
    /** Per cell of a table: its grid column, its span, its text and its type in points. */
    struct Cell
    {
        int column = 0;
        int span = 1;
        QString text;
        double size = 0;
    };
    QList<Cell> cells;
    /** Per text paragraph: "number", "bullet" or "" and its text. */
    QList<std::pair<QString, QString>> paragraphs;
};

QList<Shape> shapesOf(const QByteArray& slide)
{
    QList<Shape> shapes;
    QXmlStreamReader xml(slide);
    int depth = 0;
    int shapeDepth = -1;
    int column = 0;
    Shape::Cell cell;
    bool inCell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.qualifiedName() == u"a:tc" && inCell) {
                shapes.last().cells << cell;
                column += cell.span;
                inCell = false;
            }
            if (--depth == shapeDepth)
                shapeDepth = -1;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        ++depth;
        const QStringView name = xml.qualifiedName();
        const auto attribute = [&](const char16_t* key) { return xml.attributes().value(QString::fromUtf16(key)); };
        if (shapeDepth < 0 && (name == u"p:sp" || name == u"p:pic" || name == u"p:graphicFrame")) {
            shapes << Shape{};
            shapes.last().kind = name.mid(2).toString();
            shapeDepth = depth - 1;
        } else if (shapeDepth >= 0 && name == u"a:off" && shapes.last().frame.isNull()) {
            shapes.last().frame.moveTo(attribute(u"x").toDouble() / 12700, attribute(u"y").toDouble() / 12700);
        } else if (shapeDepth >= 0 && name == u"a:ext" && shapes.last().frame.isEmpty()) {
            shapes.last().frame.setSize(
                QSizeF(attribute(u"cx").toDouble() / 12700, attribute(u"cy").toDouble() / 12700));
        } else if (name == u"a:gridCol") {
            shapes.last().columns << attribute(u"w").toDouble() / 12700;
        } else if (name == u"a:tr") {
            column = 0;
        } else if (name == u"a:tc") {
            if (attribute(u"hMerge") == u"1" || attribute(u"vMerge") == u"1") {
                ++column;
                continue;
            }
            cell = Shape::Cell{column, qMax(1, attribute(u"gridSpan").toInt()), QString(), 0};
            inCell = true;
        } else if (name == u"a:rPr" && inCell && attribute(u"sz").toDouble() > 0) {
            cell.size = attribute(u"sz").toDouble() / 100;
        } else if (name == u"a:t") {
            const QString text = xml.readElementText();
            --depth;
            if (inCell)
                cell.text += text;
            else if (!shapes.isEmpty() && !shapes.last().paragraphs.isEmpty())
                shapes.last().paragraphs.last().second += text;
        } else if (name == u"a:p" && !inCell && !shapes.isEmpty()) {
            shapes.last().paragraphs << std::make_pair(QString(), QString());
        } else if ((name == u"a:buAutoNum" || name == u"a:buChar") && !inCell) {
            shapes.last().paragraphs.last().first = name == u"a:buAutoNum" ? u"number"_s : u"bullet"_s;
        }
    }
    return shapes;
}

QByteArray slideXml(const Presentation& presentation, int number)
{
    platform::sheet::io::ZipReader zip;
    EXPECT_TRUE(zip.open(PptxWriter::package(presentation)));
    return zip.read(QStringLiteral("ppt/slides/slide%1.xml").arg(number)).value_or(QByteArray());
}

wp::Paragraph paragraphOf(const QString& text, int list = 0)
{
    wp::Paragraph paragraph;
    paragraph.runs << wp::Run::plain(text);
    paragraph.list = list;
    return paragraph;
}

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

/** The widest word of a cell in the type the slide gives it, as the slide's font sets it. */
double widestWord(const Shape::Cell& cell)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& word : cell.text.split(u' ', Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word) * cell.size / 100);
    return widest;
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

bool overlap(const QRectF& a, const QRectF& b)
{
    return a.intersected(b).width() > 0.5 && a.intersected(b).height() > 0.5;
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

    const QList<Shape> shapes = shapesOf(slideXml(presentation, 1));
    ASSERT_EQ(shapes.size(), 2);
    const Shape& grid = shapes.at(1);
    ASSERT_EQ(grid.kind, u"graphicFrame"_s);
    ASSERT_EQ(grid.columns.size(), c.months + 1);
    const QRectF body = PptxWriter::bodyArea(presentation);
    EXPECT_LE(grid.frame.right(), body.right() + 0.5);
    EXPECT_LE(grid.frame.bottom(), body.bottom() + 0.5);
    for (const Shape::Cell& cell : grid.cells) {
        // The cell's margins are 5.4 points a side.
        EXPECT_LE(widestWord(cell) + 10.8, grid.columns.at(cell.column) + 0.01)
            << cell.text.toStdString() << " in column " << cell.column << " at " << cell.size << " points";
    }
    const bool small = c.months > 6;
    EXPECT_EQ(grid.cells.first().size < 11, small) << grid.cells.first().size;
}

INSTANTIATE_TEST_SUITE_P(Table, TableColumns, testing::ValuesIn(kTableCases), testsupport::CaseName{});

// A topic with a picture, a numbered and a bulleted list and a table of figures among its paragraphs.
TEST(SlideLayout, TextPicturesAndTablesStandApartWithListsNumberedAsWritten)
{
    Presentation presentation;
    Slide slide;
    slide.title = QStringLiteral("Mission");
    slide.lists = {wp::ListDefinition{true}, wp::ListDefinition{false}};
    slide.body << wp::Block::of(paragraphOf(QStringLiteral("We bake honest bread every morning.")));
    slide.body << wp::Block::of(paragraphOf(QStringLiteral("Open a second oven"), 1))
               << wp::Block::of(paragraphOf(QStringLiteral("Supply four cafes"), 1));
    slide.body << wp::Block::of(tableOf(
        {{QStringLiteral("Year"), QStringLiteral("Sales")}, {QStringLiteral("2027"), QStringLiteral("$14,000")}}));
    slide.body << wp::Block::of(paragraphOf(QStringLiteral("Fresh every day"), 2));
    slide.pictures << SlidePicture{QByteArray("\x89PNG fake"), QStringLiteral("png"), QRectF(77, 120, 400, 300)};
    presentation.slides << slide;

    const QList<Shape> shapes = shapesOf(slideXml(presentation, 1));
    QStringList kinds;
    QList<std::pair<QString, QString>> paragraphs;
    for (const Shape& shape : shapes) {
        kinds << shape.kind;
        paragraphs << shape.paragraphs;
        EXPECT_TRUE(QRectF(0, 0, presentation.width, presentation.height).contains(shape.frame))
            << shape.kind.toStdString();
    }
    EXPECT_EQ(kinds, QStringList({u"sp"_s, u"sp"_s, u"graphicFrame"_s, u"sp"_s, u"pic"_s}));
    for (qsizetype i = 0; i < shapes.size(); ++i)
        for (qsizetype j = i + 1; j < shapes.size(); ++j)
            EXPECT_FALSE(overlap(shapes.at(i).frame, shapes.at(j).frame))
                << shapes.at(i).kind.toStdString() << " " << i << " over " << shapes.at(j).kind.toStdString() << " "
                << j;
    // The picture keeps its shape.
    EXPECT_NEAR(shapes.last().frame.width() / shapes.last().frame.height(), 4.0 / 3, 0.01);

    const QList<std::pair<QString, QString>> expected{{QString(), u"Mission"_s},
                                                      {QString(), u"We bake honest bread every morning."_s},
                                                      {u"number"_s, u"Open a second oven"_s},
                                                      {u"number"_s, u"Supply four cafes"_s},
                                                      {u"bullet"_s, u"Fresh every day"_s}};
    EXPECT_EQ(paragraphs, expected);
    QStringList cells;
    for (const Shape::Cell& cell : shapes.at(2).cells)
        cells << cell.text;
    EXPECT_EQ(cells, QStringList({u"Year"_s, u"Sales"_s, u"2027"_s, u"$14,000"_s}));
}
