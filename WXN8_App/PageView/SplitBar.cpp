/*
 * Lets the user drag a thin bar up and down inside its parent. The bar only moves itself; limits
 * and the new layout are left to whoever handles Released.
 */
#include "WXN8_App/PageView/SplitBar.h"

#include <QtGui/QMouseEvent>

namespace WXN8_App::PageView {

SplitBar::SplitBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splitbar"));
    setCursor(Qt::SizeVerCursor);
    setAutoFillBackground(true);
}

void SplitBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragStart = int(event->position().y());
    setStyleSheet(QStringLiteral("background: black;"));
    raise();
}

void SplitBar::mouseMoveEvent(QMouseEvent* event)
{
    // The position is relative to the bar, which moves along: gripped at 2 with the pointer now at
    // 7, it goes down by 5.
    if (m_dragStart && (event->buttons() & Qt::LeftButton))
        move(x(), y() + int(event->position().y()) - *m_dragStart);
}

void SplitBar::mouseReleaseEvent(QMouseEvent* event)
{
    const bool dragged = m_dragStart && event->button() == Qt::LeftButton;
    m_dragStart.reset();
    if (!dragged)
        return;
    setStyleSheet(QString());
    emit Released();
}

} // namespace WXN8_App::PageView
