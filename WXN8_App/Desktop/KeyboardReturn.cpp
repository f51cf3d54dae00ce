/*
 * Watches the application's events for a top-level window that the program hides, then checks once
 * from the event loop whether an active window is left.
 */
#include "WXN8_App/Desktop/KeyboardReturn.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace WXN8_App::Desktop {

KeyboardReturn::KeyboardReturn(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    qApp->installEventFilter(this);
}

bool KeyboardReturn::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous hides come from the window system, such as minimising. While a check is queued,
    // further hides add no second one.
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType() || m_queued)
        return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || window == m_mainWindow || type == Qt::Popup || type == Qt::ToolTip)
        return false;
    // The window system reports the lost focus later: look once the hiding is done.
    m_queued = true;
    // Held in a QPointer, as the owner may be deleted before the queued call runs; the main window
    // then takes its place.
    QPointer<QWidget> owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QMetaObject::invokeMethod(this, [this, owner] { giveBack(owner); }, Qt::QueuedConnection);
    return false;
}

void KeyboardReturn::giveBack(const QPointer<QWidget>& owner)
{
    m_queued = false;
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return;
    QWidget* target = QApplication::activeModalWidget();
    if (!target || !target->isVisible())
        target = owner && owner->isVisible() ? owner.data() : m_mainWindow;
    if (target->isVisible())
        target->activateWindow();
}

} // namespace WXN8_App::Desktop
