/*
 * Reads a picture file whole and wraps it as RTF text, trying it first as a metafile and then as a
 * raster image. Each successful branch ends in the same group writer and differs only in the
 * picture kind, the sizes and the bytes it passes. Failures are logged and give an empty string,
 * so callers need only test for that.
 */
#include "WXN8_Publish/engine/PictureRtf.h"

#include "WXN8_Publish/engine/PublishLibrary.h"

#include "platform/print/Units.h"
#include "platform/wmf/Metafile.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

using namespace Qt::StringLiterals;
using platform::print::kTwipsPerPixel;

namespace WXN8_Publish {

namespace {

/** Pictures larger than this are not embedded. */
constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;

QString group(const QString& kind, QSize size, QSize goal, const QByteArray& bytes)
{
    QString out = u"{\\pict\\%1\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5\r\n"_s.arg(kind)
                      .arg(size.width())
                      .arg(size.height())
                      .arg(goal.width())
                      .arg(goal.height());
    const QByteArray hex = bytes.toHex();
    // Each line of 128 digits adds two characters, hence the division by 64. For 100 bytes there
    // are 200 digits: 200 / 64 + 2 = 5, which covers two line ends and the closing brace.
    out.reserve(out.size() + hex.size() + hex.size() / 64 + 2);
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += QString::fromLatin1(hex.mid(i, 128)) + u"\r\n"_s;
    return out + u'}';
}

} // namespace

QString GetImageRTF(const QString& fileName)
{
    QFile file(fileName);
    // The size is tested before readAll, so an oversized file never reaches memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPictureBytes) {
        qCWarning(lcPublish) << "Picture not exported: it cannot be read:" << fileName;
        return QString();
    }
    const QByteArray bytes = file.readAll();
    const platform::wmf::Metafile metafile = platform::wmf::Metafile::fromData(bytes);
    if (metafile.isValid()) {
        // A metafile's width and height are given in hundredths of a millimetre.
        return group(u"wmetafile8"_s, metafile.sizeInHimetric(), metafile.sizeInTwips(), metafile.plainData());
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    // PNG and JPEG files are decoded too, although their own bytes are embedded: decoding gives
    // the pixel size and rejects damaged files.
    const QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcPublish) << "Picture not exported: it is not a picture:" << fileName;
        return QString();
    }
    const QSize goal = image.size() * kTwipsPerPixel;
    if (format == "png")
        return group(u"pngblip"_s, image.size(), goal, bytes);
    if (format == "jpeg" || format == "jpg")
        return group(u"jpegblip"_s, image.size(), goal, bytes);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return group(u"pngblip"_s, image.size(), goal, png);
}

} // namespace WXN8_Publish
