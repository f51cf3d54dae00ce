#include "WXN8_AppData/TempName.h"

#include "common/TempFolder.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

using namespace Qt::StringLiterals;

namespace WXN8_AppData {

QString newTempName()
{
    QString path;
    do {
        path = common::TempFolder::path() + u"/rad"_s + QUuid::createUuid().toString(QUuid::Id128).left(12) + u".tmp"_s;
    } while (QFileInfo::exists(path));
    return path;
}

} // namespace WXN8_AppData
