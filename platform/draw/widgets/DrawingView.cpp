/*
 * Shows a Drawing in a widget that sizes itself from the drawing's twips, its zoom and the
 * screen's dpi. The drawing's signals drive it: one schedules a repaint, the other recomputes the
 * size.
 */
#include "platform/draw/widgets/DrawingView.h"

#include <QtGui/QPainter>

#include <cmath>

namespace platform::draw {

DrawingView::DrawingView(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background of an opaque widget, so paintEvent must fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DrawingView::~DrawingView() = default;

void DrawingView::setDrawing(Drawing* drawing)
{
    if (drawing == m_drawing)
        return;
    if (m_drawing)
        disconnect(m_drawing, nullptr, this, nullptr);
    m_drawing = drawing;
    if (m_drawing) {
        connect(m_drawing, &Drawing::changed, this, qOverload<>(&QWidget::update));
        connect(m_drawing, &Drawing::sizeChanged, this, &DrawingView::followSize);
    }
    followSize();
    update();
}

QSize DrawingView::sizeHint() const
{
    if (!m_drawing)
        return QSize(0, 0);
    // Turns twips into inches and applies the zoom: 5760 twips at 96 dpi and 50 percent give 192
    // pixels.
    const qreal scale = m_drawing->DisplayZoom() / 100.0 / 1440.0;
    return QSize(int(std::lround(m_drawing->drawingSize().width() * logicalDpiX() * scale)),
                 int(std::lround(m_drawing->drawingSize().height() * logicalDpiY() * scale)));
}

void DrawingView::followSize()
{
    updateGeometry();
    resize(sizeHint());
}

void DrawingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_drawing || !m_drawing->RedrawEnabled())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_drawing->paint(painter, QRectF(QPointF(0, 0), QSizeF(sizeHint())));
}

} // namespace platform::draw
