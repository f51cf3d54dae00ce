/*
 * Decides whether a downloaded archive is the one the service described, and puts its files into
 * an edition's folder. The two halves are separate: verify checks size, checksum and signature,
 * while unpack looks at none of these, so verify has to pass first. unpack goes over the archive
 * twice, once to check every entry and once to extract into a staging folder, and only then moves
 * files into place. Failures come back as text to show, and an empty string means success.
 */
#include "WXN8_Update/Engine/UpdatePackage.h"

#include "WXN8_Update/Engine/UpdateSettings.h"
#include "WXN8_Update/Engine/UpdateTexts.h"

#include "WXN8_Template/TemplateXml.h"
#include "platform/xml/XmlParseError.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <minizip/unzip.h>
#include <sodium.h>
#include <sys/stat.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace WXN8_Update::UpdatePackage {

namespace {

// Content updates are templates and texts: far below this.
constexpr quint64 kLargestUnpacked = quint64(1) << 30;
// The upper byte of a zip entry's version field names the system that made it; only for Unix are
// the upper 16 bits of the external attributes read as a file mode.
constexpr int kUnixHost = 3;

struct ZipCloser
{
    void operator()(void* zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

struct Entry
{
    QString name;
    bool folder = false;
};

QString refusal(const QString& why, const QString& entry = QString())
{
    return UpdateTexts::refusal(why, {{u"entry"_s, entry}});
}

// One trailing slash is allowed, since it marks a folder. "data/a.xml" and "data/" pass; "data//",
// "./a" and "a/../b" fail on an empty or dotted step.
bool isSafeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    QString path = name;
    if (path.endsWith(u'/'))
        path.chop(1);
    const QStringList steps = path.split(u'/');
    for (const QString& step : steps) {
        if (step.isEmpty() || step == u"."_s || step == u".."_s)
            return false;
    }
    return true;
}

// For example, version 0x031E gives host 3, and attributes 0xA1FF0000 give mode 0120777, a
// symbolic link.
bool isLink(const unz_file_info64& info)
{
    if ((info.version >> 8) != kUnixHost)
        return false;
    const mode_t mode = mode_t(info.external_fa >> 16);
    return S_ISLNK(mode);
}

// Every folder on the way from `root` to `relative` that exists must be a real folder, not a link.
bool staysInside(const QString& root, const QString& relative)
{
    QString path = root;
    const QStringList steps = relative.split(u'/', Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        path += u'/' + step;
        const QFileInfo info(path);
        // Asked before exists(), which follows links and would report a dangling link as missing,
        // ending the walk as if the path were fine.
        if (info.isSymLink())
            return false;
        // Below a missing step nothing can exist yet, so there are no further links to look for.
        if (!info.exists())
            break;
    }
    return true;
}

// Fills `entries` in archive order, folders included, because unpack uses the position in this
// list to match entries with staged files. An archive without entries is refused.
QString readEntries(void* zip, const QString& folder, QList<Entry>& entries)
{
    quint64 total = 0;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return refusal(u"why_archive"_s);
        // A name that fills the buffer has no terminating zero, so the length is bounded by the
        // buffer's size.
        const QString entry = QString::fromUtf8(name, qsizetype(qstrnlen(name, sizeof name)));
        if (!isSafeName(entry))
            return refusal(u"why_entry"_s, entry);
        if (isLink(info))
            return refusal(u"why_link"_s, entry);
        if (!staysInside(folder, entry))
            return refusal(u"why_entry"_s, entry);
        // These are the sizes the archive declares, added up over all entries; extractCurrent
        // holds each entry to the same limit by the bytes it really unpacks.
        total += info.uncompressed_size;
        if (total > kLargestUnpacked)
            return refusal(u"why_archive"_s);
        entries.append({entry, entry.endsWith(u'/')});
    }
    return entries.isEmpty() ? refusal(u"why_archive"_s) : QString();
}

bool extractCurrent(void* zip, const QString& target)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    QFile file(target);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    quint64 written = 0;
    char buffer[65536];
    while (ok) {
        const int read = unzReadCurrentFile(zip, buffer, sizeof buffer);
        // A negative count is an error and zero is the end of the entry; both leave the loop, but
        // only the first fails the extraction.
        if (read < 0)
            ok = false;
        if (read <= 0)
            break;
        written += quint64(read);
        ok = written <= kLargestUnpacked && file.write(buffer, read) == read;
    }
    // A bad checksum of the entry shows at its close.
    ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
    // Closing writes out what is still buffered, so the file's error is asked for only afterwards.
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

// The edition reads its XML files (".xmlc" packed) as templates do: each must load so.
QString unreadableContent(const QString& staged, const QString& entry)
{
    const platform::xml::XmlParseError error = WXN8_Template::TemplateXml::loadError(staged, entry);
    if (!error.isError())
        return QString();
    if (error.errorCode() == platform::xml::XmlParseError::ErrorFileUnreadable)
        return refusal(u"why_packed"_s, entry);
    return UpdateTexts::refusal(
        u"why_content"_s,
        {{u"entry"_s, entry}, {u"line"_s, QString::number(error.line())}, {u"detail"_s, error.reason().trimmed()}});
}

} // namespace

