// libFuzzer target for the metafile reader and player: the input is read as a metafile and played onto a small
// image; the first byte also picks the image's size, so that the mapping is tried at several scales.
#include "platform/wmf/Dib.h"
#include "platform/wmf/Metafile.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <cstdint>
#include <cstdlib>

using namespace platform::wmf;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > (1 << 22))
        return 0;
    const QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const Metafile metafile = Metafile::fromData(data);
    if (metafile.isValid()) {
        const int side = size > 0 ? 16 + bytes[0] % 128 : 64;
        const QImage image = metafile.toImage(QSize(side, side * 3 / 4));
        if (image.isNull())
            __builtin_trap(); // a valid metafile always gives its picture
        metafile.sizeInTwips();
        metafile.plainData();
    }
    Dib::decode(data, 1 << 20);
    return 0;
}
