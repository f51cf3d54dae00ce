#pragma once

#include <QtCore/QString>

namespace WXN8_SamplePlans {

/**
 * The sample cache's folders: the per-user and the all-users samples folder, each possibly holding "#EditionID#",
 * and which of them is written. Edition ids and file names that are not plain (see clsSamplePlan.h) name no
 * folder or file here: the writing operations raise 52 (bad file name) and the looking ones find nothing.
 */
class PathManager
{
public:
    QString LocalSamplesPath;
    QString CommonSamplesPath;
    bool UseLocalSamples = true;

    /** True when the file `Path` (or, when there is none, a new file in the folder `Path`) can be written. */
    static bool CanWrite(const QString& Path);
    /** The folder written for the edition, joined with FileName when given (the folder is then made). */
    QString WritePath(const QString& EditionID, const QString& FileName) const;
    /** The cached file: the per-user folder first when UseLocalSamples, else only the all-users one; empty if none. */
    QString FindExisting(const QString& EditionID, const QString& FileName) const;
    bool ExistsAnywhere(const QString& EditionID, const QString& FileName) const;
    /** Makes the folder and its missing parents; raises 76 when it cannot. */
    static void CreateFolderTree(const QString& Folder);

private:
    static QString folderOf(const QString& path, const QString& EditionID);
    static QString existing(const QString& folder, const QString& FileName);
};

} // namespace WXN8_SamplePlans
