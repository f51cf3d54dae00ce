/*
 * Locates the separate update program and its download queue, starts the program when it is
 * present, and empties the queue. Folder look-ups that fail become empty strings, and the
 * functions here treat an empty string as "not available".
 */
#include "WXN8_App/Shell/UpdateManager.h"

#include "WXN8_App/Library/Library.h"

#include "common/RegAPI.h"
#include "common/SpecialFolder.h"
#include "platform/com/ComError.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace WXN8_App::UpdateManager {

namespace {

const QString kAppPathKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Wxn8_Update.exe"_s;

QString folderOr(int folderId)
{
    // A folder the system cannot name is an ordinary case for the callers, so the error ends here.
    try {
        return common::SpecialFolder::FolderPath(folderId);
    } catch (const com::ComError&) {
        return QString();
    }
}

} // namespace

QString updateFolder()
{
    const QString common = folderOr(common::SpecialFolder::CommonAppData);
    return common.isEmpty() ? QString() : common + u"/Quendral Software/8.0/Updates"_s;
}

QString programPath()
{
    // Without a recorded path (installprograms records the build's), beside this program as a package installs it.
    QString fallback;
    const QString programs = folderOr(common::SpecialFolder::ProgramFilesCommon);
    if (!programs.isEmpty())
        fallback = programs + u"/WXN8_Update"_s;
    return common::RegAPI::GetValue(common::RegAPI::Hive::Machine, kAppPathKey, QString(), fallback);
}

bool isInstalled()
{
    // An empty path is not a file, so it counts as not installed.
    const QFileInfo program(programPath());
    return program.isFile() && program.isExecutable();
}

void start(const QString& arguments)
{
    if (isInstalled())
        Library::ShellOpen(programPath(), arguments);
}

void clearUpdateFolder()
{
    const QString folder = updateFolder();
    // Needed before the deletion: a QDir built from an empty path means the current directory,
    // whose files would then be removed.
    if (folder.isEmpty())
        return;
    QDir updates(folder);
    // Hidden and system files are left out of a listing unless asked for.
    const QStringList files = updates.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        updates.remove(name);
}

} // namespace WXN8_App::UpdateManager
