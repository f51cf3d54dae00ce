#pragma once

#include "TestService.h"
#include "UpdateMachine.h"

#include "WXN8_Update/Engine/UpdatePackage.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QUrlQuery>

#include <minizip/zip.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cstdlib>
#include <utility>

namespace updatetest {

/** One entry of a test archive: a file (or a folder when the name ends with "/"), or a link to `content`. */
struct ArchiveEntry
{
    QString name;
    QByteArray content;
    bool link = false;
};

/** Writes a zip archive with the entries, links marked as a Unix zip program marks them. */
inline QByteArray makeArchive(const QString& path, const QList<ArchiveEntry>& entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const ArchiveEntry& entry : entries) {
        zip_fileinfo info{};
        const mode_t mode = entry.link                  ? (S_IFLNK | 0777)
                            : entry.name.endsWith(u'/') ? (S_IFDIR | 0755)
                                                        : (S_IFREG | 0644);
        info.external_fa = uLong(mode) << 16;
        zipOpenNewFileInZip4_64(zip,
                                entry.name.toUtf8().constData(),
                                &info,
                                nullptr,
                                0,
                                nullptr,
                                0,
                                nullptr,
                                Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION,
                                0,
                                -MAX_WBITS,
                                DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY,
                                nullptr,
                                0,
                                3 << 8,
                                0,
                                0);
        zipWriteInFileInZip(zip, entry.content.constData(), unsigned(entry.content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

/** The update key pair of a test machine: its public half is stored as the machine's update key. */
class UpdateKeys
{
public:
    explicit UpdateKeys(const UpdateMachine& machine)
    {
        if (sodium_init() < 0)
            std::abort();
        crypto_sign_keypair(m_public, m_secret);
        machine.setMachine(
            QStringLiteral("UpdatePublicKey"),
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(m_public), sizeof m_public).toBase64()));
    }
    QByteArray sign(const QString& id, const QString& version, const QString& sha256) const
    {
        const QByteArray message = WXN8_Update::UpdatePackage::statement(id, version, sha256);
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature,
                             nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             quint64(message.size()),
                             m_secret);
        return QByteArray(reinterpret_cast<const char*>(signature), sizeof signature);
    }

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

inline QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

/** An offer of the service: the answer's values, and the archive it serves (from the 1-based "offset"). */
struct Offer
{
    QString version;
    QByteArray archive;
    QString sha256;
    QByteArray signature;
    QString url;

    QByteArray answer() const
    {
        return "<update id=\"download\"><size>" + QByteArray::number(archive.size()) + "</size><url>" +
               url.toHtmlEscaped().toUtf8() + "</url><version>" + version.toHtmlEscaped().toUtf8() +
               "</version><sha256>" + sha256.toLatin1() + "</sha256><signature>" + signature.toBase64() +
               "</signature></update>";
    }
};

/** Serves an archive from the 1-based byte its "offset" names. */
inline TestService::Answer serveFrom(const QByteArray& archive, const Request& request)
{
    const qint64 offset = qMax<qint64>(1, QUrlQuery(request.url).queryItemValue(QStringLiteral("offset")).toLongLong());
    return {200, archive.mid(offset - 1), "application/zip", -1};
}

} // namespace updatetest
