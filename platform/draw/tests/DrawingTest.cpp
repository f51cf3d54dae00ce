/*
 * Checks a Drawing through what it puts out: text measurements, signals, pictures, metafiles and a
 * PDF page. Most geometry is checked by rendering to an image and finding the box around its dark
 * pixels, so expected positions are twips turned into pixels, 15 to the pixel at 96 dpi. Metafiles
 * are read back through Metafile and compared with the drawing's own picture. One sample chart
 * serves the comparison, saving and printing tests.
 */
#include "platform/draw/Drawing.h"
#include "platform/wmf/Metafile.h"

#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPdfWriter>
#include <QtTest/QSignalSpy>

using platform::draw::Drawing;
using platform::wmf::Metafile;

namespace {

// On a white ground, an anti-aliased edge pixel counts as dark once black covers about half of it.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The box around the dark pixels of an area of the image.
QRect inkBounds(const QImage& image, const QRect& area = {})
{
    // A default area means the whole image; any other area must lie inside it, because pixel()
    // needs valid coordinates. With no dark pixel the result stays a null rectangle, which callers
    // test with isEmpty().
    const QRect scan = area.isNull() ? image.rect() : area;
    QRect ink;
    for (int y = scan.top(); y <= scan.bottom(); ++y) {
        for (int x = scan.left(); x <= scan.right(); ++x) {
            if (isDark(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Mean brightness of each cell of a grid over the image: a picture's layout without its anti-aliasing.
std::vector<int> cells(const QImage& image, int columns, int rows)
{
    // Cells are stored row by row, so equal indexes in two results mean the same place. The image
    // must have at least one pixel for each column and row, or a cell has no area and the mean
    // divides by zero.
    std::vector<int> result;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QRect cell(column * image.width() / columns,
                             row * image.height() / rows,
                             image.width() / columns,
                             image.height() / rows);
            qint64 sum = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x)
                    sum += qGray(image.pixel(x, y));
            }
            result.push_back(int(sum / (qint64(cell.width()) * cell.height())));
        }
    }
    return result;
}

// A small organisation chart drawn as the tree chart draws one: shadowed boxes, two centred texts, connectors.
void drawChart(Drawing& drawing)
{
    // 7200 x 3600 twips are 5 x 2.5 inches: 480 x 240 pixels at 96 dpi, 960 x 480 at 192.
    drawing.SetDrawingSize(7200, 3600);
    drawing.setLogicalLeft(0);
    drawing.setLogicalTop(0);
    drawing.setLogicalWidth(7200);
    drawing.setLogicalHeight(3600);
    drawing.ClearDrawing();
    drawing.setTextFontName(QStringLiteral("Arial"));
    drawing.setTextFontSize(166);
    const auto box = [&](double x1, double y1, const QString& title, const QString& subtitle) {
        const double x2 = x1 + 1800;
        const double y2 = y1 + 500;
        // The black rectangle has to come before the white one, which leaves a strip of 30 twips
        // showing at the right and bottom, 4 pixels at 192 dpi.
        drawing.setBrushColor(Qt::black);
        drawing.setPenColor(Qt::black);
        drawing.DrawRectangle(x1 + 30, y1 + 30, x2 + 30, y2 + 30);
        drawing.setBrushColor(Qt::white);
        drawing.DrawRectangle(x1, y1, x2, y2);
        drawing.setTextAlignment(Drawing::AlignCenter);
        drawing.setCurrentTextX(x1 + 900);
        drawing.setCurrentTextY(y1 + std::round(0.4 * drawing.MeasureTextHeight(title)));
        drawing.DrawText(title);
        // DrawText leaves the position alone, so the second line is moved down by hand, 1.15 line
        // heights below the first.
        drawing.setCurrentTextY(drawing.CurrentTextY() + std::round(1.15 * drawing.MeasureTextHeight(title)));
        drawing.DrawText(subtitle);
    };
    box(2700, 360, QStringLiteral("Owner"), QStringLiteral("Jane Miller"));
    box(360, 1860, QStringLiteral("Sales"), QStringLiteral("Tom Baker"));
    box(5040, 1860, QStringLiteral("Operations"), QStringLiteral("Ana Ruiz"));
    // The trunk leaves the owner's box at its bottom centre, x 2700 + 900 and y 360 + 500. The
    // crossbar at 1360 runs between the centres of the lower boxes, 360 + 900 and 5040 + 900, and
    // drops to their tops at 1860.
    drawing.DrawLine(3600, 860, 3600, 1360);
    drawing.DrawLine(1260, 1360, 5940, 1360);
    drawing.DrawLine(1260, 1360, 1260, 1860);
    drawing.DrawLine(5940, 1360, 5940, 1860);
}

} // namespace

TEST(Drawing, MeasuresTextInLogicalUnitsWhateverTheDevice)
{
    Drawing drawing;
    drawing.setTextFontName(QStringLiteral("Arial"));
    drawing.setTextFontSize(200);
    const double width = drawing.MeasureTextWidth(QStringLiteral("Marketing plan"));
    const double height = drawing.MeasureTextHeight(QStringLiteral("Marketing plan"));
    // For 14 characters at an em of 200, the bounds allow 5 to 10 ems, which leaves room for
    // differences between faces.
    EXPECT_GT(width, 1000);
    EXPECT_LT(width, 2000);
    EXPECT_NEAR(height, 230, 30); // about 1.15 em

    drawing.setTextFontSize(100);
    // Half the size must give half the width almost exactly, which would fail if widths were
    // rounded to whole pixels.
    EXPECT_NEAR(drawing.MeasureTextWidth(QStringLiteral("Marketing plan")), width / 2, 0.01);
    EXPECT_EQ(drawing.MeasureTextWidth(QString()), 0);

    drawing.setTextFontName(QStringLiteral("DejaVu Sans"));
    const double regular = drawing.MeasureTextWidth(QStringLiteral("Marketing plan"));
    drawing.setTextFontBold(true);
    EXPECT_GT(drawing.MeasureTextWidth(QStringLiteral("Marketing plan")), regular);
}

TEST(Drawing, LogicalSpaceIsStretchedOverTheDrawing)
{
    Drawing drawing;
    drawing.SetDrawingSize(1440, 1440); // one inch: 96 pixels at screen resolution
    drawing.setLogicalLeft(100);
    drawing.setLogicalTop(50);
    drawing.setLogicalWidth(10);
    drawing.setLogicalHeight(20);
    drawing.setBrushColor(Qt::black);
    // x 105 is 5 of 10 units from the left and y 60 is 10 of 20 from the top, so both edges fall
    // at half of 96 pixels, 48. The tolerance of 1 below leaves room for the outline drawn along
    // the edge.
    drawing.DrawRectangle(105, 60, 110, 70); // the bottom right quarter
    const QImage image = drawing.DrawingPicture();

    ASSERT_EQ(image.size(), QSize(96, 96));
    const QRect ink = inkBounds(image);
    EXPECT_NEAR(ink.left(), 48, 1);
    EXPECT_NEAR(ink.top(), 48, 1);
    EXPECT_EQ(ink.bottomRight(), QPoint(95, 95));
}

struct AlignmentCase
{
    const char* name;
    int alignment;
    // Where the current x lies on the text's ink, as a share of its width.
    double share;
};

class DrawingAlignment : public ::testing::TestWithParam<AlignmentCase>
{
};

TEST_P(DrawingAlignment, TextStandsOnTheCurrentPositionAsAligned)
{
    Drawing drawing;
    drawing.SetDrawingSize(2880, 720); // 192 x 48 pixels, 15 twips to the pixel
    drawing.setTextFontSize(300);
    drawing.setTextAlignment(GetParam().alignment);
    drawing.setCurrentTextX(1440);
    drawing.setCurrentTextY(150);
    drawing.DrawText(QStringLiteral("HHHHHH"));
    EXPECT_EQ(drawing.CurrentTextY(), 150);
    EXPECT_EQ(drawing.CurrentTextX(), 1440);

    const QRect ink = inkBounds(drawing.DrawingPicture());
    ASSERT_FALSE(ink.isEmpty());
    // x 1440 is pixel 96. Centred ink 60 pixels wide would start at 66, and 96 - 66 = 30 is 0.5 *
    // 60. The 3 pixels of slack take up the blank space beside the outer letters.
    EXPECT_NEAR(96 - ink.left(), GetParam().share * ink.width(), 3);
    // The top of the text is at y: the capitals start a little below, by the font's internal leading.
    EXPECT_GE(ink.top(), 10);
    // y 150 is pixel 10, and the em of 300 is 20 pixels, so the capitals may start up to a quarter
    // em lower.
    EXPECT_LE(ink.top(), 15);
}

INSTANTIATE_TEST_SUITE_P(Alignments,
                         DrawingAlignment,
                         ::testing::Values(AlignmentCase{"Left", Drawing::AlignLeft, 0},
                                           AlignmentCase{"Center", Drawing::AlignCenter, 0.5},
                                           AlignmentCase{"Right", Drawing::AlignRight, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Drawing, ClearDrawingRemovesWhatWasDrawnAndKeepsTheSettings)
{
    Drawing drawing;
    drawing.SetDrawingSize(1440, 1440);
    drawing.setBrushColor(Qt::black);
    // Black covers the whole surface, so anything that survived the clearing would show as ink.
    drawing.DrawRectangle(0, 0, 1440, 1440);
    drawing.ClearDrawing();
    EXPECT_TRUE(inkBounds(drawing.DrawingPicture()).isEmpty());
    EXPECT_EQ(drawing.BrushColor(), QColor(Qt::black));
    EXPECT_EQ(drawing.drawingSize(), QSizeF(1440, 1440));
}

TEST(Drawing, ViewsAreToldOfChangesOnlyWhileRedrawIsOn)
{
    Drawing drawing;
    QSignalSpy changed(&drawing, &Drawing::changed);
    drawing.DrawLine(0, 0, 100, 100);
    EXPECT_EQ(changed.count(), 1);

    drawing.setRedrawEnabled(false);
    drawing.DrawLine(0, 0, 100, 100);
    drawing.DrawRectangle(0, 0, 100, 100);
    // An explicit Refresh is held back as well while redraw is off.
    drawing.Refresh();
    EXPECT_EQ(changed.count(), 1);
    drawing.setRedrawEnabled(true);
    // Two shapes and a Refresh were held back, yet turning redraw on raises a single signal.
    EXPECT_EQ(changed.count(), 2);
}

TEST(Drawing, PlayedMetafileLooksLikeTheDrawingsOwnPicture)
{
    Drawing drawing;
    drawChart(drawing);
    const QImage own = drawing.DrawingPicture(192);
    const Metafile metafile = Metafile::fromData(drawing.metafile());
    // Kept for check-with-readers.sh, which hands them to other programs.
    own.save(testsupport::built(QStringLiteral("platform/draw/tests/tree-chart.png")));
    // Both files are written before the first ASSERT, so they are there to look at when the
    // comparison fails.
    drawing.SaveMetafile(testsupport::built(QStringLiteral("platform/draw/tests/tree-chart.wmf")));
    ASSERT_TRUE(metafile.isValid());
    EXPECT_EQ(metafile.sizeInTwips(), QSize(7200, 3600));
    // Played at the size of the drawing's own picture, 960 x 480, so both images divide into the
    // same cells of 20 x 20 pixels.
    const QImage played = metafile.toImage(own.size());

    // Boxes, shadows and lines fall on the same cells; texts darken the same cells by about as much.
    const std::vector<int> expected = cells(own, 48, 24);
    const std::vector<int> actual = cells(played, 48, 24);
    // The worst cell is judged rather than the average, so one misplaced box cannot hide among
    // many blank cells. In a cell of 400 pixels, a difference of 40 equals about 63 pixels turned
    // from white to black.
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(expected[i] - actual[i]));
    EXPECT_LT(worst, 40);
    // Inside a box and under its shadow.
    EXPECT_FALSE(isDark(played.pixel(own.width() * 3600 / 7200, own.height() * 380 / 3600)));
    // The owner's box ends at x 4500 and y 860 and its shadow at 4530 and 890, so 4520, 875 lies
    // in the strip that stays visible.
    EXPECT_TRUE(isDark(played.pixel(own.width() * 4520 / 7200, own.height() * 875 / 3600)));
    // The texts are there, centred in their box.
    const QRect titleArea(
        own.width() * 2710 / 7200, own.height() * 370 / 3600, own.width() * 1780 / 7200, own.height() * 470 / 3600);
    // The area begins 10 twips inside the box, whose left edge is 2700 and top 360, and stops
    // short of the other edges too. The outline therefore does not count as ink, and the bounds
    // are those of the two text lines.
    const QRect ownInk = inkBounds(own, titleArea);
    const QRect playedInk = inkBounds(played, titleArea);
    ASSERT_FALSE(playedInk.isEmpty());
    EXPECT_NEAR(playedInk.center().x(), ownInk.center().x(), 3);
    EXPECT_NEAR(playedInk.top(), ownInk.top(), 3);
    EXPECT_NEAR(playedInk.width(), ownInk.width(), 6);
}

TEST(Drawing, SaveMetafileWritesAPlaceableMetafileOfTheDrawingsSize)
{
    QTemporaryDir dir;
    Drawing drawing;
    drawChart(drawing);
    const QString path = dir.filePath(QStringLiteral("chart.wmf"));
    ASSERT_TRUE(drawing.SaveMetafile(path));
    const Metafile metafile = Metafile::fromFile(path);
    EXPECT_TRUE(metafile.isPlaceable());
    // At 1440 units to the inch one metafile unit is one twip, so the bounds equal the drawing's
    // size.
    EXPECT_EQ(metafile.unitsPerInch(), 1440);
    EXPECT_EQ(metafile.bounds(), QRect(0, 0, 7200, 3600));
    // Saving does not create a missing directory; it reports failure.
    EXPECT_FALSE(drawing.SaveMetafile(dir.filePath(QStringLiteral("missing/chart.wmf"))));
}

TEST(Drawing, TallDrawingGoesIntoTheMetafileAtAResolutionThatFits)
{
    // A long vertical chart: 300 inches do not fit 16-bit twips.
    Drawing drawing;
    drawing.SetDrawingSize(14400, 432000);
    drawing.setBrushColor(Qt::black);
    drawing.DrawRectangle(0, 431000, 14400, 432000);
    // 300 inches in at most 32767 units leave room for 109 whole units per inch. Sizes read back
    // are rounded to such coarser units, hence the tolerance of one inch.
    const Metafile metafile = Metafile::fromData(drawing.metafile());
    EXPECT_LE(metafile.bounds().height(), 32767);
    EXPECT_NEAR(metafile.sizeInTwips().height(), 432000, 1440);
    // Each of the 600 rows stands for 720 twips. The bar starts at 431000 / 720 = 598.6, so row
    // 599 is wholly black and row 590 lies well above it.
    const QImage image = metafile.toImage(QSize(20, 600));
    EXPECT_TRUE(isDark(image.pixel(10, 599)));
    EXPECT_FALSE(isDark(image.pixel(10, 590)));
}

TEST(Drawing, PrintDrawingPutsTheDrawingOnAPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    Drawing drawing;
    drawChart(drawing);
    {
        // The writer is destroyed at the end of this block, which completes the file before it is
        // read.
        QPdfWriter printer(path);
        ASSERT_TRUE(drawing.PrintDrawing(printer));
    }
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "/Page" is part of the search so that the page tree's "/Type /Pages" is
    // not counted.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
}
