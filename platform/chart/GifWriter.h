#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace platform::chart {

/** The image as a GIF file (89a, one frame, a palette of at most 256 colours, LZW compressed). */
QByteArray encodeGif(const QImage& image);

} // namespace platform::chart
