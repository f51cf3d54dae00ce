#pragma once

#include <QtCore/QString>
#include <QtCore/QUuid>

namespace com {

/** 32 upper-case hex digits of a new GUID (registry form without braces and dashes). */
QString NewItemID();
/** The same digits for a given GUID. */
QString itemIdFromUuid(const QUuid& uuid);

} // namespace com
