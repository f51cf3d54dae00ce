#pragma once

#include <QtCore/QString>

namespace WXN8_Publish {

/**
 * A picture file as an RTF picture group "{\pict ...}" with the picture's bytes as hexadecimal text: PNG and JPEG
 * as they are, metafiles without their placeable header, other pictures (BMP, GIF...) as PNG. Its shown size is
 * the picture's size at the screen's resolution. "" when the file is not a picture that can be read.
 */
QString GetImageRTF(const QString& fileName);

} // namespace WXN8_Publish
