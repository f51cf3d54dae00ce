#pragma once

#include "platform/htmledit/PictureConverter.h"

#include <QtCore/QSize>

namespace WXN8_EditText {

/**
 * Draws the Windows metafiles of a text as PNG for the editing surface, at their own size on screen (a placeable
 * metafile's frame at 96 dots per inch), held within kMaxSide pixels a side.
 */
class MetafilePictures : public platform::htmledit::PictureConverter
{
public:
    static constexpr int kMaxSide = 4096;

    QByteArray toPng(const QByteArray& picture, const QString& format) override;

    /** The size a picture of that frame is drawn at: its own, scaled down to fit kMaxSide, at least 1 pixel. */
    static QSize drawingSize(const QSize& ownSize);
    /** Makes one shared converter the surfaces' own, unless another one is installed. */
    static void installOnce();
};

} // namespace WXN8_EditText
