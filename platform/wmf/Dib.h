#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace platform::wmf {

/** Device-independent bitmaps as metafile records carry them: an information header, colours, then rows. */
namespace Dib {

/** A 24-bit bottom-up bitmap of image; transparent pixels are laid on white. */
QByteArray encode(const QImage& image);
/**
 * The image of a bitmap, or a null image when the bytes do not hold a whole one or it would exceed maxPixels.
 * Headers of 12, 40, 108 and 124 bytes; 1, 4, 8, 16, 24 and 32 bits; run-length and bit-field compression;
 * embedded JPEG and PNG.
 */
QImage decode(QByteArrayView bytes, qint64 maxPixels);

} // namespace Dib

} // namespace platform::wmf
