#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace common {

/**
 * Compressed resource files (".xmlc"): a zip archive in memory holding one XML document, protected with
 * zip's standard encryption. Nothing is written to disk unpacked.
 */
namespace CompressedResource {

/** The archive's first file entry, or nothing when the archive, the password or the data is bad. */
std::optional<QByteArray> unpack(const QByteArray& archive, const QString& password);
/** An archive holding `document` under `entryName`, encrypted with the password; empty on failure. */
QByteArray pack(const QByteArray& document, const QString& entryName, const QString& password);

/** The resource password: the machine setting "ResourcePassword" under the product key, else the built-in
 *  value. Never log or show it. */
QString password();

} // namespace CompressedResource

} // namespace common
