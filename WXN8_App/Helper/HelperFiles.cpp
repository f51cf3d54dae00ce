/*
 * Gives scripts and components file, folder, registry and file dialog services, mostly as thin
 * calls into the shared libraries with the argument defaults settled here. Optional arguments
 * arrive as variants, and flagOr decides when one counts as given. Registry paths are taken
 * relative to the product key, and edition settings are read by the template's edition id. The
 * members that write data fall back to GetTempFileName when no file name is given.
 */
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/Collection.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "common/SpecialFolder.h"
#include "common/TempFolder.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QPixmap>

// Files, folders, the product's registry key, the file dialogs and temporary files.

namespace WXN8_App {

namespace {

const QString kProductFolder = QStringLiteral("/Quendral Software/8.0");

/** An optional Boolean argument: its value when given, else the default. */
bool flagOr(const QVariant& value, bool fallback)
{
    // Empty, missing and Null all count as not given, so CBool sees only an actual value.
    return com::isEmpty(value) || com::isMissing(value) || com::isNull(value) ? fallback : com::CBool(value);
}

// "Forms" and "\Forms" both name the subkey Forms of the product key; an empty path names the
// product key itself.
QString productPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('\\')))
        return common::AppGlobal::ProductKey() + path;
    return common::AppGlobal::ProductKey() + QLatin1Char('\\') + path;
}

common::RegAPI::Hive hiveOf(bool perUser)
{
    return perUser ? common::RegAPI::Hive::User : common::RegAPI::Hive::Machine;
}

QString editionSetting(const QString& editionId, const QString& name)
{
    return common::AppGlobal::GetSetting(false, editionId, name, QString());
}

} // namespace

bool Helper::FileExists(const QString& Filename)
{
    // False for a folder, even if it exists.
    return QFileInfo(Filename).isFile();
}

QString Helper::GetFilename(const QString& FullPath)
{
    return Library::GetFileName(FullPath);
}

void Helper::DeleteFile(const QString& Filename)
{
    const QFileInfo info(Filename);
    // Tested first so that a missing file, or a folder, raises FileNotFound, while a file that
    // cannot be removed raises PermissionDenied.
    if (!info.isFile())
        com::raise(com::ComError::FileNotFound);
    if (!QFile::remove(Filename))
        com::raise(com::ComError::PermissionDenied);
}

void Helper::CreateDirectory(const QString& Path)
{
    Library::MakePath(Path);
}

QString Helper::TempFolder() const
{
    return common::TempFolder::path();
}

QString Helper::GetFolder(qint16 FolderID)
{
    return common::SpecialFolder::FolderPath(FolderID);
}

QString Helper::AppDataFolder(const QVariant& PerUser)
{
    // The user's own folder is the default; only an explicit false selects the one common to all
    // users.
    const bool perUser = flagOr(PerUser, true);
    return common::SpecialFolder::FolderPath(
               perUser ? common::SpecialFolder::AppData : common::SpecialFolder::CommonAppData)
        + kProductFolder;
}

QString Helper::CommonFilesFolder()
{
    return common::SpecialFolder::FolderPath(common::SpecialFolder::ProgramFilesCommon);
}

QString Helper::GetSharedFolder()
{
    return CommonFilesFolder() + kProductFolder;
}

