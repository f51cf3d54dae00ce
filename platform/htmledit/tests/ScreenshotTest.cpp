/*
 * Draws a small bar chart into the picture folder, loads a topic that shows it among text, lists
 * and a table, and saves what the surface displays. The test itself checks only that both pictures
 * could be saved; how the topic looks is left to the eye.
 */
#include "SurfaceFixture.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

using namespace surfacetest;

namespace {

class Screenshot : public SurfaceTest
{
};

// A topic as a user writes it: formats, a list, a table and a picture, saved for a person to look at.
TEST_F(Screenshot, OfATopicWithFormatsAListATableAndAPicture)
{
    QImage chart(120, 60, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter painter(&chart);
    painter.fillRect(10, 30, 20, 25, QColor(70, 110, 170));
    painter.fillRect(45, 20, 20, 35, QColor(70, 110, 170));
    painter.fillRect(80, 8, 20, 47, QColor(200, 120, 40));
    // The painter has to let go of the image before the image is saved.
    painter.end();
    // The file has to exist before the text is loaded, because the markup names it by this file
    // name.
    ASSERT_TRUE(chart.save(folder() + "/0123456789ABCDEF0123456789ABCDEF.png"));

    load("<P><FONT face=Arial size=4><B>Market analysis</B></FONT></P>"
         "<P>Our bakery serves <I>two</I> neighbourhoods with <U>fresh</U> bread; sales grew "
         "<FONT color=#c00000>12%</FONT> last year (H<SUB>2</SUB>O, m<SUP>2</SUP>).</P>"
         "<UL><LI>Families near the market</LI><LI>Office workers at lunch</LI></UL>"
         "<OL><LI>Open a second oven</LI><LI>Hire one baker</LI></OL>"
         "<TABLE border=1 width=75% cellSpacing=1 cellPadding=1><TR><TD><B>Year</B></TD><TD><B>Sales</B></TD></TR>"
         "<TR><TD>2024</TD><TD align=right>$120,000</TD></TR><TR><TD>2025</TD><TD align=right>$150,000</TD></TR>"
         "</TABLE>"
         "<P align=center><IMG id=\"WXN://0123456789ABCDEF0123456789ABCDEF\" "
         "src=\"0123456789ABCDEF0123456789ABCDEF.png\"></P>");
    // Leaves one word selected, so that the saved picture shows the selection too.
    select("fresh");
    // The chart and the selection need time to be drawn before the widget is grabbed.
    settle(400);
    const QString path = testsupport::built("platform/htmledit/surface-topic.png");
    EXPECT_TRUE(surface().grab().save(path)) << path.toStdString();
}

} // namespace
