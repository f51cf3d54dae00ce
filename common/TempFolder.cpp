#include "common/TempFolder.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace common::TempFolder {

QString path()
{
    // QTemporaryDir makes the folder with owner-only rights and removes it with its contents at exit.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/wxn8-XXXXXX"));
    return folder.isValid() ? QDir::cleanPath(folder.path()) : QString();
}

} // namespace common::TempFolder
