/*
 * Draws the outline's small icons with QPainter instead of loading picture files. A key is folded
 * to lower case and looked up in a table of paint functions, which draw on a 16 by 16 grid and
 * share a few basic shapes. The result is rendered at two sizes, joined in one QIcon and kept for
 * later calls. The cache has no lock and pixmaps need a running GUI application, so icons should
 * be requested on the GUI thread.
 */
#include "WXN8_Outline/OutlineImages.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace WXN8_Outline {

namespace {

using Painter = void (*)(QPainter&);

void page(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(fill);
    // The half coordinates centre the one-pixel pen on whole pixels, so the frame covers x 3 to 13
    // and y 1 to 15 without blur.
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
}

void lines(QPainter& p, int from, int count)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(5.5, from + 2 * i + 0.5), QPointF(10.5, from + 2 * i + 0.5));
}

void folder(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(fill);
    QPainterPath path;
    path.moveTo(1.5, 4.5);
    path.lineTo(6.5, 4.5);
    path.lineTo(7.5, 3.0);
    path.lineTo(14.5, 3.0);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    // Closing the path draws the left edge back up to the start.
    path.closeSubpath();
    p.drawPath(path);
}

// Splits the rectangle into three rows and two columns. All positions come from the rectangle, so
// the same code serves the full table icon and the small ones on a page or folder.
void grid(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(40, 90, 50), 1));
    p.setBrush(QColor(225, 245, 225));
    p.drawRect(r);
    p.drawLine(QPointF(r.left(), r.top() + r.height() / 3), QPointF(r.right(), r.top() + r.height() / 3));
    p.drawLine(QPointF(r.left(), r.top() + 2 * r.height() / 3), QPointF(r.right(), r.top() + 2 * r.height() / 3));
    p.drawLine(QPointF(r.left() + r.width() / 2, r.top()), QPointF(r.left() + r.width() / 2, r.bottom()));
}

// Draws three bars in equal slots, each bar one unit narrower than its slot to leave a gap. The
// rectangle must therefore be wider than 3.
void bars(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(60, 110, 200), QColor(220, 120, 40), QColor(70, 160, 80)};
    const double w = r.width() / 3.0;
    const double heights[] = {0.5, 0.8, 1.0};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        const double h = r.height() * heights[i];
        // The y axis points down, so a bar starts at the bottom minus its height. In a rectangle
        // from 3 to 14 the heights 5.5, 8.8 and 11 put the tops at 8.5, 5.2 and 3.
        p.drawRect(QRectF(r.left() + i * w + 0.5, r.bottom() - h, w - 1, h));
    }
}

// The arrow is laid out around the origin pointing right. Moving to the centre before rotating
// makes it turn about the middle of the icon. Angles run clockwise: 90 points down, -90 up and 180
// left. The changed transform stays on the painter, so anything drawn afterwards would be turned
// too.
void arrow(QPainter& p, double angle)
{
    p.translate(8, 8);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 100, 180));
    QPainterPath path;
    path.moveTo(6, 0);
    path.lineTo(0, -5);
    path.lineTo(0, -2);
    path.lineTo(-6, -2);
    path.lineTo(-6, 2);
    path.lineTo(0, 2);
    path.lineTo(0, 5);
    path.closeSubpath();
    p.drawPath(path);
}

void paint_topic(QPainter& p)
{
    page(p, Qt::white);
    lines(p, 4, 5);
}

void paint_coverpage(QPainter& p)
{
    page(p, QColor(255, 244, 200));
    p.setPen(QPen(QColor(160, 110, 0), 2));
    p.drawLine(QPointF(5, 5), QPointF(11, 5));
    lines(p, 9, 2);
}

void paint_legalpage(QPainter& p)
{
    page(p, Qt::white);
    p.setPen(QPen(QColor(150, 30, 30), 1));
    // The section sign is centred in a box that lies over the page.
    p.drawText(QRectF(3, 2, 10, 12), Qt::AlignCenter, QStringLiteral("\u00a7"));
}

