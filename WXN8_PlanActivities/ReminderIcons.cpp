/*
 * Draws the small pictures of the reminder windows with QPainter instead of loading image files.
 * All coordinates are fractions of the requested size, so one drawing serves the 16 pixel tool bar
 * and the 32 pixel due window alike.
 */
#include "WXN8_PlanActivities/ReminderIcons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

using namespace Qt::StringLiterals;

namespace WXN8_PlanActivities {

namespace {

void drawPage(QPainter& p, double s)
{
    // The outline grows with the picture: 1 pixel at size 16, 2 pixels at size 32.
    p.setPen(QPen(QColor(90, 90, 90), s / 16.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.2, s * 0.08, s * 0.6, s * 0.84));
    p.setPen(QPen(QColor(70, 110, 170), s / 16.0));
    for (int line = 0; line < 4; ++line) {
        // The four text lines lie at 0.28, 0.44, 0.60 and 0.76 of the height, inside the page,
        // which spans 0.08 to 0.92.
        const double y = s * (0.28 + line * 0.16);
        p.drawLine(QPointF(s * 0.3, y), QPointF(s * 0.7, y));
    }
}

void drawBell(QPainter& p, double s)
{
    QPainterPath bell;
    bell.moveTo(s * 0.18, s * 0.74);
    // The left flank rises to the crown at (0.5, 0.14), and the next curve mirrors it down to the
    // right rim; closing the path draws the straight lower edge.
    bell.cubicTo(s * 0.3, s * 0.6, s * 0.22, s * 0.16, s * 0.5, s * 0.14);
    bell.cubicTo(s * 0.78, s * 0.16, s * 0.7, s * 0.6, s * 0.82, s * 0.74);
    bell.closeSubpath();
    p.setPen(QPen(QColor(150, 100, 0), s / 16.0));
    p.setBrush(QColor(255, 207, 48));
    p.drawPath(bell);
    p.setBrush(QColor(150, 100, 0));
    p.drawEllipse(QPointF(s * 0.5, s * 0.82), s * 0.09, s * 0.09);
}

} // namespace

QIcon reminderIcon(const QString& key, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before painting; the transparent ground
    // lets the widget show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    if (key == u"add"_s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 60));
        p.drawRect(QRectF(s * 0.4, s * 0.12, s * 0.2, s * 0.76));
        p.drawRect(QRectF(s * 0.12, s * 0.4, s * 0.76, s * 0.2));
    } else if (key == u"remove"_s) {
        p.setPen(QPen(QColor(200, 40, 40), s * 0.18, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
        p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
    } else if (key == u"properties"_s) {
        drawPage(p, s);
    } else if (key == u"lt"_s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 170));
        p.drawPolygon(QPolygonF({QPointF(s * 0.7, s * 0.15), QPointF(s * 0.25, s * 0.5), QPointF(s * 0.7, s * 0.85)}));
    } else {
        // Every other key ends here, "activity" and "bell" as well as an unknown one, so the
        // function always returns a picture.
        drawBell(p, s);
    }
    return QIcon(pixmap);
}

} // namespace WXN8_PlanActivities
