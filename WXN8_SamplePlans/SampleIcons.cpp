/*
 * Draws the icons in code: a page with ruled lines first, then a mark chosen by the key on top of
 * it. Coordinates are fractions of the side length s, with y growing downwards, so one set of
 * numbers serves every size. An unknown key gives the bare page. icon() is the entry point and
 * needs a running QGuiApplication, as QPixmap does.
 */
#include "WXN8_SamplePlans/SampleIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans::SampleIcons {

namespace {

void drawPage(QPainter& p, double s)
{
    QPainterPath page;
    page.moveTo(s * 0.2, s * 0.06);
    page.lineTo(s * 0.62, s * 0.06);
    page.lineTo(s * 0.8, s * 0.24);
    page.lineTo(s * 0.8, s * 0.94);
    page.lineTo(s * 0.2, s * 0.94);
    page.closeSubpath();
    p.setPen(QPen(QColor(80, 80, 80), s / 16.0));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(QColor(70, 110, 170), s / 16.0));
    // The lines sit at 0.36, 0.50, 0.64 and 0.78 of the height; the last one stops at 0.55 instead
    // of 0.7, like the end of a paragraph.
    for (int line = 0; line < 4; ++line) {
        const double y = s * (0.36 + line * 0.14);
        p.drawLine(QPointF(s * 0.3, y), QPointF(s * (line == 3 ? 0.55 : 0.7), y));
    }
}

void drawBars(QPainter& p, double s)
{
    // A small chart on the page: what sets a plan apart from any other document.
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(255, 207, 48), QColor(230, 140, 30), QColor(60, 150, 80)};
    for (int bar = 0; bar < 3; ++bar) {
        // Heights are 0.14, 0.22 and 0.30 of s; subtracting them from 0.92 puts the bars on one
        // base line.
        const double height = s * (0.14 + bar * 0.08);
        p.setBrush(colours[bar]);
        p.drawRect(QRectF(s * (0.52 + bar * 0.13), s * 0.92 - height, s * 0.1, height));
    }
}

void drawLens(QPainter& p, double s)
{
    p.setPen(QPen(QColor(40, 40, 40), s / 9.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(200, 225, 255, 200));
    p.drawEllipse(QPointF(s * 0.58, s * 0.56), s * 0.2, s * 0.2);
    // The handle starts 0.14 right of and below the centre, about 0.198 away, so it meets the rim
    // of radius 0.2.
    p.drawLine(QPointF(s * 0.72, s * 0.7), QPointF(s * 0.9, s * 0.9));
}

void drawArrow(QPainter& p, double s, bool intoPage)
{
    QPainterPath arrow;
    arrow.moveTo(s * 0.04, s * 0.5);
    arrow.lineTo(s * 0.3, s * 0.5);
    arrow.lineTo(s * 0.3, s * 0.36);
    arrow.lineTo(s * 0.54, s * 0.6);
    arrow.lineTo(s * 0.3, s * 0.84);
    arrow.lineTo(s * 0.3, s * 0.7);
    arrow.lineTo(s * 0.04, s * 0.7);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 90, 30), s / 20.0));
    p.setBrush(intoPage ? QColor(60, 170, 80) : QColor(70, 130, 210));
    p.drawPath(arrow);
}

QPixmap draw(const QString& key, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    drawPage(p, s);
    if (key == u"plan"_s) {
        drawBars(p, s);
    } else if (key == u"view"_s) {
        drawLens(p, s);
    } else if (key == u"open"_s) {
        // The last transform applies first: x becomes 0.44s + 0.6x and y becomes 0.6y + 0.18s. The
        // base of the bars thus moves from 0.92s to 0.732s.
        p.translate(s * 0.44, 0);
        p.scale(0.6, 0.6);
        p.translate(0, s * 0.3);
        drawBars(p, s);
    } else if (key == u"import"_s) {
        drawArrow(p, s, true);
    }
    return pixmap;
}

} // namespace

QIcon icon(const QString& key)
{
    QIcon made;
    for (int size : {16, 24, 32})
        made.addPixmap(draw(key, size));
    return made;
}

} // namespace WXN8_SamplePlans::SampleIcons
