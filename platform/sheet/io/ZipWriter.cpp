#include "platform/sheet/io/ZipWriter.h"

#include "platform/sheet/io/ZipMemory.h"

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
    if (m_zip)
        zipClose(m_zip, nullptr);
    delete m_stream;
}

bool ZipWriter::add(const QString& name, const QByteArray& data, bool compress)
{
    if (!m_ok)
        return false;
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;
    const QByteArray entry = name.toUtf8();
    const bool opened = zipOpenNewFileInZip64(m_zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                              compress ? Z_DEFLATED : 0, compress ? 6 : 0, 0)
                        == ZIP_OK;
    // zlib takes at most 4 GiB per call; parts never come near that.
    const bool written = opened && zipWriteInFileInZip(m_zip, data.constData(), unsigned(data.size())) == ZIP_OK;
    const bool closed = opened && zipCloseFileInZip(m_zip) == ZIP_OK;
    m_ok = opened && written && closed;
    return m_ok;
}

QByteArray ZipWriter::finish()
{
    if (!m_zip)
        return {};
    const bool closed = zipClose(m_zip, nullptr) == ZIP_OK;
    m_zip = nullptr;
    if (!m_ok || !closed)
        return {};
    return m_bytes;
}

} // namespace platform::sheet::io
