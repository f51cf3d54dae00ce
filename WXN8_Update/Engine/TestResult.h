#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace WXN8_Update {

/**
 * One answer of the update service. An offer ("download") names the archive's address, size, version, SHA-256
 * checksum and signature; "custom" carries a message; anything else offers nothing.
 */
struct TestResult
{
    QString id;
    bool Available = false;
    qint64 Size = 0;
    QString URL;
    QString Version;
    bool AutoResume = true;
    QString Message;
    /** The archive's SHA-256 checksum, 64 lower-case hexadecimal digits. */
    QString Sha256;
    /** The Ed25519 signature of the update's statement (see UpdatePackage). */
    QByteArray Signature;

    /**
     * Reads an answer. Raises com::ComError when it is no XML or its root has no `id`; an offer whose version,
     * size, checksum or signature cannot be read raises with the reason the status line shows.
     */
    static TestResult Deserialize(const QByteArray& xmlValue);
    /** `Size` in megabytes with one decimal and " MB". */
    QString SizeInMB() const;
};

} // namespace WXN8_Update
