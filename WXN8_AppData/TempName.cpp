/*
 * Joins the temporary folder, "rad", the first 12 hex digits of a new UUID and ".tmp", and repeats
 * until no file has that name. An empty folder path raises PathNotFound.
 */
#include "WXN8_AppData/TempName.h"

#include "common/TempFolder.h"
#include "platform/com/ComError.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

using namespace Qt::StringLiterals;

namespace WXN8_AppData {

QString newTempName()
{
    const QString folder = common::TempFolder::path();
    if (folder.isEmpty())
        com::raise(com::ComError::PathNotFound);
    QString path;
    do {
        path = folder + u"/rad"_s + QUuid::createUuid().toString(QUuid::Id128).left(12) + u".tmp"_s;
    } while (QFileInfo::exists(path));
    return path;
}

} // namespace WXN8_AppData