QString Helper::InstallFolder(const QVariant& Template)
{
    // A missing argument, or an object that is not a Template, falls back to the application's
    // template.
    auto* given = qobject_cast<WXN8_Template::Template*>(com::objectOf(Template));
    WXN8_Template::Template* templ = given ? given : m_app->templ();
    QString folder = editionSetting(templ->EditionID(), QStringLiteral("InstallDir"));
    // One trailing separator is dropped, so "D:\App\" comes back as "D:\App" and callers add their
    // own.
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString Helper::GetPresentDir()
{
    return editionSetting(m_app->templ()->EditionID(), QStringLiteral("PresentationTemplates"));
}

QVariant Helper::GetKeys(bool PerUser, const QString& Path)
{
    const std::optional<QStringList> keys = common::RegAPI::EnumKeys(hiveOf(PerUser), productPath(Path));
    // Nothing tells the caller that the key could not be listed; a key without subkeys gives an
    // empty collection instead.
    if (!keys)
        return com::Nothing();
    auto collection = std::make_shared<Collection>();
    for (const QString& key : *keys)
        collection->Add(key);
    return com::fromObject(collection);
}

// An empty Path addresses the whole product key, as productPath adds nothing to it.
void Helper::DeleteKey(bool PerUser, const QString& Path)
{
    common::RegAPI::RemoveKey(hiveOf(PerUser), productPath(Path));
}

QString Helper::SaveAs(const QString& Filter,
    const QString& DialogTitle,
    const QString& DefaultFilename,
    const QString& DefaultExt,
    const QVariant& FullPath)
{
    FileDialogs::Request request;
    request.save = true;
    request.filter = Filter;
    request.title = DialogTitle;
    // ".pdp" and "pdp" are both accepted; the comparison and the joining below need the form
    // without the dot.
    request.defaultExt = DefaultExt.startsWith(QLatin1Char('.')) ? DefaultExt.mid(1) : DefaultExt;
    const bool fullPath = flagOr(FullPath, false);
    // A full path must keep its separators, so only a bare name goes through SafeFileName.
    request.fileName = fullPath ? DefaultFilename : Library::SafeFileName(DefaultFilename);
    std::optional<QString> chosen;
    try {
        // A dialog that fails with a ComError looks like a cancel to the caller: both return an
        // empty string.
        chosen = FileDialogs::ask(ownerWindow(), request);
    } catch (const com::ComError&) {
        return QString();
    }
    if (!chosen || chosen->isEmpty())
        return QString();
    if (request.defaultExt.isEmpty())
        return *chosen;
    // The dialog adds the default extension to a bare name; a name typed with another extension keeps it and
    // gets the default one after it.
    const QString extension = Library::FileExtension(Library::GetFileName(*chosen));
    // With "pdp" as default, "plan.PDP" is returned unchanged and "plan.txt" becomes
    // "plan.txt.pdp".
    if (extension.compare(request.defaultExt, Qt::CaseInsensitive) == 0)
        return *chosen;
    return *chosen + QLatin1Char('.') + request.defaultExt;
}

QString Helper::OpenFile(const QString& Filter, const QString& DialogTitle, const QString& Filename)
{
    FileDialogs::Request request;
    request.filter = Filter;
    request.title = DialogTitle;
    // A trailing separator marks a starting folder: "data/" opens the dialog in "data", while
    // "data/a.txt" is passed as the file name.
    if (Filename.endsWith(QLatin1Char('\\')) || Filename.endsWith(QLatin1Char('/')))
        request.folder = Filename.chopped(1);
    else
        request.fileName = Filename;
    try {
        return FileDialogs::ask(ownerWindow(), request).value_or(QString());
    } catch (const com::ComError&) {
        return QString();
    }
}

QString Helper::GetTempFileName(const QVariant& Suffix, const QVariant& GenerateTempName)
{
    const QString suffix = com::isMissing(Suffix) ? QString() : com::CStr(Suffix);
    // With GenerateTempName false the suffix is the complete file name inside the temporary
    // folder, and an existing file of that name is not avoided.
    if (!flagOr(GenerateTempName, true))
        return TempFolder() + QLatin1Char('/') + suffix;
    QString path;
    // The test is made on the path with its suffix, since that is the name handed out; a new path
    // is drawn until none exists.
    do {
        path = Library::NewTempPath();
    } while (QFileInfo::exists(path + suffix));
    return path + suffix;
}

QVariant Helper::File2ByteArray(const QString& Filename)
{
    return Library::ReadFileBytes(Filename);
}

QString Helper::ByteArray2File(const QVariant& Data, const QVariant& Filename)
{
    QString path = com::isMissing(Filename) ? QString() : com::CStr(Filename);
    if (path.isEmpty())
        path = GetTempFileName();
    return Library::WriteBytesToFile(Data.toByteArray(), path);
}

QString Helper::StringToFile(const QVariant& Data, const QVariant& Filename)
{
    QString path = com::isMissing(Filename) ? QString() : com::CStr(Filename);
    if (path.isEmpty())
        path = GetTempFileName();
    // An existing file is removed before writing. The result is not checked, as there is usually
    // nothing to remove.
    QFile::remove(path);
    // A line end always follows the text: "abc" becomes five bytes in UTF-8.
    const QString text = com::CStr(Data) + QStringLiteral("\r\n");
    return Library::WriteBytesToFile(text.toUtf8(), path);
}

QVariant Helper::ByteArrayToPicture(const QVariant& ByteArray)
{
    return QVariant::fromValue(Library::BytesToPicture(ByteArray.toByteArray()));
}

QVariant Helper::GetCollection()
{
    return com::fromObject(std::make_shared<Collection>());
}

QVariant Helper::ArrayToCollection(const QVariant& myArray)
{
    // Anything but an array raises TypeMismatch; an empty array gives an empty collection.
    if (!myArray.canConvert<com::VariantArray>() || !com::isArray(myArray))
        com::raise(com::ComError::TypeMismatch);
    auto collection = std::make_shared<Collection>();
    const com::VariantArray array = myArray.value<com::VariantArray>();
    for (const QVariant& element : array.elements())
        collection->Add(element);
    return com::fromObject(collection);
}

} // namespace WXN8_App
