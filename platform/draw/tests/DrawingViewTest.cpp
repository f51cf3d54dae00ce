/*
 * Grabs a DrawingView as an image and checks single pixels and the widget's size against the
 * drawing it shows. The expected numbers assume a screen of 96 logical dpi, where a pixel is 15
 * twips at zoom 100. The tests cover zooming, switching redraw off and on, and a drawing destroyed
 * before its view.
 */
#include "platform/draw/widgets/DrawingView.h"

#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtWidgets/QScrollArea>

using platform::draw::Drawing;
using platform::draw::DrawingView;

namespace {

void drawBoxes(Drawing& drawing)
{
    drawing.SetDrawingSize(5760, 2880); // 4 x 2 inches: 384 x 192 pixels at 96 dpi
    drawing.setTextFontSize(200);
    drawing.setTextAlignment(Drawing::AlignCenter);
    const auto box = [&](double x, double y, const QString& title) {
        // The shadow reaches 45 twips past the box, 3 pixels at zoom 100, and must be drawn before
        // it.
        drawing.setBrushColor(Qt::black);
        drawing.DrawRectangle(x + 45, y + 45, x + 2205, y + 765);
        drawing.setBrushColor(QColor(0xfff4d6));
        drawing.DrawRectangle(x, y, x + 2160, y + 720);
        drawing.setCurrentTextX(x + 1080);
        drawing.setCurrentTextY(y + 240);
        drawing.DrawText(title);
    };
    box(1800, 300, QStringLiteral("Business plan"));
    box(300, 1860, QStringLiteral("Market"));
    box(3300, 1860, QStringLiteral("Finances"));
    drawing.setPenColor(QColor(0x1f4e79));
    drawing.DrawLine(2880, 1020, 2880, 1440);
    drawing.DrawLine(1380, 1440, 4380, 1440);
    drawing.DrawLine(1380, 1440, 1380, 1860);
    drawing.DrawLine(4380, 1440, 4380, 1860);
    drawing.DrawEllipse(5200, 200, 5600, 600);
}

} // namespace

TEST(DrawingView, ShowsTheDrawingAtItsZoom)
{
    Drawing drawing;
    drawBoxes(drawing);
    QScrollArea area;
    auto* view = new DrawingView;
    view->setDrawing(&drawing);
    // The scroll area takes ownership of the view here, so the test does not delete it.
    area.setWidget(view);
    area.resize(420, 240);
    area.show();
    ASSERT_EQ(view->size(), QSize(384, 192));

    const QImage shown = view->grab().toImage();
    area.grab().save(testsupport::built(QStringLiteral("platform/draw/tests/drawing-view.png")));
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::white));
    // Pixel 192, 30 is 2880, 450 in twips: inside the box from 1800, 300 and above its text, which
    // starts at 540.
    EXPECT_EQ(shown.pixelColor(192, 30), QColor(0xfff4d6)); // inside the top box
    // Pixel 265, 70 is 3975, 1050: past the box's corner at 3960, 1020 but within the shadow's at
    // 4005, 1065.
    EXPECT_LT(qGray(shown.pixel(192 + 73, 20 + 50)), 64);   // its shadow, below its right edge

    drawing.setDisplayZoom(50);
    EXPECT_EQ(view->size(), QSize(192, 96));
    EXPECT_EQ(view->grab().toImage().pixelColor(96, 15), QColor(0xfff4d6));
}

TEST(DrawingView, RepaintsWhenTheDrawingChangesAndNotWhileRedrawIsOff)
{
    Drawing drawing;
    drawing.SetDrawingSize(1440, 1440);
    DrawingView view;
    view.setDrawing(&drawing);
    view.show();
    drawing.setBrushColor(Qt::red);
    drawing.DrawRectangle(0, 0, 1440, 1440);
    EXPECT_EQ(view.grab().toImage().pixelColor(48, 48), QColor(Qt::red));

    drawing.setRedrawEnabled(false);
    // With redraw off a forced paint gives a blank white view, not the last picture.
    EXPECT_EQ(view.grab().toImage().pixelColor(48, 48), QColor(Qt::white));
    drawing.setRedrawEnabled(true);
    EXPECT_EQ(view.grab().toImage().pixelColor(48, 48), QColor(Qt::red));
}

TEST(DrawingView, ForgetsADrawingThatIsGone)
{
    DrawingView view;
    {
        Drawing drawing;
        view.setDrawing(&drawing);
    }
    EXPECT_EQ(view.drawing(), nullptr);
    EXPECT_EQ(view.sizeHint(), QSize(0, 0));
    // Painting without a drawing has to work too; there is nothing to compare, the call just has
    // to return.
    view.grab();
}
