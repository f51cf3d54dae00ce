/*
 * Lets minizip read and write an archive held in a QByteArray by giving it callbacks in place of
 * file calls. memoryFunctions() puts the caller's MemoryStream in the opaque field, openStream()
 * hands that same pointer back as the stream, and the read, write, tell and seek callbacks then
 * share its position. A stream with a target works on the target, for reading too; otherwise it
 * reads from source. The caller owns the stream and its bytes, and both must outlive the zip
 * handle.
 */
#include "platform/sheet/io/ZipMemory.h"

#include <cstring>

namespace platform::sheet::io {
namespace {

quint64 streamSize(const MemoryStream* s)
{
    return quint64(s->target ? s->target->size() : s->source->size());
}

voidpf openStream(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong readStream(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    const QByteArray& bytes = s->target ? *s->target : *s->source;
    const quint64 total = quint64(bytes.size());
    if (s->position >= total)
        return 0;
    // A read near the end is cut short: at position 90 of 100 bytes, a request for 64 gets 10 and
    // the next one gets 0.
    const quint64 count = qMin<quint64>(size, total - s->position);
    std::memcpy(buffer, bytes.constData() + s->position, count);
    s->position += count;
    return uLong(count);
}

uLong writeStream(voidpf, voidpf stream, const void* buffer, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    if (!s->target)
        return 0;
    const quint64 end = s->position + size;
    // The position may lie before the end, since minizip seeks back to fill in entry headers; such
    // a write replaces bytes and leaves the size alone.
    if (end > quint64(s->target->size())) {
        // Grow by doubling: minizip writes in many small pieces.
        if (end > quint64(s->target->capacity()))
            s->target->reserve(qsizetype(qMax<quint64>(end, quint64(s->target->capacity()) * 2)));
        s->target->resize(qsizetype(end));
    }
    std::memcpy(s->target->data() + s->position, buffer, size);
    s->position = end;
    return size;
}

ZPOS64_T tellStream(voidpf, voidpf stream)
{
    return static_cast<MemoryStream*>(stream)->position;
}

long seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<MemoryStream*>(stream);
    quint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = s->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = streamSize(s);
    // A sum that wraps around falls below base and is refused. The end itself is a valid position:
    // in 100 bytes, 100 passes and 101 gives -1.
    const quint64 target = base + offset;
    if (target < base || target > streamSize(s))
        return -1;
    s->position = target;
    return 0;
}

int closeStream(voidpf, voidpf)
{
    return 0;
}

int errorStream(voidpf, voidpf)
{
    return 0;
}

} // namespace

zlib_filefunc64_def memoryFunctions(MemoryStream* stream)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = errorStream;
    functions.opaque = stream;
    return functions;
}

} // namespace platform::sheet::io
