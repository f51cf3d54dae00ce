#pragma once

#include <QtCore/QPointer>

class QWidget;

namespace common {

/**
 * The keys inside an area that is disabled for a while. Qt moves the focus out of a widget it disables and never
 * brings it back: the keeper remembers which widget of the area had the keys and gives them back once the area can
 * take them again.
 */
class FocusKeeper
{
public:
    /**
     * Remembers the widget of `area` (or `area` itself) that has the keys now, if one has; while another window
     * has them, the widget of the area that takes them once its window is active again.
     */
    explicit FocusKeeper(QWidget* area);

    /** Whether the keys were inside the area. */
    bool hadFocus() const { return m_hadFocus; }
    /**
     * Gives the keys back to the widget that had them, or to `fallback` when that one is gone, hidden or disabled;
     * not when the keys are inside the area already. While another window has the keys, the widget takes them once
     * its window is active again, unless the window has a widget for them already.
     */
    void giveBack(QWidget* fallback = nullptr) const;

private:
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_focus;
    bool m_hadFocus = false;
};

} // namespace common
