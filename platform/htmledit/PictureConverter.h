#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform::htmledit {

/**
 * Draws the pictures the browser engine cannot show itself (Windows metafiles) as PNG, so that the editing
 * surface can show them. The drawing layer installs one; without it such pictures show as missing.
 */
class PictureConverter
{
public:
    virtual ~PictureConverter() = default;

    /** The picture as PNG bytes; empty when it cannot be drawn. `format` is the file extension in lower case. */
    virtual QByteArray toPng(const QByteArray& picture, const QString& format) = 0;

    /** Makes `converter` (owned by the caller, or nullptr) the one the surfaces use. */
    static void install(PictureConverter* converter);
    static PictureConverter* installed();
    /** Whether pictures of that extension (any letter case) need a converter. */
    static bool needsConversion(const QString& extension);
};

} // namespace platform::htmledit
