#include "common/widgets/FocusKeeper.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace common {

namespace {

bool inside(const QWidget* area, const QWidget* widget)
{
    return area && widget && (widget == area || area->isAncestorOf(widget));
}

} // namespace

FocusKeeper::FocusKeeper(QWidget* area) : m_area(area)
{
    QWidget* focus = QApplication::focusWidget();
    m_hadFocus = inside(area, focus);
    if (m_hadFocus)
        m_focus = focus;
}

void FocusKeeper::giveBack(QWidget* fallback) const
{
    if (!m_hadFocus || !m_area)
        return;
    const QWidget* now = QApplication::focusWidget();
    if (inside(m_area, now) || (now && now->window() != m_area->window()))
        return;
    for (QWidget* target : {m_focus.data(), fallback}) {
        if (target && target->isVisible() && target->isEnabled()) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

} // namespace common
