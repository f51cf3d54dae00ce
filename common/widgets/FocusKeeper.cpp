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
    // While another window has the keys (a dialog just closed, or one open over the window), the window's own
    // focus widget is the one that takes them once it is active again; disabled, the window forgets it.
    if (area && !inside(area, focus) && !area->isActiveWindow())
        focus = area->window()->focusWidget();
    m_hadFocus = inside(area, focus);
    if (m_hadFocus)
        m_focus = focus;
}

void FocusKeeper::giveBack(QWidget* fallback) const
{
    if (!m_hadFocus || !m_area)
        return;
    const QWidget* now = QApplication::focusWidget();
    if (inside(m_area, now))
        return;
    // Another window has the keys: the window's own focus widget takes them once it is active again, not now.
    if (now && now->window() != m_area->window() && m_area->window()->focusWidget())
        return;
    for (QWidget* target : {m_focus.data(), fallback}) {
        if (target && target->isVisible() && target->isEnabled()) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

} // namespace common
