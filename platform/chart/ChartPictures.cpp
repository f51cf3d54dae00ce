#include "platform/chart/ChartControl.h"
#include "platform/chart/ChartScene.h"
#include "platform/chart/ChartTexts.h"
#include "platform/chart/GifWriter.h"

#include "platform/com/ComError.h"
#include "platform/files/AtomicFile.h"
#include "platform/wmf/WmfPaintDevice.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

namespace platform::chart {

namespace {

[[noreturn]] void refusePicture(const QString& textId, const QString& path, const QString& detail = QString())
{
    const QString text = detail.isEmpty() ? chartText(textId).arg(path) : chartText(textId).arg(path, detail);
    com::raise(com::ComError::InvalidProcedureCall, QStringLiteral("Chart"), text);
}

QByteArray encoded(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality > 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

/** The chart drawn as vector records: one metafile unit a screen pixel, so texts keep the size they are shown at. */
QByteArray metafileOf(const ChartState& state, const QSize& size)
{
    ChartScene scene;
    scene.build(state, QSizeF(size));
    wmf::WmfPaintDevice device(size, 96);
    {
        QPainter painter(&device);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        scene.render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return device.data();
}

} // namespace

void ChartControl::WritePicture(const QString& path, int kind, int option)
{
    QByteArray bytes;
    const QString extension = QFileInfo(path).suffix().toLower();
    switch (kind) {
    case PictureMetafile:
        bytes = metafileOf(m_state, size().expandedTo(QSize(1, 1)));
        break;
    case PictureJpeg:
        bytes = encoded(renderImage().convertToFormat(QImage::Format_RGB32), "jpeg", option > 0 ? option : 75);
        break;
    case PictureRaster: {
        const QImage image = renderImage().convertToFormat(QImage::Format_RGB32);
        if (extension == u"gif")
            bytes = encodeGif(image);
        else if (extension == u"png")
            bytes = encoded(image, "png", 0);
        else
            bytes = encoded(image, "bmp", 0);
        break;
    }
    default:
        refusePicture(QStringLiteral("err_picturekind"), path, QString::number(kind));
    }
    if (bytes.isEmpty())
        refusePicture(QStringLiteral("err_encode"), path);
    // Written whole or not at all; the reason a write failed is the system's ("No space left on device").
    QString error;
    if (!platform::files::AtomicFile::save(path, bytes, &error))
        com::raise(com::ComError::PermissionDenied,
                   QStringLiteral("Chart"),
                   chartText(QStringLiteral("err_write")).arg(path, error));
}

} // namespace platform::chart
