/*
 * Indexes a zip archive held in memory and inflates its entries on request, under limits on size,
 * ratio and count. open() comes first: it walks the directory and keeps each accepted name with
 * its directory position, so that read() can go straight to an entry. read() tries inflateWhole()
 * for deflated entries, one libdeflate call for the whole entry, and otherwise reads in pieces
 * through minizip. Successful reads add up in m_totalRead for the life of the reader, so reading
 * the same entry twice counts twice against the total limit.
 */
#include "platform/sheet/io/ZipReader.h"

#include "platform/sheet/io/ZipMemory.h"

#include <libdeflate.h>
#include <minizip/unzip.h>

#include <cstring>

namespace platform::sheet::io {

// A type of its own, so that the header can declare it without pulling in minizip.
struct ZipReader::Stream : MemoryStream
{
};

bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    if (name.size() >= 2 && name.at(1) == u':')
        return false;
    // Only a whole part equal to ".." is refused: a/../b fails, while a..b/c passes.
    for (const QStringView part : QStringView(name).split(u'/')) {
        if (part == u"..")
            return false;
    }
    return true;
}

namespace {
ZipReader::Limits& zipReaderDefaults()
{
    // One set of limits for the process, made on first use. Each reader copies it when
    // constructed, so a later change does not reach readers that already exist.
    static ZipReader::Limits limits;
    return limits;
}
} // namespace

ZipReader::Limits ZipReader::defaultLimits()
{
    return zipReaderDefaults();
}

void ZipReader::setDefaultLimits(const Limits& limits)
{
    zipReaderDefaults() = limits;
}

ZipReader::ZipReader()
    : ZipReader(defaultLimits())
{
}

ZipReader::ZipReader(const Limits& limits)
    : m_limits(limits)
{
}

ZipReader::~ZipReader()
{
    // The zip handle still points at m_stream, so it is closed before the stream is deleted.
    if (m_zip)
        unzClose(m_zip);
    if (m_decompressor)
        libdeflate_free_decompressor(static_cast<libdeflate_decompressor*>(m_decompressor));
    delete m_stream;
}

bool ZipReader::fail(const QString& message)
{
    m_error = message;
    // Cleared here so that isOverLimit() speaks of the latest failure; this is why failOverLimit()
    // sets the flag only after calling fail(). A later successful read leaves both message and
    // flag as they were.
    m_overLimit = false;
    return false;
}

bool ZipReader::failOverLimit(const QString& message)
{
    fail(message);
    m_overLimit = true;
    return false;
}

