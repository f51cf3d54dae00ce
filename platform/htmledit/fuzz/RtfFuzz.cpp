// libFuzzer target for the rich-text reader: every input ends in a result whose pictures stay within bounds.
#include "platform/htmledit/RtfReader.h"

#include <cstdint>

using platform::htmledit::RtfReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const QByteArray rtf(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const RtfReader::Result result = RtfReader().read(rtf);
    if (result.pictures.size() > RtfReader::kMaxPictures)
        __builtin_trap();
    for (const RtfReader::Picture& picture : result.pictures) {
        // Every picture stands in the markup once at least, by its placeholder.
        if (picture.bytes.size() > RtfReader::kMaxPictureBytes + 14 || !result.html.contains(picture.placeholder))
            __builtin_trap();
    }
    return 0;
}
