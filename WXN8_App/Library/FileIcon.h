#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QPainter>

class QIcon;
class QImage;
class QPixmap;

namespace WXN8_App {

/**
 * One icon in memory as an icon file (ICO) holds it: header, directory and each image's bytes.
 * Images are numbered from 1. Errors are com::ComError object errors 1049 to 1053.
 * Loading checks every offset and size against the file: at most 256 images of at most 4 MiB each.
 * Icon groups inside executables have no use on this platform and are not read.
 */
class FileIcon
{
public:
    /** The 16-byte directory entry of the icon file. */
    struct DirectoryEntry
    {
        quint8 width = 0; // 0 stands for 256
        quint8 height = 0;
        quint8 colourCount = 0;
        quint8 reserved = 0;
        quint16 planes = 0;
        quint16 bitCount = 0;
        quint32 bytesInRes = 0;
        quint32 imageOffset = 0;
    };

    static constexpr int kMaxImages = 256;
    static constexpr quint32 kMaxImageBytes = 4 * 1024 * 1024;

    void CloneTo(FileIcon& target) const;
    QString Filename() const { return m_filename; }
    /** Always Empty: icons are read from icon files only. */
    QVariant ResourceID() const { return QVariant(); }
    /** The image as a picture; null when it cannot be rendered. Needs a QGuiApplication. */
    QPixmap IconPicture(int image) const;
    /** The image as an icon; null when it cannot be rendered. Needs a QGuiApplication. */
    QIcon IconHandle(int image) const;
    int ImageCount() const { return int(m_entries.size()); }
    int ImageWidth(int image) const;
    int ImageHeight(int image) const;
    /** The colour-count byte, else 2 to the power of the bits per pixel. */
    quint64 ImageColourCount(int image) const;
    quint32 ImageSize(int image) const;
    void RemoveImage(int image);
    /** Appends a blank (black, opaque) image; raises 1049 "Icon already exists." for a duplicate. */
    void AddImage(int width, int height, quint64 colourCount);
    /** False, without an error, for a file that cannot be opened or is no icon file; raises 1050 when corrupt. */
    bool LoadIcon(const QString& path);
    /** Writes header, directory and images, the offsets laid out afresh; raises 1051 to 1053. */
    bool SaveIcon(const QString& path = QString());
    /** Draws the colour part (kind 0) or the mask (kind 1); a width or height of 0 takes the image's own. */
    void DrawIconImage(QPainter& painter,
                       int image,
                       int kind,
                       int x,
                       int y,
                       int width,
                       int height,
                       QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) const;

    /** The colour part (kind 0) or the mask (kind 1, black where the icon shows) as an image. */
    QImage RenderImage(int image, int kind) const;
    /** The image with its mask applied as transparency. */
    QImage ComposedImage(int image) const;
    const DirectoryEntry& Entry(int image) const;
    const QByteArray& ImageBytes(int image) const;
    /** Bytes of a padded bitmap row of that many bits. */
    static int RowBytes(qint64 bits) { return int((bits + 31) / 32 * 4); }

private:
    int slot(int image) const;
    void clear();
    [[noreturn]] void raise(qint32 offset, const QString& description) const;

    QString m_filename;
    quint16 m_reserved = 0;
    quint16 m_type = 0;
    QList<DirectoryEntry> m_entries;
    QList<QByteArray> m_images;
};

} // namespace WXN8_App
