#pragma once

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

namespace WXN8_App::Desktop {

/**
 * Where the main window goes and the per-user values its layout is kept in. Window values are in twips
 * (15 per pixel), pane sizes in pixels.
 */
struct DesktopPlacement
{
    static constexpr int TwipsPerPixel = 15;
    /** Screens this wide (pixels) or narrower start maximised. */
    static constexpr int SmallScreenWidth = 800;

    /** The window's edges in pixels. */
    QRect geometry;
    bool maximized = false;

    /** The stored placement for a screen of that size (pixels): 80 % of the screen, centred, by default; a window
     *  stored wholly off the screen comes back to its left or top edge. A value that is no number keeps the
     *  default. */
    static DesktopPlacement stored(const QSize& screen);

    /** A stored number, or the default when it is missing or no number. */
    static double number(const QString& name, double defaultValue);
    /** A stored truth value ("-1", "0", "True", "False"), or the default. */
    static bool truth(const QString& name, bool defaultValue);
    static void save(const QString& name, double value);
    static void save(const QString& name, bool value);
    static void remove(const QString& name);
};

} // namespace WXN8_App::Desktop
