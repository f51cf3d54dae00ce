#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform::sheet::io {

/** Builds a zip archive in memory, entries deflated, with a fixed time stamp so equal books give equal bytes. */
class ZipWriter
{
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    /** Adds one entry; false when the archive could not take it. */
    bool add(const QString& name, const QByteArray& data, bool compress = true);
    /** Closes the archive and hands back its bytes; empty when any step failed. */
    QByteArray finish();

private:
    struct Stream;
    Stream* m_stream;
    QByteArray m_bytes;
    void* m_zip = nullptr;
    void* m_compressor = nullptr;
    bool m_ok = true;
};

} // namespace platform::sheet::io
