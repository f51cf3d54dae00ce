/*
 * Turns Windows metafiles into PNG bytes; an empty result stands for another format, an unreadable
 * picture or a failed write.
 */
#include "WXN8_EditText/MetafilePictures.h"

#include "platform/wmf/Metafile.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace WXN8_EditText {

QSize MetafilePictures::drawingSize(const QSize& ownSize)
{
    if (ownSize.width() <= 0 || ownSize.height() <= 0)
        return QSize(1, 1);
    QSize size = ownSize;
    // Both sides shrink by one factor: 8192 by 2048 becomes 4096 by 1024.
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        size = size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio);
    // 10000 by 1 scales to 4096 by 0, so the lost side is raised to 1.
    return size.expandedTo(QSize(1, 1));
}

QByteArray MetafilePictures::toPng(const QByteArray& picture, const QString& format)
{
    if (format != u"wmf")
        return {};
    const platform::wmf::Metafile metafile = platform::wmf::Metafile::fromData(picture);
    if (!metafile.isValid())
        return {};
    const QImage image = metafile.toImage(drawingSize(metafile.sizeAt(96)));
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

void MetafilePictures::installOnce()
{
    // Static, because install receives its address and the converter must outlive this call.
    static MetafilePictures converter;
    if (!platform::htmledit::PictureConverter::installed())
        platform::htmledit::PictureConverter::install(&converter);
}

} // namespace WXN8_EditText
