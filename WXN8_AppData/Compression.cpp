/*
 * Uses the same shared password in both directions; unpack turns a failure into empty bytes, so
 * callers see no error, only an empty document.
 */
#include "WXN8_AppData/Compression.h"

#include "common/CompressedResource.h"

using namespace Qt::StringLiterals;

namespace WXN8_AppData::Compression {

QByteArray unpack(const QByteArray& packed)
{
    return common::CompressedResource::unpack(packed, common::CompressedResource::password()).value_or(QByteArray());
}

QByteArray pack(const QByteArray& document)
{
    return common::CompressedResource::pack(document, u"resource.xml"_s, common::CompressedResource::password());
}

} // namespace WXN8_AppData::Compression
