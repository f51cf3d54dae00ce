#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace common {

/** Whole files as byte arrays. Neither function raises; failures show in the result. */
namespace FileAPI {

/** The whole file; empty when it is missing, empty or unreadable. */
QByteArray File2ByteArray(const QString& filename);
/** Replaces the file's content with the bytes (never half a file); false when failIfExists and it exists,
 *  or when the write fails. */
bool ByteArray2File(const QString& filename, const QByteArray& data, bool failIfExists);

} // namespace FileAPI

} // namespace common
