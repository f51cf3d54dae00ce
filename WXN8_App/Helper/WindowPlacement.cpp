/*
 * Carries a window's place on the screen from one run to the next through the user's settings.
 * restore reads and applies the stored values, the event filter set by follow passes later changes
 * to track, and save writes what track last saw. The normal rectangle is kept apart from the
 * maximised flag, so a window closed while maximised still has a normal size to return to.
 */
#include "WXN8_App/Helper/WindowPlacement.h"

#include "common/AppGlobal.h"

#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

#include <cmath>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

int readPixels(const QString& name, const QString& suffix, int defaultPixels)
{
    const QString text = common::AppGlobal::GetSetting(true, QString(), name + suffix, QString());
    bool ok = false;
    const double twips = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(twips) && std::abs(twips) < 1e9)
        return qRound(twips / WindowPlacement::kTwipsPerPixel);
    // A value that was never stored reads as empty and takes the default silently; only unusable
    // text is logged.
    if (!text.isEmpty())
        qInfo().noquote() << "Stored value" << name + suffix << "passed over: it is no place on the screen";
    return defaultPixels;
}

void writeTwips(const QString& name, const QString& suffix, int pixels)
{
    common::AppGlobal::SaveSetting(true, QString(), name + suffix, QString::number(pixels * WindowPlacement::kTwipsPerPixel));
}

} // namespace

void WindowPlacement::follow(QWidget* window)
{
    window->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::WindowStateChange) {
        if (auto* window = qobject_cast<QWidget*>(watched))
            track(window);
    }
    // The event is only observed; returning true would keep it from the window.
    return false;
}

void WindowPlacement::restore(QWidget* window, const QString& name)
{
    m_name = name;
    if (name.isEmpty())
        return;
    // pos and size match what move and resize take, so saving and restoring does not shift the
    // window by its frame.
    const QRect current(window->pos(), window->size());
    const QRect remembered(readPixels(name, u".Left"_s, current.x()), readPixels(name, u".Top"_s, current.y()),
        readPixels(name, u".Width"_s, current.width()), readPixels(name, u".Height"_s, current.height()));
    // The window must be in its normal state first, so that the move and resize set its normal
    // geometry.
    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    window->move(remembered.topLeft());
    window->resize(remembered.size());
    // Set after the move and resize, since a followed window may have reported an intermediate
    // geometry to track.
    m_normal = remembered;
    m_maximized = common::AppGlobal::GetBoolSetting(true, QString(), name + u".Maximized"_s, false);
    if (m_maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void WindowPlacement::track(const QWidget* window)
{
    const Qt::WindowStates state = window->windowState();
    // Leaving both fields alone means a window minimised from the maximised state is still
    // remembered as maximised.
    if (state & Qt::WindowMinimized)
        return;
    // Full screen is remembered as maximised, and its screen-filling size never replaces the
    // normal rectangle.
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_maximized = true;
        return;
    }
    m_maximized = false;
    m_normal = QRect(window->pos(), window->size());
}

void WindowPlacement::save() const
{
    if (m_name.isEmpty())
        return;
    common::AppGlobal::SaveSetting(true, QString(), m_name + u".Maximized"_s, m_maximized);
    writeTwips(m_name, u".Width"_s, m_normal.width());
    writeTwips(m_name, u".Height"_s, m_normal.height());
    writeTwips(m_name, u".Left"_s, m_normal.x());
    writeTwips(m_name, u".Top"_s, m_normal.y());
}

} // namespace WXN8_App