void paint_toc(QPainter& p)
{
    page(p, Qt::white);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // Four rows at 4.5, 7.5, 10.5 and 13.5, each with a line for the entry and a dot for its page
    // number.
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(5.5, 4.5 + 3 * i), QPointF(8.5, 4.5 + 3 * i));
        p.drawPoint(QPointF(10.5, 4.5 + 3 * i));
    }
}

void paint_appendix(QPainter& p)
{
    page(p, QColor(230, 230, 245));
    grid(p, QRectF(5.5, 6.5, 5, 6));
}

void paint_table(QPainter& p)
{
    grid(p, QRectF(1.5, 2.5, 13, 11));
}

void paint_chart(QPainter& p)
{
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    bars(p, QRectF(3, 3, 11, 11));
}

void paint_orgchart(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // The connecting lines come first, so that the filled top box covers their upper end.
    p.drawLine(QPointF(8, 5), QPointF(8, 8));
    p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
    p.drawLine(QPointF(3.5, 8), QPointF(3.5, 10));
    p.drawLine(QPointF(12.5, 8), QPointF(12.5, 10));
    p.setBrush(QColor(120, 170, 230));
    p.drawRect(QRectF(5.5, 1.5, 5, 4));
    p.drawRect(QRectF(1.5, 10.5, 4, 4));
    p.drawRect(QRectF(10.5, 10.5, 4, 4));
}

void paint_pyramid(QPainter& p)
{
    p.setPen(QPen(QColor(120, 60, 20), 1));
    p.setBrush(QColor(240, 180, 90));
    QPolygonF tri;
    tri << QPointF(8, 1.5) << QPointF(14.5, 14.5) << QPointF(1.5, 14.5);
    p.drawPolygon(tri);
    // The ends follow the sloping sides: at y 8 the triangle is 6.5 wide, from 4.75 to 11.25, and
    // the line stops just inside.
    p.drawLine(QPointF(4.8, 8), QPointF(11.2, 8));
    p.drawLine(QPointF(3.2, 11.2), QPointF(12.8, 11.2));
}

void paint_plan(QPainter& p)
{
    p.setPen(QPen(QColor(30, 60, 120), 1));
    p.setBrush(QColor(60, 110, 190));
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(5, 5.5), QPointF(11, 5.5));
    p.drawLine(QPointF(5, 8.5), QPointF(11, 8.5));
    p.drawLine(QPointF(5, 11.5), QPointF(9, 11.5));
}

void paint_others(QPainter& p)
{
    folder(p, QColor(250, 215, 110));
}

void paint_tables(QPainter& p)
{
    folder(p, QColor(250, 215, 110));
    grid(p, QRectF(5.5, 6.5, 7, 5));
}

void paint_charts(QPainter& p)
{
    folder(p, QColor(250, 215, 110));
    bars(p, QRectF(5, 6, 8, 6));
}

void paint_topics(QPainter& p)
{
    folder(p, QColor(250, 215, 110));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(5, 7.5 + 2 * i), QPointF(12, 7.5 + 2 * i));
}

void paint_other(QPainter& p)
{
    page(p, QColor(235, 235, 235));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawText(QRectF(3, 2, 10, 12), Qt::AlignCenter, QStringLiteral("?"));
}

void paint_lt(QPainter& p)
{
    arrow(p, 180);
}

void paint_properties(QPainter& p)
{
    page(p, Qt::white);
    p.setPen(QPen(QColor(40, 100, 180), 2));
    p.drawLine(QPointF(6, 5), QPointF(10, 5));
    p.drawLine(QPointF(6, 8), QPointF(10, 8));
    p.drawLine(QPointF(6, 11), QPointF(10, 11));
}

void paint_print(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(180, 180, 180));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    // The lower sheet is drawn last so that it lies over the body and sticks out below it.
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

