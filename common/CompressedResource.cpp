/*
 * Packs one document into a zip archive held in memory and unpacks the first entry of such an
 * archive. Minizip handles only the container, through callbacks over a byte array; deflating,
 * enciphering and the checks are done here on raw entry data. Packing deflates first and enciphers
 * second, and unpacking reverses that order. Failure is reported by an empty result, never by an
 * exception of its own: no value from unpacking, an empty array from packing.
 */
#include "common/CompressedResource.h"

#include "common/AppGlobal.h"
#include "platform/files/AnsiCodePage.h"

#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace common::CompressedResource {

namespace {

// An unpacked resource document larger than this is refused (a resource file is a few hundred KiB).
constexpr qint64 kMaxUnpackedSize = 64 * 1024 * 1024;

// Minizip I/O over a QByteArray: the archive never touches the disk.
struct MemoryStream
{
    // Not owned: the array has to outlive the stream and the zip handle that uses it.
    QByteArray* data = nullptr;
    qint64 position = 0;
};

// The stream itself serves as the file handle; the file name and the mode are ignored, so the
// "memory" passed on opening is only a placeholder.
voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int)
{
    return opaque;
}

// Reads at most what is left: with 10 bytes, position 8 and a request for 4, it copies 2 and
// returns 2. At the end it returns 0.
uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    const qint64 available = std::max<qint64>(0, s->data->size() - s->position);
    const qint64 n = std::min<qint64>(available, qint64(size));
    if (n > 0)
        std::memcpy(buf, s->data->constData() + s->position, size_t(n));
    s->position += n;
    return uLong(n);
}

// Overwrites in place and grows the array only past its end, because minizip goes back to fill in
// an entry's header. With 100 bytes and position 95, writing 10 makes the array 105 long.
uLong ZCALLBACK memWrite(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    const qint64 end = s->position + qint64(size);
    if (end > s->data->size())
        s->data->resize(end);
    std::memcpy(s->data->data() + s->position, buf, size);
    s->position = end;
    return size;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<MemoryStream*>(stream)->position);
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<MemoryStream*>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = s->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = s->data->size();
    const qint64 target = base + qint64(offset);
    // The end itself is a valid target, so writing can append there; going beyond it is an error
    // and leaves the position unchanged.
    if (target < 0 || target > s->data->size())
        return -1;
    s->position = target;
    return 0;
}

// Nothing is freed, so the finished bytes stay with the caller after the archive is closed.
int ZCALLBACK memClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

// The table keeps a bare pointer to the stream, which must therefore live until the zip handle is
// closed.
zlib_filefunc64_def memoryFunctions(MemoryStream* stream)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memOpen;
    functions.zread_file = memRead;
    functions.zwrite_file = memWrite;
    functions.ztell64_file = memTell;
    functions.zseek64_file = memSeek;
    functions.zclose_file = memClose;
    functions.zerror_file = memError;
    functions.opaque = stream;
    return functions;
}

// Zip's standard ("traditional") encryption: three keys stirred by each plain byte.
class ZipCipher
{
public:
    // The password only sets the starting state, so each run over an entry needs a fresh cipher
    // and has to begin at the entry's first byte.
    explicit ZipCipher(const QByteArray& password)
    {
        for (char c : password)
            update(static_cast<unsigned char>(c));
    }
    // The key byte is taken before the keys move on, and they move on with the plain byte in both
    // directions. That keeps decryption in step with encryption; stirring in the enciphered byte
    // would garble everything after the first byte.
    unsigned char decrypt(unsigned char c)
    {
        const unsigned char plain = c ^ keyByte();
        update(plain);
        return plain;
    }
    unsigned char encrypt(unsigned char plain)
    {
        const unsigned char c = plain ^ keyByte();
        update(plain);
        return c;
    }

private:
    static quint32 crcStep(quint32 crc, unsigned char b)
    {
        return (crc >> 8) ^ quint32(get_crc_table()[(crc ^ b) & 0xFF]);
    }
    unsigned char keyByte() const
    {
        // The value stays within 16 bits, so the product below fits into 32 bits without overflow.
        const quint32 t = (m_keys[2] & 0xFFFF) | 2;
        return static_cast<unsigned char>(((t * (t ^ 1)) >> 8) & 0xFF);
    }
    // The order matters: the second key uses the first key's new value, and the third uses the top
    // byte of the new second key. The multiplication is meant to wrap at 32 bits.
    void update(unsigned char b)
    {
        m_keys[0] = crcStep(m_keys[0], b);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
        m_keys[2] = crcStep(m_keys[2], static_cast<unsigned char>(m_keys[1] >> 24));
    }

