#pragma once

#include <QtCore/QByteArray>

namespace WXN8_AppData::Compression {

/** The document bytes of a packed resource file, or nothing when the bytes are damaged or the password is wrong. */
QByteArray unpack(const QByteArray& packed);
/** Packs one document as a resource file; what tools/xmlc writes. */
QByteArray pack(const QByteArray& document);

} // namespace WXN8_AppData::Compression