void paint_preview(QPainter& p)
{
    page(p, Qt::white);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(8, 7), 3, 3);
    // The handle starts at the rim of the lens and runs past the page's right edge at 12.5.
    p.drawLine(QPointF(10, 9.5), QPointF(13.5, 13.5));
}

void paint_remove(QPainter& p)
{
    p.setPen(QPen(QColor(200, 40, 40), 2.2));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void paint_rename(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 4.5, 13, 7));
    p.setPen(QPen(QColor(20, 20, 20), 1));
    // The cursor reaches beyond the box above and below, so it stays visible as a separate shape.
    p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 13.5));
    p.drawLine(QPointF(8, 2.5), QPointF(11, 2.5));
    p.drawLine(QPointF(8, 13.5), QPointF(11, 13.5));
}

void paint_moveleft(QPainter& p)
{
    arrow(p, 180);
}

void paint_moveright(QPainter& p)
{
    arrow(p, 0);
}

void paint_moveup(QPainter& p)
{
    arrow(p, -90);
}

void paint_movedown(QPainter& p)
{
    arrow(p, 90);
}

const QHash<QString, Painter>& painters()
{
    // Keys must be written in lower case, because icon() folds its key before the lookup. A new
    // picture needs both a paint function and an entry here.
    static const QHash<QString, Painter> list = {
        {QStringLiteral("appendix"), paint_appendix},
        {QStringLiteral("chart"), paint_chart},
        {QStringLiteral("coverpage"), paint_coverpage},
        {QStringLiteral("legalpage"), paint_legalpage},
        {QStringLiteral("orgchart"), paint_orgchart},
        {QStringLiteral("charts"), paint_charts},
        {QStringLiteral("tables"), paint_tables},
        {QStringLiteral("plan"), paint_plan},
        {QStringLiteral("pyramid"), paint_pyramid},
        {QStringLiteral("table"), paint_table},
        {QStringLiteral("toc"), paint_toc},
        {QStringLiteral("topic"), paint_topic},
        {QStringLiteral("others"), paint_others},
        {QStringLiteral("topics"), paint_topics},
        {QStringLiteral("lt"), paint_lt},
        {QStringLiteral("other"), paint_other},
        {QStringLiteral("properties"), paint_properties},
        {QStringLiteral("print"), paint_print},
        {QStringLiteral("preview"), paint_preview},
        {QStringLiteral("remove"), paint_remove},
        {QStringLiteral("rename"), paint_rename},
        {QStringLiteral("moveleft"), paint_moveleft},
        {QStringLiteral("moveright"), paint_moveright},
        {QStringLiteral("moveup"), paint_moveup},
        {QStringLiteral("movedown"), paint_movedown},
    };
    return list;
}

} // namespace

QIcon OutlineImages::icon(const QString& key)
{
    static QHash<QString, QIcon> cache;
    const QString folded = key.toLower();
    const auto cached = cache.constFind(folded);
    if (cached != cache.cend())
        return *cached;
    // An unknown key gives a null function pointer. The null icon returned for it is not cached.
    const Painter painter = painters().value(folded);
    if (!painter)
        return QIcon();
    QIcon result;
    // Scale 1 gives 16 pixels and scale 2 gives 32, so the icon stays sharp on screens with
    // doubled resolution.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        // A new pixmap has undefined contents, so it must be cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        painter(p);
        p.end();
        // Set only after drawing: a painter opened on a pixmap with ratio 2 would scale by itself,
        // and together with p.scale the picture would come out four times as large.
        pixmap.setDevicePixelRatio(scale);
        result.addPixmap(pixmap);
    }
    cache.insert(folded, result);
    return result;
}

QStringList OutlineImages::keys()
{
    // The order is that of a hash, so callers must not rely on it.
    return painters().keys();
}

} // namespace WXN8_Outline
