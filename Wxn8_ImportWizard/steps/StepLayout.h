#pragma once

#include <QtCore/QtMath>
#include <QtWidgets/QWidget>

class QLabel;

namespace Wxn8_ImportWizard::StepLayout {

/** Page lengths are worked out in twips (1/1440 inch); a pixel at 96 dots per inch is 15 twips. */
inline int px(int twips)
{
    return qRound(twips / 15.0);
}
inline int tw(int pixels)
{
    return pixels * 15;
}
inline void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(px(left), px(top), px(qMax(0, width)), px(qMax(0, height)));
}
inline int topOf(const QWidget* widget)
{
    return tw(widget->y());
}
inline int heightOf(const QWidget* widget)
{
    return tw(widget->height());
}

/** A label whose words wrap; bold for a page title. */
QLabel* label(QWidget* parent, const char* name, bool bold = false);
/** Gives a wrapping label the height its text needs at its width, never less than `least` twips. */
void fitHeight(QLabel* label, int least);

} // namespace Wxn8_ImportWizard::StepLayout
