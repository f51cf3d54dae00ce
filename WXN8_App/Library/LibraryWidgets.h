#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QIcon;
class QPixmap;
class QWidget;

/** The main program's helpers for window icons, pictures, compacted paths and fonts (Qt Widgets). */
namespace WXN8_App::Library {

/** The last window of the owner chain of `window` (the active window when null); null when it has no owner. */
QWidget* TopLevelWindow(QWidget* window = nullptr);
/** Sets the big (32-pixel) or small (16-pixel) icon of the window and keeps the other; a null icon removes it. */
void SetWindowIcon(QWidget* window, const QIcon& icon, bool big);
/** Every image of an icon file; a null icon for a missing or unreadable file. */
QIcon LoadIconFile(const QString& path);
/** The icon the desktop shows for the file: 32 pixels for size code 2, else 16; null when there is none. */
QPixmap ShellIconPicture(const QString& path, int sizeCode);
/** The icon as a picture at its largest size; null for a null icon. */
QPixmap IconHandlePicture(const QIcon& icon);
/** The icon file reduced to its images of that size, as a picture; raises 1052 "Icon contains no images."
 *  when it has none of that size. */
QPixmap IconPicture(const QString& iconFile, int size);
/** Writes the icon file reduced to its images of that size; copies it unchanged when it has none. */
void SaveIconSize(const QString& sourceFile, const QString& targetFile, int size);
/** A picture from the bytes of an image file (ICO, PNG, BMP, JPEG, GIF); raises 481 when they are none. */
QPixmap BytesToPicture(const QByteArray& bytes);
/** The path shortened with "..." until its width in the form's font (the active window's when null) fits. */
QString CompactPath(const QString& path, int width, const QWidget* form = nullptr);
/** The path compacted to fewer than `maxChars` characters, the middle replaced by "...". */
QString CompactPathToLength(const QString& path, int maxChars);
/** The font family text asked for in `family` is drawn in: that family when the system has it, else the family
 *  the system puts in its place. */
QString InstalledFontFamily(const QString& family);

} // namespace WXN8_App::Library