// The signature covers these exact bytes, so any change to the order, line ends or prefix makes
// existing signatures fail. Id "A" and version "8.1" give "wxn8-update", "A", "8.1" and the
// checksum, each ended by a newline. The checksum is lowered so that its case does not matter.
QByteArray statement(const QString& id, const QString& version, const QString& sha256)
{
    return "wxn8-update\n" + id.toUtf8() + '\n' + version.toUtf8() + '\n' + sha256.toLower().toLatin1() + '\n';
}

QString sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QString verify(const QString& path,
               const QString& id,
               const QString& version,
               const QString& sha256,
               const QByteArray& signature,
               qint64 size)
{
    // The cheap size test comes first and spares hashing a file that is cut short; a negative size
    // skips it.
    if (size >= 0 && QFileInfo(path).size() != size)
        return refusal(u"why_size"_s);
    const QString actual = sha256Of(path);
    if (actual.isEmpty() || actual != sha256.toLower())
        return refusal(u"why_hash"_s);
    const QByteArray key = UpdateSettings::publicKey();
    // A missing or malformed key refuses every archive, and the length test keeps the signature
    // check from reading past the key's end.
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        return refusal(u"why_nokey"_s);
    if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES)
        return refusal(u"why_signature"_s);
    // Built from the checksum just computed, so the signature is tied to the bytes on disk as well
    // as to the id and version.
    const QByteArray message = statement(id, version, actual);
    const bool signedByKey = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                                         reinterpret_cast<const unsigned char*>(message.constData()),
                                                         quint64(message.size()),
                                                         reinterpret_cast<const unsigned char*>(key.constData())) == 0;
    return signedByKey ? QString() : refusal(u"why_signature"_s);
}

QString unpack(const QString& archive, const QString& folder)
{
    const Zip zip(unzOpen64(QFile::encodeName(archive).constData()));
    if (!zip)
        return refusal(u"why_archive"_s);
    QList<Entry> entries;
    const QString refused = readEntries(zip.get(), folder, entries);
    if (!refused.isEmpty())
        return refused;

    // Everything is unpacked beside the edition's files first, so a failure leaves them as they were.
    QTemporaryDir staging(folder + u"/.update-XXXXXX"_s);
    // The staging folder deletes itself with its contents when it goes out of scope, so each early
    // return below cleans up.
    if (!staging.isValid())
        return UpdateTexts::refusal(u"why_write"_s, {{u"file"_s, folder}});
    int index = 0;
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get()), ++index) {
        const Entry& entry = entries.at(index);
        if (entry.folder)
            continue;
        // Staged files are named by entry index, so no folders are needed yet and two entries of
        // the same name do not collide. Folder entries use up an index too, which keeps both loops
        // in step.
        const QString staged = staging.path() + u'/' + QString::number(index);
        if (!extractCurrent(zip.get(), staged))
            return refusal(u"why_archive"_s);
        const QString unreadable = unreadableContent(staged, entry.name);
        if (!unreadable.isEmpty())
            return unreadable;
    }
    for (index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries.at(index);
        const QString target = folder + u'/' + entry.name;
        const QString parent = entry.folder ? target : QFileInfo(target).path();
        if (!QDir().mkpath(parent))
            return UpdateTexts::refusal(u"why_write"_s, {{u"file"_s, parent}});
        if (entry.folder)
            continue;
        // QFile::rename does not overwrite, so an existing file is removed first; a folder in its
        // place is refused. If a name occurs twice in the archive, the later entry wins.
        if (QFileInfo(target).isDir() || (QFileInfo::exists(target) && !QFile::remove(target)) ||
            !QFile::rename(staging.path() + u'/' + QString::number(index), target))
            return UpdateTexts::refusal(u"why_write"_s, {{u"file"_s, target}});
        QFile::setPermissions(
            target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return QString();
}

} // namespace WXN8_Update::UpdatePackage
