/*
 * Builds a zip archive in memory through minizip. The constructor opens it over m_bytes, add()
 * appends one entry at a time, and finish() closes it, which writes the directory, and returns the
 * bytes. All steps share m_ok: after one failure, further add() calls return false and finish()
 * returns nothing. No entry can follow finish().
 */
#include "platform/sheet/io/ZipWriter.h"

#include "platform/sheet/io/ZipMemory.h"

#include <libdeflate.h>
#include <minizip/zip.h>

namespace platform::sheet::io {

struct ZipWriter::Stream : MemoryStream
{
};

ZipWriter::ZipWriter()
    : m_stream(new Stream)
{
    m_stream->target = &m_bytes;
    zlib_filefunc64_def functions = memoryFunctions(m_stream);
    m_zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    m_ok = m_zip != nullptr;
}

ZipWriter::~ZipWriter()
{
    // Reached when finish() was not called. Closing still writes the directory through m_stream,
    // so the stream is deleted last.
    if (m_zip)
        zipClose(m_zip, nullptr);
    if (m_compressor)
        libdeflate_free_compressor(static_cast<libdeflate_compressor*>(m_compressor));
    delete m_stream;
}

bool ZipWriter::add(const QString& name, const QByteArray& data, bool compress)
{
    if (!m_ok)
        return false;
    // The fastest level packs sheet XML as tightly as zlib's default does, at a fraction of its time.
    constexpr int kLevel = 1;
    zip_fileinfo info{};
    // Months count from 0, so this is 1 January 1980, the earliest date a zip time stamp can hold.
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;
    const QByteArray entry = name.toUtf8();
    if (!compress) {
        const bool opened = zipOpenNewFileInZip64(m_zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                                  0, 0, 0)
                            == ZIP_OK;
        // zlib takes at most 4 GiB per call; parts never come near that.
        const bool written = opened && zipWriteInFileInZip(m_zip, data.constData(), unsigned(data.size())) == ZIP_OK;
        const bool closed = opened && zipCloseFileInZip(m_zip) == ZIP_OK;
        m_ok = opened && written && closed;
        return m_ok;
    }
    // The whole part is in memory: deflated in one call, then stored as it is with its size and checksum.
    if (!m_compressor)
        m_compressor = libdeflate_alloc_compressor(kLevel);
    auto* compressor = static_cast<libdeflate_compressor*>(m_compressor);
    if (!compressor)
        return m_ok = false;
    const size_t size = size_t(data.size());
    // The bound is the worst case for this size, so the output fits. Even empty data packs to a
    // few bytes, which is why a packedSize of 0 below means failure.
    QByteArray packed(qsizetype(libdeflate_deflate_compress_bound(compressor, size)), Qt::Uninitialized);
    const size_t packedSize = libdeflate_deflate_compress(compressor, data.constData(), size, packed.data(),
                                                          size_t(packed.size()));
    const quint32 crc = libdeflate_crc32(0, data.constData(), size);
    const bool opened = packedSize > 0
                        && zipOpenNewFileInZip2_64(m_zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                                   Z_DEFLATED, kLevel, 1, 0)
                               == ZIP_OK;
    const bool written = opened && zipWriteInFileInZip(m_zip, packed.constData(), unsigned(packedSize)) == ZIP_OK;
    // The entry was opened in raw mode, where minizip sees only packed bytes, so it needs the
    // original size and checksum from here.
    const bool closed = opened && zipCloseFileInZipRaw64(m_zip, size, crc) == ZIP_OK;
    m_ok = opened && written && closed;
    return m_ok;
}

QByteArray ZipWriter::finish()
{
    if (!m_zip)
        return {};
    const bool closed = zipClose(m_zip, nullptr) == ZIP_OK;
    // zipClose() releases the handle; clearing it keeps the destructor from closing it again and
    // makes a second finish() return nothing.
    m_zip = nullptr;
    if (!m_ok || !closed)
        return {};
    return m_bytes;
}

} // namespace platform::sheet::io
