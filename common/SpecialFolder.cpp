/*
 * Maps shell folder numbers to fixed system folders, Qt's standard locations or the program's own
 * folder. FolderPath checks the number's range, asks lookup and tidies the answer. An empty string
 * is how the helpers say "no such folder"; FolderPath turns it into an error, so callers do not
 * receive an empty path.
 */
#include "common/SpecialFolder.h"

#include "common/TempFolder.h"

#include "platform/com/ComError.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

using namespace Qt::StringLiterals;

namespace common::SpecialFolder {

namespace {

// The shell knows folder numbers 0 to 0x3D; ours map a few of them.
constexpr int kHighestShellId = 0x3D;

QString standard(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString commonDataFolder()
{
    const QString overridden = qEnvironmentVariable("WXN8_COMMON_DATA");
    if (!overridden.isEmpty())
        return overridden;
    // Shared data that the installing user can write, beside the per-user data.
    const QString data = standard(QStandardPaths::GenericDataLocation);
    // An unknown data location must stay empty: with the suffix it would become "/wxn8-common" and
    // pass FolderPath's check.
    return data.isEmpty() ? QString() : data + u"/wxn8-common"_s;
}

QString lookup(int folderId)
{
    switch (folderId) {
    case Windows:
        return u"/usr"_s;
    case System:
        return u"/usr/lib"_s;
    case Temporary:
        return TempFolder::path();
    case Desktop:
        return standard(QStandardPaths::DesktopLocation);
    case Personal:
        return standard(QStandardPaths::DocumentsLocation);
    case AppData:
    case LocalAppData:
        return standard(QStandardPaths::GenericDataLocation);
    case CommonAppData:
        return commonDataFolder();
    case ProgramFiles:
    case ProgramFilesCommon:
        return programFolder();
    case MyPictures:
        return standard(QStandardPaths::PicturesLocation);
    // A number within the shell's range but without a mapping ends as "Folder not found.", not as
    // an invalid parameter.
    default:
        return QString();
    }
}

} // namespace

QString FolderPath(int folderId)
{
    if (folderId < Temporary || folderId > kHighestShellId)
        com::raise(com::ComError::ObjectErrorBase, QString(), u"Invalid CSIDL parameter passed."_s);
    QString path = lookup(folderId);
    if (path.isEmpty())
        com::raise(com::ComError::ObjectErrorBase, QString(), u"Folder not found."_s);
    path = QDir::cleanPath(path);
    // The size test keeps the root "/" whole; cleanPath leaves a trailing backslash in place on
    // Unix, so it is cut here.
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

} // namespace common::SpecialFolder
