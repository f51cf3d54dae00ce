#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace platform::sheet::io {

/**
 * Reads entries of a zip archive held in memory. Sizes are checked while inflating, never taken from the
 * headers alone: an entry larger than the entry limit, a total beyond the total limit or an entry that inflates
 * far beyond its compressed size is refused, as is an encrypted entry or one whose checksum does not match.
 */
class ZipReader
{
public:
    struct Limits
    {
        qint64 maxEntrySize = 256LL << 20;
        qint64 maxTotalSize = 1LL << 30;
        int maxEntries = 10000;
        /** Refuse an entry that inflates more than this many times its stored size (past 1 MiB). */
        qint64 maxRatio = 1000;
    };

    /** Reads with defaultLimits(). */
    ZipReader();
    explicit ZipReader(const Limits& limits);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    /** Opens the archive; false with error() set when it is no readable zip. */
    bool open(const QByteArray& archive);
    /** Entry names in archive order; names that could leave a folder ("..", absolute) are left out. */
    QStringList entries() const { return m_names; }
    /** Entry names that were left out because they could leave the archive's folder. */
    QStringList unsafeEntries() const { return m_unsafe; }
    bool contains(const QString& name) const { return m_positions.contains(name); }
    /** True when any entry is encrypted (with a password); such an entry is never read. */
    bool hasEncryptedEntries() const { return m_encrypted; }
    /** The inflated entry; nothing with error() set when it is missing, damaged or over a limit. */
    std::optional<QByteArray> read(const QString& name);
    QString error() const { return m_error; }
    /** True when the last failure was a size, ratio or count limit, not a fault of the package. */
    bool isOverLimit() const { return m_overLimit; }

    /** The limits of readers made without their own; smaller ones let a test reach them with small files. */
    static Limits defaultLimits();
    static void setDefaultLimits(const Limits& limits);

private:
    struct Position
    {
        quint64 directoryOffset;
        quint64 entryNumber;
    };

    bool fail(const QString& message);
    bool failOverLimit(const QString& message);
    std::optional<QByteArray> inflateWhole(quint64 packedSize, quint64 size, quint32 crc);

    Limits m_limits;
    QByteArray m_archive;
    void* m_zip = nullptr;
    void* m_decompressor = nullptr;
    struct Stream;
    Stream* m_stream = nullptr;
    QStringList m_names;
    QStringList m_unsafe;
    QHash<QString, Position> m_positions;
    qint64 m_totalRead = 0;
    QString m_error;
    bool m_overLimit = false;
    bool m_encrypted = false;
};

/** Whether an entry name stays inside its archive folder: relative, no "..", no drive or backslash. */
bool isSafeEntryName(const QString& name);

} // namespace platform::sheet::io
