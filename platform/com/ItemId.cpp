#include "platform/com/ItemId.h"

namespace com {

QString NewItemID()
{
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull())
        return QString();
    return itemIdFromUuid(uuid);
}

QString itemIdFromUuid(const QUuid& uuid)
{
    // Id128 prints data1, data2, data3 as numbers and then the data4 bytes: the registry form's digit order.
    return QString::fromLatin1(uuid.toByteArray(QUuid::Id128)).toUpper();
}

} // namespace com
