/*
 * Turns an edition id and a file name into a path in the per-user or all-users samples folder, and
 * answers whether a path exists or can be written. Writing and looking both go through folderOf,
 * which fills in the edition, and both check the file name before joining it. The writing side
 * raises and creates folders; the looking side returns an empty string and leaves the disk
 * unchanged. UseLocalSamples picks the one folder written, while looking may fall back to the
 * all-users one.
 */
#include "WXN8_SamplePlans/PathManager.h"

#include "WXN8_SamplePlans/clsSamplePlan.h"

#include "platform/com/ComError.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {

namespace {

const QString kPlaceholder = u"#EditionID#"_s;

} // namespace

bool PathManager::CanWrite(const QString& Path)
{
    if (Path.isEmpty())
        return false;
    const QFileInfo info(Path);
    // Asked of the system, never tried by moving the file: the index is shared with other users.
    if (info.isFile())
        return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0;
    if (!info.isDir())
        return false;
    // Creating a file is the test for a folder; QTemporaryFile replaces the X's with a unique name
    // and deletes the file when probe goes out of scope.
    QTemporaryFile probe(info.absoluteFilePath() + u"/write-test-XXXXXX.txt"_s);
    return probe.open();
}

QString PathManager::folderOf(const QString& path, const QString& EditionID)
{
    if (path.isEmpty())
        return QString();
    // The id is checked only where it would enter the path. An empty one just drops the
    // placeholder: "/data/#EditionID#/Samples" becomes "/data//Samples", which cleanPath reduces
    // to "/data/Samples".
    if (path.contains(kPlaceholder) && !EditionID.isEmpty() && !isSafeEditionId(EditionID))
        return QString();
    QString folder = path;
    folder.replace(kPlaceholder, EditionID);
    return QDir::cleanPath(folder);
}

QString PathManager::existing(const QString& folder, const QString& FileName)
{
    if (folder.isEmpty() || !isSafeFileName(FileName))
        return QString();
    const QString path = folder + u'/' + FileName;
    return QFileInfo(path).isFile() ? path : QString();
}

QString PathManager::WritePath(const QString& EditionID, const QString& FileName) const
{
    const QString folder = folderOf(UseLocalSamples ? LocalSamplesPath : CommonSamplesPath, EditionID);
    if (folder.isEmpty())
        com::raise(com::ComError::BadFileNameOrNumber, u"WXN8_SamplePlans"_s,
                   u"The samples folder of edition \"%1\" cannot be used."_s.arg(EditionID));
    // Returns before any folder is made, so a caller without a file name, such as
    // SampleCache::EnsureSampleFolders, creates the folder itself.
    if (FileName.isEmpty())
        return folder;
    if (!isSafeFileName(FileName))
        com::raise(com::ComError::BadFileNameOrNumber, u"WXN8_SamplePlans"_s,
                   u"\"%1\" is not a sample file name."_s.arg(FileName));
    CreateFolderTree(folder);
    return folder + u'/' + FileName;
}

QString PathManager::FindExisting(const QString& EditionID, const QString& FileName) const
{
    if (UseLocalSamples) {
        const QString local = existing(folderOf(LocalSamplesPath, EditionID), FileName);
        if (!local.isEmpty())
            return local;
    }
    return existing(folderOf(CommonSamplesPath, EditionID), FileName);
}

bool PathManager::ExistsAnywhere(const QString& EditionID, const QString& FileName) const
{
    return !FindExisting(EditionID, FileName).isEmpty();
}

void PathManager::CreateFolderTree(const QString& Folder)
{
    if (Folder.isEmpty() || !QDir().mkpath(Folder))
        com::raise(com::ComError::PathNotFound, u"WXN8_SamplePlans"_s, u"Cannot make the folder %1."_s.arg(Folder));
}

} // namespace WXN8_SamplePlans
