#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace WXN8_Update {

/**
 * An update archive: a zip file of an edition's content, described by the update service with its SHA-256
 * checksum and an Ed25519 signature of the statement "wxn8-update", id, version and checksum (one per line). It is
 * checked against the machine's update key after the download and again just before it is installed, and
 * installing only unpacks its files into the edition's folder: nothing in it is ever run.
 */
namespace UpdatePackage {

/** The text that the service signs for one update. */
QByteArray statement(const QString& id, const QString& version, const QString& sha256);
/** The file's SHA-256 checksum in lower-case hexadecimal; empty when it cannot be read. */
QString sha256Of(const QString& path);

/**
 * Empty when the file at `path` is the update described (its size, when `size` is not negative, its checksum, and
 * a signature by the machine's update key); otherwise the reason to show, starting "Not installed: ".
 */
QString verify(const QString& path,
               const QString& id,
               const QString& version,
               const QString& sha256,
               const QByteArray& signature,
               qint64 size = -1);

/**
 * Unpacks the archive into `folder`, replacing files of the same name. Every entry is checked first: an absolute
 * name, a ".." step, a backslash, a link, or a path through a link in `folder` refuses the whole archive and
 * nothing is written. So does an XML file (".xml", ".xsl", ".xslt", ".xsd", packed ".xmlc") that does not load as the
 * edition loads it. Files get no execute permission. Empty on success, else the reason to show.
 */
QString unpack(const QString& archive, const QString& folder);

} // namespace UpdatePackage
} // namespace WXN8_Update
