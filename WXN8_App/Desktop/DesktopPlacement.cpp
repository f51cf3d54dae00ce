/*
 * Reads, writes and deletes layout values in the program's settings and turns stored twips into a
 * pixel rectangle for the main window. Each value is read on its own with its own default, so one
 * broken entry does not spoil the others.
 */
#include "WXN8_App/Desktop/DesktopPlacement.h"

#include "common/AppGlobal.h"

#include <QtCore/QDebug>

#include <cmath>

namespace WXN8_App::Desktop {

// The text is fetched with an empty default, so a missing entry gives the default silently, while
// "abc" or "inf" gives it with a log line.
double DesktopPlacement::number(const QString& name, double defaultValue)
{
    const QString text = common::AppGlobal::GetSetting(true, QString(), name, QString()).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    if (!text.isEmpty())
        qInfo().noquote() << "Stored value" << name << "passed over: it is no number";
    return defaultValue;
}

bool DesktopPlacement::truth(const QString& name, bool defaultValue)
{
    return common::AppGlobal::GetBoolSetting(true, QString(), name, defaultValue);
}

void DesktopPlacement::save(const QString& name, double value)
{
    common::AppGlobal::SaveSetting(true, QString(), name, QString::number(value));
}

void DesktopPlacement::save(const QString& name, bool value)
{
    common::AppGlobal::SaveSetting(true, QString(), name, value);
}

void DesktopPlacement::remove(const QString& name)
{
    common::AppGlobal::DeleteSetting(true, QString(), name);
}

DesktopPlacement DesktopPlacement::stored(const QSize& screen)
{
    const double screenWidth = double(screen.width()) * TwipsPerPixel;
    const double screenHeight = double(screen.height()) * TwipsPerPixel;
    double left = number(QStringLiteral("Desktop.Left"), screenWidth * 0.1);
    double top = number(QStringLiteral("Desktop.Top"), screenHeight * 0.1);
    const double width = number(QStringLiteral("Desktop.Width"), screenWidth * 0.8);
    const double height = number(QStringLiteral("Desktop.Height"), screenHeight * 0.8);
    // On a 1920 pixel wide screen (28800 twips), left -30000 with width 23040 ends at -6960, so
    // left becomes 0. A window partly on the screen keeps its place.
    if (left + width < 0 || left > screenWidth)
        left = 0;
    if (top + height < 0 || top > screenHeight)
        top = 0;
    // Absurd stored sizes are bounded before they become pixels.
    const auto pixels = [](double twips) { return int(std::lround(qBound(-1e6, twips / TwipsPerPixel, 1e6))); };
    DesktopPlacement placement;
    // At least one pixel each way, so a stored size of zero or less still gives a valid rectangle.
    placement.geometry = QRect(pixels(left), pixels(top), qMax(1, pixels(width)), qMax(1, pixels(height)));
    placement.maximized = truth(QStringLiteral("Desktop.Maximized"), screen.width() <= SmallScreenWidth);
    return placement;
}

} // namespace WXN8_App::Desktop