bool ZipReader::open(const QByteArray& archive)
{
    // The member shares the caller's bytes and keeps them alive for as long as the stream points
    // at them.
    m_archive = archive;
    m_stream = new Stream;
    m_stream->source = &m_archive;
    zlib_filefunc64_def functions = memoryFunctions(m_stream);
    m_zip = unzOpen2_64("memory", &functions);
    if (!m_zip)
        return fail(QStringLiteral("The file is no zip package or it is damaged"));

    unz_global_info64 global{};
    if (unzGetGlobalInfo64(m_zip, &global) != UNZ_OK)
        return fail(QStringLiteral("The zip directory cannot be read"));
    // The count the archive states is checked before the walk; the check inside the loop counts
    // the names really accepted.
    if (global.number_entry > quint64(m_limits.maxEntries))
        return failOverLimit(QStringLiteral("The zip package holds too many entries"));

    int status = unzGoToFirstFile(m_zip);
    while (status == UNZ_OK) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return fail(QStringLiteral("The zip directory is damaged"));
        // minizip writes no terminator when a name fills the buffer, so strnlen keeps the
        // conversion inside it. A longer name is cut to 1024 bytes.
        const QString entry = QString::fromUtf8(name, qsizetype(strnlen(name, sizeof name)));
        unz64_file_pos position{};
        if (unzGetFilePos64(m_zip, &position) != UNZ_OK)
            return fail(QStringLiteral("The zip directory is damaged"));
        // Bit 0 of the flags marks an encrypted entry. It is noted for entries with refused names
        // as well.
        if (info.flag & 1)
            m_encrypted = true;
        // A refused name gets no position, so read() cannot find it. Of several entries with the
        // same name the first one counts and the rest are dropped.
        if (!isSafeEntryName(entry))
            m_unsafe.append(entry);
        else if (!m_positions.contains(entry)) {
            m_names.append(entry);
            m_positions.insert(entry, Position{position.pos_in_zip_directory, position.num_of_file});
        }
        if (m_names.size() > m_limits.maxEntries)
            return failOverLimit(QStringLiteral("The zip package holds too many entries"));
        status = unzGoToNextFile(m_zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return fail(QStringLiteral("The zip directory is damaged"));
    return true;
}

// The current entry inflated in one call, when it holds exactly the size and checksum its directory entry gives.
std::optional<QByteArray> ZipReader::inflateWhole(quint64 packedSize, quint64 size, quint32 crc)
{
    int method = 0;
    int level = 0;
    // The last argument asks for raw mode: minizip hands out the stored bytes still deflated, and
    // libdeflate unpacks them below.
    if (unzOpenCurrentFile2(m_zip, &method, &level, 1) != UNZ_OK)
        return std::nullopt;
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    const bool read = packedSize == 0
                      || unzReadCurrentFile(m_zip, packed.data(), unsigned(packedSize)) == int(packedSize);
    unzCloseCurrentFile(m_zip);
    if (!read)
        return std::nullopt;
    // Allocated on first need and reused for later entries; the destructor frees it.
    if (!m_decompressor)
        m_decompressor = libdeflate_alloc_decompressor();
    auto* decompressor = static_cast<libdeflate_decompressor*>(m_decompressor);
    if (!decompressor)
        return std::nullopt;
    // The full stated size is allocated before anything is inflated, so the caller must have held
    // it against the limits. Data that would run past the size fails in libdeflate, and data that
    // ends early shows as got below size.
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    size_t got = 0;
    if (libdeflate_deflate_decompress(decompressor, packed.constData(), size_t(packedSize), data.data(), size_t(size),
                                      &got)
            != LIBDEFLATE_SUCCESS
        || got != size || libdeflate_crc32(0, data.constData(), size_t(size)) != crc)
        return std::nullopt;
    return data;
}

std::optional<QByteArray> ZipReader::read(const QString& name)
{
    if (!m_zip) {
        fail(QStringLiteral("No zip package is open"));
        return std::nullopt;
    }
    const auto found = m_positions.constFind(name);
    if (found == m_positions.cend()) {
        fail(u"The package has no part " + name);
        return std::nullopt;
    }
    unz64_file_pos position{found->directoryOffset, found->entryNumber};
    unz_file_info64 info{};
    if (unzGoToFilePos64(m_zip, &position) != UNZ_OK
        || unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        fail(u"The part " + name + u" is damaged");
        return std::nullopt;
    }
    if (info.flag & 1) {
        fail(u"The part " + name + u" is encrypted");
        return std::nullopt;
    }
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
        fail(u"The part " + name + u" uses an unknown compression");
        return std::nullopt;
    }
    // The ratio has a floor of 1 MiB, so small, repetitive parts pass. At a ratio of 1000, 500
    // stored bytes may grow to 1,048,576 rather than 500,000, and 10,000 stored bytes to
    // 10,000,000.
    const qint64 ratioLimit = qMax<qint64>(1 << 20, qint64(info.compressed_size) * m_limits.maxRatio);
    // The entry limit shrinks as the total is used up: with a total of 1 GiB and 900 MiB already
    // read, at most 124 MiB is left for this entry, even if the entry limit is 256 MiB.
    const qint64 limit = qMin(m_limits.maxEntrySize, m_limits.maxTotalSize - m_totalRead);
    // A part that says it is larger than the reader takes is refused before it is inflated.
    if (info.uncompressed_size > quint64(limit)) {
        failOverLimit(u"The part " + name + u" is larger than " + QString::number(limit >> 20) + u" MB");
        return std::nullopt;
    }
    // The quick way allocates both buffers from the directory's figures, so those must first fit
    // the limits and the size of the archive. Stored entries skip it and go through the loop.
    if (info.compression_method == Z_DEFLATED && info.uncompressed_size <= quint64(qMin(limit, ratioLimit))
        && info.compressed_size <= quint64(m_archive.size())) {
        if (std::optional<QByteArray> data = inflateWhole(info.compressed_size, info.uncompressed_size, info.crc)) {
            m_totalRead += data->size();
            return data;
        }
        // Whatever did not inflate as the directory says is read again step by step, which names the fault.
        unzGoToFilePos64(m_zip, &position);
    }
    if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
        fail(u"The part " + name + u" is damaged");
        return std::nullopt;
    }

    QByteArray data;
    // The stated size is only a hint here, capped at 64 MiB: a part said to hold 200 MiB reserves
    // 64 and grows as data really arrives.
    data.reserve(qsizetype(qMin<quint64>(info.uncompressed_size, quint64(qMin<qint64>(limit, 64 << 20)))));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const int got = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
        if (got < 0) {
            ok = fail(u"The part " + name + u" is damaged");
            break;
        }
        if (got == 0)
            break;
        // Checked before the append, so data never passes the limit even when the entry yields
        // more than its directory entry states.
        if (data.size() + got > limit) {
            ok = failOverLimit(u"The part " + name + u" is larger than " + QString::number(limit >> 20) + u" MB");
            break;
        }
        // Refused for its size against what it is stored in: a limit of the reader, not damage.
        if (data.size() + got > ratioLimit) {
            ok = failOverLimit(u"The part " + name + u" inflates beyond any plausible size");
            break;
        }
        data.append(buffer, got);
    }
    // Closing after the whole entry was read checks the CRC.
    const int closed = unzCloseCurrentFile(m_zip);
    // The result of closing counts only after a full read; otherwise it would replace the message
    // of the earlier failure.
    if (ok && closed != UNZ_OK)
        ok = fail(u"The part " + name + u" is damaged (checksum)");
    if (!ok)
        return std::nullopt;
    m_totalRead += data.size();
    return data;
}

} // namespace platform::sheet::io