    // Starting values fixed by the zip format; with others, no other zip program could open the
    // archives.
    quint32 m_keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// Precedes the data of an enciphered entry: 11 random bytes and one check byte.
constexpr int kCipherHeaderSize = 12;

// Negative window bits select bare deflate data without a zlib header, the form zip entries use.
// The buffer has exactly the expected size, so one call must finish: longer data does not reach
// the stream end, and shorter data fails the comparison of totals.
std::optional<QByteArray> inflateRaw(const QByteArray& deflated, qint64 expectedSize)
{
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(expectedSize), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.constData()));
    z.avail_in = uInt(deflated.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int status = inflate(&z, Z_FINISH);
    const bool ok = status == Z_STREAM_END && qint64(z.total_out) == expectedSize;
    inflateEnd(&z);
    return ok ? std::optional<QByteArray>(out) : std::nullopt;
}

QByteArray deflateRaw(const QByteArray& data)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound gives an upper limit for the result, so a single call with Z_FINISH is enough;
    // the array is then cut to the bytes produced.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

quint32 crcOf(const QByteArray& data)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

} // namespace

std::optional<QByteArray> unpack(const QByteArray& archive, const QString& password)
{
    // The stream needs a pointer it could write through, which the const parameter cannot give.
    // The copy shares its bytes with the original, since reading does not detach it.
    QByteArray copy = archive;
    MemoryStream stream{&copy, 0};
    zlib_filefunc64_def functions = memoryFunctions(&stream);
    unzFile zip = unzOpen2_64("memory", &functions);
    if (!zip)
        return std::nullopt;
    // The entry is read raw (still enciphered and deflated) and opened here.
    QByteArray raw;
    unz_file_info64 info{};
    int method = 0;
    int level = 0;
    // The order counts: both sizes are checked before the buffer is allocated from them, and the
    // limit also keeps them within the int and unsigned casts below. The 1 asks minizip for raw
    // data.
    bool readOk = unzGoToFirstFile(zip) == UNZ_OK &&
                  unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
                  qint64(info.uncompressed_size) <= kMaxUnpackedSize &&
                  qint64(info.compressed_size) <= kMaxUnpackedSize &&
                  unzOpenCurrentFile3(zip, &method, &level, 1, nullptr) == UNZ_OK;
    if (readOk) {
        raw.resize(qsizetype(info.compressed_size));
        // A truncated archive yields fewer bytes than announced and is refused here.
        readOk = unzReadCurrentFile(zip, raw.data(), unsigned(raw.size())) == int(raw.size());
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    // Only stored (0) and deflated entries are handled.
    if (!readOk || (method != 0 && method != Z_DEFLATED))
        return std::nullopt;

    if (info.flag & 1) {
        if (raw.size() < kCipherHeaderSize)
            return std::nullopt;
        // The cipher works on bytes, so the password is encoded in the ANSI code page here exactly
        // as in pack.
        ZipCipher cipher(platform::files::AnsiCodePage::encode(password));
        for (qsizetype i = 0; i < raw.size(); ++i)
            raw[i] = char(cipher.decrypt(static_cast<unsigned char>(raw.at(i))));
        // The header's last byte checks the password: the CRC's high byte, or the time's with a data descriptor.
        const auto check = static_cast<unsigned char>(raw.at(kCipherHeaderSize - 1));
        // A CRC of 0xA1B2C3D4 expects 0xA1. With flag bit 3 the CRC was not known when the header
        // was written, so the high byte of the 16-bit time stands in for it.
        const auto expected = static_cast<unsigned char>((info.flag & 8) ? (info.dosDate >> 8) : (info.crc >> 24));
        if (check != expected)
            return std::nullopt;
        // The header was needed to bring the keys into step but is not part of the deflated data.
        raw.remove(0, kCipherHeaderSize);
    } else if (!password.isEmpty()) {
        return std::nullopt; // an unprotected archive is not a resource file
    }

    std::optional<QByteArray> data =
        method == 0 ? std::optional<QByteArray>(raw) : inflateRaw(raw, qint64(info.uncompressed_size));
    // Minizip does not verify the CRC of raw reads, so it is done here. It also catches a wrong
    // password whose single check byte happened to match, which occurs about once in 256.
    if (!data || quint64(data->size()) != info.uncompressed_size || crcOf(*data) != quint32(info.crc))
        return std::nullopt;
    return data;
}

QByteArray pack(const QByteArray& document, const QString& entryName, const QString& password)
{
    const quint32 crc = crcOf(document);
    QByteArray body = deflateRaw(document);
    if (body.isEmpty() && !document.isEmpty())
        return QByteArray();
    const QByteArray secret = platform::files::AnsiCodePage::encode(password);
    // An empty password gives an unenciphered entry, which unpack accepts only when its own
    // password is empty too.
    const bool encrypted = !secret.isEmpty();
    if (encrypted) {
        ZipCipher cipher(secret);
        QByteArray enciphered(kCipherHeaderSize, Qt::Uninitialized);
        QRandomGenerator* random = QRandomGenerator::system();
        // Random bytes make two archives of the same document differ. One cipher runs through
        // header and body without a restart, so the header must be enciphered first.
        for (int i = 0; i < kCipherHeaderSize - 1; ++i)
            enciphered[i] = char(cipher.encrypt(static_cast<unsigned char>(random->bounded(256))));
        // The high byte of the CRC, which unpack compares, as flag bit 3 is not set for this
        // entry.
        enciphered[kCipherHeaderSize - 1] = char(cipher.encrypt(static_cast<unsigned char>(crc >> 24)));
        enciphered.reserve(kCipherHeaderSize + body.size());
        for (char c : std::as_const(body))
            enciphered.append(char(cipher.encrypt(static_cast<unsigned char>(c))));
        body = enciphered;
    }

    QByteArray archive;
    MemoryStream stream{&archive, 0};
    zlib_filefunc64_def functions = memoryFunctions(&stream);
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return QByteArray();

    zip_fileinfo info{};
    const QDateTime now = QDateTime::currentDateTime();
    info.tmz_date.tm_year = uInt(now.date().year());
    // Minizip counts months from 0, Qt from 1: March is 3 in Qt and 2 here.
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_sec = uInt(now.time().second());

    // Written raw: the body is already deflated (and enciphered); bit 0 of the flags marks the encryption.
    const QByteArray name = entryName.toUtf8();
    int method = Z_DEFLATED;
    // No password is given to minizip, which leaves the body as it is; only the flag tells readers
    // that it is enciphered.
    bool ok = zipOpenNewFileInZip4_64(zip,
                                      name.constData(),
                                      &info,
                                      nullptr,
                                      0,
                                      nullptr,
                                      0,
                                      nullptr,
                                      method,
                                      Z_BEST_COMPRESSION,
                                      1,
                                      -MAX_WBITS,
                                      DEF_MEM_LEVEL,
                                      Z_DEFAULT_STRATEGY,
                                      nullptr,
                                      0,
                                      20,
                                      encrypted ? 1 : 0,
                                      0) == ZIP_OK;
    if (ok)
        ok = zipWriteInFileInZip(zip, body.constData(), unsigned(body.size())) == ZIP_OK;
    // For a raw entry minizip cannot work out the plain size and the CRC, so both come from the
    // original document, not from the body.
    if (ok)
        ok = zipCloseFileInZipRaw64(zip, ZPOS64_T(document.size()), crc) == ZIP_OK;
    // zipClose stands first so that it runs even after an earlier failure: it writes the central
    // directory and frees the handle.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok ? archive : QByteArray();
}

} // namespace common::CompressedResource

namespace common::CompressedResource {

// Looked up in the machine hive on each call, so a changed setting applies from the next one.
// Packing and unpacking have to use the same value.
QString password()
{
    // The value every compressed resource file of the product is packed with, unless a machine setting says other.
    return AppGlobal::GetSetting(false, QString(), u"ResourcePassword"_s, u"Vumo Brex Yardwork, Ltd. R.1987"_s);
}

} // namespace common::CompressedResource
