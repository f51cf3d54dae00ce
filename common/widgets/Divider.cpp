#include "common/widgets/Divider.h"

#include <QtGui/QPainter>

namespace common {

namespace {

constexpr int kHeight = 2;

} // namespace

Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Divider"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Placed at 4800 twips wide; whatever height it is given, it stays two pixels high.
    setFixedHeight(kHeight);
    resize(4800 / 15, kHeight);
}

QSize Divider::sizeHint() const
{
    return QSize(4800 / 15, kHeight);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}

} // namespace common
