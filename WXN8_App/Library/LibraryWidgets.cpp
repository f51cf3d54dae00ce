/*
 * Prepares icons, pictures, path texts and font names for the user interface. Icon files go
 * through FileIcon, whose images are numbered from 1; IconPicture and SaveIconSize both drop the
 * images of other sizes first and differ in what they do when none is left. CompactPathToLength
 * shortens a path by character count, and CompactPath repeats it with a falling limit until the
 * measured width fits. Nothing is kept between calls.
 */
#include "WXN8_App/Library/LibraryWidgets.h"

#include "WXN8_App/Library/FileIcon.h"
#include "WXN8_App/Library/Library.h"

#include "platform/com/ComError.h"
#include "platform/draw/FontFamilies.h"

#include <QtCore/QFileInfo>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileIconProvider>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace WXN8_App::Library {

namespace {

constexpr int kBigIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kInvalidPicture = 481;

void reduceToSize(FileIcon& icon, int size)
{
    // Downwards, so the numbers of the images still to visit stay the same.
    for (int image = icon.ImageCount(); image >= 1; --image) {
        // An ICO directory holds width and height in one byte each, with 0 standing for 256, so a
        // size of 256 is compared as 0.
        if (icon.ImageWidth(image) != (size & 0xFF) || icon.ImageHeight(image) != (size & 0xFF))
            icon.RemoveImage(image);
    }
}

qsizetype lastSeparator(const QString& path)
{
    // lastIndexOf gives -1 for a character it does not find, so the result is -1 only when the
    // path has neither separator.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

QWidget* TopLevelWindow(QWidget* window)
{
    QWidget* current = window ? window : QApplication::activeWindow();
    if (!current || !current->parentWidget())
        return nullptr;
    QWidget* owner = current->parentWidget();
    while (owner->parentWidget())
        owner = owner->parentWidget();
    return owner;
}

void SetWindowIcon(QWidget* window, const QIcon& icon, bool big)
{
    if (!window)
        return;
    // Pixmaps below 32 pixels are the small icon, the others the big one.
    const auto isBig = [](const QSize& size) { return size.width() >= kBigIcon; };
    // setWindowIcon replaces the whole icon, so the pixmaps of the other kind are collected again
    // here. With a null icon nothing is added to them.
    QIcon merged;
    const QIcon current = window->windowIcon();
    for (const QSize& size : current.availableSizes()) {
        if (isBig(size) != big)
            merged.addPixmap(current.pixmap(size));
    }
    if (!icon.isNull()) {
        const QList<QSize> sizes = icon.availableSizes();
        bool added = false;
        for (const QSize& size : sizes) {
            if (isBig(size) == big) {
                merged.addPixmap(icon.pixmap(size));
                added = true;
            }
        }
        // The icon has no size of the wanted kind, so it is asked for one: an icon with only 48
        // pixels is scaled down to 16 for the small kind.
        if (!added)
            merged.addPixmap(icon.pixmap(big ? kBigIcon : kSmallIcon));
    }
    window->setWindowIcon(merged);
}

QIcon LoadIconFile(const QString& path)
{
    QIcon icon;
    try {
        FileIcon file;
        if (!file.LoadIcon(path))
            return icon;
        for (int image = 1; image <= file.ImageCount(); ++image) {
            const QPixmap picture = file.IconPicture(image);
            if (!picture.isNull())
                icon.addPixmap(picture);
        }
    } catch (const com::ComError&) {
        // A damaged file ends in the same null icon as a missing one; pictures added before the
        // error are dropped too.
        return QIcon();
    }
    return icon;
}

QPixmap ShellIconPicture(const QString& path, int sizeCode)
{
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    if (icon.isNull())
        return QPixmap();
    return icon.pixmap(sizeCode == 2 ? kBigIcon : kSmallIcon);
}

QPixmap IconHandlePicture(const QIcon& icon)
{
    if (icon.isNull())
        return QPixmap();
    // The search starts at 32 by 32, so an icon with only 16 and 24 pixels is still asked for 32.
    QSize largest(kBigIcon, kBigIcon);
    for (const QSize& size : icon.availableSizes()) {
        if (size.width() * size.height() > largest.width() * largest.height())
            largest = size;
    }
    return icon.pixmap(largest);
}

QPixmap IconPicture(const QString& iconFile, int size)
{
    FileIcon icon;
    icon.LoadIcon(iconFile);
    reduceToSize(icon, size);
    if (icon.ImageCount() == 0)
        icon.SaveIcon(); // raises "Icon contains no images." without writing anything
    // The image with the most colours shows best.
    int best = 1;
    // On equal colour counts the earlier image stays chosen.
    for (int image = 2; image <= icon.ImageCount(); ++image) {
        if (icon.ImageColourCount(image) > icon.ImageColourCount(best))
            best = image;
    }
    return icon.IconPicture(best);
}

void SaveIconSize(const QString& sourceFile, const QString& targetFile, int size)
{
    FileIcon icon;
    icon.LoadIcon(sourceFile);
    reduceToSize(icon, size);
    // A missing source also arrives here without images; ReadFileBytes then raises error 53.
    if (icon.ImageCount() == 0)
        WriteBytesToFile(ReadFileBytes(sourceFile), targetFile);
    else
        icon.SaveIcon(targetFile);
}

QPixmap BytesToPicture(const QByteArray& bytes)
{
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        com::raise(kInvalidPicture);
    return picture;
}

QString CompactPathToLength(const QString& path, int maxChars)
{
    // The result has at most maxChars - 1 characters. With 16, "/home/user/plans/a.txt" has room
    // for 15: "/a.txt" takes 6 and the dots 3, which leaves 6 for the start and gives
    // "/home/.../a.txt".
    const int room = maxChars - 1;
    if (path.size() <= room)
        return path;
    const qsizetype separator = lastSeparator(path);
    const QString name = separator >= 0 ? path.mid(separator) : path;
    const QString ellipsis = u"..."_s;
    if (separator >= 0 && name.size() + ellipsis.size() <= room)
        return path.left(room - ellipsis.size() - name.size()) + ellipsis + name;
    // The file name alone is too long: it is cut and ends with the ellipsis.
    const QString bare = separator >= 0 ? name.mid(1) : name;
    // With room for three characters or fewer only dots are returned, and none at all when
    // maxChars is 1 or less.
    if (room > ellipsis.size())
        return bare.left(room - ellipsis.size()) + ellipsis;
    return ellipsis.left(std::max(0, room));
}

QString CompactPath(const QString& path, int width, const QWidget* form)
{
    if (!form)
        form = QApplication::activeWindow();
    const QFontMetrics metrics(form ? form->font() : QApplication::font());
    QString result;
    // The first limit leaves the path whole. The last is 10, so a text of up to nine characters is
    // returned even if it is still too wide.
    for (int limit = int(path.size()) + 10; limit >= 10; --limit) {
        result = CompactPathToLength(path, limit).trimmed();
        if (metrics.horizontalAdvance(result) <= width)
            break;
    }
    return result.trimmed();
}

QString InstalledFontFamily(const QString& family)
{
    if (family.isEmpty() || QFontDatabase::hasFamily(family))
        return family;
    // QFontInfo tells which font the system really matched; QFont itself would only repeat the
    // family asked for.
    return platform::draw::plainFamily(QFontInfo(QFont(family)).family());
}

} // namespace WXN8_App::Library
