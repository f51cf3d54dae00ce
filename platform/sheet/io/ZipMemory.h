#pragma once

#include <QtCore/QByteArray>

#include <minizip/ioapi.h>

namespace platform::sheet::io {

/** A zip stream over bytes in memory: read from source, or write into target. */
struct MemoryStream
{
    const QByteArray* source = nullptr;
    QByteArray* target = nullptr;
    quint64 position = 0;
};

zlib_filefunc64_def memoryFunctions(MemoryStream* stream);

} // namespace platform::sheet::io
