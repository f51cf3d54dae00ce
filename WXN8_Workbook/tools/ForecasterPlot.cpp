/*
 * Paints the forecaster's chart behind its child widgets. It keeps no geometry of its own: each
 * paint reads the owner's plot height, line count, zero line and columns, so changes there show at
 * the next repaint. The height and zero line come in twips and are scaled, while child widgets'
 * positions are already pixels.
 */
#include "WXN8_Workbook/tools/ForecasterPlot.h"

#include "WXN8_Workbook/tools/Forecaster.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

namespace WXN8_Workbook {

ForecasterPlot::ForecasterPlot(Forecaster& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("Picture1"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
}

void ForecasterPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double scale = 1.0 / Forecaster::kTwipsPerPixel;
    const int height = m_owner.plotHeight();
    const int lines = m_owner.valueLineCount();
    // Whole-number division drops the remainder, so the top line may sit just under the edge: 1000
    // twips over 3 lines gives ticks of 333 and a top line at 1. The test avoids dividing by zero.
    const int tick = lines > 0 ? height / lines : height;

    // Value lines across the plot, k intervals up from its bottom.
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    for (int k = 0; k <= lines; ++k) {
        const double y = (height - k * tick) * scale;
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    // Dividers at the left edge of every column after the first.
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    for (int c = 1; c < m_owner.m_columns.size(); ++c) {
        const double x = m_owner.m_columns[c].bar->x();
        painter.drawLine(QPointF(x, 0), QPointF(x, m_owner.m_columns[c].bar->height()));
    }
    if (m_owner.zeroLine() >= 0) {
        painter.setPen(QPen(QColor(192, 0, 0), 2));
        const double y = m_owner.zeroLine() * scale;
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    // Each point joined to the one before it, centre to centre.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    for (int c = 1; c < m_owner.m_columns.size(); ++c) {
        const QWidget* before = m_owner.m_columns[c - 1].point;
        const QWidget* point = m_owner.m_columns[c].point;
        // QRectF keeps half pixels: a point 5 wide at x 10 has its centre at 12.5, not 12.
        painter.drawLine(QRectF(before->geometry()).center(), QRectF(point->geometry()).center());
    }
}

} // namespace WXN8_Workbook
